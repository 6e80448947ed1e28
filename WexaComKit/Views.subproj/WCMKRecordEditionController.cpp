#include "WCMKRecordEditionController.h"

#include "platform/ui/DeleteKey.h"

#include "WCMKContactsModuleSelection.h"
#include "WCMKLinkOpening.h"
#include "WCMKRecordManagerProtocol.h"
#include "WCMKRecordView.h"
#include "WCMKTimeStampMenu.h"
#include "WFKLinkEdits.h"
#include "WFKTitleList.h"

#include "WCMKCallManager.h"
#include "WCMKChatManager.h"
#include "WCMKConstants.h"
#include "WCMKContactSource.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreRecord.h"
#include "WCMKDetailsLayout.h"
#include "WCMKDocumentManager.h"
#include "WCMKEditionSaving.h"
#include "WCMKEntityName_p.h"
#include "WCMKFaxManager.h"
#include "WCMKLinkDrop.h"
#include "WCMKRecordEditionProtocol.h"
#include "WCMKRecordManager.h"
#include "WCMKSmsManager.h"

#include "WCKGlobals.h"
#include "WFKImageAdditions.h"
#include "WTKButtonCellBase.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDropIndicatorView.h"
#include "WTKImageTextCellDelegate.h"
#include "WCMKRowCells_p.h"
#include "WTKTRNavigationBar.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ResponderChain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/mail/MailPasteboard.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PasteboardTypes.h"

#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The communication type of the category store.
constexpr int kCommunicationCategoryType = 8;

// The width the page strip gives each of its buttons.
constexpr int kNavigationButtonWidth = 90;

WCMKRecordManagerProtocol *managerForEntity(const QString &entity)
{
    if (entity == QLatin1String("Call"))
        return WCMKCallManager::sharedInstance();
    if (entity == QLatin1String("Chat"))
        return WCMKChatManager::sharedInstance();
    if (entity == QLatin1String("Document"))
        return WCMKDocumentManager::sharedInstance();
    if (entity == QLatin1String("Fax"))
        return WCMKFaxManager::sharedInstance();
    if (entity == QLatin1String("Sms"))
        return WCMKSmsManager::sharedInstance();
    return nullptr; // e-mails have no editor
}

// The categories of communications, sorted, "No Category" first: the
// category store answers objects with the properties "uniqueId", "name",
// "color" and "image".
QList<QVariantMap> communicationCategories()
{
    QList<QVariantMap> categories;
    QObject *store = platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
    QList<QObject *> records;
    if (!store
        || !QMetaObject::invokeMethod(store, "categoryObjectsContainingType", Q_RETURN_ARG(QList<QObject *>, records),
                                      Q_ARG(int, kCommunicationCategoryType), Q_ARG(bool, true)))
        return categories;
    for (const QObject *record : std::as_const(records)) {
        if (record)
            categories.append({{QStringLiteral("uniqueId"), record->property("uniqueId")},
                               {QStringLiteral("name"), record->property("name")},
                               {QStringLiteral("color"), record->property("color")},
                               {QStringLiteral("image"), record->property("image")}});
    }
    return categories;
}

QSet<QString> categoryIds(const QList<QVariantMap> &categories)
{
    QSet<QString> ids;
    for (const QVariantMap &category : categories)
        ids.insert(category.value(QStringLiteral("uniqueId")).toString());
    return ids;
}

QObject *linkStore()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABLinkManager"));
}

QString entityNameOf(const QObject *object)
{
    if (const auto *row = qobject_cast<const platform::ManagedObject *>(object); row && row->entity())
        return row->entity()->name();
    const QVariant name = object ? object->property("entityName") : QVariant();
    return name.isValid() ? name.toString() : QString::fromLatin1(object ? object->metaObject()->className() : "");
}

QString linkTitle(const QObject *object)
{
    if (const auto *record = qobject_cast<const WCMKCoreRecord *>(object)) {
        const QString main = record->mainPartSummary();
        return main.isEmpty() ? record->summary() : main;
    }
    // A task or an event of the calendar store: its stored summary.
    if (const auto *row = qobject_cast<const platform::ManagedObject *>(object))
        return row->valueForKey(QStringLiteral("summary")).toString();
    return object ? object->property("summary").toString() : QString();
}

// A picture the program registered under the name (WFKImageAdditions's
// named images: the kit draws no people, groups, tasks or events of its
// own); no picture when the program has none of that name.
QIcon namedIcon(const QString &name)
{
    const QImage image = WFKImageAdditions::namedImage(name);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// The picture of a contact's row: the user's own card, a company's card or
// any other person's.
QIcon personIcon(const QString &uniqueId)
{
    const WCMKContactSource *source = WCMKContactSource::shared();
    if (!uniqueId.isEmpty() && uniqueId == source->meUniqueId())
        return namedIcon(QStringLiteral("Me16"));
    return namedIcon(source->isCompany(uniqueId) ? QStringLiteral("Company16") : QStringLiteral("Person16"));
}

// One of the two people lists: its selected rows are dragged out under a
// type of the editor's own; what is dropped on it the editor decides.
class EditionPeopleList : public QListWidget
{
public:
    explicit EditionPeopleList(WCMKRecordEditionController *owner)
        : m_owner(owner)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
    }

protected:
    QStringList mimeTypes() const override { return {WCMKRecordEditionController::kPeopleDragType}; }
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override
    {
        QStringList ids;
        for (const QListWidgetItem *item : items)
            ids << item->data(Qt::UserRole).toString();
        return WCMKRecordEditionController::peopleDragData(ids);
    }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    void startDrag(Qt::DropActions actions) override
    {
        QMimeData *data = model()->mimeData(selectedIndexes());
        if (!data)
            return;
        // One card under the pointer, or several for groups, however many
        // rows go.
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const QPixmap picture = QPixmap::fromImage(m_owner->peopleDragPicture(this));
        if (!picture.isNull()) {
            drag->setPixmap(picture);
            drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
        }
        drag->exec(actions, Qt::CopyAction);
    }
    void dragEnterEvent(QDragEnterEvent *event) override { answer(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { answer(event); }
    void dropEvent(QDropEvent *event) override
    {
        if (m_owner->dropPeople(this, event->mimeData(), event->source(), true)) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

private:
    void answer(QDropEvent *event)
    {
        if (m_owner->dropPeople(this, event->mimeData(), event->source(), false)) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    WCMKRecordEditionController *m_owner;
};

// The side of the link table's drop view, around its 43-point picture.
constexpr int kLinkDropViewSide = 65;

// The link list accepts record drops through its controller, and keeps its
// drop view in the middle of its rows' area.
class LinkList : public QListWidget
{
public:
    explicit LinkList(WCMKRecordEditionController *owner) : m_owner(owner)
    {
        setAcceptDrops(true);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        answer(event);
        m_owner->linkDragEntered(event->mimeData());
    }
    void dragLeaveEvent(QDragLeaveEvent *event) override
    {
        QListWidget::dragLeaveEvent(event);
        m_owner->linkDragLeft();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QListWidget::resizeEvent(event);
        if (QWidget *drop = m_owner->linkDropView()) {
            const QRect area = viewport()->rect();
            drop->setGeometry(QRect(QPoint(0, 0), QSize(kLinkDropViewSide, kLinkDropViewSide)).translated(
                area.center() - QPoint(kLinkDropViewSide / 2, kLinkDropViewSide / 2)));
        }
    }
    void dragMoveEvent(QDragMoveEvent *event) override { answer(event); }
    void dropEvent(QDropEvent *event) override
    {
        if (m_owner->acceptLinkDrop(event->mimeData()))
            event->acceptProposedAction();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Delete && event->key() != Qt::Key_Backspace) {
            QListWidget::keyPressEvent(event);
            return;
        }
        QList<int> rows;
        for (const QModelIndex &index : selectionModel()->selectedRows())
            rows << index.row();
        m_owner->removeLinks(rows);
    }

private:
    void answer(QDropEvent *event)
    {
        if (m_owner->validateLinkDrop(event->mimeData())) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }
    WCMKRecordEditionController *m_owner;
};

QString personId(const platform::ManagedObject *person)
{
    return person ? person->primitiveValueForKey(QStringLiteral("uniqueId")).toString() : QString();
}

// The first widget of a page that Tab stops at, in the page's own order.
QWidget *firstTabStop(QWidget *page)
{
    if (!page)
        return nullptr;
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            break;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->focusProxy())
            return w;
    }
    return nullptr;
}

} // namespace

const QString WCMKRecordEditionController::kNeedsReloadNotification =
    QStringLiteral("WCMKRecordEditionViewNeedsReload");

WCMKRecordEditionController::WCMKRecordEditionController(QObject *parent)
    : QObject(parent)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(&m_observer, QStringLiteral("WABLabelChangedNotification"), nullptr,
                       [this](const platform::Notification &) { categoriesDidChange(); });
    center.addObserver(&m_observer, kNeedsReloadNotification, nullptr, [this](const platform::Notification &n) {
        // The record comes as the sender (or, from a poster that cannot
        // name a sender, as the object).
        const QObject *record = m_record.data();
        if (record && (n.sender == record || n.object.value<QObject *>() == record))
            loadEditionViewWithRecord(m_record);
    });
}

WCMKRecordEditionController::~WCMKRecordEditionController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(&m_observer);
    // The category sheet belongs to the window the view stands in, which
    // outlives this edit: it goes with its editor.
    delete m_categoryPanel;
    delete m_view;
}

void WCMKRecordEditionController::setEditedRecord(QObject *record)
{
    m_record = qobject_cast<WCMKCoreRecord *>(record);
    if (m_record)
        m_entity = WCMKEntityName(m_record);
}

QObject *WCMKRecordEditionController::editedRecord() const
{
    return m_record.data();
}

bool WCMKRecordEditionController::isDocument() const
{
    return m_entity == QLatin1String("Document");
}

void WCMKRecordEditionController::editRecord(QObject *object)
{
    setEditedRecord(object);
    WCMKRecordManagerProtocol *manager = m_record ? m_record->kindManager() : managerForEntity(m_entity);
    m_kind.reset(manager ? qobject_cast<WCMKRecordEditionProtocol *>(manager->createEditionController()) : nullptr);
    if (!m_kind || !m_kind->editionView())
        return; // e-mails: no view
    if (!m_view)
        buildView();
    connect(m_kind.get(), &WCMKRecordEditionProtocol::documentEdited, this, &WCMKRecordEditionController::markEdited);
    // The kind's pages come first, the editor's own follow.
    QTabWidget *panel = m_kind->editionView();
    int index = 0;
    while (panel->count() > 0) {
        QWidget *page = panel->widget(0);
        const QString label = panel->tabText(0);
        panel->removeTab(0);
        m_tabs->insertTab(index++, page, label);
    }
    // One button per page, titled with its label, as wide as the titles need.
    m_navigBar->setTabView(m_tabs);
    m_navigBar->setFixedWidth(qMin(int(m_navigBar->numberOfButtons()) * kNavigationButtonWidth, m_view->width() - 20));
    m_tabs->setCurrentIndex(0);
    // Tab from the subject goes on into the kind's own fields.
    if (QWidget *first = index > 0 ? firstTabStop(m_tabs->widget(0)) : nullptr)
        QWidget::setTabOrder(m_subject, first);
    loadEditionViewWithRecord(m_record);
}

void WCMKRecordEditionController::newRecordOfClass(const QString &entity)
{
    m_entity = entity;
    editRecord(nullptr);
}

void WCMKRecordEditionController::buildView()
{
    auto *background = new WCMKRecordView;
    m_view = background;
    m_view->setObjectName(QStringLiteral("WCMKRecordEdition"));
    m_view->resize(480, 430);
    auto *column = new QVBoxLayout(m_view);
    column->setContentsMargins(10, 10, 10, 6);
    auto *grid = new QGridLayout;
    m_subject = new QComboBox;
    m_subject->setObjectName(QStringLiteral("WCMKSubjectComboBox"));
    m_subject->setEditable(true);
    m_subject->setInsertPolicy(QComboBox::NoInsert);
    m_direction = new QComboBox;
    for (const auto &item : WCMKDetailsLayout::popUpItems(kWCMKDirectionProperty))
        m_direction->addItem(WCMKLocalized(item.first), item.second);
    m_categoryPopUp = new QComboBox;
    grid->addWidget(new QLabel(WCMKLocalized(QStringLiteral("Subject")) + QLatin1Char(':')), 0, 0);
    grid->addWidget(m_subject, 0, 1, 1, 3);
    grid->addWidget(new QLabel(WCMKLocalized(QStringLiteral("Direction")) + QLatin1Char(':')), 1, 0);
    grid->addWidget(m_direction, 1, 1);
    grid->addWidget(new QLabel(WCMKLocalized(QStringLiteral("Category")) + QLatin1Char(':')), 1, 2);
    grid->addWidget(m_categoryPopUp, 1, 3);
    // The project steps, shown while the communication centre offers them.
    m_projectLabel = new QLabel(WCMKLocalized(QStringLiteral("Projects")) + QLatin1Char(':'));
    m_projectPopUp = new WTKDetailsPopUpButton(QRect(0, 0, 240, 18));
    m_projectPopUp->setObjectName(QStringLiteral("comProjectPopUpButton"));
    m_projectPopUp->setPullsDown(true);
    m_projectPopUp->setMaxWidth(240);
    m_projectPopUp->setFixedHeight(18);
    m_projectPopUp->setMinimumWidth(120);
    grid->addWidget(m_projectLabel, 2, 0);
    grid->addWidget(m_projectPopUp, 2, 1, 1, 3);
    m_projectLabel->hide();
    m_projectPopUp->hide();
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);
    // The pages are switched by a button strip of the Leopard skin above
    // them, not by the tab widget's own bar.
    m_tabs = new QTabWidget;
    m_navigBar = background->makePageStrip(m_tabs);
    m_navigBar->setObjectName(QStringLiteral("comTRNavigBarEditionView"));
    column->addWidget(m_navigBar, 0, Qt::AlignHCenter);
    m_tabs->addTab(buildPeoplePage(), WCMKLocalized(QStringLiteral("People")));
    m_tabs->addTab(buildLinksPage(), WCMKLocalized(QStringLiteral("Links")));
    m_tabs->addTab(buildCommentsPage(), WCMKLocalized(QStringLiteral("Comments")));
    column->addWidget(m_tabs, 1);

    connect(m_subject, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (m_loading)
            return;
        if (m_view->window())
            m_view->window()->setWindowTitle(text);
        markEdited();
    });
    connect(m_direction, &QComboBox::activated, this, [this] {
        // The sender's mark and button follow the direction: an incoming
        // communication that names nobody as sender shows the person that
        // saving makes the sender.
        if (m_people.isBuilt()) {
            if (m_direction->currentIndex() == 0)
                m_people.setSender(WCMKEditionRules::chooseSender(m_people.sender(), m_people.concernedInAdditionOrder()));
            refreshPeopleTables();
        }
        markEdited();
    });
    connect(m_categoryPopUp, &QComboBox::activated, this, [this](int index) {
        const QString id = m_categoryPopUp->itemData(index).toString();
        if (id.isEmpty())
            openCategoryPanel(); // "Assign categories..."
        else
            pickCategory(id);
        showCategoriesInPopUp();
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, background](int index) {
        // Pages are known by their identifiers, whatever their labels.
        const QString page = m_tabs->widget(index) ? m_tabs->widget(index)->objectName() : QString();
        if (page == QLatin1String("RelatedPeople"))
            showRelatedPeople();
        // The pages of links, comments and attachments stand on the
        // background's second mode.
        const bool lined = page == QLatin1String("Links") || page == QLatin1String("Comments")
                           || page == QLatin1String("Attachments");
        background->setDrawMode(lined ? 1 : 0);
    });
}

QWidget *WCMKRecordEditionController::buildPeoplePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("RelatedPeople"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(8, 8, 8, 8);
    m_search = new QLineEdit;
    m_search->setPlaceholderText(WCMKLocalized(QStringLiteral("Search")));
    m_search->setClearButtonEnabled(true);
    m_allContacts = new EditionPeopleList(this);
    m_allContacts->setObjectName(QStringLiteral("comPanelAllContactsTableView"));
    m_allContacts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Image-text cells: the picture, the name and, for a group, its member
    // count as the cell's second part.
    auto *peopleCells = new WCMKRowCells(m_allContacts);
    peopleCells->cell().setFont(WTKButtonCellBase::systemFont(11));
    peopleCells->setWillDisplayCell([](WTKImageTextCell &row, const QModelIndex &index) {
        row.setSecondPartTitle(index.data(kWCMKSecondPartRole).toString());
    });
    m_allContacts->setItemDelegate(peopleCells);
    m_relatedTable = new EditionPeopleList(this);
    m_relatedTable->setObjectName(QStringLiteral("comPanelRelatedPeopleTableView"));
    m_relatedTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *add = new QPushButton(QStringLiteral("→"));
    auto *remove = new QPushButton(QStringLiteral("←"));
    add->setFixedWidth(32);
    remove->setFixedWidth(32);
    m_senderButton = new QPushButton(WCMKLocalized(QStringLiteral("Sender")));
    m_senderButton->setToolTip(WCMKLocalized(QStringLiteral("Make the selected person the sender")));
    m_addressPopUp = new QComboBox;
    m_addressPopUp->setObjectName(QStringLiteral("relatedPeopleAddressPopUp"));
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    // What the left list shows: the contacts (item 0) or the groups (item 1).
    m_contactsPopUp = new QComboBox;
    m_contactsPopUp->setObjectName(QStringLiteral("comContactPopUpButton"));
    m_contactsPopUp->addItems({WCMKLocalized(QStringLiteral("All Contacts")), WCMKLocalized(QStringLiteral("All Groups"))});
    auto *searchColumn = new QVBoxLayout;
    searchColumn->addWidget(m_contactsPopUp);
    searchColumn->addWidget(m_search);
    grid->addLayout(searchColumn, 0, 0);
    m_relatedHeader = new QLabel(WCMKLocalized(QStringLiteral("RELATED-PEOPLE")));
    m_relatedHeader->setObjectName(QStringLiteral("relatedPeopleHeader"));
    grid->addWidget(m_relatedHeader, 0, 2, Qt::AlignBottom);
    grid->addWidget(m_allContacts, 1, 0, 3, 1);
    grid->addLayout(buttons, 1, 1, 3, 1);
    grid->addWidget(m_relatedTable, 1, 2);
    grid->addWidget(m_senderButton, 2, 2);
    grid->addWidget(m_addressPopUp, 3, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    const auto selectedIds = [](QListWidget *table) {
        QStringList ids;
        for (int row = 0; row < table->count(); ++row) {
            if (table->item(row)->isSelected())
                ids << table->item(row)->data(Qt::UserRole).toString();
        }
        return ids;
    };
    // Each button works on its list's selection: enabled while it has one.
    add->setObjectName(QStringLiteral("comAddContactButton"));
    remove->setObjectName(QStringLiteral("comRemoveContactButton"));
    add->setEnabled(false);
    remove->setEnabled(false);
    connect(m_allContacts, &QListWidget::itemSelectionChanged, add,
            [this, add] { add->setEnabled(!m_allContacts->selectedItems().isEmpty()); });
    connect(m_relatedTable, &QListWidget::itemSelectionChanged, remove,
            [this, remove] { remove->setEnabled(!m_relatedTable->selectedItems().isEmpty()); });
    connect(add, &QPushButton::clicked, this, [this, selectedIds] { addFromList(selectedIds(m_allContacts)); });
    connect(m_contactsPopUp, &QComboBox::activated, this, [this](int) {
        // Groups are not searched.
        m_search->setEnabled(m_contactsPopUp->currentIndex() == 0);
        showRelatedPeople();
        m_allContacts->clearSelection();
        if (m_allContacts->count() > 0)
            m_allContacts->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    });
    connect(remove, &QPushButton::clicked, this, [this, selectedIds] { removeContacts(selectedIds(m_relatedTable)); });
    connect(m_allContacts, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { addFromList({item->data(Qt::UserRole).toString()}); });
    connect(m_relatedTable, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { removeContacts({item->data(Qt::UserRole).toString()}); });
    // Delete removes the selected people concerned.
    platform::onDeleteKey(m_relatedTable, [this, selectedIds] { removeContacts(selectedIds(m_relatedTable)); });
    // While contacts are listed, their context menu opens the selected ones
    // in the contacts' own windows, to edit or to read.
    m_allContacts->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_allContacts, &QWidget::customContextMenuRequested, this, [this, selectedIds](const QPoint &at) {
        if (showsGroups())
            return;
        const QStringList ids = selectedIds(m_allContacts);
        QMenu menu;
        QAction *edit = menu.addAction(WCMKLocalized(QStringLiteral("Edit Contact")));
        QAction *open = menu.addAction(WCMKLocalized(QStringLiteral("Open in Separate Window")));
        edit->setEnabled(!ids.isEmpty());
        open->setEnabled(!ids.isEmpty());
        QAction *chosen = menu.exec(m_allContacts->viewport()->mapToGlobal(at));
        if (chosen)
            openContacts(ids, chosen == edit);
    });
    connect(m_search, &QLineEdit::textChanged, this, &WCMKRecordEditionController::searchContacts);
    connect(m_senderButton, &QPushButton::clicked, this, [this, selectedIds] {
        const QStringList ids = selectedIds(m_relatedTable);
        if (!ids.isEmpty())
            makeSender(ids.first());
    });
    connect(m_relatedTable, &QListWidget::currentRowChanged, this, &WCMKRecordEditionController::refreshAddressPopUp);
    connect(m_addressPopUp, &QComboBox::activated, this, [this](int index) {
        QListWidgetItem *item = m_relatedTable->currentItem();
        if (item && index >= 0)
            chooseAddress(item->data(Qt::UserRole).toString(), m_addressPopUp->itemText(index));
    });
    return page;
}

QWidget *WCMKRecordEditionController::buildLinksPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Links"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(8, 8, 8, 8);
    auto *hint = new QLabel(WCMKLocalized(QStringLiteral("Drag tasks, events, communications\nyou want to link to the communication.")));
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: gray"));
    m_linkTable = new LinkList(this);
    m_linkTable->setObjectName(QStringLiteral("comLinkTableView"));
    // The rows are the toolkit's image-text cells in the system font of 11
    // points: the record's picture, its summary, its second part, and an
    // arrow at the right end that opens the record.
    m_linkCells = new WCMKRowCells(m_linkTable);
    WTKImageTextCell &cell = m_linkCells->cell();
    cell.setFont(WTKButtonCellBase::systemFont(11));
    cell.setShowActionCell(true);
    cell.setRightActionButtonTarget(this);
    cell.setRightActionButtonAction("showLinkActivatedFromCell");
    cell.setRightActionButtonArrowImages(false);
    m_linkCells->setWillDisplayCell([](WTKImageTextCell &row, const QModelIndex &index) {
        row.setSecondPartTitle(index.data(kWCMKSecondPartRole).toString());
    });
    m_linkTable->setItemDelegate(m_linkCells);
    // The program's link pictures: still, and highlighted while marching.
    m_linkDropView = new WTKDropIndicatorView(m_linkTable->viewport());
    m_linkDropView->setObjectName(QStringLiteral("comLinkDropView"));
    m_linkDropView->setRefImage(WFKImageAdditions::namedImage(QStringLiteral("link.tiff")));
    m_linkDropView->setRefHImage(WFKImageAdditions::namedImage(QStringLiteral("linkhighlighted.tiff")));
    m_linkDropView->resize(kLinkDropViewSide, kLinkDropViewSide);
    m_linkDropView->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *remove = new QPushButton(QStringLiteral("−"));
    remove->setObjectName(QStringLiteral("comLinkRemoveButton"));
    remove->setFixedWidth(28);
    remove->setEnabled(false);
    // The program's data picker, from which tasks, events and
    // communications are dragged here.
    auto *picker = new QPushButton(QStringLiteral("⊕"));
    picker->setObjectName(QStringLiteral("comLinkPopUpButton"));
    picker->setFixedWidth(28);
    picker->setToolTip(WCMKLocalized(QStringLiteral("Show Data Picker")));
    connect(picker, &QPushButton::clicked, this, [picker] {
        platform::ResponderChain::sendAction("showDataPickerMenuItemActivated:", picker, picker);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(picker);
    column->addWidget(hint);
    column->addWidget(m_linkTable, 1);
    column->addLayout(buttons);
    // A double-click opens the linked record in its window.
    connect(m_linkTable, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const int row = m_linkTable->row(item);
        if (row >= 0 && row < m_links.size())
            WCMKLinkOpening::openLinkedRecord(m_links.at(row).data());
    });
    connect(m_linkTable, &QListWidget::itemSelectionChanged, remove,
            [this, remove] { remove->setEnabled(!m_linkTable->selectedItems().isEmpty()); });
    connect(remove, &QPushButton::clicked, this, [this] {
        QList<int> rows;
        for (const QModelIndex &index : m_linkTable->selectionModel()->selectedRows())
            rows << index.row();
        removeLinks(rows);
    });
    return page;
}

void WCMKRecordEditionController::setupProjects()
{
    // A new selector at each filling, from the communication centre, with
    // the steps that hold the record already chosen.
    delete m_projectController;
    QObject *center = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterController"));
    bool allowed = false;
    QObject *selector = nullptr;
    if (center && QMetaObject::invokeMethod(center, "shouldAllowProjects", Q_RETURN_ARG(bool, allowed)) && allowed)
        QMetaObject::invokeMethod(center, "createProjectControllerForDocument", Q_RETURN_ARG(QObject *, selector),
                                  Q_ARG(QObject *, this));
    m_projectController = selector;
    m_projectLabel->setVisible(selector != nullptr);
    m_projectPopUp->setVisible(selector != nullptr);
    if (!selector)
        return;
    selector->setParent(this);
    QMetaObject::invokeMethod(selector, "setPopUpButton", Q_ARG(WTKDetailsPopUpButton *, m_projectPopUp));
    QMetaObject::invokeMethod(selector, "setShouldDirtyWindow", Q_ARG(bool, true));
    if (selector->metaObject()->indexOfSignal("selectionChanged()") >= 0)
        connect(selector, SIGNAL(selectionChanged()), this, SLOT(markProjectsEdited()));
}

QList<QObject *> WCMKRecordEditionController::links() const
{
    QList<QObject *> objects;
    for (const QPointer<QObject> &link : m_links) {
        if (link)
            objects << link.data();
    }
    return objects;
}

void WCMKRecordEditionController::setLinks(const QList<QObject *> &links)
{
    QList<QObject *> sorted = links;
    // Grouped by kind: sorted by entity name, the order within a kind kept.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QObject *a, const QObject *b) { return entityNameOf(a) < entityNameOf(b); });
    m_links.clear();
    for (QObject *link : std::as_const(sorted)) {
        if (link && !m_links.contains(link))
            m_links << link;
    }
    if (!m_linkTable)
        return;
    m_linkTable->clear();
    for (const QPointer<QObject> &link : std::as_const(m_links)) {
        auto *item = new QListWidgetItem(linkTitle(link), m_linkTable);
        // A task and an event show the program's pictures of them; a
        // communication its direction's picture and its second part.
        const QString entity = entityNameOf(link.data());
        if (entity == QLatin1String("Todo"))
            item->setIcon(namedIcon(QStringLiteral("onetask")));
        else if (entity == QLatin1String("Event"))
            item->setIcon(namedIcon(QStringLiteral("oneevent")));
        if (const auto *record = qobject_cast<const WCMKCoreRecord *>(link.data())) {
            if (WCMKRecordManagerProtocol *manager = record->kindManager())
                item->setIcon(manager->imageForDirection(record->direction()));
            item->setData(kWCMKSecondPartRole, record->secondPartSummary());
        }
    }
    // Alternating rows once there is something linked; the drop view only
    // over an empty table.
    m_linkTable->setAlternatingRowColors(!m_links.isEmpty());
    linkDragLeft();
    m_linkDropView->setVisible(m_links.isEmpty());
}

void WCMKRecordEditionController::linkDragEntered(const QMimeData *data)
{
    if (m_linkDropView && !m_linkDropView->isAnimating() && m_links.isEmpty() && validateLinkDrop(data))
        m_linkDropView->startAnimating();
}

void WCMKRecordEditionController::linkDragLeft()
{
    if (m_linkDropView && m_linkDropView->isAnimating()) {
        m_linkDropView->stopAnimating();
        m_linkDropView->update();
    }
}

void WCMKRecordEditionController::showLinkActivatedFromCell()
{
    const int row = m_linkCells ? m_linkCells->lastTrackedIndex().row() : -1;
    if (row >= 0 && row < m_links.size())
        WCMKLinkOpening::openLinkedRecord(m_links.at(row).data());
}

bool WCMKRecordEditionController::validateLinkDrop(const QMimeData *data) const
{
    if (!data)
        return false;
    WCMKLinkDrop::registerTypes();
    const auto has = [data](const char *type) {
        return data->hasFormat(platform::mimeTypeForPasteboardType(QString::fromLatin1(type)));
    };
    if (has("WABURITask") || has("WABURIEvent") || platform::MailPasteboard::offersMessages(data)
        || has("TaskURIsPickerPboardType") || has("EventURIsPickerPboardType"))
        return true;
    std::optional<QStringList> uris = WCMKLinkDrop::stringList(data, QStringLiteral("WABURICom"));
    if (!uris)
        uris = WCMKLinkDrop::stringList(data, QStringLiteral("ComURIsPickerPboardType"));
    if (!uris)
        return false;
    // The communication cannot link to itself.
    if (m_record) {
        if (WCMKLinkDrop::namesRecord(*uris, m_record->objectID().URIRepresentation().toString()))
            return false;
        if (WCMKLinkDrop::objectsForURIs(m_record->managedObjectContext(), *uris).contains(m_record.data()))
            return false;
    }
    return true;
}

bool WCMKRecordEditionController::acceptLinkDrop(const QMimeData *data)
{
    if (!validateLinkDrop(data))
        return false;
    QList<QObject *> added = links();
    platform::ManagedObjectContext *context = WCMKRecordManager::sharedInstance()->managedObjectContext();
    for (const QString &type : WCMKLinkDrop::uriTypes()) {
        const std::optional<QStringList> uris = WCMKLinkDrop::stringList(data, type);
        if (!uris)
            continue;
        if (type.contains(QLatin1String("Com"))) {
            for (platform::ManagedObject *object : WCMKLinkDrop::objectsForURIs(context, *uris)) {
                if (object != m_record)
                    added << object;
            }
        } else if (QObject *store = linkStore()) {
            QVariantList objects;
            QMetaObject::invokeMethod(store, "objectsForURIRepresentations", Q_RETURN_ARG(QVariantList, objects),
                                      Q_ARG(QVariantList, QVariantList(uris->cbegin(), uris->cend())),
                                      Q_ARG(QVariant, QVariant()));
            for (const QVariant &object : std::as_const(objects)) {
                if (QObject *found = object.value<QObject *>())
                    added << found;
            }
        }
    }
    if (const std::optional<QList<WCMKLinkDrop::MailMessage>> messages = WCMKLinkDrop::mailMessages(data)) {
        int unmatched = 0;
        for (platform::ManagedObject *email : WCMKLinkDrop::emailsForMessages(context, *messages, &unmatched))
            added << email;
        if (unmatched > 0)
            WCMKLinkDrop::showMessagesNotLinked(m_view ? m_view->window() : nullptr);
    }
    setLinks(added);
    markEdited();
    return true;
}

void WCMKRecordEditionController::removeLinks(const QList<int> &rows)
{
    QList<QObject *> kept;
    const QList<QObject *> current = links();
    for (int i = 0; i < current.size(); ++i) {
        if (!rows.contains(i))
            kept << current.at(i);
    }
    // Delete with nothing selected removes nothing: the window stays as it was.
    if (kept.size() == current.size())
        return;
    setLinks(kept);
    markEdited();
}

QWidget *WCMKRecordEditionController::buildCommentsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Comments"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(8, 8, 8, 8);
    m_comments = new QPlainTextEdit;
    m_comments->setObjectName(QStringLiteral("comments"));
    m_stampButton = new QToolButton;
    m_stampButton->setObjectName(QStringLiteral("stampPopUpButton"));
    m_stampButton->setText(WCMKLocalized(QStringLiteral("Time Stamp")));
    m_stampButton->setToolTip(m_stampButton->text());
    m_stampButton->setPopupMode(QToolButton::InstantPopup);
    // The program's blank stamp, and the pressed one while the menu is open;
    // the title stands in when the program has no such pictures.
    const QImage blank = WFKImageAdditions::namedImage(QStringLiteral("NewTimeStampBlank.tiff"));
    const QImage pressed = WFKImageAdditions::namedImage(QStringLiteral("NewTimeStampBlankPressed.tiff"));
    if (!blank.isNull()) {
        m_stampButton->setIcon(QIcon(QPixmap::fromImage(blank)));
        m_stampButton->setIconSize(blank.size());
        m_stampButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_stampButton->setAutoRaise(true);
    }
    m_stampMenu = new QMenu(m_stampButton);
    m_stampButton->setMenu(m_stampMenu);
    connect(m_stampMenu, &QMenu::aboutToShow, this, [this] { rebuildStampMenu(QDateTime::currentDateTime()); });
    if (!blank.isNull() && !pressed.isNull()) {
        connect(m_stampMenu, &QMenu::aboutToShow, m_stampButton,
                [this, pressed] { m_stampButton->setIcon(QIcon(QPixmap::fromImage(pressed))); });
        connect(m_stampMenu, &QMenu::aboutToHide, m_stampButton,
                [this, blank] { m_stampButton->setIcon(QIcon(QPixmap::fromImage(blank))); });
    }
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            markEdited();
    });
    column->addWidget(m_comments, 1);
    column->addWidget(m_stampButton, 0, Qt::AlignLeft);
    return page;
}

void WCMKRecordEditionController::rebuildStampMenu(const QDateTime &now)
{
    WCMKTimeStampMenu::fill(m_stampMenu, now, m_comments);
}

void WCMKRecordEditionController::loadSubjectTitles()
{
    const QStringList items = WFKTitleList::titles();
    if (items.isEmpty() && !platform::ClassRegistry::isRegistered(QStringLiteral("WABTitleController")))
        return;
    const QSignalBlocker blocker(m_subject);
    const QString typed = m_subject->currentText();
    m_subject->clear();
    m_subject->addItems(items);
    m_subject->setEditText(typed);
}

bool WCMKRecordEditionController::loadEditionViewWithRecord(QObject *object)
{
    auto *record = qobject_cast<WCMKCoreRecord *>(object);
    if (m_kind)
        m_kind->loadEditionViewWithRecord(record);
    if (!m_view)
        return true;
    m_loading = true;
    loadSubjectTitles();
    m_subject->setEditText(record ? record->valueForProperty(kWCMKSubjectProperty).toString() : QString());
    const int direction = record ? record->valueForProperty(kWCMKDirectionProperty).toInt() : 0;
    m_direction->setCurrentIndex(direction == 1 ? 1 : 0);
    // The direction of a stored communication does not change.
    m_direction->setEnabled(record == nullptr);
    loadCategories(record);
    m_comments->setPlainText(record ? record->valueForProperty(kWCMKCommentProperty).toString() : QString());
    // Each filling starts on the first page, its button lit.
    m_tabs->setCurrentIndex(0);
    m_navigBar->highlightButtonAtIndex(0);
    m_search->clear();
    QList<QObject *> linked;
    if (QObject *store = linkStore(); store && record) {
        QVariantList objects;
        QMetaObject::invokeMethod(store, "objectsLinkedToObject", Q_RETURN_ARG(QVariantList, objects),
                                  Q_ARG(QObject *, record));
        for (const QVariant &object : std::as_const(objects))
            linked << object.value<QObject *>();
    }
    setLinks(linked);
    setupProjects();

    // What the people tab starts from.
    m_storedSender = record && record->direction() == 0 ? personId(record->sender()) : QString();
    m_storedPeople.clear();
    m_storedAddresses.clear();
    if (record) {
        if (!m_storedSender.isEmpty())
            m_storedPeople << m_storedSender;
        for (const platform::ManagedObject *person : record->recipients())
            m_storedPeople << personId(person);
        if (record->sender() && m_storedSender.isEmpty())
            m_storedPeople << personId(record->sender());
        if (auto *document = qobject_cast<WCMKCoreDocument *>(record)) {
            for (const platform::ManagedObject *address : document->recipientAddresses()) {
                for (const platform::ManagedObject *person : address->objectsForKey(QStringLiteral("persons")))
                    m_storedAddresses.insert(personId(person), address->primitiveValueForKey(QStringLiteral("address")).toString());
            }
        }
    }
    m_contactsModuleSelection = m_initialPeople.isEmpty() ? contactsModuleSelection() : m_initialPeople;
    m_loading = false;
    return true;
}

// The contacts selected in the contacts module's own address book when the
// record is loaded: a communication written from there concerns them.
QStringList WCMKRecordEditionController::contactsModuleSelection()
{
    return WCMKContactsModuleSelection::selectedContactIds();
}

// What the people tab starts from: a stored record's own people (none
// when it names nobody); a new record takes the contacts module's selection.
QStringList WCMKRecordEditionController::initialPeople() const
{
    return m_record ? m_storedPeople : m_contactsModuleSelection;
}

void WCMKRecordEditionController::loadCategories(const WCMKCoreRecord *record)
{
    m_allCategories = communicationCategories();
    m_categories = {};
    if (record) {
        m_categories.ids = record->categoryIds();
        m_categories.primary = record->primaryCategoryId();
    }
    // Categories the store no longer holds are dropped as they would be had
    // they gone during the edit: the pop-up then shows the record's own
    // primary category (or "No Category"), never a stale id behind item 0.
    if (!m_allCategories.isEmpty())
        m_categories = WCMKEditionRules::afterCategoriesChanged(m_categories, categoryIds(m_allCategories), noCategoryId());
    fillCategoryPopUp();
}

void WCMKRecordEditionController::fillCategoryPopUp()
{
    const QSignalBlocker blocker(m_categoryPopUp);
    m_categoryPopUp->clear();
    for (const QVariantMap &category : std::as_const(m_allCategories))
        m_categoryPopUp->addItem(categoryImage(category), category.value(QStringLiteral("name")).toString(),
                                 category.value(QStringLiteral("uniqueId")));
    if (!m_allCategories.isEmpty()) {
        m_categoryPopUp->insertSeparator(m_categoryPopUp->count());
        m_categoryPopUp->addItem(WCMKLocalized(QStringLiteral("Assign categories...")));
    }
    m_categoryPopUp->setEnabled(!m_allCategories.isEmpty());
    showCategoriesInPopUp();
}

void WCMKRecordEditionController::showCategoriesInPopUp()
{
    const QSignalBlocker blocker(m_categoryPopUp);
    m_categoryPopUp->setCurrentIndex(qMax(0, m_categoryPopUp->findData(m_categories.primary)));
    // The menu ticks every category of the record, the first item when none.
    bool any = false;
    for (int item = 0; item < m_categoryPopUp->count(); ++item) {
        const QString id = m_categoryPopUp->itemData(item).toString();
        if (id.isEmpty())
            continue;
        const bool on = m_categories.ids.contains(id);
        any = any || on;
        m_categoryPopUp->setItemData(item, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    if (!any && m_categoryPopUp->count() > 0)
        m_categoryPopUp->setItemData(0, Qt::Checked, Qt::CheckStateRole);
    if (m_categoryPanel)
        m_categoryPanel->setRows(categoryPanelRows());
}

QIcon WCMKRecordEditionController::categoryImage(const QVariantMap &category)
{
    const QVariant image = category.value(QStringLiteral("image"));
    if (image.canConvert<QImage>() && !image.value<QImage>().isNull())
        return QIcon(QPixmap::fromImage(image.value<QImage>()));
    if (image.canConvert<QIcon>())
        return image.value<QIcon>();
    return {};
}

QList<WTKCategoryPanel::Row> WCMKRecordEditionController::categoryPanelRows() const
{
    QList<WTKCategoryPanel::Row> rows;
    for (const QVariantMap &category : std::as_const(m_allCategories)) {
        const QString id = category.value(QStringLiteral("uniqueId")).toString();
        rows.append({ category.value(QStringLiteral("name")).toString(),
                      category.value(QStringLiteral("color")).value<QColor>(), categoryImage(category),
                      m_categories.ids.contains(id), id == m_categories.primary, id });
    }
    return rows;
}

void WCMKRecordEditionController::openCategoryPanel()
{
    // The sheet names the kind of record: its class's name, or for a new
    // record its entity's, as the strings table words them; named at each
    // opening from the record edited then.
    const QString kind = WCMKLocalized(m_record ? QString::fromLatin1(m_record->metaObject()->className()) : m_entity);
    const QString title = WCMKLocalized(QStringLiteral("Assign categories to this %@")).replace(QLatin1String("%@"), kind);
    if (!m_categoryPanel) {
        m_categoryPanel = new WTKCategoryPanel({ title,
                                                 WCMKLocalized(QStringLiteral("Edit Categories...")),
                                                 WCMKLocalized(QStringLiteral("Set As Primary")),
                                                 WCMKLocalized(QStringLiteral("OK")) },
                                               m_categoryPopUp->window());
        const auto idAt = [this](int row) {
            return m_allCategories.value(row).value(QStringLiteral("uniqueId")).toString();
        };
        connect(m_categoryPanel, &WTKCategoryPanel::tickChanged, this, [this, idAt](int row, bool on) {
            tickCategory(idAt(row), on);
            showCategoriesInPopUp();
        });
        connect(m_categoryPanel, &WTKCategoryPanel::primaryClicked, this, [this, idAt](int row) {
            pickCategory(idAt(row));
            showCategoriesInPopUp();
        });
        connect(m_categoryPanel, &WTKCategoryPanel::editClicked, this, [this] {
            // The category store opens its preferences on a new category.
            if (QObject *store = platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController")))
                QMetaObject::invokeMethod(store, "createNewCategory", Qt::DirectConnection,
                                          Q_ARG(QObject *, m_categoryPanel->primaryButton()));
        });
        connect(m_categoryPanel, &WTKCategoryPanel::closeClicked, this, [this] {
            m_categoryPanel->accept();
            markEdited();
            showCategoriesInPopUp();
        });
    }
    m_categoryPanel->setWindowTitle(title);
    m_categoryPanel->setRows(categoryPanelRows());
    m_categoryPanel->openSheet();
}

QString WCMKRecordEditionController::noCategoryId() const
{
    return m_allCategories.isEmpty() ? QString() : m_allCategories.first().value(QStringLiteral("uniqueId")).toString();
}

void WCMKRecordEditionController::categoriesDidChange()
{
    if (!m_view)
        return;
    m_allCategories = communicationCategories();
    // The user's unsaved edits stay; only vanished categories leave.
    m_categories = WCMKEditionRules::afterCategoriesChanged(m_categories, categoryIds(m_allCategories), noCategoryId());
    m_loading = true;
    fillCategoryPopUp();
    m_loading = false;
}


void WCMKRecordEditionController::pickCategory(const QString &uniqueId)
{
    WCMKEditionRules::pickCategory(m_categories, uniqueId, noCategoryId());
    markEdited();
}

void WCMKRecordEditionController::tickCategory(const QString &uniqueId, bool on)
{
    if (on)
        WCMKEditionRules::tickCategory(m_categories, uniqueId, noCategoryId());
    else
        WCMKEditionRules::clearCategory(m_categories, uniqueId, noCategoryId());
    markEdited();
}

void WCMKRecordEditionController::showRelatedPeople()
{
    if (!m_people.isBuilt()) {
        WCMKContactSource *source = WCMKContactSource::shared();
        QList<WCMKRelatedPeople::Contact> contacts;
        for (const QString &id : source->personUniqueIds())
            contacts.append(contactFor(id));
        m_people.build(contacts, initialPeople(), m_storedSender, isDocument(), isDocument() && m_record,
                       m_storedAddresses);
        for (const QString &name : source->changeNotificationNames()) {
            platform::NotificationCenter::defaultCenter().addObserver(
                &m_observer, name, nullptr,
                [this](const platform::Notification &notification) { contactStoreChanged(notification.userInfo); });
        }
    }
    refreshPeopleTables();
}

WCMKRelatedPeople::Contact WCMKRecordEditionController::contactFor(const QString &uniqueId)
{
    const WCMKContactSource *source = WCMKContactSource::shared();
    return {uniqueId, source->listName(uniqueId), source->flatText(uniqueId), source->postalAddresses(uniqueId),
            source->primaryPostalAddress(uniqueId)};
}

void WCMKRecordEditionController::contactStoreChanged(const QVariantMap &userInfo)
{
    const WCMKContactSource *source = WCMKContactSource::shared();
    const auto isPerson = [](const QString &id) { return id.contains(QLatin1String(":ABPerson")); };
    // The groups are listed as the store holds them, with their member
    // counts: a group deleted or changed only needs the lists shown again.
    bool groupChanged = false;
    const auto changed = [&userInfo, &groupChanged, isPerson](const QString &recordsKey, const QString &idsKey) {
        QStringList people;
        for (const QString &id : WCMKContactSource::changedIds(userInfo, recordsKey, idsKey)) {
            if (isPerson(id))
                people << id;
            else if (id.contains(QLatin1String("Group")))
                groupChanged = true;
        }
        return people;
    };
    QList<WCMKRelatedPeople::Contact> inserted, updated;
    for (const QString &id : changed(kWCKInsertedRecords, platform::kABInsertedRecords)) {
        if (source->hasPerson(id))
            inserted << contactFor(id);
    }
    for (const QString &id : changed(kWCKUpdatedRecords, platform::kABUpdatedRecords)) {
        if (source->hasPerson(id))
            updated << contactFor(id);
    }
    const QStringList deleted = changed(kWCKDeletedRecords, platform::kABDeletedRecords);
    if (inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty() && !groupChanged)
        return;
    m_people.contactsChanged(inserted, updated, deleted);
    refreshPeopleTables();
}

void WCMKRecordEditionController::addContacts(const QStringList &ids)
{
    showRelatedPeople();
    m_people.add(ids);
    // An incoming communication without a sender takes the first person added.
    if (m_direction->currentIndex() == 0 && m_people.sender().isEmpty())
        m_people.setSender(WCMKEditionRules::chooseSender({}, m_people.concernedInAdditionOrder()));
    refreshPeopleTables();
    showMovedPeople(m_relatedTable, m_allContacts, ids);
    markEdited();
}

void WCMKRecordEditionController::showMovedPeople(QListWidget *to, QListWidget *from, const QStringList &ids)
{
    // The people moved join the selection of the list they went to, the
    // first of them scrolled into view; the list they left selects nothing.
    from->clearSelection();
    QListWidgetItem *first = nullptr;
    for (int row = 0; row < to->count(); ++row) {
        QListWidgetItem *item = to->item(row);
        if (!ids.contains(item->data(Qt::UserRole).toString()))
            continue;
        item->setSelected(true);
        if (!first)
            first = item;
    }
    if (first)
        to->scrollToItem(first);
}

void WCMKRecordEditionController::addFromList(const QStringList &ids)
{
    if (!showsGroups()) {
        addContacts(ids);
        return;
    }
    // The members of the chosen groups not yet concerned, by name.
    QStringList members;
    for (const WCMKContactSource::Group &group : WCMKContactSource::shared()->groups()) {
        if (ids.contains(group.uniqueId))
            members += group.members;
    }
    showRelatedPeople();
    const QStringList added = m_people.groupMembersToAdd(members);
    if (!added.isEmpty())
        addContacts(added);
}

const QString WCMKRecordEditionController::kPeopleDragType = QStringLiteral("application/x-pelmora-WABComCenterInternal");

QMimeData *WCMKRecordEditionController::peopleDragData(const QStringList &ids)
{
    auto *data = new QMimeData;
    data->setData(kPeopleDragType, ids.join(QLatin1Char('\n')).toUtf8());
    return data;
}

bool WCMKRecordEditionController::dropPeople(QListWidget *onto, const QMimeData *data, QObject *source, bool perform)
{
    // Only between the two lists, each way: a list takes nothing of its own
    // and nothing from elsewhere.
    const bool toRelated = onto == m_relatedTable && source == m_allContacts;
    const bool toAvailable = onto == m_allContacts && source == m_relatedTable;
    if ((!toRelated && !toAvailable) || !data || !data->hasFormat(kPeopleDragType))
        return false;
    if (!perform)
        return true;
    const QStringList ids = QString::fromUtf8(data->data(kPeopleDragType)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (toRelated)
        addFromList(ids); // contacts, or the members of groups
    else
        removeContacts(ids);
    return true;
}

void WCMKRecordEditionController::openContacts(const QStringList &ids, bool forEditing)
{
    QObject *cards = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController"));
    if (!cards)
        return;
    for (const QString &id : ids)
        QMetaObject::invokeMethod(cards, forEditing ? "editInSeparateWindowWithContactId" : "openInSeparateWindowWithContactId",
                                  Q_ARG(QString, id));
}

QImage WCMKRecordEditionController::peopleDragPicture(const QListWidget *list) const
{
    return WFKImageAdditions::namedImage(list == m_allContacts && showsGroups() ? QStringLiteral("MultipleCards32")
                                                                               : QStringLiteral("SingleCard"));
}

bool WCMKRecordEditionController::showsGroups() const
{
    return m_contactsPopUp && m_contactsPopUp->currentIndex() == 1;
}

void WCMKRecordEditionController::removeContacts(const QStringList &ids)
{
    showRelatedPeople();
    // Delete with no person concerned selected removes nothing: the window
    // stays as it was.
    const QStringList concerned = m_people.related();
    if (std::none_of(ids.cbegin(), ids.cend(), [&concerned](const QString &id) { return concerned.contains(id); }))
        return;
    m_people.remove(ids);
    refreshPeopleTables();
    showMovedPeople(m_allContacts, m_relatedTable, ids);
    markEdited();
}

void WCMKRecordEditionController::searchContacts(const QString &text)
{
    if (!m_people.isBuilt())
        return;
    m_people.search(text);
    refreshPeopleTables();
}

void WCMKRecordEditionController::makeSender(const QString &uniqueId)
{
    m_people.setSender(uniqueId);
    refreshPeopleTables();
    markEdited();
}

void WCMKRecordEditionController::chooseAddress(const QString &uniqueId, const QString &address)
{
    m_people.chooseAddress(uniqueId, address);
    // The person's row shows the address now chosen; the list and its
    // selection stay as they are.
    for (int row = 0; row < m_relatedTable->count(); ++row) {
        QListWidgetItem *item = m_relatedTable->item(row);
        if (item->data(Qt::UserRole).toString() == uniqueId)
            item->setText(relatedRowText(uniqueId));
    }
    markEdited();
}

void WCMKRecordEditionController::refreshPeopleTables()
{
    m_allContacts->clear();
    const QList<WCMKContactSource::Group> groups = WCMKContactSource::shared()->groups();
    if (showsGroups()) {
        // A group with its member count.
        for (const WCMKContactSource::Group &group : groups) {
            auto *item = new QListWidgetItem(group.name, m_allContacts);
            item->setData(Qt::UserRole, group.uniqueId);
            item->setData(kWCMKSecondPartRole, QString::number(group.members.size()));
            item->setIcon(namedIcon(group.smart ? QStringLiteral("SmartGroup16") : QStringLiteral("Group16")));
        }
    } else {
        for (const QString &id : m_people.available()) {
            auto *item = new QListWidgetItem(m_people.nameOf(id), m_allContacts);
            item->setData(Qt::UserRole, id);
            item->setIcon(personIcon(id));
        }
    }
    const int current = m_relatedTable->currentRow();
    m_relatedTable->clear();
    const bool incoming = m_direction->currentIndex() == 0;
    for (const QString &id : m_people.related()) {
        auto *item = new QListWidgetItem(relatedRowText(id), m_relatedTable);
        item->setData(Qt::UserRole, id);
        item->setIcon(personIcon(id));
        if (incoming && id == m_people.sender()) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
    }
    if (current >= 0 && current < m_relatedTable->count())
        m_relatedTable->setCurrentRow(current);
    m_senderButton->setVisible(incoming);
    // The counts: the people concerned, and the contacts listed (all of
    // them, or those the search found).
    const auto counted = [](const QString &label, qsizetype count) {
        return WCMKLocalized(QStringLiteral("%@ (%d)"))
            .replace(QLatin1String("%@"), label)
            .replace(QLatin1String("%d"), QString::number(count));
    };
    m_relatedHeader->setText(counted(WCMKLocalized(QStringLiteral("RELATED-PEOPLE")), m_people.related().size()));
    m_contactsPopUp->setItemText(0, counted(WCMKLocalized(m_search->text().isEmpty() ? QStringLiteral("All Contacts")
                                                                                     : QStringLiteral("Contacts found")),
                                            m_people.available().size()));
    m_contactsPopUp->setItemText(1, counted(WCMKLocalized(QStringLiteral("All Groups")), groups.size()));
    refreshAddressPopUp();
}

QString WCMKRecordEditionController::relatedRowText(const QString &uniqueId) const
{
    QString text = m_people.nameOf(uniqueId);
    if (m_direction->currentIndex() == 0 && uniqueId == m_people.sender())
        text += QStringLiteral(" — ") + WCMKLocalized(QStringLiteral("Sender"));
    // A document's person shows the address chosen for them.
    if (isDocument() && !m_people.addresses().value(uniqueId).isEmpty())
        text += QLatin1Char('\n') + m_people.addresses().value(uniqueId).section(QLatin1Char('\n'), 0, 0);
    return text;
}

void WCMKRecordEditionController::refreshAddressPopUp()
{
    m_addressPopUp->setVisible(isDocument());
    m_addressPopUp->clear();
    QListWidgetItem *item = m_relatedTable->currentItem();
    if (!item)
        return;
    const QString id = item->data(Qt::UserRole).toString();
    m_addressPopUp->addItems(m_people.addressesOf(id));
    m_addressPopUp->setCurrentIndex(m_addressPopUp->findText(m_people.addresses().value(id)));
}

void WCMKRecordEditionController::markEdited()
{
    if (!m_loading)
        emit documentEdited();
}

void WCMKRecordEditionController::activateFirstResponder()
{
    if (m_subject)
        m_subject->setFocus();
}

bool WCMKRecordEditionController::validateEdition()
{
    const QString problem = m_kind ? m_kind->problemWithEditionViewValues() : QString();
    if (problem.isEmpty())
        return true;
    platform::AlertRequest request;
    request.messageText = WCMKLocalized(QStringLiteral("The communication cannot be saved."));
    request.informativeText = problem;
    platform::Alert::run(request, m_view);
    return false;
}

void WCMKRecordEditionController::saveToRecord(QObject *record)
{
    if (auto *coreRecord = qobject_cast<WCMKCoreRecord *>(record))
        modifyRecordFromEditionViewValues(coreRecord);
}

void WCMKRecordEditionController::modifyRecordFromEditionViewValues(WCMKCoreRecord *record)
{
    if (!m_view)
        return;
    record->setValueForProperty(QDateTime::currentDateTime(), kWCMKModificationDateProperty);
    const QString subject = m_subject->currentText();
    record->setValueForProperty(subject, kWCMKSubjectProperty);
    if (WFKTitleList::remember(subject))
        loadSubjectTitles();
    record->setValueForProperty(m_direction->currentIndex(), kWCMKDirectionProperty);
    if (m_projectController)
        QMetaObject::invokeMethod(m_projectController, "saveStepsToObject",
                                  Q_ARG(QVariant, QVariant::fromValue<QObject *>(record)));
    if (!m_allCategories.isEmpty()) {
        record->setCategoryIds(m_categories.ids);
        if (!m_categories.primary.isEmpty())
            record->setPrimaryCategoryId(m_categories.primary);
    }
    // The comment view keeps its text: a second save writes it again.
    const QString comment = m_comments->toPlainText();
    if (comment.isEmpty())
        record->removeValueForProperty(kWCMKCommentProperty);
    else
        record->setValueForProperty(comment, kWCMKCommentProperty);

    bool peopleChanged = false;
    if (m_people.isBuilt()) {
        const QStringList wanted = m_people.concernedInAdditionOrder();
        const bool incoming = record->direction() == 0;
        const QString sender = incoming ? WCMKEditionRules::chooseSender(m_people.sender(), wanted) : QString();
        const QSet<QString> stored = record->relatedPeopleUniqueIds();
        const QSet<QString> edited(wanted.cbegin(), wanted.cend());
        // An outgoing communication has no sender: one left from an
        // incoming save is written away.
        const bool senderChanged = incoming ? sender != personId(record->sender()) : record->sender() != nullptr;
        const bool addressesChanged = isDocument() && m_people.addressesEdited();
        if (edited != stored || senderChanged || addressesChanged) {
            WCMKEditionSaving::writePeople(record, wanted, sender, m_people.addresses());
            peopleChanged = true;
        }
    } else if (m_storedPeople.isEmpty() && !m_contactsModuleSelection.isEmpty()) {
        // The people tab was never shown: a record naming nobody takes the
        // contacts selected in the contacts module. A record that already
        // names people keeps them (the selection never replaces them).
        const QStringList wanted = m_contactsModuleSelection;
        const bool incoming = record->direction() == 0;
        const QString sender = incoming ? WCMKEditionRules::chooseSender({}, wanted) : QString();
        WCMKEditionSaving::writePeople(record, wanted, sender, {});
        peopleChanged = true;
    }
    if (m_kind)
        m_kind->modifyRecordFromEditionViewValues(record);
    WFKLinkEdits::apply(record, links());
    if (peopleChanged)
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("ReloadBrowser"), this);
}

void WCMKRecordEditionController::deleteRecord(WCMKCoreRecord *record)
{
    if (!record || !record->kindManager())
        return;
    record->kindManager()->unstoreRecord(record);
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("ReloadBrowser"), this);
}

void WCMKRecordEditionController::deleteRecords(const QList<WCMKCoreRecord *> &records)
{
    const auto groups = WCMKEditionRules::groupByClassName(records);
    if (groups.isEmpty())
        return;
    for (const QList<WCMKCoreRecord *> &group : groups) {
        if (WCMKRecordManagerProtocol *manager = group.first()->kindManager())
            manager->unstoreRecords(group);
    }
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("ReloadBrowser"), this);
}
