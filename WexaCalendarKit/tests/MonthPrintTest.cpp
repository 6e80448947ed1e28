#include "CalendarViewsFixture.h"
#include "PrintTestHelpers.h"
#include "WarningCapture.h"
#include "platform/testmain/GalleryHelper.h"
#include "WBRKCalendarLabels.h"
#include "WCLKCategoryController.h"
#include "WCLKEnvelopView.h"
#include "WCLKEventCalendarMonthlyPrintView.h"
#include "WCLKMonthEventPrintController.h"
#include "WCLKPrintKeys.h"
#include "WCLKPrintPageSettings.h"
#include "WCLKPrintRendering.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/DebugFlag.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MonthPrintGeometry, WorkedExamplePage)
{
    const WCLKMonthPrintGeometry g{500, 700, 5, false};
    EXPECT_EQ(g.columnWidth(), 71);
    EXPECT_EQ(g.rest(), 3);
    EXPECT_EQ(g.gridTop(), 40);
    EXPECT_EQ(g.rowHeight(), 132);
    EXPECT_EQ(g.lanesThatFit(), 12);

    const QList<WCLKMonthPrintPiece> pieces = g.pieces(5, 10, 0, 0, 2);
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0].rect, QRectF(356, 52, 144, 10));
    EXPECT_EQ(pieces[0].startMode, 0);
    EXPECT_EQ(pieces[0].endMode, 1);
    EXPECT_EQ(pieces[1].rect, QRectF(1, 184, 212, 10));
    EXPECT_EQ(pieces[1].startMode, 1);
    EXPECT_EQ(pieces[1].endMode, 2);

    // Three rows: the middle piece goes on at both ends; lane 2 sits 20 points lower.
    const QList<WCLKMonthPrintPiece> three = g.pieces(6, 15, 2, 1, 2);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[1].rect, QRectF(1, 184 + 20, 499, 10));
    EXPECT_EQ(three[1].startMode, 1);
    EXPECT_EQ(three[1].endMode, 1);
    EXPECT_EQ(three[2].rect.width(), 70);

    // A node that ends before it starts is one cell wide, not negative.
    const QList<WCLKMonthPrintPiece> backwards = g.pieces(9, 8, 0, 0, 2);
    ASSERT_EQ(backwards.size(), 1);
    EXPECT_EQ(backwards[0].rect, QRectF(143, 184, 70, 10));

    // A band above the grid lowers it by 90 points; four rows are taller than six.
    EXPECT_EQ((WCLKMonthPrintGeometry{500, 700, 5, true}.gridTop()), 130);
    EXPECT_GT((WCLKMonthPrintGeometry{500, 700, 4, false}.rowHeight()),
              (WCLKMonthPrintGeometry{500, 700, 6, false}.rowHeight()));
}

TEST(MonthPrintGeometry, MonthRowsAndLeadingDays)
{
    struct Case
    {
        QDate month;
        int firstWeekday;
        int location;
        int rows;
    };
    const Case cases[] = {
        {QDate(2026, 2, 1), 0, 0, 4},  // 28-day February on a Sunday, weeks from Sunday
        {QDate(2027, 2, 1), 1, 0, 4},  // and on a Monday, weeks from Monday
        {QDate(2025, 3, 1), 1, 5, 6},  // 31 days from the sixth column
        {QDate(2025, 6, 1), 1, 6, 6},  // a Sunday in the seventh column
        {QDate(2025, 10, 1), 1, 2, 5},
    };
    for (const Case &c : cases) {
        const WCLKMonthGrid grid = WCLKMonthGridFor(c.month, c.firstWeekday);
        EXPECT_EQ(grid.location, c.location) << c.month.toString().toStdString();
        EXPECT_EQ(grid.rows(), c.rows) << c.month.toString().toStdString();
        EXPECT_EQ(grid.cells[c.location], c.month);
    }
    const WCLKMonthGrid june = WCLKMonthGridFor(QDate(2025, 6, 15), 1);
    EXPECT_EQ(june.cells[0], QDate(2025, 5, 26));
    EXPECT_FALSE(june.isDayOfMonth(5));
    EXPECT_TRUE(june.isDayOfMonth(6));
    EXPECT_EQ(june.cellOfDate(QDate(2025, 7, 6), 6), 41);
    EXPECT_EQ(june.cellOfDate(QDate(2025, 7, 7), 6), -1);
}

class MonthPrintTest : public CalendarViewsFixture
{
public:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        controller.setFirstWeekday(1);
    }
    WCLKMonthEventPrintController controller;
};

TEST_F(MonthPrintTest, TitleFollowsTheSettings)
{
    auto page = controller.createMonthCanvasView(QRectF(36, 36, 523, 770), QStringLiteral("202506"), {});
    ASSERT_TRUE(page);
    const QString june = WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(QDateTime(QDate(2025, 6, 15), QTime(12, 0)));
    EXPECT_EQ(controller.monthTitleForCalendarView(*page), june) << "the month's name, without its year";
    controller.showTitleButton()->click();
    EXPECT_TRUE(controller.titleTextField()->isEnabled());
    EXPECT_EQ(controller.monthTitleForCalendarView(*page), june); // empty text
    controller.titleTextField()->setText(QStringLiteral("Holidays"));
    EXPECT_EQ(controller.monthTitleForCalendarView(*page), june + " - Holidays");
    controller.showTitleButton()->click();
    EXPECT_FALSE(controller.titleTextField()->isEnabled());
    EXPECT_EQ(controller.titleTextField()->text(), "Holidays");
    EXPECT_EQ(controller.monthTitleForCalendarView(*page), june);

    // The mixed state counts as off.
    controller.showCalendarsButton()->setTristate(true);
    controller.showCalendarsButton()->setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(controller.showCalendars());

    controller.fontPopupButton()->setCurrentIndex(0);
    EXPECT_EQ(controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202506", {})->fontSize(), 6);
    EXPECT_FALSE(controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "2025-6", {}));
}

TEST_F(MonthPrintTest, LanesThatDoNotFitAreCounted)
{
    // Thirteen timed events and a holiday on 10 June, on a page whose rows
    // of 132 points hold twelve lanes (June 2025 takes six rows from Monday).
    QList<WBRKEvent *> events;
    for (int i = 0; i < 13; ++i)
        events.append(timed(QStringLiteral("E%1").arg(i), paris(QDate(2025, 6, 10), 8 + i), paris(QDate(2025, 6, 10), 9 + i)));
    WBRKEvent *holiday = allDay(QStringLiteral("Holiday"), QDate(2025, 6, 10), QDate(2025, 6, 11));
    events.append(holiday);
    auto page = controller.createMonthCanvasView(QRectF(0, 0, 500, 40 + 6 * 132), "202506", events);
    ASSERT_EQ(page->rows(), 6);
    EXPECT_EQ(page->pageGeometry().lanesThatFit(), 12);
    const int cell = page->grid().cellOfDate(QDate(2025, 6, 10), 6);
    ASSERT_EQ(page->lanes().layout.lanes.size(), 14u);
    EXPECT_EQ(page->lanes().hidden[cell], 2);
    EXPECT_EQ(page->lanes().hidden[cell + 1], 0); // the holiday's second day is in lane 0
    // The all-day event takes the upper lane.
    const WCLKEventMonthNode *node = page->lanes().layout.lanes[0].get();
    while (node && !node->hasItem())
        node = node->next();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->eventData(), holiday);
    EXPECT_EQ(page->events().first(), holiday);

    QImage image(page->pageFrame().size().toSize(), QImage::Format_ARGB32);
    QPainter painter(&image);
    page->drawPage(painter);
    painter.end();
    saveGalleryImage(QStringLiteral("calendar-print-month-overflow"), image);
}

TEST_F(MonthPrintTest, EventsLieAllDayFirstThenByStartThenNewestStamp)
{
    const QDate day(2025, 6, 10);
    WBRKEvent *late = timed(QStringLiteral("Late"), paris(day, 15), paris(day, 16));
    WBRKEvent *older = timed(QStringLiteral("Older"), paris(day, 9), paris(day, 10));
    WBRKEvent *newer = timed(QStringLiteral("Newer"), paris(day, 9), paris(day, 11));
    WBRKEvent *twin = timed(QStringLiteral("Twin"), paris(day, 9), paris(day, 10));
    // The same start written in another zone is the same moment; the oldest stamp.
    const QTimeZone tokyo("Asia/Tokyo");
    WBRKEvent *abroad = timed(QStringLiteral("Abroad"), paris(day, 9).toTimeZone(tokyo), paris(day, 10).toTimeZone(tokyo));
    WBRKEvent *dawn = timed(QStringLiteral("Dawn"), paris(day, 7), paris(day, 8));
    WBRKEvent *holiday = allDay(QStringLiteral("Holiday"), day, day.addDays(1));
    const QDateTime stamp(QDate(2025, 5, 1), QTime(12, 0), QTimeZone::utc());
    older->setDtstamp(stamp);
    newer->setDtstamp(stamp.addMSecs(1));
    twin->setDtstamp(stamp); // ties with `older`: the order given is kept
    abroad->setDtstamp(stamp.addDays(-1));
    auto page = controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202506",
                                                 {late, abroad, older, newer, twin, dawn, holiday});
    EXPECT_EQ(page->events(), (QList<WBRKEvent *>{holiday, dawn, newer, older, twin, abroad, late}));
}

// Where each event's bar lies on a June 2025 page with weeks from Monday
// (cells 0 to 5 are 26 to 31 May, cell 6 is 1 June, cell 41 is 6 July): a
// day shown in the leading or trailing cells is the bar's own end; a day
// beyond them cuts the bar at the grid's edge with an open end. A timed
// event ending at midnight leaves its end day; an all-day one covers it.
TEST_F(MonthPrintTest, BarsStopAtTheGridsEdgesAndAtMidnight)
{
    const struct {
        const char *name;
        QDateTime start, end; // invalid: the all-day event of 10 to 11 June
        qint64 startNode, endNode, startMode, endMode;
    } cases[] = {
        {"FromLeadingCell", paris(QDate(2025, 5, 30), 10), paris(QDate(2025, 6, 2), 12), 4, 8, 0, 2},
        {"FromBeforeGrid", paris(QDate(2025, 5, 20), 10), paris(QDate(2025, 6, 2), 12), 0, 8, 1, 2},
        {"ToAfterGrid", paris(QDate(2025, 7, 1), 10), paris(QDate(2025, 7, 20), 12), 36, 42, 0, 1},
        {"ToMidnight", paris(QDate(2025, 6, 10), 22), paris(QDate(2025, 6, 11), 0), 15, 16, 0, 2},
        {"ToMidnightOfTrailingDay", paris(QDate(2025, 7, 5), 22), paris(QDate(2025, 7, 6), 0), 40, 41, 0, 2},
        {"AllDay", {}, {}, 15, 17, 0, 2},
    };
    QList<WBRKEvent *> events;
    for (const auto &c : cases) {
        events.append(c.start.isValid() ? timed(QString::fromLatin1(c.name), c.start, c.end)
                                        : allDay(QString::fromLatin1(c.name), QDate(2025, 6, 10), QDate(2025, 6, 11)));
    }
    auto page = controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202506", events);
    ASSERT_EQ(page->rows(), 6);
    QHash<const WBRKEvent *, const WCLKEventMonthNode *> nodes;
    for (const auto &lane : page->lanes().layout.lanes) {
        for (const WCLKEventMonthNode *node = lane.get(); node; node = node->next()) {
            if (node->eventData())
                nodes.insert(node->eventData(), node);
        }
    }
    for (qsizetype i = 0; i < events.size(); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.name);
        const WCLKEventMonthNode *node = nodes.value(events[i]);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->startNode(), c.startNode);
        EXPECT_EQ(node->endNode(), c.endNode);
        EXPECT_EQ(node->startDrawMode(), c.startMode);
        EXPECT_EQ(node->endDrawMode(), c.endMode);
    }
}

TEST_F(MonthPrintTest, PrintsOnePagePerMonthItCovers)
{
    WBRKEvent *winter = timed(QStringLiteral("Winter course"), paris(QDate(2025, 1, 30), 9), paris(QDate(2025, 3, 2), 17));
    WBRKEvent *party = timed(QStringLiteral("Party"), paris(QDate(2025, 2, 14), 20), paris(QDate(2025, 2, 14), 23));
    WCLKKeyedRecords<WBRKEvent *> keyed;
    for (WBRKEvent *event : {winter, party})
        keyed.add(event, WCLKMonthKeys(event->dtstart(), event->dtend()));
    const QStringList keys = WCLKOrderedMonthOrDayKeys(keyed.keys);
    ASSERT_EQ(keys, (QStringList{"202501", "202502", "202503"}));
    EXPECT_EQ(keyed.records.value("202502"), (QList<WBRKEvent *>{winter, party}));

    controller.showPageNumberButton()->click();
    controller.showCalendarsButton()->click();
    const QPageLayout layout = WCLKPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {36, 36, 36, 36});
    const QRectF pageRect = WCLKPageRect(layout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("months.pdf"));
    ASSERT_TRUE(WCLKWritePdf(path, layout, int(keys.size()), [&](int index, QPainter &painter) {
        auto page = controller.createMonthCanvasView(QRectF(QPointF(), pageRect.size()), keys[index],
                                                     keyed.records.value(keys[index]), index + 1);
        page->drawPage(painter);
    }, true));

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 3);
    EXPECT_EQ(pdf.pagePointSize(0).toSize(), QSize(612, 792));
    // The rendered PDF is transparent where nothing is drawn: lay it on paper.
    QImage february(612, 792, QImage::Format_RGB32);
    february.fill(Qt::white);
    QPainter(&february).drawImage(0, 0, pdf.render(1, QSize(612, 792)));
    saveGalleryImage(QStringLiteral("calendar-print-month-february"), february);
    const QColor outline(february.pixel(35, 300));
    EXPECT_LT(outline.lightness(), 250) << "the envelope outline";
    EXPECT_GT(outline.lightness(), 100) << "light grey, not black";
    EXPECT_EQ(WCLKEnvelopeOutline(QRectF(36, 36, 523, 770)), QRectF(35, 35, 525, 772));
    EXPECT_EQ(QColor(february.pixel(20, 300)), QColor(Qt::white)) << "nothing in the margin";

    // The winter course runs through the whole of February's first row in lane 0.
    auto page = controller.createMonthCanvasView(QRectF(QPointF(), pageRect.size()), "202502", {winter});
    const WCLKMonthPrintGeometry g = page->pageGeometry();
    const QPointF inBar = QPointF(g.cellRect(6).right() - 5, g.gridTop() + 12 + 3) + pageRect.topLeft();
    const QColor bar(february.pixel(inBar.toPoint()));
    EXPECT_NE(bar, QColor(Qt::white));
    EXPECT_GT(bar.lightness(), 150) << "a light bar under black text";
    EXPECT_EQ(controller.monthTitleForCalendarView(*page), WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(QDateTime(QDate(2025, 2, 15), QTime(12, 0))));
}

// A month page left to the Dates preferences starts its weeks where the
// screen month does: on the stored first day, on Monday with ISO numbering.
TEST(MonthPrintWeekStart, ThePageFollowsTheDatesPreferences)
{
    struct Case
    {
        qint64 firstDay;
        qint64 weekNumberMode;
        int location; // cell of Tuesday 1 December 2026
        int firstColumn; // Qt's weekday of the first column name
    };
    const Case cases[] = {
        {0, 0, 2, Qt::Sunday},
        {1, 0, 1, Qt::Monday},
        {6, 0, 3, Qt::Saturday},
        {3, 1, 1, Qt::Monday}, // ISO numbering begins weeks on Monday
    };
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QLocale locale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restore = qScopeGuard([&] {
        defaults.removeObjectForKey(QStringLiteral("3_FirstDay"));
        defaults.removeObjectForKey(QStringLiteral("3_WeekNumberMode"));
        QLocale::setDefault(locale);
    });
    WCLKMonthEventPrintController controller;
    for (const Case &c : cases) {
        defaults.setInteger(c.firstDay, QStringLiteral("3_FirstDay"));
        defaults.setInteger(c.weekNumberMode, QStringLiteral("3_WeekNumberMode"));
        auto page = controller.createMonthCanvasView(QRectF(0, 0, 500, 700), QStringLiteral("202612"), {});
        ASSERT_TRUE(page);
        EXPECT_EQ(page->grid().location, c.location) << c.firstDay << "/" << c.weekNumberMode;
        EXPECT_EQ(page->grid().cells[c.location], QDate(2026, 12, 1));
        EXPECT_EQ(page->grid().cells[0].dayOfWeek(), c.firstColumn);
        // The column names come from the application's own weekday names,
        // whatever language the system's locale speaks.
        const int start = c.firstColumn % 7;
        for (int column : {0, 6}) {
            EXPECT_EQ(controller.calendarViewDayNameAtIndex(*page, column), WBRKDayNameStartOnAndTag(start, column));
            EXPECT_EQ(controller.calendarViewShortDayNameAtIndex(*page, column),
                      WBRKShortDayNameStartOnAndTag(start, column));
        }
    }
    // A first weekday set by the caller wins over the preferences.
    controller.setFirstWeekday(0);
    EXPECT_EQ(controller.createMonthCanvasView(QRectF(0, 0, 500, 700), QStringLiteral("202612"), {})->grid().location, 2);
}

TEST(PrintBarPath, RoundsOnlyTheEndsAsked)
{
    const QRectF bar(10, 20, 40, 9);
    const QPointF topLeft(10.2, 20.2), topRight(49.8, 20.2), bottomRight(49.8, 28.8), middle(30, 24.5);
    struct Case
    {
        bool roundLeft, roundRight;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "left " << c.roundLeft << ", right " << c.roundRight);
        const QPainterPath path = WCLKPrintBarPath(bar, c.roundLeft, c.roundRight, 4);
        EXPECT_EQ(path.boundingRect(), bar);
        EXPECT_TRUE(path.contains(middle));
        EXPECT_EQ(path.contains(topLeft), !c.roundLeft);
        EXPECT_EQ(path.contains(topRight), !c.roundRight);
        EXPECT_EQ(path.contains(bottomRight), !c.roundRight);
        EXPECT_FALSE(path.contains(QPointF(50.5, 24.5)));
    }
}

TEST(EnvelopView, OutlinesTheLastPageOnlyWhenAsked)
{
    WCLKEnvelopView envelope(QRect(0, 0, 612, 792));
    EXPECT_EQ(envelope.lastPageFrame(), QRectF());
    auto *first = new QWidget(&envelope);
    first->setGeometry(0, 0, 10, 10);
    auto *page = new QWidget(&envelope);
    page->setGeometry(36, 36, 523, 770);
    EXPECT_EQ(WCLKEnvelopeOutline(envelope.lastPageFrame()), QRectF(35, 35, 525, 772));

    const QImage plain = envelope.grab().toImage();
    EXPECT_EQ(QColor(plain.pixel(35, 300)), QColor(Qt::white));
    envelope.setShowMargins(true);
    const QImage outlined = envelope.grab().toImage();
    const QColor line(outlined.pixel(35, 300));
    EXPECT_NE(line, QColor(Qt::white));
    EXPECT_GT(line.lightness(), 100);
}


// Each small calendar's month name is centred over its days.
TEST_F(MonthPrintTest, SmallCalendarsCentreTheirMonthNames)
{
    auto page = controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202506", {});
    controller.showCalendarsButton()->click();
    const QImage image = renderPrintPage(*page);
    // The previous month's calendar stands in (230, 28, 90, 90); its name's
    // row is the top 12 points.
    EXPECT_FALSE(hasInk(image, QRect(233, 29, 18, 10))) << "the name's left end is not at the edge";
    EXPECT_TRUE(hasInk(image, QRect(266, 29, 24, 10)));
}

TEST_F(MonthPrintTest, PageNumberIsPrintedWhenTicked)
{
    // The title band's right end, above the weekday names written from 28 down.
    const QRect corner(440, 1, 59, 26);
    auto page = controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202506", {}, 7);
    EXPECT_FALSE(hasInk(renderPrintPage(*page), corner));
    controller.showPageNumberButton()->click();
    EXPECT_TRUE(hasInk(renderPrintPage(*page), corner));
}

namespace {

class NamedCategories : public WCLKCategoryController
{
public:
    QColor colorForCategoryId(const QString &id) const override
    {
        return id == "garden" ? QColor(0, 160, 0) : QColor();
    }
    QString nameForCategoryId(const QString &id) const override
    {
        return id == "garden" ? QStringLiteral("Garden") : QString();
    }
};

} // namespace

TEST_F(MonthPrintTest, LegendShowsTheCategoriesOfThePage)
{
    NamedCategories categories;
    controller.setCategoryController(&categories);
    WBRKEvent *sowing = timed(QStringLiteral("Sowing"), paris(QDate(2025, 6, 10), 8), paris(QDate(2025, 6, 10), 9));
    sowing->setPrimaryCategoryId(QStringLiteral("garden"));
    const auto hasSwatch = [](const QImage &image) {
        for (int x = 0; x < 20; ++x) {
            for (int y = 28; y < 50; ++y) {
                const QColor c(image.pixel(x, y));
                if (c.green() > 120 && c.red() < 80 && c.blue() < 80)
                    return true;
            }
        }
        return false;
    };
    auto page = controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202506", {sowing});
    EXPECT_FALSE(hasSwatch(renderPrintPage(*page)));
    controller.showCategoriesButton()->click();
    const QImage image = renderPrintPage(*page);
    EXPECT_TRUE(hasSwatch(image)) << "the green swatch at the start of the legend";
    EXPECT_TRUE(hasInk(image, QRect(12, 28, 60, 14))) << "the category's name";
    EXPECT_EQ(page->pageGeometry().gridTop(), 130) << "the band lowers the grid";
}

// A bar's title stands 4 points in for an all-day event, 2 for a timed one,
// one line of the font size plus 2 high; a title longer than the bar keeps the
// whole characters that fit.
// While the process's debug flag is on, every line of a printed month
// frames its text rectangle in orange; off, the page has no orange at all.
TEST_F(MonthPrintTest, TheDebugFlagFramesTheTextOfEveryLine)
{
    WBRKEvent *fair = allDay(QStringLiteral("Fair"), QDate(2025, 6, 10), QDate(2025, 6, 11));
    WBRKEvent *call = timed(QStringLiteral("Call"), paris(QDate(2025, 6, 19), 9), paris(QDate(2025, 6, 19), 10));
    auto page = controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202506", {fair, call});
    // The orange pixels of the page, one bounding box per line.
    const auto orangeBoxes = [&](const QList<QRectF> &near) {
        const QImage image = renderPrintPage(*page);
        QList<QRect> boxes(near.size());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() < 220 || c.green() < 90 || c.green() > 170 || c.blue() > 60)
                    continue;
                for (int k = 0; k < near.size(); ++k) {
                    if (near[k].adjusted(-2, -2, 2, 2).contains(QPointF(x + 0.5, y + 0.5)))
                        boxes[k] |= QRect(x, y, 1, 1);
                }
            }
        }
        return boxes;
    };
    QList<QRectF> expected;
    const WCLKMonthPrintGeometry g = page->pageGeometry();
    for (std::size_t lane = 0; lane < page->lanes().layout.lanes.size(); ++lane) {
        for (const WCLKEventMonthNode *node = page->lanes().layout.lanes[lane].get(); node; node = node->next()) {
            if (!node->eventData())
                continue;
            for (const WCLKMonthPrintPiece &piece :
                 g.pieces(node->startNode(), node->endNode(), int(lane), node->startDrawMode(), node->endDrawMode()))
                expected << WCLKMonthPrintTextRect(piece.rect, node->eventData()->allDay(), page->fontSize());
        }
    }
    ASSERT_EQ(expected.size(), 2);
    const auto restore = qScopeGuard([] { platform::setDebugEnabled(false); });
    platform::setDebugEnabled(false);
    for (const QRect &box : orangeBoxes(expected))
        EXPECT_TRUE(box.isEmpty());
    platform::setDebugEnabled(true);
    const QList<QRect> boxes = orangeBoxes(expected);
    saveGalleryImage(QStringLiteral("calendar-print-month-debug-frames"), renderPrintPage(*page));
    for (int k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        const QRectF want = expected[k];
        EXPECT_NEAR(boxes[k].left(), want.left(), 1);
        EXPECT_NEAR(boxes[k].right() + 1, want.right(), 1);
        EXPECT_NEAR(boxes[k].top(), want.top(), 1);
        EXPECT_NEAR(boxes[k].bottom() + 1, want.bottom(), 1);
    }
}

TEST(MonthPrintBarText, TitleRectangleAndTheCharactersThatFit)
{
    const QRectF piece(356, 52, 144, 10);
    struct RectCase {
        bool allDay;
        int fontSize;
        QRectF expected;
    } rects[] = {
        {true, 8, QRectF(360, 51, 140, 10)},
        {false, 8, QRectF(358, 51, 142, 10)},
        {false, 6, QRectF(358, 53, 142, 8)},
    };
    for (const RectCase &c : rects)
        EXPECT_EQ(WCLKMonthPrintTextRect(piece, c.allDay, c.fontSize), c.expected) << c.allDay << " " << c.fontSize;

    const QFontMetricsF metrics(WCLKPrintSystemFont(8));
    const QString title = QStringLiteral("Winter fair");
    const qreal upToF = metrics.horizontalAdvance(QStringLiteral("Winter f"));
    EXPECT_EQ(WCLKFittingByCharacters(title, metrics, 1000), title);
    EXPECT_EQ(WCLKFittingByCharacters(title, metrics, upToF), QStringLiteral("Winter f"));
    EXPECT_EQ(WCLKFittingByCharacters(title, metrics, upToF - 0.5), QStringLiteral("Winter "));
    EXPECT_EQ(WCLKFittingByCharacters(title, metrics, 0), QString());
    // A letter and its combining accent stay together.
    const QString accented = QStringLiteral("Fe\u0301te");
    const qreal upToAccent = metrics.horizontalAdvance(QStringLiteral("Fe\u0301"));
    EXPECT_EQ(WCLKFittingByCharacters(accented, metrics, upToAccent), QStringLiteral("Fe\u0301"));
}

namespace {

class MonthPrintStoreCategories : public WCLKCategoryController
{
public:
    QColor colorForCategoryId(const QString &id) const override
    {
        return id == "garden" ? QColor(0, 160, 0) : id == "attic" ? QColor(160, 0, 0) : id == "bees" ? QColor(200, 160, 0) : QColor();
    }
    QString nameForCategoryId(const QString &id) const override
    {
        return id == "garden" ? QStringLiteral("Garden")
            : id == "attic"   ? QStringLiteral("Attic")
            : id == "bees"    ? QStringLiteral("bees")
                              : QString();
    }
    QString noneCategoryName() const override { return QStringLiteral("Unfiled"); }
    QColor noneCategoryColor() const override { return QColor(90, 90, 90); }
};

} // namespace

// The legend names the store's own "No Category" when no event of the page
// has a category, the page without events included; otherwise only the
// events' categories, by name as written (capitals before small letters).
TEST_F(MonthPrintTest, LegendNamesTheStoresNoCategoryOnlyWhenNoEventHasOne)
{
    MonthPrintStoreCategories categories;
    const QDate day(2025, 6, 10);
    WBRKEvent *plain = timed(QStringLiteral("Plain"), paris(day, 8), paris(day, 9));
    WBRKEvent *unknown = timed(QStringLiteral("Unknown"), paris(day, 9), paris(day, 10));
    unknown->setPrimaryCategoryId(QStringLiteral("cellar")); // names no category
    WBRKEvent *garden = timed(QStringLiteral("Sowing"), paris(day, 10), paris(day, 11));
    garden->setPrimaryCategoryId(QStringLiteral("garden"));
    WBRKEvent *attic = timed(QStringLiteral("Boxes"), paris(day, 11), paris(day, 12));
    attic->setPrimaryCategoryId(QStringLiteral("attic"));
    WBRKEvent *hive = timed(QStringLiteral("Hive"), paris(day, 12), paris(day, 13));
    hive->setPrimaryCategoryId(QStringLiteral("bees"));
    const WCLKLegendEntry unfiled{QStringLiteral("Unfiled"), QColor(90, 90, 90)};
    struct Case {
        const char *what;
        QList<WBRKEvent *> events;
        QList<WCLKLegendEntry> expected;
    } cases[] = {
        {"no events", {}, {unfiled}},
        {"no event with a category", {plain, unknown}, {unfiled}},
        {"categories and none", {garden, plain, attic, garden},
         {{QStringLiteral("Attic"), QColor(160, 0, 0)}, {QStringLiteral("Garden"), QColor(0, 160, 0)}}},
        {"names as written", {hive, garden},
         {{QStringLiteral("Garden"), QColor(0, 160, 0)}, {QStringLiteral("bees"), QColor(200, 160, 0)}}},
    };
    // In a language whose collation would put "bees" first as well.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    for (const Case &c : cases)
        EXPECT_EQ(WCLKPrintLegendEntries(c.events, &categories, true), c.expected) << c.what;
    // Card pages never list "No Category"; without a store nothing is listed.
    EXPECT_TRUE(WCLKPrintLegendEntries({plain}, &categories, false).isEmpty());
    EXPECT_TRUE(WCLKPrintLegendEntries({garden}, nullptr, true).isEmpty());
}

// Today is the day the program's time zone (Paris here) has at the
// clock's moment: shaded on its month's page only, never as a trailing day
// of the month before. Weeks from Monday: 1 July 2025 is cell 1 of July,
// 15 June cell 20 of June.
TEST_F(MonthPrintTest, TodayIsTheProgramsDayShadedOnItsOwnMonth)
{
    const struct {
        const char *now; // UTC
        int june, july;  // today's cell on each page, -1 none
    } cases[] = {
        {"2025-06-30T23:30:00Z", -1, 1},
        {"2025-06-15T10:00:00Z", 20, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now);
        const QDateTime now = QDateTime::fromString(QString::fromLatin1(c.now), Qt::ISODate);
        controller.setClock([now] { return now; });
        EXPECT_EQ(controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202506", {})->highlightedTag(), c.june);
        EXPECT_EQ(controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202507", {})->highlightedTag(), c.july);
    }
}

// A page without a data source draws no week rows, and loading it says why;
// its month style gives it the rows its month needs.
TEST_F(MonthPrintTest, APageWithoutADataSourceHasNoWeekRows)
{
    WCLKEventCalendarMonthlyPrintView bare(QRectF(0, 0, 500, 700));
    bare.setCalendarDate(QDate(2025, 6, 1), 1);
    {
        WarningCapture capture;
        bare.reloadMonthlyView();
        EXPECT_EQ(capture.warnings,
                  QStringList{QStringLiteral("*** Error in WCLKEventCalendarMonthlyPrintView, no data source provided ***")});
    }
    EXPECT_EQ(bare.rows(), 0);
    const QImage image = renderPrintPage(bare);
    EXPECT_FALSE(hasInk(image, QRect(2, 60, 60, 600))) << "no day numbers, no rules inside the grid";
    auto page = controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202506", {});
    EXPECT_EQ(page->rows(), 6);
}

// Each text is written from the top of the rectangle it is drawn in: the
// title from the top of its band, the weekday names and day numbers from the
// top of their 12-point rows, and in a small calendar the month's name and
// its days (white on the month's black shape) from the top of their boxes.
TEST_F(MonthPrintTest, TextsAreWrittenFromTheTopOfTheirRectangles)
{
    auto page = controller.createMonthCanvasView(QRectF(0, 0, 500, 700), "202506", {});
    const QImage plain = renderPrintPage(*page);
    // The title in (0, 1, 500, 28): its capitals a few points below the band's top.
    const int title = firstInkRow(plain, QRect(0, 0, 200, 28));
    EXPECT_GE(title, 1);
    EXPECT_LE(title, 6) << "written from the top, not the middle, of its band";
    // The weekday names in (i × 71 - 1, 28, 71, 12), above the rule at 39.
    const int names = firstInkRow(plain, QRect(0, 28, 500, 11));
    EXPECT_GE(names, 28);
    EXPECT_LE(names, 30);
    // Monday 2 June in the second row's first cell: rows of 110 points
    // from 40, the rule above it at 149.
    const int day = firstInkRow(plain, QRect(2, 150, 69, 12));
    EXPECT_GE(day, 150);
    EXPECT_LE(day, 152);

    controller.showCalendarsButton()->click();
    const QImage band = renderPrintPage(*page);
    // June's calendar in (320, 28, 90, 90): its name in (323, 28, 90, 12).
    const int name = firstInkRow(band, QRect(323, 28, 84, 12));
    EXPECT_GE(name, 28);
    EXPECT_LE(name, 30);
    // Its 1st, a Sunday, in (395, 45, 12, 12) on the black shape from 43 down.
    const int first = firstInkRow(band, QRect(397, 45, 8, 12), true);
    EXPECT_GE(first, 45);
    EXPECT_LE(first, 47);
}
