#include "WCMKSmsManager.h"

WCMKSmsManager *WCMKSmsManager::sharedInstance()
{
    return sharedInstanceOf<WCMKSmsManager>(QStringLiteral("WCMKSmsManager"));
}

WCMKKindInfo WCMKSmsManager::kindInfo()
{
    WCMKKindInfo info;
    info.managerClass = QStringLiteral("WCMKSmsManager");
    info.kindFolder = QStringLiteral("Sms");
    info.previousFile = {};
    info.entity = QStringLiteral("Sms");
    info.personSet = QStringLiteral("Sms");
    info.placeholder = QStringLiteral("Search SMS");
    info.manyText = QStringLiteral("Multiple Sms Selected");
    info.emptyText = QStringLiteral("No Sms Selected");
    info.editionController = QStringLiteral("WCMKSmsEditionController");
    info.storeAlwaysSucceeds = true;
    info.clearsDataFlagOnSave = false;
    info.openProperty = QStringLiteral("REPRESENTED-FILE-PATH");
    info.durationProperty = QStringLiteral("");
    info.chatLogFile = false;
    return info;
}

WCMKSmsManager::WCMKSmsManager()
    : WCMKKindManager(kindInfo())
{
}
