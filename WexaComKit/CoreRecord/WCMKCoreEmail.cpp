#include "WCMKCoreEmail.h"

#include "WCMKContactSource.h"
#include "WCMKCoreEmailPerson.h"
#include "WCMKRecordManager.h"
#include "WCMKRecordText.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

WCMKCoreEmail *WCMKCoreEmail::insertNewEmail(platform::ManagedObjectContext *context, const QString &forcedUniqueId)
{
    auto *email = context ? context->insertNewObject<WCMKCoreEmail>(QStringLiteral("Email")) : nullptr;
    if (email && !forcedUniqueId.isEmpty())
        email->setUniqueId(forcedUniqueId);
    return email;
}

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

namespace {

QString addressOf(const platform::ManagedObject *row)
{
    return row ? row->valueForKey(QStringLiteral("address")).toString() : QString();
}

// The name of the contact owning the address row, or the address itself
// when no contact owns it or the contact has no name.
QString nameOrAddress(const WCMKCoreEmailPerson *row, const QString &uniqueId)
{
    const QString name = uniqueId.isEmpty() ? QString() : WCMKContactSource::shared()->displayName(uniqueId);
    if (name.isEmpty() || name == platform::localizedString(QStringLiteral("No Name"), QStringLiteral("WCKStrings")))
        return addressOf(row);
    return name;
}

QString sortedAndJoined(QStringList texts)
{
    std::sort(texts.begin(), texts.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return texts.join(QStringLiteral(", "));
}

} // namespace

QString WCMKCoreEmail::senderName() const
{
    auto *from = qobject_cast<WCMKCoreEmailPerson *>(sender());
    return from ? nameOrAddress(from, from->uniqueId()) : addressOf(sender());
}

QString WCMKCoreEmail::recipientsName() const
{
    const QList<platform::ManagedObject *> rows = recipients();
    if (rows.isEmpty())
        return {};
    QStringList texts;
    QSet<QString> contactsSeen;
    for (platform::ManagedObject *row : rows) {
        auto *person = qobject_cast<WCMKCoreEmailPerson *>(row);
        const QString id = person ? person->uniqueId() : QString();
        if (id.isEmpty()) {
            texts << addressOf(row);
            continue;
        }
        // A contact reached through several of its addresses is named once.
        if (contactsSeen.contains(id))
            continue;
        contactsSeen.insert(id);
        texts << nameOrAddress(person, id);
    }
    if (texts.isEmpty())
        return {};
    return sortedAndJoined(texts);
}

QString WCMKCoreEmail::recipientAddresses() const
{
    QStringList addresses;
    for (platform::ManagedObject *row : recipients())
        addresses << addressOf(row);
    return sortedAndJoined(addresses);
}

QString WCMKCoreEmail::summary() const
{
    return textOr(subject(), "No Subject");
}

QString WCMKCoreEmail::secondPartSummary() const
{
    const QString status = invitStatus();
    return status.isEmpty() ? QStringLiteral("") : WCMKLocalized(status);
}

QString WCMKCoreEmail::subPartSummary() const
{
    return WCMKRecordText::localized("From: %@\nTo: %@").arg(addressOf(sender()), recipientAddresses());
}

QUrl WCMKCoreEmail::quickLookURL() const
{
    const QString path = representedFilePath();
    return !path.isEmpty() && QFileInfo::exists(path) ? QUrl::fromLocalFile(path) : QUrl();
}
