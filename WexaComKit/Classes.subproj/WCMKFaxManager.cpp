#include "WCMKFaxManager.h"

WCMKFaxManager *WCMKFaxManager::sharedInstance()
{
    return sharedInstanceOf<WCMKFaxManager>(QStringLiteral("WCMKFaxManager"));
}

WCMKKindInfo WCMKFaxManager::kindInfo()
{
    WCMKKindInfo info = WCMKDocumentManager::kindInfo();
    info.managerClass = QStringLiteral("WCMKFaxManager");
    info.archivingError = QStringLiteral("Error in archiving WCMKfaxManager core node!");
    info.kindFolder = QStringLiteral("Faxes");
    info.previousFile = QStringLiteral("Faxes.plist");
    info.entity = QStringLiteral("Fax");
    info.personSet = QStringLiteral("Faxes");
    info.placeholder = QStringLiteral("Search Faxes");
    info.manyText = QStringLiteral("Multiple Faxes Selected");
    info.emptyText = QStringLiteral("No Fax Selected");
    info.editionController = QStringLiteral("WCMKFaxEditionController");
    info.filesInverse = QStringLiteral("faxes");
    info.documentRecipients = false;
    return info;
}

WCMKFaxManager::WCMKFaxManager()
    : WCMKDocumentManager(kindInfo())
{
}
