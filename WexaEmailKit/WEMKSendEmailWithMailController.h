#pragma once

#include "WEMKSendEmailController.h"

#include <QByteArray>

#include <optional>

// Hands each e-mail to the user's mail program through xdg-email, where it
// opens as a new message for the user to send. Success means the hand-over
// worked; it says nothing about delivery.
class WEMKSendEmailWithMailController : public WEMKSendEmailController
{
    Q_OBJECT
public:
    using WEMKSendEmailController::WEMKSendEmailController;

    void sendEmail(std::shared_ptr<WCMKEmail> email) override;

    // The e-mail's message as a mail program receives it, in 7-bit ASCII,
    // put in *data (when given); or the error that stops the hand-over: the
    // message cannot be built (with what stopped it), or is not all ASCII.
    static std::optional<WEMKError> messageData(const WCMKEmail &email, QByteArray *data);

protected:
    void deliver(const std::shared_ptr<WCMKEmail> &email) override;
};
