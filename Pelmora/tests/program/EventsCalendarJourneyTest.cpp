// The events module's calendars in the assembled program: events made,
// moved, stretched, opened and copied with the mouse in the week, day and
// month views, their stored dates read back from the events store; the
// add button opening a new event's window on the period shown; an event
// mailed from its menu.

#include "ProgramFixture.h"

#include "WABMonthCalendarAnswers.h"
#include "WCLKMonthGeometry.h"
#include "WFKDateFormatter.h"
#include "WTKCalendarRules.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QTime>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRect>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace programtest {
namespace {

class EventsCalendarJourney : public StartedProgramFixture
{
protected:
    void SetUp() override
    {
        // The tests work out their days from today, and the program shows
        // today's month: neither may change under them. Close to midnight
        // they start with the next day.
        ASSERT_TRUE(QTest::qWaitFor([] { return QTime::currentTime() < QTime(23, 58); }, 3 * 60 * 1000));
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        chooseModule(QStringLiteral("Events"));
    }

    // The period mode, then the calendar of that mode (the list shows
    // first for a mode never shown as a calendar).
    void showCalendar(const QString &mode, const QString &part)
    {
        ASSERT_TRUE(menu(QStringLiteral("View > ") + mode));
        sync();
        if (!isShown(part))
            ASSERT_TRUE(menu(QStringLiteral("Events > Show as Calendar View")));
        sync();
        ASSERT_TRUE(isShown(part)) << part.toStdString();
    }

    bool isShown(const QString &cls)
    {
        return !call(QStringLiteral("widgets"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                                  {QLatin1String("class"), cls}})
                    .value(QLatin1String("widgets"))
                    .toArray()
                    .isEmpty();
    }

    QRect rectOf(const QString &cls)
    {
        const QJsonArray r = value({.window = QStringLiteral("WABMainWindow"), .cls = cls})
                                 .value(QLatin1String("rect"))
                                 .toArray();
        return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
    }

    // The middle of a day column of the week or day view's part (its own
    // coordinates): columns right of the 45-point ruler, less the scroller.
    static int columnX(const QRect &part, int columns, int column, int scroller)
    {
        const int width = (part.width() - 45 - scroller) / columns;
        const int origin = part.width() - scroller - columns * width;
        return origin + column * width + width / 2;
    }

    // The week shown, with the contact "Ada" offered by the data picker,
    // ready to be dragged onto it.
    void showWeekWithAdaInThePicker()
    {
        ASSERT_NO_FATAL_FAILURE(makeSampleRecords({QStringLiteral("Ada")}, 0));
        chooseModule(QStringLiteral("Events"));
        ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
        ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
        sync();
    }

    // The minute at the top of the hour grid's visible part.
    int firstVisibleMinute() { return rectOf(QStringLiteral("QScrollArea")).y() - rectOf(grid).y(); }

    // The stored start and end of an event, in seconds, and whether it is all-day.
    struct Stored
    {
        qint64 start = 0, end = 0;
        bool allDay = false;
        bool operator==(const Stored &) const = default;
    };
    Stored stored(const QString &summary)
    {
        const QList<QVariantList> rows = storeRows(Store::Events, QStringLiteral("SELECT a_dtstart, a_dtend, a_allDay FROM "
                                                              "t_CalendarElement WHERE a_summary = ?"),
                                               {summary});
        EXPECT_EQ(rows.size(), 1) << summary.toStdString();
        if (rows.size() != 1)
            return {};
        return {rows[0][0].toLongLong() / unit, rows[0][1].toLongLong() / unit, rows[0][2].toBool()};
    }

    // The stored starts of the events of that title, in seconds, earliest first.
    QList<qint64> startsOf(const QString &summary)
    {
        QList<qint64> starts;
        for (const QVariantList &row : storeRows(Store::Events,
                                                 QStringLiteral("SELECT a_dtstart FROM t_CalendarElement "
                                                                "WHERE a_summary = ? ORDER BY a_dtstart"),
                                                 {summary}))
            starts << row.value(0).toLongLong() / unit;
        return starts;
    }

    int storedCount()
    {
        return storeRows(Store::Events, QStringLiteral("SELECT COUNT(*) FROM t_CalendarElement"))
            .value(0)
            .value(0)
            .toInt();
    }

    // Whether the pop-up menu shown has an enabled item of that text.
    bool popupItemEnabled(const QString &text)
    {
        for (const QJsonValue &item : popupItems())
            if (item.toObject().value(QLatin1String("text")).toString() == text)
                return item.toObject().value(QLatin1String("enabled")).toBool();
        return false;
    }

    // Edit > Delete, its question answered "Delete" when it asks one:
    // whether the menu item could be chosen.
    bool deleteSelected()
    {
        const bool chosen = menu(QStringLiteral("Edit > Delete"));
        sync();
        if (!alerts().isEmpty())
            answer(QStringLiteral("Delete"));
        sync();
        return chosen;
    }

    // Types a title into the in-place editor a new event opens with.
    // Types a title where the typing goes, without choosing the text first
    // (a new event's editor opens with its title chosen), then reads those
    // columns of every stored event.
    QList<QVariantList> typeTitleAndReadEvents(const QString &text, const QString &columns)
    {
        type(text);
        key(QStringLiteral("Return"));
        sync();
        return storeRows(Store::Events, QStringLiteral("SELECT %1 FROM t_CalendarElement").arg(columns));
    }

    void title(const QString &text)
    {
        key(QStringLiteral("Ctrl+A"));
        type(text);
        key(QStringLiteral("Return"));
        sync();
    }

    // An event of an hour drawn with the mouse from `hour` o'clock in the
    // hour grid's column at x, then titled.
    void drawHourEvent(int x, int hour, const QString &summary)
    {
        drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, hour * 60 + 1),
             QPoint(x, (hour + 1) * 60 + 1));
        title(summary);
    }

    using Shape = DrawnShape;
    QList<Shape> shapes(const QString &cls) { return drawnShapes({.window = QStringLiteral("WABMainWindow"), .cls = cls}); }
    static Shape shapeTitled(const QList<Shape> &drawn, const QString &title)
    {
        for (const Shape &shape : drawn)
            if (shape.title == title)
                return shape;
        ADD_FAILURE() << "nothing drawn for " << title.toStdString();
        return {};
    }
    // Shapes that cover one another by a point or more, named "A/B" (boxes
    // side by side may share the fraction of a point that their lanes'
    // whole widths leave).
    static QStringList overlapping(const QList<Shape> &drawn)
    {
        QStringList pairs;
        for (qsizetype i = 0; i < drawn.size(); ++i)
            for (qsizetype j = i + 1; j < drawn.size(); ++j)
                if (const QRectF common = drawn[i].rect.intersected(drawn[j].rect);
                    common.width() >= 1 && common.height() >= 1)
                    pairs << drawn[i].title + u'/' + drawn[j].title;
        return pairs;
    }

    // In the month view showing the month of `today` (its weeks from Sunday,
    // the registered first day: four, five or six week rows share its height
    // under the header), a new event made by a double click low in the first
    // row's second cell, titled, then dragged by its line to the fourth
    // cell: its stored dates before and after the move.
    const Locator monthView{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventCalendarMonthlyView")};
    // The geometry of the month view showing the month of `today`.
    WCLKMonthGeometry monthGeometry(const QDate &today)
    {
        const QRect month = rectOf(monthView.cls);
        const int rows = WABMonthRowCount(WTKCalendarRules::firstDayOffset(today.year(), today.month(), 0),
                                          today.daysInMonth());
        return {qreal(month.width()), qreal(month.height()), rows};
    }

    // Whether the category panel shows the category "Work" ticked.
    bool workTicked()
    {
        const QStringList ticked
            = checkedRows({.window = QStringLiteral("Categories"), .cls = QStringLiteral("QTableWidget")});
        return std::any_of(ticked.begin(), ticked.end(),
                           [](const QString &row) { return row.endsWith(QLatin1String("Work")); });
    }

    std::pair<Stored, Stored> makeAndMoveTwoDaysInTheMonth(const QString &summary, const QDate &today)
    {
        const Locator &view = monthView;
        const WCLKMonthGeometry geometry = monthGeometry(today);
        // Points of the first week's row: in a cell's first line, and low in
        // the cell under its lines.
        const auto lineOf = [&](int column) {
            return geometry.segments(column, column + 1, 0).constFirst().center().toPoint();
        };
        const QRectF cell = geometry.cellRect(1);
        doubleClick(view, QPointF(cell.center().x(), cell.bottom() - 3).toPoint());
        title(summary);
        const Stored made = stored(summary);
        // Released after the move began and before the drag left the view.
        drag(view, lineOf(1), lineOf(3), {}, {lineOf(1) + QPoint(6, 0), lineOf(1) + QPoint(12, 0)});
        sync();
        return {made, stored(summary)};
    }

    static constexpr qint64 day = 24 * 3600;
    static constexpr qint64 unit = 1000; // milliseconds stored
    const QString grid = QStringLiteral("WCLKEventCalendarDaysView");
    const QString strip = QStringLiteral("WCLKEventCalendarAllDaysView");

    // Today's "Standup" (12:00 to 13:00 GMT) imported, its day chosen in the
    // month view, then the space bar: the day's quick look, with its hour grid.
    const Locator quickDay{.window = QStringLiteral("WCLKFadeWindow"), .cls = grid};
    void openQuickLookOfTodaysStandup(const QString &uid)
    {
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quick//EN\r\nBEGIN:VEVENT\r\n"
                                      "UID:%2\r\nDTSTAMP:20261201T080000Z\r\nDTSTART:%1T120000Z\r\n"
                                      "DTEND:%1T130000Z\r\nSUMMARY:Standup\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                           .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), uid));
        const QString month = QStringLiteral("WABEventCalendarMonthlyView");
        ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), month));
        const DrawnShape line = shapeTitled(shapes(month), QStringLiteral("Standup"));
        click({.window = QStringLiteral("WABMainWindow"), .cls = month}, line.rect.center().toPoint());
        key(QStringLiteral("Space"));
        ASSERT_TRUE(eventually([&] { return !widgets(QStringLiteral("WCLKFadeWindow"), grid).isEmpty(); }));
    }
};

// The header's "Today" button is the middle piece of a three-piece bar: a
// grey rim round its gradient and a light bottom row under the rim.
TEST_F(EventsCalendarJourney, TheTodayButtonIsRimmedInGreyOverALightBottomRow)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QJsonObject today =
        value({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPLSButton"), .text = QStringLiteral("Today")});
    const QRect button = programtest::rectOf(today);
    ASSERT_TRUE(button.height() > 4) << button.height();
    const QString path = home() + QStringLiteral("/today-button.png");
    screenshot(path, QStringLiteral("WABMainWindow"));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    const int x = button.x() + 3, bottom = button.y() + button.height() - 1;
    const struct {
        int y, grey;
    } rows[] = {{button.y(), 128}, {bottom - 1, 128}, {bottom, 229}};
    for (const auto &row : rows)
        EXPECT_NEAR(qGray(picture.pixel(x, row.y)), row.grey, 4) << "row " << row.y - button.y();
    EXPECT_GT(qGray(picture.pixel(x, button.y() + 1)), 240) << "the gradient starts white under the rim";
}

TEST_F(EventsCalendarJourney, TheWeekViewMovesAndStretchesEventsWithTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    // The grid opens on the working day, not at midnight.
    const int top = firstVisibleMinute();
    EXPECT_GT(top, 6 * 60);
    EXPECT_LT(top, 11 * 60);
    const QRect days = rectOf(grid);
    const QRect band = rectOf(strip);
    const int scroller = band.width() - days.width();
    const auto gridX = [&](int column) { return columnX(days, 7, column, 0); };
    const auto stripX = [&](int column) { return columnX(band, 7, column, scroller); };

    // A timed event drawn on Wednesday from 11:00 to 12:00, an all-day one
    // made by a double click on Tuesday's band.
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(gridX(2), 11 * 60 + 1),
         QPoint(gridX(2), 12 * 60 + 1));
    title(QStringLiteral("Review"));
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(stripX(1), 12));
    title(QStringLiteral("Offsite"));
    const Stored review = stored(QStringLiteral("Review"));
    const Stored offsite = stored(QStringLiteral("Offsite"));
    EXPECT_EQ(review.end - review.start, 3600);
    EXPECT_TRUE(offsite.allDay);

    // The timed event's body to Friday at the same hour, its bottom edge
    // an hour lower; the bar to Thursday.
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(gridX(2), 11 * 60 + 30),
         QPoint(gridX(4), 11 * 60 + 30));
    sync();
    EXPECT_EQ(stored(QStringLiteral("Review")), (Stored{review.start + 2 * day, review.end + 2 * day, false}));
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(gridX(4), 12 * 60 - 2),
         QPoint(gridX(4), 13 * 60 - 2));
    sync();
    EXPECT_EQ(stored(QStringLiteral("Review")), (Stored{review.start + 2 * day, review.end + 2 * day + 3600, false}));
    drag({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(stripX(1), 12), QPoint(stripX(3), 12));
    sync();
    EXPECT_EQ(stored(QStringLiteral("Offsite")), (Stored{offsite.start + 2 * day, offsite.end + 2 * day, true}));
    // The bar's right end, not selected, stretches it over Friday.
    click({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(stripX(6), 12));
    const int barEnd = columnX(band, 7, 4, scroller) - (stripX(1) - stripX(0)) / 2 - 2;
    drag({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(barEnd, 12), QPoint(stripX(4), 12));
    sync();
    EXPECT_EQ(stored(QStringLiteral("Offsite")), (Stored{offsite.start + 2 * day, offsite.end + 3 * day, true}));

    // A right click on the timed event offers Copy; the copy is on the clipboard.
    const QString before = state().value(QLatin1String("clipboard")).toString();
    rightClick({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(gridX(4), 11 * 60 + 30));
    EXPECT_TRUE(popupItemEnabled(QStringLiteral("Copy"))) << QJsonDocument(popupItems()).toJson().toStdString();
    choosePopupItem(QStringLiteral("Copy"));
    const QString copied = state().value(QLatin1String("clipboard")).toString();
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_NE(copied, before);
}

// In the week's hour grid an Option-drag copies an event to the hour and day
// it is let go on and selects the copy; a Ctrl-click adds a second event to
// the selection, a click in the hour ruler leaves it, a click on empty time
// empties it; a double click on empty time makes an hour from the step it
// lies in. Edit > Delete removes exactly what each gesture selected.
TEST_F(EventsCalendarJourney, TheHourGridCopiesWithOptionAddsWithCtrlAndEmptiesOnEmptyTime)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const Locator days{.window = QStringLiteral("WABMainWindow"), .cls = grid};
    const auto x = [&](int column) { return columnX(rectOf(grid), 7, column, 0); };
    drawHourEvent(x(1), 11, QStringLiteral("Review"));
    drawHourEvent(x(4), 11, QStringLiteral("Retro"));
    const Stored review = stored(QStringLiteral("Review"));

    // Held half an hour into its box, let go two days on and an hour lower.
    drag(days, QPoint(x(1), 11 * 60 + 30), QPoint(x(3), 12 * 60 + 30), QStringLiteral("alt"));
    sync();
    ASSERT_EQ(startsOf(QStringLiteral("Review")), (QList<qint64>{review.start, review.start + 2 * day + 3600}));
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(startsOf(QStringLiteral("Review")), QList<qint64>{review.start});

    // The ruler leaves Retro selected, empty time leaves nothing to delete.
    click(days, QPoint(x(4), 11 * 60 + 30));
    click(days, QPoint(20, 11 * 60 + 30));
    sync();
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(startsOf(QStringLiteral("Retro")), QList<qint64>{});
    drawHourEvent(x(4), 11, QStringLiteral("Retro"));
    click(days, QPoint(x(4), 11 * 60 + 30));
    click(days, QPoint(x(5), 15 * 60));
    sync();
    deleteSelected();
    EXPECT_EQ(storedCount(), 2);

    // Ctrl adds the second event: both go.
    click(days, QPoint(x(1), 11 * 60 + 30));
    click(days, QPoint(x(4), 11 * 60 + 30), QStringLiteral("ctrl"));
    sync();
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(storedCount(), 0);

    // 14:06 is nearer 14:00 than 14:15 (the grid's step is 15 minutes).
    doubleClick(days, QPoint(x(1), 14 * 60 + 6));
    title(QStringLiteral("Call"));
    const Stored call = stored(QStringLiteral("Call"));
    EXPECT_EQ(call.end - call.start, 3600);
    EXPECT_EQ(call.start, review.start + 3 * 3600);
}

// A grid step out of its range in the Dates preferences (minus five
// minutes): an event drawn in the week's hour grid snaps to quarter hours,
// the grid divides by its step, which is never 0 or below.
class EventsCalendarOutOfRangeStepJourney : public EventsCalendarJourney
{
protected:
    void prepareStart() override
    {
        setStoredDefault(QStringLiteral("3_TimeInterval"), -5);
    }
};

TEST_F(EventsCalendarOutOfRangeStepJourney, AnEventDrawnInTheWeekSnapsToQuarterHours)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const int x = columnX(rectOf(grid), 7, 3, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 7), QPoint(x, 12 * 60 + 37));
    title(QStringLiteral("Budget"));
    ASSERT_TRUE(isRunning());
    const Stored budget = stored(QStringLiteral("Budget"));
    EXPECT_EQ(budget.start % 900, 0) << budget.start;
    EXPECT_EQ(budget.end % 900, 0) << budget.end;
    EXPECT_GE(budget.end - budget.start, 75 * 60);
    EXPECT_LE(budget.end - budget.start, 105 * 60);
}

// Where one event ends at the minute the next begins, that minute's line
// belongs to the later one: a drag from it moves the later event and leaves
// the earlier one's end alone.
TEST_F(EventsCalendarJourney, TheLineBetweenTwoEventsBelongsToTheLaterOne)
{
    const QString d0 = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QString events;
    for (const auto &[summary, start, end] : {std::tuple{"Earlier", "100000", "110000"}, {"Later", "110000", "120000"}})
        events += QStringLiteral("BEGIN:VEVENT\r\nUID:%1-line\r\nDTSTAMP:20261201T080000Z\r\nDTSTART:%2T%3\r\n"
                                 "DTEND:%2T%4\r\nSUMMARY:%1\r\nEND:VEVENT\r\n")
                      .arg(QLatin1String(summary), d0, QLatin1String(start), QLatin1String(end));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Line//EN\r\n") + events
                   + QStringLiteral("END:VCALENDAR\r\n"));
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    const Stored earlier = stored(QStringLiteral("Earlier")), later = stored(QStringLiteral("Later"));
    const int x = columnX(rectOf(grid), 1, 0, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60), QPoint(x, 12 * 60));
    sync();
    EXPECT_EQ(stored(QStringLiteral("Later")), (Stored{later.start + 3600, later.end + 3600, false}));
    EXPECT_EQ(stored(QStringLiteral("Earlier")), earlier);
}

// An event drawn over three days of the week, grabbed by its middle day's
// box and dragged a quarter of an hour down, starts and ends a quarter of
// an hour later: the box is held where the pointer took it.
TEST_F(EventsCalendarJourney, AnEventHeldByALaterDayMovesByThePointersMovement)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect days = rectOf(grid);
    const auto gridX = [&](int column) { return columnX(days, 7, column, 0); };
    const Locator view{.window = QStringLiteral("WABMainWindow"), .cls = grid};
    // From Tuesday 11:00 to Thursday 12:00.
    drag(view, QPoint(gridX(1), 11 * 60 + 1), QPoint(gridX(3), 12 * 60 + 1), {},
         {QPoint(gridX(1), 11 * 60 + 4), QPoint(gridX(1), 11 * 60 + 40), QPoint(gridX(3), 12 * 60 + 1)});
    title(QStringLiteral("Conference"));
    const Stored made = stored(QStringLiteral("Conference"));
    ASSERT_EQ(made.end - made.start, 2 * day + 3600);
    drag(view, QPoint(gridX(2), 11 * 60 + 30), QPoint(gridX(2), 11 * 60 + 45), {},
         {QPoint(gridX(2), 11 * 60 + 38), QPoint(gridX(2), 11 * 60 + 45)});
    sync();
    EXPECT_EQ(stored(QStringLiteral("Conference")), (Stored{made.start + 900, made.end + 900, false}));
}

// A box lays its event's icons from 6 points inside its right edge
// leftwards, status first, each standing on the line 15 points down; a bar
// centres them in its 18 points. A file attached to the event in its
// attachments tab adds the attachment icon.
TEST_F(EventsCalendarJourney, BoxesAndBarsShowTheirEventsIconsFromTheRight)
{
    const QDate today = QDate::currentDate();
    const QString d0 = today.toString(QStringLiteral("yyyyMMdd"));
    const QString d1 = today.addDays(1).toString(QStringLiteral("yyyyMMdd"));
    const QString alarm = QStringLiteral("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:soon\r\nTRIGGER:-PT15M\r\n"
                                         "END:VALARM\r\n");
    // Wall-clock times: the same minutes of the grid in every zone.
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Icons//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:review-icons\r\nDTSTAMP:20261201T080000Z\r\n"
                                  "DTSTART:%1T090000\r\nDTEND:%1T110000\r\nSUMMARY:Review\r\nSTATUS:TENTATIVE\r\n"
                                  "DESCRIPTION:Agenda\r\n%3END:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:offsite-icons\r\nDTSTAMP:20261201T080000Z\r\n"
                                  "DTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\nSUMMARY:Offsite\r\n"
                                  "DESCRIPTION:Bring slides\r\n%3END:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(d0, d1, alarm));
    ASSERT_TRUE(menu(QStringLiteral("View > Day")));
    sync();
    const auto names = [](const Shape &shape) {
        QStringList list;
        for (const DrawnIcon &icon : shape.icons)
            list << icon.name;
        return list.join(u' ').toStdString();
    };
    // Each icon's left edge: 6 points in, less the widths of the icons to its right and its own.
    const auto expectFromTheRight = [](const Shape &shape, bool wholePoints) {
        qreal offset = 0;
        for (const DrawnIcon &icon : shape.icons) {
            offset += icon.rect.width();
            const qreal left = shape.rect.right() - 6 - offset;
            EXPECT_EQ(icon.rect.left(), wholePoints ? std::floor(left) : left) << icon.name.toStdString();
        }
    };

    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    const Shape review = shapeTitled(shapes(grid), QStringLiteral("Review"));
    EXPECT_EQ(names(review), "eventTentative eventWithAlarm eventWithNotes");
    expectFromTheRight(review, true);
    for (const DrawnIcon &icon : review.icons)
        EXPECT_EQ(icon.rect.bottom(), std::floor(review.rect.top() + 15)) << icon.name.toStdString();
    const Shape offsite = shapeTitled(shapes(strip), QStringLiteral("Offsite"));
    EXPECT_EQ(names(offsite), "eventWithAlarm eventWithNotes");
    expectFromTheRight(offsite, false);
    for (const DrawnIcon &icon : offsite.icons)
        EXPECT_EQ(icon.rect.bottom(), offsite.rect.top() + 18 - std::floor((18 - icon.rect.height()) / 2))
            << icon.name.toStdString();

    // A file attached in the list's attachments tab.
    ASSERT_TRUE(menu(QStringLiteral("Events > Show as List")));
    sync();
    ASSERT_TRUE(select(QStringLiteral("Review"), {.window = QStringLiteral("WABMainWindow")}));
    sync();
    showLowerTab(1, 3);
    const QString path = writeHomeFile(QStringLiteral("agenda.txt"), "the agenda\n");
    click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPopUpButton"),
           .text = QStringLiteral("Add File Attachment")});
    choosePopupItem(QStringLiteral("Add an File"));
    chooseFile(path);
    sync();
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    const Shape attached = shapeTitled(shapes(grid), QStringLiteral("Review"));
    EXPECT_EQ(names(attached), "eventTentative eventWithAlarm eventWithAttachment eventWithNotes");
    expectFromTheRight(attached, true);
}

// Events of one day that overlap stand side by side, each in the first lane
// with room; a box that meets no event of the next lane takes its width too.
// All-day events that overlap get a lane each in the strip, which grows a
// row per lane; an event going on into the next day is drawn open there.
TEST_F(EventsCalendarJourney, OverlappingEventsStandSideBySideInTheirLanes)
{
    const QDate today = QDate::currentDate();
    const QString d0 = today.toString(QStringLiteral("yyyyMMdd"));
    const QString d1 = today.addDays(1).toString(QStringLiteral("yyyyMMdd"));
    const QString d2 = today.addDays(2).toString(QStringLiteral("yyyyMMdd"));
    QString events;
    const auto event = [&](const QString &summary, const QString &start, const QString &end) {
        events += QStringLiteral("BEGIN:VEVENT\r\nUID:%1-lanes\r\nDTSTAMP:20261201T080000Z\r\nDTSTART%2\r\n"
                                 "DTEND%3\r\nSUMMARY:%1\r\nEND:VEVENT\r\n")
                      .arg(summary, start, end);
    };
    // Wall-clock times: the same minutes of the grid in every zone.
    event(QStringLiteral("Alpha"), u':' + d0 + QStringLiteral("T090000"), u':' + d0 + QStringLiteral("T100000"));
    event(QStringLiteral("Beta"), u':' + d0 + QStringLiteral("T093000"), u':' + d0 + QStringLiteral("T110000"));
    event(QStringLiteral("Gamma"), u':' + d0 + QStringLiteral("T103000"), u':' + d0 + QStringLiteral("T113000"));
    event(QStringLiteral("Delta"), u':' + d0 + QStringLiteral("T140000"), u':' + d0 + QStringLiteral("T150000"));
    event(QStringLiteral("Late"), u':' + d0 + QStringLiteral("T220000"), u':' + d1 + QStringLiteral("T020000"));
    event(QStringLiteral("Trip"), QStringLiteral(";VALUE=DATE:") + d0, QStringLiteral(";VALUE=DATE:") + d2);
    event(QStringLiteral("Visit"), QStringLiteral(";VALUE=DATE:") + d0, QStringLiteral(";VALUE=DATE:") + d1);
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lanes//EN\r\n") + events
                   + QStringLiteral("END:VCALENDAR\r\n"));
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));

    const QList<Shape> boxes = shapes(grid);
    EXPECT_EQ(overlapping(boxes), QStringList());
    const Shape alpha = shapeTitled(boxes, QStringLiteral("Alpha")), beta = shapeTitled(boxes, QStringLiteral("Beta")),
                gamma = shapeTitled(boxes, QStringLiteral("Gamma")), delta = shapeTitled(boxes, QStringLiteral("Delta")),
                late = shapeTitled(boxes, QStringLiteral("Late"));
    // One point per minute; Beta beside Alpha, Gamma back in Alpha's lane.
    EXPECT_EQ(alpha.rect.top(), 9 * 60);
    EXPECT_EQ(alpha.rect.height(), 60);
    EXPECT_EQ(beta.rect.top(), 9 * 60 + 30);
    EXPECT_EQ(beta.rect.height(), 90);
    EXPECT_EQ((QList<int>{alpha.lane, beta.lane, gamma.lane, delta.lane}), (QList<int>{0, 1, 0, 0}));
    EXPECT_LT(alpha.rect.right(), beta.rect.left() + 1);
    EXPECT_EQ(gamma.rect.left(), alpha.rect.left());
    EXPECT_EQ(gamma.rect.width(), alpha.rect.width());
    // Delta meets nothing in the second lane: it spans the column.
    EXPECT_EQ(delta.rect.left(), alpha.rect.left());
    EXPECT_NEAR(delta.rect.right(), beta.rect.right(), 1.0);
    EXPECT_NEAR(delta.rect.width(), 2 * alpha.rect.width(), 1.0);
    // Late goes on after midnight: a closed start, an open end at the day's end.
    EXPECT_EQ(late.rect.top(), 22 * 60);
    EXPECT_EQ(late.rect.bottom(), 24 * 60);
    EXPECT_EQ(late.startMode, 0);
    EXPECT_EQ(late.endMode, 1);

    const QList<Shape> bars = shapes(strip);
    EXPECT_EQ(overlapping(bars), QStringList());
    const Shape trip = shapeTitled(bars, QStringLiteral("Trip")), visit = shapeTitled(bars, QStringLiteral("Visit"));
    EXPECT_NE(trip.lane, visit.lane);
    EXPECT_EQ((QList<int>{trip.startMode, trip.endMode, visit.startMode, visit.endMode}), (QList<int>{0, 1, 0, 2}));
    // A row of 24 points per lane and one spare.
    EXPECT_EQ(rectOf(strip).height(), 24 * 3);

    // The month view's lines of the day lie one under the other.
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    const QList<Shape> lines = shapes(QStringLiteral("WABEventCalendarMonthlyView"));
    EXPECT_GE(lines.size(), 2);
    EXPECT_EQ(overlapping(lines), QStringList());
}

// The quick look of a day, which a first start offers: its day view writes
// an event's time as the shared short time format does, the one its list
// and the other lists write times with (not a clock of its own).
TEST_F(EventsCalendarJourney, TheQuickLooksDayViewWritesTimesAsTheListsDo)
{
    const QDate today = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(openQuickLookOfTodaysStandup(QStringLiteral("standup-quick")));
    const Shape box = shapeTitled(drawnShapes(quickDay), QStringLiteral("Standup"));
    // This process reads the same zone as the program; the text is made in its locale.
    const QDateTime start(today, QTime(12, 0), QTimeZone::utc());
    EXPECT_EQ(box.time, inProgramLocale(WFKDateFormatter::shortTimeAndNoDateFormatter(), start));
}

// The quick look's day view shows the day and offers no context menu.
TEST_F(EventsCalendarJourney, TheQuickLooksDayViewHasNoContextMenu)
{
    ASSERT_NO_FATAL_FAILURE(openQuickLookOfTodaysStandup(QStringLiteral("menu-quick")));
    const Shape box = shapeTitled(drawnShapes(quickDay), QStringLiteral("Standup"));
    rightClick(quickDay, box.rect.center().toPoint());
    EXPECT_TRUE(popupItems(true).isEmpty()) << QJsonDocument(popupItems(true)).toJson().toStdString();
    rightClick({.window = QStringLiteral("WCLKFadeWindow"), .cls = strip}, QPoint(60, 6));
    EXPECT_TRUE(popupItems(true).isEmpty()) << QJsonDocument(popupItems(true)).toJson().toStdString();
}

// The quick look of a day only shows: its day view makes no event where
// the mouse is dragged over free hours and moves none that is dragged, and
// its list edits no title on a double click.
TEST_F(EventsCalendarJourney, TheQuickLookNeitherMakesNorMovesNorEditsEvents)
{
    ASSERT_NO_FATAL_FAILURE(openQuickLookOfTodaysStandup(QStringLiteral("still-quick")));
    const Stored before = stored(QStringLiteral("Standup"));
    const int count = storedCount();

    const Shape box = shapeTitled(drawnShapes(quickDay), QStringLiteral("Standup"));
    const QPoint middle = box.rect.center().toPoint();
    // Two hours lower: free whichever hours the grid shows.
    const QPoint free(middle.x(), int(box.rect.bottom()) + 60);
    drag(quickDay, free, free + QPoint(0, 60));
    sync();
    drag(quickDay, middle, middle + QPoint(0, 90));
    sync();
    EXPECT_EQ(storedCount(), count) << "no event made";
    EXPECT_EQ(stored(QStringLiteral("Standup")), before) << "the event stays where it was";

    click({.window = QStringLiteral("WCLKFadeWindow"), .text = QStringLiteral("Show As List")});
    sync();
    const Locator list{.window = QStringLiteral("WCLKFadeWindow"), .cls = QStringLiteral("WABEventTableView")};
    ASSERT_EQ(rows(list).size(), 1);
    const QRect row = rowRect(list, rows(list).value(0));
    ASSERT_TRUE(row.isValid()) << rows(list).join(u'|').toStdString();
    doubleClick(list, row.center());
    sync();
    EXPECT_TRUE(widgets(QStringLiteral("WCLKFadeWindow"), QStringLiteral("QLineEdit")).isEmpty())
        << "no title editor in the list";
    EXPECT_EQ(storedCount(), count);
}

// An event made in the week while a search is typed: the search is emptied
// so that the new event is listed, selected and titled in place.
TEST_F(EventsCalendarJourney, AnEventMadeInTheCalendarEmptiesTheSearch)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const Locator search{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QLineEdit"),
                         .name = QStringLiteral("SearchModuleToolbarItem")};
    focus(search);
    type(QStringLiteral("zzz"), search);
    sync();
    const int x = columnX(rectOf(grid), 7, 2, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 1), QPoint(x, 12 * 60 + 1));
    sync();
    // The driver reads an empty field as its placeholder.
    EXPECT_FALSE(text(search).contains(QLatin1String("zzz"))) << text(search).toStdString();
    title(QStringLiteral("Planning"));
    EXPECT_EQ(stored(QStringLiteral("Planning")).end - stored(QStringLiteral("Planning")).start, 3600);
    EXPECT_FALSE(text(search).contains(QLatin1String("zzz"))) << text(search).toStdString();
}

// The category panel follows the event clicked in the week's hour grid,
// from one event to another of the same grid.
TEST_F(EventsCalendarJourney, TheCategoryPanelFollowsTheEventClickedInTheWeek)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const Locator hours{.window = QStringLiteral("WABMainWindow"), .cls = grid};
    const int x = columnX(rectOf(grid), 7, 2, 0);
    drawHourEvent(x, 9, QStringLiteral("Filed"));
    drawHourEvent(x, 13, QStringLiteral("Loose"));
    const Locator panel{.window = QStringLiteral("Categories"), .cls = QStringLiteral("QTableWidget")};
    click(hours, QPoint(x, 9 * 60 + 30));
    focus(hours);
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Work")));
    click(hours, QPoint(x, 9 * 60 + 30));
    focus(hours);
    sync();
    ASSERT_TRUE(workTicked()) << checkedRows(panel).join(u'|').toStdString();
    // Clicks inside the grid, the focus staying there.
    click(hours, QPoint(x, 13 * 60 + 30));
    sync();
    EXPECT_FALSE(workTicked()) << "Loose has no category";
    click(hours, QPoint(x, 9 * 60 + 30));
    sync();
    EXPECT_TRUE(workTicked()) << "Filed's category again";
}

// The same in the month: a click on an event's line shows its categories,
// a click on another event's line or on an empty place of a day follows.
TEST_F(EventsCalendarJourney, TheCategoryPanelFollowsTheEventClickedInTheMonth)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    const Locator &view = monthView;
    const WCLKMonthGeometry geometry = monthGeometry(QDate::currentDate());
    const auto emptyPlaceOf = [&](int tag) {
        const QRectF cell = geometry.cellRect(tag);
        return QPointF(cell.center().x(), cell.bottom() - 3).toPoint();
    };
    const auto lineOf = [&](int tag) { return geometry.segments(tag, tag + 1, 0).constFirst().center().toPoint(); };
    doubleClick(view, emptyPlaceOf(1));
    title(QStringLiteral("Filed"));
    doubleClick(view, emptyPlaceOf(3));
    title(QStringLiteral("Loose"));
    const Locator panel{.window = QStringLiteral("Categories"), .cls = QStringLiteral("QTableWidget")};
    click(view, lineOf(1));
    focus(view);
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Work")));
    click(view, lineOf(1));
    focus(view);
    sync();
    ASSERT_TRUE(workTicked()) << checkedRows(panel).join(u'|').toStdString();
    click(view, lineOf(3));
    sync();
    EXPECT_FALSE(workTicked()) << "Loose has no category";
    click(view, lineOf(1));
    sync();
    EXPECT_TRUE(workTicked()) << "Filed's category again";
    click(view, emptyPlaceOf(5));
    sync();
    EXPECT_FALSE(workTicked()) << "nothing selected";
}

// A contact dragged from the data picker onto a day of the all-day strip,
// whatever the height it is dropped at, makes a meeting of that day alone
// with the contact as attendee.
TEST_F(EventsCalendarJourney, AContactDroppedOnTheAllDayStripMakesAMeetingOfThatDay)
{
    ASSERT_NO_FATAL_FAILURE(showWeekWithAdaInThePicker());
    const QRect band = rectOf(strip);
    const int scroller = band.width() - rectOf(grid).width();
    const QStringList offered = rows({.window = QStringLiteral("Data Picker")});
    ASSERT_TRUE(std::any_of(offered.begin(), offered.end(), [](const QString &row) { return row.contains(QLatin1String("Ada")); }))
        << offered.join(u'|').toStdString();
    const int before = storedCount();
    drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")}, {.window = QStringLiteral("WABMainWindow"), .cls = strip},
         QPoint(columnX(band, 7, 2, scroller), 4));
    sync();
    // A title editor may wait on the new bar.
    key(QStringLiteral("Return"));
    sync();
    ASSERT_EQ(storedCount(), before + 1);
    const QList<QVariantList> made = storeRows(Store::Events, QStringLiteral("SELECT e.a_summary, e.a_allDay, e.a_dtstart, e.a_dtend, a.a_cn, a.a_email "
                                                          "FROM t_CalendarElement e LEFT JOIN t_Attendee a ON a.r_event = e.pk"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0][1].toBool());
    EXPECT_EQ(made[0][3].toLongLong() - made[0][2].toLongLong(), 0) << "one day";
    EXPECT_TRUE(made[0][4].toString().contains(QLatin1String("Ada")) || made[0][5].toString().contains(QLatin1String("Ada")))
        << made[0][4].toString().toStdString();
    // Drawn on the day it was dropped on.
    const QList<Shape> bars = shapes(strip);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_TRUE(bars[0].rect.contains(QPointF(columnX(band, 7, 2, scroller), bars[0].rect.center().y())));
    EXPECT_LT(bars[0].rect.width(), (band.width() - 45 - scroller) / 7 + 2);
}

// The points the week's columns leave over widen the hour ruler; a contact
// dropped there, right of the ruler's 45 points, makes a meeting of the
// first day.
TEST_F(EventsCalendarJourney, AContactDroppedJustRightOfTheRulerMakesAMeetingOfTheFirstDay)
{
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({QStringLiteral("Ada")}, 0));
    chooseModule(QStringLiteral("Events"));
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const int scroller = rectOf(strip).width() - rectOf(grid).width();
    // Widen the window a point at a time until 2 points or more are left over.
    QRect band = rectOf(strip);
    const int wide = band.width() + 300;
    for (int extra = 0; extra <= 7; ++extra) {
        call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                        {QLatin1String("width"), wide + extra},
                                        {QLatin1String("height"), 900}});
        sync();
        band = rectOf(strip);
        if ((band.width() - 45 - scroller) % 7 >= 2)
            break;
    }
    ASSERT_GE((band.width() - 45 - scroller) % 7, 2) << band.width();
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    const int before = storedCount();
    drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")}, {.window = QStringLiteral("WABMainWindow"), .cls = strip},
         QPoint(46, 4));
    sync();
    key(QStringLiteral("Return"));
    sync();
    ASSERT_EQ(storedCount(), before + 1);
    const QList<Shape> bars = shapes(strip);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_TRUE(bars[0].rect.contains(QPointF(columnX(band, 7, 0, scroller), bars[0].rect.center().y())))
        << bars[0].rect.x();
}

// A contact dragged from the data picker over a day of the all-day strip
// shows its ghost there; moved on over the hour ruler it shows nothing,
// and the same drag ends as a meeting of the day it is dropped on.
TEST_F(EventsCalendarJourney, AContactDraggedOnFromADayToTheRulerTakesItsGhostAlong)
{
    ASSERT_NO_FATAL_FAILURE(showWeekWithAdaInThePicker());
    const QRect band = rectOf(strip);
    const int scroller = band.width() - rectOf(grid).width();
    const Locator picker{.window = QStringLiteral("Data Picker")};
    const Locator onto{.window = QStringLiteral("WABMainWindow"), .cls = strip};
    const QString path = home() + QStringLiteral("/strip-drag.png");
    const auto stripPicture = [&] {
        screenshot(path, QStringLiteral("WABMainWindow"));
        return QImage(path).copy(band);
    };
    const QImage before = stripPicture();
    ASSERT_FALSE(before.isNull());
    const QPoint onDay(columnX(band, 7, 2, scroller), 4), onRuler(20, 4);
    dragOver({QStringLiteral("Ada")}, picker, onto, {onDay});
    EXPECT_NE(stripPicture(), before) << "the ghost over the day";
    dragOver({QStringLiteral("Ada")}, picker, onto, {onDay, onRuler});
    EXPECT_EQ(stripPicture(), before) << "nothing over the ruler";
    const int stored = storedCount();
    drop({QStringLiteral("Ada")}, picker, onto, QPoint(columnX(band, 7, 3, scroller), 4));
    sync();
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(storedCount(), stored + 1);
}

// A contact dragged from the data picker onto a weekday's name in the
// month view's header makes nothing: only the days take drops. Dropped on
// that weekday of the first week, it makes a meeting there whose title
// editor opens over its line with the main window in front, active, so the
// title typed next is the meeting's.
TEST_F(EventsCalendarJourney, AContactDroppedOnAMonthsDayIsRetitledByTypingAndOnItsWeekdayNameMakesNothing)
{
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({QStringLiteral("Ada")}, 0));
    chooseModule(QStringLiteral("Events"));
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), monthView.cls));
    const WCLKMonthGeometry geometry = monthGeometry(QDate::currentDate());
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    const int before = storedCount();
    const QRectF firstWeeksDay = geometry.cellRect(2);
    drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")}, monthView,
         QPoint(int(firstWeeksDay.center().x()), 35));
    sync();
    EXPECT_EQ(storedCount(), before);
    EXPECT_TRUE(shapes(monthView.cls).isEmpty());

    drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")}, monthView,
         QPoint(int(firstWeeksDay.center().x()), int(firstWeeksDay.bottom()) - 3));
    sync();
    ASSERT_EQ(storedCount(), before + 1);
    const QList<QVariantList> made = typeTitleAndReadEvents(QStringLiteral("Planning"), QStringLiteral("a_summary"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0][0].toString(), QStringLiteral("Planning"));
    const QList<Shape> lines = shapes(monthView.cls);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(firstWeeksDay.contains(lines[0].rect.center())) << lines[0].rect.x() << "," << lines[0].rect.y();
}

// The month's weekday names keep a press made on them: dragged from there
// onto an event's line, the event is not selected; a click on the line
// selects it.
TEST_F(EventsCalendarJourney, APressOnTheMonthsWeekdayNamesSelectsNoEventItIsDraggedOnto)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), monthView.cls));
    const WCLKMonthGeometry geometry = monthGeometry(QDate::currentDate());
    const QRectF cell = geometry.cellRect(1);
    doubleClick(monthView, QPointF(cell.center().x(), cell.bottom() - 3).toPoint());
    title(QStringLiteral("Filed"));
    const QPoint line = geometry.segments(1, 2, 0).constFirst().center().toPoint();
    const QRectF empty = geometry.cellRect(5);
    click(monthView, QPointF(empty.center().x(), empty.bottom() - 3).toPoint());
    sync();
    ASSERT_FALSE(menuEnabled(QStringLiteral("Edit > Copy")));
    drag(monthView, QPoint(line.x(), 35), line, {}, {QPoint(line.x(), 50), line + QPoint(4, 0)});
    sync();
    EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Copy")));
    click(monthView, line);
    sync();
    EXPECT_TRUE(menuEnabled(QStringLiteral("Edit > Copy")));
}

// A contact dropped on the week's hour grid from the data picker makes a
// meeting whose title editor opens over its box; the main window comes to
// the front, active, so the title typed next is the meeting's.
TEST_F(EventsCalendarJourney, AContactDroppedOnTheHourGridIsRetitledByTyping)
{
    ASSERT_NO_FATAL_FAILURE(makeSampleRecords({QStringLiteral("Ada")}, 0));
    chooseModule(QStringLiteral("Events"));
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect hours = rectOf(grid);
    const int scroller = rectOf(strip).width() - hours.width();
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    const int before = storedCount();
    const int minute = firstVisibleMinute() + 120;
    drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")}, {.window = QStringLiteral("WABMainWindow"), .cls = grid},
         QPoint(columnX(hours, 7, 3, scroller), minute));
    sync();
    ASSERT_EQ(storedCount(), before + 1);
    const QList<QVariantList> made
        = typeTitleAndReadEvents(QStringLiteral("Planning"), QStringLiteral("a_summary, a_allDay"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0][0].toString(), QStringLiteral("Planning"));
    EXPECT_FALSE(made[0][1].toBool());
}

// A contact dropped on the hour grid just after midnight makes a meeting of
// that day from midnight, half an hour long: it starts no earlier than the
// day it was dropped on.
TEST_F(EventsCalendarJourney, AContactDroppedJustAfterMidnightMakesAMeetingOfThatDay)
{
    ASSERT_NO_FATAL_FAILURE(showWeekWithAdaInThePicker());
    const Locator hours{.window = QStringLiteral("WABMainWindow"), .cls = grid};
    // Up scrolls the hours a line at a time, to midnight at the top.
    for (int line = 0; line < 200 && firstVisibleMinute() > 0; ++line)
        key(QStringLiteral("Up"), hours);
    ASSERT_EQ(firstVisibleMinute(), 0);
    const QRect band = rectOf(grid);
    const int scroller = rectOf(strip).width() - band.width();
    const int before = storedCount();
    drop({QStringLiteral("Ada")}, {.window = QStringLiteral("Data Picker")}, hours,
         QPoint(columnX(band, 7, 3, scroller), 5));
    sync();
    key(QStringLiteral("Return"));
    sync();
    ASSERT_EQ(storedCount(), before + 1);
    const QList<QVariantList> made
        = storeRows(Store::Events, QStringLiteral("SELECT a_dtstart, a_dtend FROM t_CalendarElement"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ((made[0][1].toLongLong() - made[0][0].toLongLong()) / unit, 30 * 60);
    // One box, in the day dropped on, from its top.
    const QList<Shape> boxes = shapes(grid);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].rect.contains(QPointF(columnX(band, 7, 3, scroller), 10))) << boxes[0].rect.x();
    EXPECT_EQ(boxes[0].rect.y(), 0);
}

// Up and Down in the week's hour grid scroll its hours; with Shift, or Left
// and Right, they scroll nothing. The same after a click on the all-day
// strip, which leaves the keys with the week view itself.
TEST_F(EventsCalendarJourney, ArrowKeysScrollTheWeeksHoursOnlyUpAndDown)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const Locator hours{.window = QStringLiteral("WABMainWindow"), .cls = grid};
    const QRect band = rectOf(strip);
    const int scroller = band.width() - rectOf(grid).width();
    for (const bool afterStripClick : {false, true}) {
        SCOPED_TRACE(afterStripClick ? "after a click on the all-day strip" : "in the hour grid");
        if (afterStripClick)
            click({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(columnX(band, 7, 2, scroller), 12));
        else
            focus(hours);
        sync();
        // The keys go where the focus is.
        const Locator into = afterStripClick ? Locator{} : hours;
        const int top = firstVisibleMinute();
        key(QStringLiteral("Down"), into);
        const int lower = firstVisibleMinute();
        EXPECT_GT(lower, top);
        for (const char *keys : {"Shift+Down", "Shift+Up", "Left", "Right"}) {
            SCOPED_TRACE(keys);
            key(QString::fromLatin1(keys), into);
            EXPECT_EQ(firstVisibleMinute(), lower);
        }
        key(QStringLiteral("Up"), into);
        EXPECT_EQ(firstVisibleMinute(), top);
    }
}

// Tab and Shift+Tab in the hour grid go from event to event in the order of
// their times, forward and back (Shift+Tab arriving as Tab with Shift held
// goes back too): the one chosen last is the one deleted.
TEST_F(EventsCalendarJourney, TabAndShiftTabInTheHourGridSelectTheNextAndThePreviousEvent)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    const Locator hours{.window = QStringLiteral("WABMainWindow"), .cls = grid};
    const int x = columnX(rectOf(grid), 1, 0, 0);
    drawHourEvent(x, 9, QStringLiteral("Breakfast"));
    drawHourEvent(x, 12, QStringLiteral("Lunch"));
    drawHourEvent(x, 14, QStringLiteral("Review"));
    ASSERT_EQ(storedCount(), 3);

    click(hours, QPoint(x, 9 * 60 + 30));
    sync();
    for (const char *keys : {"Tab", "Tab", "Shift+Tab"}) {
        key(QString::fromLatin1(keys), hours);
        sync();
    }
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(storedCount(), 2);
    EXPECT_NO_FATAL_FAILURE(stored(QStringLiteral("Breakfast")));
    EXPECT_NO_FATAL_FAILURE(stored(QStringLiteral("Review")));
}

// Drawing an event past the bottom of the shown hours scrolls them on: the
// pointer held below the view reaches later and later minutes.
TEST_F(EventsCalendarJourney, DrawingPastTheShownHoursScrollsThem)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const int top = firstVisibleMinute();
    const int height = rectOf(QStringLiteral("QScrollArea")).height();
    const int x = columnX(rectOf(grid), 7, 3, 0);
    const int start = top + height - 60;
    const QPoint below(x, top + height + 30);
    // Each move held 30 points below the view scrolls it about 30 minutes on.
    QList<QPoint> via{QPoint(x, start + 20)};
    for (int i = 0; i < 8; ++i)
        via << below;
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, start), below, {}, via);
    EXPECT_GT(firstVisibleMinute(), top + 60);
    title(QStringLiteral("Long review"));
    const Stored made = stored(QStringLiteral("Long review"));
    // Without scrolling the release would end it some 90 minutes after its start.
    EXPECT_GT(made.end - made.start, 150 * 60) << made.start << " " << made.end;
}

TEST_F(EventsCalendarJourney, TheAllDayStripMakesNoEventOnItsRulerAndTakesClicksOnItsBottomBand)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect band = rectOf(strip);
    const int scroller = band.width() - rectOf(grid).width();
    // The labels left of the first day make nothing.
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(20, 12));
    key(QStringLiteral("Escape"));
    sync();
    EXPECT_EQ(storedCount(), 0);
    // The last points above the strip's lower border still make a day's event.
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = strip},
                QPoint(columnX(band, 7, 2, scroller), band.height() - 2));
    title(QStringLiteral("Holiday"));
    EXPECT_TRUE(stored(QStringLiteral("Holiday")).allDay);
}

// The all-day strip's bottom border: two mid-grey (white 0.5) lines round
// a lighter band of grey 230, and a darker line at the very bottom.
TEST_F(EventsCalendarJourney, TheAllDayStripsBorderLinesAreMidGrey)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect band = rectOf(strip);
    const int scroller = band.width() - rectOf(grid).width();
    const QString path = home() + QStringLiteral("/strip-border.png");
    screenshot(path, QStringLiteral("WABMainWindow"));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    const int x = band.x() + columnX(band, 7, 3, scroller);
    const int bottom = band.y() + band.height() - 1;
    const struct {
        int fromBottom, grey;
    } rows[] = {{0, 190}, {1, 128}, {2, 230}, {3, 230}, {4, 128}};
    for (const auto &row : rows)
        EXPECT_NEAR(qGray(picture.pixel(x, bottom - row.fromBottom)), row.grey, 1) << "row " << row.fromBottom;
}

// A click in the all-day strip takes a bar anywhere in its lane's band,
// the points above the drawn bar too, and takes none over the margin above
// the hour grid's scroller: Edit > Delete then deletes the bar's event, or
// nothing.
TEST_F(EventsCalendarJourney, TheAllDayStripSelectsABarByItsWholeBandAndNoneOverTheScroller)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const Locator stripView{.window = QStringLiteral("WABMainWindow"), .cls = strip};
    const QRect band = rectOf(strip);
    const int scroller = band.width() - rectOf(grid).width();
    ASSERT_GT(scroller, 2);
    const int x = columnX(band, 7, 3, scroller);
    for (const bool overScroller : {true, false}) {
        SCOPED_TRACE(overScroller ? "scroller margin" : "above the bar");
        doubleClick(stripView, QPoint(x, 12));
        title(QStringLiteral("Trip"));
        ASSERT_EQ(storedCount(), 1);
        // Selected by a click on its middle, then clicked where the case says.
        click(stripView, QPoint(x, 12));
        sync();
        click(stripView, overScroller ? QPoint(band.width() - scroller / 2, 12) : QPoint(x, 1));
        sync();
        deleteSelected();
        EXPECT_EQ(storedCount(), overScroller ? 1 : 0);
        if (overScroller) {
            // The bar is still there: clicked on its middle it goes.
            click(stripView, QPoint(x, 12));
            sync();
            ASSERT_TRUE(deleteSelected());
            ASSERT_EQ(storedCount(), 0);
        }
    }
}

// In the all-day strip an Option-drag copies a bar to the day the pointer
// leaves it on and selects the copy; a Ctrl-click adds a bar to the
// selection; a right click selects the bar under it alone. Edit > Delete
// then removes exactly what each gesture selected.
TEST_F(EventsCalendarJourney, TheAllDayStripCopiesWithOptionAddsWithCtrlAndSelectsOnARightClick)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const Locator stripView{.window = QStringLiteral("WABMainWindow"), .cls = strip};
    const QRect band = rectOf(strip);
    const int scroller = band.width() - rectOf(grid).width();
    const auto x = [&](int column) { return columnX(band, 7, column, scroller); };
    doubleClick(stripView, QPoint(x(1), 12));
    title(QStringLiteral("Fair"));
    doubleClick(stripView, QPoint(x(5), 12));
    title(QStringLiteral("Market"));
    const qint64 fair = stored(QStringLiteral("Fair")).start;

    // The copy lands two days later and is the selection: Delete takes it,
    // the original stays where it was.
    drag(stripView, QPoint(x(1), 12), QPoint(x(3), 12), QStringLiteral("alt"));
    sync();
    ASSERT_EQ(startsOf(QStringLiteral("Fair")), (QList<qint64>{fair, fair + 2 * day}));
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(startsOf(QStringLiteral("Fair")), QList<qint64>{fair});

    // A right click on Market while Fair is selected: Market alone goes.
    click(stripView, QPoint(x(1), 12));
    rightClick(stripView, QPoint(x(5), 12));
    EXPECT_TRUE(popupItemEnabled(QStringLiteral("Copy"))) << QJsonDocument(popupItems()).toJson().toStdString();
    choosePopupItem(QStringLiteral("Copy"));
    sync();
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(startsOf(QStringLiteral("Market")), QList<qint64>{});
    EXPECT_EQ(startsOf(QStringLiteral("Fair")), QList<qint64>{fair});

    // Ctrl adds a second bar: both go.
    doubleClick(stripView, QPoint(x(5), 12));
    title(QStringLiteral("Market"));
    click(stripView, QPoint(x(1), 12));
    click(stripView, QPoint(x(5), 12), QStringLiteral("ctrl"));
    sync();
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(storedCount(), 0);
}

// Over the all-day strip the pointer shows the resize arrows 1 point
// inside the closed ends of a selected bar. With two bars selected, the
// later one has them both: the earlier one's ends keep the arrow.
TEST_F(EventsCalendarJourney, TheAllDayStripShowsTheResizePointerAtTheEndsOfTheLastSelectedBar)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const Locator stripView{.window = QStringLiteral("WABMainWindow"), .cls = strip};
    const QRect band = rectOf(strip);
    const int scroller = band.width() - rectOf(grid).width();
    doubleClick(stripView, QPoint(columnX(band, 7, 1, scroller), 12));
    title(QStringLiteral("Fair"));
    doubleClick(stripView, QPoint(columnX(band, 7, 4, scroller), 12));
    title(QStringLiteral("Trip"));
    const QRectF fair = shapeTitled(shapes(strip), QStringLiteral("Fair")).rect;
    const QRectF trip = shapeTitled(shapes(strip), QStringLiteral("Trip")).rect;
    ASSERT_FALSE(fair.isEmpty());
    ASSERT_FALSE(trip.isEmpty());
    const auto start = [](const QRectF &bar) { return QPoint(int(bar.x()) + 1, int(bar.y()) + 9); };
    const auto end = [](const QRectF &bar) { return QPoint(int(bar.x() + bar.width()) - 2, int(bar.y()) + 9); };
    const auto pointerAt = [&](QPoint at) {
        hover(stripView, at);
        return value(stripView).value(QLatin1String("cursor")).toInt();
    };
    // Fair alone is selected first, then Trip is added to the selection.
    click(stripView, fair.center().toPoint());
    sync();
    const struct {
        bool both;
        const char *where;
        QPoint at;
        bool resize;
    } cases[] = {
        {false, "its start", start(fair), true},
        {false, "its end", end(fair), true},
        {false, "its middle", fair.center().toPoint(), false},
        {false, "the bar not selected", start(trip), false},
        {true, "the earlier bar's start", start(fair), false},
        {true, "the earlier bar's end", end(fair), false},
        {true, "the later bar's start", start(trip), true},
        {true, "the later bar's end", end(trip), true},
    };
    bool bothSelected = false;
    for (const auto &c : cases) {
        if (c.both && !bothSelected) {
            click(stripView, trip.center().toPoint(), QStringLiteral("ctrl"));
            sync();
            bothSelected = true;
        }
        SCOPED_TRACE(std::string(c.both ? "both selected, " : "Fair alone selected, ") + c.where);
        EXPECT_EQ(pointerAt(c.at), c.resize ? int(Qt::SizeHorCursor) : int(Qt::ArrowCursor));
    }
}

// The title of an all-day event made by a double click is typed on one
// 13-point line inside its bar: 4 points in from its start, 12 narrower,
// 2 below its top (the bar lies 3 below the top of its lane).
TEST_F(EventsCalendarJourney, ANewAllDayEventsTitleIsTypedOnOneLineInsideItsBar)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect band = rectOf(strip);
    const int scroller = band.width() - rectOf(grid).width();
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(columnX(band, 7, 3, scroller), 12));
    sync();
    ASSERT_TRUE(isShown(QStringLiteral("WCLKEventCanvas")));
    const QRect editor = rectOf(QStringLiteral("WCLKEventCanvas"));
    // Whole-point columns, the points left over going to the ruler.
    const int c = (band.width() - 45 - scroller) / 7;
    const int origin = band.width() - scroller - 7 * c;
    EXPECT_EQ(editor, QRect(band.x() + origin + 3 * c + 4, band.y() + 3 + 2, c - 12, 13));
    title(QStringLiteral("Fair"));
    EXPECT_TRUE(stored(QStringLiteral("Fair")).allDay);
}

// A title being typed over a new event, a bar of the all-day strip or a box
// of the hour grid, goes when the window changes size (the event moves
// under it), leaving the title as it was.
struct CalendarResizeCase {
    const char *part;
    const char *title;
    bool allDay;
};

class EventsCalendarResize : public EventsCalendarJourney, public ::testing::WithParamInterface<CalendarResizeCase>
{
};

TEST_P(EventsCalendarResize, ResizingTheWindowEndsTheTitleEditorLeavingTheTitle)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect band = rectOf(strip);
    const QRect days = rectOf(grid);
    const int scroller = band.width() - days.width();
    if (GetParam().allDay)
        doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(columnX(band, 7, 3, scroller), 12));
    else
        drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(columnX(days, 7, 2, 0), 11 * 60 + 1),
             QPoint(columnX(days, 7, 2, 0), 12 * 60 + 1));
    sync();
    ASSERT_TRUE(isShown(QStringLiteral("WCLKEventCanvas")));
    ASSERT_EQ(storedCount(), 1);
    const QString title = QString::fromLatin1(GetParam().title);
    type(title);
    call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                    {QLatin1String("width"), band.width() + 200},
                                    {QLatin1String("height"), 900}});
    ASSERT_TRUE(waitUntil([&] { return !isShown(QStringLiteral("WCLKEventCanvas")); }));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(storedCount(), 1);
    EXPECT_TRUE(storeRows(Store::Events, QStringLiteral("SELECT pk FROM t_CalendarElement WHERE a_summary = ?"),
                          {title})
                    .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Parts, EventsCalendarResize,
                         ::testing::Values(CalendarResizeCase{"AllDayStrip", "Trip", true},
                                           CalendarResizeCase{"HourGrid", "Visit", false}),
                         [](const ::testing::TestParamInfo<CalendarResizeCase> &info) {
                             return std::string(info.param.part);
                         });

TEST_F(EventsCalendarJourney, TheDayViewMovesAnEventAndItsEndToOtherHours)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    const QRect days = rectOf(grid);
    const int x = columnX(days, 1, 0, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 1), QPoint(x, 12 * 60 + 1));
    title(QStringLiteral("Call"));
    const Stored call = stored(QStringLiteral("Call"));
    EXPECT_EQ(call.end - call.start, 3600);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30), QPoint(x, 13 * 60 + 30));
    sync();
    EXPECT_EQ(stored(QStringLiteral("Call")), (Stored{call.start + 7200, call.end + 7200, false}));
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 14 * 60 - 2), QPoint(x, 14 * 60 + 28));
    sync();
    EXPECT_EQ(stored(QStringLiteral("Call")), (Stored{call.start + 7200, call.end + 7200 + 1800, false}));
}

TEST_F(EventsCalendarJourney, MailEventInAnEventsMenuOpensAMessageWithTheEvent)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    const int x = columnX(rectOf(grid), 1, 0, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 1), QPoint(x, 12 * 60 + 1));
    title(QStringLiteral("Dentist"));
    const int windowsBefore = windowTitles().size();
    rightClick({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    ASSERT_TRUE(popupItemEnabled(QStringLiteral("Mail Event"))) << QJsonDocument(popupItems()).toJson().toStdString();
    choosePopupItem(QStringLiteral("Mail Event"));
    waitUntil([&] { return windowTitles().size() > windowsBefore; });
    // A message window, titled with the event, waits for the user to send it.
    ASSERT_GT(windowTitles().size(), windowsBefore) << windowTitles().join(u'|').toStdString();
    bool titled = false;
    const QJsonArray widgets = call(QStringLiteral("widgets"), {{QLatin1String("window"), QStringLiteral("com.norvale.WMEKEmailEdition")}})
                                   .value(QLatin1String("widgets"))
                                   .toArray();
    for (const QJsonValue &widget : widgets)
        for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
            titled = titled || text.toString() == QLatin1String("Dentist");
    EXPECT_TRUE(titled) << "the message's subject is the event's title";
}

// The context menu asked for over an event of the day makes that event the
// selection before it shows: Edit > Delete then removes the event under the
// pointer, not the one clicked before. Asked for over empty time, it leaves
// the selection as it was.
TEST_F(EventsCalendarJourney, TheContextMenuOfTheHourGridSelectsTheEventUnderThePointer)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    const Locator hours{.window = QStringLiteral("WABMainWindow"), .cls = grid};
    const int x = columnX(rectOf(grid), 1, 0, 0);
    drawHourEvent(x, 9, QStringLiteral("Breakfast"));
    drawHourEvent(x, 14, QStringLiteral("Review"));
    ASSERT_EQ(storedCount(), 2);

    click(hours, QPoint(x, 9 * 60 + 30));
    sync();
    rightClick(hours, QPoint(x, 14 * 60 + 30));
    ASSERT_FALSE(popupItems().isEmpty());
    key(QStringLiteral("Escape"));
    sync();
    // Over empty time: the menu changes no selection.
    rightClick(hours, QPoint(x, 18 * 60 + 30));
    popupItems(true);
    key(QStringLiteral("Escape"));
    sync();
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(storedCount(), 1);
    EXPECT_NO_FATAL_FAILURE(stored(QStringLiteral("Breakfast")));
}

// A double click on an event's line in the month retitles it in place, in
// black while texts do not take their category's colour.
TEST_F(EventsCalendarJourney, TheMonthViewRetitlesAnEventInPlaceInBlack)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    const Locator &view = monthView;
    const WCLKMonthGeometry geometry = monthGeometry(QDate::currentDate());
    const QRectF cell = geometry.cellRect(1);
    doubleClick(view, QPointF(cell.center().x(), cell.bottom() - 3).toPoint());
    title(QStringLiteral("Lunch"));
    doubleClick(view, geometry.segments(1, 2, 0).constFirst().center().toPoint());
    const Locator editor{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WCLKEventCanvas")};
    EXPECT_EQ(text(editor), QStringLiteral("Lunch"));
    EXPECT_EQ(value(editor).value(QLatin1String("textColor")).toString(), QStringLiteral("#000000"));
    title(QStringLiteral("Long lunch"));
    EXPECT_EQ(storedCount(), 1);
    EXPECT_NO_FATAL_FAILURE(stored(QStringLiteral("Long lunch")));
}

TEST_F(EventsCalendarJourney, TheMonthViewMovesAnEventToAnotherDay)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    const auto [planning, moved] = makeAndMoveTwoDaysInTheMonth(QStringLiteral("Planning"), QDate::currentDate());
    EXPECT_EQ(planning.end - planning.start, 3600);
    EXPECT_EQ(moved, (Stored{planning.start + 2 * day, planning.end + 2 * day, false}));
}

// In the month an Option-drag copies an event to the day it is let go on
// and selects the copy; a Ctrl-click adds a second event to the selection;
// a click on an empty place of a day empties it. Edit > Delete then
// removes exactly what each gesture selected.
TEST_F(EventsCalendarJourney, TheMonthViewCopiesWithOptionAddsWithCtrlAndEmptiesOnAnEmptyPlace)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    const Locator &view = monthView;
    const WCLKMonthGeometry geometry = monthGeometry(QDate::currentDate());
    const auto lineOf = [&](int column) { return geometry.segments(column, column + 1, 0).constFirst().center().toPoint(); };
    const auto lowIn = [&](int tag) {
        const QRectF cell = geometry.cellRect(tag);
        return QPointF(cell.center().x(), cell.bottom() - 3).toPoint();
    };
    doubleClick(view, lowIn(1));
    title(QStringLiteral("Planning"));
    doubleClick(view, lowIn(5));
    title(QStringLiteral("Review"));
    const qint64 planning = stored(QStringLiteral("Planning")).start;

    // The copy lands two days later and is the selection; the original stays.
    drag(view, lineOf(1), lineOf(3), QStringLiteral("alt"), {lineOf(1) + QPoint(6, 0), lineOf(1) + QPoint(12, 0)});
    sync();
    ASSERT_EQ(startsOf(QStringLiteral("Planning")), (QList<qint64>{planning, planning + 2 * day}));
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(startsOf(QStringLiteral("Planning")), QList<qint64>{planning});

    // A click on an empty place leaves nothing to delete.
    click(view, lineOf(5));
    click(view, lowIn(4));
    sync();
    deleteSelected();
    EXPECT_EQ(storedCount(), 2);

    // Ctrl adds the second event: both go.
    click(view, lineOf(1));
    click(view, lineOf(5), QStringLiteral("ctrl"));
    sync();
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(storedCount(), 0);
}

// With the hour grid as the focus, the menus reach the events pane: the
// export of the selected event names events and writes the one chosen in
// the grid, the navigation's next week (the week's name of Next Month) moves
// the calendar beside it, and
// Delete removes the event.
TEST_F(EventsCalendarJourney, TheMenusReachThePaneFromTheHourGrid)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect days = rectOf(grid);
    const int x = columnX(days, 7, 3, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 1), QPoint(x, 12 * 60 + 1));
    title(QStringLiteral("Interview"));
    click({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    sync();

    ASSERT_TRUE(menu(QStringLiteral("File > Export > Selected Event(s)...")));
    sync();
    const QString path = home() + QStringLiteral("/interview.ics");
    chooseFile(path);
    sync();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("SUMMARY:Interview"));

    const Locator shownMonth{.window = QStringLiteral("WABMainWindow"),
                             .cls = QStringLiteral("WTKEnhancedCalendarActionTextField")};
    const QString before = text(shownMonth);
    click({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    ASSERT_TRUE(menu(QStringLiteral("View > Next Week")));
    sync();
    EXPECT_NE(text(shownMonth), before);
    ASSERT_TRUE(menu(QStringLiteral("View > Previous Week")));
    sync();
    EXPECT_EQ(text(shownMonth), before);

    click({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    sync();
    ASSERT_TRUE(deleteSelected());
    EXPECT_EQ(storedCount(), 0);
}

// The month view's Previous, Today and Next move the month shown, as the
// navigation calendar beside it shows.
TEST_F(EventsCalendarJourney, TheMonthViewsButtonsMoveTheMonthShown)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    const Locator shownMonth{.window = QStringLiteral("WABMainWindow"),
                             .cls = QStringLiteral("WTKEnhancedCalendarActionTextField")};
    // The month names as the program writes them, in its own locale.
    const auto monthName = [](int fromNow) {
        return inProgramLocale(WFKDateFormatter::shortMonthFullYearDateFormatter(),
                                          QDateTime(QDate::currentDate().addMonths(fromNow), QTime(12, 0)));
    };
    ASSERT_EQ(text(shownMonth), monthName(0));
    const struct
    {
        const char *button;
        int fromNow;
    } presses[] = {{"Next", 1}, {"Next", 2}, {"Previous", 1}, {"Today", 0}};
    for (const auto &press : presses) {
        SCOPED_TRACE(press.button);
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPLSButton"),
               .text = QString::fromUtf8(press.button)});
        sync();
        EXPECT_EQ(text(shownMonth), monthName(press.fromNow));
    }
}

TEST_F(EventsCalendarJourney, ADoubleClickOpensTheEventsWindowWhenFullEditionIsChosen)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect days = rectOf(grid);
    const int x = columnX(days, 7, 3, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 1), QPoint(x, 12 * 60 + 1));
    title(QStringLiteral("Interview"));
    // By default a double click types the title in place.
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Interview")));
    key(QStringLiteral("Escape"));
    // The Actions preferences: a double click opens the full edition.
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    click({.window = QStringLiteral("Pelmora Preferences"), .cls = QStringLiteral("WPKIconbarPrefItem"),
           .text = QStringLiteral("Actions")});
    focus({.window = QStringLiteral("Actions Preferences"), .cls = QStringLiteral("QComboBox"),
           .label = QStringLiteral("Double-clicking an event")});
    type(QStringLiteral("F"));
    click({.window = QStringLiteral("Actions Preferences"), .text = QStringLiteral("Apply")});
    dismissWindows();
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    sync();
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Interview"))) << windowTitles().join(u'|').toStdString();
}

TEST_F(EventsCalendarJourney, TheAddButtonOpensANewEventOnTheDayShown)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    // The day view's Next button: tomorrow.
    click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPLSButton"),
           .text = QStringLiteral("Next")});
    sync();
    const int before = storedCount();
    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Add Event")});
    sync();
    ASSERT_TRUE(windowTitles().size() > 1) << windowTitles().join(u'|').toStdString();
    // Nothing is stored before the window is done.
    EXPECT_EQ(storedCount(), before);
    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Dentist"));
    key(QStringLiteral("Return"));
    click({.window = window, .text = QStringLiteral("Done")});
    sync();
    const Stored dentist = stored(QStringLiteral("Dentist"));
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(dentist.start).date(), QDate::currentDate().addDays(1));
}

// A repeating event's occurrence chosen in the week's hour grid or the
// month view: the Delete key and Edit > Delete both ask first which to
// delete, in words, and Cancel keeps every occurrence.
TEST_F(EventsCalendarJourney, DeletingAnOccurrenceInTheCalendarsAsksFirst)
{
    const QDate today = QDate::currentDate();
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nBEGIN:VEVENT\r\n"
                                  "UID:yoga-weekly\r\nDTSTART:%1T100000\r\nDTEND:%1T110000\r\n"
                                  "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Yoga\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(today.toString(QStringLiteral("yyyyMMdd"))));
    const int stored = storedCount();
    for (const auto &[mode, view] : {std::pair{QStringLiteral("Week"), grid},
                                     std::pair{QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")}}) {
        ASSERT_NO_FATAL_FAILURE(showCalendar(mode, view));
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE((mode + (byKey ? QStringLiteral(" key") : QStringLiteral(" menu"))).toStdString());
            const Shape shape = shapeTitled(shapes(view), QStringLiteral("Yoga"));
            click({.window = QStringLiteral("WABMainWindow"), .cls = view}, shape.rect.center().toPoint());
            sync();
            if (byKey)
                key(QStringLiteral("Delete"));
            else
                ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
            sync();
            EXPECT_EQ(alerts().value(0).section(u'\n', 0, 0), QStringLiteral("Delete event occurence")) << alerts().join(u'|').toStdString();
            // Its question reads as a sentence, not as the key of its text.
            EXPECT_TRUE(alerts().value(0).contains(
                QLatin1String("Do you want to delete only this occurrence of the repeating event")))
                << alerts().join(u'|').toStdString();
            if (!alerts().isEmpty())
                answer(QStringLiteral("Cancel"));
            sync();
            EXPECT_EQ(storedCount(), stored);
        }
    }
    // Cancel with the box ticked stands for every later occurrence of the
    // run: the next deletion asks nothing and keeps the occurrence.
    const Shape shape = shapeTitled(shapes(QStringLiteral("WABEventCalendarMonthlyView")), QStringLiteral("Yoga"));
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "ticked" : "after");
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventCalendarMonthlyView")},
              shape.rect.center().toPoint());
        sync();
        ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
        sync();
        EXPECT_EQ(alerts().isEmpty(), !first) << alerts().join(u'|').toStdString();
        if (!alerts().isEmpty()) {
            click({.cls = QStringLiteral("QCheckBox"),
                   .text = QStringLiteral("Do not ask me and always apply the validated action.")});
            answer(QStringLiteral("Cancel"));
        }
        sync();
        EXPECT_EQ(storedCount(), stored);
    }
}

// The events pane's calendars choose the day the Day mode shows: a day
// clicked in the month view, or a column clicked in the week view, is the
// day View > Day shows next; a double click on a day's header in the month
// view, or on a column's header in the week view, shows that day at once.
// Two events on two other days tell which day is shown.
TEST_F(EventsCalendarJourney, TheCalendarsChooseTheDayTheDayModeShows)
{
    const QDate today = QDate::currentDate();
    // Weeks start on Sunday (the registered first day).
    const QDate weekStart = today.addDays(-(today.dayOfWeek() % 7));
    const QDate first(today.year(), today.month(), 1);
    const QDate monthA = first.addDays(today.day() == 10 ? 19 : 9);
    const QDate monthB = first.addDays(today.day() == 14 ? 21 : 13);
    // Days other than today, so that a Day mode left on today shows neither.
    const int todayColumn = int(weekStart.daysTo(today));
    const int columnA = todayColumn == 1 ? 2 : 1;
    const int columnB = todayColumn == 5 ? 4 : 5;
    const QDate weekA = weekStart.addDays(columnA);
    const QDate weekB = weekStart.addDays(columnB);
    QString events;
    for (const auto &[uid, day, summary] : {std::tuple{"month-a", monthA, "Dentist"}, std::tuple{"month-b", monthB, "Haircut"},
                                            std::tuple{"week-a", weekA, "Retro"}, std::tuple{"week-b", weekB, "Review"}})
        events += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTART:%2T120000\r\nDTEND:%2T130000\r\nSUMMARY:%3\r\n"
                                 "END:VEVENT\r\n")
                      .arg(QLatin1String(uid), day.toString(QStringLiteral("yyyyMMdd")), QLatin1String(summary));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Days//EN\r\n") + events
                   + QStringLiteral("END:VCALENDAR\r\n"));
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")};
    // What the Day mode lists, once it shows the list.
    const auto dayShows = [&] {
        sync();
        if (!isShown(QStringLiteral("WABEventTableView")))
            return QStringLiteral("(no list)");
        return rows(list).join(u'|');
    };
    const auto showDay = [&] {
        EXPECT_TRUE(menu(QStringLiteral("View > Day")));
        return dayShows();
    };

    const QString month = QStringLiteral("WABEventCalendarMonthlyView");
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), month));
    const QRect monthRect = rectOf(month);
    const int offset = WTKCalendarRules::firstDayOffset(today.year(), today.month(), 0);
    const WCLKMonthGeometry geometry{qreal(monthRect.width()), qreal(monthRect.height()),
                                     WABMonthRowCount(offset, today.daysInMonth())};
    const auto tagOf = [&](const QDate &day) { return offset + day.day() - 1; };
    const auto lowIn = [&](const QDate &day) {
        const QRectF cell = geometry.cellRect(tagOf(day));
        return QPointF(cell.center().x(), cell.bottom() - 3).toPoint();
    };
    const Locator monthView{.window = QStringLiteral("WABMainWindow"), .cls = month};
    doubleClick(monthView, geometry.dayBandRect(tagOf(monthA)).center().toPoint());
    QString shown = dayShows();
    EXPECT_TRUE(shown.contains(QLatin1String("Dentist")) && !shown.contains(QLatin1String("Haircut")))
        << shown.toStdString();

    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), month));
    click(monthView, lowIn(monthB));
    shown = showDay();
    EXPECT_TRUE(shown.contains(QLatin1String("Haircut")) && !shown.contains(QLatin1String("Dentist")))
        << shown.toStdString();

    // A right click on a weekday's name above the days chooses no day (the
    // first week's Saturday is always of the month): the Day mode still
    // shows the day clicked before.
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), month));
    rightClick(monthView, QPoint(int(6 * geometry.columnWidth() + geometry.columnWidth() / 2), 35));
    popupItems(true);
    key(QStringLiteral("Escape"));
    sync();
    shown = showDay();
    EXPECT_TRUE(shown.contains(QLatin1String("Haircut")) && !shown.contains(QLatin1String("Dentist")))
        << shown.toStdString();

    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    // The week opens where the day chosen in the month left the calendar:
    // "Today" brings it back to this week's two events.
    click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPLSButton"), .text = QStringLiteral("Today")});
    sync();
    const QString headerClass = QStringLiteral("WCLKEventCalendarHeaderView");
    const QRect header = rectOf(headerClass);
    const int scroller = rectOf(strip).width() - rectOf(grid).width();
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = headerClass},
                QPoint(columnX(header, 7, columnB, scroller), header.height() - 6));
    shown = dayShows();
    EXPECT_TRUE(shown.contains(QLatin1String("Review")) && !shown.contains(QLatin1String("Retro")))
        << shown.toStdString();

    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    click({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(columnX(rectOf(grid), 7, columnA, 0), firstVisibleMinute() + 30));
    shown = showDay();
    EXPECT_TRUE(shown.contains(QLatin1String("Retro")) && !shown.contains(QLatin1String("Review")))
        << shown.toStdString();
}

// A grey day of the month before or after, chosen in the month view, leaves
// the month arrows as they were: the month next to the shown one follows.
TEST_F(EventsCalendarJourney, AGreyDayOfANeighbouringMonthLeavesTheMonthArrowsAsTheyWere)
{
    const QString month = QStringLiteral("WABEventCalendarMonthlyView");
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), month));
    const Locator shownMonth{.window = QStringLiteral("WABMainWindow"),
                             .cls = QStringLiteral("WTKEnhancedCalendarActionTextField")};
    const auto monthName = [](const QDate &day) {
        return inProgramLocale(WFKDateFormatter::shortMonthFullYearDateFormatter(), QDateTime(day, QTime(12, 0)));
    };
    const auto pressArrow = [this](const char *arrow) {
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPLSButton"),
               .text = QString::fromUtf8(arrow)});
        sync();
    };
    const auto gridOf = [](const QDate &first) {
        const int offset = WTKCalendarRules::firstDayOffset(first.year(), first.month(), 0);
        return std::pair{offset, WABMonthRowCount(offset, first.daysInMonth()) * 7};
    };
    QDate shown = QDate::currentDate();
    shown = QDate(shown.year(), shown.month(), 1);
    // A month whose grid holds no other month's day (a February of 28 days
    // from a Sunday) is followed by one that does.
    if (const auto [offset, cells] = gridOf(shown); offset == 0 && offset + shown.daysInMonth() == cells) {
        pressArrow("Next");
        shown = shown.addMonths(1);
    }
    ASSERT_EQ(text(shownMonth), monthName(shown));
    const auto [offset, cells] = gridOf(shown);
    const QRect monthRect = rectOf(month);
    const WCLKMonthGeometry geometry{qreal(monthRect.width()), qreal(monthRect.height()), cells / 7};
    // The grid's last cell when the next month shows there, else its first.
    const bool trailing = offset + shown.daysInMonth() < cells;
    const QRectF cell = geometry.cellRect(trailing ? cells - 1 : 0);
    click({.window = QStringLiteral("WABMainWindow"), .cls = month},
          QPointF(cell.center().x(), cell.bottom() - 3).toPoint());
    sync();
    EXPECT_EQ(text(shownMonth), monthName(shown));
    pressArrow(trailing ? "Next" : "Previous");
    EXPECT_EQ(text(shownMonth), monthName(shown.addMonths(trailing ? 1 : -1)));
}

// With ISO week numbers, a January that starts in the last week of the year
// before shows that week's number in its first row; a double click on it
// shows that very week, across the turn of the year.
class EventsCalendarIsoWeeksJourney : public EventsCalendarJourney
{
protected:
    void prepareStart() override
    {
        setStoredDefault(QStringLiteral("3_FirstDay"), 1);
        setStoredDefault(QStringLiteral("3_WeekNumberMode"), 1);
    }

    // The navigation calendar's grid in the main window, and the window's
    // picture (saved as `name`) to look at its pixels.
    void pictureOfGrid(const QString &name, QRect &grid, QImage &picture)
    {
        grid = rectOf(QStringLiteral("WTKCalendarMatrix"));
        ASSERT_TRUE(grid.isValid());
        const QString path = home() + QLatin1Char('/') + name;
        screenshot(path, QStringLiteral("WABMainWindow"));
        picture = QImage(path);
        ASSERT_FALSE(picture.isNull());
    }
    // The same in the day period.
    void pictureOfDayGrid(const QString &name, QRect &grid, QImage &picture)
    {
        ASSERT_TRUE(menu(QStringLiteral("View > Day")));
        sync();
        pictureOfGrid(name, grid, picture);
    }
    // Two colours alike within `tolerance` in each channel.
    static bool alike(const QColor &a, const QColor &b, int tolerance)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
            && std::abs(a.blue() - b.blue()) <= tolerance;
    }
    // Today's cell in a grid whose weeks start on Monday.
    static int todaysTag()
    {
        const QDate today = QDate::currentDate();
        return WTKCalendarRules::firstDayOffset(today.year(), today.month(), 1) + today.day() - 1;
    }
};

TEST_F(EventsCalendarIsoWeeksJourney, AWeekNumberOfTheYearBeforeDoubleClickedShowsThatWeek)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    // The nearest January whose 1st lies in the year before's last ISO week
    // (a Friday, Saturday or Sunday), reached with the month view's arrows.
    const QDate today = QDate::currentDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    int steps = 0;
    for (int distance = 0; distance < 12 * 8 && steps == 0; ++distance) {
        for (const int candidate : {distance, -distance}) {
            const QDate month = thisMonth.addMonths(candidate);
            if (month.month() == 1 && month.dayOfWeek() >= 5 && candidate != 0) {
                steps = candidate;
                break;
            }
        }
    }
    ASSERT_NE(steps, 0);
    const QDate january = thisMonth.addMonths(steps);
    for (int i = 0; i < std::abs(steps); ++i) {
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPLSButton"),
               .text = QString::fromUtf8(steps > 0 ? "Next" : "Previous")});
        sync();
    }
    const Locator title{.window = QStringLiteral("WABMainWindow"),
                        .cls = QStringLiteral("WTKEnhancedCalendarActionTextField")};
    ASSERT_EQ(text(title), inProgramLocale(WFKDateFormatter::shortMonthFullYearDateFormatter(),
                                                      QDateTime(january.addDays(14), QTime(12, 0))));

    int weekYear = 0;
    const int week = january.weekNumber(&weekYear);
    ASSERT_EQ(weekYear, january.year() - 1);
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKWeekMatrix")}, QPoint(8, 6));
    sync();
    EXPECT_EQ(text(title), QStringLiteral("Week %1 %2").arg(week).arg(weekYear));
}

// In the week period a click low in a row of the navigation calendar's week
// column, on the last points of its number's cell, shows that row's week,
// not the next row's (the rows lie 25 points apart, cells 24 high).
TEST_F(EventsCalendarIsoWeeksJourney, AClickAtTheFootOfAWeekNumberShowsThatRowsWeek)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // The Monday that starts the grid's second row.
    const QDate secondRow = first.addDays(7 - WTKCalendarRules::firstDayOffset(first.year(), first.month(), 1));
    int weekYear = 0;
    const int week = secondRow.weekNumber(&weekYear);
    click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKWeekMatrix")}, QPoint(8, 25 + 23));
    sync();
    const Locator title{.window = QStringLiteral("WABMainWindow"),
                        .cls = QStringLiteral("WTKEnhancedCalendarActionTextField")};
    EXPECT_EQ(text(title), QStringLiteral("Week %1 %2").arg(week).arg(weekYear));
}

// The navigation calendar beside the events marks the day shown with a
// frame of its own outline colour (dark blue in an active window, light
// grey otherwise) over the grid's blue-grey lines.
TEST_F(EventsCalendarIsoWeeksJourney, TheDayShownIsFramedInTheNavigationCalendar)
{
    QRect grid;
    QImage picture;
    ASSERT_NO_FATAL_FAILURE(pictureOfDayGrid(QStringLiteral("navigation-calendar.png"), grid, picture));
    // Weeks from Monday; regular cells of 31 × 24 points, 1 apart. The
    // frame's top line lies in the gap above the cell; a cell of the first
    // row has none inside the grid, and its bottom line is looked at.
    const int tag = todaysTag();
    const int row = tag / 7;
    const QPoint above(grid.x() + (tag % 7) * 32 + 15, grid.y() + (row > 0 ? row * 25 - 1 : 24));
    const QColor line = picture.pixelColor(above);
    EXPECT_TRUE(alike(line, QColor::fromRgbF(0.337f, 0.356f, 0.565f), 6) || alike(line, QColor(170, 170, 170), 6))
        << line.name().toStdString();
}

// The navigation calendar's grid is framed all round in its blue-grey line,
// looked at in a row and a column away from the day shown.
TEST_F(EventsCalendarIsoWeeksJourney, TheNavigationCalendarIsFramedAllRound)
{
    QRect grid;
    QImage picture;
    ASSERT_NO_FATAL_FAILURE(pictureOfDayGrid(QStringLiteral("navigation-calendar-frame.png"), grid, picture));
    const int tag = todaysTag();
    const int y = grid.y() + ((tag / 7 + 3) % 6) * 25 + 12;
    const int x = grid.x() + ((tag % 7 + 3) % 7) * 32 + 15;
    const QColor frame = QColor::fromRgbF(0.663f, 0.729f, 0.8f);
    for (const QPoint &edge : {QPoint(grid.left(), y), QPoint(grid.right(), y), QPoint(x, grid.top()),
                               QPoint(x, grid.bottom())}) {
        const QColor seen = picture.pixelColor(edge);
        EXPECT_TRUE(alike(seen, frame, 6))
            << edge.x() << "," << edge.y() << " " << seen.name().toStdString();
    }
}

// In the month period the navigation calendar marks the month shown with
// square blocks: the last row's outer corner is as blue as the row's middle.
TEST_F(EventsCalendarIsoWeeksJourney, TheMonthShownIsMarkedInSquareBlocks)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    // The next month, where today is not marked.
    click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKPLSButton"), .text = QStringLiteral("Next")});
    sync();
    const QDate today = QDate::currentDate();
    const QDate shown = QDate(today.year(), today.month(), 1).addMonths(1);
    const int end = WTKCalendarRules::firstDayOffset(shown.year(), shown.month(), 1) + shown.daysInMonth();
    QRect grid;
    QImage picture;
    ASSERT_NO_FATAL_FAILURE(pictureOfGrid(QStringLiteral("navigation-calendar-month.png"), grid, picture));
    const int y = grid.y() + ((end - 1) / 7) * 25 + 23;
    const QColor corner = picture.pixelColor(grid.x() + 2, y);
    const QColor middle = picture.pixelColor(grid.x() + 15, y);
    EXPECT_TRUE(alike(corner, middle, 4))
        << corner.name().toStdString() << " " << middle.name().toStdString();
}

// The calendars show the default zone the user chose, not the machine's
// (here GMT): a month-view move counts its days on the event's day as the
// month shows it. The zone is picked from the clock so that the new
// event's hour there falls on another GMT day than the one shown.
class EventsCalendarChosenZoneJourney : public EventsCalendarJourney
{
protected:
    void prepareStart() override
    {
        // 14 hours east of GMT while the hour there is before 14:00 (the
        // start's GMT day the day before); 12 west otherwise (the GMT day
        // after). Chosen once, for the program and the test alike.
        m_zone = QDateTime::currentDateTimeUtc().time().hour() >= 10 ? QByteArrayLiteral("Pacific/Kiritimati")
                                                                     : QByteArrayLiteral("Etc/GMT+12");
        setEnvironment(QStringLiteral("TZ"), QStringLiteral("UTC"));
        setStoredDefault(QStringLiteral("3_EventTimeZoneSupport"), true);
        setStoredDefault(QStringLiteral("AskWhenSystemAndDefaultTimeZoneAreDifferents"), false);
        setStoredDefault(QStringLiteral("35_LocalTimeZoneData"), QString::fromLatin1(m_zone));
    }
    QByteArray zoneId() const { return m_zone; }

private:
    QByteArray m_zone;
};

TEST_F(EventsCalendarChosenZoneJourney, AMonthMoveCountsDaysAsTheMonthShowsThem)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    // The events' zone button names the zone chosen, whichever of the two
    // it is (Qt's list of ids leaves the fixed "Etc/GMT+12" out).
    EXPECT_EQ(text({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("tzButton")}),
              QString::fromLatin1(zoneId()));
    const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(zoneId())).date();
    const auto [review, moved] = makeAndMoveTwoDaysInTheMonth(QStringLiteral("Review"), today);
    ASSERT_EQ(review.end - review.start, 3600);
    EXPECT_EQ(moved, (Stored{review.start + 2 * day, review.end + 2 * day, false})) << zoneId().constData();
}

} // namespace
} // namespace programtest
