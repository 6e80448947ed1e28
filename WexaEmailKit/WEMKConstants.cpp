#include "WEMKConstants.h"

#include "platform/foundation/EarlyConstant.h"

PELMORA_CONSTANT const QString kWEMKErrorDomain = QStringLiteral("com.norvale.WexEmailKit");
PELMORA_CONSTANT const QString kWEMKSMTPConnectError = QStringLiteral("SMTPConnectError");
PELMORA_CONSTANT const QString kWEMKSMTPSSLError = QStringLiteral("SMTP SSL");
PELMORA_CONSTANT const QString kWEMKSMTPAuthError = QStringLiteral("SMTP Auth");
PELMORA_CONSTANT const QString kWEMKSMTPServerDisconnected = QStringLiteral("SMTPServerDisconnected");
PELMORA_CONSTANT const QString kWEMKSMTPHeloError = QStringLiteral("SMTPHeloError");
PELMORA_CONSTANT const QString kWEMKSMTPRecipientsRefused = QStringLiteral("SMTPRecipientsRefused");
PELMORA_CONSTANT const QString kWEMKSMTPSenderRefused = QStringLiteral("SMTPSenderRefused");
PELMORA_CONSTANT const QString kWEMKSMTPDataError = QStringLiteral("SMTPDataError");
PELMORA_CONSTANT const QString kWEMKSMTPUnknownError = QStringLiteral("UnkwnownError");
PELMORA_CONSTANT const QString kWEMKInboxMessagesDidCompleteNotification = QStringLiteral("AsynchronousInboxMessagesDidComplete");
PELMORA_CONSTANT const QString kWEMKOutboxMessagesDidCompleteNotification = QStringLiteral("AsynchronousOutboxMessagesDidComplete");
PELMORA_CONSTANT const QString kWEMKInboxMessagesWereAppendedNotification = QStringLiteral("AsynchronousInboxMessagesWereAppended");
PELMORA_CONSTANT const QString kWEMKInboxMessagesWereDeletedNotification = QStringLiteral("AsynchronousInboxMessagesWereDeleted");
PELMORA_CONSTANT const QString kWEMKOutboxMessagesWereAppendedNotification = QStringLiteral("AsynchronousOutboxMessagesWereAppended");
