#pragma once

#include "WEMKSendEmailController.h"

// Hands each e-mail to the user's mail program through xdg-email, where it
// opens as a new message for the user to send. Success means the hand-over
// worked; it says nothing about delivery.
class WEMKSendEmailWithMailController : public WEMKSendEmailController
{
    Q_OBJECT
public:
    using WEMKSendEmailController::WEMKSendEmailController;

    void sendEmail(std::shared_ptr<WCMKEmail> email) override;

protected:
    void deliver(const std::shared_ptr<WCMKEmail> &email) override;
};
