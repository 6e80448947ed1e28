// Publishing, browsing and resolving against a real avahi-daemon of the
// test's own: its own system bus, and a network namespace with a multicast
// interface. Where the machine does not allow that, the test says why it
// skipped.

#include "platform/dnssd/DnsSdBrowser.h"
#include "platform/dnssd/DnsSdClient.h"
#include "platform/dnssd/DnsSdPublisher.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace platform::dnssd;

namespace {

const QString kType = QStringLiteral("_nvhalvern3._tcp");
constexpr int kWaitMs = 15000;

class AvahiDaemonTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QProcess bus;
    QProcess daemon;
    QByteArray savedAddress;

    void SetUp() override
    {
        savedAddress = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
        for (const char *tool : {"dbus-daemon", "avahi-daemon", "unshare", "ip"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"), QStringLiteral("/bin")}).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        if (::geteuid() != 0)
            GTEST_SKIP() << "a network namespace needs root here";
        const QString socket = folder.filePath(QStringLiteral("system_bus_socket"));
        writeFile(QStringLiteral("bus.conf"),
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>system</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                           "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                           "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n")
                .arg(socket));
        writeFile(QStringLiteral("avahi.conf"),
            QStringLiteral("[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=pelmora0\nenable-dbus=yes\n"
                           "[publish]\npublish-hinfo=no\npublish-workstation=no\n[wide-area]\nenable-wide-area=no\n"));
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + folder.filePath(QStringLiteral("bus.conf")), QStringLiteral("--nofork")});
        if (!bus.waitForStarted(5000) || !QTest::qWaitFor([&] { return QFile::exists(socket); }, 5000))
            GTEST_SKIP() << "a private system bus could not be started";
        const QString address = QStringLiteral("unix:path=") + socket;
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
        // A namespace of its own: a veth pair with multicast, a private /run
        // for the daemon's pid file, nothing shared with the host's network.
        const QString script = QStringLiteral(
            "set -e; ip link set lo up; ip link add pelmora0 type veth peer name pelmora1; "
            "ip addr add 10.213.0.1/24 dev pelmora0; ip link set pelmora1 up; ip link set pelmora0 up; "
            "mount -t tmpfs tmpfs /run; exec avahi-daemon --no-drop-root --no-chroot --no-rlimits -f %1")
                                   .arg(folder.filePath(QStringLiteral("avahi.conf")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        daemon.setProcessEnvironment(environment);
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        daemon.start(QStringLiteral("unshare"), {QStringLiteral("--net"), QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                                    QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"), script});
        if (!daemon.waitForStarted(5000))
            GTEST_SKIP() << "unshare could not be started";
        const bool up = QTest::qWaitFor([&] {
            if (daemon.state() == QProcess::NotRunning)
                return true;
            DnsSdClient probe;
            return probe.isRunning();
        }, kWaitMs);
        if (!up || daemon.state() == QProcess::NotRunning)
            GTEST_SKIP() << "avahi-daemon did not come up in a namespace of its own: " << daemon.readAll().constData();
    }

    void TearDown() override
    {
        for (QProcess *process : {&daemon, &bus}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished(5000);
            }
        }
        if (savedAddress.isNull())
            qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        else
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", savedAddress);
    }

    void writeFile(const QString &name, const QString &text)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
};

} // namespace

TEST_F(AvahiDaemonTest, PublishBrowseResolveAndTellOwnServicesApart)
{
    DnsSdClient ours;
    DnsSdClient theirs;
    ASSERT_TRUE(ours.isRunning()) << qPrintable(ours.error());
    ASSERT_TRUE(theirs.isRunning()) << qPrintable(theirs.error());

    DnsSdPublisher ownService(ours);
    QSignalSpy ownPublished(&ownService, &DnsSdPublisher::published);
    ASSERT_TRUE(ownService.publish(QStringLiteral("NV Event Sharing_own"), kType, 6303, {{QStringLiteral("uniqueId"), "own"}}));
    DnsSdPublisher otherService(theirs);
    QSignalSpy otherPublished(&otherService, &DnsSdPublisher::published);
    ASSERT_TRUE(otherService.publish(QStringLiteral("NV Event Sharing_other"), kType, 6304,
        {{QStringLiteral("uniqueId"), "other - id"}, {QStringLiteral("password"), "1"}, {QStringLiteral("protocolVersion"), "1"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownPublished.count() && otherPublished.count(); }, kWaitMs));

    DnsSdBrowser browser(ours);
    QList<DnsSdService> found;
    QObject::connect(&browser, &DnsSdBrowser::serviceFound, [&](const DnsSdService &s) { found.append(s); });
    ASSERT_TRUE(browser.browse(kType));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        int names = 0;
        for (const DnsSdService &s : found)
            names += s.name.endsWith(QStringLiteral("_own")) || s.name.endsWith(QStringLiteral("_other"));
        return names >= 2;
    }, kWaitMs));
    DnsSdService other;
    for (const DnsSdService &s : found) {
        if (s.name == QStringLiteral("NV Event Sharing_own")) {
            EXPECT_TRUE(s.isOwnService);
        }
        if (s.name == QStringLiteral("NV Event Sharing_other")) {
            EXPECT_FALSE(s.isOwnService);
            other = s;
        }
    }
    ASSERT_FALSE(other.name.isEmpty());

    QSignalSpy resolved(&browser, &DnsSdBrowser::resolved);
    browser.resolve(other);
    ASSERT_TRUE(resolved.wait(kWaitMs));
    const auto service = resolved.first().first().value<DnsSdService>();
    EXPECT_EQ(service.port, 6304);
    EXPECT_EQ(service.txt.value(QStringLiteral("uniqueId")), QByteArray("other - id"));
    EXPECT_EQ(service.txt.value(QStringLiteral("password")), QByteArray("1"));
    EXPECT_FALSE(service.address.isNull());

    // A service that leaves is reported gone.
    QSignalSpy removed(&browser, &DnsSdBrowser::serviceRemoved);
    otherService.unpublish();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QList<QVariant> &args : removed)
            if (args.first().value<DnsSdService>().name == QStringLiteral("NV Event Sharing_other"))
                return true;
        return false;
    }, kWaitMs));
}
