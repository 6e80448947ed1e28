#include "WBRKManagedObjectContext.h"

#include "WBRKCategory.h"

#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

using namespace platform;

namespace {

// Fetches every record of the entity and files it under its unique id.
template<class T>
std::unique_ptr<QHash<QString, T *>> buildTable(WBRKManagedObjectContext *context, const QString &entity,
                                                const char *selector, const char *what)
{
    ObjectStoreError error;
    const QList<ManagedObject *> records = context->executeFetchRequest(FetchRequest(entity), &error);
    if (error.isError()) {
        log(QStringLiteral("%1,%2 error during %3 caching:%4\n%5")
                .arg(QStringLiteral("WBRKManagedObjectContext"), QLatin1String(selector), QLatin1String(what),
                     error.message, error.description()));
        // The user learns that the records filed by these ids cannot be found.
        WFKManagedObjectContextAdditions::presentError(error);
        return nullptr;
    }
    auto table = std::make_unique<QHash<QString, T *>>();
    for (ManagedObject *record : records) {
        if (T *typed = qobject_cast<T *>(record))
            table->insert(record->primitiveValueForKey(QStringLiteral("uniqueId")).toString(), typed);
    }
    return table;
}

} // namespace

void WBRKManagedObjectContext::reset()
{
    ManagedObjectContext::reset();
    m_categories.reset();
    m_projects.reset();
}

void WBRKManagedObjectContext::resetWithEmptyInMemoryStores()
{
    reset();
    const std::shared_ptr<PersistentStoreCoordinator> coordinator = persistentStoreCoordinator();
    if (!coordinator)
        return;
    for (PersistentStore **store : { &m_primaryStore, &m_inMemoryStore }) {
        if (*store)
            coordinator->removePersistentStore(*store);
        *store = coordinator->addPersistentStore(PersistentStore::Type::InMemory, {});
    }
}

WBRKManagedObjectContext::WBRKManagedObjectContext(std::shared_ptr<PersistentStoreCoordinator> coordinator,
                                                   QObject *parent)
    : ManagedObjectContext(std::move(coordinator), parent)
{
}

WBRKManagedObjectContext::~WBRKManagedObjectContext()
{
    m_primaryStore = nullptr;
    m_inMemoryStore = nullptr;
}

bool WBRKManagedObjectContext::save(ObjectStoreError *error)
{
    if (m_saving) {
        const QString text = QStringLiteral("%1,%2 Recursive save of Managed Object Context. Save will not be done! you should save later!")
                                 .arg(QStringLiteral("WBRKManagedObjectContext"), QStringLiteral("save:"));
        log(text);
        return setError(error, ObjectStoreError::ManagedObjectContextLocking, text);
    }
    m_saving = true;
    // Cleared however the platform save ends, exceptions included.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_saving};
    return ManagedObjectContext::save(error);
}

void WBRKManagedObjectContext::deleteObject(ManagedObject *object)
{
    if (!object || object->isDeleted())
        return;
    ManagedObjectContext::deleteObject(object);
}

QHash<QString, WBRKCategory *> *WBRKManagedObjectContext::uniqueIdToCategories()
{
    if (!m_categories)
        m_categories = buildTable<WBRKCategory>(this, QStringLiteral("Category"), "uniqueIdToCategories", "category");
    return m_categories.get();
}

QHash<QString, ManagedObject *> *WBRKManagedObjectContext::uniqueIdToProjects()
{
    if (!m_projects)
        m_projects = buildTable<ManagedObject>(this, QStringLiteral("Project"), "uniqueIdToProjects", "project");
    return m_projects.get();
}
