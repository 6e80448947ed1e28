#include "WABEGroupEditionController.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKGroup.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKOrganizationGroup.h"

#include "WABKEnterpriseRoles.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString abString(const char *key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("ABStrings"));
}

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

const char *const kPersonProperty = "person";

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
    delete m_view.data();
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
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("WABEGroupEditionView"));
    m_view->resize(520, 460);
    auto *layout = new QVBoxLayout(m_view);
    auto *header = new QWidget(m_view);
    header->setObjectName(QStringLiteral("WABEGroupEditionHeader"));
    auto *headerLayout = new QVBoxLayout(header);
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
    layout->addWidget(header);

    m_tabs = new QTabWidget(m_view);
    m_tabs->addTab(buildMainTab(), abString("General"));
    m_tabs->addTab(buildDetailsTab(), abString("Details"));
    m_tabs->addTab(buildContactsTab(), abString("Contacts"));
    m_note = new QTextEdit;
    m_note->setObjectName(QStringLiteral("note"));
    connect(m_note, &QTextEdit::textChanged, this, &WABEGroupEditionController::markEdited);
    m_tabs->addTab(m_note, abString("Note"));
    const char *ids[] = {"main", "details", "contacts", "note"};
    for (int i = 0; i < 4; ++i)
        m_tabs->widget(i)->setProperty("identifier", QString::fromLatin1(ids[i]));
    layout->addWidget(m_tabs, 1);
    updateHeader();
}

QWidget *WABEGroupEditionController::buildMainTab()
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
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
        connect(popUp, &QComboBox::activated, this, [this, kind, popUp] {
            (kind == Template::Category ? m_lastCategory : m_lastIndustry) = popUp->currentData().toString();
            markEdited();
        });
    }
    form->addRow(WCKLocalizedPropertyOrLabel(kWCKCategoryProperty), m_categoryPopUp);
    form->addRow(WCKLocalizedPropertyOrLabel(kWCKIndustryProperty), m_industryPopUp);
    m_recordCategoryPopUp = new QComboBox(tab);
    if (WABCategoryController *categories = WABCategoryController::sharedInstance())
        for (WABCategory *category : categories->categoriesContainingType(WABCategory::groupCategoryType, true))
            m_recordCategoryPopUp->addItem(category->name(), category->uniqueId());
    connect(m_recordCategoryPopUp, &QComboBox::activated, this,
            [this] { chooseCategory(m_recordCategoryPopUp->currentData().toString()); });
    form->addRow(WCKLocalizedPropertyOrLabel(kWCKLabelProperty), m_recordCategoryPopUp);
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
    m_allTable = new QTableWidget(0, 1, tab);
    m_membersTable = new QTableWidget(0, 2, tab);
    m_allTable->setObjectName(QStringLiteral("eGroupPeopleAllContactsTableView"));
    m_membersTable->setObjectName(QStringLiteral("eGroupPeopleRelatedPeopleTableView"));
    m_membersTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (QTableWidget *table : {m_allTable.data(), m_membersTable.data()}) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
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
    connect(add, &QPushButton::clicked, this, [this] { addContacts(selectedPeople(m_allTable, m_available)); });
    connect(remove, &QPushButton::clicked, this, [this] { removeContacts(selectedPeople(m_membersTable, m_related)); });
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
    tables->addWidget(m_allTable, 1);
    tables->addLayout(buttons);
    tables->addWidget(m_membersTable, 1);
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
    m_categories.chosen = ids;
    m_categories.primary = group->primaryCategoryId();
    if (m_recordCategoryPopUp) {
        const int index = m_recordCategoryPopUp->findData(m_categories.primary);
        m_recordCategoryPopUp->setCurrentIndex(index < 0 ? 0 : index);
    }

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
    const QSet<QString> old = group->categoryIds();
    group->removeCategoriesIds(old);
    group->addCategoriesIds(m_categories.chosen);
    group->setPrimaryCategory(m_categories.primary);

    const QString note = m_note->toPlainText();
    if (note.isEmpty())
        group->removeValueForProperty(platform::kABNoteProperty);
    else
        group->setValueForProperty(note, platform::kABNoteProperty);
    // The name always has a value.
    group->setValueForProperty(m_name->text().isEmpty() ? noOrganizationName() : m_name->text(),
                               platform::kABOrganizationProperty);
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
    for (const WCKPersonPtr &person : std::as_const(m_related)) {
        group->addMember(*person);
        const QString role = m_roles.value(person->uniqueId());
        if (!role.isEmpty())
            group->setRoleLabel(role, *person);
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
    const auto fill = [](QTableWidget *table, const QList<WCKPersonPtr> &people) {
        table->clearContents();
        table->setRowCount(int(people.size()));
        for (int row = 0; row < people.size(); ++row) {
            const WCKPersonPtr &person = people.at(row);
            const bool company = (person->valueForProperty(platform::kABPersonFlags).toLongLong() & 7) == 1;
            auto *item = new QTableWidgetItem(company ? person->displayOrgNameWithFullName()
                                                      : person->displayFullNameWithOrgName());
            item->setData(Qt::UserRole, person->uniqueId());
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
        const int index = roles->findData(m_roles.value(person->uniqueId()));
        roles->setCurrentIndex(index < 0 ? 0 : index);
        connect(roles, &QComboBox::activated, this,
                [this, person, roles] { setRoleOfMember(person, roles->currentData().toString()); });
        m_membersTable->setCellWidget(row, 1, roles);
    }
    const QString all = m_search && !m_search->text().isEmpty() ? abString("Contacts found") : abString("All Contacts");
    m_allTable->setHorizontalHeaderLabels({QStringLiteral("%1 (%2)").arg(all).arg(m_available.size())});
    m_membersTable->setHorizontalHeaderLabels(
        {QStringLiteral("%1 (%2)").arg(abString("Selected Contacts")).arg(m_related.size()),
         abString("Role")});
    if (m_membersLine)
        m_membersLine->setText(QStringLiteral("%1 (%2)").arg(abString("Selected Contacts")).arg(m_related.size()));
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
    if (!person || !m_related.contains(person) || m_roles.value(person->uniqueId()) == label)
        return;
    if (label.isEmpty())
        m_roles.remove(person->uniqueId());
    else
        m_roles.insert(person->uniqueId(), label);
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
    if (m_recordCategoryPopUp) {
        const int index = m_recordCategoryPopUp->findData(m_categories.primary);
        m_recordCategoryPopUp->setCurrentIndex(index < 0 ? 0 : index);
    }
    markEdited();
}

void WABEGroupEditionController::insertTimeStamp(bool longFormat)
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale::FormatType format = longFormat ? QLocale::LongFormat : QLocale::ShortFormat;
    m_note->textCursor().insertText(locale.toString(now.date(), format) + QLatin1Char(' ') + locale.toString(now.time(), format));
}
