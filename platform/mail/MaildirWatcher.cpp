#include "platform/mail/MaildirWatcher.h"

#include <QFileSystemWatcher>
#include <QTimer>

namespace platform {

MaildirWatcher::MaildirWatcher(QObject *parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(250);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &MaildirWatcher::folderChanged);
    connect(m_timer, &QTimer::timeout, this, &MaildirWatcher::flush);
}

MaildirWatcher::~MaildirWatcher() = default;

int MaildirWatcher::debounceInterval() const
{
    return m_timer->interval();
}

void MaildirWatcher::setDebounceInterval(int milliseconds)
{
    m_timer->setInterval(qMax(0, milliseconds));
}

void MaildirWatcher::setMailboxes(const QList<Mailbox> &mailboxes)
{
    for (const QString &path : watchedMailboxes())
        removeMailbox(path);
    for (const Mailbox &mailbox : mailboxes)
        addMailbox(mailbox);
}

void MaildirWatcher::addMailbox(const Mailbox &mailbox)
{
    const QString path = mailbox.fullPath();
    if (!mailbox.isValid() || m_mailboxes.contains(path))
        return;
    // Watch first, then take the snapshot: a file delivered in between shows
    // up in the snapshot or in the next scan, never in neither.
    for (const char *sub : {"/cur", "/new"}) {
        const QString folder = path + QLatin1String(sub);
        if (m_watcher->addPath(folder))
            m_folderOwner.insert(folder, path);
        else
            m_unwatchable.insert(path);
    }
    m_mailboxes.insert(path, Watched{mailbox, snapshot(mailbox)});
}

void MaildirWatcher::removeMailbox(const QString &mailboxPath)
{
    if (m_mailboxes.remove(mailboxPath) == 0)
        return;
    m_unwatchable.remove(mailboxPath);
    for (const char *sub : {"/cur", "/new"}) {
        const QString folder = mailboxPath + QLatin1String(sub);
        m_watcher->removePath(folder);
        m_folderOwner.remove(folder);
    }
    m_dirty.remove(mailboxPath);
}

QStringList MaildirWatcher::unwatchableMailboxes() const
{
    QStringList paths(m_unwatchable.cbegin(), m_unwatchable.cend());
    paths.sort();
    return paths;
}

QStringList MaildirWatcher::watchedMailboxes() const
{
    return m_mailboxes.keys();
}

void MaildirWatcher::folderChanged(const QString &folder)
{
    const auto owner = m_folderOwner.constFind(folder);
    if (owner == m_folderOwner.constEnd())
        return;
    m_dirty.insert(*owner);
    m_timer->start(); // restarts: a burst of deliveries gives one scan
}

void MaildirWatcher::flush()
{
    m_timer->stop();
    const QSet<QString> dirty = std::exchange(m_dirty, {});
    for (const QString &path : dirty)
        rescan(path);
}

QHash<QString, MessageFile> MaildirWatcher::snapshot(const Mailbox &mailbox)
{
    QHash<QString, MessageFile> files;
    for (MessageFile &file : mailbox.messageFiles())
        files.insert(file.uniqueId, std::move(file));
    return files;
}

void MaildirWatcher::rescan(const QString &mailboxPath)
{
    auto it = m_mailboxes.find(mailboxPath);
    if (it == m_mailboxes.end())
        return;
    QHash<QString, MessageFile> now = snapshot(it->mailbox);
    QList<MessageFile> added, removed, renamed;
    for (auto f = now.cbegin(); f != now.cend(); ++f) {
        const auto before = it->files.constFind(f.key());
        if (before == it->files.constEnd())
            added.append(*f);
        else if (before->path != f->path)
            renamed.append(*f);
    }
    for (auto f = it->files.cbegin(); f != it->files.cend(); ++f) {
        if (!now.contains(f.key()))
            removed.append(*f);
    }
    it->files = std::move(now);
    // A folder that was removed and made again is watched anew.
    for (const char *sub : {"/cur", "/new"}) {
        const QString folder = mailboxPath + QLatin1String(sub);
        if (!m_watcher->directories().contains(folder) && m_watcher->addPath(folder))
            m_folderOwner.insert(folder, mailboxPath);
    }
    if (m_watcher->directories().contains(mailboxPath + QLatin1String("/cur"))
        && m_watcher->directories().contains(mailboxPath + QLatin1String("/new")))
        m_unwatchable.remove(mailboxPath);
    if (!removed.isEmpty())
        Q_EMIT messagesRemoved(mailboxPath, removed);
    if (!renamed.isEmpty())
        Q_EMIT messagesRenamed(mailboxPath, renamed);
    if (!added.isEmpty())
        Q_EMIT messagesAdded(mailboxPath, added);
}

} // namespace platform
