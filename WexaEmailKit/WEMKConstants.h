#pragma once

#include <QString>

// Errors of the kit: this domain, code 0.
extern const QString kWEMKErrorDomain;

// What an SMTP exchange ended with: an error's failure reason.
extern const QString kWEMKSMTPConnectError;
extern const QString kWEMKSMTPSSLError;
extern const QString kWEMKSMTPAuthError;
extern const QString kWEMKSMTPServerDisconnected;
extern const QString kWEMKSMTPHeloError;
extern const QString kWEMKSMTPRecipientsRefused;
extern const QString kWEMKSMTPSenderRefused;
extern const QString kWEMKSMTPDataError;
extern const QString kWEMKSMTPUnknownError;

// Exported for observers of the mail store; the kit posts none of them.
extern const QString kWEMKInboxMessagesDidCompleteNotification;
extern const QString kWEMKOutboxMessagesDidCompleteNotification;
extern const QString kWEMKInboxMessagesWereAppendedNotification;
extern const QString kWEMKInboxMessagesWereDeletedNotification;
extern const QString kWEMKOutboxMessagesWereAppendedNotification;
