// The built program, started offscreen on the test's session bus with a home
// folder of its own: a later launch hands its arguments to the running one
// and exits 0; Quit() and SIGTERM end it with status 0 through its quit path.

#include "platform/ipc/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include "platform/testmain/TestPaths.h"

namespace {

const QString serviceName = QString::fromLatin1(platform::SingleInstance::defaultServiceName);

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus: run under dbus-run-session";
        ASSERT_TRUE(home.isValid());
        if (busHasInstance())
            GTEST_SKIP() << "a Pelmora already runs on this bus";
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        endHelper();
    }

    // The program starts its helper when it quits, and the helper outlives it
    // (holding the test's output open and the helper's bus name): every
    // helper started with this test's home folder is ended here. It exists as
    // a process once the program has returned from starting it.
    void endHelper() const
    {
        const QString helper = QFileInfo(QFileInfo(testsupport::buildPath(QStringLiteral(PELMORA_PROGRAM))).absolutePath()
                                         + QStringLiteral("/PelmoraHelper"))
                                   .canonicalFilePath();
        const QByteArray ownHome = "HOME=" + home.path().toUtf8();
        const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &pid : pids) {
            bool isPid = false;
            const pid_t number = pid_t(pid.toInt(&isPid));
            if (!isPid || helper.isEmpty()
                || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() != helper)
                continue;
            QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
            if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(ownHome))
                ::kill(number, SIGKILL);
        }
    }

    static bool busHasInstance()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString root = home.path();
        env.insert(QStringLiteral("HOME"), root);
        for (const auto &[name, sub] : {std::pair{"XDG_CONFIG_HOME", "/.config"}, {"XDG_DATA_HOME", "/.local/share"},
                                        {"XDG_CACHE_HOME", "/.cache"}, {"XDG_RUNTIME_DIR", "/run"}}) {
            QDir().mkpath(root + QLatin1String(sub));
            env.insert(QLatin1String(name), root + QLatin1String(sub));
        }
        QFile::setPermissions(root + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // True once the program has answered a call on its own event loop: the
    // introspection of its object is served by the thread that runs the
    // launch, so the answer comes after the start-up queued before the loop.
    bool answersOnItsLoop() const
    {
        QDBusMessage introspect = QDBusMessage::createMethodCall(
            serviceName, QString::fromLatin1(platform::SingleInstance::objectPath),
            QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        return QDBusConnection::sessionBus().call(introspect, QDBus::Block, 20000).type() == QDBusMessage::ReplyMessage;
    }

    // Starts the program and waits until it owns its name on the bus.
    bool startProgram()
    {
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(testsupport::buildPath(QStringLiteral(PELMORA_PROGRAM)), {});
        if (!program.waitForStarted(10000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            // The name must be owned by this program, not by another test's.
            if (busHasInstance()
                && QDBusConnection::sessionBus().interface()->servicePid(serviceName).value()
                       == uint(program.processId()))
                return true;
            if (program.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(50);
        }
        return false;
    }

    QTemporaryDir home;
    QProcess program;
};

TEST_F(ProgramTest, ASecondLaunchDeliversItsArgumentsAndExitsZero)
{
    // This test process is the running instance.
    platform::SingleInstance running;
    ASSERT_EQ(running.claim(), platform::SingleInstance::Claim::Primary);
    QSignalSpy opened(&running, &platform::SingleInstance::openRequested);

    QProcess second;
    second.setProcessEnvironment(environment());
    second.setWorkingDirectory(home.path());
    second.start(testsupport::buildPath(QStringLiteral(PELMORA_PROGRAM)), {QStringLiteral("card.vcf"), QStringLiteral("task://X?edit")});
    ASSERT_TRUE(second.waitForStarted(10000));
    // The second launch blocks on its call until this loop answers it.
    QElapsedTimer timer;
    timer.start();
    while (second.state() != QProcess::NotRunning && timer.elapsed() < 30000)
        QTest::qWait(20);
    ASSERT_EQ(second.state(), QProcess::NotRunning);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toStringList(), QStringList{home.filePath(QStringLiteral("card.vcf"))});
    EXPECT_EQ(opened.at(0).at(1).toStringList(), QStringList{QStringLiteral("task://X?edit")});
    // The second launch touched nothing of the first one's folders.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral(".local/share/Pelmora"))));
}

TEST_F(ProgramTest, QuitOverTheBusEndsTheProgramWithStatusZero)
{
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(answersOnItsLoop()); // past the start-up
    QDBusMessage quit = QDBusMessage::createMethodCall(serviceName, QString::fromLatin1(platform::SingleInstance::objectPath),
                                                       QString::fromLatin1(platform::SingleInstance::interfaceName),
                                                       QStringLiteral("Quit"));
    QDBusConnection::sessionBus().call(quit, QDBus::Block, 10000);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The first start found no data folder: the first-run key was stored at quit.
    QFile defaultsFile(home.filePath(QStringLiteral(".config/Pelmora/com.norvale.Pelmora.plist")));
    ASSERT_TRUE(defaultsFile.open(QIODevice::ReadOnly));
    const QByteArray stored = defaultsFile.readAll();
    EXPECT_TRUE(stored.contains("WABAssistantShouldLaunchAssistantV300"));
    EXPECT_TRUE(stored.contains("3_WABDefaultMode"));
}

TEST_F(ProgramTest, SigtermEndsTheProgramWithStatusZero)
{
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(answersOnItsLoop());
    // Never signal pid 0 (the whole process group) or -1.
    const qint64 pid = program.processId();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
