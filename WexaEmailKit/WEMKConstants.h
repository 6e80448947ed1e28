#pragma once

#include <QString>

// Errors of the kit: this domain, code 0.
inline const QString kWEMKErrorDomain = QStringLiteral("com.norvale.WexEmailKit");

// What an SMTP exchange ended with: an error's failure reason.
inline const QString kWEMKSMTPConnectError = QStringLiteral("SMTPConnectError");
inline const QString kWEMKSMTPSSLError = QStringLiteral("SMTP SSL");
inline const QString kWEMKSMTPAuthError = QStringLiteral("SMTP Auth");
inline const QString kWEMKSMTPServerDisconnected = QStringLiteral("SMTPServerDisconnected");
inline const QString kWEMKSMTPHeloError = QStringLiteral("SMTPHeloError");
inline const QString kWEMKSMTPRecipientsRefused = QStringLiteral("SMTPRecipientsRefused");
inline const QString kWEMKSMTPSenderRefused = QStringLiteral("SMTPSenderRefused");
inline const QString kWEMKSMTPDataError = QStringLiteral("SMTPDataError");
inline const QString kWEMKSMTPUnknownError = QStringLiteral("UnkwnownError");

// Exported for observers of the mail store; the kit posts none of them.
inline const QString kWEMKInboxMessagesDidCompleteNotification = QStringLiteral("AsynchronousInboxMessagesDidComplete");
inline const QString kWEMKOutboxMessagesDidCompleteNotification = QStringLiteral("AsynchronousOutboxMessagesDidComplete");
inline const QString kWEMKInboxMessagesWereAppendedNotification = QStringLiteral("AsynchronousInboxMessagesWereAppended");
inline const QString kWEMKInboxMessagesWereDeletedNotification = QStringLiteral("AsynchronousInboxMessagesWereDeleted");
inline const QString kWEMKOutboxMessagesWereAppendedNotification = QStringLiteral("AsynchronousOutboxMessagesWereAppended");
