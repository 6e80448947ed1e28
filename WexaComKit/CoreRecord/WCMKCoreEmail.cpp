#include "WCMKCoreEmail.h"

#include "WCMKRecordManager.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

WCMKRecordManagerProtocol *WCMKCoreEmail::kindManager() const
{
    return WCMKRecordManager::managerForSource(QStringLiteral("WCMKCoreEmail"));
}

const QHash<QString, QString> &WCMKCoreEmail::ownPropertyTable() const
{
    static const QHash<QString, QString> table{
        {kWCMKEmailAccountPathProperty, QStringLiteral("accountPath")},
        {kWCMKEmailMailboxPathProperty, QStringLiteral("mailboxPath")},
        {kWCMKEmailReceptionDateProperty, QStringLiteral("receptionDate")},
        {kWCMKEmailSendingDateProperty, QStringLiteral("sendingDate")},
        {kWCMKEmailRecipientsProperty, QStringLiteral("recipients")},
        {kWCMKEmailRecipientsNamesProperty, QStringLiteral("recipientNames")},
        {kWCMKEmailSenderNameProperty, QStringLiteral("senderName")},
        {kWCMKEmailSenderProperty, QStringLiteral("sender")},
        {kWCMKEmailFilesProperty, QStringLiteral("files")},
        {kWCMKEmailTextBodyProperty, QStringLiteral("textBody")},
        {kWCMKEmailHtmlBodyProperty, QStringLiteral("hmtlBody")},
        {kWCMKEmailTextFormatProperty, QStringLiteral("textFormat")},
        {kWCMKEmailHtmlFormatProperty, QStringLiteral("htmlFormat")},
        {kWCMKEmailCcProperty, QStringLiteral("cc")},
        {kWCMKEmailBccProperty, QStringLiteral("bcc")},
        {kWCMKEmailSendModeProperty, QStringLiteral("sendMode")},
        {kWCMKEmailEditionModeProperty, QStringLiteral("editionMode")},
        {kWCMKEmailEditionTextModeProperty, QStringLiteral("editionTextMode")},
        {kWCMKEmailInvitStatusProperty, QStringLiteral("invitStatus")},
    };
    return table;
}

void WCMKCoreEmail::setMessageID(const QString &messageID)
{
    const bool bracketed = messageID.startsWith(QLatin1Char('<')) || messageID.endsWith(QLatin1Char('>'));
    setValueForKey(bracketed ? messageID : QStringLiteral("<%1>").arg(messageID), QStringLiteral("comment"));
}

QString WCMKCoreEmail::mailboxPath() const
{
    platform::ManagedObject *mailbox = objectForKey(QStringLiteral("mailbox"));
    return mailbox ? mailbox->valueForKey(QStringLiteral("path")).toString() : QString();
}

void WCMKCoreEmail::setMailboxPath(const QString &path)
{
    if (platform::ManagedObject *mailbox = objectForKey(QStringLiteral("mailbox")))
        mailbox->setValueForKey(path, QStringLiteral("path"));
}

QVariant WCMKCoreEmail::computedValueForKey(const QString &key, bool *handled) const
{
    if (key == QLatin1String("mailboxPath") || key == QLatin1String("senderName")) {
        *handled = true;
        const QString text = key == QLatin1String("mailboxPath") ? mailboxPath() : senderName();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return WCMKCoreRecord::computedValueForKey(key, handled);
}

bool WCMKCoreEmail::setComputedValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("mailboxPath")) {
        setMailboxPath(value.toString());
        return true;
    }
    return WCMKCoreRecord::setComputedValueForKey(value, key);
}

QString WCMKCoreEmail::senderName() const
{
    platform::ManagedObject *from = sender();
    return from ? from->valueForKey(QStringLiteral("address")).toString() : QString();
}

QString WCMKCoreEmail::recipientsName() const
{
    QStringList names;
    for (platform::ManagedObject *row : recipients())
        names << row->valueForKey(QStringLiteral("address")).toString();
    if (names.isEmpty())
        return {};
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names.join(QStringLiteral(", "));
}

QString WCMKCoreEmail::summary() const
{
    return textOr(subject(), "No Subject");
}

QString WCMKCoreEmail::secondPartSummary() const
{
    const QString status = primitiveValueForKey(QStringLiteral("invitStatus")).toString();
    return status.isEmpty() ? QStringLiteral("") : WCMKLocalized(status);
}

QString WCMKCoreEmail::subPartSummary() const
{
    return QStringLiteral("From: %1\nTo: %2").arg(senderName(), recipientsName().isNull() ? QStringLiteral("") : recipientsName());
}

QUrl WCMKCoreEmail::quickLookURL() const
{
    const QString path = representedFilePath();
    return !path.isEmpty() && QFileInfo::exists(path) ? QUrl::fromLocalFile(path) : QUrl();
}
