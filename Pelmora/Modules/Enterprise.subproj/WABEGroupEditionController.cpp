#include "WABEGroupEditionController.h"

#include "WABEGroupEditionView.h"
#include "WABEGroupMemberTable.h"
#include "WABEGroupTickedMenuDelegate.h"
#include "WABReminderMenus.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKGroup.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKOrganizationGroup.h"

#include "WABBrowserArtwork.h"
#include "WABKContactEditionController.h"
#include "WABKContactMultiAddress.h"
#include "WABKContactMultiPhone.h"
#include "WABKContactWeb.h"
#include "WABKEditionLogic.h"
#include "WABKEnterpriseRoles.h"

#include "WTKCompletionTextField.h"
#include "WTKIdentityImageView.h"
#include "WTKCategoryPanel.h"
#include "WTKTRNavigationBar.h"
#include "WCLKCardImages.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "WTKCheckButtonDelegate.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QPainter>
#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace {

QString noOrganizationName()
{
    return platform::localizedString(QStringLiteral("No Organization Name"), QStringLiteral("WCKStrings"));
}

// The business numbers of the details tab, in the form's order.
const QStringList &businessProperties()
{
    static const QStringList properties{kWCKEmployeesProperty, kWCKStockProperty,     kWCKTerritoryProperty,
                                        kWCKRegionProperty,    kWCKSicProperty,       kWCKAPEProperty,
                                        kWCKBankNumberProperty, kWCKVATNumberProperty, kWCKCustomerNumberProperty};
    return properties;
}

// The role of a pop-up item that is a command ("Edit List...", "Custom...").
constexpr int kCommandRole = Qt::UserRole + 1;

WCKPersonPtr personOfRow(const QTableWidget *table, int row, const QList<WCKPersonPtr> &people)
{
    return row >= 0 && row < people.size() && row < table->rowCount() ? people.at(row) : nullptr;
}

QList<WCKPersonPtr> selectedPeople(const QTableWidget *table, const QList<WCKPersonPtr> &people)
{
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<WCKPersonPtr> chosen;
    for (int row : rows)
        if (WCKPersonPtr person = personOfRow(table, row, people))
            chosen << person;
    return chosen;
}

} // namespace

WABEGroupEditionController::WABEGroupEditionController(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? platform::paths::applicationSupportFolder() : folder)
{
    readTemplates(Template::Category);
    readTemplates(Template::Industry);
}

WABEGroupEditionController::~WABEGroupEditionController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    delete m_categorySheet.data();
    delete m_view.data();
}

QTableWidget *WABEGroupEditionController::allContactsTable() const { return m_allTable; }
WTKIdentityImageView *WABEGroupEditionController::groupLogoImageView() const { return m_logo; }
QTableWidget *WABEGroupEditionController::membersTable() const { return m_membersTable; }

QList<WCKPersonPtr> WABEGroupEditionController::selectedObjects() const
{
    return m_allTable ? selectedPeople(m_allTable, m_available) : QList<WCKPersonPtr>();
}

QList<WCKPersonPtr> WABEGroupEditionController::selectedRelatedContacts() const
{
    return m_membersTable ? selectedPeople(m_membersTable, m_related) : QList<WCKPersonPtr>();
}

// --- Template lists -------------------------------------------------------------------------

QString WABEGroupEditionController::templateFilePath(Template kind) const
{
    return m_folder
         + (kind == Template::Category ? QStringLiteral("/categoryTemplates.plist") : QStringLiteral("/industryTemplates.plist"));
}

QStringList &WABEGroupEditionController::templates(Template kind)
{
    return kind == Template::Category ? m_categoryTemplates : m_industryTemplates;
}

const QStringList &WABEGroupEditionController::templates(Template kind) const
{
    return kind == Template::Category ? m_categoryTemplates : m_industryTemplates;
}

QStringList WABEGroupEditionController::templateTitles(Template kind) const
{
    return templates(kind);
}

void WABEGroupEditionController::readTemplates(Template kind)
{
    const QString path = templateFilePath(kind);
    // Without a list of the user's own the shipped one serves.
    if (!QFile::exists(path)) {
        templates(kind) = kind == Template::Category
                              ? QStringList{abString("Customer"), abString("Prospect"), abString("Supplier"),
                                            abString("Partner"), abString("Competitor")}
                              : QStringList{abString("Agriculture"), abString("Construction"), abString("Education"),
                                            abString("Finance"), abString("Health"), abString("Manufacturing"),
                                            abString("Retail"), abString("Services"), abString("Technology"),
                                            abString("Transport")};
        return;
    }
    QStringList titles;
    // An unreadable file gives an empty list.
    for (const QVariant &value : platform::PropertyList::readFile(path).toList()) {
        const QString title = value.typeId() == QMetaType::QVariantMap ? value.toMap().value(QStringLiteral("title")).toString()
                                                                       : value.toString();
        if (!title.isEmpty())
            titles << title;
    }
    templates(kind) = titles;
}

bool WABEGroupEditionController::writeTemplates(Template kind) const
{
    QVariantList titles;
    for (const QString &title : templates(kind))
        titles << title;
    return platform::PropertyList::writeFile(templateFilePath(kind), titles, platform::PlistFormat::Xml);
}

QComboBox *WABEGroupEditionController::templatePopUp(Template kind) const
{
    return kind == Template::Category ? m_categoryPopUp : m_industryPopUp;
}

void WABEGroupEditionController::fillTemplatePopUp(Template kind)
{
    QComboBox *popUp = templatePopUp(kind);
    if (!popUp)
        return;
    const QSignalBlocker quiet(popUp);
    popUp->clear();
    popUp->addItem(abString("None"), QString());
    for (const QString &title : WABEGroupEditionRules::sortedTemplateTitles(templates(kind)))
        popUp->addItem(title, title);
    popUp->insertSeparator(popUp->count());
    popUp->addItem(abString("Edit List..."));
    popUp->setItemData(popUp->count() - 1, QStringLiteral("edit"), kCommandRole);
    popUp->insertSeparator(popUp->count());
    popUp->addItem(abString("Custom..."));
    popUp->setItemData(popUp->count() - 1, QStringLiteral("custom"), kCommandRole);
}

void WABEGroupEditionController::templatePopUpActivated(Template kind, int index)
{
    QComboBox *popUp = templatePopUp(kind);
    QString &last = kind == Template::Category ? m_lastCategory : m_lastIndustry;
    const QString command = popUp->itemData(index, kCommandRole).toString();
    if (command.isEmpty()) {
        last = popUp->itemData(index).toString();
        markEdited();
        return;
    }
    // The pop-up goes back to the title chosen before.
    selectTemplateTitle(kind, last);
    if (command == QLatin1String("custom")) {
        if (const std::optional<QString> typed = prompt(abString(kind == Template::Category ? "Custom Category" : "Custom Industry")))
            addCustomTemplate(kind, typed->trimmed());
        return;
    }
    openTemplateList(kind);
}

QDialog *WABEGroupEditionController::openTemplateList(Template kind)
{
    auto *sheet = new QDialog(m_view ? m_view->window() : nullptr, Qt::Sheet);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setObjectName(kind == Template::Category ? QStringLiteral("editListCategoryPanel")
                                                    : QStringLiteral("editListIndustryPanel"));
    auto *layout = new QVBoxLayout(sheet);
    auto *list = new QListWidget(sheet);
    const auto fill = [this, kind, list] {
        const QSignalBlocker quiet(list);
        list->clear();
        for (const QString &title : templates(kind)) {
            auto *item = new QListWidgetItem(title, list);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
    };
    fill();
    layout->addWidget(list, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, sheet);
    QPushButton *add = buttons->addButton(QStringLiteral("+"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(add, &QPushButton::clicked, sheet, [this, kind, list, fill] {
        addTemplateRow(kind);
        fill();
        list->setCurrentRow(list->count() - 1);
        list->editItem(list->currentItem());
    });
    // A title already in the list is refused: the row keeps its title.
    connect(list, &QListWidget::itemChanged, sheet, [this, kind, list, fill](QListWidgetItem *item) {
        if (!renameTemplateRow(kind, list->row(item), item->text().trimmed()))
            fill();
    });
    connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::close);
    connect(sheet, &QDialog::finished, this, [this, kind] { closeTemplateList(kind); });
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

std::optional<QString> WABEGroupEditionController::prompt(const QString &title) const
{
    if (m_prompt)
        return m_prompt(title);
    // The sheet's OK is usable only while the field holds some text.
    QDialog sheet(m_view ? m_view->window() : nullptr, Qt::Sheet);
    sheet.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&sheet);
    layout->addWidget(new QLabel(title, &sheet));
    auto *field = new QLineEdit(&sheet);
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &sheet);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    connect(field, &QLineEdit::textChanged, ok, [ok](const QString &text) { ok->setEnabled(!text.trimmed().isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, &sheet, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    layout->addWidget(buttons);
    field->setFocus();
    if (sheet.exec() != QDialog::Accepted || field->text().trimmed().isEmpty())
        return std::nullopt;
    return field->text();
}

QString WABEGroupEditionController::selectedTemplateTitle(Template kind) const
{
    QComboBox *popUp = templatePopUp(kind);
    return popUp ? popUp->currentData().toString() : QString();
}

void WABEGroupEditionController::selectTemplateTitle(Template kind, const QString &title)
{
    QComboBox *popUp = templatePopUp(kind);
    if (!popUp)
        return;
    const int index = popUp->findData(title);
    popUp->setCurrentIndex(index < 0 ? 0 : index);
    (kind == Template::Category ? m_lastCategory : m_lastIndustry) = title;
}

bool WABEGroupEditionController::addCustomTemplate(Template kind, const QString &title)
{
    if (title.isEmpty())
        return false;
    templates(kind).append(title);
    fillTemplatePopUp(kind);
    writeTemplates(kind);
    selectTemplateTitle(kind, title);
    markEdited();
    return true;
}

QString WABEGroupEditionController::addTemplateRow(Template kind)
{
    const QString title = WABEGroupEditionRules::newTemplateTitle(
        templates(kind), abString(kind == Template::Category ? "New Category" : "New Industry"));
    templates(kind).append(title);
    return title;
}

bool WABEGroupEditionController::renameTemplateRow(Template kind, int row, const QString &title)
{
    QStringList &list = templates(kind);
    if (row < 0 || row >= list.size() || title.isEmpty() || list.contains(title))
        return false;
    list[row] = title;
    return true;
}

bool WABEGroupEditionController::closeTemplateList(Template kind)
{
    fillTemplatePopUp(kind);
    const QString last = kind == Template::Category ? m_lastCategory : m_lastIndustry;
    selectTemplateTitle(kind, templates(kind).contains(last) ? last : QString());
    return writeTemplates(kind);
}

// --- The view ---------------------------------------------------------------------------------

QWidget *WABEGroupEditionController::editionView()
{
    if (!m_view)
        buildView();
    return m_view;
}

void WABEGroupEditionController::buildView()
{
    auto *view = new WABEGroupEditionView;
    m_view = view;
    m_view->resize(560, 660);
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The header band: the organisation, department and members lines over
    // the tab-style bar that switches the form's tabs.
    auto *header = new QWidget(m_view);
    header->setObjectName(QStringLiteral("WABEGroupEditionHeader"));
    header->setFixedHeight(WABEGroupEditionView::headerHeight);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(16, 10, 16, 8);
    headerLayout->setSpacing(2);
    m_mainLine = new QLabel(header);
    QFont big = m_mainLine->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_mainLine->setFont(big);
    m_subLine = new QLabel(header);
    m_membersLine = new QLabel(header);
    headerLayout->addWidget(m_mainLine);
    headerLayout->addWidget(m_subLine);
    headerLayout->addWidget(m_membersLine);
    headerLayout->addStretch(1);
    m_navigBar = new WTKTRNavigationBar(header);
    m_navigBar->setObjectName(QStringLiteral("navigBar"));
    m_navigBar->setMode(6);
    m_navigBar->setFixedSize(360, 22);
    headerLayout->addWidget(m_navigBar, 0, Qt::AlignHCenter);
    layout->addWidget(header);

    m_tabs = new QTabWidget(m_view);
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(buildMainTab(), abString("General"));
    m_tabs->addTab(buildDetailsTab(), abString("Details"));
    m_tabs->addTab(buildContactsTab(), abString("Contacts"));
    auto *noteTab = new QWidget;
    auto *noteLayout = new QVBoxLayout(noteTab);
    auto *stamp = new QToolButton(noteTab);
    stamp->setObjectName(QStringLiteral("stampPopUpButton"));
    stamp->setText(abString("Time Stamp"));
    stamp->setToolTip(stamp->text());
    // The blank stamp, and the pressed one while its menu is open.
    const QIcon stampIcon = WCLKCardImages::timeStampIcon();
    stamp->setIcon(stampIcon);
    stamp->setIconSize(stampIcon.availableSizes().value(0, QSize(16, 16)));
    stamp->setToolButtonStyle(Qt::ToolButtonIconOnly);
    stamp->setCheckable(false);
    stamp->setPopupMode(QToolButton::InstantPopup);
    auto *stampMenu = new QMenu(stamp);
    connect(stampMenu->addAction(abString("Long Date and Time")), &QAction::triggered, this, [this] { insertTimeStamp(true); });
    connect(stampMenu->addAction(abString("Short Date and Time")), &QAction::triggered, this, [this] { insertTimeStamp(false); });
    stamp->setMenu(stampMenu);
    noteLayout->addWidget(stamp, 0, Qt::AlignLeft);
    m_note = new QTextEdit(noteTab);
    m_note->setObjectName(QStringLiteral("note"));
    connect(m_note, &QTextEdit::textChanged, this, &WABEGroupEditionController::markEdited);
    noteLayout->addWidget(m_note, 1);
    m_tabs->addTab(noteTab, abString("Note"));
    const char *ids[] = {"main", "details", "contacts", "note"};
    for (int i = 0; i < 4; ++i)
        m_tabs->widget(i)->setProperty("identifier", QString::fromLatin1(ids[i]));
    m_tabs->tabBar()->hide();
    layout->addWidget(m_tabs, 1);
    m_navigBar->setTabView(m_tabs);
    m_navigBar->highlightButtonAtIndex(0);
    // The bar and the drawing follow the tab shown, however it was chosen.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, view](int index) {
        view->setDrawMode(index);
        if (m_navigBar->highligthedButtonIndex() != index)
            m_navigBar->highlightButtonAtIndex(index);
    });
    updateHeader();
}

QWidget *WABEGroupEditionController::buildMainTab()
{
    auto *tab = new QWidget;
    auto *columns = new QHBoxLayout(tab);
    auto *form = new QFormLayout;
    columns->addLayout(form, 1);

    // The logo: add (the picture chooser), remove, drop or paste.
    m_logo = new WTKIdentityImageView(tab);
    m_logo->setObjectName(QStringLiteral("groupLogoImageView"));
    m_logo->setFixedSize(94, 90);
    m_logo->setControlSize(0);
    m_logo->setExampleImage(WABBrowserArtwork::organizationImage());
    m_logo->setTitle(platform::localizedString(QStringLiteral("Drag Logo Here"), QStringLiteral("WABKStrings")));
    m_logo->setDelegate(this);
    m_logo->setTarget(this);
    m_logo->setDoubleAction("addPhotoActivated");
    m_logo->setTargetForAddButton(this);
    m_logo->setActionForAddButton("addPhotoActivated");
    m_logo->setTargetForRemoveButton(this);
    m_logo->setActionForRemoveButton("removePhotoActivated");
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(WTKIdentityImageView::changedNotification), m_logo.data(),
        [this](const platform::Notification &) {
            // A paste: the logo is the picture on the pasteboard (a drop goes
            // through the crop panel and posts nothing here).
            const QImage pasted = wtkImageFromMimeData(QGuiApplication::clipboard()->mimeData());
            if (pasted.isNull())
                return;
            m_logo->setImage(pasted);
            m_pictureHasChanged = true;
            m_logo->setRemoveButtonEnabled(true);
            markEdited();
        });
    columns->addWidget(m_logo, 0, Qt::AlignTop);

    m_name = new QLineEdit(tab);
    m_name->setPlaceholderText(abString("Organization Name"));
    m_department = new QLineEdit(tab);
    m_department->setPlaceholderText(abString("Department"));
    m_fields.insert(platform::kABOrganizationProperty, m_name);
    m_fields.insert(kWCKDivisionProperty, m_department);
    for (QLineEdit *field : {m_name.data(), m_department.data()}) {
        connect(field, &QLineEdit::textChanged, this, [this] {
            updateHeader();
            markEdited();
        });
    }
    form->addRow(WCKLocalizedPropertyOrLabel(platform::kABOrganizationProperty), m_name);
    form->addRow(WCKLocalizedPropertyOrLabel(kWCKDivisionProperty), m_department);
    m_categoryPopUp = new QComboBox(tab);
    m_industryPopUp = new QComboBox(tab);
    for (Template kind : {Template::Category, Template::Industry}) {
        QComboBox *popUp = templatePopUp(kind);
        fillTemplatePopUp(kind);
        connect(popUp, &QComboBox::activated, this, [this, kind](int index) { templatePopUpActivated(kind, index); });
    }
    form->addRow(WCKLocalizedPropertyOrLabel(kWCKCategoryProperty), m_categoryPopUp);
    form->addRow(WCKLocalizedPropertyOrLabel(kWCKIndustryProperty), m_industryPopUp);
    m_recordCategoryPopUp = new QComboBox(tab);
    m_recordCategoryPopUp->setObjectName(QStringLiteral("categoryPopUpButton"));
    // The menu ticks every chosen category (the platform's menu look marks
    // the current item only).
    m_recordCategoryPopUp->setItemDelegate(new WABEGroupTickedMenuDelegate(m_recordCategoryPopUp));
    fillRecordCategoryPopUp();
    // Categories added, renamed or recoloured elsewhere show at once.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, WABCategoryController::didChangeNotification, nullptr, [this](const platform::Notification &) {
            fillRecordCategoryPopUp();
            reloadCategorySheet();
        });
    connect(m_recordCategoryPopUp, &QComboBox::activated, this, [this] {
        const QString id = m_recordCategoryPopUp->currentData().toString();
        if (id == QLatin1String("assign"))
            openCategorySheet();
        else
            chooseCategory(id);
    });
    form->addRow(WCKLocalizedPropertyOrLabel(kWCKLabelProperty), m_recordCategoryPopUp);

    // The organisation card's phones, addresses and web page, edited as on
    // any contact card: no row pulse, no label filter.
    m_phones = std::make_unique<WABKContactMultiPhone>();
    m_addresses = std::make_unique<WABKContactMultiAddress>();
    m_web = std::make_unique<WABKContactWeb>();
    for (WABKLabelledListEditor *list : {static_cast<WABKLabelledListEditor *>(m_phones.get()),
                                         static_cast<WABKLabelledListEditor *>(m_addresses.get())}) {
        list->setPulseTableView(false);
        list->setFilterLabel(QString());
        list->filterLabelTextFieldIsHidden(true);
        connect(list, &WABKLabelledListEditor::edited, this, &WABEGroupEditionController::markEdited);
        list->view()->setMinimumHeight(90);
    }
    connect(m_web.get(), &WABKEditionPage::edited, this, &WABEGroupEditionController::markEdited);
    form->addRow(WCKLocalizedPropertyOrLabel(platform::kABPhoneProperty), m_phones->view());
    form->addRow(WCKLocalizedPropertyOrLabel(platform::kABAddressProperty), m_addresses->view());
    form->addRow(WCKLocalizedPropertyOrLabel(platform::kABURLsProperty), m_web->contactItemView());
    return tab;
}

QWidget *WABEGroupEditionController::buildDetailsTab()
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    for (const QString &property : businessProperties()) {
        auto *field = new QLineEdit(tab);
        m_fields.insert(property, field);
        connect(field, &QLineEdit::textChanged, this, &WABEGroupEditionController::markEdited);
        form->addRow(WCKLocalizedPropertyOrLabel(property), field);
    }
    return tab;
}

QWidget *WABEGroupEditionController::buildContactsTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    m_search = new QLineEdit(tab);
    m_search->setPlaceholderText(abString("Search"));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textEdited, this, &WABEGroupEditionController::searchInPanel);
    layout->addWidget(m_search);
    auto *tables = new QHBoxLayout;
    m_allTable = new WABEGroupMemberTable(1, tab);
    m_membersTable = new WABEGroupMemberTable(2, tab);
    for (WABEGroupMemberTable *table : {m_allTable.data(), m_membersTable.data()}) {
        table->setDragStarted([this, table] { memberDragStarted(table); });
        table->setDropHandler([this, table](QObject *source) { return dropOnTable(table, source); });
    }
    m_membersTable->installEventFilter(this);
    m_allTable->setObjectName(QStringLiteral("eGroupPeopleAllContactsTableView"));
    m_membersTable->setObjectName(QStringLiteral("eGroupPeopleRelatedPeopleTableView"));
    for (QTableWidget *table : {static_cast<QTableWidget *>(m_allTable), static_cast<QTableWidget *>(m_membersTable)}) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->verticalHeader()->hide();
        table->setShowGrid(false);
    }
    auto *buttons = new QVBoxLayout;
    auto *add = new QPushButton(QStringLiteral("→"), tab);
    auto *remove = new QPushButton(QStringLiteral("←"), tab);
    add->setObjectName(QStringLiteral("eGroupPeopleAddContactButton"));
    remove->setObjectName(QStringLiteral("eGroupPeopleRemoveContactButton"));
    add->setEnabled(false);
    remove->setEnabled(false);
    connect(m_allTable->selectionModel(), &QItemSelectionModel::selectionChanged, add,
            [this, add] { add->setEnabled(m_allTable->selectionModel()->hasSelection()); });
    connect(m_membersTable->selectionModel(), &QItemSelectionModel::selectionChanged, remove,
            [this, remove] { remove->setEnabled(m_membersTable->selectionModel()->hasSelection()); });
    connect(add, &QPushButton::clicked, this, [this] { addContacts(selectedObjects()); });
    connect(remove, &QPushButton::clicked, this, [this] { removeContacts(selectedRelatedContacts()); });
    connect(m_allTable, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { addContacts({personOfRow(m_allTable, row, m_available)}); });
    connect(m_membersTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 0)
            removeContacts({personOfRow(m_membersTable, row, m_related)});
    });
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    // The members table holds the roles beside the names: it takes the
    // larger share.
    tables->addWidget(m_allTable, 2);
    tables->addLayout(buttons);
    tables->addWidget(m_membersTable, 3);
    layout->addLayout(tables, 1);
    return tab;
}

void WABEGroupEditionController::updateHeader()
{
    if (!m_mainLine)
        return;
    const QString name = m_name->text();
    const QString department = m_department->text();
    m_mainLine->setText(name.isEmpty() ? noOrganizationName() : name);
    m_subLine->setText(department.isEmpty() ? abString("No Department") : department);
    Q_EMIT titleChanged(m_mainLine->text());
}

QString WABEGroupEditionController::windowTitle() const
{
    return m_mainLine ? m_mainLine->text() : QString();
}

QString WABEGroupEditionController::departmentLine() const
{
    return m_subLine ? m_subLine->text() : QString();
}

void WABEGroupEditionController::markEdited()
{
    if (!m_loading)
        Q_EMIT edited();
}

// --- Loading and saving -------------------------------------------------------------------------

void WABEGroupEditionController::loadFromGroup(WCKOrganizationGroup *group)
{
    editionView();
    m_loading = true;
    m_group = group;
    const WCKPersonPtr card = group->orgContact();
    m_phones->loadFromContact(*card);
    m_addresses->loadFromContact(*card);
    m_web->loadFromContact(*card);
    // A logo whose data stands for no value counts as none.
    const QByteArray logo = group->imageData();
    const QImage image = wabkDataHoldsPicture(logo) ? QImage::fromData(logo) : QImage();
    m_logo->setImage(image);
    m_logo->setRemoveButtonEnabled(!image.isNull());
    m_pictureHasChanged = image.isNull() && !logo.isEmpty();
    const auto text = [group](const QString &property) { return group->valueForProperty(property).toString(); };
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it.value()->setText(text(it.key()));
    updateHeader();

    // A stored title missing from the list joins the shown list; the file
    // follows with the next change of the list.
    const QString none = abString("None");
    for (Template kind : {Template::Category, Template::Industry}) {
        const QString stored = text(kind == Template::Category ? kWCKCategoryProperty : kWCKIndustryProperty);
        if (!stored.isEmpty() && stored != none && !templates(kind).contains(stored))
            templates(kind).append(stored);
        fillTemplatePopUp(kind);
        selectTemplateTitle(kind, stored == none ? QString() : stored);
    }

    m_note->setPlainText(text(platform::kABNoteProperty));

    const QSet<QString> ids = group->categoryIds();
    m_categories.chosen = ids.isEmpty() ? QSet<QString>{noCategoryId()} : ids;
    m_categories.primary = group->primaryCategoryId().isEmpty() ? noCategoryId() : group->primaryCategoryId();
    selectPrimaryInPopUp();

    m_related.clear();
    m_roles.clear();
    m_available.clear();
    QSet<QString> members;
    for (const WCKPersonPtr &member : group->members())
        members.insert(member->uniqueId());
    for (const WCKPersonPtr &person : WABEGroupEditionRules::sortedByFullName(allContacts())) {
        if (members.contains(person->uniqueId())) {
            m_related << person;
            const QString role = group->roleLabelForMember(*person);
            if (!role.isEmpty())
                m_roles.insert(person->uniqueId(), role);
        } else {
            m_available << person;
        }
    }
    m_previousSearch.clear();
    reloadTables();
    m_loading = false;
}

void WABEGroupEditionController::saveToGroup(WCKOrganizationGroup *group)
{
    const WCKPersonPtr card = group->orgContact();
    m_phones->saveToContact(*card);
    m_addresses->saveToContact(*card);
    m_web->saveToContact(*card);
    // The page the members get when the enterprise's data is copied to them.
    const QString page = m_web->webTextField()->text().trimmed();
    if (page.isEmpty())
        card->removeValueForProperty(platform::kABHomePageProperty);
    else
        card->setValueForProperty(page, platform::kABHomePageProperty);
    if (m_pictureHasChanged) {
        QByteArray data;
        const QImage image = m_logo->image();
        if (!image.isNull()) {
            // Stored as TIFF, the form the contacts' pictures take too.
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "TIFF");
        }
        group->setImageData(data);
    }

    WABEGroupEditionRules::storeCategoryChoice(*group, m_categories, noCategoryId());

    const QString note = m_note->toPlainText();
    if (note.isEmpty())
        group->removeValueForProperty(platform::kABNoteProperty);
    else
        group->setValueForProperty(note, platform::kABNoteProperty);
    // The name always has a value; written as the group's name it names the
    // address book group and the card's organisation alike.
    group->setValueForProperty(m_name->text().isEmpty() ? noOrganizationName() : m_name->text(),
                               platform::kABGroupNameProperty);
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (it.key() == platform::kABOrganizationProperty)
            continue;
        if (it.value()->text().isEmpty())
            group->removeValueForProperty(it.key());
        else
            group->setValueForProperty(it.value()->text(), it.key());
    }
    for (Template kind : {Template::Category, Template::Industry}) {
        const QString property = kind == Template::Category ? kWCKCategoryProperty : kWCKIndustryProperty;
        const QString title = selectedTemplateTitle(kind);
        if (title.isEmpty())
            group->removeValueForProperty(property);
        else
            group->setValueForProperty(title, property);
    }
}

void WABEGroupEditionController::didSaveToGroup(WCKOrganizationGroup *group)
{
    for (const WCKPersonPtr &member : group->members())
        group->removeMember(*member);
    group->removeValueForProperty(platform::kABRelatedNamesProperty);
    group->updateContactsIfNecessary(m_related);
    // The members' cards may have taken the organisation's data: the
    // contacts module's details pane shows its contact again.
    QObject *contactList = platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("AddEnterpriseValues"))
                               ? platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController"))
                               : nullptr;
    for (const WCKPersonPtr &person : std::as_const(m_related)) {
        group->addMember(*person);
        const QString role = m_roles.value(person->uniqueId());
        if (!role.isEmpty())
            group->setRoleLabel(role, *person);
        if (contactList)
            QMetaObject::invokeMethod(contactList, "displayOwnerIfNecessary", Qt::DirectConnection,
                                      Q_ARG(WCKPersonPtr, person));
    }
}

// --- Members ----------------------------------------------------------------------------------

QList<WCKPersonPtr> WABEGroupEditionController::allContacts() const
{
    if (m_contactSource)
        return m_contactSource();
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    return store ? store->people() : QList<WCKPersonPtr>();
}

void WABEGroupEditionController::reloadTables()
{
    if (!m_allTable)
        return;
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const WCKPersonPtr me = store ? store->me() : nullptr;
    const auto fill = [&me](QTableWidget *table, const QList<WCKPersonPtr> &people) {
        table->clearContents();
        table->setRowCount(int(people.size()));
        for (int row = 0; row < people.size(); ++row) {
            const WCKPersonPtr &person = people.at(row);
            const bool company = (person->valueForProperty(platform::kABPersonFlags).toLongLong() & 7) == 1;
            auto *item = new QTableWidgetItem(company ? person->displayOrgNameWithFullName()
                                                      : person->displayFullNameWithOrgName());
            item->setData(Qt::UserRole, person->uniqueId());
            const bool isMe = me && me->uniqueId() == person->uniqueId();
            item->setIcon(WABReminderMenus::personIcon(isMe, !isMe && company));
            table->setItem(row, 0, item);
        }
    };
    fill(m_allTable, m_available);
    fill(m_membersTable, m_related);
    const QStringList labels = roleMenuLabels();
    for (int row = 0; row < m_related.size(); ++row) {
        const WCKPersonPtr person = m_related.at(row);
        auto *roles = new QComboBox;
        roles->addItem(abString("None"), QString());
        for (const QString &label : labels)
            roles->addItem(WCKLocalizedPropertyOrLabel(label), label);
        roles->insertSeparator(roles->count());
        roles->addItem(abString("Custom..."));
        roles->setItemData(roles->count() - 1, QStringLiteral("custom"), kCommandRole);
        const int index = roles->findData(m_roles.value(person->uniqueId()));
        roles->setCurrentIndex(index < 0 ? 0 : index);
        connect(roles, &QComboBox::activated, this, [this, person, roles](int chosen) {
            if (roles->itemData(chosen, kCommandRole).toString() != QLatin1String("custom")) {
                setRoleOfMember(person, roles->currentData().toString());
                return;
            }
            const int current = roles->findData(m_roles.value(person->uniqueId()));
            roles->setCurrentIndex(current < 0 ? 0 : current);
            // The table is rebuilt by a new role: the pop-up goes with it.
            QMetaObject::invokeMethod(this, [this, person] {
                if (const std::optional<QString> typed = prompt(abString("Role in Enterprise")))
                    setCustomRoleOfMember(person, typed->trimmed());
            }, Qt::QueuedConnection);
        });
        m_membersTable->setCellWidget(row, 1, roles);
    }
    const QString all = m_search && !m_search->text().isEmpty() ? abString("Contacts found") : abString("All Contacts");
    m_allTable->setHorizontalHeaderLabels({QStringLiteral("%1 (%2)").arg(all).arg(m_available.size())});
    m_membersTable->setHorizontalHeaderLabels(
        {QStringLiteral("%1 (%2)").arg(abString("Selected Contacts")).arg(m_related.size()),
         abString("Role")});
    if (m_membersLine)
        m_membersLine->setText(QStringLiteral("%1 (%2)").arg(abString("Selected Contacts")).arg(m_related.size()));
    m_membersTable->fitColumns();
}

void WABEGroupEditionController::addContacts(const QList<WCKPersonPtr> &people)
{
    QList<WCKPersonPtr> added;
    for (const WCKPersonPtr &person : people) {
        if (!person || m_related.contains(person))
            continue;
        m_related << person;
        m_available.removeAll(person);
        added << person;
    }
    if (added.isEmpty())
        return;
    m_related = WABEGroupEditionRules::sortedByFullName(m_related);
    reloadTables();
    m_allTable->clearSelection();
    for (const WCKPersonPtr &person : std::as_const(added))
        m_membersTable->selectionModel()->select(m_membersTable->model()->index(int(m_related.indexOf(person)), 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_membersTable->scrollTo(m_membersTable->model()->index(int(m_related.indexOf(added.last())), 0));
    markEdited();
}

void WABEGroupEditionController::removeContacts(const QList<WCKPersonPtr> &people)
{
    QList<WCKPersonPtr> removed;
    for (const WCKPersonPtr &person : people) {
        if (!person || !m_related.contains(person))
            continue;
        m_related.removeAll(person);
        m_roles.remove(person->uniqueId());
        m_available << person;
        removed << person;
    }
    if (removed.isEmpty())
        return;
    m_available = WABEGroupEditionRules::sortedByFullName(m_available);
    reloadTables();
    m_membersTable->clearSelection();
    for (const WCKPersonPtr &person : std::as_const(removed))
        m_allTable->selectionModel()->select(m_allTable->model()->index(int(m_available.indexOf(person)), 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_allTable->scrollTo(m_allTable->model()->index(int(m_available.indexOf(removed.last())), 0));
    markEdited();
}

void WABEGroupEditionController::searchInPanel(const QString &text)
{
    if (m_search && m_search->text() != text) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(text);
    }
    if (text.isEmpty() || !WABEGroupEditionRules::searchNarrows(m_previousSearch, text)) {
        m_available.clear();
        for (const WCKPersonPtr &person : allContacts())
            if (!m_related.contains(person))
                m_available << person;
        m_available = WABEGroupEditionRules::sortedByFullName(m_available);
    }
    if (!text.isEmpty())
        m_available = WABEGroupEditionRules::filterContacts(m_available, text);
    m_previousSearch = text;
    reloadTables();
}

QString WABEGroupEditionController::roleOfMember(const WCKPersonPtr &person) const
{
    return person ? m_roles.value(person->uniqueId()) : QString();
}

void WABEGroupEditionController::setRoleOfMember(const WCKPersonPtr &person, const QString &label)
{
    if (!person || !m_related.contains(person))
        return;
    // The role already held is no change; "None" always counts as one.
    if (label.isEmpty()) {
        m_roles.remove(person->uniqueId());
    } else {
        if (m_roles.value(person->uniqueId()) == label)
            return;
        m_roles.insert(person->uniqueId(), label);
    }
    markEdited();
}

bool WABEGroupEditionController::setCustomRoleOfMember(const WCKPersonPtr &person, const QString &text)
{
    if (text.isEmpty() || !person || !m_related.contains(person))
        return false;
    m_customRoles.insert(text);
    setRoleOfMember(person, text);
    reloadTables();
    return true;
}

QStringList WABEGroupEditionController::roleMenuLabels() const
{
    QStringList labels = WABKEnterpriseRoles::roleMenuLabelsForGroup(m_group);
    QStringList extra(m_customRoles.cbegin(), m_customRoles.cend());
    for (const QString &role : std::as_const(m_roles))
        extra << role;
    for (const QString &label : std::as_const(extra))
        if (!labels.contains(label))
            labels << label;
    std::stable_sort(labels.begin(), labels.end(),
                     [](const QString &a, const QString &b) { return WABKeGroupCompareLocalizedRoleLabels(a, b) < 0; });
    return labels;
}

// --- Record categories and note ------------------------------------------------------------------

QString WABEGroupEditionController::noCategoryId() const
{
    return QStringLiteral("0");
}

void WABEGroupEditionController::chooseCategory(const QString &id)
{
    m_categories = WABEGroupEditionRules::chooseCategory(m_categories, id, noCategoryId());
    selectPrimaryInPopUp();
    markEdited();
}

void WABEGroupEditionController::insertTimeStamp(bool longFormat)
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale::FormatType format = longFormat ? QLocale::LongFormat : QLocale::ShortFormat;
    m_note->textCursor().insertText(locale.toString(now.date(), format) + QLatin1Char(' ') + locale.toString(now.time(), format));
}

// --- Logo -------------------------------------------------------------------------------------

void WABEGroupEditionController::setImageViewState(bool state)
{
    m_imageViewState = state;
    if (m_logo)
        m_logo->setAddButtonEnabled(state);
}

void WABEGroupEditionController::addPhotoActivated()
{
    m_pictureHasChanged = true;
    if (!m_imageViewState)
        return;
    setImageViewState(false);
    const QImage image = WABKContactEditionController::choosePicture(m_view ? m_view->window() : nullptr);
    pictureTakerDidEnd(image.isNull() ? 0 : 1, image);
}

void WABEGroupEditionController::pictureTakerDidEnd(int returnCode, const QImage &image)
{
    if (returnCode == 1 && !image.isNull()) {
        editionView();
        m_logo->setImage(image);
        m_logo->setRemoveButtonEnabled(true);
        m_pictureHasChanged = true;
        markEdited();
    }
    setImageViewState(true);
}

void WABEGroupEditionController::removePhotoActivated()
{
    editionView();
    m_logo->setImage(QImage());
    m_logo->setRemoveButtonEnabled(false);
    m_pictureHasChanged = true;
    markEdited();
}

// --- Drags between the member tables ------------------------------------------------------------

void WABEGroupEditionController::memberDragStarted(QTableWidget *source)
{
    m_dragged = source == m_membersTable.data() ? selectedRelatedContacts() : selectedObjects();
}

bool WABEGroupEditionController::dropOnTable(QTableWidget *target, QObject *source)
{
    // Only a drag from the other table of this editor.
    const bool toMembers = target == m_membersTable.data() && source == m_allTable.data();
    const bool toAll = target == m_allTable.data() && source == m_membersTable.data();
    if ((!toMembers && !toAll) || m_dragged.isEmpty())
        return false;
    const QList<WCKPersonPtr> dragged = std::exchange(m_dragged, {});
    if (toMembers)
        addContacts(dragged);
    else
        removeContacts(dragged);
    return true;
}

bool WABEGroupEditionController::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the table also sends events while it is destroyed,
    // and reading the QPointer then casts it to a type it no longer has.
    if (event->type() == QEvent::KeyPress && watched == m_membersTable.data()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            removeContacts(selectedRelatedContacts());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- The category sheet -------------------------------------------------------------------------

void WABEGroupEditionController::fillRecordCategoryPopUp()
{
    if (!m_recordCategoryPopUp)
        return;
    const QSignalBlocker quiet(m_recordCategoryPopUp);
    m_recordCategoryPopUp->clear();
    if (WABCategoryController *categories = WABCategoryController::sharedInstance())
        for (WABCategory *category : categories->categoriesContainingType(WABCategory::groupCategoryType, true))
            m_recordCategoryPopUp->addItem(QPixmap::fromImage(category->image()), category->name(), category->uniqueId());
    m_recordCategoryPopUp->insertSeparator(m_recordCategoryPopUp->count());
    m_recordCategoryPopUp->addItem(abString("Assign categories..."), QStringLiteral("assign"));
    selectPrimaryInPopUp();
}

void WABEGroupEditionController::selectPrimaryInPopUp()
{
    if (!m_recordCategoryPopUp)
        return;
    const QSignalBlocker quiet(m_recordCategoryPopUp);
    const int index = m_recordCategoryPopUp->findData(m_categories.primary);
    m_recordCategoryPopUp->setCurrentIndex(index < 0 ? 0 : index);
    // The menu ticks every chosen category, or the first item when none is.
    WABEGroupTickedMenuDelegate::tickChosen(m_recordCategoryPopUp, m_categories.chosen);
}

QDialog *WABEGroupEditionController::openCategorySheet()
{
    editionView();
    selectPrimaryInPopUp();
    if (!m_categorySheet) {
        m_categorySheet = new WTKCategoryPanel(
            {abString("Assign categories..."),
             platform::localizedString(QStringLiteral("Edit Categories..."), QStringLiteral("TasksStrings")),
             abString("Set Primary"), abString("Close")},
            m_view->window());
        m_categorySheet->setObjectName(QStringLiteral("categoryLabelPanel"));
        m_categoryTable = m_categorySheet->table();
        m_primaryButton = m_categorySheet->primaryButton();
        connect(m_categorySheet, &WTKCategoryPanel::tickChanged, this,
                [this](int row, bool on) { tickCategory(m_sheetCategoryIds.value(row), on); });
        connect(m_categorySheet, &WTKCategoryPanel::primaryClicked, this,
                &WABEGroupEditionController::setPrimaryCategoryActivated);
        connect(m_categorySheet, &WTKCategoryPanel::editClicked, this, &WABEGroupEditionController::editCategoriesActivated);
        connect(m_categorySheet, &WTKCategoryPanel::closeClicked, this,
                &WABEGroupEditionController::closeCategoryPanelActivated);
    }
    reloadCategorySheet();
    m_categorySheet->openSheet();
    return m_categorySheet;
}

WTKTRNavigationBar *WABEGroupEditionController::navigBar() const
{
    return m_navigBar;
}

void WABEGroupEditionController::editCategoriesActivated()
{
    if (WABCategoryController *categories = WABCategoryController::sharedInstance())
        categories->createNewCategory(this);
}

void WABEGroupEditionController::reloadCategorySheet()
{
    if (!m_categoryTable)
        return;
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    const QList<WABCategory *> offered = categories ? categories->categoriesContainingType(WABCategory::groupCategoryType, true)
                                                    : QList<WABCategory *>();
    // "No Category" first (it cannot be unticked while it is the choice), the
    // primary one drawn on its colour.
    QList<WTKCategoryPanel::Row> rows;
    m_sheetCategoryIds.clear();
    for (WABCategory *category : offered) {
        const QString id = category->uniqueId();
        m_sheetCategoryIds << id;
        rows.append({category->name(), id == noCategoryId() ? QColor() : category->color(),
                     QIcon(QPixmap::fromImage(category->image())), m_categories.chosen.contains(id),
                     id != noCategoryId() && id == m_categories.primary, id});
    }
    m_categorySheet->setRows(rows);
}

void WABEGroupEditionController::tickCategory(const QString &id, bool on)
{
    m_categories = WABEGroupEditionRules::tickCategory(m_categories, id, on, noCategoryId());
    reloadCategorySheet();
}

void WABEGroupEditionController::setPrimaryCategoryActivated()
{
    const int row = m_categoryTable ? m_categoryTable->currentRow() : -1;
    if (row <= 0 || row >= m_sheetCategoryIds.size())
        return;
    m_categories = WABEGroupEditionRules::setPrimaryCategory(m_categories, m_sheetCategoryIds.at(row), noCategoryId());
    reloadCategorySheet();
}

void WABEGroupEditionController::closeCategoryPanelActivated()
{
    if (m_categorySheet)
        m_categorySheet->hide();
    markEdited();
    selectPrimaryInPopUp();
}
