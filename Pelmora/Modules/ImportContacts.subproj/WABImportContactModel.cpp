#include "WABImportContactModel.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <QDir>
#include <QFileInfo>

struct WABImportContactModel::Private
{
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<platform::ManagedObjectContext> context;
    platform::PersistentStore *primaryStore = nullptr;
};

WABImportContactModel *WABImportContactModel::sharedInstance()
{
    static WABImportContactModel *instance = new WABImportContactModel(defaultStorePath());
    return instance;
}

QString WABImportContactModel::defaultStorePath()
{
    return QDir(platform::paths::applicationSupportFolder()).filePath(QStringLiteral("ImportContact.coredata"));
}

std::shared_ptr<const platform::ManagedObjectModel> WABImportContactModel::managedObjectModel()
{
    static const auto model = [] {
        auto built = std::make_shared<platform::ManagedObjectModel>();
        QString problem;
        built->finish(&problem);
        return std::shared_ptr<const platform::ManagedObjectModel>(built);
    }();
    return model;
}

WABImportContactModel::WABImportContactModel(const QString &storePath, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    QDir().mkpath(QFileInfo(storePath).absolutePath());
    d->coordinator = std::make_shared<platform::PersistentStoreCoordinator>(managedObjectModel());
    platform::ObjectStoreError error;
    d->primaryStore = d->coordinator->addPersistentStore(platform::PersistentStore::Type::SQLite, storePath, &error);
    if (!d->primaryStore) {
        platform::AlertRequest request;
        request.messageText = error.message;
        platform::Alert::show(request, nullptr);
        platform::log(QStringLiteral("WABImportContactModel,init error when adding a persistent store:%1\n%2")
                          .arg(error.message, error.description()));
    }
    d->context = std::make_unique<platform::ManagedObjectContext>(d->coordinator);
}

WABImportContactModel::~WABImportContactModel() = default;

platform::ManagedObjectContext *WABImportContactModel::managedObjectContext() const { return d->context.get(); }

std::shared_ptr<platform::PersistentStoreCoordinator> WABImportContactModel::persistentStoreCoordinator() const
{
    return d->coordinator;
}

platform::PersistentStore *WABImportContactModel::primaryStore() const { return d->primaryStore; }
