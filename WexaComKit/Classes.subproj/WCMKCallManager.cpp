#include "WCMKCallManager.h"

WCMKCallManager *WCMKCallManager::sharedInstance()
{
    return sharedInstanceOf<WCMKCallManager>(QStringLiteral("WCMKCallManager"));
}

WCMKKindInfo WCMKCallManager::kindInfo()
{
    WCMKKindInfo info;
    info.managerClass = QStringLiteral("WCMKCallManager");
    info.kindFolder = QStringLiteral("Calls");
    info.previousFile = QStringLiteral("Calls.plist");
    info.entity = QStringLiteral("Call");
    info.personSet = QStringLiteral("Calls");
    info.placeholder = QStringLiteral("Search Phone Calls");
    info.manyText = QStringLiteral("Multiple Phone Calls Selected");
    info.emptyText = QStringLiteral("No Phone Call Selected");
    info.editionController = QStringLiteral("WCMKCallEditionController");
    info.storeAlwaysSucceeds = true;
    info.clearsDataFlagOnSave = false;
    info.openProperty = QStringLiteral("REPRESENTED-FILE-PATH");
    info.durationProperty = QStringLiteral("CALL-DURATION");
    info.chatLogFile = false;
    return info;
}

WCMKCallManager::WCMKCallManager()
    : WCMKKindManager(kindInfo())
{
}
