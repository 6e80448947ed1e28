#include "WABHelperClient.h"

#include "platform/testmain/LogCapture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A helper of a given version on its own bus connection and thread, so the
// blocking calls of the client are answered.
class FakeHelper : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.norvale.Pelmora.Helper")

public:
    explicit FakeHelper(const QString &version)
        : m_version(version)
    {
    }
    ~FakeHelper() override { stop(); }

    bool start()
    {
        moveToThread(&m_thread);
        m_thread.start();
        bool ok = false;
        QMetaObject::invokeMethod(this, [this, &ok] {
            m_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-helper")));
            ok = m_bus->registerObject(QString::fromLatin1(WABHelperClient::objectPath), this,
                                       QDBusConnection::ExportAllSlots)
                && m_bus->registerService(QString::fromLatin1(WABHelperClient::serviceName));
        }, Qt::BlockingQueuedConnection);
        return ok;
    }
    void stop()
    {
        if (!m_thread.isRunning())
            return;
        QMetaObject::invokeMethod(this, [this] {
            if (m_bus) {
                m_bus->unregisterService(QString::fromLatin1(WABHelperClient::serviceName));
                m_bus.reset();
                QDBusConnection::disconnectFromBus(QStringLiteral("fake-helper"));
            }
            moveToThread(QCoreApplication::instance()->thread());
        }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    int quitCalls = 0;

public Q_SLOTS:
    QString Version() { return m_version; }
    void Quit()
    {
        ++quitCalls;
        m_bus->unregisterService(QString::fromLatin1(WABHelperClient::serviceName));
    }

private:
    QString m_version;
    QThread m_thread;
    std::unique_ptr<QDBusConnection> m_bus;
};

// A stand-in helper program: it only leaves a mark that it was started.
struct HelperProgram
{
    HelperProgram()
    {
        program = dir.filePath(QStringLiteral("PelmoraHelper"));
        marker = dir.filePath(QStringLiteral("started"));
        QFile file(program);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\n").arg(marker).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool startedWithin(int ms) const
    {
        for (int waited = 0; waited < ms && !QFile::exists(marker); waited += 20)
            QTest::qWait(20);
        return QFile::exists(marker);
    }
    WABHelperClient::Launch launch(const QString &required) const
    {
        WABHelperClient::Launch launch;
        launch.program = program;
        launch.requiredVersion = required;
        launch.autostartFolder = dir.filePath(QStringLiteral("autostart"));
        launch.quitTimeoutMs = 3000;
        return launch;
    }
    QTemporaryDir dir;
    QString program;
    QString marker;
};

} // namespace

TEST(HelperLaunch, AnAbsentHelperIsStartedAndItsLoginEntryWritten)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    ASSERT_FALSE(WABHelperClient::isRunning());
    HelperProgram helper;
    EXPECT_EQ(WABHelperClient::ensureRunning(helper.launch(QStringLiteral("5.1"))), WABHelperClient::Outcome::Started);
    EXPECT_TRUE(helper.startedWithin(5000));
    QFile entry(WABHelperClient::autostartEntryPath(helper.dir.filePath(QStringLiteral("autostart"))));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"%1\"").arg(helper.program))) << text.toStdString();

    EXPECT_EQ(WABHelperClient::ensureRunning(WABHelperClient::Launch{}), WABHelperClient::Outcome::NotInstalled);
}

// A helper that does not start from its path is said so (and whether
// something lies there), then started by its name; failing that too is
// logged and the caller goes on.
TEST(HelperLaunch, AHelperThatCannotStartFromItsPathIsStartedByItsName)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    ASSERT_FALSE(WABHelperClient::isRunning());
    HelperProgram helper;
    QTemporaryDir elsewhere;
    QFile notRunnable(elsewhere.filePath(QStringLiteral("PelmoraHelper")));
    ASSERT_TRUE(notRunnable.open(QIODevice::WriteOnly));
    notRunnable.write("not a program");
    notRunnable.close();
    const QString missing = elsewhere.filePath(QStringLiteral("gone/PelmoraHelper"));
    const struct {
        QString program;
        QString searched; // the folder the name is looked up in
        WABHelperClient::Outcome outcome;
        const char *said;
    } cases[] = {
        {missing, helper.dir.path(), WABHelperClient::Outcome::Started, "Can't Pelmora Helper app does NOT exist at path:"},
        {notRunnable.fileName(), helper.dir.path(), WABHelperClient::Outcome::Started,
         "Pelmora Helper app does exist though, at path:"},
        {missing, elsewhere.path(), WABHelperClient::Outcome::Failed, "Can't launch Pelmora Helper by its name"},
    };
    for (const auto &c : cases) {
        QFile::remove(helper.marker);
        LogCapture capture;
        WABHelperClient::Launch launch = helper.launch(QStringLiteral("5.1"));
        launch.program = c.program;
        launch.searchFolders = {c.searched};
        EXPECT_EQ(WABHelperClient::ensureRunning(launch), c.outcome) << c.said;
        EXPECT_TRUE(capture.contains(QStringLiteral("Can't launch Pelmora Helper at path:") + c.program))
            << capture.lines().join(u'|').toStdString();
        EXPECT_TRUE(capture.contains(QLatin1String(c.said))) << capture.lines().join(u'|').toStdString();
        EXPECT_EQ(helper.startedWithin(c.outcome == WABHelperClient::Outcome::Started ? 5000 : 0),
                  c.outcome == WABHelperClient::Outcome::Started)
            << c.said;
    }
}

TEST(HelperLaunch, AnOlderHelperIsAskedToQuitAndReplacedANewerOneKept)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    struct Case
    {
        const char *running;
        const char *required;
        WABHelperClient::Outcome outcome;
    };
    // Versions compare as versions: 5.10 is newer than 5.9.
    const Case cases[] = {{"5.9", "5.10", WABHelperClient::Outcome::Replaced},
                          {"5.10", "5.9", WABHelperClient::Outcome::AlreadyRunning},
                          {"5.1", "5.1", WABHelperClient::Outcome::AlreadyRunning},
                          {"5.1 beta 2", "5.1", WABHelperClient::Outcome::Replaced}};
    for (const Case &c : cases) {
        FakeHelper running{QLatin1String(c.running)};
        ASSERT_TRUE(running.start());
        ASSERT_TRUE(WABHelperClient::isRunning());
        EXPECT_EQ(WABHelperClient::runningVersion(), QLatin1String(c.running));
        HelperProgram helper;
        EXPECT_EQ(WABHelperClient::ensureRunning(helper.launch(QLatin1String(c.required))), c.outcome) << c.running;
        const bool replaced = c.outcome == WABHelperClient::Outcome::Replaced;
        EXPECT_EQ(running.quitCalls, replaced ? 1 : 0) << c.running;
        EXPECT_EQ(helper.startedWithin(replaced ? 5000 : 300), replaced) << c.running;
        running.stop();
    }
}

#include "HelperLaunchTest.moc"
