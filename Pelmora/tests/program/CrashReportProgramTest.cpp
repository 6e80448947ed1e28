// A real crash of the running program: its fatal-signal handler writes the
// crash file and starts the crash reporter for that crash, whose window shows
// that crash's report, ready to send, and leaves without sending when asked.

#include "ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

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

    // Its window: the crashed program named, the report of this crash shown
    // once found, Send enabled; the console lines only when ticked.
    ASSERT_TRUE(talkToCrashReporter());
    const QString window = QStringLiteral("Pelmora Crash Report");
    const auto report = [&] {
        QString shown;
        for (const QJsonValue &value : widgets(window, QStringLiteral("QPlainTextEdit")))
            for (const QJsonValue &line : value.toObject().value(QLatin1String("texts")).toArray())
                shown += line.toString() + QLatin1Char('\n');
        return shown;
    };
    ASSERT_TRUE(eventually([&] { return report().contains(QLatin1String("Signal: SIGSEGV (11)")); }))
        << windowTitles().join(QLatin1Char('|')).toStdString() << ": " << report().toStdString();
    EXPECT_TRUE(report().contains(QLatin1String("Put your comments here"))) << report().toStdString();
    // The frames are named, the program's own among them, in the window and
    // in the crash file kept.
    const QRegularExpression mainFrame(QStringLiteral("\n#\\d+ 0x[0-9a-f]+ main\\+0x[0-9a-f]+ in Pelmora\n"));
    EXPECT_TRUE(report().contains(mainFrame)) << report().toStdString();
    QFile kept(folder.filePath(files.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(kept.readAll()).contains(mainFrame));
    const auto enabled = [&](const QString &button) {
        for (const QJsonValue &value : widgets(window, QStringLiteral("QAbstractButton"))) {
            const QJsonObject widget = value.toObject();
            if (widget.value(QLatin1String("texts")).toArray().contains(button))
                return !widget.value(QLatin1String("disabled")).toBool();
        }
        return false;
    };
    EXPECT_TRUE(enabled(QStringLiteral("Send Report")));
    EXPECT_TRUE(report().contains(QLatin1String("YOU CHOOSED NOT TO INCLUDE YOUR CONSOLE LOG"))) << report().toStdString();
    click({.window = window, .cls = QStringLiteral("QCheckBox"), .text = QStringLiteral("Include console log")});
    EXPECT_TRUE(eventually([&] { return report().contains(QLatin1String("HERE IS MY CONSOLE.LOG")); }))
        << report().toStdString();
    EXPECT_TRUE(report().contains(QLatin1String("Signal: SIGSEGV (11)"))) << "the report stays";
    // The click ends the reporter: no waiting on it afterwards.
    call(QStringLiteral("click"),
         {{QLatin1String("locator"), Locator{.window = window, .text = QStringLiteral("Quit Without Sending")}.toJson()}});
    talkToProgram();
    EXPECT_TRUE(eventually([&] { return runningProgram(QStringLiteral("WexaCrashCatcher")).isEmpty(); }))
        << "the reporter stayed";
    EXPECT_TRUE(launches().filter(QStringLiteral("mailto:")).isEmpty()) << launches().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace programtest
