#include "WEMKSendEmailWithMailController.h"

#include "WCMKEmail.h"
#include "WEMKRFC822.h"
#include "WEMKSendEmail.h"

#include <QPointer>

void WEMKSendEmailWithMailController::sendEmail(std::shared_ptr<WCMKEmail> email)
{
    enqueue(std::move(email));
}

void WEMKSendEmailWithMailController::deliver(const std::shared_ptr<WCMKEmail> &email)
{
    // A message that cannot be built is not handed over.
    QString buildError;
    const QByteArray message = WEMKRFC822::createRFC822(*email, &buildError);
    if (message.isEmpty())
        return finishCurrent(WEMKError::make(WEMKErrorText::kNoRFC822, WEMKErrorText::kEncodingSuggestion));
    for (const char c : message) {
        if (uchar(c) > 0x7f)
            return finishCurrent(WEMKError::make(WEMKErrorText::kNoASCII, WEMKErrorText::kEncodingSuggestion));
    }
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
