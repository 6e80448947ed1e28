#pragma once

#include "WCMKKindManager.h"

class WCMKChatManager : public WCMKKindManager
{
public:
    static WCMKChatManager *sharedInstance();
    static WCMKKindInfo kindInfo();

    // Previews the chat's transcript in the program's preview window, the
    // active window keeping the keyboard, or closes that window when it is
    // shown. Beeps without a record; does
    // nothing for a chat whose transcript file is gone. Answers whether the
    // window was shown or closed.
    bool quickLookRecord(WCMKCoreRecord *record);

private:
    friend class WCMKKindManager;
    WCMKChatManager();
};
