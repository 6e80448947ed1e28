// The calendar widgets drawn offscreen: grids in the three looks and both
// sizes, the small and navigable calendars, the time fields and the print
// presets. Images go to the gallery; pixels where the drawing is the point.

#include "GalleryHelper.h"
#include "ViewTestSupport.h"

#include "WTKCalendarController.h"
#include "WTKCalendarMatrix.h"
#include "WTKCalendarRules.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKPrintCalendarView.h"
#include "WTKTimeTextField.h"
#include "WTKWeekMatrix.h"

#include "WFKColorAdditions.h"
#include "WFKDateAdditions.h"

#include <gtest/gtest.h>

#include <functional>

using namespace WTKCalendarRules;

namespace {

enum class Look { Plain, HUD, Leopard };
enum class State { TodayAndDay, WeekBand, WholeMonth };

// March 2010 from Monday: day 1 in cell 0, the 31st in cell 30.
std::unique_ptr<WTKCalendarMatrix> grid(Look look, State state, int size)
{
    auto g = std::make_unique<WTKCalendarMatrix>();
    g->setControlSize(size);
    g->setHUD(look == Look::HUD);
    // On a HUD panel the grid paints no background of its own.
    g->setDrawBackground(look != Look::HUD);
    g->setLeopardInterface(look == Look::Leopard);
    const MonthFill fill = monthFill(2010, 3, 1, true);
    g->setMonthRange({fill.offset, fill.length});
    for (int tag = 0; tag < kCells; ++tag)
        g->setTitleOfCell(tag, fill.titles.at(tag));
    g->hightlightTodayWithTag(16);
    g->hightlightRelatedRefWithTag(-1);
    switch (state) {
    case State::TodayAndDay: g->selectCellWithTag(9); break;
    case State::WeekBand: g->selectRow(4, 0, 3); break;
    case State::WholeMonth: g->setFullMonth(true); break;
    }
    g->resize(g->sizeHint());
    return g;
}

QImage render(QWidget &widget, const QColor &under)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(under);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor at(const QImage &image, const QPoint &point)
{
    return image.pixelColor(point);
}

// How many pixels of the cell pass the test.
int pixelsIn(const QImage &image, const QRect &cell, const std::function<bool(const QColor &)> &test)
{
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

} // namespace

TEST(CalendarGallery, GridsInThreeLooksAndTwoSizes)
{
    const QColor hudPanel(40, 40, 40);
    for (int size : {0, 1}) {
        QList<QImage> sheet;
        for (Look look : {Look::Plain, Look::HUD, Look::Leopard}) {
            for (State state : {State::TodayAndDay, State::WeekBand, State::WholeMonth}) {
                auto g = grid(look, state, size);
                const QImage image = render(*g, look == Look::HUD ? hudPanel : QColor(236, 236, 236));
                sheet.append(image);

                const QRect today = g->cellFrame(16);
                const QRect inMonth = g->cellFrame(12);
                const QRect afterMonth = g->cellFrame(38);
                if (look == Look::Leopard) {
                    // The mail-like background (inactive offscreen) behind plain days.
                    const QColor bg = at(image, inMonth.topLeft() + QPoint(3, 3));
                    if (state != State::WholeMonth) {
                        EXPECT_TRUE(colorNear(bg, WFKColorAdditions::mailInactiveLikeBackgroundColor(), 4)
                                    || colorNear(bg, WFKColorAdditions::mailLikeBackgroundColor(), 4));
                    }
                    continue;
                }
                // Today is filled in the today colour.
                EXPECT_TRUE(colorNear(at(image, today.topLeft() + QPoint(3, today.height() / 2)), g->todayColor()))
                    << int(look) << int(state) << size;
                if (state == State::WholeMonth) {
                    EXPECT_TRUE(colorNear(at(image, inMonth.topLeft() + QPoint(2, 2)), g->otherColor()));
                    // The row after the month keeps the grid's background.
                    if (look == Look::Plain) {
                        EXPECT_TRUE(colorNear(at(image, afterMonth.topLeft() + QPoint(2, 2)), g->backgroundColor()));
                    }
                } else if (state == State::WeekBand) {
                    const QRect band = g->cellFrame(4 * 7 + 1);
                    const QRect rest = g->cellFrame(4 * 7 + 5);
                    EXPECT_TRUE(colorNear(at(image, band.topLeft() + QPoint(2, 2)), g->otherColor()));
                    EXPECT_TRUE(colorNear(at(image, rest.topLeft() + QPoint(2, 2)), g->selectionColor()));
                } else {
                    const QRect day = g->cellFrame(9);
                    EXPECT_TRUE(colorNear(at(image, day.topLeft() + QPoint(3, day.height() / 2)), g->otherColor()));
                }
            }
        }
        EXPECT_TRUE(saveGalleryImage(QStringLiteral("calendar-grids-%1").arg(size ? "small" : "regular"),
                                     galleryRow(sheet)));
    }
}

TEST(CalendarGallery, DayNumbersKeepTheirColours)
{
    // In the HUD look the numbers are light on the dark panel; in the plain
    // look days outside the month are grey, the month black.
    auto hud = grid(Look::HUD, State::TodayAndDay, 0);
    const QImage hudImage = render(*hud, QColor(40, 40, 40));
    const auto lighterThan = [](int lightness) {
        return [lightness](const QColor &p) { return p.lightness() > lightness; };
    };
    EXPECT_GT(pixelsIn(hudImage, hud->cellFrame(20), lighterThan(180)), 5);
    // Beside a whole month the neighbours' days are dimmer than beside one
    // day (device white 130 rather than 150).
    auto wholeHud = grid(Look::HUD, State::WholeMonth, 0);
    const QImage wholeHudImage = render(*wholeHud, QColor(40, 40, 40));
    const QRect april = hud->cellFrame(38);
    EXPECT_GT(pixelsIn(hudImage, april, lighterThan(140)), 5);
    EXPECT_EQ(pixelsIn(wholeHudImage, april, lighterThan(140)), 0);

    auto plain = grid(Look::Plain, State::TodayAndDay, 0);
    plain->setOutsideMonthColor(QColor(255, 0, 0));
    const QImage plainImage = render(*plain, Qt::white);
    const auto reddish = [&](int tag) {
        const QRect c = plain->cellFrame(tag);
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x) {
                const QColor p = at(plainImage, QPoint(x, y));
                if (p.red() > 180 && p.green() < 120 && p.blue() < 120)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(reddish(35));   // 5 April
    EXPECT_FALSE(reddish(20));  // 21 March
}

// The Leopard look frames what is selected in the outline colour (light grey
// in the inactive offscreen window) over the grid's blue-grey lines: the line
// above the selected day, above a week band's day and above the month's days.
TEST(CalendarGallery, LeopardLookOutlinesTheSelection)
{
    const QColor outline = QColor::fromRgbF(2 / 3.f, 2 / 3.f, 2 / 3.f);
    struct Case {
        State state;
        int framedTag;   // a selected cell whose top edge is outlined
        int unframedTag; // a cell outside the selection
    };
    const Case cases[] = {
        {State::TodayAndDay, 9, 11},
        {State::WeekBand, 4 * 7 + 1, 4 * 7 + 5},
        {State::WholeMonth, 3 * 7 + 2, 5 * 7 + 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.state));
        auto g = grid(Look::Leopard, c.state, 0);
        const QImage image = render(*g, QColor(236, 236, 236));
        const QRect framed = g->cellFrame(c.framedTag);
        const QRect unframed = g->cellFrame(c.unframedTag);
        EXPECT_TRUE(colorNear(at(image, QPoint(framed.center().x(), framed.top() - 1)), outline, 4));
        EXPECT_FALSE(colorNear(at(image, QPoint(unframed.center().x(), unframed.top() - 1)), outline, 4));
    }
}

// The Leopard look frames the whole grid: blue-grey lines along its four
// edges, where no day is selected or today.
TEST(CalendarGallery, LeopardGridIsFramedAllRound)
{
    const QColor line = QColor::fromRgbF(0.663f, 0.729f, 0.8f);
    auto g = grid(Look::Leopard, State::TodayAndDay, 0);
    const QImage image = render(*g, QColor(236, 236, 236));
    const int W = image.width(), H = image.height();
    for (const QPoint &edge : {QPoint(0, 12), QPoint(W - 1, 12), QPoint(12, 0), QPoint(12, H - 1)})
        EXPECT_TRUE(colorNear(at(image, edge), line, 4)) << edge.x() << "," << edge.y();
}

// The whole month selected. Leopard: square blocks, so a row's outer corner
// has the colour of the row's middle. Plain: one rounded shape whose inner
// corners (before the first day, after the last) are rounded, not notched.
TEST(CalendarGallery, WholeMonthShapes)
{
    // March 2010 from Monday: day 1 in cell 0, the 31st in cell 30 (row 4).
    auto leopard = grid(Look::Leopard, State::WholeMonth, 0);
    const QImage leopardImage = render(*leopard, QColor(236, 236, 236));
    const int lastRowBottom = 4 * 25 + 23;
    EXPECT_TRUE(colorNear(at(leopardImage, QPoint(2, lastRowBottom)), at(leopardImage, QPoint(15, lastRowBottom)), 3));
    const int firstRowTop = 1, right = leopardImage.width() - 3;
    EXPECT_TRUE(colorNear(at(leopardImage, QPoint(right, firstRowTop)), at(leopardImage, QPoint(right - 12, firstRowTop)), 3));

    struct Case {
        WTKRange month;
        QPoint insideCorner; // just inside the inner corner: the days' colour
        QPoint besideCorner; // past its rounding: the month block's colour
        bool besideInBlock = true; // or the grid's background, under the block
    };
    const Case cases[] = {
        // The 31st in column 2 of row 4: the corner right of it, below row 3.
        {{0, 31}, QPoint(3 * 32 - 1, 4 * 25 - 1), QPoint(3 * 32 + 3, 4 * 25 + 3)},
        // Day 1 in column 3: the corner left of it, above row 1.
        {{3, 30}, QPoint(3 * 32 - 1, 25 - 1), QPoint(3 * 32 - 4, 25 - 4)},
        // A February from the first column fills four rows: no last row of
        // its own, and the fifth row keeps the background.
        {{0, 28}, QPoint(6 * 32 + 3, 3 * 25 + 12), QPoint(2 * 32 + 3, 4 * 25 + 12), false},
        // Days reaching the sixth row make the block one row higher.
        {{6, 31}, QPoint(1 * 32 + 3, 5 * 25 + 12), QPoint(5 * 32 + 3, 5 * 25 + 12)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.month.location);
        auto plain = grid(Look::Plain, State::WholeMonth, 0);
        plain->setMonthRange(c.month);
        plain->hightlightTodayWithTag(-1);
        const QImage image = render(*plain, Qt::white);
        EXPECT_TRUE(colorNear(at(image, c.insideCorner), plain->otherColor(), 8));
        EXPECT_TRUE(colorNear(at(image, c.besideCorner),
                              c.besideInBlock ? plain->selectionColor() : plain->backgroundColor(), 8));
    }
}

// With task markers, today and the related day keep the grid's background
// and show a disc in the today colour when their day has tasks; the data
// source is asked by day of the month, and no data source keeps the one
// set before.
TEST(CalendarGallery, TaskMarkersAskTheDataSourceByDayOfTheMonth)
{
    class Tasks : public WTKCalendarMatrixDataSource
    {
    public:
        QList<qint64> asked;
        qint64 numberOfTasksForDay(qint64 day) override
        {
            asked.append(day);
            return day == 14 ? 2 : 0;
        }
        bool shouldHaveNumberOfTasks() override { return true; }
    } tasks;
    auto g = grid(Look::Plain, State::WeekBand, 0);
    g->setMonthRange({3, 28});
    g->hightlightTodayWithTag(16);       // the 14th
    g->hightlightRelatedRefWithTag(20);  // the 18th
    g->setDrawMarker(true);
    g->setDataSource(&tasks);
    g->setDataSource(nullptr);
    const QImage image = render(*g, Qt::white);
    EXPECT_EQ(tasks.asked, QList<qint64>({14, 18}));
    const auto disc = [&](int tag) {
        const QRect cell = g->cellFrame(tag);
        return cell.topLeft() + QPoint(cell.width() - 6, cell.height() - 6);
    };
    EXPECT_TRUE(colorNear(at(image, disc(16)), g->todayColor(), 12));
    EXPECT_TRUE(colorNear(at(image, disc(20)), g->backgroundColor(), 4));
    EXPECT_TRUE(colorNear(at(image, g->cellFrame(16).topLeft() + QPoint(3, 12)), g->backgroundColor(), 4));
}

// Today and the related day: with the ring of the small calendar only
// today's number takes the today colour; in the Leopard look a related day
// that is today darkens today's cell.
TEST(CalendarGallery, TodayAndTheRelatedDay)
{
    const QColor red(255, 0, 0);
    const auto reddish = [](const QImage &image, const QRect &cell) {
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p.red() > 180 && p.green() < 120 && p.blue() < 120)
                    return true;
            }
        return false;
    };
    auto ring = grid(Look::Plain, State::TodayAndDay, 0);
    ring->setDrawRing(true);
    ring->setTodayColor(red);
    ring->hightlightRelatedRefWithTag(20);
    const QImage ringImage = render(*ring, Qt::white);
    EXPECT_TRUE(reddish(ringImage, ring->cellFrame(16)));
    EXPECT_FALSE(reddish(ringImage, ring->cellFrame(20)));

    auto alone = grid(Look::Leopard, State::TodayAndDay, 0);
    auto related = grid(Look::Leopard, State::TodayAndDay, 0);
    related->hightlightRelatedRefWithTag(16);
    const QPoint corner = alone->cellFrame(16).topLeft() + QPoint(3, 3);
    const QColor plainToday = at(render(*alone, Qt::white), corner);
    const QColor relatedToday = at(render(*related, Qt::white), corner);
    EXPECT_LT(relatedToday.lightness(), plainToday.lightness() - 5);
}

// The plain week column: a light grey rounded panel (the platform's light
// grey) with the selected week on the selection colour.
TEST(CalendarGallery, PlainWeekColumn)
{
    WTKWeekMatrix weeks;
    weeks.resize(22, 149);
    for (int row = 0; row < 6; ++row)
        weeks.setTitleOfCell(row, QString::number(10 + row));
    weeks.selectRow(2);
    const QImage image = render(weeks, Qt::white);
    EXPECT_TRUE(colorNear(at(image, QPoint(2, 25 + 12)), QColor(170, 170, 170), 3));
    EXPECT_TRUE(colorNear(at(image, QPoint(2, 2 * 25 + 12)), weeks.selectionColor(), 3));
}

TEST(CalendarGallery, SmallCalendarsPlainAndHUD)
{
    QList<QImage> sheet;
    for (bool hud : {false, true}) {
        auto *controller = new WTKCalendarController(hud);
        std::unique_ptr<CalendarBackgroundView> view(controller->calendarView());
        controller->setupDisplay();
        controller->setCalendarDate(WFKDateAdditions::gregorian().dateFromComponents(2010, 3, 17));
        const QImage image = render(*view, QColor(120, 120, 120));
        sheet.append(image);
        EXPECT_EQ(image.size(), QSize(146, 146));
        // The body is white (plain) or a dark translucent panel (HUD).
        const QColor body = at(image, QPoint(10, 140));
        if (hud) {
            EXPECT_LT(body.lightness(), 100);
        } else {
            EXPECT_TRUE(colorNear(body, Qt::white));
        }
        // The ring around the 17th (row 2, column 3 from Sunday).
        const QPoint ringLeft(3 * 21 - 1 + 1, 146 - (94 - 2 * 19) - 21 + 10);
        EXPECT_FALSE(colorNear(at(image, ringLeft), body, 10));
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("calendar-small"), galleryRow(sheet)));
}

TEST(CalendarGallery, NavigableCalendarsInBothSizes)
{
    QList<QImage> sheet;
    for (int size : {0, 1}) {
        for (const QString *mode : {&kWTKEnhancedCalendarDayMode, &kWTKEnhancedCalendarWeekMode,
                                    &kWTKEnhancedCalendarMonthMode}) {
            WTKEnhancedCalendarView view;
            view.setUseISOWeekNumber(true);
            view.setControlSize(size);
            view.setActivateMode(*mode);
            view.setCalendarDate(WFKDateAdditions::gregorian().dateFromComponents(2010, 3, 17, 9));
            const QImage image = render(view, Qt::white);
            sheet.append(image);
            EXPECT_EQ(image.height(), size ? 192 : 238);
            // Below the bar the background is the inactive flat grey.
            EXPECT_TRUE(colorNear(at(image, QPoint(1, image.height() / 2)),
                                  WFKColorAdditions::mailInactiveLikeBackgroundColor(), 4));
        }
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("calendar-navigable"), galleryRow(sheet)));
}

TEST(CalendarGallery, TimeFields)
{
    QList<QImage> sheet;
    WTKTimeTextField twentyFour(QRect(0, 0, 102, 22));
    twentyFour.setHoursWithAMPM(false);
    twentyFour.setHoursStringValue("17");
    twentyFour.setMinutesStringValue("45");
    WTKTimeTextField twelve(QRect(0, 0, 102, 22));
    twelve.setHoursWithAMPM(true);
    twelve.setHoursStringValue("17");
    twelve.setMinutesStringValue("45");
    WTKTimeTextField small(QRect(0, 0, 92, 19));
    small.setHoursWithAMPM(true);
    small.setHoursStringValue("9");
    WTKEnhancedTimeTextField seconds;
    seconds.setHoursWithAMPM(false);
    seconds.setHoursStringValue("1");
    seconds.setMinutesStringValue("02");
    seconds.setSecondStringValue("05");
    for (WTKTimeTextField *field : {&twentyFour, &twelve, &small, static_cast<WTKTimeTextField *>(&seconds)}) {
        const QImage image = render(*field, QColor(236, 236, 236));
        sheet.append(image);
        // Inside the white field frame, left of the digits.
        EXPECT_TRUE(colorNear(at(image, QPoint(4, image.height() - 4)), Qt::white, 6));
    }
    // The frame ends where the stepper begins in 24-hour mode, not further.
    const QImage plain = render(twentyFour, QColor(236, 236, 236));
    EXPECT_TRUE(colorNear(at(plain, QPoint(59, 12)), QColor(236, 236, 236), 6));
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("calendar-timefields"), galleryRow(sheet)));
}

TEST(CalendarGallery, PrintPresets)
{
    QList<QImage> sheet;
    const QDateTime date = WFKDateAdditions::gregorian().dateFromComponents(2010, 3, 17);
    for (int preset = 0; preset < 3; ++preset) {
        WTKPrintCalendarView print;
        print.setWeekStartsOn(1);
        print.setControlSize(1);
        if (preset == 0)
            print.setIsLeftCalendar();
        else if (preset == 1)
            print.setIsMainCalendar();
        else
            print.setIsRightCalendar();
        print.setActivateMode(QStringLiteral("Month"));
        print.setCalendarDate(date);
        const QImage image = render(print, Qt::white);
        sheet.append(image);
        // The month's days lie on the grid's second selection colour, the
        // days after it in the month's last row on the light grey rows.
        WTKCalendarMatrix *g = print.calendarMatrix();
        const QPoint inMonth = g->geometry().topLeft() + g->cellFrame(12).topLeft() + QPoint(2, 2);
        EXPECT_TRUE(colorNear(at(image, inMonth), g->otherColor(), 6)) << preset;
        const QPoint afterMonth = g->geometry().topLeft() + g->cellFrame(33).topLeft() + QPoint(2, 2);
        EXPECT_TRUE(colorNear(at(image, afterMonth), QColor(232, 232, 232), 6)) << preset;
        // The week column shows only in the left preset.
        const QPoint weekColumn = print.weekMatrix()->geometry().topLeft() + QPoint(2, 30);
        if (preset == 0) {
            EXPECT_FALSE(colorNear(at(image, weekColumn), Qt::white, 4));
        } else {
            EXPECT_TRUE(colorNear(at(image, weekColumn), Qt::white, 4));
        }
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("calendar-print"), galleryRow(sheet, Qt::white)));
}
