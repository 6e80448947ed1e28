// What a start leaves in the home folder and in the desktop's settings,
// damaged stores and a full disk met at a start, and the event store at a
// start on the contacts: the window is drawn first and the store opened right after it,
// or sooner by what needs it. The reminders due after such a start ring (at
// any minute, midnight too), and the contact card's Events tab asked for at
// once lists the contact's events.

#include "ProgramFixture.h"

#include "platform/testmain/MountedFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace programtest {
namespace {

using ProgramHome = ProgramFixture;

// A zone of a fixed offset (from 11:59 behind UTC to 12:00 ahead) in which
// the minute of that moment is midnight, in the POSIX form of TZ, which
// counts the offset west of Greenwich: "<+0346>-03:46" is 3:46 ahead.
QString zoneWhereMidnightIsAt(const QDateTime &moment)
{
    const QTime time = moment.toUTC().time();
    int ahead = (24 * 60 - (time.hour() * 60 + time.minute())) % (24 * 60);
    if (ahead > 12 * 60)
        ahead -= 24 * 60;
    if (ahead == 0)
        return QStringLiteral("UTC0");
    const auto twoDigits = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const QString hours = twoDigits(std::abs(ahead) / 60);
    const QString minutes = twoDigits(std::abs(ahead) % 60);
    return (ahead > 0 ? QStringLiteral("<+%1%2>-%1:%2") : QStringLiteral("<-%1%2>+%1:%2")).arg(hours, minutes);
}

// A home whose data folder is a small file system of its own, which a test
// fills to leave the program no room; started with room.
class SmallDiskHome : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        skipAssistant();
        data = std::make_unique<MountedFolder>(dataFolder(), "32m");
        if (!data->isMounted())
            GTEST_SKIP() << "no file system can be mounted here";
        ASSERT_TRUE(startAndDismissQuestions());
    }
    bool fillTheDisk() { return data->fill(); }
    bool makeRoom() { return QFile::remove(dataFolder() + QStringLiteral("/filler")); }

    std::unique_ptr<MountedFolder> data;
};

class EventStoreAtStart : public ProgramFixture
{
protected:
    const QString mainWindow = QStringLiteral("WABMainWindow");

    int reminders()
    {
        const QJsonArray all = windows();
        return int(std::count_if(all.begin(), all.end(), [](const QJsonValue &window) {
            return window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WTKInfoWindow");
        }));
    }

    // Both ring after the next start, on the contacts: the reminder of a
    // single event, and that of today's occurrence of a daily series begun
    // yesterday with no end (the store finds the endless series as it
    // opens). Alarms ring on whole minutes: the first at least thirty seconds
    // away. With `atMidnight` the start is in a zone where that minute is
    // midnight: the start comes a minute or less before the day changes.
    void expectRemindersToRingAfterAStartOnTheContacts(bool atMidnight)
    {
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        const QString stamp = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
        QDateTime ring = QDateTime::currentDateTimeUtc().addSecs(30 * timeScale() + 59);
        ring.setTime(QTime(ring.time().hour(), ring.time().minute()));
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Start//EN\r\n"
                                      "BEGIN:VEVENT\r\nUID:start-ferry\r\nDTSTAMP:20261201T000000Z\r\n"
                                      "DTSTART:%1\r\nDURATION:PT30M\r\nSUMMARY:Ferry to the island\r\n"
                                      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Ferry\r\nTRIGGER:-PT1H\r\n"
                                      "END:VALARM\r\nEND:VEVENT\r\n"
                                      "BEGIN:VEVENT\r\nUID:start-standup\r\nDTSTAMP:20261201T000000Z\r\n"
                                      "DTSTART:%2\r\nDURATION:PT15M\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Daily standup\r\n"
                                      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Standup\r\nTRIGGER:PT0S\r\n"
                                      "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                           .arg(ring.addSecs(3600).toString(stamp), ring.addDays(-1).toString(stamp)));
        chooseModule(QStringLiteral("Contacts"));
        ASSERT_EQ(quit(), 0);

        if (atMidnight) {
            const QString zone = zoneWhereMidnightIsAt(ring);
            ASSERT_EQ(ring.toTimeZone(QTimeZone(zone.toLatin1())).time(), QTime(0, 0)) << zone.toStdString();
            setEnvironment(QStringLiteral("TZ"), zone);
        }
        ASSERT_TRUE(startAndDismissQuestions());
        // The module shown has its View item disabled.
        ASSERT_FALSE(menuEnabled(QStringLiteral("View > Contacts")));
        ASSERT_GT(QDateTime::currentDateTimeUtc().secsTo(ring), 2) << "the restart took too long";
        EXPECT_EQ(reminders(), 0) << "rang early";
        while (QDateTime::currentDateTimeUtc() < ring)
            QTest::qWait(250);
        EXPECT_TRUE(eventually([&] { return reminders() == 2; }))
            << reminders() << " reminders: " << windowTitles().join(u'|').toStdString();
        syncPast(1500);
        EXPECT_EQ(reminders(), 2) << "rang twice";
        EXPECT_FALSE(menuEnabled(QStringLiteral("View > Contacts")));
    }
};

TEST_F(ProgramHome, AStartWritesOnlyIntoItsOwnFoldersAndSetsNoDefaults)
{
    // A first start, assistant and all, left with its boxes as they are.
    ASSERT_TRUE(startAndDismissQuestions());
    syncPast(1500);
    EXPECT_EQ(quit(), 0);
    for (const char *name : {"Documents", "Library"})
        EXPECT_FALSE(QFileInfo::exists(home() + QLatin1Char('/') + QLatin1String(name))) << name;
    for (const QString &line : launches())
        EXPECT_FALSE(line.contains(QLatin1String("xdg-mime")) && line.contains(QLatin1String("default")))
            << line.toStdString();
    QFile mimeapps(home() + QStringLiteral("/.config/mimeapps.list"));
    const QByteArray defaults = mimeapps.open(QIODevice::ReadOnly) ? mimeapps.readAll() : QByteArray();
    for (const char *scheme : {"x-scheme-handler/task", "x-scheme-handler/event", "x-scheme-handler/project"})
        EXPECT_FALSE(defaults.contains(scheme)) << scheme;
}

// The event store, and the contacts' book, read on a thread of its own while
// the start builds the windows: each told to the user on the window drawn.
TEST_F(ProgramHome, ADamagedStoreIsKeptAsideAndTheUserTold)
{
    skipAssistant();
    const QByteArray junk("the first lines of a store, and then nothing");
    const QStringList stores{QStringLiteral("Events.coredata"), QStringLiteral("AddressBook/AddressBook.sqlite")};
    for (const QString &name : stores) {
        ASSERT_TRUE(QDir(dataFolder()).mkpath(QFileInfo(name).path()));
        QFile file(dataFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    ASSERT_TRUE(startAndDismissQuestions());
    sync();
    QString shown;
    for (int round = 0; round < 4 && !alerts().isEmpty(); ++round) {
        shown += alerts().join(QLatin1Char('\n'));
        answer(QStringLiteral("OK"));
        sync();
    }
    EXPECT_TRUE(alerts().isEmpty());
    for (const QString &name : stores) {
        const QFileInfo store(dataFolder() + QLatin1Char('/') + name);
        const QStringList kept = store.dir().entryList({store.fileName() + QStringLiteral(".damaged-*")});
        ASSERT_EQ(kept.size(), 1) << name.toStdString();
        const QString keptPath = store.dir().filePath(kept.first());
        EXPECT_TRUE(shown.contains(keptPath)) << shown.toStdString();
        QFile file(keptPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), junk);
        // A fresh store stands in its place.
        EXPECT_FALSE(query(store.filePath(), QStringLiteral("SELECT name FROM sqlite_master")).isEmpty())
            << name.toStdString();
    }
}

// The task and project stores are opened at the start (a new home shows the
// contacts), though their modules are first shown later: a damaged one is kept aside
// and the user told at once.
TEST_F(ProgramHome, DamagedStoresOfModulesNotShownAreKeptAsideAtTheStart)
{
    skipAssistant();
    const QByteArray junk("not a store at all");
    const QStringList stores{QStringLiteral("Tasks.coredata"), QStringLiteral("Projects.coredata")};
    for (const QString &name : stores) {
        QFile file(dataFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    ASSERT_TRUE(startAndDismissQuestions());
    sync();
    QString shown;
    for (int round = 0; round < 4; ++round) {
        shown += alerts().join(QLatin1Char('\n'));
        if (alerts().isEmpty())
            break;
        answer(QStringLiteral("OK"));
        sync();
    }
    for (const QString &name : stores) {
        const QStringList kept = QDir(dataFolder()).entryList({name + QStringLiteral(".damaged-*")});
        ASSERT_EQ(kept.size(), 1) << name.toStdString();
        EXPECT_TRUE(shown.contains(dataFolder() + QLatin1Char('/') + kept.first())) << shown.toStdString();
    }
}

// A damaged store an earlier run kept aside is named again at each start,
// until the user moves it away.
TEST_F(ProgramHome, AStoreKeptAsideByAnEarlierRunIsNamedAtEachStart)
{
    skipAssistant();
    const QString kept = dataFolder() + QStringLiteral("/Events.coredata.damaged-20261201-090000");
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("what an earlier run could not read");
    }
    const auto named = [this, &kept] { return alerts().join(QLatin1Char('\n')).contains(kept); };
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(startAndDismissQuestions());
        ASSERT_TRUE(waitUntil(named)) << alerts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(alerts().join(QLatin1Char('\n')).contains(QStringLiteral("still kept aside")));
        answer(QStringLiteral("OK"));
        sync();
        EXPECT_EQ(quit(), 0);
    }
    ASSERT_TRUE(QFile::remove(kept));
    ASSERT_TRUE(startAndDismissQuestions());
    sync();
    EXPECT_FALSE(alerts().join(QLatin1Char('\n')).contains(QStringLiteral("kept aside")))
        << alerts().join(QLatin1Char('\n')).toStdString();
}

// A start on a disk with no room left: SQLite cannot make a store's log or
// its shared memory and answers "disk I/O error". The stores are whole: each
// is left as it is, the user told so (and of nothing kept aside), and once
// there is room again the next start finds everything they held.
// The data picker open at a quit opens again after the next start; closed
// by its close box (which fades it out first), it stays closed at the
// start after.
TEST_F(ProgramHome, TheDataPickerOpenAtTheQuitOpensAgainAtTheNextStart)
{
    skipAssistant();
    const auto pickerShown = [&] { return windowTitles().contains(QStringLiteral("Data Picker - Contacts")); };
    ASSERT_TRUE(startAndDismissQuestions());
    syncPast(1500);
    EXPECT_FALSE(pickerShown()) << windowTitles().join(u'|').toStdString();
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    ASSERT_TRUE(waitUntil(pickerShown)) << windowTitles().join(u'|').toStdString();
    ASSERT_EQ(quit(), 0);

    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_TRUE(waitUntil(pickerShown)) << windowTitles().join(u'|').toStdString();
    closeWindow(QStringLiteral("Data Picker"));
    ASSERT_TRUE(waitUntil([&] { return !pickerShown(); })) << windowTitles().join(u'|').toStdString();
    ASSERT_EQ(quit(), 0);

    ASSERT_TRUE(startAndDismissQuestions());
    syncPast(1500);
    EXPECT_FALSE(pickerShown()) << windowTitles().join(u'|').toStdString();
}

TEST_F(SmallDiskHome, AStartOnAFullDiskLeavesTheStoresAsTheyAreForTheNextStart)
{
    QString calendar = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Full//EN\r\n");
    const int count = 200;
    for (int i = 0; i < count; ++i)
        calendar += QStringLiteral("BEGIN:VEVENT\r\nUID:full-%1\r\nDTSTAMP:20261201T000000Z\r\n"
                                   "DTSTART:20261202T090000Z\r\nDURATION:PT1H\r\nSUMMARY:Kept %1\r\n"
                                   "END:VEVENT\r\n")
                        .arg(i);
    importCalendar(calendar + QStringLiteral("END:VCALENDAR\r\n"));
    ASSERT_EQ(quit(), 0);
    const auto eventCount = [this] {
        return storeRows(Store::Events, QStringLiteral("SELECT count(*) FROM t_CalendarElement")).value(0).value(0).toInt();
    };
    const auto categories = [this] {
        QStringList names;
        for (const QVariantList &row : storeRows(Store::Categories, QStringLiteral("SELECT a_name FROM t_Category")))
            names << row.value(0).toString();
        names.sort();
        return names;
    };
    ASSERT_EQ(eventCount(), count);
    const QStringList categoriesBefore = categories();
    ASSERT_TRUE(categoriesBefore.contains(QStringLiteral("Family"))) << categoriesBefore.join(u'|').toStdString();
    const auto sortedStoreFiles = [this] {
        QStringList files = storeFiles();
        files.sort();
        return files.join(u'\n').toStdString();
    };
    const std::string filesBefore = sortedStoreFiles();

    ASSERT_TRUE(fillTheDisk());
    ASSERT_TRUE(start());
    sync();
    // Each store that cannot be opened or written says so. The projects'
    // module then stops the program, so that nothing runs over a store it
    // could not open: its question is answered last.
    const auto buttonsShown = [this] {
        QStringList buttons;
        for (const QJsonValue &window : windows()) {
            const QJsonObject object = window.toObject();
            if (object.value(QLatin1String("class")).toString() == QLatin1String("QMessageBox"))
                for (const QJsonValue &button : object.value(QLatin1String("buttons")).toArray())
                    buttons << button.toString();
        }
        return buttons;
    };
    QStringList shown;
    for (int round = 0; round < 30 && waitUntil([this] { return !alerts().isEmpty(); }, 3000); ++round) {
        shown << alerts();
        const QStringList buttons = buttonsShown();
        if (!buttons.contains(QStringLiteral("OK"))) {
            // The program ends at once: no rest to wait for.
            if (buttons.contains(QStringLiteral("Quit"))) {
                call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Quit")}});
                waitForExit(10000);
            }
            break;
        }
        answer(QStringLiteral("OK"));
    }
    const QString told = shown.join(u'\n');
    EXPECT_TRUE(told.contains(QStringLiteral("could not open"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("left as it is"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("kept as"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral(".damaged-"))) << told.toStdString();
    if (isRunning())
        quit();
    EXPECT_EQ(sortedStoreFiles(), filesBefore);

    ASSERT_TRUE(makeRoom());
    ASSERT_TRUE(startAndDismissQuestions());
    sync();
    const QString later = alerts().join(u'\n');
    EXPECT_FALSE(later.contains(QStringLiteral("could not open"))) << later.toStdString();
    EXPECT_FALSE(later.contains(QStringLiteral("kept aside"))) << later.toStdString();
    EXPECT_EQ(quit(), 0);
    EXPECT_EQ(eventCount(), count);
    EXPECT_EQ(categories().join(u'|').toStdString(), categoriesBefore.join(u'|').toStdString());
    EXPECT_EQ(sortedStoreFiles(), filesBefore);
}

// A new event the full disk has no room for waits in memory; once there is
// room the program saves it by itself, with nothing else done, and says so.
TEST_F(SmallDiskHome, ChangesAFullDiskRefusedAreSavedOnceThereIsRoomAndTheUserTold)
{
    chooseModule(QStringLiteral("Events"));
    sync();
    ASSERT_TRUE(fillTheDisk());
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    sync();
    const QString editor = QStringLiteral("WTKIconWindow");
    click({.window = editor, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Waiting for room"));
    key(QStringLiteral("Return"));
    click({.window = editor, .text = QStringLiteral("Done")});
    sync();
    const auto told = [this](const QString &text) {
        return [this, text] { return alerts().join(u'\n').contains(text); };
    };
    ASSERT_TRUE(waitUntil(told(QStringLiteral("could not save your changes to \u201cEvents.coredata\u201d"))))
        << alerts().join(u'\n').toStdString();
    while (!alerts().isEmpty())
        answer(QStringLiteral("OK"));

    ASSERT_TRUE(makeRoom());
    // The first retry comes a few seconds after the failure.
    ASSERT_TRUE(waitUntil(told(QStringLiteral("has saved your changes to \u201cEvents.coredata\u201d")), 15000))
        << alerts().join(u'\n').toStdString();
    while (!alerts().isEmpty())
        answer(QStringLiteral("OK"));
    // In the file, though the program is ended as a crash ends it.
    EXPECT_EQ(kill(), -1);
    EXPECT_EQ(storeRows(Store::Events, QStringLiteral("SELECT count(*) FROM t_CalendarElement WHERE a_summary = ?"),
                        {QStringLiteral("Waiting for room")})
                  .value(0)
                  .value(0)
                  .toInt(),
              1);
}

TEST_F(EventStoreAtStart, RemindersDueAfterAStartOnTheContactsRing)
{
    expectRemindersToRingAfterAStartOnTheContacts(false);
}

// The day-change timer runs at midnight or a moment after, too late to hand
// over an alarm due at midnight: the start holds it already.
TEST_F(EventStoreAtStart, RemindersDueAtMidnightAfterAStartOnTheContactsAMinuteBeforeRing)
{
    expectRemindersToRingAfterAStartOnTheContacts(true);
}

TEST_F(EventStoreAtStart, TheContactCardsEventsTabAskedForAtOnceListsTheContactsEvents)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({}, 1);
    showImportedCards(QStringLiteral("ada.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nEND:VCARD\r\n");
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("ContactTabIdentifier"), QStringLiteral("WABEventForContactController"));

    // The event dropped on the contact's Events tab makes her its attendee.
    const Locator table{.window = mainWindow, .name = QStringLiteral("contactRecordsTable")};
    const QString event = QStringLiteral("Sample event 1");
    const auto tabLists = [&] {
        const QStringList shown = rows(table);
        return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(event); });
    };
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = mainWindow}));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    showDataPickerPage(QStringLiteral("Data Picker - Events"));
    sync();
    drop({event}, {.window = QStringLiteral("Data Picker")}, table);
    sync();
    dismissWindows();
    ASSERT_TRUE(tabLists()) << rows(table).join(u'|').toStdString();
    ASSERT_EQ(quit(), 0);

    // The card shown as soon as the window answers, before the store's own
    // opening after the first paint: the tab opens the store and lists her
    // event.
    ASSERT_TRUE(start());
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = mainWindow}));
    EXPECT_TRUE(eventually(tabLists)) << rows(table).join(u'|').toStdString();
}

} // namespace
} // namespace programtest
