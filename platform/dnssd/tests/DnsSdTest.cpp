// The Avahi poll on the Qt event loop, TXT records, and the layer without a
// daemon to talk to.

#include "platform/dnssd/AvahiQtPoll.h"
#include "platform/dnssd/DnsSdBrowser.h"
#include "platform/dnssd/DnsSdClient.h"
#include "platform/dnssd/DnsSdPublisher.h"
#include "platform/dnssd/DnsSdTxtRecord.h"
#include "platform/testmain/AvahiDaemon.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

using namespace platform::dnssd;

TEST(AvahiQtPollTest, WatchesAndTimeoutsRunOnTheEventLoop)
{
    platform::AvahiQtPoll qtPoll;
    const AvahiPoll *poll = qtPoll.poll();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);

    struct State
    {
        int reads = 0;
        AvahiWatchEvent seen = AvahiWatchEvent(0);
        AvahiWatch *watch = nullptr;
        int timeouts = 0;
    } state;
    state.watch = poll->watch_new(poll, fds[0], AVAHI_WATCH_IN,
        [](AvahiWatch *watch, int fd, AvahiWatchEvent event, void *userdata) {
            auto *s = static_cast<State *>(userdata);
            char byte;
            EXPECT_EQ(::read(fd, &byte, 1), 1);
            s->seen = event;
            ++s->reads;
            s->watch = watch;
        },
        &state);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.reads == 1; }, 5000));
    EXPECT_EQ(state.seen, AVAHI_WATCH_IN);

    // Not watched: nothing fires.
    poll->watch_update(state.watch, AvahiWatchEvent(0));
    ASSERT_EQ(::write(fds[1], "y", 1), 1);
    // Nothing fires within the wait.
    QTest::qWait(50);
    EXPECT_EQ(state.reads, 1);
    poll->watch_update(state.watch, AVAHI_WATCH_IN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.reads == 2; }, 5000));
    poll->watch_free(state.watch);

    struct timeval soon;
    gettimeofday(&soon, nullptr);
    soon.tv_usec += 20000;
    AvahiTimeout *timeout = poll->timeout_new(poll, &soon,
        [](AvahiTimeout *, void *userdata) { ++static_cast<State *>(userdata)->timeouts; }, &state);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.timeouts == 1; }, 5000));
    // Disarmed: no second call.
    poll->timeout_update(timeout, nullptr);
    // Nothing fires within the wait.
    QTest::qWait(50);
    EXPECT_EQ(state.timeouts, 1);
    poll->timeout_free(timeout);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(DnsSdTxtRecordTest, EncodeAndDecode)
{
    const TxtRecord record{{QStringLiteral("uniqueId"), "A - B"}, {QStringLiteral("password"), "1"}, {QStringLiteral("empty"), ""}};
    const auto strings = encodeTxtRecord(record);
    ASSERT_TRUE(strings);
    EXPECT_EQ(*strings, QList<QByteArray>({"empty=", "password=1", "uniqueId=A - B"}));
    EXPECT_EQ(decodeTxtRecord(*strings), record);

    struct Case
    {
        const char *name;
        TxtRecord record;
    };
    const QList<Case> refused = {
        {"empty key", {{QString(), "x"}}},
        {"key with =", {{QStringLiteral("a=b"), "x"}}},
        {"key outside printable ASCII", {{QStringLiteral("cl\u00e9"), "x"}}},
        {"entry over 255 bytes", {{QStringLiteral("k"), QByteArray(254, 'x')}}},
    };
    for (const Case &c : refused) {
        QString error;
        EXPECT_FALSE(encodeTxtRecord(c.record, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(DnsSdTxtRecordTest, ReceivedRecordsAreReadDefensively)
{
    const TxtRecord record = decodeTxtRecord({"=nokey", "flag", "uniqueId=first", "uniqueId=second", QByteArray("bin=\x00\xff", 6),
        QByteArray("\x01ctl=x", 6)});
    EXPECT_EQ(record.value(QStringLiteral("uniqueId")), QByteArray("first"));
    EXPECT_TRUE(record.contains(QStringLiteral("flag")));
    EXPECT_EQ(record.value(QStringLiteral("bin")), QByteArray("\x00\xff", 2));
    EXPECT_EQ(record.size(), 3);
}

// No daemon listens where the process's test daemons do while none runs.
// (libdbus keeps the first address it reads for the whole process: another
// address here would send later tests' clients to a bus that is not there.)
TEST(DnsSdClientTest, WithoutADaemonEverythingFailsAndNothingWaits)
{
    const QByteArray saved = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", AvahiDaemon::processBusAddress().toUtf8());
    {
        DnsSdClient client;
        EXPECT_FALSE(client.isRunning());
        EXPECT_FALSE(client.error().isEmpty());

        DnsSdPublisher publisher(client);
        QSignalSpy failed(&publisher, &DnsSdPublisher::failed);
        EXPECT_FALSE(publisher.publish(QStringLiteral("Test"), QStringLiteral("_nvhalvern3._tcp"), 6303, {}));
        EXPECT_TRUE(failed.wait(5000));
        EXPECT_FALSE(publisher.isPublished());

        DnsSdBrowser browser(client);
        EXPECT_FALSE(browser.browse(QStringLiteral("_nvhalvern3._tcp")));
        QSignalSpy resolveFailed(&browser, &DnsSdBrowser::resolveFailed);
        DnsSdService service;
        service.name = QStringLiteral("x");
        service.type = QStringLiteral("_nvhalvern3._tcp");
        service.domain = QStringLiteral("local");
        browser.resolve(service);
        EXPECT_TRUE(resolveFailed.wait(5000));
    }
    if (saved.isNull())
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", saved);
}
