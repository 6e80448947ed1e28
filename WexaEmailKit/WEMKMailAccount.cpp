#include "WEMKMailAccount.h"

#include "WMEKMailMailbox.h"

#include <QDir>

WEMKMailAccount::~WEMKMailAccount()
{
    // A mailbox someone still holds would otherwise point at freed memory.
    for (const std::shared_ptr<WMEKMailMailbox> &mailbox : std::as_const(m_mailboxes)) {
        if (mailbox->account() == this)
            mailbox->setAccount(nullptr);
    }
}

QString WEMKMailAccount::get(const QString &field) const
{
    QMutexLocker locker(&m_lock);
    return field;
}

void WEMKMailAccount::set(QString &field, const QString &value)
{
    QMutexLocker locker(&m_lock);
    field = value;
}

QString WEMKMailAccount::displayName() const { return get(m_displayName); }
void WEMKMailAccount::setDisplayName(const QString &v) { set(m_displayName, v); }
QString WEMKMailAccount::type() const { return get(m_type); }
void WEMKMailAccount::setType(const QString &v) { set(m_type, v); }
QString WEMKMailAccount::uniqueId() const { return get(m_uniqueId); }
void WEMKMailAccount::setUniqueId(const QString &v) { set(m_uniqueId, v); }
QString WEMKMailAccount::serverPathPrefix() const { return get(m_serverPathPrefix); }
void WEMKMailAccount::setServerPathPrefix(const QString &v) { set(m_serverPathPrefix, v); }
QString WEMKMailAccount::draftMailboxName() const { return get(m_draftMailboxName); }
void WEMKMailAccount::setDraftMailboxName(const QString &v) { set(m_draftMailboxName, v); }
QString WEMKMailAccount::junkMailboxName() const { return get(m_junkMailboxName); }
void WEMKMailAccount::setJunkMailboxName(const QString &v) { set(m_junkMailboxName, v); }
QString WEMKMailAccount::sentMailboxName() const { return get(m_sentMailboxName); }
void WEMKMailAccount::setSentMailboxName(const QString &v) { set(m_sentMailboxName, v); }
QString WEMKMailAccount::notesMailboxName() const { return get(m_notesMailboxName); }
void WEMKMailAccount::setNotesMailboxName(const QString &v) { set(m_notesMailboxName, v); }
QString WEMKMailAccount::deletedMailboxName() const { return get(m_deletedMailboxName); }
void WEMKMailAccount::setDeletedMailboxName(const QString &v) { set(m_deletedMailboxName, v); }
void WEMKMailAccount::setPath(const QString &v) { set(m_path, v); }

QString WEMKMailAccount::path() const
{
    const QString stored = get(m_path);
    if (stored == QLatin1String("~"))
        return QDir::homePath();
    if (stored.startsWith(QLatin1String("~/")))
        return QDir::homePath() + stored.mid(1);
    return stored;
}

std::shared_ptr<WMEKMailMailbox> WEMKMailAccount::addMailbox(const QString &pathComponent)
{
    auto mailbox = std::make_shared<WMEKMailMailbox>(pathComponent, this);
    QMutexLocker locker(&m_lock);
    m_mailboxes.append(mailbox);
    return mailbox;
}

QString WEMKMailAccount::mailboxPathExtensionForType(const QString &type)
{
    static const struct
    {
        const char *type;
        const char *extension;
    } table[] = {
        {"LocalAccount", "imapmbox"}, {"IMAPAccount", "imapmbox"}, {"POPAccount", "mbox"},
        {"iToolsAccount", "imapmbox"}, {"RSSAccount", "rssmbox"}, {"MailCalDAVAccount", "caldavmbox"},
    };
    for (const auto &entry : table) {
        if (type == QLatin1String(entry.type))
            return QLatin1String(entry.extension);
    }
    return QStringLiteral("mbox");
}

QString WEMKMailAccount::mailboxPathExtension() const
{
    return mailboxPathExtensionForType(type());
}

QSet<QString> WEMKMailAccount::invalidAccountTypes()
{
    return {QStringLiteral("RSSAccount"), QStringLiteral("MailCalDAVAccount")};
}
