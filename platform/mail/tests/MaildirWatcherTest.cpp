#include "MaildirFixture.h"

#include "platform/mail/MaildirWatcher.h"

#include <QSignalSpy>
#include <QTest>

using platform::Mailbox;
using platform::MaildirWatcher;
using platform::MessageFile;

namespace {

struct WatcherFixture : MaildirFixture
{
    WatcherFixture()
        : watched(path(), "Work", Mailbox::Layout::Nested)
        , unwatched(path(), "Other", Mailbox::Layout::Nested)
        , added(&watcher, &MaildirWatcher::messagesAdded)
        , removed(&watcher, &MaildirWatcher::messagesRemoved)
        , renamed(&watcher, &MaildirWatcher::messagesRenamed)
    {
        makeMaildir("Work");
        makeMaildir("Other");
        write("Work/cur/1000.old.host:2,S", simpleMessage());
        watcher.setDebounceInterval(50);
        watcher.setMailboxes({watched});
    }

    static QStringList uniqueIds(const QList<QVariant> &signalArguments)
    {
        QStringList ids;
        for (const MessageFile &f : signalArguments.at(1).value<QList<MessageFile>>())
            ids << f.uniqueId;
        ids.sort();
        return ids;
    }

    Mailbox watched;
    Mailbox unwatched;
    MaildirWatcher watcher;
    QSignalSpy added;
    QSignalSpy removed;
    QSignalSpy renamed;
};

} // namespace

TEST(MaildirWatcher, ReportsADeliveredFileOnceEvenWhenItMovesToCur)
{
    WatcherFixture f;
    EXPECT_EQ(f.watcher.watchedMailboxes(), QStringList{f.path("Work")});
    const QString delivered = f.deliver("Work", "2000.new.host", MaildirFixture::simpleMessage());

    ASSERT_TRUE(f.added.wait(5000));
    ASSERT_EQ(f.added.count(), 1);
    EXPECT_EQ(f.added.at(0).at(0).toString(), f.path("Work"));
    const QList<MessageFile> files = f.added.at(0).at(1).value<QList<MessageFile>>();
    ASSERT_EQ(files.size(), 1); // the file that was there before is not reported
    EXPECT_EQ(files.first().path, delivered);
    EXPECT_EQ(files.first().uniqueId, "2000.new.host");
    EXPECT_TRUE(files.first().isNew);

    // The mail client shows it: new/ -> cur/ with the seen flag.
    ASSERT_TRUE(QFile::rename(delivered, f.path("Work/cur/2000.new.host:2,S")));
    ASSERT_TRUE(f.renamed.wait(5000));
    EXPECT_EQ(WatcherFixture::uniqueIds(f.renamed.at(0)), QStringList{"2000.new.host"});
    // Nothing more is reported within the wait.
    QTest::qWait(150);
    EXPECT_EQ(f.added.count(), 1);
    EXPECT_EQ(f.removed.count(), 0);
}

TEST(MaildirWatcher, IgnoresUnwatchedMailboxesAndReportsRemovals)
{
    WatcherFixture f;
    f.deliver("Other", "3000.x.host", MaildirFixture::simpleMessage());
    // Nothing is reported within the wait for a mailbox not watched.
    QTest::qWait(200);
    f.watcher.flush();
    EXPECT_EQ(f.added.count(), 0);

    ASSERT_TRUE(QFile::remove(f.path("Work/cur/1000.old.host:2,S")));
    ASSERT_TRUE(f.removed.wait(5000));
    EXPECT_EQ(WatcherFixture::uniqueIds(f.removed.at(0)), QStringList{"1000.old.host"});

    // A mailbox no longer watched reports nothing.
    f.watcher.removeMailbox(f.path("Work"));
    f.deliver("Work", "3001.y.host", MaildirFixture::simpleMessage());
    // Nothing is reported within the wait for a mailbox no longer watched.
    QTest::qWait(200);
    f.watcher.flush();
    EXPECT_EQ(f.added.count(), 0);
}

TEST(MaildirWatcher, ABurstOfDeliveriesGivesOneReport)
{
    WatcherFixture f;
    f.watcher.addMailbox(f.unwatched);
    for (int i = 0; i < 5; ++i)
        f.deliver("Work", QStringLiteral("400%1.burst.host").arg(i), MaildirFixture::simpleMessage());
    f.deliver("Other", "5000.other.host", MaildirFixture::simpleMessage());
    ASSERT_TRUE(f.added.wait(5000));
    // Nothing more is reported within the wait: one report per mailbox.
    QTest::qWait(150);
    ASSERT_EQ(f.added.count(), 2); // one per mailbox
    QMap<QString, QStringList> byMailbox;
    for (const QList<QVariant> &args : std::as_const(f.added))
        byMailbox[args.at(0).toString()] = WatcherFixture::uniqueIds(args);
    EXPECT_EQ(byMailbox.value(f.path("Work")),
              (QStringList{"4000.burst.host", "4001.burst.host", "4002.burst.host", "4003.burst.host", "4004.burst.host"}));
    EXPECT_EQ(byMailbox.value(f.path("Other")), QStringList{"5000.other.host"});
}

// A mailbox whose folders cannot be watched is told, so its owner can say
// that its new messages will not be followed; the others are not.
TEST(MaildirWatcher, TellsTheMailboxesItCannotWatch)
{
    WatcherFixture f;
    EXPECT_TRUE(f.watcher.unwatchableMailboxes().isEmpty());
    const Mailbox gone(f.path(), "Gone", Mailbox::Layout::Nested);
    f.watcher.setMailboxes({f.watched, gone});
    EXPECT_EQ(f.watcher.unwatchableMailboxes(), QStringList{f.path("Gone")});
    f.watcher.setMailboxes({f.watched});
    EXPECT_TRUE(f.watcher.unwatchableMailboxes().isEmpty());
}
