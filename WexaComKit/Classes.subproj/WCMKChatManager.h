#pragma once

#include "WCMKKindManager.h"

class WCMKChatManager : public WCMKKindManager
{
public:
    static WCMKChatManager *sharedInstance();
    static WCMKKindInfo kindInfo();

private:
    friend class WCMKKindManager;
    WCMKChatManager();
};
