// The helper's quick entries reach the task list only from the helper.

#include "WABTaskQuickEntryReceiver.h"

#include "platform/ipc/HelperProtocol.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QUuid>

#include <gtest/gtest.h>

namespace helper = platform::helper;

namespace {

struct Peer
{
    QString name = QStringLiteral("tasks-peer-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    ~Peer() { QDBusConnection::disconnectFromBus(name); }
    bool own(const QString &service)
    {
        return bus.interface()->registerService(service, QDBusConnectionInterface::DontQueueService).value()
            == QDBusConnectionInterface::ServiceRegistered;
    }
    QDBusMessage insert(const QString &to, const QString &ics)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(to, QString::fromLatin1(helper::quickEntryObjectPath),
                                                          QString::fromLatin1(helper::quickEntryInterface),
                                                          QString::fromLatin1(helper::insertTaskMethod));
        call << ics << QStringLiteral("0");
        // The receiver lives on this thread: wait with its events running.
        return bus.call(call, QDBus::BlockWithGui, 5000);
    }
};

} // namespace

TEST(TasksModuleQuickEntry, OnlyTheHelpersNameOwnerInsertsAndWithinTheLimit)
{
    Peer program;
    if (!program.bus.isConnected())
        GTEST_SKIP() << "no session bus";
    QStringList inserted;
    WABTaskQuickEntryReceiver receiver(program.bus, [&](const QString &ics, const QString &) {
        inserted << ics;
        return true;
    });
    ASSERT_TRUE(receiver.isRegistered());
    const QString to = program.bus.baseService();

    Peer stranger;
    QDBusMessage answer = stranger.insert(to, QStringLiteral("BEGIN:VTODO"));
    EXPECT_EQ(answer.type(), QDBusMessage::ErrorMessage);
    EXPECT_TRUE(inserted.isEmpty());

    Peer helperPeer;
    if (!helperPeer.own(QString::fromLatin1(helper::helperServiceName)))
        GTEST_SKIP() << "the helper's name is taken on this bus";
    answer = helperPeer.insert(to, QStringLiteral("BEGIN:VTODO"));
    EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(inserted, QStringList{QStringLiteral("BEGIN:VTODO")});

    answer = helperPeer.insert(to, QString(helper::maxQuickEntryBytes + 1, u'x'));
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(answer.arguments().value(0).toBool());
    EXPECT_EQ(inserted.size(), 1);
    helperPeer.bus.interface()->unregisterService(QString::fromLatin1(helper::helperServiceName));
}
