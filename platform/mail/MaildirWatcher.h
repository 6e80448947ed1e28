#pragma once

#include "platform/mail/Mailbox.h"
#include "platform/mail/MessageFile.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class QFileSystemWatcher;
class QTimer;

namespace platform {

// Follows the message files of the observed mailboxes: watches their cur/ and
// new/ folders and, once the folders have been quiet for the debounce
// interval, reports per mailbox the files that appeared and those that went
// away. Files are told apart by their Maildir unique name, so a message that
// a mail client moves from new/ to cur/ or whose flags change is reported as
// renamed, never as removed and added again. Files present when a mailbox
// starts being watched are not reported.
class MaildirWatcher : public QObject
{
    Q_OBJECT

public:
    explicit MaildirWatcher(QObject *parent = nullptr);
    ~MaildirWatcher() override;

    // Replaces the watched mailboxes.
    void setMailboxes(const QList<Mailbox> &mailboxes);
    void addMailbox(const Mailbox &mailbox);
    void removeMailbox(const QString &mailboxPath);
    QStringList watchedMailboxes() const;
    // The watched mailboxes one of whose folders could not be watched (gone,
    // unreadable, or the system's limit of watches reached): their new
    // messages are not reported.
    QStringList unwatchableMailboxes() const;

    int debounceInterval() const;
    void setDebounceInterval(int milliseconds);

    // Rescans the mailboxes that changed now, without waiting for the interval.
    void flush();

Q_SIGNALS:
    void messagesAdded(const QString &mailboxPath, const QList<platform::MessageFile> &files);
    void messagesRemoved(const QString &mailboxPath, const QList<platform::MessageFile> &files);
    void messagesRenamed(const QString &mailboxPath, const QList<platform::MessageFile> &files);

private:
    void folderChanged(const QString &folder);
    void rescan(const QString &mailboxPath);
    static QHash<QString, MessageFile> snapshot(const Mailbox &mailbox);

    struct Watched
    {
        Mailbox mailbox;
        QHash<QString, MessageFile> files; // by unique id
    };

    QFileSystemWatcher *m_watcher;
    QSet<QString> m_unwatchable;
    QTimer *m_timer;
    QHash<QString, Watched> m_mailboxes;   // by mailbox path
    QHash<QString, QString> m_folderOwner; // watched folder -> mailbox path
    QSet<QString> m_dirty;
};

} // namespace platform
