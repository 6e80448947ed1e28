#include "CalendarViewsFixture.h"
#include "PrintTestHelpers.h"
#include "WarningCapture.h"
#include "platform/foundation/DebugFlag.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"
#include "WBRKEventCalendarExtensions.h"
#include "WCLKCategoryController.h"
#include "WCLKDayEventPrintController.h"
#include "WCLKEventPrintController.h"
#include "WCLKHourPreferences.h"
#include "WCLKMonthEventPrintController.h"
#include "WCLKPrintKeys.h"
#include "WCLKPrintPageSettings.h"
#include "WCLKPrintRendering.h"
#include "WCLKPrintStyleSettings.h"
#include "WCLKWeekEventPrintController.h"
#include "WCLKDrawingStyle.h"
#include "WFKCalendar.h"
#include "WFKColorAdditions.h"
#include "WFKDateFormatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two categories with colours and names; any other id names none.
class FakeCategories : public WCLKCategoryController
{
public:
    QColor colorForCategoryId(const QString &id) const override
    {
        return id == "work" ? QColor(200, 0, 0) : id == "home" ? QColor(0, 0, 200) : QColor();
    }
    QString nameForCategoryId(const QString &id) const override
    {
        return id == "work" ? QStringLiteral("Work") : id == "home" ? QStringLiteral("Home") : QString();
    }
};

} // namespace

TEST(DailyPrintLayout, HoursFromThePreferences)
{
    struct Case
    {
        qint64 stored;
        int start, end, offset;
    };
    const Case cases[] = {
        {0, 0, 19, 15},   // missing values read as 0
        {12, 12, 12, 12},
        {13, 8, 13, 13},
        {23, 8, 23, 23},
        {24, 8, 24, 24},  // "Midnight": the end of the day
        {25, 8, 19, 25},
        {-5, 8, 19, 15},
        {qint64(1) << 40, 8, 19, 15}, // a step too large for the grid
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WCLKWorkStartHour(c.stored), c.start) << c.stored;
        EXPECT_EQ(WCLKWorkEndHour(c.stored), c.end) << c.stored;
        EXPECT_EQ(WCLKGridMinutesOffset(c.stored), c.offset) << c.stored;
    }
}

TEST(DailyPrintLayout, BandsAndBoxes)
{
    WCLKDailyPrintGeometry g{523, 770, 7, false, false, 2};
    EXPECT_EQ(g.headerRect(), QRectF(0, 28, 523, 13));
    EXPECT_EQ(g.stripRect(), QRectF(0, 41, 523, 29));
    EXPECT_EQ(g.gridRect(), QRectF(0, 70, 523, 700));
    g.showLegend = true; // categories without the calendar: a 90-point band, the legend the whole width
    EXPECT_EQ(g.legendRect(), QRectF(0, 28, 523, 62));
    EXPECT_EQ(g.headerRect().top(), 90);
    g.showCalendar = true;
    EXPECT_EQ(g.legendRect().width(), 433);
    EXPECT_EQ(g.calendarRect(), QRectF(433, 0, 90, 90));

    const WCLKDailyPrintColumns week{523, 7};
    // Whole day on 1440 points: one point a minute.
    const WCLKHourGridPrintScale day{1440, 8, 19, false};
    EXPECT_EQ(WCLKHourGridPrintBox(week, day, 2, 0, 1, 1, 600, 660), QRectF(47 + 136, 600, 67, 60));
    // Two lanes: the second starts half a column on, a widened box spans the column.
    EXPECT_EQ(WCLKHourGridPrintBox(week, day, 0, 1, 2, 2, 600, 660), QRectF(47 + 34, 600, 33, 60));
    // The last column gives one more point at its right edge.
    EXPECT_EQ(WCLKHourGridPrintBox(week, day, 6, 0, 1, 1, 0, 60).width(), 66);
    EXPECT_EQ(WCLKHourGridPrintBox(week, day, 6, 0, 2, 2, 0, 60).width(), 33);
    EXPECT_EQ(WCLKHourGridPrintBox(week, day, 6, 1, 2, 2, 0, 60).width(), 32);
    EXPECT_EQ(WCLKHourGridPrintBox(week, day, 0, 0, 1, 1, 0, 1440).height(), 1438);
    // The column under a point: the grid clamps to its columns, the strip
    // counts on past them (columns of 68 from x = 47).
    const struct {
        qreal x;
        int grid, strip;
    } points[] = {{-30, 0, -1}, {10, 0, 0}, {47, 0, 0}, {47 + 3 * 68 + 1, 3, 3}, {522, 6, 6}, {600, 6, 8}};
    for (const auto &p : points) {
        EXPECT_EQ(week.columnAtX(p.x, true), p.grid) << p.x;
        EXPECT_EQ(week.columnAtX(p.x, false), p.strip) << p.x;
    }

    // Working hours 8 to 19 on 660 points: boxes cut to the hours shown.
    const WCLKHourGridPrintScale work{660, 8, 19, true};
    EXPECT_EQ(work.minutesScale(), 1);
    EXPECT_EQ(work.verticalSpan(7 * 60, 9 * 60), QRectF(0, 0, 0, 60));
    EXPECT_EQ(work.verticalSpan(18 * 60, 20 * 60), QRectF(0, 600, 0, 60));
    EXPECT_LE(work.verticalSpan(20 * 60, 21 * 60).height(), 0) << "after the working day: not drawn";
    EXPECT_EQ(work.firstLineHour(), 9);
    EXPECT_EQ(work.lastLineHour(), 18);
    EXPECT_EQ(work.lineY(1), 60);

    // One hour label for each line, naming the hour the line starts; none
    // at the grid's top edge.
    using Label = WCLKHourGridPrintScale::HourLabel;
    const QList<Label> dayLabels = day.hourLabels();
    ASSERT_EQ(dayLabels.size(), 23);
    EXPECT_EQ(dayLabels.first(), (Label{1, 60}));
    EXPECT_EQ(dayLabels.last(), (Label{23, 23 * 60}));
    const QList<Label> workLabels = work.hourLabels();
    ASSERT_EQ(workLabels.size(), 10);
    EXPECT_EQ(workLabels.first(), (Label{9, 60}));
    EXPECT_EQ(workLabels.last(), (Label{18, 600}));
}

// Each hour label is written right-aligned in a 13-point row from 4 points
// above its line, whatever the scale.
TEST(DailyPrintLayout, HourLabelsStandAtTheirLines)
{
    const struct {
        const char *what;
        WCLKHourGridPrintScale scale;
        qreal firstTop, secondTop, lastTop;
    } cases[] = {
        {"whole day, 20 points an hour", {480, 8, 19, false}, 16, 36, 456},
        {"working hours 8 to 19, 60 points an hour", {660, 8, 19, true}, 56, 116, 596},
        {"rows of 19 and 20 points", {470, 8, 19, false}, 15, 35, 446},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QRectF> rects = c.scale.hourLabelRects(35);
        ASSERT_EQ(rects.size(), c.scale.hourLabels().size());
        EXPECT_EQ(rects.first(), QRectF(0, c.firstTop, 35, 13));
        EXPECT_EQ(rects.at(1).top(), c.secondTop);
        EXPECT_EQ(rects.last().top(), c.lastTop);
    }
}

// Pages with weeks from Monday (ISO weeks), as the Dates preferences give
// them with "First day of the week: Monday".
class WeekDayPrintTest : public CalendarViewsFixture
{
public:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        for (const char *key : {"3_StartHour", "3_EndHour", "3_TimeInterval", "3_WeekNumberMode"})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
        platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("3_FirstDay"));
        week.setCategoryController(&categories);
        day.setCategoryController(&categories);
    }
    void TearDown() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3_FirstDay"));
        CalendarViewsFixture::TearDown();
    }
    static const WCLKEventCalendarNode *eventNode(const WCLKLaneRoots<WCLKEventCalendarNode> &lane, std::size_t index)
    {
        if (index >= lane.size())
            return nullptr;
        for (const WCLKEventCalendarNode *node = lane[index].get(); node; node = node->next()) {
            if (node->hasItem())
                return node;
        }
        return nullptr;
    }
    FakeCategories categories;
    WCLKWeekEventPrintController week;
    WCLKDayEventPrintController day;
};

// A printed box is rounded at the ends its piece holds and square where the
// event goes on; a printed all-day bar likewise at its left and right ends.
// A piece of another start mode draws nothing.
TEST_F(WeekDayPrintTest, PrintedBoxesAndBarsAreRoundedWhereTheEventBeginsAndEnds)
{
    WBRKEvent *event = timed(QStringLiteral("Piece"), paris(QDate(2026, 1, 6), 9), paris(QDate(2026, 1, 6), 10));
    const QRectF r(10, 10, 40, 20);
    const auto inked = [](const QImage &image, QPoint at) { return image.pixelColor(at).lightness() < 250; };
    // A square corner is drawn as dark as the middle of its edge; a rounded
    // one is left lighter.
    const auto square = [](const QImage &image, QPoint corner, QPoint edge) {
        return image.pixelColor(corner).lightness() <= image.pixelColor(edge).lightness() + 4;
    };
    const struct
    {
        bool bar;
        qint64 startMode, endMode;
        bool topLeft, topRight, bottomLeft, bottomRight; // square corners
    } cases[] = {
        {false, 0, 2, false, false, false, false}, {false, 0, 1, false, false, true, true},
        {false, 1, 2, true, true, false, false},   {false, 1, 1, true, true, true, true},
        {true, 0, 2, false, false, false, false},  {true, 0, 1, false, true, false, true},
        {true, 1, 2, true, false, true, false},    {true, 1, 1, true, true, true, true},
    };
    const WCLKDrawContext context{nullptr, false, true};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bar ? "bar " : "box ") << c.startMode << c.endMode);
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            if (c.bar)
                WBRKEventCalendarExtensions::drawAllDayPrintInView(*event, painter, context, r, c.startMode, c.endMode, 8);
            else
                WBRKEventCalendarExtensions::drawPrintInView(*event, painter, context, r, c.startMode, c.endMode, 8);
        }
        EXPECT_TRUE(inked(image, QPoint(30, 20)));
        EXPECT_EQ(square(image, QPoint(10, 10), QPoint(30, 10)), c.topLeft);
        EXPECT_EQ(square(image, QPoint(49, 10), QPoint(30, 10)), c.topRight);
        EXPECT_EQ(square(image, QPoint(10, 29), QPoint(30, 29)), c.bottomLeft);
        EXPECT_EQ(square(image, QPoint(49, 29), QPoint(30, 29)), c.bottomRight);
    }
    for (bool bar : {false, true}) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            if (bar)
                WBRKEventCalendarExtensions::drawAllDayPrintInView(*event, painter, context, r, 2, 2, 8);
            else
                WBRKEventCalendarExtensions::drawPrintInView(*event, painter, context, r, 2, 2, 8);
        }
        EXPECT_FALSE(inked(image, QPoint(30, 20))) << (bar ? "bar" : "box");
    }
}

// The one-line title of a printed piece lies in its text line, 4 points
// inside the piece on either side, without a cut glyph: a bar of the
// all-day strip shows the whole words that fit (the characters that fit of
// a first word too long), a box drawn at its smallest the characters that
// fit; nothing is written after them.
TEST_F(WeekDayPrintTest, OneLineTitlesShowWhatFitsWhole)
{
    const QString words = QStringLiteral("Quarterly planning review with the whole regional team");
    const QString oneWord = QStringLiteral("Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww");
    const QFontMetricsF metrics(WCLKPrintSystemFont(8));
    const qreal width = 52; // a piece of 60 points less 4 on either side
    // What a line of that width holds: whole words while they fit, else
    // characters.
    const auto fitting = [&](const QString &text, bool byWords) {
        QString line;
        if (byWords) {
            for (const QString &w : text.split(QLatin1Char(' '))) {
                const QString longer = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
                if (metrics.horizontalAdvance(longer) > width)
                    break;
                line = longer;
            }
            if (!line.isEmpty())
                return line;
        }
        for (const QChar ch : text) {
            if (metrics.horizontalAdvance(line + ch) > width)
                break;
            line += ch;
        }
        return line;
    };
    const WCLKDrawContext context{nullptr, false, true};
    const struct
    {
        const char *name;
        QString title;
        bool bar;
        QRectF rect;
        int top, bottom; // the title's rows
    } cases[] = {
        {"bar, words", words, true, QRectF(10, 10, 60, 10), 11, 18},
        {"bar, one long word", oneWord, true, QRectF(10, 10, 60, 10), 11, 18},
        {"small box, characters", oneWord, false, QRectF(10, 10, 60, 6), 15, 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *event = timed(c.title, paris(QDate(2026, 1, 6), 9), paris(QDate(2026, 1, 6), 10));
        QImage image(80, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            if (c.bar)
                WBRKEventCalendarExtensions::drawAllDayPrintInView(*event, painter, context, c.rect, 0, 2, 8);
            else
                WBRKEventCalendarExtensions::drawPrintInView(*event, painter, context, c.rect, 0, 2, 8);
        }
        const auto inkIn = [&](int from, int to) {
            int ink = 0;
            for (int x = from; x < to; ++x) {
                for (int y = c.top; y <= c.bottom; ++y)
                    ink += image.pixelColor(x, y).lightness() < 140;
            }
            return ink;
        };
        const QString shown = fitting(c.title, c.bar);
        ASSERT_FALSE(shown.isEmpty());
        const int left = int(c.rect.x()) + 4;
        const int end = int(std::ceil(left + metrics.horizontalAdvance(shown)));
        EXPECT_GT(inkIn(left, end), 0) << "the title is written";
        EXPECT_EQ(inkIn(end + 1, int(c.rect.right()) - 1), 0) << "nothing after " << qPrintable(shown);
    }
}

// While the process's debug flag is on, a printed box drawn at its smallest
// frames its title line in orange, a printed bar its rectangle in red (under
// its fill, seen at its rounded corners) and, when it began earlier, its
// text line in yellow. Off, none of them is drawn.
TEST_F(WeekDayPrintTest, TheDebugFlagFramesThePrintedRectangles)
{
    WBRKEvent *event = timed(QStringLiteral("Piece"), paris(QDate(2026, 1, 6), 9), paris(QDate(2026, 1, 6), 10));
    const WCLKDrawContext context{nullptr, false, true};
    const auto orange = [](const QColor &c) { return c.red() > 220 && c.green() > 90 && c.green() < 170 && c.blue() < 60; };
    const auto red = [](const QColor &c) { return c.red() > 150 && c.green() < c.red() - 60 && c.blue() < c.red() - 60; };
    const auto yellow = [](const QColor &c) { return c.red() > 220 && c.green() > 220 && c.blue() < 60; };
    const struct
    {
        const char *name;
        bool bar;
        QRectF rect;
        qint64 startMode, endMode;
        QPoint at;
        bool (*framed)(const QColor &);
    } cases[] = {
        // The title line (14, 11, 32, 8) of a 6-point box drawn 10 high: its right edge.
        {"small box", false, QRectF(10, 10, 40, 6), 0, 2, QPoint(45, 17), +orange},
        // A closed bar's top left corner, left uncovered by its rounding.
        {"closed bar", true, QRectF(10, 10, 40, 10), 0, 2, QPoint(10, 10), +red},
        // A bar that began earlier: (10, 9, 40, 10) above its foot, its left edge.
        {"continued bar", true, QRectF(10, 10, 40, 10), 1, 1, QPoint(10, 14), +yellow},
    };
    const auto render = [&](const auto &c) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        if (c.bar)
            WBRKEventCalendarExtensions::drawAllDayPrintInView(*event, painter, context, c.rect, c.startMode, c.endMode, 8);
        else
            WBRKEventCalendarExtensions::drawPrintInView(*event, painter, context, c.rect, c.startMode, c.endMode, 8);
        painter.end();
        return image.pixelColor(c.at);
    };
    const auto restore = qScopeGuard([] { platform::setDebugEnabled(false); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform::setDebugEnabled(false);
        EXPECT_FALSE(c.framed(render(c))) << "off";
        platform::setDebugEnabled(true);
        EXPECT_TRUE(c.framed(render(c))) << "on: " << qPrintable(render(c).name());
    }
}

// The small calendar of a week page: the month's name at the top, the
// week's row in black 11 points under the top plus 12 a row, its day
// numbers in white inside it. Week 2 of 2026 is the second row of January
// (weeks from Monday).
TEST_F(WeekDayPrintTest, TheSmallCalendarMarksTheWeeksRow)
{
    week.settings()->showCalendarsButton()->click();
    const auto restore = qScopeGuard([&] { week.settings()->showCalendarsButton()->click(); });
    auto page = week.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("22026"), {});
    const QRectF calendar = page->pageGeometry().calendarRect();
    const QImage image = renderPrintPage(*page);
    const int left = int(calendar.x()) + 3, top = int(calendar.y());
    const auto black = [&](int x, int y) { return image.pixelColor(x, y).lightness() < 40; };
    // Row 1 spans 23 to 35 below the top; a point above and below it is not black.
    EXPECT_TRUE(black(left + 40, top + 24)) << "the week's row";
    EXPECT_TRUE(black(left + 40, top + 34));
    EXPECT_FALSE(black(left + 40, top + 21));
    EXPECT_FALSE(black(left + 40, top + 37));
    EXPECT_TRUE(hasInk(image, QRect(left, top + 2, 84, 9))) << "the month's name";
}

// The small calendar shows every cell of its six rows, the adjacent months'
// days in grey; its background takes in the sixth row whenever the month's
// last day lies there. August 2026 (weeks from Monday) begins on a Saturday
// and ends in cell 35, the first of the sixth row; January 2026 ends in
// cell 33 and leaves the sixth row to February, below the background.
TEST_F(WeekDayPrintTest, TheSmallCalendarShowsItsSixRowsAndTheAdjacentMonthsInGrey)
{
    week.settings()->showCalendarsButton()->click();
    const auto restore = qScopeGuard([&] { week.settings()->showCalendarsButton()->click(); });
    const struct {
        const char *key;
        bool sixRows;
        int nextMonthCell; // a day of the next month
    } cases[] = {{"352026", true, 36}, {"22026", false, 34}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        auto page = week.createCanvasView(QRectF(0, 0, 523, 770), QString::fromLatin1(c.key), {});
        ASSERT_EQ(page->smallCalendar().rows() == 6, c.sixRows);
        const QRectF calendar = page->pageGeometry().calendarRect();
        const QImage image = renderPrintPage(*page);
        const int left = int(calendar.x()) + 3, top = int(calendar.y());
        // Between two day numbers of the sixth row: the background, or the page.
        const int under = image.pixelColor(left + 24, top + 80).lightness();
        EXPECT_EQ(under < 245, c.sixRows) << "lightness " << under;
        // The next month's day is written in grey, neither black nor white.
        const QRect cell(left + 12 * (c.nextMonthCell % 7), top + 13 + 12 * (c.nextMonthCell / 7), 12, 12);
        int darkest = 255;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x)
                darkest = std::min(darkest, image.pixelColor(x, y).lightness());
        }
        EXPECT_LT(darkest, 215) << "a day of the next month";
        EXPECT_GT(darkest, 60) << "in grey";
    }
}

// The page title is written from the top of its 28-point band: its letters
// begin within the band's first 6 points and end well above its foot.
TEST_F(WeekDayPrintTest, ThePageTitleStandsAtTheTopOfItsBand)
{
    auto page = week.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("152025"), {});
    const QImage image = renderPrintPage(*page);
    EXPECT_TRUE(hasInk(image, QRect(0, 0, 200, 6)));
    EXPECT_FALSE(hasInk(image, QRect(0, 24, 200, 4)));
}

TEST_F(WeekDayPrintTest, WeekPageTitlesAndDays)
{
    // Week 15 of 2025: Monday 7 to Sunday 13 April.
    auto page = week.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("152025"), {});
    EXPECT_EQ(page->weekTitle(), "Week 15 2025");
    EXPECT_EQ(page->year(), "2025");
    ASSERT_EQ(page->dates().size(), 7);
    EXPECT_EQ(page->dates().first(), QDate(2025, 4, 7));
    // 523 points: the header measures 478 / 6 = 79, the very-very-short titles.
    ASSERT_EQ(page->dayTitles().size(), 7);
    EXPECT_EQ(page->dayTitles().first(), QLocale().toString(QDate(2025, 4, 7), QStringLiteral("ddd d MM")));
    EXPECT_EQ(week.dayAsIntAtIndex(*page, 6), 20250413);
    EXPECT_EQ(week.currentKey(), "152025");

    // A key of four characters: week 0 of year 0, no dates, so no titles.
    auto broken = week.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("1520"), {});
    EXPECT_EQ(broken->weekTitle(), "Week 0 0");
    EXPECT_TRUE(broken->dates().isEmpty());
    EXPECT_TRUE(broken->dayTitles().isEmpty());

    // The day page: its long date, the longest title whatever its width.
    auto dayPage = day.createCanvasView(QRectF(0, 0, 200, 770), QStringLiteral("20250407"), {});
    // The title is the long date style of the shared formatters, without the weekday.
    EXPECT_EQ(dayPage->weekTitle(), WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(
                                        QDateTime(QDate(2025, 4, 7), QTime(12, 0), WFKCalendar::defaultTimeZone())));
    EXPECT_FALSE(dayPage->weekTitle().contains(QLocale().dayName(1))) << dayPage->weekTitle().toStdString();
    EXPECT_EQ(dayPage->dayTitles(), QStringList{QLocale().toString(QDate(2025, 4, 7), QStringLiteral("dddd d MMMM"))});
    EXPECT_EQ(dayPage->mode(), WCLKEventCalendarDailyPrintView::Day);
    // A key that is no day: no date, no page title; asked for its day's
    // title the style answers "no date".
    auto undated = day.createCanvasView(QRectF(0, 0, 200, 770), QStringLiteral("2025047"), {});
    EXPECT_EQ(undated->weekTitle(), QString());
    EXPECT_TRUE(undated->dates().isEmpty());
    EXPECT_EQ(day.dayTitle(*undated, 0, WCLKDayTitleLength::Full), QStringLiteral("no date"));

    // The user's title follows the box; the text stays when the box goes off.
    week.settings()->showTitleButton()->click();
    week.settings()->titleTextField()->setText(QStringLiteral("Team"));
    EXPECT_EQ(week.titleForCalendarView(*page), "Team");
    week.settings()->showTitleButton()->click();
    EXPECT_EQ(week.titleForCalendarView(*page), "");
    EXPECT_EQ(week.settings()->titleTextField()->text(), "Team");
    EXPECT_FALSE(week.settings()->titleTextField()->isEnabled());
}

// Loading a page without a data source says so and leaves its parts empty;
// a source that names no year hands out the number of days and stops there.
TEST_F(WeekDayPrintTest, ReloadStopsWithoutDataSourceOrYear)
{
    WCLKEventCalendarDailyPrintView bare(QRectF(0, 0, 523, 770));
    bare.setWeekNumber(QStringLiteral("152025"));
    {
        WarningCapture capture;
        bare.reloadDailyView();
        EXPECT_EQ(capture.warnings,
                  QStringList{QStringLiteral("*** Error in WCLKEventCalendarDailyPrintView, no data source provided ***")});
    }
    EXPECT_EQ(bare.pageGeometry().days, 0);
    EXPECT_TRUE(bare.year().isEmpty());
    EXPECT_TRUE(bare.dayTitles().isEmpty());
    EXPECT_TRUE(hasInk(renderPrintPage(bare), QRect(0, 0, 200, 28))) << "the page title is still drawn";

    auto yearless = week.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("1520"),
                                          {timed(QStringLiteral("Meeting"), paris(QDate(2025, 4, 8), 10),
                                                 paris(QDate(2025, 4, 8), 11))});
    EXPECT_EQ(yearless->pageGeometry().days, 7);
    EXPECT_TRUE(yearless->year().isEmpty());
    EXPECT_TRUE(yearless->dayTitles().isEmpty());
}

// Week and day pages left to the Dates preferences begin their weeks where
// the screen does: on the stored first day, on Monday with ISO numbering.
// Tuesday 1 December 2026 is printed in the week from Sunday 29 November
// (week 49 counted from Sunday), from Monday 30 November (ISO week 49) or
// from Saturday 28 November (week 49 counted from Saturday).
TEST_F(WeekDayPrintTest, PagesFollowTheDatesPreferences)
{
    struct Case
    {
        qint64 firstDay;
        qint64 weekNumberMode;
        const char *key;
        QDate firstDate;
    };
    const Case cases[] = {
        {0, 0, "492026", QDate(2026, 11, 29)},
        {1, 0, "492026", QDate(2026, 11, 30)},
        {6, 0, "492026", QDate(2026, 11, 28)},
        {3, 1, "492026", QDate(2026, 11, 30)}, // ISO numbering begins weeks on Monday
    };
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const auto restore = qScopeGuard([&] { defaults.removeObjectForKey(QStringLiteral("3_WeekNumberMode")); });
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "first day " << c.firstDay << ", mode " << c.weekNumberMode);
        defaults.setInteger(c.firstDay, QStringLiteral("3_FirstDay"));
        defaults.setInteger(c.weekNumberMode, QStringLiteral("3_WeekNumberMode"));
        const int firstWeekday = c.firstDate.dayOfWeek() % 7;
        EXPECT_EQ(WCLKWeekKey(QDate(2026, 12, 1), week.firstWeekday()), c.key);
        auto page = week.createCanvasView(QRectF(0, 0, 523, 770), QString::fromLatin1(c.key), {});
        ASSERT_EQ(page->dates().size(), 7);
        EXPECT_EQ(page->dates().first(), c.firstDate);
        EXPECT_EQ(page->dayTitles().first(), QLocale().toString(c.firstDate, QStringLiteral("ddd d MM")));
        EXPECT_EQ(page->smallCalendar().firstWeekday, firstWeekday);
        auto dayPage = day.createCanvasView(QRectF(0, 0, 200, 770), QStringLiteral("20261201"), {});
        EXPECT_EQ(dayPage->smallCalendar().firstWeekday, firstWeekday);
        EXPECT_EQ(dayPage->smallCalendar().cells.first().dayOfWeek() % 7, firstWeekday);
    }
    // A first weekday set by the caller wins over the preferences.
    week.setFirstWeekday(0);
    EXPECT_EQ(week.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("492026"), {})->dates().first(),
              QDate(2026, 11, 29));
}

TEST_F(WeekDayPrintTest, EndHourPreferencePerStyle)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // "Midnight" ends the printed day at 24 in both styles.
    defaults.setInteger(24, QStringLiteral("3_EndHour"));
    defaults.setInteger(13, QStringLiteral("3_StartHour"));
    auto weekPage = week.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("152025"), {});
    auto dayPage = day.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("20250407"), {});
    EXPECT_EQ(weekPage->gridScale().endHour, 24);
    EXPECT_EQ(dayPage->gridScale().endHour, 24);
    EXPECT_EQ(weekPage->gridScale().startHour, 8);
    // With the working hours only, an evening event keeps its box on the
    // day page down to the grid's foot.
    dayPage->setUseWorkHours(true);
    const WCLKHourGridPrintScale scale = dayPage->gridScale();
    EXPECT_GT(scale.verticalSpan(21 * 60, 22 * 60).height(), 0);
    EXPECT_NEAR(scale.verticalSpan(8 * 60, 24 * 60).bottom(), scale.height, 1.0);
    defaults.setInteger(0, QStringLiteral("3_TimeInterval"));
    EXPECT_EQ(week.minutesOffset(), 15);
}

TEST_F(WeekDayPrintTest, NightEventAndLanes)
{
    // Wednesday 22:00 to Thursday 02:00: two boxes.
    WBRKEvent *night = timed("Night", paris(QDate(2025, 4, 9), 22), paris(QDate(2025, 4, 10), 2));
    // Three overlapping events on Monday, and a later one that nothing overlaps.
    WBRKEvent *a = timed("A", paris(QDate(2025, 4, 7), 9), paris(QDate(2025, 4, 7), 12));
    WBRKEvent *b = timed("B", paris(QDate(2025, 4, 7), 9), paris(QDate(2025, 4, 7), 10));
    WBRKEvent *c = timed("C", paris(QDate(2025, 4, 7), 9, 30), paris(QDate(2025, 4, 7), 11));
    WBRKEvent *late = timed("Late", paris(QDate(2025, 4, 7), 13), paris(QDate(2025, 4, 7), 14));
    // Beside A in the second lane once B is over, after C has ended.
    WBRKEvent *d = timed("D", paris(QDate(2025, 4, 7), 11, 15), paris(QDate(2025, 4, 7), 11, 45));
    WBRKEvent *trip = allDay("Trip", QDate(2025, 4, 5), QDate(2025, 4, 8));
    auto page = week.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("152025"), {night, a, b, c, late, d, trip});
    const WCLKHourGridColumns &grid = page->hourGrid();
    ASSERT_EQ(grid.size(), 7u);

    const WCLKEventCalendarNode *wednesday = eventNode(grid[2], 0);
    const WCLKEventCalendarNode *thursday = eventNode(grid[3], 0);
    ASSERT_TRUE(wednesday && thursday);
    EXPECT_EQ(wednesday->startNode(), 1320);
    EXPECT_EQ(wednesday->endNode(), 1440);
    EXPECT_EQ(wednesday->endDrawMode(), WCLKDrawMode::OpenEnd);
    EXPECT_EQ(thursday->startNode(), 0);
    EXPECT_EQ(thursday->endNode(), 120);
    EXPECT_EQ(thursday->startDrawMode(), WCLKDrawMode::OpenStart);

    ASSERT_EQ(grid[0].size(), 3u);
    EXPECT_EQ(eventNode(grid[0], 1)->eventData(), b);
    EXPECT_EQ(eventNode(grid[0], 2)->eventData(), c);
    const WCLKEventCalendarNode *first = eventNode(grid[0], 0);
    EXPECT_EQ(first->eventData(), a);
    EXPECT_EQ(first->xsizefactor(), 3) << "overlapped in the next lane: not widened";
    const WCLKEventCalendarNode *widened = first->next();
    while (widened && widened->eventData() != late)
        widened = widened->next();
    ASSERT_TRUE(widened);
    EXPECT_EQ(widened->xsizefactor(), 1) << "nothing beside it: the whole column";
    const WCLKEventCalendarNode *second = eventNode(grid[0], 1);
    while (second && second->eventData() != d)
        second = second->next();
    ASSERT_TRUE(second) << "D in the second lane";
    EXPECT_EQ(second->xsizefactor(), 3) << "only the first lane's boxes are widened on paper";

    // The trip began before the week: one row, open at its start, ends on Tuesday.
    ASSERT_EQ(page->allDayRows().size(), 1u);
    const WCLKEventAllDayNode *bar = page->allDayRows()[0].get();
    EXPECT_EQ(bar->eventData(), trip);
    EXPECT_EQ(bar->startNode(), 0);
    EXPECT_EQ(bar->endNode(), 2);
    EXPECT_EQ(bar->startDrawMode(), WCLKDrawMode::OpenStart);
    EXPECT_EQ(page->pageGeometry().stripRect().height(), 17);
}

// The legend of a week page writes " , " before each category, the first
// one too; the month page's starts with the first swatch.
TEST_F(WeekDayPrintTest, TheWeekLegendSeparatesEveryCategoryTheMonthsOnlyBetweenThem)
{
    WBRKEvent *home = timed("Dinner", paris(QDate(2026, 1, 6), 19), paris(QDate(2026, 1, 6), 21));
    home->setPrimaryCategoryId(QStringLiteral("home"));
    WCLKMonthEventPrintController month;
    month.setCategoryController(&categories);
    month.setFirstWeekday(1);
    week.settings()->showCategoriesButton()->click();
    month.showCategoriesButton()->click();
    const auto restore = qScopeGuard([&] { week.settings()->showCategoriesButton()->click(); });
    const struct {
        const char *what;
        QImage image;
        bool separatorFirst;
    } cases[] = {
        {"week", renderPrintPage(*week.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("22026"), {home})), true},
        {"month", renderPrintPage(*month.createMonthCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("202601"), {home})),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The first swatch: the first column of the legend band holding the
        // category's blue.
        int swatch = -1;
        for (int x = 0; x < 200 && swatch < 0; ++x) {
            for (int y = 30; y < 60; ++y) {
                const QColor colour = c.image.pixelColor(x, y);
                if (colour.blue() > 120 && colour.red() < 100) {
                    swatch = x;
                    break;
                }
            }
        }
        ASSERT_GE(swatch, 0);
        EXPECT_EQ(swatch > 0 && hasInk(c.image, QRect(0, 30, swatch, 30)), c.separatorFirst) << "swatch at " << swatch;
    }
}

// A legend entry is its swatch, a space, then " " and the name: the name's
// first letter stands at least two spaces' width right of the swatch.
TEST(PrintLegend, TwoSpacesStandBetweenASwatchAndItsName)
{
    constexpr int scale = 4;
    QImage image(200 * scale, 30 * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        WCLKDrawPrintLegend(painter, QRectF(0, 0, 200, 30), {{QStringLiteral("Home"), QColor(0, 0, 200)}}, 8);
    }
    int swatchEnd = -1, nameStart = -1;
    for (int x = 0; x < image.width() && nameStart < 0; ++x) {
        bool blue = false, dark = false;
        for (int y = 0; y < image.height(); ++y) {
            const QColor colour = image.pixelColor(x, y);
            blue |= colour.blue() > 120 && colour.red() < 100 && colour.green() < 100;
            dark |= colour.lightness() < 100 && colour.blue() < 120;
        }
        if (blue)
            swatchEnd = x;
        else if (dark && swatchEnd >= 0)
            nameStart = x;
    }
    ASSERT_GE(swatchEnd, 0);
    ASSERT_GT(nameStart, swatchEnd);
    const qreal space = QFontMetricsF(WCLKDrawingStyle::detailsFont(10)).horizontalAdvance(QLatin1Char(' '));
    EXPECT_GE(nameStart - swatchEnd, int(2 * space * scale)) << "gap " << (nameStart - swatchEnd) / qreal(scale);
}

// A legend that wraps keeps the separator between the entries on either
// side of the break: its comma ends the first line when it fits there, and
// opens the second line before the next swatch when it does not.
TEST(PrintLegend, ALineBreakKeepsTheSeparatorsComma)
{
    constexpr int scale = 4;
    const QFont font = WCLKDrawingStyle::detailsFont(10);
    const QFontMetricsF metrics(font);
    const qreal nameEnd = 10 + metrics.horizontalAdvance(QStringLiteral("  Home"));
    const qreal comma = metrics.horizontalAdvance(QStringLiteral("  ,"));
    const qreal line = std::max<qreal>(metrics.height(), 9) + 2;
    const QList<WCLKLegendEntry> entries{{QStringLiteral("Home"), QColor(0, 0, 200)}, {QStringLiteral("Work"), QColor(200, 0, 0)}};
    const auto dark = [](const QImage &image, const QRectF &area) {
        const QRect pixels = QRect(int(area.left() * scale), int(area.top() * scale), int(area.width() * scale),
                                   int(area.height() * scale)).intersected(image.rect());
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.lightness() < 128 && colour.red() < 100 && colour.blue() < 100)
                    return true;
            }
        }
        return false;
    };
    const auto firstRed = [](const QImage &image, qreal top, qreal bottom) {
        for (int x = 0; x < image.width(); ++x) {
            for (int y = int(top * scale); y < int(bottom * scale); ++y) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.red() > 150 && colour.green() < 100 && colour.blue() < 100)
                    return x / qreal(scale);
            }
        }
        return qreal(-1);
    };
    const struct {
        const char *what;
        qreal width;
        bool commaEndsTheLine;
    } cases[] = {
        {"room for the comma", nameEnd + comma + 2, true},
        {"no room for the comma", nameEnd + 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(int(c.width * scale) + 1, 40 * scale, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(scale, scale);
            WCLKDrawPrintLegend(painter, QRectF(0, 0, c.width, 40), entries, 8);
        }
        const qreal swatch = firstRed(image, line, 2 * line);
        ASSERT_GE(swatch, 0) << "the second entry is on the second line";
        EXPECT_LT(firstRed(image, 0, line), 0);
        EXPECT_EQ(dark(image, QRectF(nameEnd + 0.5, 0, comma + 1, line)), c.commaEndsTheLine);
        if (c.commaEndsTheLine) {
            EXPECT_LT(swatch, 1);
        } else {
            EXPECT_GE(swatch, metrics.horizontalAdvance(QStringLiteral(", ")) - 0.5);
            EXPECT_TRUE(dark(image, QRectF(0, line, swatch, line)));
        }
    }
}

TEST_F(WeekDayPrintTest, LegendListsNamedCategoriesInOrder)
{
    WBRKEvent *work = timed("Report", paris(QDate(2025, 4, 7), 9), paris(QDate(2025, 4, 7), 10));
    work->setPrimaryCategoryId(QStringLiteral("work"));
    WBRKEvent *home = timed("Dinner", paris(QDate(2025, 4, 7), 19), paris(QDate(2025, 4, 7), 21));
    home->setPrimaryCategoryId(QStringLiteral("home"));
    WBRKEvent *loose = timed("Loose", paris(QDate(2025, 4, 8), 9), paris(QDate(2025, 4, 8), 10));
    WBRKEvent *again = timed("Again", paris(QDate(2025, 4, 9), 9), paris(QDate(2025, 4, 9), 10));
    again->setPrimaryCategoryId(QStringLiteral("work"));
    const QList<WCLKLegendEntry> expected{{"Home", QColor(0, 0, 200)}, {"Work", QColor(200, 0, 0)}};
    EXPECT_EQ(WCLKPrintLegendEntries({work, loose, home, again}, &categories, false), expected);
    EXPECT_EQ(WCLKPrintLegendEntries({work, loose, home, again}, &categories, true), expected);
    EXPECT_TRUE(WCLKPrintLegendEntries({loose}, &categories, false).isEmpty());
    ASSERT_EQ(WCLKPrintLegendEntries({loose}, &categories, true).size(), 1) << "the month page names No Category";
    EXPECT_TRUE(WCLKPrintLegendEntries({work}, nullptr, true).isEmpty());
}

// The hour labels stand whole in the ruler left of the grid: however wide
// the font draws the time, it is not cut at the grid's left border.
TEST_F(WeekDayPrintTest, HourLabelsStandWholeInTheRuler)
{
    for (const char *key : {"152025", "20250407"}) {
        SCOPED_TRACE(key);
        auto page = QString::fromLatin1(key).size() == 8 ? day.createCanvasView(QRectF(0, 0, 523, 770), key, {})
                                                         : week.createCanvasView(QRectF(0, 0, 523, 770), key, {});
        // The page drawn 20 points in from the image's left edge.
        QImage image(543, 770, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.translate(20, 0);
            page->drawPage(painter);
        }
        // The grid's border is the page's column 0; the labels keep off the
        // two columns right of it.
        EXPECT_FALSE(hasInk(image, QRect(0, 0, 20, 770)));
        EXPECT_FALSE(hasInk(image, QRect(21, 100, 2, 600)));
        EXPECT_TRUE(hasInk(image, QRect(23, 100, 33, 600))) << "no hour labels";
    }
}

// The veil over the hours after the working day ends at the grid's right
// border, also on a landscape page whose columns leave 4 points over.
TEST_F(WeekDayPrintTest, TheEveningVeilEndsAtTheGridsBorder)
{
    auto page = week.createCanvasView(QRectF(0, 0, 770, 523), QStringLiteral("152025"), {});
    const QImage image = renderPrintPageWithRoomRight(*page, 30);
    const int bottom = int(page->pageFrame().height()) - 10; // in the veiled evening hours
    EXPECT_NE(image.pixel(700, bottom), QColor(Qt::white).rgb()) << "no veil";
    for (int x = 770; x < 800; ++x)
        EXPECT_EQ(image.pixel(x, bottom), QColor(Qt::white).rgb()) << "x " << x;

    // A day page's one column leaves no points over: the veil is W - 47
    // wide from 45, one white point left before the border at W - 1.
    auto dayPage = day.createCanvasView(QRectF(0, 0, 200, 523), QStringLiteral("20250407"), {});
    const QImage dayImage = renderPrintPage(*dayPage);
    EXPECT_NE(dayImage.pixel(197, bottom), QColor(Qt::white).rgb()) << "veiled to W - 3";
    EXPECT_EQ(dayImage.pixel(198, bottom), QColor(Qt::white).rgb()) << "W - 2 left white";
    EXPECT_EQ(dayImage.pixel(199, bottom), QColor(Qt::black).rgb()) << "the border";
}

// The hour lines run from the first day column over the grid's right
// border, but not past the page's edge: the page is drawn unclipped on
// paper, and a landscape week leaves 4 points over left of its columns.
TEST_F(WeekDayPrintTest, HourLinesEndAtThePagesEdge)
{
    auto page = week.createCanvasView(QRectF(0, 0, 770, 523), QStringLiteral("152025"), {});
    const QImage image = renderPrintPageWithRoomRight(*page, 30);
    const QList<WCLKHourGridPrintScale::HourLabel> hours = page->gridScale().hourLabels();
    ASSERT_FALSE(hours.isEmpty());
    const int y = int(page->pageGeometry().gridRect().top() + hours.first().y);
    EXPECT_NE(image.pixel(769, y), QColor(Qt::black).rgb()) << "the line lies over the border";
    for (int x = 770; x < 800; ++x)
        EXPECT_EQ(image.pixel(x, y), QColor(Qt::white).rgb()) << "x " << x;
}

class WeekDayPrintWindowTest : public WeekDayPrintTest
{
public:
    void SetUp() override
    {
        WeekDayPrintTest::SetUp();
        platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        WeekDayPrintTest::TearDown();
    }
};

// The pages of an event are the days its boxes are drawn on, in the
// calendar's zone (Paris here): not the days of the instant stored, and not
// the day that an end at midnight opens.
TEST_F(WeekDayPrintWindowTest, PagesAreTheDaysTheEventIsShownOn)
{
    struct Case
    {
        WBRKEvent *event;
        QStringList days, weeks;
    };
    const Case cases[] = {
        // 00:30 in Paris is 23:30 the day before in UTC.
        {timed("Early", paris(QDate(2026, 1, 6), 0, 30), paris(QDate(2026, 1, 6), 1, 30)), {"20260106"}, {"22026"}},
        // Sunday 22:00 until Monday 00:00.
        {timed("Late", paris(QDate(2026, 1, 4), 22), paris(QDate(2026, 1, 5), 0)), {"20260104"}, {"12026"}},
        {allDay("Trip", QDate(2026, 1, 4), QDate(2026, 1, 5)), {"20260104", "20260105"}, {"12026", "22026"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event->summary().toStdString());
        WCLKEventPrintController window({c.event});
        window.selectDayMode();
        EXPECT_EQ(window.pageKeys(), c.days);
        window.selectWeekMode();
        EXPECT_EQ(window.pageKeys(), c.weeks);
    }
}

// With weeks from Sunday a Sunday night is printed with the days after it,
// and the week holding 1 January is week 1 of the new year, as the screen
// numbers it.
TEST_F(WeekDayPrintWindowTest, WeeksFromSundayKeepSundayWithTheDaysAfter)
{
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("3_FirstDay"));
    WBRKEvent *night = timed("Night", paris(QDate(2026, 11, 29), 22), paris(QDate(2026, 11, 30), 1));
    WBRKEvent *walk = timed("Walk", paris(QDate(2026, 12, 28), 10), paris(QDate(2026, 12, 28), 11));
    WCLKEventPrintController window({night, walk});
    window.selectWeekMode();
    EXPECT_EQ(window.pageKeys(), (QStringList{"492026", "12027"}));
    auto page = window.weekController()->createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("12027"), {});
    ASSERT_EQ(page->dates().size(), 7);
    EXPECT_EQ(page->dates().first(), QDate(2026, 12, 27));
    EXPECT_EQ(page->dates().last(), QDate(2027, 1, 2));
}

TEST_F(WeekDayPrintWindowTest, PrintsOnePagePerWeekAndDay)
{
    // Sunday 22:00 to Monday 01:00 across the ISO week boundary, and a
    // meeting in week 2 of 2026 in the work category.
    WBRKEvent *night = timed("Night", paris(QDate(2025, 12, 28), 22), paris(QDate(2025, 12, 29), 1));
    WBRKEvent *meeting = timed("Meeting", paris(QDate(2026, 1, 6), 10), paris(QDate(2026, 1, 6), 13));
    meeting->setPrimaryCategoryId(QStringLiteral("work"));
    WCLKEventPrintController window({meeting, night});
    window.weekController()->setCategoryController(&categories);
    window.dayController()->setCategoryController(&categories);

    window.selectWeekMode();
    EXPECT_EQ(window.style(), WCLKEventPrintController::WeekStyle);
    EXPECT_EQ(window.pageKeys(), (QStringList{"522025", "12026", "22026"}));
    window.selectDayMode();
    EXPECT_EQ(window.pageKeys(), (QStringList{"20251228", "20251229", "20260106"}));

    QTemporaryDir dir;
    const auto printToPdf = [&](const QString &name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(name));
        EXPECT_TRUE(window.printAll(printer));
        auto pdf = std::make_unique<QPdfDocument>();
        EXPECT_EQ(pdf->load(printer.outputFileName()), QPdfDocument::Error::None);
        return pdf;
    };
    EXPECT_EQ(printToPdf("days.pdf")->pageCount(), 3);

    window.selectWeekMode();
    window.weekController()->settings()->showPageNumberButton()->click();
    window.weekController()->settings()->showCategoriesButton()->click();
    window.weekController()->settings()->showCalendarsButton()->click();
    auto weeks = printToPdf("weeks.pdf");
    ASSERT_EQ(weeks->pageCount(), 3);

    // The preview of week 2: the envelope outline in the margin, the
    // meeting's box in the colour of its category on Tuesday at 11:00.
    window.setCurrentPage(3);
    ASSERT_EQ(window.previewPageCount(), 1);
    QPdfDocument preview;
    ASSERT_EQ(preview.load(window.previewPath()), QPdfDocument::Error::None);
    const QImage image = pdfPageOnPaper(preview, 0);
    saveGalleryImage(QStringLiteral("calendar-print-week"), image);
    const QRectF pageRect = WCLKPageRect(window.pageLayout());
    const QColor outline(image.pixel(int(pageRect.left()) - 1, 400));
    EXPECT_LT(outline.lightness(), 250);
    EXPECT_GT(outline.lightness(), 100);

    auto page = window.weekController()->createCanvasView(QRectF(QPointF(), pageRect.size()), "22026", {meeting});
    const WCLKDailyPrintGeometry g = page->pageGeometry();
    const WCLKHourGridPrintScale s = page->gridScale();
    const qreal x = g.columns().columnRect(1, 0).center().x();
    const qreal y = g.gridRect().top() + s.verticalSpan(11 * 60, 11 * 60 + 1).top();
    const QColor box(image.pixel((QPointF(x, y) + pageRect.topLeft() + QPointF(0, 6)).toPoint()));
    EXPECT_GT(box.red(), box.blue() + 40) << "the work category's red, lightened";
    EXPECT_GT(box.lightness(), 150);

    // The page number sits at the right of the title band, left of the calendar.
    const QImage numbered = renderPrintPage(*window.weekController()->createCanvasView(QRectF(0, 0, 523, 700), "22026", {}, 3));
    EXPECT_TRUE(hasInk(numbered, QRect(400, 2, 30, 24)));
    window.weekController()->settings()->showPageNumberButton()->click();
    const QImage plain = renderPrintPage(*window.weekController()->createCanvasView(QRectF(0, 0, 523, 700), "22026", {}, 3));
    EXPECT_FALSE(hasInk(plain, QRect(400, 2, 30, 24)));

    window.dayController()->workHoursButton()->click();
    auto dayPage = window.dayController()->createCanvasView(QRectF(0, 0, 523, 700), "20260106", {meeting});
    saveGalleryImage(QStringLiteral("calendar-print-day"), renderPrintPage(*dayPage));
}

// Printed event bars and boxes are their category's colour lightened by
// 0.7 toward white, on the month, week and day pages alike: the work
// category's (200, 0, 0) prints as (238.5, 178.5, 178.5).
TEST_F(WeekDayPrintTest, BarsAndBoxesAreTheirColourLightenedBySevenTenths)
{
    WBRKEvent *course = timed("Course", paris(QDate(2026, 1, 1), 9), paris(QDate(2026, 2, 2), 17));
    WBRKEvent *meeting = timed("Meeting", paris(QDate(2026, 1, 6), 10), paris(QDate(2026, 1, 6), 13));
    WBRKEvent *trip = allDay("Trip", QDate(2026, 1, 5), QDate(2026, 1, 8));
    for (WBRKEvent *event : {course, meeting, trip})
        event->setPrimaryCategoryId(QStringLiteral("work"));
    WCLKMonthEventPrintController month;
    month.setFirstWeekday(1);
    month.setCategoryController(&categories);
    const QRectF frame(0, 0, 523, 700);

    struct Sample
    {
        const char *where;
        QImage page;
        QPointF at;
    };
    QList<Sample> samples;
    {
        auto page = month.createMonthCanvasView(frame, QStringLiteral("202601"), {course});
        const WCLKMonthPrintGeometry g = page->pageGeometry();
        samples.append({"month bar", renderPrintPage(*page), QPointF(g.cellRect(6).right() - 5, g.gridTop() + 15)});
    }
    const auto hourBox = [](const WCLKEventCalendarDailyPrintView &page, int column) {
        const WCLKDailyPrintGeometry g = page.pageGeometry();
        const qreal x = g.columns().columnRect(column, 0).center().x();
        return QPointF(x, g.gridRect().top() + page.gridScale().verticalSpan(12 * 60 + 30, 12 * 60 + 31).top());
    };
    {
        auto page = week.createCanvasView(frame, QStringLiteral("22026"), {meeting, trip});
        const WCLKDailyPrintGeometry g = page->pageGeometry();
        const QImage image = renderPrintPage(*page);
        saveGalleryImage(QStringLiteral("calendar-print-week-bars"), image);
        samples.append({"week box", image, hourBox(*page, 1)});
        samples.append({"week all-day bar", image,
                        QPointF(g.columns().columnRect(2, 0).center().x(), g.stripRect().top() + 7)});
    }
    {
        auto page = day.createCanvasView(frame, QStringLiteral("20260106"), {meeting});
        samples.append({"day box", renderPrintPage(*page), hourBox(*page, 0)});
    }
    for (const Sample &sample : samples) {
        SCOPED_TRACE(sample.where);
        const QColor fill = sample.page.pixelColor(sample.at.toPoint());
        EXPECT_NEAR(fill.red(), 238.5, 2);
        EXPECT_NEAR(fill.green(), 178.5, 2);
        EXPECT_NEAR(fill.blue(), 178.5, 2);
    }
}

// The printed pieces by their draw modes: a box is rounded at its closed
// ends (top for its start, bottom for its end) and one that runs on at both
// ends strokes only its sides; a bar likewise at its left and right, with
// only its top and bottom lines when it runs on at both ends. A whole box
// shorter than 10 points is drawn 10 high.
TEST(PrintedShapes, RoundedAtTheirClosedEndsAndStrokedByTheirModes)
{
    const QRectF r(10, 20, 40, 30);
    const qreal in = 0.3;
    const QPointF topLeft(r.left() + in, r.top() + in), topRight(r.right() - in, r.top() + in),
        bottomRight(r.right() - in, r.bottom() - in), bottomLeft(r.left() + in, r.bottom() - in);
    const struct {
        const char *name;
        bool box, closedStart, closedEnd;
        bool topLeft, topRight, bottomRight, bottomLeft; // square there (inside the path)
        bool strokesWholeOutline;
    } cases[] = {
        {"box, whole", true, true, true, false, false, false, false, true},
        {"box, start only", true, true, false, false, false, true, true, true},
        {"box, end only", true, false, true, true, true, false, false, true},
        {"box, running on", true, false, false, true, true, true, true, false},
        {"bar, whole", false, true, true, false, false, false, false, true},
        {"bar, start only", false, true, false, false, true, true, false, true},
        {"bar, end only", false, false, true, true, false, false, true, true},
        {"bar, running on", false, false, false, true, true, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WCLKPrintedShape shape =
            c.box ? WCLKPrintedBoxShape(r, c.closedStart, c.closedEnd) : WCLKPrintedBarShape(r, c.closedStart, c.closedEnd);
        EXPECT_EQ(shape.rect, r);
        EXPECT_FALSE(shape.smallBox);
        EXPECT_EQ(shape.fill.boundingRect(), r);
        EXPECT_EQ(shape.fill.contains(topLeft), c.topLeft);
        EXPECT_EQ(shape.fill.contains(topRight), c.topRight);
        EXPECT_EQ(shape.fill.contains(bottomRight), c.bottomRight);
        EXPECT_EQ(shape.fill.contains(bottomLeft), c.bottomLeft);
        EXPECT_EQ(shape.stroke == shape.fill, c.strokesWholeOutline);
    }
    // Running on at both ends: a box's two sides, a bar's top and bottom lines.
    const QPainterPath sides = WCLKPrintedBoxShape(r, false, false).stroke;
    EXPECT_EQ(sides.elementCount(), 4);
    EXPECT_EQ(QPointF(sides.elementAt(0)), r.topLeft());
    EXPECT_EQ(QPointF(sides.elementAt(3)), QPointF(r.right() - 1, r.bottom()));
    const QPainterPath lines = WCLKPrintedBarShape(r, false, false).stroke;
    EXPECT_EQ(lines.elementCount(), 4);
    EXPECT_EQ(QPointF(lines.elementAt(0)), QPointF(r.left(), r.top() + 1));
    EXPECT_EQ(QPointF(lines.elementAt(3)), r.bottomRight());

    const WCLKPrintedShape small = WCLKPrintedBoxShape(QRectF(10, 20, 40, 6), true, true);
    EXPECT_TRUE(small.smallBox);
    EXPECT_EQ(small.rect, QRectF(10, 20, 40, 10));
    EXPECT_FALSE(WCLKPrintedBoxShape(QRectF(10, 20, 40, 6), true, false).smallBox) << "only a whole box";
}

// The outline of a printed piece: a dark colour itself, a light one
// shadowed by 0.3 (by 0.8 for a box drawn at its smallest).
TEST(PrintedShapes, OutlinesAreTheDarkColourOrTheLightOneShadowed)
{
    const QColor dark(200, 0, 0), light(240, 240, 200);
    EXPECT_EQ(WCLKPrintStrokeColor(dark), dark);
    EXPECT_EQ(WCLKPrintStrokeColor(light), WFKColorAdditions::shadowWithLevel(light, 0.3));
    EXPECT_EQ(WCLKPrintStrokeColor(light, 0.8), WFKColorAdditions::shadowWithLevel(light, 0.8));
}

// The all-day strip of a week page puts its first row at the top, the
// second under it; a box of the grid writes the summary, " - " and its
// start time.
TEST_F(WeekDayPrintTest, TheStripsFirstRowIsAtTheTopAndBoxesWriteTitleAndTime)
{
    WBRKEvent *trip = allDay("Trip", QDate(2026, 1, 5), QDate(2026, 1, 8));
    WBRKEvent *fair = allDay("Fair", QDate(2026, 1, 6), QDate(2026, 1, 7));
    trip->setPrimaryCategoryId(QStringLiteral("work"));
    fair->setPrimaryCategoryId(QStringLiteral("home"));
    auto page = week.createCanvasView(QRectF(0, 0, 523, 700), QStringLiteral("22026"), {trip, fair});
    ASSERT_EQ(page->allDayRows().size(), 2u);
    ASSERT_EQ(page->allDayRows()[0]->eventData(), trip);
    const WCLKDailyPrintGeometry g = page->pageGeometry();
    const QImage image = renderPrintPage(*page);
    const qreal x = g.columns().columnRect(1, 0).center().x() + 10;
    const QColor top = image.pixelColor(QPointF(x, g.stripRect().top() + 7).toPoint());
    const QColor under = image.pixelColor(QPointF(x, g.stripRect().top() + 19).toPoint());
    EXPECT_GT(top.red(), top.blue() + 40) << "the first row, the work category's red";
    EXPECT_GT(under.blue(), under.red() + 40) << "the second row, the home category's blue";

    WBRKEvent *meeting = timed("Meeting", paris(QDate(2026, 1, 6), 10), paris(QDate(2026, 1, 6), 13));
    EXPECT_EQ(WCLKPrintedBoxText(*meeting),
              QStringLiteral("Meeting - ") + WCLKDrawingStyle::shortTimeText(meeting->dtstart().toTimeZone(WFKCalendar::defaultTimeZone()).time()));
}

// A box of a printed grid writes the time it stands at in the grid, the
// current time zone's, also for an event stored in another zone; a printed
// month line writes the start in the event's own zone.
TEST_F(WeekDayPrintTest, ABoxWritesItsStartInTheCurrentZoneAMonthLineInItsOwn)
{
    const QTimeZone newYork("America/New_York");
    const QDateTime start(QDate(2026, 1, 6), QTime(10, 0), newYork);
    WBRKEvent *call = timed("Call", start, start.addSecs(3600));
    ASSERT_EQ(call->dtstartTimezone(), QStringLiteral("America/New_York"));
    EXPECT_EQ(WCLKPrintedBoxText(*call), QStringLiteral("Call - ") + WCLKDrawingStyle::shortTimeText(QTime(16, 0)));
    EXPECT_EQ(WBRKEventCalendarExtensions::printedMonthTitle(*call, true),
              WCLKDrawingStyle::shortTimeText(QTime(10, 0)) + QStringLiteral(" Call"));
}

// The header writes its day titles and its year from the top of its 13-point
// row, above the line along its foot.
TEST_F(WeekDayPrintTest, TheHeaderWritesItsTitlesFromTheTopOfItsRow)
{
    auto page = week.createCanvasView(QRectF(0, 0, 523, 770), QStringLiteral("152025"), {});
    const QImage image = renderPrintPage(*page);
    // Without band the header is (0, 28, 523, 13): the year left of the
    // first day column at 47, the titles in the day columns.
    const int year = firstInkRow(image, QRect(0, 28, 45, 12));
    const int titles = firstInkRow(image, QRect(47, 28, 470, 12));
    EXPECT_GE(year, 28);
    EXPECT_LE(year, 29);
    EXPECT_GE(titles, 28);
    EXPECT_LE(titles, 29);
}
