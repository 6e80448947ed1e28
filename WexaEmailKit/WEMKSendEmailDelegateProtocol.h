#pragma once

#include "WEMKError.h"

class WCMKEmail;
class WEMKSendEmailController;

// What a send controller tells its delegate, on the thread that called
// sendEmail: first messageServerWillSendEmail, then exactly one of the other two.
class WEMKSendEmailDelegateProtocol
{
public:
    virtual ~WEMKSendEmailDelegateProtocol() = default;
    virtual void messageServerWillSendEmail(WEMKSendEmailController *server, const WCMKEmail &email) = 0;
    virtual void messageServerDidSendEmail(WEMKSendEmailController *server, const WCMKEmail &email) = 0;
    virtual void messageServerDidFailWithError(WEMKSendEmailController *server, const WEMKError &error) = 0;
};
