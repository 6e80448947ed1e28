#pragma once

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <memory>

class WMEKMailMailbox;

// A plain model of a mail account of the kind a mail client keeps: its folder,
// type and special mailbox names. The account owns its mailboxes; the kit
// itself makes none. Thread-safe field by field.
class WEMKMailAccount
{
public:
    WEMKMailAccount() = default;
    ~WEMKMailAccount();
    WEMKMailAccount(const WEMKMailAccount &) = delete;
    WEMKMailAccount &operator=(const WEMKMailAccount &) = delete;

    QString displayName() const;
    void setDisplayName(const QString &value);
    // With a leading "~" expanded to the home folder.
    QString path() const;
    void setPath(const QString &value);
    QString type() const;
    void setType(const QString &value);
    QString uniqueId() const;
    void setUniqueId(const QString &value);
    QString serverPathPrefix() const;
    void setServerPathPrefix(const QString &value);
    QString draftMailboxName() const;
    void setDraftMailboxName(const QString &value);
    QString junkMailboxName() const;
    void setJunkMailboxName(const QString &value);
    QString sentMailboxName() const;
    void setSentMailboxName(const QString &value);
    QString notesMailboxName() const;
    void setNotesMailboxName(const QString &value);
    QString deletedMailboxName() const;
    void setDeletedMailboxName(const QString &value);

    const QList<std::shared_ptr<WMEKMailMailbox>> &mailboxes() const { return m_mailboxes; }
    // Makes a mailbox of this account, keeps it and answers it.
    std::shared_ptr<WMEKMailMailbox> addMailbox(const QString &pathComponent);

    // The extension of the account's mailbox folders, by type.
    QString mailboxPathExtension() const;
    static QString mailboxPathExtensionForType(const QString &type);
    static QSet<QString> invalidAccountTypes();

private:
    QString get(const QString &field) const;
    void set(QString &field, const QString &value);

    mutable QMutex m_lock;
    QString m_displayName, m_path, m_type, m_uniqueId, m_serverPathPrefix;
    QString m_draftMailboxName, m_junkMailboxName, m_sentMailboxName, m_notesMailboxName, m_deletedMailboxName;
    QList<std::shared_ptr<WMEKMailMailbox>> m_mailboxes;
};
