// Mail accounts and mailboxes, the mailbox roles of the mail store, and the
// template list file.

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKConstants.h"
#include "WEMKEmailTemplateManager.h"
#include "WEMKMailAccount.h"
#include "WEMKMailAppWrapper.h"
#include "WMEKMailMailbox.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/mail/MailStore.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MailAccountModel, MailboxPathsAndNames)
{
    WEMKMailAccount account;
    account.setDisplayName(QStringLiteral("Work"));
    account.setPath(QStringLiteral("~/Mail/work"));
    account.setServerPathPrefix(QStringLiteral("INBOX.folders"));
    const QString root = QDir::homePath() + QStringLiteral("/Mail/work");
    EXPECT_EQ(account.path(), root);

    const struct
    {
        QString component;
        QString name;
        QString displayName;
        QString fullPath;
    } cases[] = {
        {QStringLiteral("INBOX"), QStringLiteral("INBOX"), QStringLiteral("Work"), root + QStringLiteral("/INBOX")},
        {QStringLiteral("INBOX.mbox"), QStringLiteral("INBOX"), QStringLiteral("Work"), root + QStringLiteral("/INBOX.mbox")},
        {QStringLiteral("Sent Messages.imapmbox"), QStringLiteral("Sent Messages"), QStringLiteral("Work"),
            root + QStringLiteral("/INBOX.folders/Sent Messages.imapmbox")},
        {QStringLiteral("Clients.2026.mbox"), QStringLiteral("Clients.2026"), QStringLiteral("Clients.2026"),
            root + QStringLiteral("/INBOX.folders/Clients.2026.mbox")},
        {QStringLiteral(".hidden"), QStringLiteral(".hidden"), QStringLiteral(".hidden"), root + QStringLiteral("/INBOX.folders/.hidden")},
        {QStringLiteral("Archive.mbox/"), QStringLiteral("Archive"), QStringLiteral("Archive"),
            root + QStringLiteral("/INBOX.folders/Archive.mbox")},
    };
    for (const auto &c : cases) {
        const std::shared_ptr<WMEKMailMailbox> mailbox = account.addMailbox(c.component);
        EXPECT_EQ(mailbox->name(), c.name) << c.component.toStdString();
        EXPECT_EQ(mailbox->displayName(), c.displayName) << c.component.toStdString();
        EXPECT_EQ(mailbox->fullPath(), c.fullPath) << c.component.toStdString();
        EXPECT_EQ(mailbox->account(), &account);
    }
    EXPECT_EQ(account.mailboxes().size(), 6);

    // An account without a folder or prefix gives paths relative to nothing
    // more, never paths from the root of the disk.
    WEMKMailAccount bare;
    EXPECT_EQ(bare.addMailbox(QStringLiteral("INBOX"))->fullPath(), QStringLiteral("INBOX"));
    EXPECT_EQ(bare.addMailbox(QStringLiteral("Work.mbox"))->fullPath(), QStringLiteral("Work.mbox"));
    bare.setPath(QStringLiteral("/"));
    EXPECT_EQ(bare.mailboxes().first()->fullPath(), QStringLiteral("/INBOX"));

    // Without its account a mailbox has no folder, and the two mailboxes that
    // show the account's name show none; the others keep their own.
    for (const char *component : {"INBOX", "Sent Messages.imapmbox", "Work.mbox"}) {
        WMEKMailMailbox orphan(QLatin1String(component), nullptr);
        const bool named = orphan.name() == QLatin1String("Work");
        EXPECT_EQ(orphan.displayName(), named ? QStringLiteral("Work") : QString()) << component;
        EXPECT_TRUE(orphan.fullPath().isEmpty()) << component;
    }
}

TEST(MailAccountModel, AMailboxHeldPastItsAccountForgetsIt)
{
    std::shared_ptr<WMEKMailMailbox> inbox;
    std::shared_ptr<WMEKMailMailbox> moved;
    WEMKMailAccount other;
    other.setDisplayName(QStringLiteral("Other"));
    other.setPath(QStringLiteral("/mail/other"));
    {
        WEMKMailAccount account;
        account.setDisplayName(QStringLiteral("Work"));
        account.setPath(QStringLiteral("/mail/work"));
        inbox = account.addMailbox(QStringLiteral("INBOX"));
        moved = account.addMailbox(QStringLiteral("Sent Messages"));
        moved->setAccount(&other);
        EXPECT_EQ(inbox->fullPath(), QStringLiteral("/mail/work/INBOX"));
    }
    EXPECT_EQ(inbox->account(), nullptr);
    EXPECT_TRUE(inbox->displayName().isEmpty());
    EXPECT_TRUE(inbox->fullPath().isEmpty());
    EXPECT_EQ(inbox->name(), QStringLiteral("INBOX"));
    // One given to another account keeps that one.
    EXPECT_EQ(moved->account(), &other);
    EXPECT_EQ(moved->displayName(), QStringLiteral("Other"));
}

TEST(MailAccountModel, ExtensionsByTypeAndInvalidTypes)
{
    const struct
    {
        const char *type;
        const char *extension;
    } cases[] = {
        {"LocalAccount", "imapmbox"}, {"IMAPAccount", "imapmbox"}, {"POPAccount", "mbox"}, {"iToolsAccount", "imapmbox"},
        {"RSSAccount", "rssmbox"}, {"MailCalDAVAccount", "caldavmbox"}, {"ExchangeAccount", "mbox"}, {"", "mbox"},
    };
    for (const auto &c : cases) {
        WEMKMailAccount account;
        account.setType(QLatin1String(c.type));
        EXPECT_EQ(account.mailboxPathExtension(), QLatin1String(c.extension)) << c.type;
    }
    EXPECT_EQ(WEMKMailAccount::invalidAccountTypes(), (QSet<QString>{QStringLiteral("RSSAccount"), QStringLiteral("MailCalDAVAccount")}));
    EXPECT_EQ(kWEMKInboxMessagesWereAppendedNotification, QStringLiteral("AsynchronousInboxMessagesWereAppended"));
}

TEST(MailAccountModel, NumericCompare)
{
    const struct
    {
        QString a;
        QString b;
        int order;
    } cases[] = {
        {QStringLiteral("Box 2"), QStringLiteral("Box 10"), -1},
        {QStringLiteral("Box 10"), QStringLiteral("Box 2"), 1},
        {QStringLiteral("Box 007"), QStringLiteral("Box 7"), 0},
        {QStringLiteral("a"), QStringLiteral("b"), -1},
        {QStringLiteral("Box"), QStringLiteral("Box 1"), -1},
        {QStringLiteral("B"), QStringLiteral("a"), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WEMKNumericCompare(c.a, c.b), c.order) << c.a.toStdString() << " / " << c.b.toStdString();
}

TEST(MailStoreRoles, InboxAndOutboxOfTheMaildirs)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Mail"));
    for (const QString &folder : {QString(), QStringLiteral("/.Sent"), QStringLiteral("/.Drafts"), QStringLiteral("/.Junk"),
             QStringLiteral("/.Trash"), QStringLiteral("/.Work"), QStringLiteral("/Archive")}) {
        QDir().mkpath(root + folder + QStringLiteral("/cur"));
        QDir().mkpath(root + folder + QStringLiteral("/new"));
    }
    WEMKMailAppWrapper wrapper{platform::MailStore(QStringList{root})};
    const struct
    {
        QString path;
        bool inbox;
        bool outbox;
    } cases[] = {
        {root, true, false},
        {root + QStringLiteral("/.Sent"), false, true},
        {root + QStringLiteral("/.Drafts"), false, false},
        {root + QStringLiteral("/.Junk"), false, false},
        {root + QStringLiteral("/.Trash"), false, false},
        {root + QStringLiteral("/.Work"), true, false},
        {root + QStringLiteral("/Archive"), true, false},
    };
    for (const auto &c : cases) {
        const platform::Mailbox mailbox = wrapper.mailboxForPath(c.path);
        ASSERT_TRUE(mailbox.isValid()) << c.path.toStdString();
        EXPECT_EQ(wrapper.isInbox(mailbox), c.inbox) << c.path.toStdString();
        EXPECT_EQ(wrapper.isOutbox(mailbox), c.outbox) << c.path.toStdString();
    }
    // A mailbox outside the configured store is nobody's inbox.
    QTemporaryDir other;
    QDir().mkpath(other.filePath(QStringLiteral("cur")));
    QDir().mkpath(other.filePath(QStringLiteral("new")));
    EXPECT_FALSE(wrapper.isInbox(platform::Mailbox(other.path(), {}, platform::Mailbox::Layout::Root)));
}

namespace {
QStringList loggedLines;
void keepLogLine(const QString &line)
{
    loggedLines << line;
}
} // namespace

// What is watched of an account: everything but queued mail, drafts, junk,
// trash and folders whose name begins with a dot; each of those is logged
// when the wrapper is made and at every later call.
TEST(MailStoreRoles, ObservableMailboxesLeaveOutSpecialAndDottedFolders)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Mail"));
    for (const QString &folder : {QString(), QStringLiteral("/.Sent"), QStringLiteral("/.Drafts"), QStringLiteral("/.Junk"),
             QStringLiteral("/.Trash"), QStringLiteral("/.Work"), QStringLiteral("/Archive"),
             QStringLiteral("/.Work..cache")}) {
        QDir().mkpath(root + folder + QStringLiteral("/cur"));
        QDir().mkpath(root + folder + QStringLiteral("/new"));
    }
    // ".cache" inside "Work", in Maildir++ names.
    const QString dotted = root + QStringLiteral("/.Work..cache");
    const platform::MailStore store(QStringList{root});
    ASSERT_EQ(store.accounts().size(), 1);
    QStringList all;
    for (const platform::Mailbox &m : store.accounts().first().mailboxes())
        all << m.fullPath();
    ASSERT_TRUE(all.contains(dotted)) << all.join(QLatin1Char(' ')).toStdString();

    loggedLines.clear();
    platform::setLogSink(keepLogLine);
    const WEMKMailAppWrapper wrapper{store};
    const QStringList atStart = loggedLines;
    loggedLines.clear();
    QStringList observed;
    for (const platform::Mailbox &m : wrapper.observableMailboxesForAccount(wrapper.observableAccounts().first()))
        observed << m.fullPath();
    const QStringList atCall = loggedLines;
    platform::setLogSink(nullptr);

    observed.sort();
    EXPECT_EQ(observed, (QStringList{root, root + QStringLiteral("/.Sent"), root + QStringLiteral("/.Work"),
                            root + QStringLiteral("/Archive")}));
    const QString line = QStringLiteral("[WEMKMailAppWrapper observableMailboxesForAccount:] excluded mailbox (Work//cache) at path:")
        + dotted;
    // Each logged line carries the time and the process before the text.
    for (const QStringList &lines : {atStart, atCall}) {
        ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines.first().endsWith(line)) << lines.first().toStdString();
    }
}

TEST(EmailTemplates, OlderFormTakesMyAddressAndIsWrittenBackInTheCurrentForm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("templates.plist"));
    ASSERT_TRUE(platform::PropertyList::writeFile(path, QVariantList{QStringLiteral("Weekly report"), QStringLiteral("Invoice")},
        platform::PlistFormat::Xml));

    for (const QString &me : {QStringLiteral("me@example.org"), QString()}) {
        WEMKEmailTemplateManager manager(path, [me] { return me; });
        ASSERT_EQ(manager.emailTemplateArray().size(), 2);
        EXPECT_EQ(manager.emailTemplateArray().at(0)->valueForProperty(kWCMKEmailTitleProperty).toString(), QStringLiteral("Weekly report"));
        EXPECT_EQ(manager.emailTemplateArray().at(1)->valueForProperty(kWCMKEmailTitleProperty).toString(), QStringLiteral("Invoice"));
        EXPECT_EQ(manager.emailTemplateArray().at(0)->valueForProperty(kWCMKEmailSenderProperty).isValid(), !me.isEmpty());
        if (!me.isEmpty()) {
            EXPECT_EQ(manager.emailTemplateArray().at(1)->valueForProperty(kWCMKEmailSenderProperty).toString(), me);
        }
    }

    WEMKEmailTemplateManager manager(path, [] { return QStringLiteral("me@example.org"); });
    const QString saved = dir.filePath(QStringLiteral("saved.plist"));
    ASSERT_TRUE(manager.saveToFile(saved));
    const QVariantList written = platform::PropertyList::readFile(saved).toList();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.at(0).typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(written.at(0).toMap().value(kWCMKEmailTitleProperty).toString(), QStringLiteral("Weekly report"));

    // Read back: the current form, the same entries.
    WEMKEmailTemplateManager again(saved, [] { return QStringLiteral("other@example.org"); });
    ASSERT_EQ(again.emailTemplateArray().size(), 2);
    EXPECT_EQ(again.emailTemplateArray().at(1)->dictionaryRepresentation(), written.at(1).toMap());
    EXPECT_EQ(again.emailTemplateArray().at(1)->valueForProperty(kWCMKEmailSenderProperty).toString(), QStringLiteral("me@example.org"));
}

TEST(EmailTemplates, CurrentFormRoundTripsAndTheListIsKeptTidy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("templates.plist"));
    QVariantMap first{{kWCMKEmailTitleProperty, QStringLiteral("One")}, {kWCMKEmailRecipientsProperty, QVariantList{QStringLiteral("a@x.org")}},
        {QStringLiteral("UID"), QStringLiteral("U1")}};
    QVariantMap second{{kWCMKEmailTitleProperty, QStringLiteral("Two")}, {QStringLiteral("UID"), QStringLiteral("U2")}};
    ASSERT_TRUE(platform::PropertyList::writeFile(path, QVariantList{first, second}, platform::PlistFormat::Xml));
    WEMKEmailTemplateManager manager(path, {});
    ASSERT_EQ(manager.emailTemplateArray().size(), 2);
    EXPECT_EQ(manager.emailTemplateArray().at(0)->dictionaryRepresentation(), first);
    EXPECT_EQ(manager.emailTemplateArray().at(1)->dictionaryRepresentation(), second);

    const auto existing = manager.emailTemplateArray().first();
    manager.addEmailTemplate(existing);
    EXPECT_EQ(manager.emailTemplateArray().size(), 2);
    auto added = std::make_shared<WCMKEmail>();
    manager.addEmailTemplate(added);
    EXPECT_EQ(manager.emailTemplateArray().size(), 3);
    manager.removeEmailTemplate(existing);
    EXPECT_EQ(manager.emailTemplateArray().size(), 2);
    EXPECT_EQ(manager.emailTemplateArray().last(), added);

    ASSERT_TRUE(manager.saveToFile(path));
    EXPECT_EQ(WEMKEmailTemplateManager(path, {}).emailTemplateArray().size(), 2);

    // Missing, malformed and non-array files give an empty list; a failed write keeps the old file.
    EXPECT_TRUE(WEMKEmailTemplateManager(dir.filePath(QStringLiteral("none.plist")), {}).emailTemplateArray().isEmpty());
    const QString junk = dir.filePath(QStringLiteral("junk.plist"));
    QFile f(junk);
    f.open(QIODevice::WriteOnly);
    f.write("not a plist");
    f.close();
    EXPECT_TRUE(WEMKEmailTemplateManager(junk, {}).emailTemplateArray().isEmpty());
    ASSERT_TRUE(platform::PropertyList::writeFile(junk, QVariantMap{{QStringLiteral("a"), 1}}, platform::PlistFormat::Xml));
    EXPECT_TRUE(WEMKEmailTemplateManager(junk, {}).emailTemplateArray().isEmpty());
    EXPECT_FALSE(manager.saveToFile(dir.filePath(QStringLiteral("missing/folder/t.plist"))));
}

// An element of the other form in a list is left out rather than read as a
// template (a dictionary is no subject, a subject no dictionary), and a save
// that cannot be written leaves the file as it was.
TEST(EmailTemplates, ElementsOfTheOtherFormAreLeftOutAndAFailedSaveKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("templates.plist"));
    const QVariantMap one{{kWCMKEmailTitleProperty, QStringLiteral("One")}};
    const QVariantMap two{{kWCMKEmailTitleProperty, QStringLiteral("Two")}};
    const struct
    {
        const char *name;
        QVariantList items;
        QStringList subjects;
        bool withSender; // read in the older form
    } cases[] = {
        {"dictionaries around a number", {one, 7, two}, {QStringLiteral("One"), QStringLiteral("Two")}, false},
        {"a subject last: the older form", {one, QStringLiteral("Weekly")}, {QStringLiteral("Weekly")}, true},
        {"an empty array", {}, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::PropertyList::writeFile(path, c.items, platform::PlistFormat::Xml));
        WEMKEmailTemplateManager manager(path, [] { return QStringLiteral("me@example.org"); });
        QStringList subjects;
        for (const auto &email : manager.emailTemplateArray()) {
            subjects << email->valueForProperty(kWCMKEmailTitleProperty).toString();
            EXPECT_EQ(email->valueForProperty(kWCMKEmailSenderProperty).toString(),
                      c.withSender ? QStringLiteral("me@example.org") : QString());
        }
        EXPECT_EQ(subjects, c.subjects);
    }

    ASSERT_TRUE(platform::PropertyList::writeFile(path, QVariantList{one, two}, platform::PlistFormat::Xml));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();
    before.close();
    WEMKEmailTemplateManager manager(path, {});
    // A value with no property-list form: nothing can be written.
    auto odd = std::make_shared<WCMKEmail>();
    odd->setValueForProperty(QPoint(1, 2), kWCMKEmailTitleProperty);
    manager.addEmailTemplate(odd);
    EXPECT_FALSE(manager.saveToFile(path));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
    EXPECT_EQ(WEMKEmailTemplateManager(path, {}).emailTemplateArray().size(), 2);
}
