#include "WCLKPrintKeys.h"
#include "WCLKPrintPageSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

struct UnitCase
{
    double value;
    WCLKMarginUnit from;
    WCLKMarginUnit to;
    double expected;
};

} // namespace

TEST(PrintPageSettings, ConvertsMarginUnits)
{
    const UnitCase cases[] = {
        {5, WCLKMarginUnit::Centimeters, WCLKMarginUnit::Points, 141.73228},
        {72, WCLKMarginUnit::Points, WCLKMarginUnit::Inches, 1},
        {1, WCLKMarginUnit::Inches, WCLKMarginUnit::Centimeters, 2.54},
        {2, WCLKMarginUnit::Centimeters, WCLKMarginUnit::Points, 56.69291},
        {36, WCLKMarginUnit::Points, WCLKMarginUnit::Centimeters, 1.27},
        {1, WCLKMarginUnit::Centimeters, WCLKMarginUnit::Inches, 0.393700787},
        {13, WCLKMarginUnit::Points, WCLKMarginUnit::Points, 13},
    };
    for (const UnitCase &c : cases) {
        EXPECT_NEAR(WCLKConvertMargin(c.value, c.from, c.to), c.expected, 1e-4)
            << c.value << " " << WCLKMarginUnitTitle(c.from).toStdString() << " to "
            << WCLKMarginUnitTitle(c.to).toStdString();
    }
    EXPECT_EQ(WCLKMarginUnitFromTitle(QStringLiteral("cm")), WCLKMarginUnit::Centimeters);
    EXPECT_FALSE(WCLKMarginUnitFromTitle(QStringLiteral("mm")).has_value());
}

TEST(PrintPageSettings, NamedPapersMapToPageSizes)
{
    QStringList titles;
    for (const WCLKNamedPaper &paper : WCLKNamedPapers())
        titles.append(paper.title);
    EXPECT_EQ(titles, (QStringList{"US Letter", "US Legal", "A4", "A5", "Folio", "Ledger", "Tabloid", "Executive"}));

    const auto a4 = WCLKPaperWithTitle(QStringLiteral("A4"));
    ASSERT_TRUE(a4.has_value());
    EXPECT_EQ(a4->name, "iso-a4");
    EXPECT_EQ(QPageSize(a4->sizeId).sizePoints(), QSize(595, 842));
    EXPECT_EQ(WCLKPaperWithName(QStringLiteral("na-letter"))->sizeId, QPageSize::Letter);
    EXPECT_EQ(WCLKPaperNameOfSize(QPageSize(QPageSize::Letter)), "na-letter");
    EXPECT_TRUE(WCLKPaperNameOfSize(QPageSize(QPageSize::B5)).isEmpty());
    EXPECT_FALSE(WCLKPaperWithTitle(QStringLiteral("Napkin")).has_value());
}

TEST(PrintPageSettings, MarginCheckRefusesWhatDoesNotFit)
{
    const QSizeF letter(612, 792);
    struct Case
    {
        QMarginsF margins;
        WCLKMarginFault fault;
    };
    const Case cases[] = {
        {{36, 36, 36, 36}, WCLKMarginFault::None},
        {{306, 0, 305, 0}, WCLKMarginFault::None},
        {{306, 0, 306, 0}, WCLKMarginFault::TooWide},   // adds up to the width
        {{0, 400, 0, 392}, WCLKMarginFault::TooHigh},   // adds up to the height
        {{0, 0, 700, 0}, WCLKMarginFault::TooWide},     // the right side alone
        {{0, 0, 0, 800}, WCLKMarginFault::TooHigh},     // the bottom side alone
        {{-1, 0, 0, 0}, WCLKMarginFault::Negative},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WCLKCheckMargins(letter, c.margins), c.fault)
            << c.margins.left() << "," << c.margins.top() << "," << c.margins.right() << "," << c.margins.bottom();
    }
    EXPECT_FALSE(WCLKMarginFaultText(WCLKMarginFault::TooWide).isEmpty());

    // A refused set leaves the layout as it was.
    QPageLayout layout = WCLKPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {36, 36, 36, 36});
    EXPECT_EQ(WCLKApplyMargins(layout, {0, 0, 0, 800}), WCLKMarginFault::TooHigh);
    EXPECT_EQ(layout.margins(QPageLayout::Point), QMarginsF(36, 36, 36, 36));
    EXPECT_EQ(WCLKPageRect(layout), QRectF(36, 36, 540, 720));
}

TEST(PrintPageSettings, ClampedTemplateMarginsNeverGiveANegativePage)
{
    const QSizeF a5(420, 595);
    const QMarginsF clamped = WCLKClampMargins(a5, {400, -5, 200, 100});
    EXPECT_EQ(WCLKCheckMargins(a5, clamped), WCLKMarginFault::None);
    EXPECT_EQ(clamped.top(), 0);
    EXPECT_EQ(clamped.bottom(), 100);
    EXPECT_NEAR(clamped.left() + clamped.right(), 419, 1e-9);
    EXPECT_NEAR(clamped.left(), 2 * clamped.right(), 1e-9); // proportions kept
    // Margins that fit stay as they are.
    EXPECT_EQ(WCLKClampMargins(a5, {10, 20, 30, 40}), QMarginsF(10, 20, 30, 40));
}

TEST(PrintPageSettings, LandscapeSwapsThePaper)
{
    const QPageLayout layout = WCLKPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, {10, 20, 30, 40});
    EXPECT_EQ(WCLKPaperSize(layout), QSizeF(842, 595));
    EXPECT_EQ(WCLKPageRect(layout), QRectF(10, 20, 802, 535));
}

TEST(PrintPageSettings, ReadsTheUserCustomPapers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("custompapers.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"Card": {"width": 288, "height": 432, "left": 9, "right": 10, "top": 11, "bottom": 12},
                   "Broken": {"width": 0, "height": 100}})");
    file.close();
    const QList<WCLKCustomPaper> papers = WCLKReadCustomPapers(path);
    ASSERT_EQ(papers.size(), 1);
    EXPECT_EQ(papers[0].title, "Card");
    EXPECT_EQ(papers[0].size, QSizeF(288, 432));
    EXPECT_EQ(papers[0].margins, QMarginsF(9, 11, 10, 12));
    EXPECT_TRUE(WCLKReadCustomPapers(dir.filePath(QStringLiteral("missing.json"))).isEmpty());
}

namespace {

QDateTime at(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Paris"));
}

} // namespace

TEST(PrintKeys, MonthKeysCoverEveryMonthOfAnEvent)
{
    struct Case
    {
        QDateTime start, end;
        QStringList keys;
    };
    const Case cases[] = {
        {at(2025, 1, 30), at(2025, 3, 2), {"202501", "202502", "202503"}},
        {at(2025, 12, 31, 22), at(2026, 1, 1, 1), {"202512", "202601"}},
        {at(2025, 6, 3), QDateTime(), {"202506"}},            // no end: keyed by its start
        {at(2025, 6, 3), at(2025, 5, 1), {"202506"}},         // end before start
        {QDateTime(), at(2025, 6, 3), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WCLKMonthKeys(c.start, c.end), c.keys) << c.start.toString().toStdString();
}

TEST(PrintKeys, WeekKeys)
{
    struct Case
    {
        QDate date;
        QString key;
    };
    const Case cases[] = {
        {QDate(2021, 1, 1), "532020"}, // belongs to the previous year's week 53
        {QDate(2022, 1, 1), "522021"},
        {QDate(2024, 12, 30), "12025"}, // a December day in next year's week 1
        {QDate(2025, 1, 6), "22025"},
        {QDate(2025, 3, 3), "102025"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WCLKWeekKey(c.date), c.key) << c.date.toString().toStdString();

    EXPECT_EQ(WCLKOrderedWeekKeys({"102025", "22025", "522024", "12025"}),
              (QStringList{"522024", "12025", "22025", "102025"}));
    for (const Case &c : cases) {
        int year = 0;
        const QDate monday = WCLKDateOfWeekKey(c.key);
        EXPECT_EQ(monday.dayOfWeek(), 1) << c.key.toStdString();
        EXPECT_EQ(WCLKWeekKey(monday), c.key);
        EXPECT_EQ(monday.weekNumber(&year), c.date.weekNumber());
    }
    EXPECT_FALSE(WCLKDateOfWeekKey(QStringLiteral("532025")).isValid()); // 2025 has 52 weeks

    // Weeks from Sunday: the week of 27 December 2026 holds 1 January and is
    // week 1 of 2027, so 2026 has no week 53 page.
    EXPECT_EQ(WCLKWeekKey(QDate(2026, 12, 28), 0), "12027");
    EXPECT_EQ(WCLKWeekKey(QDate(2027, 1, 3), 0), "22027");
    EXPECT_EQ(WCLKDateOfWeekKey(QStringLiteral("12027"), 0), QDate(2026, 12, 27));
    EXPECT_FALSE(WCLKDateOfWeekKey(QStringLiteral("532026"), 0).isValid());
}

TEST(PrintKeys, NightEventAcrossAWeekBoundary)
{
    // Sunday 22:00 to Monday 01:00: two days, two ISO weeks.
    const QDateTime start = at(2025, 1, 5, 22), end = at(2025, 1, 6, 1);
    EXPECT_EQ(WCLKDayKeys(start, end), (QStringList{"20250105", "20250106"}));
    EXPECT_EQ(WCLKWeekKeys(start, end), (QStringList{"12025", "22025"}));
    // The same hours inside a week give one week.
    EXPECT_EQ(WCLKWeekKeys(at(2025, 1, 7, 22), at(2025, 1, 8, 1)), QStringList{"22025"});
    // Three weeks long: every week on the way.
    EXPECT_EQ(WCLKWeekKeys(at(2025, 1, 3), at(2025, 1, 20)), (QStringList{"12025", "22025", "32025", "42025"}));
}

// An event that ends at midnight holds nothing of the day that midnight
// opens: no day, week or month is keyed for it.
TEST(PrintKeys, AnEndAtMidnightClosesTheDayBefore)
{
    struct Case
    {
        QDateTime start, end;
        QStringList days, weeks, months;
    };
    const Case cases[] = {
        // Sunday 30 November 22:00 to Monday 1 December 00:00.
        {at(2025, 11, 30, 22), at(2025, 12, 1, 0), {"20251130"}, {"482025"}, {"202511"}},
        // Two whole days, Saturday 00:00 to Monday 00:00.
        {at(2025, 1, 4, 0), at(2025, 1, 6, 0), {"20250104", "20250105"}, {"12025"}, {"202501"}},
        // One minute past midnight still reaches the next day.
        {at(2025, 11, 30, 22), at(2025, 12, 1, 0, 1), {"20251130", "20251201"}, {"482025", "492025"}, {"202511", "202512"}},
        // A moment at midnight keeps its own day.
        {at(2025, 12, 1, 0), at(2025, 12, 1, 0), {"20251201"}, {"492025"}, {"202512"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.toString().toStdString() + " to " + c.end.toString().toStdString());
        EXPECT_EQ(WCLKDayKeys(c.start, c.end), c.days);
        EXPECT_EQ(WCLKWeekKeys(c.start, c.end), c.weeks);
        EXPECT_EQ(WCLKMonthKeys(c.start, c.end), c.months);
    }
}

TEST(PrintKeys, KeyedRecordsKeepOrderAndAddOnce)
{
    WCLKKeyedRecords<int> keyed;
    keyed.add(1, WCLKMonthKeys(at(2025, 3, 1), at(2025, 3, 5)));
    keyed.add(2, WCLKMonthKeys(at(2025, 1, 30), at(2025, 3, 2)));
    keyed.add(2, {"202503"});
    EXPECT_EQ(WCLKOrderedMonthOrDayKeys(keyed.keys), (QStringList{"202501", "202502", "202503"}));
    EXPECT_EQ(keyed.records.value("202503"), (QList<int>{1, 2}));
    EXPECT_EQ(keyed.records.value("202502"), QList<int>{2});
}
