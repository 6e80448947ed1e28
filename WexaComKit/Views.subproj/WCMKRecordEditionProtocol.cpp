#include "WCMKRecordEditionProtocol.h"

#include "WCMKRecordManager.h"

platform::ManagedObjectContext *WCMKRecordEditionProtocol::managedObjectContext() const
{
    return WCMKRecordManager::sharedInstance()->managedObjectContext();
}

std::shared_ptr<const platform::ManagedObjectModel> WCMKRecordEditionProtocol::managedObjectModel() const
{
    return WCMKRecordManager::sharedInstance()->managedObjectModel();
}

std::shared_ptr<platform::PersistentStoreCoordinator> WCMKRecordEditionProtocol::persistentStoreCoordinator() const
{
    return WCMKRecordManager::sharedInstance()->persistentStoreCoordinator();
}
