#pragma once

#include "platform/mail/MailAccount.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The user's mail store: the Maildir roots of the mail clients on this
// machine, each one account. By default the common locations that exist
// (~/Maildir, every folder of ~/.local/share/mail, ~/Mail), plus the roots the
// user adds in the preferences (user default additionalRootsKey, a list of paths).
class MailStore
{
public:
    static constexpr const char *additionalRootsKey = "MailStoreAdditionalRoots";

    // The common locations that exist, in the order above.
    static QStringList defaultRoots();
    // defaultRoots() followed by the user's own roots.
    static QStringList configuredRoots();
    // The store of configuredRoots().
    static MailStore fromConfiguration();

    MailStore() = default;
    // One account per existing folder; a folder named twice (also through a
    // link) gives one account, the first path kept.
    explicit MailStore(const QStringList &roots);

    QList<MailAccount> accounts() const { return m_accounts; }

    // The account whose root holds path; invalid when none does.
    MailAccount accountForPath(const QString &path) const;
    // The mailbox of that folder in one of the accounts; invalid when none.
    // Never creates anything.
    Mailbox mailboxForPath(const QString &path) const;

    // Finds a message file again after a mail client renamed it (a flag
    // change gives "<unique>:2,S" in place of "<unique>:2,", reading moves it
    // from new/ to cur/, filing moves it to another mailbox): the file at path
    // when it is still there, else the file with the same Maildir unique name
    // in cur/ or new/ of its own mailbox, else in any mailbox of its account.
    // Empty when that name is gone from the whole account.
    QString locateMessage(const QString &path) const;

    // Moves a message file into the trash of its account (see MaildirTrash).
    // Answers the file's new path, or empty with *error set.
    QString moveToTrash(const QString &messagePath, QString *error = nullptr) const;

private:
    QList<MailAccount> m_accounts;
};

} // namespace platform
