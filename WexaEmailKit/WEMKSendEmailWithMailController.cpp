#include "WEMKSendEmailWithMailController.h"

#include "WCMKEmail.h"
#include "WEMKRFC822.h"
#include "WEMKSendEmail.h"

#include <QPointer>

void WEMKSendEmailWithMailController::sendEmail(std::shared_ptr<WCMKEmail> email)
{
    enqueue(std::move(email));
}

std::optional<WEMKError> WEMKSendEmailWithMailController::messageData(const WCMKEmail &email, QByteArray *data)
{
    QString buildError;
    const QByteArray message = WEMKRFC822::createRFC822(email, &buildError);
    // What stopped the build tells the user more than a word on encodings.
    if (message.isEmpty())
        return WEMKError::make(WEMKErrorText::kNoRFC822,
            buildError.isEmpty() ? WEMKErrorText::kEncodingSuggestion : buildError);
    for (const char c : message) {
        if (uchar(c) > 0x7f)
            return WEMKError::make(WEMKErrorText::kNoASCII, WEMKErrorText::kEncodingSuggestion);
    }
    if (data)
        *data = message;
    return std::nullopt;
}

void WEMKSendEmailWithMailController::deliver(const std::shared_ptr<WCMKEmail> &email)
{
    // A message that cannot be built is not handed over.
    if (const std::optional<WEMKError> error = messageData(*email, nullptr))
        return finishCurrent(error);
    QPointer<WEMKSendEmailWithMailController> self = this;
    const bool started = WEMKSendEmail::sendUsingMailAppEmail(*email, false, this,
        [self](bool handedOver, const QString &detail) {
            if (!self)
                return;
            if (handedOver)
                self->finishCurrent(std::nullopt);
            else
                self->finishCurrent(WEMKError::make(WEMKErrorText::kCannotHandOver, detail));
        });
    if (!started)
        finishCurrent(WEMKError::make(WEMKErrorText::kCannotHandOver,
            QStringLiteral("Check that xdg-email is installed and that every address is a plain e-mail address.")));
}
