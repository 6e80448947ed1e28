// The display texts of events, the family flags, the scratch folder and the
// separated-text export.

#include "CalDataTestSupport.h"
#include "OccurrenceForms.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKStrings.h"

#include "WFKDateFormatter.h"
#include "WFKRelativeDateFormatter.h"

#include "platform/testmain/ZoneAndLocale.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class EventDisplayExportTest : public BothOccurrenceForms, public ::testing::Test
{
public:
    // The events are typed and shown in Paris.
    DefaultTimeZoneScope shownZone { "Europe/Paris" };

    void SetUp() override
    {
        manager = std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion());
        ASSERT_TRUE(manager->isOpen());
    }

    WBRKEvent *newEvent(const QString &uid, const QDateTime &start, const QDateTime &end, bool allDay = false)
    {
        auto *context = manager->managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, manager->primaryStore());
        event->setUniqueId(uid);
        event->setDtstart(start, QTimeZone("Europe/Paris"), allDay);
        event->setDtend(end, QTimeZone("Europe/Paris"), allDay);
        return event;
    }

    static QDateTime paris(int d, int h, int mi = 0)
    {
        return QDateTime(QDate(2024, 5, d), QTime(h, mi), QTimeZone("Europe/Paris"));
    }

    std::unique_ptr<WBRKEventManager> manager;
};

INSTANTIATE_FOR_BOTH_OCCURRENCE_FORMS(EventDisplayExportTest);

} // namespace

TEST_P(EventDisplayExportTest, PasteboardAndScheduleTexts)
{
    WBRKEvent *timed = newEvent(QStringLiteral("t"), paris(6, 9), paris(6, 10));
    const WFKDateFormatter *both = WFKDateFormatter::shortTimeAndShortDateFormatter();
    EXPECT_EQ(timed->pasteboardRepresentation(),
        WBRKFormat(WBRKLocalizedString(QStringLiteral("%@ scheduled for %@ to %@\n")),
            { QStringLiteral("No Summary"), both->stringFromDate(paris(6, 9)),
                both->stringFromDate(paris(6, 10)) }));

    const QString schedule = timed->prettyPrintSchedule();
    EXPECT_TRUE(
        schedule.endsWith(WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(paris(6, 10))))
        << schedule.toStdString();
    EXPECT_FALSE(schedule.endsWith(both->stringFromDate(paris(6, 10))));

    WBRKEvent *day = newEvent(QStringLiteral("d"), paris(7, 0), paris(7, 0), true);
    EXPECT_EQ(day->prettyPrintSchedule(),
        WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(day->dtstart()));

    // A floating event reads the same wall clock in every zone: 22:30 to
    // 23:30 floating is 22:30 to 23:30 here (Paris), on its own day, not
    // the same fields taken as GMT (00:30 to 01:30 the next day).
    WBRKEvent *floating = newEvent(QStringLiteral("f"), paris(8, 0), paris(8, 1));
    floating->setFloatingStartDateComponents({ 2024, 5, 8, 22, 30 });
    floating->setFloatingEndDateComponents({ 2024, 5, 8, 23, 30 });
    ASSERT_TRUE(floating->isFloating());
    EXPECT_EQ(floating->localDtstart(), paris(8, 22, 30));
    EXPECT_EQ(floating->localDtend(), paris(8, 23, 30));
    EXPECT_EQ(timed->localDtstart(), paris(6, 9)) << "a zoned event as stored";
    const QString floatingSchedule = floating->prettyPrintSchedule();
    EXPECT_EQ(floatingSchedule,
        WBRKFormat(WBRKLocalizedString(QStringLiteral("%@ to %@")),
            { WFKRelativeDateFormatter::shortTimeAndRelativeShortDateFormatter()->stringFromDate(paris(8, 22, 30)),
                WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(paris(8, 23, 30)) }))
        << floatingSchedule.toStdString();
}

// The zone the dates are shown in may be another than the system's (a
// choice of the events' preferences): a floating event stands at its wall
// clock in that one, on its own day.
TEST_P(EventDisplayExportTest, AFloatingEventStandsAtItsWallClockInTheShownZone)
{
    const testsupport::ZoneScope system("America/New_York");
    const DefaultTimeZoneScope shown("Asia/Tokyo");
    const QTimeZone tokyo("Asia/Tokyo");
    WBRKEvent *floating = newEvent(QStringLiteral("f"), paris(8, 0), paris(8, 1));
    floating->setFloatingStartDateComponents({ 2024, 5, 8, 22, 30 });
    floating->setFloatingEndDateComponents({ 2024, 5, 8, 23, 30 });
    ASSERT_TRUE(floating->isFloating());
    EXPECT_EQ(floating->localDtstart(), QDateTime(QDate(2024, 5, 8), QTime(22, 30), tokyo));
    EXPECT_EQ(floating->localDtend(), QDateTime(QDate(2024, 5, 8), QTime(23, 30), tokyo));
    const QString schedule = floating->prettyPrintSchedule();
    EXPECT_TRUE(schedule.endsWith(WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(
        QDateTime(QDate(2024, 5, 8), QTime(23, 30), tokyo))))
        << schedule.toStdString();
}

TEST_P(EventDisplayExportTest, FlagsChangeAcrossTheWholeFamily)
{
    WBRKEvent *source = newEvent(QStringLiteral("src"), paris(6, 9), paris(6, 10));
    source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=4"));
    source->setHasRecurrenceRule(true);
    manager->resetRecurrenceForEvent(source, { .isaNewSource = true });
    WBRKEvent *detached = newEvent(QStringLiteral("det"), paris(8, 11), paris(8, 12));
    detached->setIsRecurrence(true);
    detached->setIsIcsDetached(true);
    source->addRecureventsObject(detached);
    const QList<WBRKEvent *> generated = source->occurences();
    ASSERT_FALSE(generated.isEmpty());
    for (WBRKEvent *member : generated + QList<WBRKEvent *> { source, detached })
        member->setSendUpdate(true);

    generated.first()->disableUpdate();
    EXPECT_FALSE(source->sendUpdate());
    EXPECT_FALSE(detached->sendUpdate());
    for (WBRKEvent *occurrence : generated)
        EXPECT_FALSE(occurrence->sendUpdate());

    detached->disableInvitation();
    EXPECT_FALSE(source->sendInvitation());
    EXPECT_FALSE(generated.last()->sendInvitation());
}

TEST_P(EventDisplayExportTest, ScratchFolderIsPrivate)
{
    WBRKEvent::createFileCache();
    const QString folder = WBRKEvent::fileCacheFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_FALSE(folder.startsWith(QStringLiteral("/tmp/WBRKEvent")));
    const QFileInfo parent(QFileInfo(folder).absolutePath());
    EXPECT_EQ(
        parent.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::Permissions());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    WBRKEvent::cleanFileCache();
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_P(EventDisplayExportTest, CsvExportQuotesGuardsAndKeepsEveryRowTheSameWidth)
{
    WBRKEvent *tricky = newEvent(QStringLiteral("a"), paris(6, 9), paris(6, 10));
    tricky->setSummary(QStringLiteral("Lunch, \"the\" usual\nsecond line"));
    tricky->setNote(QStringLiteral("=HYPERLINK(\"http://x\")"));
    tricky->setStatus(10030);
    WBRKEvent *plain = newEvent(QStringLiteral("b"), paris(7, 9), paris(7, 10));
    plain->setSummary(QStringLiteral("@home"));
    const QStringList keys { QStringLiteral("summary"), QStringLiteral("url"), QStringLiteral("location"),
        QStringLiteral("status"), QStringLiteral("type"), QStringLiteral("dtstart"), QStringLiteral("dtend"),
        QStringLiteral("note") };

    QTemporaryDir dir;
    for (const QString &separator : { QStringLiteral(","), QStringLiteral("\t") }) {
        const QString path = dir.filePath(QStringLiteral("events.csv"));
        ASSERT_TRUE(WBRKEvent::csvExportEvents({ tricky, plain }, keys, separator, path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(file.readAll()), separator.front());
        ASSERT_EQ(rows.size(), 3);
        for (const QStringList &row : rows)
            EXPECT_EQ(row.size(), keys.size());
        EXPECT_EQ(rows[0][0], WBRKLocalizedString(QStringLiteral("summary")));
        EXPECT_EQ(rows[1][0], QStringLiteral("Lunch, \"the\" usual\nsecond line"));
        EXPECT_EQ(rows[1][2], QString()); // no location
        EXPECT_EQ(rows[1][3], QStringLiteral("10030"));
        EXPECT_EQ(rows[1][4], kWBRKTypeNone);
        EXPECT_EQ(rows[1][5],
            WFKDateFormatter::shortTimeAndShortDateFormatter()->stringFromDate(tricky->dtstart()));
        EXPECT_EQ(rows[1][7], QStringLiteral("'=HYPERLINK(\"http://x\")"));
        EXPECT_EQ(rows[2][0], QStringLiteral("'@home"));
    }

    const QString empty = dir.filePath(QStringLiteral("empty.csv"));
    // No columns: the header's line end alone, whatever the events.
    ASSERT_TRUE(WBRKEvent::csvExportEvents({ tricky, plain }, {}, QStringLiteral(","), empty));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\r\n"));
    EXPECT_FALSE(WBRKEvent::csvExportEvents(
        { tricky }, keys, QStringLiteral(","), dir.filePath(QStringLiteral("no/such/dir/x.csv"))));
}
