// A real crash of the running program: its fatal-signal handler writes the
// crash file and starts the crash reporter for that crash.

#include "ProgramFixture.h"

#include <QDir>
#include <QFile>

#include <csignal>

namespace programtest {
namespace {

using CrashReport = ProgramFixture;

TEST_F(CrashReport, ASegmentationFaultWritesItsCrashFileAndStartsTheReporterForIt)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const qint64 pid = process().processId();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGSEGV);
    ASSERT_TRUE(process().waitForFinished(30000 * timeScale()));
    EXPECT_EQ(process().exitStatus(), QProcess::CrashExit) << "the signal still ends the program";

    // The crash file of this process, with the signal and the frames.
    const QDir folder(home() + QStringLiteral("/.local/state/Pelmora"));
    const QStringList files
        = folder.entryList({QStringLiteral("Pelmora_*_%1.crash").arg(pid)}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << folder.path().toStdString() << ": "
                               << folder.entryList().join(QLatin1Char('|')).toStdString();
    QFile crash(folder.filePath(files.first()));
    ASSERT_TRUE(crash.open(QIODevice::ReadOnly));
    const QByteArray text = crash.readAll();
    EXPECT_TRUE(text.contains("Signal: SIGSEGV (11)")) << text.left(400).constData();
    EXPECT_TRUE(text.contains("Frames:")) << text.left(400).constData();

    // The reporter runs for that process and that folder.
    const QStringList reporter = waitForProgram(QStringLiteral("WexaCrashCatcher"));
    ASSERT_FALSE(reporter.isEmpty()) << "no crash reporter was started";
    const qsizetype at = reporter.indexOf(QStringLiteral("--pid"));
    ASSERT_GE(at, 0) << reporter.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(reporter.value(at + 1), QString::number(pid));
    EXPECT_EQ(reporter.value(reporter.indexOf(QStringLiteral("--crash-folder")) + 1), folder.path());
    EXPECT_EQ(reporter.value(reporter.indexOf(QStringLiteral("--signal")) + 1), QStringLiteral("11"));
}

} // namespace
} // namespace programtest
