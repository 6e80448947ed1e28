// Every way out of the running program ends it with status 0, after every
// module was shown (their views built, the contact list's tabs among them)
// and right after the first-start assistant; a file handed to the running
// copy is answered at once while it imports, and a quit during that import
// cancels it, keeps nothing of the file and still ends the program promptly.

#include "ProgramFixture.h"

#include "platform/ipc/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

#include <csignal>

namespace programtest {
namespace {

class ProgramQuit : public ProgramFixture
{
protected:
    // Quit() on the bus, as a desktop session or a script asks.
    int busQuit()
    {
        QDBusMessage quit = QDBusMessage::createMethodCall(
            QString::fromLatin1(platform::SingleInstance::defaultServiceName),
            QString::fromLatin1(platform::SingleInstance::objectPath),
            QString::fromLatin1(platform::SingleInstance::interfaceName), QStringLiteral("Quit"));
        const QDBusMessage answer = QDBusConnection::sessionBus().call(quit, QDBus::Block, 10000);
        EXPECT_NE(answer.type(), QDBusMessage::ErrorMessage) << answer.errorMessage().toStdString();
        return waitForExit(30000);
    }
    // Quit() sent by a caller that wants no answer and leaves the bus at
    // once (dbus-send without --print-reply).
    int busQuitNotWaiting()
    {
        QProcess caller;
        caller.start(QStringLiteral("dbus-send"),
                     {QStringLiteral("--session"), QStringLiteral("--type=method_call"),
                      QStringLiteral("--dest=") + QString::fromLatin1(platform::SingleInstance::defaultServiceName),
                      QString::fromLatin1(platform::SingleInstance::objectPath),
                      QString::fromLatin1(platform::SingleInstance::interfaceName) + QStringLiteral(".Quit")});
        EXPECT_TRUE(caller.waitForFinished(10000)) << "dbus-send did not run";
        EXPECT_EQ(caller.exitCode(), 0) << caller.readAllStandardError().toStdString();
        return waitForExit(30000);
    }

    // The roads out, by name.
    struct Road
    {
        const char *name;
        std::function<int(ProgramQuit *)> leave;
    };
    static QList<Road> roads()
    {
        return {
            {"the menu's Quit (Ctrl+Q)", [](ProgramQuit *t) { return t->quit(); }},
            {"SIGTERM", [](ProgramQuit *t) { return t->terminate(); }},
            {"Quit on the bus", [](ProgramQuit *t) { return t->busQuit(); }},
            {"Quit on the bus from a caller that does not wait", [](ProgramQuit *t) { return t->busQuitNotWaiting(); }},
            {"closing the main window",
             [](ProgramQuit *t) {
                 // Not closeWindow(): it waits for an answer the ended program cannot give.
                 t->call(QStringLiteral("close"), {{QStringLiteral("window"), QStringLiteral("Pelmora")}});
                 return t->waitForExit(30000);
             }},
        };
    }

    // An iCalendar file of count events named "Imported event N".
    QString writeCalendar(int count)
    {
        const QString path = home() + QStringLiteral("/large.ics");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n");
        for (int i = 1; i <= count; ++i)
            file.write(QStringLiteral("BEGIN:VEVENT\r\nUID:large-%1\r\nDTSTART:20260105T100000Z\r\n"
                                      "DTEND:20260105T110000Z\r\nSUMMARY:Imported event %1\r\nEND:VEVENT\r\n")
                           .arg(i)
                           .toUtf8());
        file.write("END:VCALENDAR\r\n");
        return path;
    }

    // Hands a calendar file to the running copy, which answers at once,
    // and answers its question: the import runs (call it acting during
    // work: the test goes on while it runs).
    void handOverAndImport(const QString &calendar)
    {
        qint64 answeredMs = 0;
        EXPECT_EQ(secondLaunch({calendar}, &answeredMs), 0);
        // Answered before the import could have run: a launch that waited
        // for it would have given up after its five seconds with status 1.
        EXPECT_LT(answeredMs, 5000);
        QElapsedTimer timer;
        timer.start();
        // An opened calendar file asks first.
        while (alerts().isEmpty() && isRunning() && timer.elapsed() < 20000)
            QTest::qWait(20);
        answer(QStringLiteral("Import"));
        while (!importShown() && isRunning() && timer.elapsed() < 20000)
            QTest::qWait(20);
        ASSERT_TRUE(importShown()) << "the import did not start";
    }

    bool importShown()
    {
        for (const QString &title : windowTitles())
            if (title.contains(QLatin1String("Import")))
                return true;
        return false;
    }
};

TEST_F(ProgramQuit, EveryRoadEndsWithStatusZeroAfterEveryModule)
{
    skipAssistant();
    for (const Road &road : roads()) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(startAndDismissQuestions());
        for (const QString &module : moduleNames())
            chooseModule(module);
        sync();
        EXPECT_EQ(road.leave(this), 0) << programOutput().toStdString();
    }
}

TEST_F(ProgramQuit, RightAfterTheFirstStartAssistant)
{
    for (const Road &road : {roads().at(0), roads().at(1)}) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(start());
        syncPast(1500);
        EXPECT_EQ(road.leave(this), 0) << programOutput().toStdString();
    }
}

// The email templates window (its controller and the template browser it
// shows are shared objects that last until the program's static objects go)
// is taken down while the application still works: each road out ends with
// status 0, not with a crash in the widgets' destructors after it.
TEST_F(ProgramQuit, AfterTheEmailTemplatesWindowEveryRoadEndsWithStatusZero)
{
    skipAssistant();
    for (const Road &road : { roads().at(0), roads().at(1), roads().at(2) }) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(startAndDismissQuestions());
        ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
        ASSERT_TRUE(
            eventually([this] { return windowTitles().contains(QStringLiteral("Email Templates")); }));
        EXPECT_EQ(road.leave(this), 0) << programOutput().right(4000).toStdString();
    }
}

// The file handed over is imported by the running copy after it answered;
// a quit during the import cancels it: either none of the file's events is
// kept or (when the import ended before the quit came) all of them.
TEST_F(ProgramQuit, AQuitDuringAHandedOverImportCancelsItAndEnds)
{
    constexpr int count = 40000;
    const QString calendar = writeCalendar(count);
    skipAssistant();
    for (const Road &road : {roads().at(2), roads().at(3), roads().at(1)}) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(startAndDismissQuestions());
        const auto acting = actingDuringWork();
        ASSERT_NO_FATAL_FAILURE(handOverAndImport(calendar));

        EXPECT_EQ(road.leave(this), 0) << programOutput().toStdString();
        const bool first = storesHold(QStringLiteral("Imported event 1"));
        const bool last = storesHold(QStringLiteral("Imported event %1").arg(count));
        EXPECT_EQ(first, last) << "part of the file was kept";
    }
}

// The events store is saved while the import runs (here by an event made
// meanwhile, as the program's own work that comes due saves it too): the
// quit's cancel still keeps nothing of the file, and the event made stays.
TEST_F(ProgramQuit, AStoreSavedDuringTheImportKeepsNothingOfTheCancelledFile)
{
    constexpr int count = 120000;
    const QString calendar = writeCalendar(count);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    // The event's window is filled in before the import starts, so that its
    // save comes a moment after the import began, however fast it runs.
    const QString made = QStringLiteral("Made during the import");
    const QString window = QStringLiteral("WTKIconWindow");
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(made);
    key(QStringLiteral("Return"));
    const auto acting = actingDuringWork();
    ASSERT_NO_FATAL_FAILURE(handOverAndImport(calendar));
    click({.window = window, .text = QStringLiteral("Done")});
    // Only an import still running when the store was saved, and still
    // running at the quit, shows anything. The quit comes at once: the
    // import of the whole file can end within the second or two a wait or
    // closing the event's window would take, and then all of it is kept.
    ASSERT_TRUE(importShown()) << "the import ended before the event was made";

    // The quit also writes, and then removes again, the search index files
    // of the events the save stored before the cancel: it takes a while.
    ::kill(pid_t(process().processId()), SIGTERM);
    EXPECT_EQ(waitForExit(120000), 0) << programOutput().toStdString();
    EXPECT_TRUE(storesHold(made));
    EXPECT_FALSE(storesHold(QStringLiteral("Imported event 1"))) << "part of the file was kept";
}

// A quit right after a large import ends, and the search index is whole:
// every event of the file has its metadata file, with its title, and no
// half-written file is left in the folder.
TEST_F(ProgramQuit, AQuitRightAfterALargeImportLeavesAMetadataFileForEveryEvent)
{
    constexpr int count = 5000;
    const QString calendar = writeCalendar(count);
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    importCalendarFile(calendar);
    ASSERT_TRUE(storesHold(QStringLiteral("Imported event %1").arg(count)));
    EXPECT_EQ(quit(), 0) << programOutput().toStdString();

    const QDir folder(home() + QStringLiteral("/.cache/Metadata/Pelmora/Events"));
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    QSet<int> titled;
    QStringList strays;
    static const QRegularExpression title(QStringLiteral("<string>Imported event (\\d+)</string>"));
    for (const QString &name : files) {
        if (!name.endsWith(QLatin1String(".nv4event")) || name.startsWith(QLatin1Char('.'))) {
            strays << name;
            continue;
        }
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        if (const QRegularExpressionMatch found = title.match(QString::fromUtf8(file.readAll())); found.hasMatch())
            titled.insert(found.captured(1).toInt());
    }
    EXPECT_TRUE(strays.isEmpty()) << strays.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(titled.size(), count) << "events without their metadata file";
    EXPECT_TRUE(titled.contains(1) && titled.contains(count));
}

} // namespace
} // namespace programtest
