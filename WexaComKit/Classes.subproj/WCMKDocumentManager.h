#pragma once

#include "WCMKKindManager.h"

// Documents, shown to the user as mailings; also the base of the fax manager.
class WCMKDocumentManager : public WCMKKindManager
{
public:
    static WCMKDocumentManager *sharedInstance();
    static WCMKKindInfo kindInfo();
    bool validateMenuItem(QObject *) const { return true; }

protected:
    friend class WCMKKindManager;
    WCMKDocumentManager();
    explicit WCMKDocumentManager(WCMKKindInfo info) : WCMKKindManager(std::move(info)) {}
};
