#pragma once

#include "WCMKDocumentManager.h"

class WCMKFaxManager : public WCMKDocumentManager
{
public:
    static WCMKFaxManager *sharedInstance();
    static WCMKKindInfo kindInfo();

private:
    friend class WCMKKindManager;
    WCMKFaxManager();
};
