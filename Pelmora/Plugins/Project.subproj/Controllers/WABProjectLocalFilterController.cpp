#include "WABProjectLocalFilterController.h"

#include "WABProjectCategories.h"
#include "WABProjectFilterCell.h"
#include "WABProjectLocalModel.h"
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
#include "WTKTableView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

using namespace platform;

namespace {

const QString kShowCategories = QStringLiteral("3_ShowCategoriesProjectFilter");
const QString kShowContacts = QStringLiteral("3_ShowContactsProjectFilter");

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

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
    if (projectFilterTableView())
        projectFilterTableView()->setItemDelegate(new WABProjectFilterCell(projectFilterTableView()));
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
        group->setOrder(spec.order);
        group->setName(spec.name);
        group->setIsSelectable(spec.selectable);
        group->setReference(spec.reference);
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
    const QVariantList selected = projectsFilterArrayController()->selectedObjects();
    auto *group = selected.isEmpty() ? nullptr : qobject_cast<WABProjectGroup *>(selected.last().value<QObject *>());
    if (!group || group->isEditable() || group->refUID().isEmpty())
        return;
    if (QObject *windows = ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController")))
        QMetaObject::invokeMethod(windows, "openInSeparateWindowWithContactId", Qt::DirectConnection,
                                  Q_ARG(QString, group->refUID()));
}
