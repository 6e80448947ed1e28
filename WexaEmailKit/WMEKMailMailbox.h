#pragma once

#include <QMutex>
#include <QString>

class WEMKMailAccount;

// A mailbox of a WEMKMailAccount: its folder name inside the account. It does
// not keep its account alive; a mailbox of an account's own list forgets the
// account when the account goes.
class WMEKMailMailbox
{
public:
    WMEKMailMailbox(const QString &pathComponent, WEMKMailAccount *account);

    QString pathComponent() const;
    // Also sets the name: the component without its extension.
    void setPathComponent(const QString &pathComponent);
    QString name() const;
    void setName(const QString &name);
    WEMKMailAccount *account() const;
    void setAccount(WEMKMailAccount *account);

    // "INBOX" and "Sent Messages" show their account's name (none without an account).
    QString displayName() const;
    // INBOX: <account folder>/<component>; any other: <account folder>/<server
    // prefix>/<component>. No extension is added.
    QString fullPath() const;

    // "Work.mbox" and "Work.mbox/" -> "Work"; a leading dot is no extension.
    static QString withoutExtension(const QString &component);

private:
    mutable QMutex m_lock;
    QString m_pathComponent;
    QString m_name;
    WEMKMailAccount *m_account = nullptr;
};

// The order of two texts with runs of digits compared by value ("Box 2"
// before "Box 10"): negative, zero or positive.
int WEMKNumericCompare(const QString &receiver, const QString &other);
