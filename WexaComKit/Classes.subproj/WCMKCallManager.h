#pragma once

#include "WCMKKindManager.h"

class WCMKCallManager : public WCMKKindManager
{
public:
    static WCMKCallManager *sharedInstance();
    static WCMKKindInfo kindInfo();

private:
    friend class WCMKKindManager;
    WCMKCallManager();
};
