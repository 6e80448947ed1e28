// The crash hand-off: a child that crashes starts the reporter once, with the
// prepared arguments, and still dies of its signal, even when the crash
// leaves the allocator's or the fork wrapper's locks taken.

#include "platform/foundation/CrashHandler.h"
#include "platform/foundation/InstallLayout.h"
#include "platform/foundation/CrashFrames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList waitForLines(const QString &path, int count)
{
    QElapsedTimer timer;
    timer.start();
    QStringList lines;
    while (timer.elapsed() < 5000) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (lines.size() >= count)
                break;
        }
        QThread::msleep(20);
    }
    return lines;
}

struct CrashRun
{
    int status = 0;
    pid_t child = 0;
    bool hung = false; // still running after the wait: killed
};

// Forks a child that installs the handler with the reporter and then runs
// crash. A child that has not ended within the wait hung in its handler.
// With errorFile, the child's standard error goes there.
template <class Crash>
CrashRun runCrashingChild(const QString &reporter, Crash crash, const QString &crashFolder = {},
                          const QString &errorFile = {})
{
    const QByteArray reporterPath = reporter.toLocal8Bit();
    const QByteArray folder = crashFolder.toLocal8Bit();
    const QByteArray errorPath = QFile::encodeName(errorFile);
    const pid_t child = fork();
    if (child == 0) {
        if (!errorPath.isEmpty()) {
            const int fd = ::open(errorPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0)
                _exit(3);
            ::close(fd);
        }
        platform::crash::install(QString::fromLocal8Bit(reporterPath), {QStringLiteral("--test")},
                                 QString::fromLocal8Bit(folder));
        crash();
        _exit(0);
    }
    CrashRun run;
    run.child = child;
    QElapsedTimer timer;
    timer.start();
    // Below the handler's own time limit, so a handler saved only by its
    // alarm still counts as hung.
    while (waitpid(child, &run.status, WNOHANG) == 0) {
        if (timer.elapsed() > 8000) {
            run.hung = true;
            ::kill(child, SIGKILL);
            waitpid(child, &run.status, 0);
            break;
        }
        QThread::msleep(10);
    }
    return run;
}

// Allocates and frees blocks too large for the thread cache, so most of its
// time is spent inside the allocator holding its arena's lock.
[[noreturn]] void allocateForever(std::atomic<bool> *started)
{
    void *blocks[64] = {};
    unsigned seed = 1;
    for (;;) {
        for (void *&block : blocks) {
            std::free(block);
            seed = seed * 1103515245u + 12345u;
            block = std::malloc(2048 + seed % 200000);
        }
        started->store(true);
    }
}

// Each way of leaving a lock taken at the moment of the crash.
struct HeldLock
{
    const char *name;
    void (*crash)();
};

const HeldLock heldLocks[] = {
    // The fault arrives in a thread that is inside malloc, its arena locked:
    // the fork wrapper would wait on that lock for good.
    {"a fault inside a thread's allocation loop",
     [] {
         static std::atomic<bool> started{false};
         std::thread allocator(allocateForever, &started);
         while (!started.load())
             std::this_thread::yield();
         // Lets the allocator run its loop, so that the signal lands inside an allocation.
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         pthread_kill(allocator.native_handle(), SIGSEGV);
         for (;;)
             pause();
     }},
    // A fork handler that never returns stands for any lock the fork
    // wrapper takes before it forks.
    {"a fork handler that never returns",
     [] {
         pthread_atfork([] {
             for (;;)
                 pause();
         }, nullptr, nullptr);
         volatile std::uintptr_t zero = 0;
         *reinterpret_cast<volatile int *>(zero) = 1;
     }},
};

// Crashes with a frame of their own, each under a name the crash file's
// frames must show; the empty asm keeps the calls from becoming jumps.
[[gnu::noinline]] void faultInAKnownFunction()
{
    volatile std::uintptr_t zero = 0;
    *reinterpret_cast<volatile int *>(zero) = 1;
    asm volatile("");
}

[[gnu::noinline]] void callerOfTheFaultingFunction()
{
    faultInAKnownFunction();
    asm volatile("");
}

// A call through a pointer to no code: no unwinder gets past the pc, the
// caller is found through the return address the call left.
[[gnu::noinline]] void callThroughANullFunctionPointer()
{
    void (*volatile target)() = nullptr;
    target();
    asm volatile("");
}

[[gnu::noinline]] void faultInAWorkerThread()
{
    std::thread worker(callerOfTheFaultingFunction);
    worker.join();
}

struct NamedCrash
{
    const char *name;
    void (*crash)();
    const char *firstFunction; // in frame #0, or null when the pc is in no code
    const char *secondFunction; // in frame #1
};

const NamedCrash namedCrashes[] = {
    { "a fault in the main thread", callerOfTheFaultingFunction, "faultInAKnownFunction()",
        "callerOfTheFaultingFunction()" },
    { "a fault in another thread", faultInAWorkerThread, "faultInAKnownFunction()",
        "callerOfTheFaultingFunction()" },
    { "a call through a null function pointer", callThroughANullFunctionPointer, nullptr,
        "callThroughANullFunctionPointer()" },
};

class CrashHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        marker = dir.filePath(QStringLiteral("started"));
        reporter = dir.filePath(QStringLiteral("reporter.sh"));
        QFile script(reporter);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$@\" >> '" + marker.toLocal8Bit() + "'\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QTemporaryDir dir;
    QString marker;
    QString reporter;
};

TEST_F(CrashHandlerTest, SegmentationFaultStartsTheReporterOnceAndStillDies)
{
    const CrashRun run = runCrashingChild(reporter, [] {
        // A store the compiler cannot drop, to an address it cannot know.
        volatile std::uintptr_t zero = 0;
        *reinterpret_cast<volatile int *>(zero) = 1;
    });
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
    EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);

    const QStringList lines = waitForLines(marker, 1);
    ASSERT_EQ(lines.size(), 1);
    const QStringList arguments = lines.first().split(QLatin1Char(' '));
    const int pid = arguments.indexOf(QStringLiteral("--pid"));
    const int signal = arguments.indexOf(QStringLiteral("--signal"));
    ASSERT_GE(pid, 0);
    ASSERT_GE(signal, 0);
    EXPECT_EQ(arguments.value(pid + 1), QString::number(run.child));
    EXPECT_EQ(arguments.value(signal + 1), QString::number(SIGSEGV));
    EXPECT_TRUE(arguments.contains(QStringLiteral("--program")));
    EXPECT_EQ(arguments.last(), QStringLiteral("--test"));
    // Nothing more arrives later.
    QThread::msleep(200);
    EXPECT_EQ(waitForLines(marker, 1).size(), 1);
}

TEST_F(CrashHandlerTest, TheCrashFileNamesTheSignalFramesAndMemoryMap)
{
    const QString folder = dir.filePath(QStringLiteral("state/Pelmora"));
    const CrashRun run = runCrashingChild(
        reporter,
        [] {
            volatile std::uintptr_t zero = 0;
            *reinterpret_cast<volatile int *>(zero) = 1;
        },
        folder);
    ASSERT_TRUE(WIFSIGNALED(run.status));
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.crash")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(QStringLiteral("_%1.crash").arg(run.child))) << files.first().toStdString();
    QFile file(QDir(folder).filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Signal: SIGSEGV (%1)").arg(SIGSEGV)));
    EXPECT_TRUE(text.contains(QStringLiteral("[%1]").arg(run.child)));
    const int frames = text.indexOf(QStringLiteral("Frames:\n"));
    const int map = text.indexOf(QStringLiteral("Memory map:\n"));
    ASSERT_GT(frames, 0);
    ASSERT_GT(map, frames);
    EXPECT_GT(text.mid(frames, map - frames).count(QLatin1Char('\n')), 3) << "some frames";
    EXPECT_TRUE(text.mid(map).contains(QStringLiteral("[stack]")));
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // The stub reporter ran, told where the file is.
    const QStringList lines = waitForLines(marker, 1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("--crash-folder ") + folder));
}

// The frames are the crashed thread's, from the faulting instruction out,
// without the handler's own; named outside the crashed process.
TEST_F(CrashHandlerTest, TheCrashFileNamesTheFunctionThatCrashed)
{
    for (const NamedCrash &crash : namedCrashes) {
        SCOPED_TRACE(crash.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const CrashRun run = runCrashingChild(reporter, crash.crash, folder.path());
        ASSERT_TRUE(WIFSIGNALED(run.status));
        EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
        const QStringList files = QDir(folder.path()).entryList({ QStringLiteral("*.crash") }, QDir::Files);
        ASSERT_EQ(files.size(), 1);
        QFile file(QDir(folder.path()).filePath(files.first()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = platform::crash::symbolisedReport(QString::fromUtf8(file.readAll()));
        const qsizetype framesAt = text.indexOf(QStringLiteral("Frames:\n"));
        const qsizetype mapAt = text.indexOf(QStringLiteral("Memory map:\n"));
        ASSERT_GT(framesAt, 0);
        ASSERT_GT(mapAt, framesAt);
        const QStringList frames = text.mid(framesAt, mapAt - framesAt).split(QLatin1Char('\n')).mid(1);
        ASSERT_GE(frames.size(), 2) << text.left(mapAt).toStdString();
        const std::string shown = text.left(mapAt).toStdString();
        EXPECT_TRUE(frames.at(0).startsWith(QStringLiteral("#0 0x"))) << shown;
        if (crash.firstFunction) {
            EXPECT_TRUE(frames.at(0).contains(QLatin1String(crash.firstFunction))) << shown;
            EXPECT_TRUE(frames.at(1).contains(QLatin1String(crash.secondFunction))) << shown;
        } else {
            // A null call: the pc 0 then the caller; a sanitizer's checks
            // fault inside the caller itself before the call is made.
            const bool nullPc = frames.at(0).startsWith(QStringLiteral("#0 0x0000000000000000"));
            EXPECT_TRUE(frames.at(nullPc ? 1 : 0).contains(QLatin1String(crash.secondFunction))) << shown;
        }
        EXPECT_TRUE(frames.at(1).startsWith(QStringLiteral("#1 0x"))) << shown;
        EXPECT_TRUE(frames.at(1).contains(QStringLiteral(" in platform_foundation_tests"))) << shown;
        EXPECT_FALSE(text.left(mapAt).contains(QStringLiteral("catcher"))) << "no frame of the handler\n"
                                                                           << shown;
    }
}

TEST_F(CrashHandlerTest, AbortIsHandedOverWithItsNumber)
{
    const CrashRun run = runCrashingChild(reporter, [] { abort(); });
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_EQ(WTERMSIG(run.status), SIGABRT);
    const QStringList lines = waitForLines(marker, 1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("--signal %1 ").arg(SIGABRT)));
}

TEST_F(CrashHandlerTest, TheReporterStartsAndTheProcessEndsWhenTheCrashLeavesALockTaken)
{
    // A signal landing outside the locked part of malloc would not show the
    // fault: several children make the locked part all but certain.
    constexpr int children = 6;
    for (const HeldLock &held : heldLocks) {
        SCOPED_TRACE(held.name);
        QFile::remove(marker);
        for (int i = 0; i < children; ++i) {
            const CrashRun run = runCrashingChild(reporter, held.crash);
            ASSERT_FALSE(run.hung) << "the handler hung in child " << i;
            ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
            EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
        }
        EXPECT_EQ(waitForLines(marker, children).size(), children);
    }
}

TEST_F(CrashHandlerTest, WithoutAReporterTheProcessStillDiesOfItsSignal)
{
    const CrashRun run = runCrashingChild(dir.filePath(QStringLiteral("missing")), [] { raise(SIGBUS); });
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_EQ(WTERMSIG(run.status), SIGBUS);
    // Nothing is written within the wait: no reporter ran.
    QThread::msleep(100);
    EXPECT_FALSE(QFile::exists(marker));
}

// Every crash says so on the standard error; a crash with no reporter to
// start says that too, and only then.
TEST_F(CrashHandlerTest, TheCrashIsToldOnTheStandardErrorAndSoIsAMissingReporter)
{
    const QByteArray crashed = "!!! Pelmora Just Crashed !!!";
    const QByteArray noReporter = "Pelmora has crashed but was unable to launch its Crash Catcher Application, "
                                  "please report this bug to Norvale !";
    for (const bool withReporter : {true, false}) {
        SCOPED_TRACE(withReporter ? "with the reporter" : "without a reporter");
        const QString errors = dir.filePath(withReporter ? QStringLiteral("with.err") : QStringLiteral("without.err"));
        const CrashRun run = runCrashingChild(
            withReporter ? reporter : dir.filePath(QStringLiteral("missing")), [] { raise(SIGFPE); }, {}, errors);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status;
        EXPECT_EQ(WTERMSIG(run.status), SIGFPE);
        QFile file(errors);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        EXPECT_EQ(lines.count(crashed), 1);
        EXPECT_EQ(lines.count(noReporter), withReporter ? 0 : 1);
    }
    EXPECT_EQ(waitForLines(marker, 1).size(), 1);
}

TEST(CrashReporterLocation, FoundAmongTheInstallationsInternalPrograms)
{
    QTemporaryDir dir;
    const QString internal = platform::InstallLayout::relativeInternalProgramFolder();
    ASSERT_TRUE(QDir(dir.path()).mkpath(platform::InstallLayout::relativeProgramFolder()));
    ASSERT_TRUE(QDir(dir.path()).mkpath(internal));
    const QString program = dir.filePath(platform::InstallLayout::relativeProgramFolder() + QStringLiteral("/Pelmora"));
    EXPECT_TRUE(platform::crash::findReporter(program).isEmpty());

    // One beside the program is not the installation's.
    QFile beside(dir.filePath(platform::InstallLayout::relativeProgramFolder() + QStringLiteral("/WexaCrashCatcher")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    beside.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(platform::crash::findReporter(program).isEmpty());

    QFile reporter(dir.filePath(internal + QStringLiteral("/WexaCrashCatcher")));
    ASSERT_TRUE(reporter.open(QIODevice::WriteOnly));
    reporter.close();
    EXPECT_TRUE(platform::crash::findReporter(program).isEmpty()) << "not executable";
    reporter.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(platform::crash::findReporter(program), QFileInfo(reporter.fileName()).canonicalFilePath());
}

} // namespace
