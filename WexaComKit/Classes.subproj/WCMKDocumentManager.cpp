#include "WCMKDocumentManager.h"

WCMKDocumentManager *WCMKDocumentManager::sharedInstance()
{
    return sharedInstanceOf<WCMKDocumentManager>(QStringLiteral("WCMKDocumentManager"));
}

WCMKKindInfo WCMKDocumentManager::kindInfo()
{
    WCMKKindInfo info;
    info.managerClass = QStringLiteral("WCMKDocumentManager");
    info.kindFolder = QStringLiteral("Documents");
    info.previousFile = QStringLiteral("Documents.plist");
    info.entity = QStringLiteral("Document");
    info.personSet = QStringLiteral("Documents");
    info.placeholder = QStringLiteral("Search Mailings");
    info.manyText = QStringLiteral("Multiple Mailings Selected");
    info.emptyText = QStringLiteral("No Mailing Selected");
    info.editionController = QStringLiteral("WCMKDocumentEditionController");
    info.storeAlwaysSucceeds = false;
    info.clearsDataFlagOnSave = true;
    info.filesInverse = QStringLiteral("documents");
    info.documentRecipients = true;
    return info;
}

WCMKDocumentManager::WCMKDocumentManager()
    : WCMKKindManager(kindInfo())
{
}
