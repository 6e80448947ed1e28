#include "WABPJHistoryModel.h"

#include "PJHistoryManagedObject.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <QFile>

#include <mutex>

using namespace platform;
using namespace Qt::StringLiterals;

struct WABPJHistoryModel::Private
{
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    std::unique_ptr<ManagedObjectContext> context;
    PersistentStore *store = nullptr;
};

namespace {

void presentError(const ObjectStoreError &error)
{
    runInformationalAlert(error.description(), QString());
}

} // namespace

WABPJHistoryModel *WABPJHistoryModel::sharedInstance()
{
    static std::once_flag once;
    static WABPJHistoryModel *shared = nullptr;
    std::call_once(once, [] { shared = new WABPJHistoryModel; });
    return shared;
}

QString WABPJHistoryModel::defaultPath()
{
    return paths::applicationSupportFolder() + u"/PJHistory.coredata"_s;
}

std::shared_ptr<const ManagedObjectModel> WABPJHistoryModel::managedObjectModel()
{
    static const std::shared_ptr<const ManagedObjectModel> model = [] {
        auto m = std::make_shared<ManagedObjectModel>();
        auto entity = m->addEntity(u"PJHistory"_s);
        const auto text = [&](const char *name) {
            entity.addAttribute({.name = QLatin1String(name), .type = AttributeType::String});
        };
        const auto integer = [&](const char *name) {
            entity.addAttribute({.name = QLatin1String(name), .type = AttributeType::Integer64});
        };
        const auto boolean = [&](const char *name) {
            entity.addAttribute({.name = QLatin1String(name), .type = AttributeType::Boolean});
        };
        text("name");
        integer("searchtype");
        entity.addAttribute({.name = u"uniqueId"_s, .type = AttributeType::String, .indexed = true});
        for (const char *name : {"firstname", "lastname", "business", "activity", "street", "zip", "city", "state",
                                 "country"})
            text(name);
        integer("numberresults");
        entity.addAttribute({.name = u"searchdate"_s, .type = AttributeType::Date});
        integer("status");
        boolean("selectable");
        boolean("editable");
        text("search");
        text("moreresultsurl");
        boolean("restricted");
        m->registerClass<PJHistoryManagedObject>(u"PJHistory"_s);
        QString problem;
        if (!m->finish(&problem))
            qFatal("PJHistory model: %s", qPrintable(problem));
        return std::shared_ptr<const ManagedObjectModel>(m);
    }();
    return model;
}

WABPJHistoryModel::WABPJHistoryModel(const QString &path)
    : d(std::make_unique<Private>())
{
    const QString file = path.isEmpty() ? defaultPath() : path;
    const bool existed = QFile::exists(file);
    d->coordinator = std::make_shared<PersistentStoreCoordinator>(managedObjectModel());
    d->context = std::make_unique<ManagedObjectContext>(d->coordinator);
    ObjectStoreError error;
    d->store = d->coordinator->addPersistentStore(PersistentStore::Type::SQLite, file, &error);
    if (!d->store) {
        presentError(error);
        log(u"WABPJHistoryModel,init error when adding a persistent store:%1"_s.arg(error.description()));
        return;
    }
    if (!existed) {
        const auto fixed = [this](const QString &name, bool selectable, qint64 type) {
            auto *entry = d->context->insertNewObject<PJHistoryManagedObject>(u"PJHistory"_s);
            entry->setValueForKey(name, u"name"_s);
            entry->setValueForKey(selectable, u"selectable"_s);
            entry->setValueForKey(false, u"editable"_s);
            entry->setSearchtype(type);
        };
        fixed(u"Search"_s, true, PJHistoryManagedObject::SearchEntry);
        fixed(u"Separator"_s, false, PJHistoryManagedObject::SeparatorEntry);
    }
    // A run cannot outlive the program: an entry still marked searching
    // was cut short by a quit, and would otherwise never be refreshed or
    // removed.
    for (PJHistoryManagedObject *entry : arrangedEntries()) {
        if (entry->status() == PJHistoryManagedObject::Searching)
            entry->setStatus(PJHistoryManagedObject::Finished);
    }
    if (d->context->hasChanges())
        save();
}

WABPJHistoryModel::~WABPJHistoryModel() = default;

ManagedObjectContext *WABPJHistoryModel::managedObjectContext() const { return d->context.get(); }
std::shared_ptr<PersistentStoreCoordinator> WABPJHistoryModel::persistentStoreCoordinator() const
{
    return d->coordinator;
}
PersistentStore *WABPJHistoryModel::primaryStore() const { return d->store; }
bool WABPJHistoryModel::isOpen() const { return d->store != nullptr; }

QList<PJHistoryManagedObject *> WABPJHistoryModel::arrangedEntries() const
{
    FetchRequest request(u"PJHistory"_s);
    request.sortDescriptors = {SortDescriptor(u"searchtype"_s, true), SortDescriptor(u"searchdate"_s, true)};
    QList<PJHistoryManagedObject *> entries;
    for (ManagedObject *object : d->context->executeFetchRequest(request)) {
        if (auto *entry = qobject_cast<PJHistoryManagedObject *>(object))
            entries.append(entry);
    }
    return entries;
}

PJHistoryManagedObject *WABPJHistoryModel::pjHistoryObjectForUniqueId(const QString &uniqueId) const
{
    FetchRequest request(u"PJHistory"_s, Predicate::predicateWithFormat(u"uniqueId == %@"_s, {uniqueId}));
    ObjectStoreError error;
    const QList<ManagedObject *> found = d->context->executeFetchRequest(request, &error);
    if (error.isError()) {
        presentError(error);
        log(u"WABPJHistoryModel,pjHistoryObjectForUniqueId: error during fetch:%1"_s.arg(error.description()));
        return nullptr;
    }
    return found.isEmpty() ? nullptr : qobject_cast<PJHistoryManagedObject *>(found.last());
}

PJHistoryManagedObject *WABPJHistoryModel::insertSearch()
{
    auto *entry = d->context->insertNewObject<PJHistoryManagedObject>(u"PJHistory"_s);
    entry->setStatus(PJHistoryManagedObject::Finished);
    return entry;
}

void WABPJHistoryModel::deleteEntries(const QList<PJHistoryManagedObject *> &entries)
{
    for (PJHistoryManagedObject *entry : entries)
        d->context->deleteObject(entry);
}

bool WABPJHistoryModel::save()
{
    ObjectStoreError error;
    if (d->context->save(&error))
        return true;
    presentError(error);
    return false;
}
