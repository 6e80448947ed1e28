#include "WABRDVBrowser.h"

#include "WABRDVBrowserRules.h"
#include "WABRDVContactTableModel.h"
#include "WABRDVController.h"
#include "WABRDVDefaults.h"
#include "WABRDVGroupController.h"
#include "WABRDVGroupOutline.h"
#include "WABSHDetailsViewController.h"

#include "WABBlueGroupView.h"
#include "WABBrowserArtwork.h"
#include "WABHideDetailsButton.h"
#include "WABContactTableView.h"
#include "WABGroupOutlineView.h"
#include "WABHBox.h"
#include "WABKDetailsView.h"
#include "WABKPeoplePicker.h"
#include "WABListAppearance.h"
#include "WABMetalButton.h"
#include "WABNMGroupView.h"
#include "WABTableColumns.h"
#include "WCKRemoteAddressBook.h"
#include "WCKRemotePerson.h"
#include "WTKColumnsManagement.h"
#include "WTKMetalTextField.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WTKSliderCellDelegate.h"
#include "WTKSplitView.h"
#include "WTKStarSliderCell.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"

#include "WCKGlobals.h"
#include "WFKColorAdditions.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"
#include "Pelmora/Controllers/WABStringTables.h"
#include "WABRDVStrings.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using platform::defaults;

QStringList allColumnIdentifiers()
{
    QStringList ids;
    for (const WABRDVContactTable::Column &column : WABRDVContactTable::columns())
        ids << column.identifier;
    return ids;
}

// The main window's search field, when the program has one.
QLineEdit *mainSearchField()
{
    QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    QLineEdit *field = nullptr;
    if (shell)
        QMetaObject::invokeMethod(shell, "searchTextField", Qt::DirectConnection, Q_RETURN_ARG(QLineEdit *, field));
    return field;
}

} // namespace

WABRDVBrowser::WABRDVBrowser(WABRDVController *controller)
    : QObject(controller)
    , m_controller(controller)
{
    m_sort.property = defaults().stringForKey(WABRDVDefaults::tableViewHighlightedColumn);
    if (m_sort.property.isEmpty())
        m_sort.property = QStringLiteral("displayName");
    m_sort.order = defaults().stringForKey(WABRDVDefaults::tableViewOrder).contains(QLatin1String("Descending")) ? 1 : -1;
    m_selectionTimer.setSingleShot(true);
    m_selectionTimer.setInterval(200);
    connect(&m_selectionTimer, &QTimer::timeout, this, &WABRDVBrowser::delayedTableViewSelectionDidChange);
}

WABRDVBrowser::~WABRDVBrowser()
{
    delete m_split.data();
    delete m_groupView.data();
}

QWidget *WABRDVBrowser::displayView()
{
    if (!m_split)
        buildDisplayView();
    return m_split;
}

QWidget *WABRDVBrowser::groupView()
{
    if (!m_groupView)
        buildGroupView();
    return m_groupView;
}

void WABRDVBrowser::buildDisplayView()
{
    m_split = new WTKSplitView;
    m_split->setNMNoSplitter(true);
    m_split->setVertical(true);
    m_split->setDirection(2);
    m_split->setChildrenCollapsible(false);

    auto *contactView = new QWidget;
    auto *layout = new QVBoxLayout(contactView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new WABHBox;
    bar->setFixedHeight(22);
    bar->setDrawBackground(true);
    const auto addToBar = [bar](QWidget *button) {
        button->setParent(bar);
        button->move(button->x(), 2);
    };
    m_addButton = WABMetalButton::addMetalButton().release();
    m_addButton->setToolTip(abString("Add Contact"));
    m_addButton->setEnabled(false);
    connect(m_addButton, &QAbstractButton::clicked, m_controller, [this] { m_controller->addContact(nullptr); });
    addToBar(m_addButton);
    m_removeButton = WABMetalButton::removeMetalButton().release();
    m_removeButton->setToolTip(abString("Remove Contact"));
    m_removeButton->setEnabled(false);
    connect(m_removeButton, &QAbstractButton::clicked, m_controller, [this] { m_controller->delete_(nullptr); });
    addToBar(m_removeButton);
    m_importButton = WABMetalButton::importMetalButton().release();
    m_importButton->setToolTip(rdvString("Import Contacts Into Your Address Book"));
    m_importButton->setEnabled(false);
    connect(m_importButton, &QAbstractButton::clicked, m_controller, [this] { m_controller->copyContact(nullptr); });
    addToBar(m_importButton);
    m_actionsButton = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_actionsButton->setToolTip(rdvString("Actions on Shared Contacts"));
    fillActionsMenu(m_actionsButton->menu());
    addToBar(m_actionsButton);
    auto *status = new WTKMetalTextField(bar);
    status->setGeometry(74, 1, 200, 20);
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->setTextInteractionFlags(Qt::NoTextInteraction);
    m_status = status;
    bar->layoutViews();
    layout->addWidget(bar);

    m_model = new WABRDVContactTableModel(this);
    m_model->setColumns(allColumnIdentifiers());
    // Dragged rows leave as vCard files and local copies (never dropped back here).
    m_model->setDragData([this](const QList<WCKPersonPtr> &people) { return m_controller->dragMimeData(people); });
    // Dropped vCards become new contacts of the shown peer, when it lets them.
    m_model->setDropHandlers([this](const QMimeData *data) { return m_controller->validateTableDrop(data); },
        [this](const QMimeData *data) { return m_controller->acceptTableDrop(data) > 0; });
    m_table = new WABContactTableView;
    m_table->setModel(m_model);
    m_table->setObjectName(QStringLiteral("RDVContactTableView"));
    m_table->setDelegate(this);
    // The rating column draws the contact's stars (never edited here).
    m_table->setItemDelegateForColumn(int(allColumnIdentifiers().indexOf(kWCKRatingProperty)),
        new WTKSliderCellDelegate(std::make_unique<WTKStarSliderCell>(), m_table));
    // The menus' contact commands (a mail from a template) go to the
    // shared contacts' controller.
    m_table->setCommandTarget(m_controller);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setVerticalSeparatorEnabled(true);
    // Several rows drag as the contact card with their count.
    m_table->setDragImage(WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllContacts));
    m_table->setDragEnabled(true);
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    m_table->setDefaultDropAction(Qt::CopyAction);
    m_table->setDragDropOverwriteMode(false);
    // The vertical scroller is always there, the horizontal one when needed.
    m_table->setAutoHideVerticalScrollbar(false);
    m_table->setAutoHideHorizontalScrollbar(true);
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Every header is the toolkit's cell with its top line; the two picture
    // columns show their picture in place of a title.
    if (WTKTableHeaderView *header = m_table->tableHeaderView()) {
        header->setHeaderStyle(WTKTableHeaderStyleTopLine);
        for (const QString &identifier : {platform::kABPersonFlags, QStringLiteral("hasNote")}) {
            const int section = int(allColumnIdentifiers().indexOf(identifier));
            if (WTKTableHeaderCell *cell = header->headerCell(section)) {
                cell->setHeaderImage(m_model->headerData(section, Qt::Horizontal, Qt::DecorationRole).value<QImage>());
                cell->setAlignment(Qt::AlignCenter);
            }
        }
    }
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int logical) { clickColumn(m_model->identifierOfColumn(logical)); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableViewSelectionDidChange(); });
    // The doubled click runs the command the appearance preferences chose.
    connect(m_table, &QAbstractItemView::doubleClicked, m_controller, [this] { m_controller->doubleActionActivated(); });
    // The same actions as the bar's pop-up, for the row under the mouse.
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        const QModelIndex index = m_table->indexAt(position);
        if (!index.isValid())
            return;
        if (!m_table->selectionModel()->isRowSelected(index.row(), {}))
            selectContacts({m_displayed.value(index.row())->uniqueId()});
        delayedTableViewSelectionDidChange();
        m_menuFromTable = true;
        m_actionsButton->menu()->popup(m_table->viewport()->mapToGlobal(position));
    });
    // Phone numbers take new formats at once.
    platform::NotificationCenter::defaultCenter().addObserver(m_table, QStringLiteral("WABPhoneFormattersChangedNotification"),
        nullptr, [this](const platform::Notification &) { m_table->viewport()->update(); });
    WTKColumnsManagement::Callbacks callbacks;
    callbacks.columnShouldHide = [this](int column) -> std::optional<bool> {
        return WABRDVContactTable::columnCanHide(m_model->identifierOfColumn(column));
    };
    callbacks.resetTableColumnsToDefaults = [](const QList<int> &) -> std::optional<QList<int>> {
        QList<int> shown;
        const QStringList all = allColumnIdentifiers();
        for (const QString &id : WABRDVContactTable::resetColumns())
            shown << int(all.indexOf(id));
        return shown;
    };
    callbacks.columnsChosen = [this] { saveColumns(); };
    m_table->columnsManagement().setCallbacks(std::move(callbacks));
    m_table->activateColumnsManagement(true, 1);
    restoreColumns();
    // Each column keeps within its widths, whoever resizes it; the type,
    // comments and rating columns have one width and cannot be resized.
    WABTableColumns::keepWithinLimits(m_table->horizontalHeader(), [](int logical) -> std::optional<WABTableColumns::Column> {
        const QList<WABRDVContactTable::Column> &columns = WABRDVContactTable::columns();
        if (logical < 0 || logical >= columns.size())
            return std::nullopt;
        const WABRDVContactTable::Column &column = columns.at(logical);
        return WABTableColumns::Column{.identifier = column.identifier, .header = column.title, .minWidth = column.minWidth,
            .width = column.minWidth, .maxWidth = column.maxWidth};
    });

    m_frame = new WABNMGroupView(rdvString("Shared Contacts"), m_table);
    QToolButton *hideDetails = WABHideDetailsButton::make();
    // The pane closes or opens a tenth of a second after the click, once the
    // pressed button has been drawn.
    connect(hideDetails, &QAbstractButton::clicked, this,
        [this] { QTimer::singleShot(100, this, [this] { setDetailsViewDisplayed(!m_detailsShown); }); });
    m_hideDetailsButton = hideDetails;
    m_frame->addRightSubview(hideDetails);
    layout->addWidget(m_frame, 1);
    m_split->addWidget(contactView);

    setRowSizeForTableView(defaults().stringForKey(QStringLiteral("ContactFontSizeIndex")));
    const QVariantList rgba = defaults().objectForKey(QStringLiteral("ContactAlternateRowColor")).toList();
    const QColor alternate = rgba.size() == 4
        ? QColor::fromRgbF(rgba[0].toFloat(), rgba[1].toFloat(), rgba[2].toFloat(), rgba[3].toFloat())
        : QColor::fromRgbF(237 / 255.0, 243 / 255.0, 254 / 255.0, 1.0);
    setColorForTableView(defaults().integerForKey(QStringLiteral("ContactAlternateRowButtonState")) != 0 ? alternate : QColor());

    m_details = std::make_unique<WABSHDetailsViewController>(m_controller);
    m_details->displayOwners({});
    if (m_detailsColor)
        setColorForDetailView(*m_detailsColor);
    m_split->addWidget(m_details->contactView());
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    updateDetailsViewWidth();
}

void WABRDVBrowser::fillActionsMenu(QMenu *menu)
{
    const auto add = [this, menu](const char *title, const char *action, void (WABRDVController::*command)(QObject *)) {
        QAction *item = menu->addAction(rdvString(title));
        item->setProperty("action", QString::fromLatin1(action));
        connect(item, &QAction::triggered, m_controller, [this, item, command] { (m_controller->*command)(item); });
        return item;
    };
    const auto addAsking = [this, menu](const char *title, const char *action, bool (WABRDVController::*command)(QObject *),
                                        const char *requiredClass = nullptr) {
        QAction *item = menu->addAction(rdvString(title));
        item->setProperty("action", QString::fromLatin1(action));
        if (requiredClass)
            platform::ResponderChain::requireClass(item, QString::fromLatin1(requiredClass));
        connect(item, &QAction::triggered, m_controller, [this, item, command] { (m_controller->*command)(item); });
    };
    add("Edit", "edit:", &WABRDVController::edit);
    add("Open in Separate Window", "openInSeparateWindow:", &WABRDVController::openInSeparateWindow);
    add("Quick Edit", "quickEdit:", &WABRDVController::quickEdit);
    add("Delete", "delete:", &WABRDVController::delete_);
    menu->addSeparator();
    add("Import Into Your Address Book", "copyContact:", &WABRDVController::copyContact);
    add("Export...", "export:", &WABRDVController::export_);
    add("Export All...", "exportAll:", &WABRDVController::exportAll);
    add("Copy", "copy:", &WABRDVController::copy);
    menu->addSeparator();
    addAsking("Large Type", "largeTypeActivated:", &WABRDVController::largeTypeActivated);
    // Calls and faxes are the work of plug-ins found by name.
    addAsking("Dial...", "dial:", &WABRDVController::dial, "WABPhoneController");
    addAsking("Fax", "fax:", &WABRDVController::fax, "WABFaxController");
    // Mail: without a template, then the program's mail templates (found by
    // name), whose items send sendMailTo: back to the controller.
    QMenu *mail = menu->addMenu(rdvString("Send Email"));
    mail->menuAction()->setProperty("action", QStringLiteral("sendMailTo:"));
    QAction *plain = mail->addAction(rdvString("Without Template"));
    plain->setProperty("action", QStringLiteral("sendMailTo:"));
    plain->setProperty("target", QVariant::fromValue<QObject *>(m_controller));
    connect(plain, &QAction::triggered, m_controller, [this, plain] { m_controller->sendMailTo(plain); });
    mail->addSeparator();
    connect(mail, &QMenu::aboutToShow, this, [this, mail, plain] {
        m_controller->validateMenuItem(plain);
        if (QObject *templates = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")))
            QMetaObject::invokeMethod(templates, "menuNeedsUpdate", Qt::DirectConnection, Q_ARG(QMenu *, mail));
    });
    QAction *print = menu->addAction(rdvString("Print..."));
    print->setProperty("action", QStringLiteral("print:"));
    connect(print, &QAction::triggered, m_controller, [this, print] { m_controller->print(print); });
    menu->addSeparator();
    add("Show as Person", "showAsPerson:", &WABRDVController::showAsPerson)->setCheckable(true);
    add("Show as Company", "showAsEnterprise:", &WABRDVController::showAsEnterprise)->setCheckable(true);
    QMenu *labels = menu->addMenu(rdvString("Label"));
    connect(labels, &QMenu::aboutToShow, this, [this, labels] {
        m_controller->fillCategoryMenu(labels);
        for (QAction *item : labels->actions()) {
            item->setProperty("action", QStringLiteral("markContactWithLabelActivated:"));
            item->setCheckable(true);
            m_controller->validateMenuItem(item);
        }
    });
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *item : menu->actions())
            if (item->property("action").isValid())
                m_controller->validateMenuItem(item);
        // As the table's context menu, the phone and mail items speak of the
        // clicked contact alone: with several rows selected they are off.
        if (m_menuFromTable && selectedObjects().size() > 1)
            for (QAction *item : menu->actions())
                if (const QString action = item->property("action").toString(); action == QLatin1String("largeTypeActivated:")
                    || action == QLatin1String("dial:") || action == QLatin1String("sendMailTo:"))
                    item->setEnabled(false);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] { m_menuFromTable = false; });
}

void WABRDVBrowser::buildGroupView()
{
    m_outlineModel = new QStandardItemModel(this);
    auto *outline = new WABGroupOutlineView;
    outline->setObjectName(QStringLiteral("RDVGroupOutlineView"));
    outline->setModel(m_outlineModel);
    outline->setItemDelegate(new WABRDVGroupOutline::Delegate(outline));
    outline->setHeaderHidden(true);
    // Groups of the top level open and close by their triangles too;
    // 16 points per level.
    outline->setRootIsDecorated(true);
    outline->setIndentation(16);
    outline->setSelectionMode(QAbstractItemView::SingleSelection);
    outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing is dragged out of or dropped on a peer's outline.
    outline->setDragDropMode(QAbstractItemView::NoDragDrop);
    outline->setDragEnabled(false);
    outline->setAcceptDrops(false);
    // The mail-like ground of the program's source lists, kept while the
    // window is inactive.
    outline->setBackgroundColor(WFKColorAdditions::mailLikeBackgroundColor());
    outline->setEnableBackgroundInactive(true);
    // One entry is always shown: a click that would leave none selected
    // (Ctrl on the selected row) selects it again.
    connect(outline->selectionModel(), &QItemSelectionModel::selectionChanged, this, [outline] {
        const QModelIndex current = outline->currentIndex();
        if (!outline->selectionModel()->hasSelection() && current.isValid() && (current.flags() & Qt::ItemIsSelectable))
            outline->selectionModel()->select(current, QItemSelectionModel::Select);
    });
    connect(outline->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && (current.flags() & Qt::ItemIsSelectable) && entryKey(current) != m_shownKey)
            showEntry(current);
    });
    // What is expanded opens again when the outline is rebuilt.
    connect(outline, &QTreeView::expanded, this, [this](const QModelIndex &index) { m_expandedKeys.insert(entryKey(index)); });
    connect(outline, &QTreeView::collapsed, this, [this](const QModelIndex &index) { m_expandedKeys.remove(entryKey(index)); });
    m_outline = outline;
    // The bar under the outline: a peer's groups are not added or removed
    // here; the actions pop-up (also the outline's context menu, on every
    // row) mails, exports and prints the selected entry's contacts.
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("RDVGroupView"));
    view->setMinimumSize(150, 150);
    auto *frame = new WABBlueGroupView(QString(), outline, view);
    auto *bar = new WABHBox(view);
    bar->setFixedHeight(22);
    bar->setDrawBackground(true);
    const auto addToBar = [bar](QWidget *button) {
        button->setParent(bar);
        button->move(button->x(), 2);
    };
    m_addGroupButton = WABMetalButton::addMetalButton().release();
    m_addGroupButton->setToolTip(rdvString("Add Group"));
    m_addGroupButton->setEnabled(false);
    addToBar(m_addGroupButton);
    m_removeGroupButton = WABMetalButton::removeMetalButton().release();
    m_removeGroupButton->setToolTip(rdvString("Remove Group"));
    m_removeGroupButton->setEnabled(false);
    addToBar(m_removeGroupButton);
    m_groupActionsButton = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_groupActionsButton->setObjectName(QStringLiteral("RDVGroupActionsButton"));
    m_groupActionsButton->setToolTip(rdvString("Actions on Shared Contacts"));
    m_controller->groups()->fillActionsMenu(m_groupActionsButton->menu());
    addToBar(m_groupActionsButton);
    // The bar's last view takes its stretch: an empty one keeps the
    // buttons at their size.
    auto *rest = new QWidget;
    rest->resize(10, 10);
    addToBar(rest);
    bar->layoutViews();
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame, 1);
    layout->addWidget(bar);
    outline->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(outline, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        m_groupActionsButton->menu()->popup(m_outline->viewport()->mapToGlobal(position));
    });
    m_groupView = view;
    // While Option is held in the outline's window, the entries that hold one
    // of the selected contacts are marked; they go when it is released.
    platform::NotificationCenter::defaultCenter().addObserver(outline, QStringLiteral("WABSomeModifierKeysPressed"),
        nullptr, [this](const platform::Notification &note) {
            if (!m_outline->isActiveWindow())
                return;
            const bool option = Qt::KeyboardModifiers(note.object.toInt()) & Qt::AltModifier;
            const WABRDVPeerMetadataPtr peer = shownPeer();
            WABRDVGroupOutline::markEntriesHolding(*m_outlineModel, option ? selectedObjects() : QList<WCKPersonPtr>(),
                peer ? peer->remoteAddressBook() : nullptr, categories().get());
            m_outline->viewport()->update();
        });
}

void WABRDVBrowser::restoreColumns()
{
    QHeaderView *header = m_table->horizontalHeader();
    const QStringList all = allColumnIdentifiers();
    QStringList shown = defaults().objectForKey(WABRDVDefaults::tableViewColumns).toStringList();
    if (shown.isEmpty())
        shown = WABRDVContactTable::defaultVisibleColumns();
    const QVariantList widths = defaults().objectForKey(WABRDVDefaults::tableViewColumnsSize).toList();
    // Widths first run: the type column fits its icon, the others their
    // smallest useful width (a saved width replaces it below).
    const QList<WABRDVContactTable::Column> &columns = WABRDVContactTable::columns();
    for (int logical = 0; logical < all.size(); ++logical) {
        header->setSectionHidden(logical, !shown.contains(all[logical]));
        const WABRDVContactTable::Column &column = columns.at(logical);
        header->resizeSection(logical, all[logical] == platform::kABPersonFlags ? 24 : std::clamp(140, column.minWidth, std::max(column.minWidth, column.maxWidth)));
    }
    // Saved identifiers no column has, and widths out of range, are skipped.
    for (int position = 0; position < shown.size(); ++position) {
        const int logical = int(all.indexOf(shown[position]));
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), position);
        bool ok = false;
        const double width = widths.value(position).toDouble(&ok);
        if (ok && width > 0)
            header->resizeSection(logical, int(width));
    }
    header->setSortIndicatorShown(true);
    const int sortColumn = int(all.indexOf(m_sort.property));
    if (sortColumn >= 0)
        header->setSortIndicator(sortColumn, m_sort.order == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QStringList WABRDVBrowser::visibleColumns() const
{
    QStringList shown;
    if (!m_table)
        return shown;
    QHeaderView *header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown << m_model->identifierOfColumn(logical);
    }
    return shown;
}

QList<int> WABRDVBrowser::visibleColumnWidths() const
{
    QList<int> widths;
    if (!m_table)
        return widths;
    QHeaderView *header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            widths << header->sectionSize(logical);
    }
    return widths;
}

void WABRDVBrowser::saveColumns() const
{
    if (!m_table)
        return;
    QVariantList widths;
    for (int width : visibleColumnWidths())
        widths << double(width);
    defaults().setObject(visibleColumns(), WABRDVDefaults::tableViewColumns);
    defaults().setObject(widths, WABRDVDefaults::tableViewColumnsSize);
    defaults().setObject(m_sort.order == 1 ? QStringLiteral("NSDescendingSortIndicator") : QStringLiteral("NSAscendingSortIndicator"),
        WABRDVDefaults::tableViewOrder);
}

std::shared_ptr<const WABRDVCategoryController> WABRDVBrowser::categories() const
{
    const WABRDVPeerMetadataPtr peer = shownPeer();
    return peer ? peer->categoryController() : nullptr;
}

QString WABRDVBrowser::shownNodeName() const
{
    return m_node ? m_node->nodeData().toMap().value(QStringLiteral("Name")).toString() : QString();
}

WCKRemoteGroupPtr WABRDVBrowser::shownGroup() const
{
    const QModelIndex entry = shownEntry();
    const WABRDVPeerMetadataPtr peer = shownPeer();
    if (!entry.isValid() || !peer || !peer->remoteAddressBook() || entry.data(WABRDVGroupOutline::KindRole).toInt() != WABRDVGroupOutline::Group)
        return nullptr;
    return std::dynamic_pointer_cast<WCKRemoteGroup>(
        peer->remoteAddressBook()->recordForUniqueId(entry.data(WABRDVGroupOutline::UniqueIdRole).toString()));
}

WABRDVPeerMetadataPtr WABRDVBrowser::shownPeer() const
{
    return m_peer.lock();
}

void WABRDVBrowser::showPeerNode(const WFKNodePtr &node)
{
    displayView();
    groupView();
    m_node = node;
    m_addButton->setEnabled(false);
    const WABRDVPeerMetadataPtr previous = shownPeer();
    // Asks for the book when it is missing; null for a peer gone meanwhile.
    const WABRDVPeerMetadataPtr peer = m_controller->pluginNodeSelectionDidChange(node);
    if (peer != previous) {
        if (previous)
            m_searchesOfOtherPeers.insert(previous->uniqueId(), m_searches);
        m_searches = peer ? m_searchesOfOtherPeers.take(peer->uniqueId()) : QHash<QString, QString>();
    }
    // The category entries are counted anew at each display: they start
    // with no search, while the book's own groups keep theirs.
    const QString categoryPrefix = QStringLiteral("%1:").arg(int(WABRDVGroupOutline::Category));
    for (auto it = m_searches.begin(); it != m_searches.end();)
        it = it.key().startsWith(categoryPrefix) ? m_searches.erase(it) : std::next(it);
    m_peer = peer;
    m_searchTexts.clear();
    const std::shared_ptr<WCKRemoteAddressBook> snapshot = peer ? peer->remoteAddressBook() : nullptr;
    m_allSorted = snapshot ? snapshot->people() : QList<WCKPersonPtr>();
    WABRDVContactTable::sortContacts(m_allSorted, m_sort, categories().get());
    if (snapshot && peer->remoteAddressBookIsEditable())
        m_addButton->setEnabled(true);
    if (!snapshot)
        m_details->displayOwners({});
    const QString remembered = node ? node->nodeData().toMap().value(QStringLiteral("LastSelectedNode")).toString() : QString();
    // The same peer shown again (the contacts module chosen again) keeps
    // the contacts selected in its entry; another peer starts with none.
    QStringList selected;
    if (peer && peer == previous && remembered == m_shownKey)
        for (const WCKPersonPtr &person : selectedObjects())
            selected << person->uniqueId();
    m_shownKey.clear();
    reloadOutline(remembered);
    if (!selected.isEmpty())
        selectContacts(selected);
}

void WABRDVBrowser::peerDidChange(const WABRDVPeerMetadataPtr &peer)
{
    if (!peer || peer != shownPeer())
        return;
    const QStringList selected = [this] {
        QStringList ids;
        for (const WCKPersonPtr &person : selectedObjects())
            ids << person->uniqueId();
        return ids;
    }();
    const std::shared_ptr<WCKRemoteAddressBook> snapshot = peer->remoteAddressBook();
    m_searchTexts.clear();
    m_allSorted = snapshot ? snapshot->people() : QList<WCKPersonPtr>();
    WABRDVContactTable::sortContacts(m_allSorted, m_sort, categories().get());
    m_addButton->setEnabled(snapshot && peer->remoteAddressBookIsEditable());
    const QString key = m_shownKey;
    m_shownKey.clear();
    reloadOutline(key);
    selectContacts(selected);
}

void WABRDVBrowser::removeGroupsFromExpandedGroups(const QList<WCKRemoteGroupPtr> &groups)
{
    for (const WCKRemoteGroupPtr &group : groups) {
        m_expandedKeys.remove(QStringLiteral("%1:%2").arg(int(WABRDVGroupOutline::Group)).arg(group->uniqueId()));
        removeGroupsFromExpandedGroups(group->subgroups());
    }
}

void WABRDVBrowser::forgetSearchesOfPeer(const WABRDVPeerMetadataPtr &peer)
{
    if (!peer)
        return;
    m_searchesOfOtherPeers.remove(peer->uniqueId());
    if (peer == shownPeer())
        m_searches.clear();
}

void WABRDVBrowser::contactImageDidArrive(const WABRDVPeerMetadataPtr &peer, const QString &contactUniqueId)
{
    if (!peer || peer != shownPeer())
        return;
    const QList<WCKPersonPtr> selection = selectedObjects();
    if (selection.size() == 1 && selection.first()->uniqueId() == contactUniqueId)
        m_details->displayOwners(selection);
}

void WABRDVBrowser::reloadOutline(const QString &keepKey)
{
    const WABRDVPeerMetadataPtr peer = shownPeer();
    const QSignalBlocker blocker(m_outline->selectionModel());
    WABRDVGroupOutline::fill(*m_outlineModel, peer ? peer->remoteAddressBook() : nullptr, categories().get());
    updateSearchMarks();
    // The remembered entry's top-level group opens with all it holds; the
    // groups expanded before open again.
    QModelIndex entry = entryForKey(keepKey);
    if (entry.isValid()) {
        QModelIndex top = entry;
        while (top.parent().isValid())
            top = top.parent();
        m_outline->expandRecursively(top);
    }
    const QSet<QString> expanded = m_expandedKeys;
    std::function<void(const QModelIndex &)> reopen = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_outlineModel->rowCount(parent); ++row) {
            const QModelIndex index = m_outlineModel->index(row, 0, parent);
            if (expanded.contains(entryKey(index)))
                m_outline->expand(index);
            reopen(index);
        }
    };
    reopen({});
    if (!entry.isValid() && m_outlineModel->rowCount() > 1)
        entry = m_outlineModel->index(1, 0); // "All Contacts"
    m_outline->setCurrentIndex(entry);
    showEntry(entry);
}

void WABRDVBrowser::updateSearchMarks()
{
    std::function<void(const QModelIndex &)> mark = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_outlineModel->rowCount(parent); ++row) {
            const QModelIndex index = m_outlineModel->index(row, 0, parent);
            const QString searched = m_searches.value(entryKey(index));
            if (index.data(WABRDVGroupOutline::SearchRole).toString() != searched)
                m_outlineModel->setData(index, searched, WABRDVGroupOutline::SearchRole);
            mark(index);
        }
    };
    mark({});
}

QString WABRDVBrowser::entryKey(const QModelIndex &entry) const
{
    if (!entry.isValid())
        return QString();
    return QStringLiteral("%1:%2").arg(entry.data(WABRDVGroupOutline::KindRole).toInt())
        .arg(entry.data(WABRDVGroupOutline::UniqueIdRole).toString());
}

QModelIndex WABRDVBrowser::entryForKey(const QString &key) const
{
    if (key.isEmpty() || !m_outlineModel)
        return {};
    std::function<QModelIndex(const QModelIndex &)> find = [&](const QModelIndex &parent) -> QModelIndex {
        for (int row = 0; row < m_outlineModel->rowCount(parent); ++row) {
            const QModelIndex index = m_outlineModel->index(row, 0, parent);
            if (entryKey(index) == key)
                return index;
            if (const QModelIndex inner = find(index); inner.isValid())
                return inner;
        }
        return {};
    };
    return find({});
}

QModelIndex WABRDVBrowser::shownEntry() const
{
    return entryForKey(m_shownKey);
}

void WABRDVBrowser::showEntry(const QModelIndex &entry)
{
    const QString key = entryKey(entry);
    const bool changed = key != m_shownKey;
    m_shownKey = key;
    if (m_node && !key.isEmpty())
        if (QVariantMap *data = m_node->mutableDataMap())
            data->insert(QStringLiteral("LastSelectedNode"), key);
    const WABRDVPeerMetadataPtr peer = shownPeer();
    const QList<WCKPersonPtr> members = WABRDVGroupOutline::contactsOf(entry, peer ? peer->remoteAddressBook() : nullptr,
        categories().get());
    QSet<QString> ids;
    for (const WCKPersonPtr &person : members)
        ids.insert(person->uniqueId());
    if (changed)
        m_table->clearSelection();
    showContacts(entry.isValid() && entry.data(WABRDVGroupOutline::KindRole).toInt() == WABRDVGroupOutline::Root
            ? m_allSorted
            : WABRDVBrowserRules::sortedMembers(m_allSorted, ids));
    m_status->clear();
    QString title = rdvString("Shared Contacts");
    if (entry.isValid())
        title += QStringLiteral(" - ") + entry.data(Qt::DisplayRole).toString();
    m_frame->setTitle(title);
    if (!entry.isValid())
        return;
    // The entry's remembered search runs again (an empty one shows all).
    const QString searched = m_searches.value(key);
    m_searches.remove(key);
    updateMainSearchField();
    if (!searched.isEmpty())
        search(searched);
    else
        m_searches.insert(key, QString());
}

std::optional<int> WABRDVBrowser::tableViewNextTypeSelectMatch(WTKTableView *, const QString &typed)
{
    const int column = int(allColumnIdentifiers().indexOf(m_sort.property));
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    if (column < 0 || !WABRDVContactTable::typeSelectAllowed(m_sort.property) || selected.isEmpty())
        return -1;
    QStringList texts;
    for (int row = 0; row < m_model->rowCount(); ++row)
        texts << m_model->data(m_model->index(row, column)).toString();
    return WABRDVContactTable::nextTypeSelectMatch(texts, selected.first().row(), typed, m_sort.order);
}

void WABRDVBrowser::copy(QObject *sender)
{
    m_controller->copy(sender);
}

bool WABRDVBrowser::validateMenuItem(QAction *item)
{
    return m_controller->validateMenuItem(item);
}

bool WABRDVBrowser::deleteItemsForTableView(WTKTableView *)
{
    m_controller->delete_(nullptr);
    return true;
}

void WABRDVBrowser::tableViewDidAddManagedTableColumn(WTKTableView *, int column)
{
    if (m_model->rowCount() > 0)
        m_table->scrollTo(m_model->index(std::max(0, m_table->currentIndex().row()), column), QAbstractItemView::EnsureVisible);
}

QList<WCKPersonPtr> WABRDVBrowser::contactsOfShownEntry() const
{
    const QModelIndex entry = shownEntry();
    if (!entry.isValid())
        return {};
    if (entry.data(WABRDVGroupOutline::KindRole).toInt() == WABRDVGroupOutline::Root)
        return m_allSorted;
    const WABRDVPeerMetadataPtr peer = shownPeer();
    return WABRDVGroupOutline::contactsOf(entry, peer ? peer->remoteAddressBook() : nullptr, categories().get());
}

void WABRDVBrowser::showContacts(const QList<WCKPersonPtr> &contacts)
{
    const QSignalBlocker blocker(m_table->selectionModel());
    m_displayed = contacts;
    m_model->setContacts(m_displayed, categories());
}

void WABRDVBrowser::updateMainSearchField() const
{
    if (QLineEdit *field = mainSearchField()) {
        const QSignalBlocker blocker(field);
        field->setText(m_searches.value(m_shownKey));
    }
}

QString WABRDVBrowser::searchOfShownEntry() const
{
    return m_searches.value(m_shownKey);
}

void WABRDVBrowser::search(const QString &text)
{
    const QModelIndex entry = shownEntry();
    if (!entry.isValid())
        return;
    const WABRDVPeerMetadataPtr peer = shownPeer();
    const QList<WCKPersonPtr> members = entry.data(WABRDVGroupOutline::KindRole).toInt() == WABRDVGroupOutline::Root
        ? m_allSorted
        : [&] {
              QSet<QString> ids;
              for (const WCKPersonPtr &person :
                  WABRDVGroupOutline::contactsOf(entry, peer ? peer->remoteAddressBook() : nullptr, categories().get()))
                  ids.insert(person->uniqueId());
              return WABRDVBrowserRules::sortedMembers(m_allSorted, ids);
          }();
    const bool allWords = defaults().integerForKey(QStringLiteral("WABContactControllerSearchFieldSyntaxTag")) != 0;
    const bool caseSensitive = defaults().boolForKey(QStringLiteral("WABContactControllerSearchFieldIsCaseSensitive"));
    QString stored;
    const QList<WCKPersonPtr> selectedBefore = selectedObjects();
    const QList<WCKPersonPtr> found = WABRDVContactTable::search(members, m_displayed, text, m_searches.value(m_shownKey),
        allWords, caseSensitive, &stored, &m_searchTexts);
    m_searches.insert(m_shownKey, stored);
    updateSearchMarks();
    m_table->clearSelection();
    showContacts(found);
    // One result is selected; otherwise what was selected and is still shown.
    m_table->selectRowIndexes(WABRDVContactTable::rowsSelectedAfterSearch(found, selectedBefore), false);
    delayedTableViewSelectionDidChange();
}

QList<WCKPersonPtr> WABRDVBrowser::selectedObjects() const
{
    QList<WCKPersonPtr> selected;
    if (!m_table)
        return selected;
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    for (int row : std::as_const(rows))
        if (row < m_displayed.size())
            selected << m_displayed.at(row);
    return selected;
}

void WABRDVBrowser::selectContacts(const QStringList &uniqueIds)
{
    QList<int> rows;
    for (int row = 0; row < m_displayed.size(); ++row)
        if (uniqueIds.contains(m_displayed.at(row)->uniqueId()))
            rows << row;
    m_table->clearSelection();
    m_table->selectRowIndexes(rows, false);
}

void WABRDVBrowser::clickColumn(const QString &identifier)
{
    // The notes column does not sort, nor become the saved sort column.
    if (identifier == QLatin1String("hasNote"))
        return;
    const WABRDVContactTable::Sort next = WABRDVContactTable::clickColumn(m_sort, identifier);
    defaults().setObject(identifier, WABRDVDefaults::tableViewHighlightedColumn);
    if (next == m_sort)
        return;
    m_sort = next;
    const int column = int(allColumnIdentifiers().indexOf(m_sort.property));
    m_table->horizontalHeader()->setSortIndicator(column, m_sort.order == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    resort();
}

void WABRDVBrowser::resort()
{
    QStringList selected;
    for (const WCKPersonPtr &person : selectedObjects())
        selected << person->uniqueId();
    // Values changed here (labels, kinds) are searched as they are now.
    m_searchTexts.clear();
    WABRDVContactTable::sortContacts(m_allSorted, m_sort, categories().get());
    QList<WCKPersonPtr> displayed = m_displayed;
    WABRDVContactTable::sortContacts(displayed, m_sort, categories().get());
    showContacts(displayed);
    selectContacts(selected);
}

void WABRDVBrowser::setDetailsViewDisplayed(bool shown)
{
    displayView();
    m_detailsShown = shown;
    m_details->contactView()->setVisible(shown);
    // The toggle shows what a click does: hide the pane, or bring it back.
    m_hideDetailsButton->setIcon(
        QIcon(QPixmap::fromImage(shown ? WABBrowserArtwork::hideDetailsImage() : WABBrowserArtwork::showDetailsImage())));
    defaults().setBool(shown, QStringLiteral("3.2_ContactSharingShowDetailsView"));
}

void WABRDVBrowser::updateDetailsViewWidth()
{
    if (!m_details)
        return;
    const int width = WABRDVBrowserRules::detailsPaneWidth(defaults().objectForKey(QStringLiteral("3.6_ContactDetailSizeIndex")));
    QWidget *pane = m_details->contactView();
    pane->setFixedWidth(width);
    setDetailsViewDisplayed(defaults().boolForKey(QStringLiteral("3.2_ContactSharingShowDetailsView")));
}

void WABRDVBrowser::setColorForDetailView(const QColor &color)
{
    // Kept for a details pane made later.
    m_detailsColor = color;
    if (WABKDetailsView *view = m_details ? m_details->contactDetailsView() : nullptr)
        WABApplyDetailsBackground(view->contactDetailsView(), view->scrollView(), color);
}

void WABRDVBrowser::setRowSizeForTableView(const QString &size)
{
    // A browser whose views are not built yet reads the setting when it builds them.
    if (!m_table)
        return;
    // The same sizes, in the same unit, as the contacts module's own list.
    const WABRDVBrowserRules::RowMetrics metrics = WABRDVBrowserRules::rowMetrics(size);
    WABApplyListTextSize(m_table, metrics.pointSize, metrics.rowHeight);
}

void WABRDVBrowser::setColorForTableView(const QColor &color)
{
    if (m_table)
        WABApplyListAlternateColor(m_table, color);
}

void WABRDVBrowser::tableViewSelectionDidChange()
{
    if (m_displayed.size() > 2) {
        // Moving through a long list updates the details pane once at the end.
        m_selectionTimer.start();
        return;
    }
    m_selectionTimer.stop();
    delayedTableViewSelectionDidChange();
}

void WABRDVBrowser::delayedTableViewSelectionDidChange()
{
    m_selectionTimer.stop();
    const QList<WCKPersonPtr> selection = selectedObjects();
    m_details->displayOwners(selection);
    const QString searched = searchOfShownEntry();
    const WABRDVPeerMetadataPtr peer = shownPeer();
    if (selection.isEmpty()) {
        m_importButton->setEnabled(false);
        m_removeButton->setEnabled(false);
    } else if (!peer) {
        platform::log(QStringLiteral("WABRDVBrowser: delayedTableViewSelectionDidChange: peerMetadata is nil!"));
        return;
    } else {
        m_removeButton->setEnabled(peer->remoteAddressBookIsEditable());
        m_importButton->setEnabled(true);
        QList<WCKRemotePersonPtr> remote;
        for (const WCKPersonPtr &person : selection)
            if (auto one = std::dynamic_pointer_cast<WCKRemotePerson>(person))
                remote << one;
        m_controller->contactSelectionDidChange(remote);
    }
    m_status->setText(WABRDVBrowserRules::selectionStatusLine(m_displayed.size(), selection.size(), searched));
}

QString WABRDVBrowser::statusLine() const
{
    return m_status ? m_status->text() : QString();
}
