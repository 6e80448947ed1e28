#include "WABColumnIdentifiers.h"
#include "WABListAppearance.h"
#include "WABListCellPainter.h"
#include "WABListDisplay.h"
#include "WABTaskCellText.h"
#include "WABTaskImages.h"
#include "WABTypeSelect.h"
#include "WTKCheckButtonCell.h"
#include "WTKFontAdditions.h"
#include "WTKTableView.h"

#include "WBRKAlarm.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKDrawingStyle.h"
#include "WFKCalendar.h"
#include "WexaCalDataKit/tests/CalDataTestSupport.h"

#include "platform/ui/Alert.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMap>
#include <QPainter>
#include <QStandardItemModel>
#include <QTimeZone>

#include <gtest/gtest.h>
#include "platform/testmain/GalleryHelper.h"

namespace {

// Tasks and events in memory stores, seen from a fixed now in a UTC calendar.
class ListDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = WFKCalendar::defaultTimeZone();
        WFKCalendar::setDefaultTimeZone(QTimeZone::utc());
        tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        events = std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion());
        ASSERT_TRUE(tasks->isOpen() && events->isOpen());
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        WFKCalendar::setDefaultTimeZone(m_previous);
    }

    WBRKTodo *task(int status = 0)
    {
        auto *record = tasks->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        tasks->managedObjectContext()->assignObjectToPersistentStore(record, tasks->primaryStore());
        record->setSummary(QStringLiteral("Task"));
        if (status)
            record->setStatus(status);
        return record;
    }

    WBRKEvent *event(const QDateTime &start, const QDateTime &end, bool allDay = false)
    {
        auto *record = events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        events->managedObjectContext()->assignObjectToPersistentStore(record, events->primaryStore());
        record->setSummary(QStringLiteral("Event"));
        record->setDtstart(start, QTimeZone::utc(), allDay);
        record->setDtend(end, QTimeZone::utc(), allDay);
        return record;
    }

    template<typename Record, typename Manager>
    void addAlarm(Record *record, Manager *manager)
    {
        auto *alarm = manager->managedObjectContext()->template insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        manager->managedObjectContext()->assignObjectToPersistentStore(alarm, manager->primaryStore());
        alarm->setTriggerDuration(QStringLiteral("-PT15M"));
        record->addAlarmsObject(alarm);
    }

    // Late in the day: tasks keep days, and one due today is due by now.
    const QDateTime now { QDate(2026, 3, 4), QTime(23, 0), QTimeZone::utc() };
    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<WBRKEventManager> events;
    WABTaskListDisplay taskDisplay;
    WABEventListDisplay eventDisplay;

private:
    QTimeZone m_previous;
};

} // namespace

TEST_F(ListDisplayTest, TaskTitleIsStruckOnlyWhileItsSettingIsOn)
{
    const struct {
        int status;
        bool strikeCompleted, strikeCancelled, lined;
    } cases[] = {
        { 10031, true, false, true },  { 10031, false, true, false }, { 10033, false, true, true },
        { 10033, true, false, false }, { 10032, true, true, false },  { 0, true, true, false },
    };
    for (const auto &c : cases) {
        WABListDisplaySettings settings;
        settings.strikeCompletedTasks = c.strikeCompleted;
        settings.strikeCancelledTasks = c.strikeCancelled;
        EXPECT_EQ(taskDisplay.cellLook(task(c.status), TASK_TITLE, 200, now, settings).lined, c.lined)
            << c.status << c.strikeCompleted << c.strikeCancelled;
    }
    WBRKTodo *occurrence = task();
    occurrence->setIsRecurrence(true);
    EXPECT_TRUE(taskDisplay.cellLook(occurrence, TASK_TITLE, 200, now, {}).showActionCell);
    EXPECT_FALSE(taskDisplay.cellLook(task(), TASK_TITLE, 200, now, {}).showActionCell);
}

TEST_F(ListDisplayTest, TaskImagesFollowDatesStatusAndRecurrence)
{
    WBRKTodo *dueNow = task();
    dueNow->setDue(now);
    WBRKTodo *dueLater = task();
    dueLater->setDue(now.addDays(1));
    WBRKTodo *overdueDone = task(10031);
    overdueDone->setDue(now.addDays(-3));
    WBRKTodo *startedAndDueLater = task();
    startedAndDueLater->setDtstart(now.addDays(-1));
    startedAndDueLater->setDue(now.addDays(2));
    WBRKTodo *cancelledWithAlarm = task(10033);
    addAlarm(cancelledWithAlarm, tasks.get());
    WBRKTodo *withAlarm = task();
    addAlarm(withAlarm, tasks.get());
    WBRKTodo *detached = task();
    detached->setIsRecurrence(true);
    detached->setIsIcsDetached(true);
    WBRKTodo *source = task();
    source->setHasRecurrenceRule(true);
    WBRKTodo *withNote = task();
    withNote->setNote(QStringLiteral("Bring the keys"));

    WABListDisplaySettings fromStart;
    fromStart.warnFromStartDate = true;
    const struct {
        WBRKTodo *task;
        const QString &column;
        WABListDisplaySettings settings;
        const char *image;
    } cases[] = {
        { dueNow, TASK_WARNING, {}, "Alert.tiff" },
        { dueLater, TASK_WARNING, {}, "" },
        { overdueDone, TASK_WARNING, {}, "" },
        { startedAndDueLater, TASK_WARNING, {}, "" },
        { startedAndDueLater, TASK_WARNING, fromStart, "Alert.tiff" },
        { withNote, TASK_WARNING, {}, "" },
        { cancelledWithAlarm, TASK_REMINDER, {}, "alarmOffImage" },
        { withAlarm, TASK_REMINDER, {}, "alarmImage" },
        { dueNow, TASK_REMINDER, {}, "" },
        { detached, TASK_RECURRENCE, {}, "recurDetachedFlag" },
        { source, TASK_RECURRENCE, {}, "recurrenceSource" },
        { dueNow, TASK_RECURRENCE, {}, "" },
        { withNote, TASK_HASNOTE, {}, "hasNoteImage" },
        { dueNow, TASK_HASNOTE, {}, "" },
        { withNote, TASK_LOCATION, {}, "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(taskDisplay.cellLook(c.task, c.column, 100, now, c.settings).imageName,
                  QString::fromLatin1(c.image))
            << c.column.toStdString() << " expecting " << c.image;
    }
    EXPECT_FALSE(taskDisplay.cellLook(dueNow, TASK_DUEDATE, 100, now, {}).mainTitle.isEmpty());
    EXPECT_TRUE(taskDisplay.cellLook(dueNow, TASK_COMPLETEDDATE, 100, now, {}).mainTitle.isEmpty());
}

// The flag columns of a task list answer a picture and no text (no sign
// stands in for the picture); the painter draws the picture a look names
// centred in its cell, and nothing for a name that gives none.
TEST_F(ListDisplayTest, FlagColumnsShowPicturesNotSigns)
{
    WBRKTodo *flagged = task();
    flagged->setDue(now.addDays(-1));
    flagged->setNote(QStringLiteral("Bring the keys"));
    flagged->setIsRecurrence(true);
    addAlarm(flagged, tasks.get());
    const struct
    {
        const QString &column;
        const char *image;
    } cases[] = {{TASK_REMINDER, "alarmImage"},
                 {TASK_RECURRENCE, "recurrenceFlag"},
                 {TASK_HASNOTE, "hasNoteImage"},
                 {TASK_WARNING, "Alert.tiff"}};
    QList<QImage> cells;
    for (const auto &c : cases) {
        EXPECT_TRUE(WABTaskCellText::text(flagged, c.column, now).isEmpty()) << c.image;
        const QString name = WABTaskCellText::imageName(flagged, c.column, now);
        EXPECT_EQ(name, QString::fromLatin1(c.image));

        QImage cell = galleryCanvas(QSize(20, 20), Qt::white);
        QPainter painter(&cell);
        EXPECT_TRUE(WABListCellPainter::drawImage(&painter, cell.rect(), name)) << c.image;
        painter.end();
        // Drawn where the picture is drawn by itself, centred.
        QImage alone = galleryCanvas(QSize(20, 20), Qt::white);
        QPainter centred(&alone);
        centred.drawImage(QPoint(2, 2), WABTaskImages::imageForName(name));
        centred.end();
        EXPECT_EQ(cell, alone) << c.image;
        cells << cell.scaled(40, 40);
    }
    EXPECT_TRUE(WABTaskCellText::imageName(task(), TASK_REMINDER, now).isEmpty());
    EXPECT_TRUE(WABTaskCellText::imageName(flagged, TASK_TITLE, now).isEmpty());
    EXPECT_EQ(WABTaskCellText::text(flagged, TASK_TITLE, now), QStringLiteral("Task"));

    QImage blank = galleryCanvas(QSize(20, 20), Qt::white);
    const QImage untouched = blank;
    QPainter painter(&blank);
    EXPECT_FALSE(WABListCellPainter::drawImage(&painter, blank.rect(), QStringLiteral("NoSuchPicture")));
    EXPECT_FALSE(WABListCellPainter::drawImage(&painter, blank.rect(), QString()));
    painter.end();
    EXPECT_EQ(blank, untouched);
    saveGalleryImage(QStringLiteral("task-list-flag-cells"), galleryRow(cells));
}

// A title look is written main part first, then its second part.
TEST(ListCellPainter, TitleText)
{
    WABListCellLook look;
    EXPECT_TRUE(WABListCellPainter::titleText(look).isEmpty());
    look.mainTitle = QStringLiteral("Today");
    EXPECT_EQ(WABListCellPainter::titleText(look), QStringLiteral("Today"));
    look.secondPart = QStringLiteral("10:00");
    EXPECT_EQ(WABListCellPainter::titleText(look), QStringLiteral("Today 10:00"));
    look.mainTitle.clear();
    EXPECT_EQ(WABListCellPainter::titleText(look), QStringLiteral("10:00"));
}

// A date's time is drawn at the right end of its cell, as the toolkit's
// image-text cell places a second part, when the cell's text room is more
// than 40 points wider than the time; a narrower room leaves it out. The
// room left to the date shrinks accordingly.
TEST(ListCellPainter, SecondPartAtTheRightEndWhenItHasRoom)
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    const QString time = QStringLiteral("10:45 PM");
    const int timeWidth = QFontMetrics(font).horizontalAdvance(time);
    const struct
    {
        const char *name;
        int room;
        bool drawn;
    } cases[] = {
        {"a roomy cell", timeWidth + 80, true},
        {"just more than 40 points over", timeWidth + 41, true},
        {"exactly 40 points over", timeWidth + 40, false},
        {"a narrow cell", timeWidth, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect text(4, 0, c.room, 18);
        QImage cell = galleryCanvas(QSize(c.room + 8, 18), Qt::white);
        QPainter painter(&cell);
        const QRect left = WABListCellPainter::drawSecondPart(&painter, text, time, font, Qt::black);
        painter.end();
        int inkAtRight = 0, inkAtLeft = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixelColor(x, y).lightness() < 160)
                    ++(x >= text.right() - timeWidth - 12 ? inkAtRight : inkAtLeft);
        EXPECT_EQ(inkAtLeft, 0) << "the date's room stays blank";
        EXPECT_EQ(left.left(), text.left());
        if (c.drawn) {
            EXPECT_GT(inkAtRight, 0) << "the time at the cell's right end";
            EXPECT_EQ(left.width(), c.room - timeWidth - 20);
        } else {
            EXPECT_EQ(inkAtRight, 0) << "no room: no time";
            EXPECT_EQ(left.width(), c.room - 3);
        }
    }
    // No second part: nothing drawn, the whole room to the title.
    QImage blank = galleryCanvas(QSize(60, 18), Qt::white);
    const QImage untouched = blank;
    QPainter painter(&blank);
    EXPECT_EQ(WABListCellPainter::drawSecondPart(&painter, QRect(4, 0, 52, 18), QString(), font, Qt::black),
              QRect(4, 0, 52, 18));
    painter.end();
    EXPECT_EQ(blank, untouched);
}

TEST_F(ListDisplayTest, EventCellsByColumn)
{
    WBRKEvent *past = event(now.addDays(-2), now.addDays(-2).addSecs(3600));
    past->setStatus(10033);
    addAlarm(past, events.get());
    WBRKEvent *coming = event(now.addSecs(3600), now.addSecs(7200));
    addAlarm(coming, events.get());

    WABListDisplaySettings pastStruck;
    pastStruck.strikePastEvents = true;
    WABListDisplaySettings cancelledStruck;
    cancelledStruck.strikeCancelledEvents = true;
    WABListDisplaySettings both = pastStruck;
    both.strikeCancelledEvents = true;
    const QString summary = QStringLiteral("summary");
    EXPECT_TRUE(eventDisplay.cellLook(past, summary, 200, now, pastStruck).lined);
    EXPECT_FALSE(eventDisplay.cellLook(coming, summary, 200, now, pastStruck).lined);
    EXPECT_TRUE(eventDisplay.cellLook(past, summary, 200, now, cancelledStruck).lined);
    EXPECT_FALSE(eventDisplay.cellLook(past, summary, 200, now, {}).lined);
    // With past events struck, the cancelled rule is not applied at all.
    coming->setStatus(10033);
    EXPECT_FALSE(eventDisplay.cellLook(coming, summary, 200, now, both).lined);

    EXPECT_EQ(eventDisplay.cellLook(past, QStringLiteral("alarms"), 50, now, {}).imageName,
              QStringLiteral("alarmOffImage"));
    EXPECT_EQ(eventDisplay.cellLook(coming, QStringLiteral("alarms"), 50, now, {}).imageName,
              QStringLiteral("alarmImage"));

    // Narrow date columns show the date alone; from 105 points the time too.
    const QString start = QStringLiteral("dtstart");
    EXPECT_TRUE(eventDisplay.cellLook(coming, start, 104, now, {}).secondPart.isEmpty());
    const WABListCellLook wide = eventDisplay.cellLook(coming, start, 105, now, {});
    // The time as the calendar grids write it, not the locale's long form,
    // and without seconds.
    EXPECT_EQ(wide.secondPart, WCLKDrawingStyle::shortTimeText(coming->dtstart().time()));
    const QDateTime withSeconds(now.date(), QTime(15, 30, 45), QTimeZone::utc());
    EXPECT_EQ(dateCellLook(withSeconds, 120, now).secondPart, WCLKDrawingStyle::shortTimeText(QTime(15, 30)));
    EXPECT_FALSE(wide.mainTitle.isEmpty());
    WBRKEvent *allDay = event(QDateTime(QDate(2026, 3, 20), QTime(0, 0), QTimeZone::utc()),
                              QDateTime(QDate(2026, 3, 21), QTime(0, 0), QTimeZone::utc()), true);
    EXPECT_TRUE(eventDisplay.cellLook(allDay, start, 200, now, {}).secondPart.isEmpty());
    EXPECT_NE(eventDisplay.cellLook(allDay, start, 169, now, {}).mainTitle,
              eventDisplay.cellLook(allDay, start, 170, now, {}).mainTitle)
        << "170 points and wider use the long date";
}

// A floating time and an all-day date read the same on every clock, and an
// event of its own zone reads that zone's clock: in any zone the list writes
// the day and time a UTC clock writes, even where the zone's own reading of
// the stored instant falls on another day.
TEST_F(ListDisplayTest, FloatingZonedAndAllDayDatesReadTheSameInEveryZone)
{
    const QDate day(2026, 3, 4);
    const auto utcAt = [&](QTime time) { return QDateTime(day, time, QTimeZone::utc()); };
    const auto floating = [&](QTime start, QTime end) {
        WBRKEvent *record = event(utcAt(start), utcAt(end));
        record->setDtstartTimezone(QString());
        record->setDtendTimezone(QString());
        return record;
    };
    // 10:00 to 11:00 on a clock of that zone; without an end zone the end
    // reads the start's clock.
    const auto zoned = [&](const char *name, bool endZone) {
        const QTimeZone zone(name);
        WBRKEvent *record = event(utcAt(QTime(0, 0)), utcAt(QTime(1, 0)));
        record->setDtstartInstant(QDateTime(day, QTime(10, 0), zone), zone, false);
        record->setDtendInstant(QDateTime(day, QTime(11, 0), zone), zone, false);
        if (!endZone)
            record->setDtendTimezone(QString());
        return record;
    };
    const struct {
        const char *name;
        WBRKEvent *record;
    } records[] = {
        { "floating 10:00", floating(QTime(10, 0), QTime(11, 0)) },
        { "floating late", floating(QTime(23, 30), QTime(23, 45)) },
        { "floating early", floating(QTime(0, 30), QTime(1, 0)) },
        { "all day", event(utcAt(QTime(0, 0)), utcAt(QTime(0, 0)).addDays(1), true) },
        { "Tokyo 10:00", zoned("Asia/Tokyo", true) },
        { "Honolulu 10:00, no end zone", zoned("Pacific/Honolulu", false) },
    };
    ASSERT_TRUE(records[0].record->isFloating());
    // Midday in UTC is the same day in each zone below.
    const QDateTime midday = utcAt(QTime(12, 0));
    const auto shown = [&](WBRKEvent *record, const QString &column) {
        const WABListCellLook look = eventDisplay.cellLook(record, column, 200, midday, {});
        return (look.mainTitle + QLatin1Char('|') + look.secondPart).toStdString();
    };
    QMap<QString, std::string> onUtcClock;
    for (const auto &r : records)
        for (const QString &column : { QStringLiteral("dtstart"), QStringLiteral("dtend") })
            onUtcClock.insert(QLatin1String(r.name) + column, shown(r.record, column));
    EXPECT_NE(onUtcClock.value("floating 10:00dtstart").find("10:00"), std::string::npos)
        << onUtcClock.value("floating 10:00dtstart");
    EXPECT_EQ(onUtcClock.value("floating latedtstart").rfind("Today", 0), 0u) << onUtcClock.value("floating latedtstart");
    for (const char *zoned : { "Tokyo 10:00", "Honolulu 10:00, no end zone" })
        for (const auto &[column, hour] : { std::pair{ "dtstart", 10 }, std::pair{ "dtend", 11 } })
            EXPECT_EQ(onUtcClock.value(QLatin1String(zoned) + QLatin1String(column)),
                      "Today|" + WCLKDrawingStyle::shortTimeText(QTime(hour, 0)).toStdString())
                << zoned << ' ' << column;

    for (const char *zoneName : { "Europe/Berlin", "Asia/Tokyo", "America/New_York", "America/Los_Angeles" }) {
        WFKCalendar::setDefaultTimeZone(QTimeZone(zoneName));
        for (const auto &r : records)
            for (const QString &column : { QStringLiteral("dtstart"), QStringLiteral("dtend") })
                EXPECT_EQ(shown(r.record, column), onUtcClock.value(QLatin1String(r.name) + column))
                    << zoneName << ' ' << r.name << ' ' << column.toStdString();
    }
}

// A task's days are stored as 12:00 GMT: its date columns read the day
// each stands for, seen from the middle of 4 March in the zone.
TEST_F(ListDisplayTest, TaskDateColumnsReadTheirDayInEveryZone)
{
    for (const char *zoneName : kTaskDayZones) {
        const QTimeZone zone(zoneName);
        WFKCalendar::setDefaultTimeZone(zone);
        const auto at = [&zone](int day) { return QDateTime(QDate(2026, 3, day), QTime(10, 0), zone); };
        WBRKTodo *record = task();
        record->setDtstart(at(4));
        record->setDue(at(5));
        record->setCompletedDate(at(3));
        const QDateTime midday = at(4);
        const auto shown = [&](const QString &column) {
            return taskDisplay.cellLook(record, column, 100, midday, {}).mainTitle.toStdString();
        };
        EXPECT_EQ(shown(TASK_STARTDATE), "Today") << zoneName;
        EXPECT_EQ(shown(TASK_DUEDATE), "Tomorrow") << zoneName;
        EXPECT_EQ(shown(TASK_COMPLETEDDATE), "Yesterday") << zoneName;
    }
}

TEST_F(ListDisplayTest, EditingIsRefusedForInvitationsWithAnAlert)
{
    QStringList alerts;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        alerts << request.messageText;
        return platform::AlertAnswer { 0, false };
    });
    using Answer = WABListDisplay::EditAnswer;
    WBRKTodo *plain = task();
    WBRKTodo *invited = task();
    invited->setIsInvitation(true);
    EXPECT_EQ(taskDisplay.shouldEditColumn(plain, TASK_PRIORITY), Answer::Editable);
    EXPECT_EQ(taskDisplay.shouldEditColumn(plain, TASK_STATUS), Answer::Editable);
    EXPECT_EQ(taskDisplay.shouldEditColumn(plain, TASK_TITLE), Answer::NotEditable);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(taskDisplay.shouldEditColumn(invited, TASK_STATUS), Answer::RefusedInvitation);
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList { QStringLiteral("You were invited to this todo") });

    WBRKEvent *invitedEvent = event(now, now.addSecs(60));
    invitedEvent->setIsInvitation(true);
    EXPECT_EQ(eventDisplay.shouldEditColumn(invitedEvent, QStringLiteral("summary")), Answer::NotEditable);
    EXPECT_EQ(eventDisplay.shouldEditColumn(invitedEvent, QStringLiteral("type")), Answer::RefusedInvitation);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts.last(), QStringLiteral("You were invited to this event"));
}

TEST_F(ListDisplayTest, ColumnsThatStayAndColumnsThatTypeSelect)
{
    for (const QString &column : { TASK_TITLE, TASK_STATUS, TASK_WARNING, TASK_DUEDATE })
        EXPECT_FALSE(taskDisplay.columnShouldHide(column)) << column.toStdString();
    EXPECT_TRUE(taskDisplay.columnShouldHide(TASK_LOCATION));
    for (const char *column : { "summary", "dtstart", "dtend" })
        EXPECT_FALSE(eventDisplay.columnShouldHide(QString::fromLatin1(column))) << column;
    EXPECT_TRUE(eventDisplay.columnShouldHide(QStringLiteral("location")));

    EXPECT_TRUE(taskDisplay.shouldTypeSelect(TASK_TITLE));
    EXPECT_FALSE(taskDisplay.shouldTypeSelect(TASK_DUEDATE));
    EXPECT_FALSE(taskDisplay.shouldTypeSelect(std::nullopt));
    EXPECT_TRUE(eventDisplay.shouldTypeSelect(QStringLiteral("summary")));
    EXPECT_FALSE(eventDisplay.shouldTypeSelect(QStringLiteral("dtstart")));
}

TEST(ListTypeSelect, SearchesFromTheSelectedRowInTheSortsDirection)
{
    const QStringList ascending { QStringLiteral("Abacus"), QStringLiteral("Abbey"), QStringLiteral("Ábside"),
                                  QStringLiteral("Acorn"),  QStringLiteral("Ab"),    QStringLiteral("Zebra") };
    const struct {
        int selected;
        const char *typed;
        bool ascending;
        int expected;
    } cases[] = {
        { 3, "ab", true, 2 },    // "Ac" orders after "ab": upwards, accents ignored
        { 0, "ABB", true, 1 },   // "Aba" before "abb": downwards
        { 1, "abbey", true, 1 }, // the selected row itself
        { 3, "zeb", true, 5 },
        { 5, "ab", true, 4 },
        { 0, "q", true, -1 },
        { -1, "ab", true, -1 },
        // Selected text shorter than the typed text: compared within it only.
        { 4, "abc", true, -1 },
        { 4, "AB", true, 4 },
        // Descending: "Ab" orders before "ac", so the search goes upwards.
        { 1, "ac", false, -1 },
        { 3, "ab", false, 4 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WABTypeSelect::nextMatchingRow(ascending, c.selected, QString::fromUtf8(c.typed),
                                                      c.ascending),
                  c.expected)
            << c.selected << " " << c.typed;
    }
    // Full-width letters match their plain forms.
    EXPECT_EQ(WABTypeSelect::nextMatchingRow({ QStringLiteral("Ｚebra") }, 0, QStringLiteral("ze"), true), 0);
}

TEST(ListAppearance, RowSizesAndLabelDots)
{
    const struct {
        const char *setting;
        int points, height;
    } sizes[] = { { "0", 11, 18 }, { "1", 13, 20 }, { "2", 15, 24 }, { "", 11, 18 }, { "large", 15, 24 } };
    for (const auto &s : sizes) {
        const WABListRowSize size = WABListRowSize::forSetting(QString::fromLatin1(s.setting));
        EXPECT_EQ(size.pointSize, s.points) << s.setting;
        EXPECT_EQ(size.rowHeight, s.height) << s.setting;
    }

    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(Qt::white));
    EXPECT_EQ(WABListDisplay::labelOnImage(icon, QColor(), true).cacheKey(), icon.cacheKey());
    EXPECT_EQ(WABListDisplay::labelOnImage(icon, Qt::red, false).cacheKey(), icon.cacheKey());
    const QImage dotted = WABListDisplay::labelOnImage(icon, QColor(200, 0, 0), true);
    ASSERT_EQ(dotted.size(), QSize(16, 16));
    const QColor centre = dotted.pixelColor(13, 12);
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 120) << "the dot is drawn in the label colour";
    EXPECT_EQ(dotted.pixelColor(2, 12), QColor(Qt::white)) << "the icon stays outside the dot";
    QDir().mkpath(galleryDirectory());
    dotted.scaled(64, 64).save(galleryDirectory() + QStringLiteral("/list-label-dot.png"));
}

TEST(ListAppearance, AppliedToTheTable)
{
    QStandardItemModel model(6, 1);
    for (int row = 0; row < 6; ++row)
        model.setItem(row, new QStandardItem(QStringLiteral("Row %1").arg(row)));
    WTKTableView table;
    table.setModel(&model);
    table.resize(200, 160);
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();

    WABApplyListRowSize(&table, QStringLiteral("0"));
    EXPECT_EQ(table.rowHeight(2), 18);
    EXPECT_EQ(table.font().pixelSize(), 11) << "points of a 72 dpi screen";
    const std::optional<QFont> face = WTKFontAdditions::listFontWithSize(11);
    ASSERT_TRUE(face) << "the lists' face or its stand-in is installed";
    EXPECT_EQ(table.font().family(), face->family()) << "the cells are in the lists' face, not the window's";
    EXPECT_EQ(table.horizontalHeader()->font(), QApplication::font(table.horizontalHeader()))
        << "the column titles keep the window's font";
    WABApplyListRowSize(&table, QStringLiteral("2"));
    EXPECT_EQ(table.rowHeight(2), 24);
    EXPECT_EQ(table.font().pixelSize(), 15);

    const QColor tint(210, 230, 250);
    WABApplyListAlternateColor(&table, tint);
    table.show();
    QImage image = table.viewport()->grab().toImage();
    QDir().mkpath(galleryDirectory());
    image.save(galleryDirectory() + QStringLiteral("/list-alternate-rows.png"));
    // One of the first two rows carries the tint at its right end, the other does not.
    const QColor first = image.pixelColor(190, 12);
    const QColor second = image.pixelColor(190, 36);
    EXPECT_TRUE(first == tint || second == tint) << first.name().toStdString() << " " << second.name().toStdString();
    EXPECT_NE(first, second);

    WABApplyListAlternateColor(&table, QColor());
    EXPECT_FALSE(table.usesAlternatingRowBackgroundColors());
    image = table.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(190, 12), image.pixelColor(190, 36)) << "no alternating without a colour";
}

// A status box that cannot be ticked shows the check box's own disabled
// images of the list's colour mode, not its normal images faded.
TEST(ListCellPainterStatusBox, DisabledBoxShowsTheCellsDisabledImages)
{
    struct Case {
        const char *name;
        int mode;
        QColor color;
    };
    const Case cases[] = {{"stock", WTKCheckButtonCell::StockMode, QColor()},
                          {"stock tinted", WTKCheckButtonCell::StockMode, QColor(200, 40, 40)},
                          {"coloured", WTKCheckButtonCell::ColoredBoxMode, QColor(40, 90, 200)},
                          {"small coloured", WTKCheckButtonCell::SmallColoredBoxMode, QColor(40, 160, 60)}};
    for (const Case &c : cases) {
        for (const bool enabled : {true, false}) {
            WTKCheckButtonCell reference;
            reference.setColoredButtonMode(c.mode);
            reference.setColor(c.color);
            reference.setEnabled(enabled);
            const QImage expected =
                reference.imageForState(WTKOnState, false).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_FALSE(expected.isNull()) << c.name;
            WTKCheckButtonCell shared; // the list's one cell, drawn for an enabled row first
            QImage earlier(expected.size(), QImage::Format_ARGB32_Premultiplied);
            earlier.fill(Qt::transparent);
            {
                QPainter painter(&earlier);
                WABListCellPainter::drawStatusBox(&painter, earlier.rect(), shared, 1, c.mode, c.color, true);
            }
            QImage drawn(expected.size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            {
                QPainter painter(&drawn);
                WABListCellPainter::drawStatusBox(&painter, drawn.rect(), shared, 1, c.mode, c.color, enabled);
            }
            EXPECT_EQ(drawn, expected) << c.name << (enabled ? " enabled" : " disabled");
        }
    }
}
