#include "WEMKMailAppWrapper.h"

#include "WCMKCoreEmail.h"
#include "WCMKKindManager.h"

#include "platform/foundation/Log.h"

#include <QDesktopServices>
#include <QUrl>

using platform::Mailbox;

WEMKMailAppWrapper::WEMKMailAppWrapper()
    : m_store(platform::MailStore::fromConfiguration())
    , m_fromConfiguration(true)
{ }

WEMKMailAppWrapper::WEMKMailAppWrapper(platform::MailStore store)
    : m_store(std::move(store))
{ }

void WEMKMailAppWrapper::reload()
{
    QStringList roots;
    for (const platform::MailAccount &account : m_store.accounts())
        roots << account.path();
    m_store = m_fromConfiguration ? platform::MailStore::fromConfiguration() : platform::MailStore(roots);
}

QList<platform::MailAccount> WEMKMailAppWrapper::observableAccounts() const
{
    return m_store.accounts();
}

QList<Mailbox> WEMKMailAppWrapper::observableMailboxesForAccount(const platform::MailAccount &account) const
{
    QList<Mailbox> result;
    for (const Mailbox &mailbox : account.mailboxes()) {
        const Mailbox::Role role = mailbox.role();
        if (role == Mailbox::Role::Outbox || role == Mailbox::Role::Drafts || role == Mailbox::Role::Junk
            || role == Mailbox::Role::Trash)
            continue;
        if (mailbox.name().startsWith(QLatin1Char('.'))) {
            platform::log(QStringLiteral(
                "[WEMKMailAppWrapper observableMailboxesForAccount:] excluded mailbox (%1) at path:%2")
                              .arg(mailbox.displayName(), mailbox.fullPath()));
            continue;
        }
        result.append(mailbox);
    }
    return result;
}

Mailbox WEMKMailAppWrapper::mailboxForPath(const QString &path) const
{
    return m_store.mailboxForPath(path);
}

bool WEMKMailAppWrapper::isOutbox(const Mailbox &mailbox) const
{
    return mailbox.role() == Mailbox::Role::Sent;
}

bool WEMKMailAppWrapper::isInbox(const Mailbox &mailbox) const
{
    if (!mailbox.isValid() || !m_store.mailboxForPath(mailbox.fullPath()).isValid())
        return false;
    const Mailbox::Role role = mailbox.role();
    return role != Mailbox::Role::Sent && role != Mailbox::Role::Outbox && role != Mailbox::Role::Drafts
        && role != Mailbox::Role::Junk && role != Mailbox::Role::Trash;
}

bool WEMKMailAppWrapper::openWCMKEMailInMailApp(WCMKCoreEmail *record) const
{
    if (!record)
        return false;
    // There is no message URL scheme on this desktop: the message file itself
    // is handed over, and only when it is a plain document.
    const QString path = record->representedFilePath();
    if (path.isEmpty() || !WCMKKindManager::isSafeToOpen(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
