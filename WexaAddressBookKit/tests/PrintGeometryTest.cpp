// The measures of contact printing: units, papers, envelopes, label sheets,
// list column widths and the dealing of card entries.

#include "WABKPrintGeometry.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace WABKPrintGeometry;

TEST(PrintGeometry, MarginUnitsRoundTrip)
{
    using U = MarginUnit;
    struct Case {
        double value;
        U from, to;
        double expected;
    } cases[] = {
        {72, U::Points, U::Centimetres, 2.54}, {2.54, U::Centimetres, U::Points, 72}, {72, U::Points, U::Inches, 1},
        {1, U::Inches, U::Centimetres, 2.54},  {2.54, U::Centimetres, U::Inches, 1},  {10, U::Points, U::Points, 10},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(convertMargin(c.value, c.from, c.to), c.expected, 1e-6) << c.value;
    EXPECT_NEAR(convertMargin(convertMargin(72, U::Points, U::Centimetres), U::Centimetres, U::Points), 72, 1e-6);
}

TEST(PrintGeometry, PapersAndMargins)
{
    ASSERT_EQ(standardPapers().size(), 8);
    EXPECT_EQ(pageSizeForPaperName(QStringLiteral("iso-a4"))->id(), QPageSize::A4);
    EXPECT_EQ(pageSizeForPaperName(QStringLiteral("na-letter"))->id(), QPageSize::Letter);
    EXPECT_FALSE(pageSizeForPaperName(QStringLiteral("iso-a3")).has_value());
    EXPECT_EQ(paperIndexForName(QStringLiteral("iso-a4")), 2);
    EXPECT_EQ(paperIndexForName(QStringLiteral("unknown")), 0);

    PrintInfo info;
    EXPECT_NEAR(info.paperSize().width(), 595.3, 0.5);
    // 300 + 300 points do not fit on 595: refused, the old margins stay.
    EXPECT_FALSE(info.setMargins(QMarginsF(300, 36, 300, 36)));
    EXPECT_EQ(info.margins(), QMarginsF(36, 36, 36, 36));
    EXPECT_FALSE(info.setMargins(QMarginsF(10, 500, 10, 400)));
    EXPECT_FALSE(info.setMargins(QMarginsF(-1, 0, 0, 0)));
    EXPECT_TRUE(info.setMargins(QMarginsF(20, 30, 40, 50)));
    EXPECT_EQ(info.printableRect().topLeft(), QPointF(20, 30));
}

TEST(PrintGeometry, CentringOffsets)
{
    const QSizeF area(500, 700);
    struct Case
    {
        QSizeF content;
        bool horizontally, vertically;
        QPointF offset;
    } cases[] = {
        {{300, 100}, false, false, {0, 0}},
        {{300, 100}, true, false, {100, 0}},
        {{300, 100}, false, true, {0, 300}},
        {{300, 100}, true, true, {100, 300}},
        {{500, 700}, true, true, {0, 0}},   // fills the area
        {{600, 900}, true, true, {0, 0}},   // larger than the area: from the top left
        {{600, 100}, true, true, {0, 300}}, // too wide only
    };
    for (const Case &c : cases)
        EXPECT_EQ(centringOffset(c.content, area, c.horizontally, c.vertically), c.offset)
            << c.content.width() << "x" << c.content.height() << " " << c.horizontally << c.vertically;
}

TEST(PrintGeometry, CustomPapersAreCheckedAndEmptyWhenAbsent)
{
    EXPECT_TRUE(customPapers().isEmpty());
    const QVariantMap plist = {
        {QStringLiteral("Card"), QVariantMap{{"width", 300}, {"height", 200}, {"left", 10}, {"right", 10}, {"top", 5}, {"bottom", 5}}},
        {QStringLiteral("Broken"), QVariantMap{{"width", 100}, {"height", 100}, {"left", 60}, {"right", 60}}},
        {QStringLiteral("Empty"), QVariantMap{{"width", 0}, {"height", 100}}},
    };
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pelmora");
    QDir().mkpath(dir);
    ASSERT_TRUE(platform::PropertyList::writeFile(dir + QStringLiteral("/CustomPapers.plist"), plist, platform::PlistFormat::Xml));
    const QList<CustomPaper> papers = customPapers();
    QFile::remove(dir + QStringLiteral("/CustomPapers.plist"));
    ASSERT_EQ(papers.size(), 1);
    EXPECT_EQ(papers[0].name, QStringLiteral("Card"));
    EXPECT_EQ(papers[0].size, QSizeF(300, 200));
    EXPECT_EQ(papers[0].margins, QMarginsF(10, 5, 10, 5));
}

TEST(PrintGeometry, EnvelopeDefaultsInMillimetresAndPoints)
{
    const EnvelopeBlocks mm = defaultEnvelopeBlocks(220, 110, 1);
    EXPECT_EQ(mm.sender, QRectF(5, 5, 132, 33));
    EXPECT_EQ(mm.recipient, QRectF(77, 44, 110, 55));
    // The 110 x 220 entry of the examples, width 110.
    const EnvelopeBlocks narrow = defaultEnvelopeBlocks(110, 220, 1);
    EXPECT_DOUBLE_EQ(narrow.sender.width(), 66);
    EXPECT_DOUBLE_EQ(narrow.sender.height(), 66);
    EXPECT_DOUBLE_EQ(narrow.recipient.width(), 55);
    EXPECT_DOUBLE_EQ(narrow.recipient.height(), 110);
    EXPECT_DOUBLE_EQ(narrow.recipient.top(), 88);
    EXPECT_DOUBLE_EQ(narrow.recipient.left(), 38.5);
    EXPECT_NEAR(convertEnvelopeUnits(110, 1, 0), 311.81, 0.005);
    EXPECT_NEAR(convertEnvelopeUnits(220, 1, 0), 623.62, 0.005);
    EXPECT_DOUBLE_EQ(defaultEnvelopeBlocks(311.81, 623.62, 0).sender.left(), 14.17322826385498);
    EXPECT_DOUBLE_EQ(defaultEnvelopeBlocks(4, 9, 2).sender.top(), 0.19685038924217224);
    // Frames: a quarter turn swaps the sides.
    EXPECT_NEAR(envelopeFrameSize(110, 220, 1, 0).width(), 311.81, 0.005);
    EXPECT_NEAR(envelopeFrameSize(110, 220, 1, 1).width(), 623.62, 0.005);
    EXPECT_EQ(envelopeFrameSize(9.5, 4.125, 2, 3), QSizeF(297, 684));
    int r = 0;
    for (int i = 0; i < 4; ++i)
        r = rotateClockwise(r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(rotateCounterClockwise(0), 3);
    EXPECT_EQ(collapseBlankLines(QStringLiteral("a\n\nb\n\n\nc")), QStringLiteral("a\nb\n\nc"));
}

TEST(PrintGeometry, LabelFramesAndPageCounts)
{
    LabelLayout mm;
    mm.units = 1;
    mm.paperWidth = 210, mm.paperHeight = 297;
    mm.top = mm.bottom = mm.left = mm.right = 10;
    mm.columns = 3, mm.rows = 8;
    const LabelGrid g = labelGrid(mm);
    EXPECT_NEAR(g.frame.x(), 28.3464566929, 1e-9);
    EXPECT_NEAR(g.frame.y(), 28.3464566929, 1e-9);
    EXPECT_NEAR(g.frame.width(), 538.5826771651, 1e-6);
    EXPECT_NEAR(g.frame.height(), 785.19685039333, 1e-6);
    EXPECT_NEAR(g.labelSize().width(), 179.53, 0.01);
    EXPECT_NEAR(g.labelSize().height(), 98.15, 0.01);
    EXPECT_NEAR(g.cell(4).x(), g.frame.x() + g.labelSize().width(), 1e-9); // second row, middle
    EXPECT_NEAR(g.cell(4).y(), g.frame.y() + g.labelSize().height(), 1e-9);

    LabelLayout in = mm;
    in.units = 2;
    in.paperWidth = 8.5, in.paperHeight = 11;
    in.top = in.bottom = in.left = in.right = 0.5;
    EXPECT_EQ(labelGrid(in).frame, QRectF(36, 36, 540, 720));
    LabelLayout pts = in;
    pts.units = 7; // unknown units are points
    EXPECT_EQ(labelGrid(pts).frame, QRectF(0.5, 0.5, 7.5, 10));

    LabelLayout one = mm;
    one.columns = 1, one.rows = 1;
    struct Case {
        const LabelLayout *layout;
        int labels, pages;
    } cases[] = {{&mm, 3, 1}, {&mm, 24, 1}, {&mm, 25, 2}, {&mm, 0, 1}, {&one, 11, 11}, {&one, 3, 3}};
    for (const Case &c : cases)
        EXPECT_EQ(labelPageCount(c.labels, *c.layout), c.pages) << c.labels;

    LabelLayout three = mm;
    three.columns = 3, three.rows = 10;
    const QStringList texts = labelTexts({QStringLiteral("A"), QStringLiteral("B")}, true, three);
    EXPECT_EQ(texts.size(), 60);
    EXPECT_EQ(texts.count(QStringLiteral("A")), 30);
    EXPECT_EQ(labelTexts({}, false, three), QStringList{QStringLiteral("*** Contact not printable ***")});
}

TEST(PrintGeometry, LabelCatalogueDropsLayoutsThatCannotBeDivided)
{
    const auto layout = [](double cols, double rows, double left) {
        return QVariantMap{{"ABLayoutName", "x"},  {"ABUnits", 1},       {"ABPaperWidth", 210}, {"ABPaperHeight", 297},
                           {"ABLeftMargin", left}, {"ABRightMargin", 5}, {"ABColumnCount", cols}, {"ABRowCount", rows}};
    };
    const QVariantList plist = {
        QVariantMap{{"ABSectionName", "Good"}, {"ABMetrics", QVariantList{layout(3, 8, 5), layout(0, 8, 5), layout(3, 0, 5)}}},
        QVariantMap{{"ABSectionName", "Bad"}, {"ABMetrics", QVariantList{layout(2, 2, 205)}}},
    };
    const auto catalogue = labelCatalogue(plist);
    ASSERT_EQ(catalogue.size(), 1);
    EXPECT_EQ(catalogue[0].first, QStringLiteral("Good"));
    EXPECT_EQ(catalogue[0].second.size(), 1);
    // The library's own catalogue loads, every layout divisible.
    const auto own = labelCatalogue();
    ASSERT_FALSE(own.isEmpty());
    for (const auto &[section, layouts] : own)
        for (const LabelLayout &l : layouts)
            EXPECT_TRUE(l.isValid()) << l.name.toStdString();
}

TEST(PrintGeometry, ListWidthRedistribution)
{
    struct Case {
        const char *name;
        QList<int> widths;
        QList<bool> locks;
        int index, width;
        bool accepted;
        QList<int> expected;
    } cases[] = {
        {"first to 40", {30, 30, 20, 20}, {false, false, false, false}, 0, 40, true, {40, 25, 17, 18}},
        {"second locked", {30, 30, 20, 20}, {false, true, false, false}, 0, 40, true, {40, 30, 15, 15}},
        {"middle to 10", {30, 30, 20, 20}, {false, false, false, false}, 2, 10, true, {35, 33, 10, 22}},
        {"out of range", {30, 30, 20, 20}, {false, false, false, false}, 0, 100, false, {30, 30, 20, 20}},
        {"others locked", {30, 30, 20, 20}, {false, true, true, true}, 0, 40, false, {30, 30, 20, 20}},
        {"others empty", {100, 0}, {false, false}, 0, 50, false, {100, 0}},
        {"single column", {100}, {false}, 0, 50, false, {100}},
    };
    for (const Case &c : cases) {
        ListColumns columns;
        for (int i = 0; i < c.widths.size(); ++i)
            columns.properties << QString::number(i);
        columns.widths = c.widths;
        columns.locks = c.locks;
        EXPECT_EQ(columns.setWidth(c.index, c.width), c.accepted) << c.name;
        EXPECT_EQ(columns.widths, c.expected) << c.name;
        if (c.accepted) {
            EXPECT_EQ(columns.total(), 100) << c.name;
        }
    }
}

TEST(PrintGeometry, ListColumnsStayConsistent)
{
    ListColumns columns = defaultListColumns();
    columns.append(QStringLiteral("x"));
    EXPECT_EQ(columns.widths, (QList<int>{27, 27, 18, 18, 10}));
    columns.removeAt(0);
    EXPECT_EQ(columns.widths, (QList<int>{27, 18, 18, 10}));
    EXPECT_TRUE(columns.isConsistent());

    columns.locks[1] = true;
    columns.setAll({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_TRUE(columns.isConsistent());
    EXPECT_EQ(columns.widths, (QList<int>{34, 33, 33}));
    EXPECT_EQ(columns.locks, (QList<bool>{false, false, false}));
    columns.clear();
    EXPECT_EQ(columns.count(), 0);
    EXPECT_TRUE(columns.isConsistent());
    columns.append(QStringLiteral("first"));
    EXPECT_EQ(columns.widths, QList<int>{100});
}

TEST(PrintGeometry, CardEntriesDealing)
{
    // Five phones, primary fourth: left primary, first, third; right second, fifth.
    EXPECT_EQ(twoColumnRows(5, 3), (QList<QPair<int, int>>{{3, 1}, {0, 4}, {2, -1}}));
    EXPECT_EQ(twoColumnRows(1, 0), (QList<QPair<int, int>>{{0, -1}}));
    EXPECT_EQ(twoColumnRows(4, 0), (QList<QPair<int, int>>{{0, 1}, {2, 3}}));
    EXPECT_TRUE(twoColumnRows(0, 0).isEmpty());
    EXPECT_EQ(singleColumnOrder(4, 2), (QList<int>{2, 0, 1, 3}));
    EXPECT_EQ(singleColumnOrder(3, -1), (QList<int>{0, 1, 2}));
}
