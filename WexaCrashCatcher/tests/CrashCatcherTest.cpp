// The reporter: which crash file is this crash's, what is shown, and the
// mail that carries it.

#include "WCCController.h"
#include "platform/testmain/EventuallyChecks.h"
#include "WCCCrashLog.h"
#include "WCCWindow.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/ApplicationIcon.h"

#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &text, const QDateTime &modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Written out first, so closing does not touch the time again.
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

QString bodyOf(const QUrl &url)
{
    return QUrlQuery(url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
}

TEST(CrashFileSearch, WindowNewestAndProgram)
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char *what;
        QList<std::pair<QString, int>> files; // name, seconds before now
        QString expected;
    };
    const Case cases[] = {
        {"59 s before is found", {{"Pelmora_1_10.crash", 59}}, "Pelmora_1_10.crash"},
        {"61 s before is another crash", {{"Pelmora_1_11.crash", 61}}, ""},
        {"newest wins",
         {{"Pelmora_1_12.crash", 40}, {"Pelmora_1_13.crash", 5}, {"Pelmora_1_14.crash", 20}},
         "Pelmora_1_13.crash"},
        {"another program's file is not ours", {{"PelmoraHelper_1_15.crash", 1}}, ""},
        {"only crash files", {{"Pelmora_1_16.crash.report.txt", 1}}, ""},
    };
    for (const Case &c : cases) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        for (const auto &[name, age] : c.files)
            writeFile(dir.filePath(name), "report", now.addSecs(-age));
        const QString found = WCCCrashLog::findCrashFile(dir.path(), QStringLiteral("Pelmora"), now);
        EXPECT_EQ(QFileInfo(found).fileName(), c.expected) << c.what;
    }
    EXPECT_TRUE(WCCCrashLog::findCrashFile(dir.path(), QString(), now).isEmpty());
}

[[gnu::noinline]] int aFunctionInTheCrashedProgram(int value)
{
    asm volatile("");
    return value + 1;
}

// The handler writes addresses only; the reporter names them, in what it
// shows and in the file it keeps, every report of the file with its own map.
TEST(CrashReportText, TheReporterNamesTheFramesInTheFileItKeeps)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray map = maps.readAll();
    const QByteArray address
        = QByteArray::number(quint64(reinterpret_cast<quintptr>(&aFunctionInTheCrashedProgram)), 16)
              .rightJustified(16, '0');
    const QByteArray report = "Signal: SIGSEGV (11)\n\nFrames:\n#0 0x" + address
        + "\n#1 0x0000000000000010\n\nMemory map:\n" + map + "\n";
    const QString path = dir.filePath(QStringLiteral("Pelmora_1_99.crash"));
    writeFile(path, "old report\n" + map + "\n**********\n" + report, QDateTime::currentDateTime());

    const QString named = WCCCrashLog::namedFrames(path);
    const QString last = WCCCrashLog::lastReport(named);
    EXPECT_TRUE(last.contains(QStringLiteral(
        "#0 0x%1 (anonymous namespace)::aFunctionInTheCrashedProgram(int)+0x0 in WexaCrashCatcher_tests")
                                  .arg(QString::fromLatin1(address))))
        << last.left(300).toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("\n#1 0x0000000000000010\n"))) << "an address in no file stays";
    EXPECT_TRUE(named.startsWith(QStringLiteral("old report\n")));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), named);
    EXPECT_EQ(
        kept.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_EQ(WCCCrashLog::namedFrames(path), named) << "named once";
    EXPECT_TRUE(WCCCrashLog::namedFrames(dir.filePath(QStringLiteral("missing.crash"))).isNull());
}

TEST(CrashReportText, LastReportAndConsoleTail)
{
    EXPECT_EQ(WCCCrashLog::lastReport(QStringLiteral("first\n**********\nsecond\n**********\nthird")),
              QStringLiteral("\nthird"));
    EXPECT_EQ(WCCCrashLog::lastReport(QStringLiteral("only")), QStringLiteral("only"));
    QString log;
    for (int i = 0; i < 20000; ++i)
        log += QChar(u'a' + i % 26);
    const QString cut = WCCCrashLog::keepTail(log);
    EXPECT_EQ(cut.size(), 16384);
    EXPECT_EQ(cut, log.right(16384));
    EXPECT_EQ(WCCCrashLog::keepTail(QStringLiteral("short")), QStringLiteral("short"));
}

TEST(CrashReportMail, AddressRoundTripsEveryCharacter)
{
    const QString comments = QStringLiteral("Clicked Save & Close; 100% sure?\nline=2#x");
    const QString report = QStringLiteral("Signal: SIGSEGV (11)\n?body=evil&to=else@example.com");
    const auto mail = WCCCrashLog::composeMail(QStringLiteral("crash@norvale.com"), QStringLiteral("Pelmora"), comments,
                                               report, QStringLiteral("/tmp/x.report.txt"));
    ASSERT_TRUE(mail.url.isValid());
    EXPECT_FALSE(mail.cut);
    EXPECT_EQ(mail.url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.url.path(), QStringLiteral("crash@norvale.com"));
    const QUrlQuery query(mail.url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Pelmora Automatic Crash Report"));
    EXPECT_EQ(bodyOf(mail.url), mail.body);
    EXPECT_TRUE(mail.body.contains(comments));
    EXPECT_TRUE(mail.body.contains(report));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("to")));
}

TEST(CrashReportMail, LongBodiesAreCutAndSayWhereTheWholeIs)
{
    const QString report(30000, QLatin1Char('r'));
    const auto mail = WCCCrashLog::composeMail(QStringLiteral("a@b.c"), QStringLiteral("Pelmora"), QString(), report,
                                               QStringLiteral("/state/x.report.txt"));
    EXPECT_TRUE(mail.cut);
    const QString sent = bodyOf(mail.url);
    EXPECT_LT(sent.size(), WCCCrashLog::mailBodyLimit + 200);
    EXPECT_TRUE(sent.startsWith(mail.body.left(WCCCrashLog::mailBodyLimit)));
    EXPECT_TRUE(sent.contains(QStringLiteral("/state/x.report.txt")));
    EXPECT_GT(mail.body.size(), 30000);
}

class CrashCatcherTest : public ::testing::Test
{
protected:
    WCCSettings settings(const QString &program = QStringLiteral("Pelmora")) const
    {
        WCCSettings s;
        s.crashFolder = dir.path();
        s.programName = program;
        s.pid = 4242;
        s.pollIntervalMs = 10;
        s.attempts = 3;
        return s;
    }
    QTemporaryDir dir;
};

TEST_F(CrashCatcherTest, NoFileEndsInTheNoReportStateAfterTheBound)
{
    WCCController controller(settings());
    controller.start();
    EXPECT_EQ(controller.state(), WCCController::State::Waiting);
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(int(controller.state()), int(WCCController::State::NoReport), 5000);
    EXPECT_FALSE(controller.window()->sendButton()->isEnabled());
    EXPECT_TRUE(controller.window()->reportText().startsWith(QStringLiteral("NO INFORMATIONS CAN BE GATHERED")));
    // The box stays usable, but with no report there is nothing to compose:
    // toggling it shows no empty report and never offers Send.
    QCheckBox *box = controller.window()->includeConsoleLog();
    EXPECT_TRUE(box->isEnabled());
    for (const bool ticked : {true, false}) {
        box->setChecked(ticked);
        EXPECT_EQ(controller.state(), WCCController::State::NoReport);
        EXPECT_FALSE(controller.window()->sendButton()->isEnabled());
        EXPECT_TRUE(controller.window()->reportText().startsWith(QStringLiteral("NO INFORMATIONS CAN BE GATHERED")));
    }
    bool opened = false;
    controller.setOpener([&](const QUrl &) { return opened = true; });
    controller.send();
    EXPECT_FALSE(opened);
}

// The process's log is read together with the report, and only when the
// box was ticked then; ticking it once the report shows adds the header alone.
TEST_F(CrashCatcherTest, ConsoleLinesAreGatheredOnlyWhileReadingWithTheBoxTicked)
{
    for (const bool tickedWhileReading : {false, true}) {
        SCOPED_TRACE(tickedWhileReading);
        writeFile(dir.filePath(QStringLiteral("Pelmora_1_4242.crash")), "old report\n**********\nSignal: SIGSEGV (11)\n",
                  QDateTime::currentDateTime());
        WCCController controller(settings());
        QList<qint64> asked;
        controller.setJournalReader([&](qint64 pid) {
            asked.append(pid);
            return QStringLiteral("21:30:00\tPelmora\tstore opened & checked\n");
        });
        QList<QUrl> opened;
        controller.setOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QSignalSpy quit(&controller, &WCCController::quitRequested);
        controller.window()->includeConsoleLog()->setChecked(tickedWhileReading);
        controller.start();
        ASSERT_EQ(controller.state(), WCCController::State::Report);
        EXPECT_TRUE(controller.window()->reportText().contains(QStringLiteral("Signal: SIGSEGV (11)")));
        EXPECT_FALSE(controller.window()->reportText().contains(QStringLiteral("old report")));
        EXPECT_EQ(asked, tickedWhileReading ? QList<qint64>{4242} : QList<qint64>{});
        EXPECT_TRUE(controller.window()->sendButton()->isEnabled());

        controller.window()->includeConsoleLog()->setChecked(true);
        EXPECT_EQ(asked.size(), tickedWhileReading ? 1 : 0) << "ticking after the report reads nothing more";
        EXPECT_TRUE(controller.window()->reportText().contains(QStringLiteral("HERE IS MY CONSOLE.LOG")));
        EXPECT_EQ(controller.window()->reportText().contains(QStringLiteral("store opened & checked")), tickedWhileReading);

        controller.window()->sendButton()->click();
        ASSERT_EQ(opened.size(), 1);
        const QString body = bodyOf(opened.first());
        EXPECT_EQ(body.contains(QStringLiteral("store opened & checked")), tickedWhileReading);
        EXPECT_TRUE(body.contains(QStringLiteral("Put your comments here:")));
        EXPECT_EQ(quit.size(), 1);
    }
}

TEST_F(CrashCatcherTest, ALongReportIsSavedWhole)
{
    const QByteArray big = "Signal: SIGABRT (6)\n" + QByteArray(40000, 'm');
    writeFile(dir.filePath(QStringLiteral("Pelmora_2_7.crash")), big, QDateTime::currentDateTime());
    WCCController controller(settings());
    QUrl sent;
    controller.setOpener([&](const QUrl &url) {
        sent = url;
        return true;
    });
    controller.start();
    ASSERT_EQ(controller.state(), WCCController::State::Report);
    controller.send();
    const QString saved = controller.crashFile() + QStringLiteral(".report.txt");
    QFile whole(saved);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    EXPECT_TRUE(whole.readAll().contains(QByteArray(40000, 'm')));
    EXPECT_TRUE(bodyOf(sent).contains(saved));
}

// The picture the window shows beside its headline.
QImage shownIcon(const WCCWindow &window)
{
    const QLabel *icon = window.findChild<QLabel *>();
    return icon ? icon->pixmap().toImage() : QImage();
}

TEST_F(CrashCatcherTest, StatesAsTheUserSeesThem)
{
    writeFile(dir.filePath(QStringLiteral("Pelmora_3_9.crash")), "Signal: SIGSEGV (11)\nFrames:\n0 Pelmora\n",
              QDateTime::currentDateTime());
    WCCController found(settings());
    found.window()->move(0, 0);
    found.window()->showWaiting();
    // The waiting window comes up centred on its screen.
    if (const QScreen *screen = found.window()->screen())
        EXPECT_LE((found.window()->frameGeometry().center() - screen->availableGeometry().center()).manhattanLength(), 2);
    const QImage waiting = galleryGrab(*found.window());
    found.start();
    const QImage report = galleryGrab(*found.window());
    WCCController missing(settings(QStringLiteral("Nothing")));
    missing.start();
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(int(missing.state()), int(WCCController::State::NoReport), 5000);
    const QImage none = galleryGrab(*missing.window());
    // Beside the headline, the crashed program's icon: the installation's.
    const QImage programIcon = platform::applicationIcon().pixmap(64, 64).toImage();
    ASSERT_FALSE(programIcon.isNull());
    for (const WCCController *controller : {&found, &missing})
        EXPECT_EQ(shownIcon(*controller->window()), programIcon);
    WCCController unknown(settings(QString()));
    EXPECT_TRUE(shownIcon(*unknown.window()).isNull()) << "an unknown program has no icon";
    EXPECT_NE(waiting, report);
    EXPECT_NE(report, none);
    EXPECT_TRUE(found.window()->headline().contains(QStringLiteral("Pelmora quit unexpectedly")));
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("WexaCrashCatcher-states"), galleryRow({waiting, report, none})));
}

// Return outside the comments presses the window's default button: Send
// once the report shows, Quit Without Sending when there is none. In the
// comments it is a line break.
TEST_F(CrashCatcherTest, ReturnPressesTheDefaultButtonOfTheState)
{
    writeFile(dir.filePath(QStringLiteral("Pelmora_4_9.crash")), "Signal: SIGSEGV (11)\n", QDateTime::currentDateTime());
    struct Case
    {
        QString program;
        WCCController::State state;
        bool sends;
    };
    for (const Case &c : {Case{QStringLiteral("Pelmora"), WCCController::State::Report, true},
                          Case{QStringLiteral("Nothing"), WCCController::State::NoReport, false}}) {
        SCOPED_TRACE(c.program.toStdString());
        WCCController controller(settings(c.program));
        QList<QUrl> opened;
        controller.setOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QSignalSpy quit(&controller, &WCCController::quitRequested);
        controller.window()->show();
        controller.start();
        EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(int(controller.state()), int(c.state), 5000);

        auto *comments = controller.window()->findChildren<QPlainTextEdit *>().value(0);
        ASSERT_TRUE(comments && !comments->isReadOnly());
        comments->setFocus();
        const QString before = comments->toPlainText();
        QTest::keyClick(comments, Qt::Key_Return);
        EXPECT_EQ(comments->toPlainText().size(), before.size() + 1);
        EXPECT_EQ(quit.size(), 0);

        auto *report = controller.window()->findChildren<QPlainTextEdit *>().value(1);
        ASSERT_TRUE(report && report->isReadOnly());
        report->setFocus();
        QTest::keyClick(report, Qt::Key_Return);
        EXPECT_EQ(opened.size(), c.sends ? 1 : 0);
        EXPECT_EQ(quit.size(), 1);
    }
}

} // namespace
