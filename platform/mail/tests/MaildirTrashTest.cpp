#include "MaildirFixture.h"

#include "platform/mail/MailStore.h"
#include "platform/mail/MailStoreService.h"
#include "platform/mail/MaildirTrash.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QSignalSpy>

#include <unistd.h>

using platform::MailAccount;
using platform::MaildirTrash;
using platform::MailStore;
using platform::MailStoreService;

namespace {

// A Maildir++ account with a trash, a nested one without, and a Maildir outside both.
struct TrashFixture : MaildirFixture
{
    TrashFixture()
    {
        makeMaildir("plus");
        makeMaildir("plus/.Work");
        makeMaildir("plus/.Trash");
        QDir().mkpath(path("nested"));
        makeMaildir("nested/Inbox");
        makeMaildir("outside");
        secret = write("outside/cur/77.secret.host:2,S", "secret");
    }

    MailAccount plus() const { return MailAccount(path("plus")); }
    MailAccount nested() const { return MailAccount(path("nested")); }

    QString secret;
};

} // namespace

TEST(MaildirTrash, MovesIntoTheMaildirPlusPlusTrashWithTheTrashedFlag)
{
    TrashFixture f;
    const QString seen = f.write("plus/.Work/cur/100.a.host:2,RS", MaildirFixture::simpleMessage());
    const QString unseen = f.write("plus/new/101.b.host", MaildirFixture::simpleMessage());
    const QString emlx = f.write("plus/.Work/cur/55.emlx", "9\nx");

    QString error;
    EXPECT_EQ(MaildirTrash::moveToTrash(f.plus(), seen, &error), f.path("plus/.Trash/cur/100.a.host:2,RST")) << qPrintable(error);
    EXPECT_EQ(MaildirTrash::moveToTrash(f.plus(), unseen, &error), f.path("plus/.Trash/cur/101.b.host:2,T")) << qPrintable(error);
    EXPECT_EQ(MaildirTrash::moveToTrash(f.plus(), emlx, &error), f.path("plus/.Trash/cur/55.emlx")) << qPrintable(error);
    for (const QString &p : {seen, unseen, emlx})
        EXPECT_FALSE(QFileInfo::exists(p)) << qPrintable(p);
    // Already in the trash: left where it is.
    EXPECT_EQ(MaildirTrash::moveToTrash(f.plus(), f.path("plus/.Trash/cur/55.emlx")), f.path("plus/.Trash/cur/55.emlx"));
}

TEST(MaildirTrash, CreatesTheNestedTrashWhenMissing)
{
    TrashFixture f;
    const QString message = f.write("nested/Inbox/cur/200.c.host:2,S", MaildirFixture::simpleMessage());
    QString error;
    EXPECT_EQ(MaildirTrash::moveToTrash(f.nested(), message, &error), f.path("nested/Trash/cur/200.c.host:2,ST"))
        << qPrintable(error);
    EXPECT_TRUE(platform::Mailbox::isMaildir(f.path("nested/Trash")));
    EXPECT_EQ(QFileInfo(f.path("nested/Trash")).permissions() & 0x0077, 0); // no group or other access
    EXPECT_FALSE(QFileInfo::exists(f.path("nested/.Trash")));
}

TEST(MaildirTrash, FindsAMessageRenamedSinceByItsUniqueName)
{
    TrashFixture f;
    const QString asDelivered = f.path("plus/.Work/new/300.d.host");
    f.write("plus/.Work/cur/300.d.host:2,S", MaildirFixture::simpleMessage()); // read since
    QString error;
    EXPECT_EQ(MaildirTrash::moveToTrash(f.plus(), asDelivered, &error), f.path("plus/.Trash/cur/300.d.host:2,ST"))
        << qPrintable(error);
}

TEST(MaildirTrash, NeverOverwritesAFileInTheTrash)
{
    TrashFixture f;
    const QString message = f.write("plus/cur/400.e.host:2,T", "new");
    const QString existing = f.write("plus/.Trash/cur/400.e.host:2,T", "old");
    QString error;
    EXPECT_TRUE(MaildirTrash::moveToTrash(f.plus(), message, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(message));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST(MaildirTrash, RefusesPathsOutsideTheAccountsFolders)
{
    TrashFixture f;
    f.write("plus/.Work/cur/500.f.host:2,S", "x");
    f.write("plus/tmp/501.g.host", "x");
    QDir().mkpath(f.path("plus/.Plain/cur"));
    f.write("plus/.Plain/cur/502.h.host", "x");
    ASSERT_TRUE(QFile::link(f.path("outside"), f.path("plus/.Linked")));
    // A mailbox whose cur/ is a link to another Maildir's cur/.
    QDir().mkpath(f.path("plus/.HalfLinked/new"));
    ASSERT_TRUE(QFile::link(f.path("outside/cur"), f.path("plus/.HalfLinked/cur")));
    // A message file that is a link.
    ASSERT_TRUE(QFile::link(f.secret, f.path("plus/.Work/cur/503.link.host:2,S")));

    const QString cases[] = {
        "plus/.Work/cur/500.f.host:2,S",                         // relative
        f.path("plus/.Work/cur/../../../outside/cur/77.secret.host:2,S"),
        f.path("plus/.Work/cur/../cur/500.f.host:2,S"),          // ".." even when it stays inside
        f.path("plus/./.Work/cur/500.f.host:2,S"),
        f.secret,                                                // another folder altogether
        f.path("plus/.Linked/cur/77.secret.host:2,S"),
        f.path("plus/.HalfLinked/cur/77.secret.host:2,S"),
        f.path("plus/.Work/cur/503.link.host:2,S"),
        f.path("plus/tmp/501.g.host"),                          // not delivered yet
        f.path("plus/.Plain/cur/502.h.host"),                   // no Maildir
        f.path("plus/.Work/cur/599.missing.host:2,S"),
        f.path("plus/.Work/cur"),
    };
    for (const QString &path : cases) {
        SCOPED_TRACE(qPrintable(path));
        QString error;
        EXPECT_TRUE(MaildirTrash::moveToTrash(f.plus(), path, &error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(f.secret));
    EXPECT_TRUE(QFileInfo::exists(f.path("plus/.Work/cur/500.f.host:2,S")));
    EXPECT_TRUE(QFileInfo(f.path("plus/.Work/cur/503.link.host:2,S")).isSymLink());
    EXPECT_TRUE(QDir(f.path("plus/.Trash/cur")).isEmpty());
}

TEST(MaildirTrash, TheStoreMovesOnlyInsideItsAccounts)
{
    TrashFixture f;
    const MailStore store({f.path("plus"), f.path("nested")});
    const QString message = f.write("nested/Inbox/new/600.i.host", "x");
    EXPECT_EQ(store.moveToTrash(message), f.path("nested/Trash/cur/600.i.host:2,T"));
    QString error;
    EXPECT_TRUE(store.moveToTrash(f.secret, &error).isEmpty());
    EXPECT_TRUE(error.contains("no mail account")) << qPrintable(error);
}

TEST(MailStoreService, OnlyTheSameUserMayCall)
{
    const struct
    {
        uint caller;
        uint own;
        bool allowed;
    } cases[] = {{1000, 1000, true}, {1001, 1000, false}, {0, 1000, false}, {1000, 0, false}, {0, 0, true}};
    for (const auto &c : cases)
        EXPECT_EQ(MailStoreService::isCallerAllowed(c.caller, c.own), c.allowed) << c.caller << " " << c.own;
}

TEST(MailStoreService, MovesToTrashOverTheSessionBus)
{
    QDBusConnection serviceBus = QDBusConnection::sessionBus();
    if (!serviceBus.isConnected())
        GTEST_SKIP() << "no session bus";
    TrashFixture f;
    const QString message = f.write("plus/.Work/cur/700.j.host:2,S", "x");
    const QStringList roots{f.path("plus")};
    MailStoreService service([roots] { return MailStore(roots); });
    QString error;
    ASSERT_TRUE(service.registerOn(serviceBus, &error)) << qPrintable(error);

    // The caller has a connection of its own, as another program would.
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "mailstore-test-client");
    ASSERT_TRUE(client.isConnected());
    QDBusPendingCallWatcher watcher(MailStoreService::requestMoveToTrash(client, {message, f.secret}));
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    ASSERT_TRUE(watcher.isFinished() || finished.wait(5000));
    QDBusPendingReply<QStringList> reply = watcher;
    ASSERT_FALSE(reply.isError()) << qPrintable(reply.error().message());
    EXPECT_EQ(reply.value(), (QStringList{f.path("plus/.Trash/cur/700.j.host:2,ST"), QString()}));
    EXPECT_TRUE(QFileInfo::exists(f.secret));

    serviceBus.unregisterService(QLatin1String(MailStoreService::serviceName));
    serviceBus.unregisterObject(QLatin1String(MailStoreService::objectPath));
    QDBusConnection::disconnectFromBus("mailstore-test-client");
}

TEST(MailStoreService, RequestFailsWhenNobodyOwnsTheName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered(QLatin1String(MailStoreService::serviceName)))
        GTEST_SKIP() << "the service runs on this bus";
    QDBusPendingCall call = MailStoreService::requestMoveToTrash(bus, {"/tmp/x"});
    call.waitForFinished();
    EXPECT_TRUE(call.isError());
    EXPECT_EQ(call.error().type(), QDBusError::ServiceUnknown);
}
