#include "WCMKRecordEditionProtocol.h"

#include "WCMKRecordManager.h"

platform::ManagedObjectContext *WCMKRecordEditionProtocol::managedObjectContext() const
{
    return WCMKRecordManager::sharedInstance()->managedObjectContext();
}
