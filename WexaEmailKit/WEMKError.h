#pragma once

#include "WEMKConstants.h"

#include <QString>

// A failed send, as the delegate receives it.
struct WEMKError
{
    QString domain = kWEMKErrorDomain;
    int code = 0;
    QString failureReason;
    // Empty when there is none.
    QString recoverySuggestion;

    static WEMKError make(const QString &reason, const QString &suggestion = {})
    {
        WEMKError e;
        e.failureReason = reason;
        e.recoverySuggestion = suggestion;
        return e;
    }
};

// The fixed texts of the kit's errors.
namespace WEMKErrorText {
inline const QString kNoRFC822 = QStringLiteral("Can't create a valid RFC822 message!");
inline const QString kNoASCII = QStringLiteral("Can't create an ASCII Data Blob from the RFC822 message!");
inline const QString kEncodingSuggestion = QStringLiteral(
    "You should try another message encoding in the message window toolbar. Unicode (UTF-8) is recommended.");
inline const QString kCannotSendSMTP = QStringLiteral("Can't send message using SMTP!");
inline const QString kCannotHandOver = QStringLiteral("Can't hand the message over to the mail application!");
} // namespace WEMKErrorText
