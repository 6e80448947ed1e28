#include "MaildirFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/mail/MailAccount.h"
#include "platform/mail/MailStore.h"

#include <QDir>
#include <QFile>

using platform::MailAccount;
using platform::Mailbox;
using platform::MailStore;

namespace {

struct Listed
{
    QString relativePath;
    QString displayName;
    QString name;
    Mailbox::Role role;
};

QList<Listed> listed(const QList<Mailbox> &mailboxes)
{
    QList<Listed> out;
    for (const Mailbox &m : mailboxes)
        out.append({m.relativePath(), m.displayName(), m.name(), m.role()});
    return out;
}

bool operator==(const Listed &a, const Listed &b)
{
    return a.relativePath == b.relativePath && a.displayName == b.displayName && a.name == b.name && a.role == b.role;
}

void PrintTo(const Listed &l, std::ostream *os)
{
    *os << "{" << l.relativePath.toStdString() << ", " << l.displayName.toStdString() << ", "
        << l.name.toStdString() << ", " << int(l.role) << "}";
}

// A Maildir++ account (Courier/Dovecot) and a nested one (mbsync "SubFolders Verbatim").
struct Accounts : MaildirFixture
{
    Accounts()
    {
        makeMaildir("plus");
        makeMaildir("plus/.Sent");
        makeMaildir("plus/.Work");
        makeMaildir("plus/.Work.Clients");
        makeMaildir("plus/.Trash");
        QDir().mkpath(path("plus/.notmaildir"));     // no cur/new: not a mailbox
        QDir().mkpath(path("plus/courierimapkeywords"));

        QDir().mkpath(path("nested"));
        makeMaildir("nested/INBOX");
        makeMaildir("nested/Sent Messages");
        makeMaildir("nested/Work");
        makeMaildir("nested/Work/Clients");
        QDir().mkpath(path("nested/Archive"));       // a plain folder holding Maildirs
        makeMaildir("nested/Archive/2025");
        makeMaildir("nested/.hidden");               // hidden: never a nested mailbox
    }
};

} // namespace

TEST(MailAccount, ListsMaildirPlusPlusFolders)
{
    Accounts f;
    const MailAccount account(f.path("plus"));
    EXPECT_EQ(account.displayName(), "plus");
    const QList<Listed> expected = {
        {"", "Inbox", "INBOX", Mailbox::Role::Inbox},
        {".Sent", "Sent", "Sent", Mailbox::Role::Sent},
        {".Trash", "Trash", "Trash", Mailbox::Role::Trash},
        {".Work", "Work", "Work", Mailbox::Role::Other},
        {".Work.Clients", "Work/Clients", "Clients", Mailbox::Role::Other},
    };
    EXPECT_EQ(listed(account.maildirPlusPlusMailboxes()), expected);
    // The nested listing of a Maildir++ root has only the root.
    EXPECT_EQ(listed(account.nestedMailboxes()), QList<Listed>{expected.first()});
    EXPECT_EQ(account.maildirPlusPlusMailboxes().at(4).fullPath(), f.path("plus/.Work.Clients"));
}

TEST(MailAccount, ListsNestedMaildirs)
{
    Accounts f;
    const MailAccount account(f.path("nested"), "Personal");
    EXPECT_EQ(account.displayName(), "Personal");
    const QList<Listed> expected = {
        {"Archive/2025", "Archive/2025", "2025", Mailbox::Role::Other},
        {"INBOX", "INBOX", "INBOX", Mailbox::Role::Inbox},
        {"Sent Messages", "Sent Messages", "Sent Messages", Mailbox::Role::Sent},
        {"Work", "Work", "Work", Mailbox::Role::Other},
        {"Work/Clients", "Work/Clients", "Clients", Mailbox::Role::Other},
    };
    EXPECT_EQ(listed(account.nestedMailboxes()), expected);
    EXPECT_TRUE(account.maildirPlusPlusMailboxes().isEmpty()); // the root is no Maildir, ".hidden" is ignored
    EXPECT_EQ(listed(account.mailboxes()), expected);
}

TEST(MailAccount, MailboxForPathFindsOnlyExistingMailboxes)
{
    Accounts f;
    const MailAccount plus(f.path("plus"));
    const MailAccount nested(f.path("nested"));
    const struct
    {
        const MailAccount *account;
        QString path;
        QString relative; // empty QString() = no mailbox
        Mailbox::Layout layout;
    } cases[] = {
        {&plus, f.path("plus"), "", Mailbox::Layout::Root},
        {&plus, f.path("plus/.Work.Clients/"), ".Work.Clients", Mailbox::Layout::MaildirPlusPlus},
        {&nested, f.path("nested/Work/Clients"), "Work/Clients", Mailbox::Layout::Nested},
        {&nested, f.path("nested"), QString(), Mailbox::Layout::Root},          // not a Maildir
        {&nested, f.path("nested/Archive"), QString(), Mailbox::Layout::Root},  // a plain folder
        {&nested, f.path("nested/Missing"), QString(), Mailbox::Layout::Root},
        {&nested, f.path("nested/Work/cur"), QString(), Mailbox::Layout::Root},
        {&plus, f.path("nested/Work"), QString(), Mailbox::Layout::Root},       // another account
        {&plus, f.path("plus/../nested/Work"), QString(), Mailbox::Layout::Root},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        const Mailbox m = c.account->mailboxForPath(c.path);
        if (c.relative.isNull()) {
            EXPECT_FALSE(m.isValid());
            continue;
        }
        ASSERT_TRUE(m.isValid());
        EXPECT_EQ(m.relativePath(), c.relative);
        EXPECT_EQ(m.layout(), c.layout);
    }
    EXPECT_FALSE(QDir(f.path("nested/Missing")).exists()); // nothing was created
}

TEST(MailAccount, MailboxesBehindLinksAreNotListed)
{
    Accounts f;
    ASSERT_TRUE(QFile::link(f.path("nested/Work"), f.path("plus/.Linked")));
    ASSERT_TRUE(QFile::link(f.path("nested/Work"), f.path("nested/LinkedWork")));
    const MailAccount plus(f.path("plus"));
    const MailAccount nested(f.path("nested"));
    for (const Mailbox &m : plus.mailboxes() + nested.mailboxes())
        EXPECT_FALSE(m.relativePath().contains("Linked")) << qPrintable(m.relativePath());
    EXPECT_FALSE(plus.mailboxForPath(f.path("plus/.Linked")).isValid());
}

TEST(Mailbox, EnumeratesMessageFilesOfCurAndNew)
{
    MaildirFixture f;
    f.makeMaildir("box");
    f.write("box/cur/1772529300.M1.host:2,RS", "x");
    f.write("box/new/1772529301.M2.host", "x");
    f.write("box/new/42.emlx", "x");
    f.write("box/new/9.empty.emlx", "x");
    f.write("box/tmp/1772529302.M3.host", "x"); // still being delivered
    f.write("box/cur/.hidden", "x");
    QDir().mkpath(f.path("box/cur/folder"));
    ASSERT_TRUE(QFile::link(f.path("box/tmp/1772529302.M3.host"), f.path("box/cur/link:2,S")));

    const Mailbox box(f.path(), "box", Mailbox::Layout::Nested);
    QStringList found;
    for (const platform::MessageFile &file : box.messageFiles()) {
        found << QStringLiteral("%1|%2|%3|%4")
                     .arg(QFileInfo(file.path).fileName(), file.uniqueId)
                     .arg(int(file.flags))
                     .arg(file.isNew);
        EXPECT_EQ(file.mailboxPath, f.path("box"));
    }
    found.sort();
    EXPECT_EQ(found, (QStringList{"1772529300.M1.host:2,RS|1772529300.M1.host|3|0",
                                  "1772529301.M2.host|1772529301.M2.host|0|1", "42.emlx|42|0|1"}));
}

TEST(MailStore, FindsTheCommonRootsAndTheUserRoots)
{
    const QString home = QDir::homePath();
    MaildirFixture extra;
    extra.makeMaildir("Elsewhere");
    QDir().mkpath(home + "/Maildir/cur");
    QDir().mkpath(home + "/Maildir/new");
    const QString xdgMail = qEnvironmentVariable("XDG_DATA_HOME") + "/mail";
    QDir().mkpath(xdgMail + "/work/INBOX/cur");
    QDir().mkpath(xdgMail + "/work/INBOX/new");
    QDir().mkpath(xdgMail + "/gmail");
    ASSERT_TRUE(QFile::link(home + "/Maildir", home + "/Mail")); // the same store under two names

    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(QVariantList{extra.path("Elsewhere"), QStringLiteral("relative/ignored"),
                                    extra.path("Missing")},
                       QLatin1String(MailStore::additionalRootsKey));

    EXPECT_EQ(MailStore::defaultRoots(),
              (QStringList{home + "/Maildir", xdgMail + "/gmail", xdgMail + "/work", home + "/Mail"}));
    const MailStore store = MailStore::fromConfiguration();
    QStringList accounts;
    for (const MailAccount &a : store.accounts())
        accounts << a.path();
    EXPECT_EQ(accounts, (QStringList{home + "/Maildir", xdgMail + "/gmail", xdgMail + "/work", extra.path("Elsewhere")}));

    EXPECT_EQ(store.mailboxForPath(xdgMail + "/work/INBOX").displayName(), "INBOX");
    EXPECT_EQ(store.accountForPath(extra.path("Elsewhere/cur/1")).path(), extra.path("Elsewhere"));
    EXPECT_FALSE(store.accountForPath(extra.path("x")).isValid());

    defaults.removeObjectForKey(QLatin1String(MailStore::additionalRootsKey));
    QFile::remove(home + "/Mail");
    QDir(home + "/Maildir").removeRecursively();
    QDir(xdgMail).removeRecursively();
}

// A message the mail client renamed after it was recorded is found again by
// its Maildir unique name; it is lost only when that name is gone from the
// whole account.
TEST(MailStore, LocatesAMessageAfterTheMailClientRenamedIt)
{
    MaildirFixture fx;
    fx.makeMaildir("acct");
    fx.makeMaildir("acct/.Archive");
    fx.makeMaildir("other");
    const MailStore store({fx.path("acct"), fx.path("other")});
    const QString recorded = fx.path("acct/new/1700.host");

    struct Case
    {
        const char *name;
        const char *fileNow; // where the message lies now; nullptr: gone
        bool found;
    };
    const Case cases[] = {
        {"unchanged", "acct/new/1700.host", true},
        {"read: moved to cur/ with a flag", "acct/cur/1700.host:2,S", true},
        {"flagged again", "acct/cur/1700.host:2,FS", true},
        {"filed into another mailbox", "acct/.Archive/cur/1700.host:2,S", true},
        {"in another account only", "other/cur/1700.host:2,S", false},
        {"another message of the same prefix", "acct/cur/1700.hostname:2,S", false},
        {"deleted", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString now;
        if (c.fileNow)
            now = fx.write(QLatin1String(c.fileNow), MaildirFixture::simpleMessage());
        EXPECT_EQ(store.locateMessage(recorded), c.found ? now : QString());
        if (!now.isEmpty())
            QFile::remove(now);
    }
    EXPECT_TRUE(store.locateMessage(QString()).isEmpty());
}
