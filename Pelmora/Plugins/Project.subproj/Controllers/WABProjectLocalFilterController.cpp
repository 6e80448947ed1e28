#include "WABProjectLocalFilterController.h"

#include "WABSmartFilterRows.h"

#include "WABProjectCategories.h"
#include "WABProjectFilterCell.h"
#include "WABProjectLocalModel.h"
#include "WABProjectSmartListDatasource.h"
#include "WABProjectSmartRules.h"

#include "WABProject.h"
#include "WABProjectBasicController.h"
#include "WABProjectFilterArrayController.h"
#include "WABProjectGroup.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectResource.h"
#include "WABProjectSmartGroup.h"

#include "WCKAddressBook.h"
#include "WFKPredicateAdditions.h"
#include "WTKPopUpButton.h"
#include "WTKSplitView.h"
#include "WTKTableView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>

using namespace platform;

namespace {

const QString kShowCategories = QStringLiteral("3_ShowCategoriesProjectFilter");
const QString kShowContacts = QStringLiteral("3_ShowContactsProjectFilter");

using platform::defaults;

bool flag(const QString &key)
{
    // Both sections are shown until the user hides them.
    const QVariant value = defaults().objectForKey(key);
    return !value.isValid() || value.toBool();
}

WABProjectSidebarRows::Contact contactFromStore(const QString &uniqueId)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
    if (!person)
        return {QString(), QLatin1Char('u')};
    if (person->isCompany())
        return {person->displayOrgNameWithFullName(), QLatin1Char('c')};
    return {person->displayFullNameWithOrgName(), QLatin1Char('p')};
}

// A contact row's contact, in a window of its own.
void openContactOfFilterRow(const WABProjectGroup *group)
{
    if (!group || group->refUID().isEmpty())
        return;
    if (QObject *windows = ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController")))
        QMetaObject::invokeMethod(windows, "openInSeparateWindowWithContactId", Qt::DirectConnection,
                                  Q_ARG(QString, group->refUID()));
}

} // namespace

WABProjectLocalFilterController::WABProjectLocalFilterController(WABProjectLocalModel *model, QObject *parent)
    : WABProjectFilterController(parent)
    , m_model(model)
    , m_contactLookup(contactFromStore)
{
}

WABProjectLocalFilterController::~WABProjectLocalFilterController() = default;

void WABProjectLocalFilterController::applicationIsStarting()
{
    filterView();
    setAllProjectImage(WABProjectFilterCell::allProjectsImage());
    if (WTKTableView *table = projectFilterTableView()) {
        auto *cells = new WABProjectFilterCell(table);
        // The base's look of each row (headings, icons, the Find mark of a
        // row that holds a search, the contact rows' button).
        cells->setDrawing([this](int row, const WABProjectGroup *group) { return drawingOf(row, group); });
        cells->setRowButtonAction([](WABProjectGroup *group) { openContactOfFilterRow(group); });
        table->setItemDelegate(cells);
        table->setDelegate(this);
    }
    filterActionButtonMenu();
    // Another row selected: its search text goes to the main window's search
    // field (empty for a row without one). Rebuilds that keep the selection
    // leave the field alone, so typing there is not disturbed.
    connect(projectsFilterArrayController(), &ArrayController::selectionChanged, this, [this] {
        WABProjectGroup *row = selectedRow();
        if (row == m_searchShownFor)
            return;
        m_searchShownFor = row;
        WABSmartFilterRows::showSearch(row ? row->search() : QString());
    });
    for (const QVariant &row : projectsFilterArrayController()->content())
        if (auto *smart = qobject_cast<WABProjectSmartGroup *>(row.value<QObject *>()))
            guardSmartFilter(smart);
}

void WABProjectLocalFilterController::guardSmartFilter(WABProjectSmartGroup *group)
{
    const QString format = group->filterPredicateFormat();
    if (format.isEmpty() || WABProjectSmartRules::isAcceptedFormat(format))
        return;
    const QList<WABProjectSmartRules::Rule> rules = WABProjectSmartRules::unarchive(group->predicateData());
    const QString rebuilt = WABProjectSmartRules::joinedText(rules, group->conjonction());
    log(QStringLiteral("WABProjectLocalFilterController,guardSmartFilter the rule of \"%1\" is not read: %2")
            .arg(group->name(), format));
    if (!rebuilt.isEmpty()) {
        group->setFilterPredicateFormat(rebuilt);
    } else {
        group->setFilterPredicateFormat(QString());
        group->setFilterPredicate(Predicate::falsePredicate());
    }
}

QString WABProjectLocalFilterController::displayName(const WABProjectGroup *group)
{
    if (!group)
        return {};
    switch (group->order()) {
    case 5:
        return WABProjectLocalizedString(QStringLiteral("SMART FILTERS"));
    case 3:
        return WABProjectLocalizedString(QStringLiteral("CATEGORIES"));
    case 1:
        return WABProjectLocalizedString(QStringLiteral("CONTACTS"));
    default:
        return group->name();
    }
}

QList<WABProjectGroup *> WABProjectLocalFilterController::rows() const
{
    QList<WABProjectGroup *> list;
    for (const QVariant &row : projectsFilterArrayController()->arrangedObjects())
        if (auto *group = qobject_cast<WABProjectGroup *>(row.value<QObject *>()))
            list.append(group);
    return list;
}

WABProjectGroup *WABProjectLocalFilterController::makeRow(const WABProjectSidebarRows::Row &spec)
{
    WABProjectManager *manager = projectManager();
    auto *group = manager->managedObjectContext()->insertNewObject<WABProjectGroup>(QStringLiteral("ProjectGroup"));
    if (!group)
        return nullptr;
    manager->managedObjectContext()->assignObjectToPersistentStore(group, manager->inMemoryStore());
    group->setIsEditable(false);
    group->setOrder(spec.order);
    return group;
}

void WABProjectLocalFilterController::syncSection(QHash<QString, QPointer<WABProjectGroup>> &section,
                                                  const QList<WABProjectSidebarRows::Row> &wanted)
{
    QHash<QString, QPointer<WABProjectGroup>> kept;
    for (const WABProjectSidebarRows::Row &spec : wanted) {
        WABProjectGroup *group = section.take(spec.key);
        if (!group)
            group = makeRow(spec);
        if (!group)
            continue;
        // Only what differs is written: a value written again, even the same,
        // marks the row changed, and the rows are synced after every save.
        if (group->order() != spec.order)
            group->setOrder(spec.order);
        if (group->name() != spec.name)
            group->setName(spec.name);
        if (group->isSelectable() != spec.selectable)
            group->setIsSelectable(spec.selectable);
        if (group->reference() != spec.reference)
            group->setReference(spec.reference);
        if (group->refUID() != spec.refUID)
            group->setRefUID(spec.refUID);
        group->setFilterPredicate(spec.predicate);
        kept.insert(spec.key, group);
    }
    for (const QPointer<WABProjectGroup> &gone : std::as_const(section))
        if (gone)
            projectManager()->managedObjectContext()->deleteObject(gone);
    section = kept;
}

void WABProjectLocalFilterController::setupProjectsAndFilters()
{
    if (!projectManager())
        return;
    WABProjectSidebarRows::Input input;
    input.box = m_boxIndex;
    input.showCategories = flag(kShowCategories);
    input.showContacts = flag(kShowContacts);
    int count = 0;
    if (auto *browser = qobject_cast<WABProjectBasicController *>(refController())) {
        for (QObject *object : browser->projectsMatchingFetchPredicate()) {
            auto *project = qobject_cast<WABProject *>(object);
            if (!project || project->boxIndex() != m_boxIndex)
                continue;
            ++count;
            WABProjectSidebarRows::ProjectFacts facts;
            facts.primaryCategoryId = project->primaryCategoryId();
            facts.categoryIds = project->categoryIds();
            for (ManagedObject *contact : project->contacts())
                if (auto *person = qobject_cast<WABProjectResource *>(contact))
                    facts.contactIds.insert(person->uniqueId());
            input.projects.append(facts);
        }
    }
    for (const WABProjectCategories::Category &category : WABProjectCategories::projectCategories())
        input.categories.append({category.uniqueId, category.name});
    input.noneCategoryName = WABProjectCategories::noneCategoryName();
    input.contact = m_contactLookup;
    input.unknownPersonName = WABProjectLocalizedString(QStringLiteral("Unknown person"));
    if (WABProjectGroup *all = allProjectGroup())
        all->setNbElements(count);

    const QList<WABProjectSidebarRows::Row> wanted = WABProjectSidebarRows::rows(input);
    QList<WABProjectSidebarRows::Row> categories, contacts;
    for (const WABProjectSidebarRows::Row &row : wanted)
        (row.order >= 2 ? categories : contacts).append(row);
    syncSection(m_categories, categories);
    syncSection(m_contacts, contacts);
    projectManager()->managedObjectContext()->processPendingChanges();

    WABProjectFilterArrayController *rowsController = projectsFilterArrayController();
    const QVariantList selected = rowsController->selectedObjects();
    ObjectStoreError error;
    rowsController->fetchWithRequest(rowsController->defaultFetchRequest(), false, &error);
    rowsController->setAvoidsEmptySelection(true);
    applyBoxIndexPredicate();
    if (!selected.isEmpty() && rowsController->indexOfArrangedObject(selected.last()) >= 0)
        rowsController->setSelectedObjects({selected.last()});
    if (rowsController->selectionIndex() <= 0)
        rowsController->setSelectionIndex(1);
    if (projectFilterTableView())
        projectFilterTableView()->viewport()->update();
}

void WABProjectLocalFilterController::applyBoxIndexPredicate()
{
    const Predicate box = WABProjectGroup::predicateForBoxIndex(m_boxIndex);
    for (const QVariant &row : projectsFilterArrayController()->arrangedObjects())
        if (auto *group = qobject_cast<WABProjectGroup *>(row.value<QObject *>()))
            group->setBoxIndexPredicate(box);
}

void WABProjectLocalFilterController::showCategoriesFilterActivated(QObject *)
{
    defaults().setBool(!flag(kShowCategories), kShowCategories);
    setupProjectsAndFilters();
}

void WABProjectLocalFilterController::showContactsFilterActivated(QObject *)
{
    defaults().setBool(!flag(kShowContacts), kShowContacts);
    setupProjectsAndFilters();
}

void WABProjectLocalFilterController::doubleActionActivated(QObject *)
{
    WABProjectGroup *group = selectedRow();
    if (group && group->isEditable()) {
        editProjectSmartFilterActivated(nullptr);
        return;
    }
    openContactOfFilterRow(group);
}

// --- Smart filters ------------------------------------------------------------------------------

WABProjectGroup *WABProjectLocalFilterController::selectedRow() const
{
    const QVariantList selected = projectsFilterArrayController()->selectedObjects();
    return selected.isEmpty() ? nullptr : qobject_cast<WABProjectGroup *>(selected.last().value<QObject *>());
}

QMenu *WABProjectLocalFilterController::filterActionButtonMenu()
{
    QMenu *menu = nullptr;
    WTKPopUpButton *button = filterView()->findChild<WTKPopUpButton *>();
    if (button) {
        menu = button->menu();
    } else {
        if (!m_actionMenu)
            m_actionMenu = std::make_unique<QMenu>();
        menu = m_actionMenu.get();
    }
    // A pull-down's menu already holds its hidden title: the items are added
    // once, marked on the menu.
    static const char kFilled[] = "wabProjectFilterItems";
    if (!menu || menu->property(kFilled).toBool())
        return menu;
    menu->setProperty(kFilled, true);
    const auto item = [this, menu](const char *title, const char *selector, auto slot) {
        QAction *action = menu->addAction(WABProjectLocalizedString(QString::fromUtf8(title)));
        ResponderChain::bindAction(action, selector);
        connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(nullptr); });
        return action;
    };
    item("New Smart Filter...", "newProjectSmartFilterActivated:",
         &WABProjectLocalFilterController::newProjectSmartFilterActivated);
    item("Edit Smart Filter...", "editProjectSmartFilterActivated:",
         &WABProjectLocalFilterController::editProjectSmartFilterActivated);
    item("Delete Smart Filter", "deleteProjectSmartFilterActivated:",
         &WABProjectLocalFilterController::deleteProjectSmartFilterActivated);
    menu->addSeparator();
    QAction *categories = item("Show Categories", "showCategoriesFilterActivated:",
                               &WABProjectLocalFilterController::showCategoriesFilterActivated);
    QAction *contacts = item("Show Contacts", "showContactsFilterActivated:",
                             &WABProjectLocalFilterController::showContactsFilterActivated);
    categories->setCheckable(true);
    contacts->setCheckable(true);
    // Items follow the selection and the toggles each time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, categories, contacts] {
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                action->setEnabled(validateMenuItem(action));
        categories->setChecked(flag(kShowCategories));
        contacts->setChecked(flag(kShowContacts));
    });
    return menu;
}

bool WABProjectLocalFilterController::validateSmartFilterCommand(const QByteArray &selector) const
{
    if (selector == "editProjectSmartFilterActivated:" || selector == "deleteProjectSmartFilterActivated:") {
        const WABProjectGroup *row = selectedRow();
        return row && row->order() == 4;
    }
    // The archive and the trash have no category or contact section.
    if (selector == "showCategoriesFilterActivated:" || selector == "showContactsFilterActivated:")
        return m_boxIndex == 0;
    return true;
}

bool WABProjectLocalFilterController::validateMenuItem(QAction *item) const
{
    return validateSmartFilterCommand(ResponderChain::selectorOfAction(item));
}

bool WABProjectLocalFilterController::deleteItemsForTableView(WTKTableView *table)
{
    if (table != projectFilterTableView())
        return false;
    deleteProjectSmartFilterActivated(nullptr);
    return true;
}

std::optional<QMenu *> WABProjectLocalFilterController::tableViewMenuForTableColumn(WTKTableView *table, int, int)
{
    if (table != projectFilterTableView())
        return nullptr;
    QMenu *menu = filterActionButtonMenu();
    if (menu)
        Q_EMIT menu->aboutToShow();
    return menu;
}

void WABProjectLocalFilterController::setSmartList(std::unique_ptr<WABProjectSmartListDatasource> list)
{
    if (list.get() == m_smartList.get())
        return;
    // The previous editor may still be closing: it goes when control returns.
    if (m_smartList)
        m_smartList.release()->deleteLater();
    m_smartList = std::move(list);
    if (m_smartList)
        m_smartList->setDelegate(this);
}

void WABProjectLocalFilterController::openRuleEditor()
{
    QWidget *parent = m_sheetParent;
    if (!parent)
        if (QObject *shell = ClassRegistry::sharedInstance(QStringLiteral("WABController"))) {
            QMainWindow *window = nullptr;
            QMetaObject::invokeMethod(shell, "mainWindow", Qt::DirectConnection, Q_RETURN_ARG(QMainWindow *, window));
            parent = window;
        }
    m_smartList->showModalOnWindow(parent);
}

void WABProjectLocalFilterController::newProjectSmartFilterActivated(QObject *)
{
    setSmartList(std::make_unique<WABProjectSmartListDatasource>(this));
    m_isEditingSmartFilter = false;
    openRuleEditor();
}

void WABProjectLocalFilterController::editProjectSmartFilterActivated(QObject *)
{
    auto *row = qobject_cast<WABProjectSmartGroup *>(selectedRow());
    if (!row || row->order() != 4 || !row->isEditable()) {
        QApplication::beep();
        return;
    }
    m_isEditingSmartFilter = true;
    setSmartList(std::make_unique<WABProjectSmartListDatasource>(this));
    m_smartList->setEditionData(row->predicateData(), row->conjonction());
    m_smartList->setSmartTitle(row->name());
    openRuleEditor();
}

bool WABProjectLocalFilterController::saveContext(const char *operation)
{
    ObjectStoreError error;
    if (projectManager()->managedObjectContext()->save(&error))
        return true;
    log(QStringLiteral("%1,%2 error during managedObjectContextSave:%3\n%4")
            .arg(QStringLiteral("WABProjectLocalFilterController"), QLatin1String(operation), error.message,
                 error.description()));
    AlertRequest request;
    request.messageText = error.message;
    request.informativeText = error.description();
    Alert::show(request, nullptr);
    return false;
}

QList<WABProjectSmartGroup *> WABProjectLocalFilterController::primaryRows(int order, bool *failed) const
{
    FetchRequest request(QStringLiteral("ProjectSmartGroup"),
                         Predicate::predicateWithFormat(QStringLiteral("order == %d"), {order}));
    request.affectedStores = {projectManager()->primaryStore()};
    ObjectStoreError error;
    QList<WABProjectSmartGroup *> rows;
    for (ManagedObject *object : projectManager()->managedObjectContext()->executeFetchRequest(request, &error))
        if (auto *row = qobject_cast<WABProjectSmartGroup *>(object))
            rows.append(row);
    if (failed)
        *failed = error.isError();
    if (error.isError()) {
        log(QStringLiteral("%1,%2 error during executeFetchRequest:%3\n%4")
                .arg(QStringLiteral("WABProjectLocalFilterController"),
                     QStringLiteral("smartPanelClosedWithData:andConjonction:andPredicateStream:"), error.message,
                     error.description()));
        AlertRequest alert;
        alert.messageText = error.message;
        Alert::show(alert, nullptr);
    }
    return rows;
}

void WABProjectLocalFilterController::smartPanelClosedWithDataAndConjonctionAndPredicateStream(
    const QVariant &data, bool all, const QString &predicate)
{
    const QByteArray rules = data.toByteArray();
    if (rules.isEmpty() || !projectManager())
        return;
    WABProjectManagedObjectContext *context = projectManager()->managedObjectContext();
    const QString title = m_smartList ? m_smartList->smartTitle() : QString();
    const char *operation = "smartPanelClosedWithData:andConjonction:andPredicateStream:";
    auto *row = m_isEditingSmartFilter ? qobject_cast<WABProjectSmartGroup *>(selectedRow()) : nullptr;
    const bool isNew = !row;
    if (isNew) {
        row = context->insertNewObject<WABProjectSmartGroup>(QStringLiteral("ProjectSmartGroup"));
        if (!row)
            return;
        context->assignObjectToPersistentStore(row, projectManager()->primaryStore());
        row->setOrder(4);
        row->setIsEditable(true);
        row->setIsSelectable(true);
    }
    row->setPredicateData(rules);
    row->setConjonction(all);
    row->setFilterPredicateFormat(predicate);
    row->setName(title);
    saveContext(operation);
    m_isEditingSmartFilter = false;
    if (isNew) {
        bool failed = false;
        const QList<WABProjectSmartGroup *> headings = primaryRows(5, &failed);
        if (!failed && headings.isEmpty()) {
            auto *heading = context->insertNewObject<WABProjectSmartGroup>(QStringLiteral("ProjectSmartGroup"));
            if (heading) {
                context->assignObjectToPersistentStore(heading, projectManager()->primaryStore());
                heading->setOrder(5);
                heading->setIsEditable(false);
                heading->setIsSelectable(false);
                projectManager()->saveToArchive();
            }
        }
    }
    refreshAndSelect(row);
}

void WABProjectLocalFilterController::deleteProjectSmartFilterActivated(QObject *)
{
    WABProjectGroup *row = selectedRow();
    if (!row || !row->isEditable() || row->order() != 4) {
        QApplication::beep();
        return;
    }
    projectManager()->managedObjectContext()->deleteObject(row);
    projectManager()->saveToArchive();
    refreshAndSelect(nullptr);
}

void WABProjectLocalFilterController::refreshAndSelect(WABProjectGroup *row)
{
    setupProjectsAndFilters();
    WABProjectFilterArrayController *rowsController = projectsFilterArrayController();
    if (row)
        rowsController->setSelectedObjects({QVariant::fromValue<QObject *>(row)});
    else
        rowsController->setSelectionIndex(1);
    // The list follows the rules of the shown row, also when it stays selected.
    if (refController())
        sendSelector(refController(), "statusSegmentControlActivated:", nullptr);
}
