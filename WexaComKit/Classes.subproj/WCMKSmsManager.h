#pragma once

#include "WCMKKindManager.h"

class WCMKSmsManager : public WCMKKindManager
{
public:
    static WCMKSmsManager *sharedInstance();
    static WCMKKindInfo kindInfo();

private:
    friend class WCMKKindManager;
    WCMKSmsManager();
};
