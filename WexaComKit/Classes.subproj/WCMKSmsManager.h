#pragma once

#include "WCMKKindManager.h"

class WCMKSmsManager : public WCMKKindManager
{
public:
    static WCMKSmsManager *sharedInstance();
    static WCMKKindInfo kindInfo();
    // Every item of the SMS edition's menus is enabled.
    bool validateMenuItem(QObject *) const { return true; }

private:
    friend class WCMKKindManager;
    WCMKSmsManager();
};
