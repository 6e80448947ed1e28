// Templated list pages and their list blocks.

#include "PrintTestSupport.h"
#include "WEKListView.h"
#include "WEKPrinting.h"
#include "WEKTemplatedCanvas.h"
#include "WEKTextBlock.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QVariantMap textBlock(const QString &text, qreal y)
{
    return *WEKTextBlock::defaultTextBlockWithString(text, QRectF(10, y, 200, 30));
}

QVariantMap line(const QStringList &values)
{
    QVariantList entries;
    for (const QString &v : values)
        entries.append(QVariantMap{{QStringLiteral("WEKkListLineDataEntryvalue"), v}});
    return {{QStringLiteral("WEKkListLineDataEntries"), entries}};
}

QVariantList lines(int count, const QString &prefix)
{
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out.append(line({QStringLiteral("%1 %2").arg(prefix).arg(i), QString::number(i)}));
    return out;
}

QVariantList twoColumns()
{
    return {QVariantMap{{QStringLiteral("blockListColumnSizeInPercent"), 60},
                        {QStringLiteral("blockListColumnName"), QStringLiteral("Item")},
                        {QStringLiteral("blockListColumnHeaderAlign"), 0}},
            QVariantMap{{QStringLiteral("blockListColumnSizeInPercent"), 40},
                        {QStringLiteral("blockListColumnName"), QStringLiteral("Qty")}}};
}

// A list block whose frame holds `capacity` text lines of the test font.
QVariantMap listBlock(const QVariantList &data, int capacity, const QVariantMap &extra = {},
                      const QVariantList &endData = {})
{
    const qreal lh = WEKText::heightForWidth(QStringLiteral("A"), testFont(), 500) + 4;
    QVariantMap configuration{{QStringLiteral("blockfont"), testFont()},
                              {QStringLiteral("blockOriginX"), 10.0},
                              {QStringLiteral("blockOriginY"), 60.0},
                              {QStringLiteral("blockWidth"), 300.0},
                              {QStringLiteral("blockHeight"), lh * capacity + 0.5}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        configuration.insert(it.key(), it.value());
    return {{QStringLiteral("blocktype"), 4},
            {QStringLiteral("blockListConfiguration"), configuration},
            {QStringLiteral("blockListColumns"), twoColumns()},
            {QStringLiteral("blockListData"), data},
            {QStringLiteral("blockListEndColumns"), twoColumns()},
            {QStringLiteral("blockListEndData"), endData}};
}

QVariantMap paper(const QVariantList &blocks)
{
    return {{QStringLiteral("paperWidth"), 595},     {QStringLiteral("paperHeight"), 842},
            {QStringLiteral("paperLeftMargin"), 20}, {QStringLiteral("paperRightMargin"), 20},
            {QStringLiteral("paperTopMargin"), 40},  {QStringLiteral("paperBottomMargin"), 40},
            {QStringLiteral("blocks"), blocks}};
}

QStringList textsOn(const WEKListPage &page)
{
    QStringList out;
    for (const auto &block : page.blockViews()) {
        if (const auto *text = dynamic_cast<const WEKTextBlock *>(block.get()))
            out << text->textString();
        else if (const auto *list = dynamic_cast<const WEKListView *>(block.get()))
            out << QStringLiteral("list:") + list->dataArray().first().toMap()
                       .value(QStringLiteral("WEKkListLineDataEntries")).toList().first().toMap()
                       .value(QStringLiteral("WEKkListLineDataEntryvalue")).toString().section(QLatin1Char(' '), 0, 0);
    }
    return out;
}

TEST(TemplatedPages, EachListBlockYieldsItsRunOfPages)
{
    // 10 lines per block: the header line and 8 lines per page.
    WEKListTemplatedCanvas canvas(paper({textBlock(QStringLiteral("A"), 10), listBlock(lines(20, QStringLiteral("L1")), 10),
                                         textBlock(QStringLiteral("B"), 20), listBlock(lines(5, QStringLiteral("L2")), 10),
                                         textBlock(QStringLiteral("C"), 30)}));
    ASSERT_EQ(canvas.documentPages().size(), 4u);
    EXPECT_EQ(canvas.paperInformationZoneSize(), QSizeF(555, 762));
    const QStringList l1 = {QStringLiteral("A"), QStringLiteral("list:L1")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(textsOn(*canvas.pageAtIndex(i)), l1) << i;
    EXPECT_EQ(textsOn(*canvas.pageAtIndex(3)),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("list:L2")}));
    const auto *first = dynamic_cast<const WEKListView *>(canvas.pageAtIndex(0)->blockViews().back().get());
    EXPECT_EQ(first->dataArray().size(), 8);
    EXPECT_EQ(canvas.pageAtIndex(-1), nullptr);
    EXPECT_EQ(canvas.pageAtIndex(4), nullptr);
}

TEST(TemplatedPages, TemplateErrors)
{
    const struct {
        const char *name;
        QString removeKey;
        QVariantMap overrides;
        QString logged;
    } cases[] = {
        {"no right margin", QStringLiteral("paperRightMargin"), {}, QStringLiteral("error 1 occured")},
        {"margins too wide", QString(), {{QStringLiteral("paperLeftMargin"), 300}, {QStringLiteral("paperRightMargin"), 300}},
         QStringLiteral("error 2 occured")},
    };
    for (const auto &c : cases) {
        LogCapture log;
        QVariantMap t = paper({listBlock(lines(3, QStringLiteral("L")), 10)});
        t.remove(c.removeKey);
        for (auto it = c.overrides.begin(); it != c.overrides.end(); ++it)
            t.insert(it.key(), it.value());
        WEKListTemplatedCanvas canvas(t);
        EXPECT_TRUE(canvas.documentPages().empty()) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
}

TEST(TemplatedPages, TextBlocksOnlyGiveNoPagesAndFirstPageLayoutIsLaidOut)
{
    WEKListTemplatedCanvas texts(paper({textBlock(QStringLiteral("A"), 10)}));
    EXPECT_TRUE(texts.documentPages().empty());
    LogCapture log;
    QVariantMap t = paper({listBlock(lines(3, QStringLiteral("L")), 10)});
    t.insert(QStringLiteral("layoutDifferentOnFirstPage"), true);
    WEKListTemplatedCanvas different(t);
    EXPECT_EQ(different.documentPages().size(), 1u);
    EXPECT_TRUE(log.contains(QStringLiteral("first-page layout")));
}

TEST(TemplatedPages, ANewTemplateRebuildsThePagesOverItsBackground)
{
    QVariantMap t = paper({listBlock(lines(20, QStringLiteral("L")), 10)});
    t.insert(QStringLiteral("pageBGColor"), QColor(250, 240, 200));
    WEKListTemplatedCanvas canvas(t);
    ASSERT_EQ(canvas.documentPages().size(), 3u);
    const WEKListPage *first = canvas.pageAtIndex(0);
    EXPECT_EQ(first->frame(), QRectF(0, 0, 555, 762));
    const QImage image = WEKPrinting::renderPage(*first, 1.0);
    // Away from the list block: the background, corner to corner.
    for (const QPoint &p : {QPoint(2, 2), QPoint(550, 2), QPoint(2, 755), QPoint(550, 755)})
        EXPECT_EQ(image.pixelColor(p), QColor(250, 240, 200)) << p.x() << "," << p.y();

    // The same template again keeps the pages; another one replaces them.
    canvas.setInformationData(t);
    EXPECT_EQ(canvas.pageAtIndex(0), first);
    t.insert(QStringLiteral("blocks"), QVariantList{listBlock(lines(3, QStringLiteral("M")), 10)});
    t.remove(QStringLiteral("pageBGColor"));
    canvas.setInformationData(t);
    ASSERT_EQ(canvas.documentPages().size(), 1u);
    EXPECT_FALSE(canvas.pageAtIndex(0)->bgColor().isValid());
    EXPECT_EQ(textsOn(*canvas.pageAtIndex(0)), QStringList{QStringLiteral("list:M")});
}

// Dark pixels of a text in a rectangle of a rendered page.
int templatedInkIn(const QImage &image, const QRect &rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixelColor(x, y).value() < 128 ? 1 : 0;
    return count;
}

TEST(TemplatedPages, TextBlockDrawsItsOutlineAndAlignsItsText)
{
    // The block (10, 10, 200, 30); its outline is stroked on the frame, its
    // text set 2 points inside it.
    const QColor lightGrey = QColor::fromRgbF(2 / 3.0, 2 / 3.0, 2 / 3.0);
    const struct {
        const char *name;
        QVariantMap changes;
        QStringList removed;
        bool dashed;
        QColor outline;
        bool leftAligned;
    } cases[] = {
        {"default block", {}, {}, true, lightGrey, true},
        {"no alignment: centred", {}, {QStringLiteral("textblockstringAlign")}, true, lightGrey, false},
        {"solid outline in the default black", {{QStringLiteral("blockOutlineStyle"), 1}},
         {QStringLiteral("blockListSeparatorColor")}, false, QColor(Qt::black), true},
    };
    for (const auto &c : cases) {
        QVariantMap block = textBlock(QStringLiteral("Ab"), 10);
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            block.insert(it.key(), it.value());
        for (const QString &key : c.removed)
            block.remove(key);
        WEKListPage page(QRectF(0, 0, 220, 60));
        page.setBlocksData({block}, {});
        const QImage image = WEKPrinting::renderPage(page, 1.0);
        // Along the lower edge (a 1-point line on y 40, half over each of
        // the rows 39 and 40): the outline colour, broken by 5-point gaps
        // when dashed.
        const QColor halfOutline((255 + c.outline.red()) / 2, (255 + c.outline.green()) / 2,
                                 (255 + c.outline.blue()) / 2);
        int outlined = 0, blank = 0;
        for (int x = 12; x < 208; ++x) {
            const QColor pixel = image.pixelColor(x, 40);
            if (colorNear(pixel, halfOutline, 4))
                ++outlined;
            else if (pixel.value() > 240)
                ++blank;
        }
        if (c.dashed) {
            EXPECT_GT(outlined, 60) << c.name;
            EXPECT_GT(blank, 60) << c.name;
        } else {
            EXPECT_GT(outlined, 190) << c.name;
        }
        const int left = templatedInkIn(image, QRect(12, 12, 40, 24));
        const int middle = templatedInkIn(image, QRect(90, 12, 40, 24));
        EXPECT_EQ(left > 0, c.leftAligned) << c.name;
        EXPECT_EQ(middle > 0, !c.leftAligned) << c.name;
    }
}

TEST(TemplatedPages, TheGeneralCanvasBuildsNoPagesAndPagesDrawTheBlocksTheyAreGiven)
{
    LogCapture log;
    const QVariantMap t = paper({textBlock(QStringLiteral("A"), 10), listBlock(lines(3, QStringLiteral("L")), 10)});
    WEKTemplatedCanvas general(t);
    EXPECT_EQ(general.informationData(), t);
    EXPECT_TRUE(general.documentPages().empty());
    EXPECT_FALSE(log.contains(QStringLiteral("occured")));

    // Blocks handed to a page replace those it made, and are what it draws.
    WEKListPage page(QRectF(0, 0, 220, 100));
    page.setBlocksData({textBlock(QStringLiteral("Made"), 10)}, {});
    std::vector<std::unique_ptr<WEKTemplateBlock>> views;
    views.push_back(std::make_unique<WEKTextBlock>(QRectF(10, 60, 200, 30), textBlock(QStringLiteral("Given"), 60)));
    page.setBlockViews(std::move(views));
    ASSERT_EQ(page.blockViews().size(), 1u);
    const QImage image = WEKPrinting::renderPage(page, 1.0);
    EXPECT_EQ(templatedInkIn(image, QRect(12, 12, 196, 26)), 0);
    EXPECT_GT(templatedInkIn(image, QRect(12, 62, 196, 26)), 0);
}

TEST(TemplatedPages, LineThatCanNeverFitIsPlacedClipped)
{
    LogCapture log;
    QVariantList data = lines(3, QStringLiteral("L"));
    data.insert(1, line({QStringLiteral("word ").repeated(400), QStringLiteral("x")}));
    WEKListTemplatedCanvas canvas(
        paper({listBlock(data, 4, {{QStringLiteral("blockListMaxLinesPerEntry"), 4}})}));
    // Capacity 4: the header and 2 lines of one text line each; the tall line
    // (4 text lines) stands alone, clipped.
    EXPECT_GE(canvas.documentPages().size(), 2u);
    EXPECT_LE(canvas.documentPages().size(), 4u);
}

TEST(ListBlock, PlacingLines)
{
    WEKListView block(QRectF(0, 0, 300, 10 * (WEKText::heightForWidth(QStringLiteral("A"), testFont(), 500) + 4)));
    const std::optional<QVariantMap> rest = block.setListDataDictionary(listBlock(lines(12, QStringLiteral("L")), 10));
    ASSERT_EQ(block.numberOfLines(), 10);
    EXPECT_EQ(block.dataArray().size(), 8);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->value(QStringLiteral("blockListData")).toList().size(), 4);

    // Lines fit, end lines do not: the end lines go on together.
    const std::optional<QVariantMap> ends =
        block.setListDataDictionary(listBlock(lines(7, QStringLiteral("L")), 10, {}, lines(3, QStringLiteral("T"))));
    EXPECT_EQ(block.dataArray().size(), 7);
    EXPECT_TRUE(block.endDataArray().isEmpty());
    ASSERT_TRUE(ends);
    EXPECT_TRUE(ends->value(QStringLiteral("blockListData")).toList().isEmpty());
    EXPECT_EQ(ends->value(QStringLiteral("blockListEndData")).toList().size(), 3);

    // A block of end lines only that cannot hold them prints nothing, logged.
    LogCapture log;
    EXPECT_FALSE(block.setListDataDictionary(listBlock({}, 10, {}, lines(12, QStringLiteral("T")))));
    EXPECT_TRUE(block.endDataArray().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("end lines do not fit")));
}

TEST(ListBlock, ColumnWithoutASizeKeepsTheOthersInPlace)
{
    WEKListView block(QRectF(0, 0, 300, 200));
    QVariantMap data = listBlock(lines(2, QStringLiteral("L")), 10);
    QVariantList columns = twoColumns();
    columns.prepend(QVariantMap{{QStringLiteral("blockListColumnName"), QStringLiteral("No size")}});
    data.insert(QStringLiteral("blockListColumns"), columns);
    block.setListDataDictionary(data);
    EXPECT_EQ(block.normalColumnWidthsInPixelsArray(), (QList<qreal>{0, 180, 120}));
}

// Pixels of a rendered block: the header band, the lower header line and the
// line rules, as the display styles ask.
struct StyleCase {
    int style;
    bool band;
    bool lowerHeader;
    bool lineRules;
};

class DisplayStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(DisplayStyles, DrawsWhatTheStyleAsks)
{
    const StyleCase &c = GetParam();
    const qreal lh = WEKText::heightForWidth(QStringLiteral("A"), testFont(), 500) + 4;
    WEKListView block(QRectF(0, 0, 300, lh * 6));
    QVariantMap data = listBlock(lines(3, QStringLiteral("L")), 6,
                                 {{QStringLiteral("blockListDisplayStyle"), c.style},
                                  {QStringLiteral("blockListSeparatorColor"), QColor(Qt::blue)}});
    block.setListDataDictionary(data);
    QImage image(300, int(lh * 6) + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        block.drawFromOriginPoint(painter, QPointF());
    }
    const int x = 290; // right of any text
    EXPECT_EQ(colorNear(image.pixelColor(x, 5), QColor::fromRgbF(0.9, 0.9, 0.9)), c.band) << c.style;
    EXPECT_EQ(image.pixelColor(x, int(lh + 1)) == QColor(Qt::blue), c.lowerHeader) << c.style;
    EXPECT_EQ(image.pixelColor(x, int(2 * lh)) == QColor(Qt::blue), c.lineRules) << c.style;
}

INSTANTIATE_TEST_SUITE_P(ListBlock, DisplayStyles,
                         ::testing::Values(StyleCase{0, false, true, false}, StyleCase{4, false, false, true},
                                           StyleCase{16, true, false, true}, StyleCase{24, false, false, false},
                                           StyleCase{11, false, true, true}));

TEST(ListBlock, StripesCoverTheirLines)
{
    const qreal lh = WEKText::heightForWidth(QStringLiteral("A"), testFont(), 500) + 4;
    WEKListView block(QRectF(0, 0, 300, lh * 8));
    QVariantList data = {line({QStringLiteral("one two three four five six seven eight nine ten eleven twelve "
                                              "thirteen fourteen fifteen sixteen seventeen"),
                               QString()}),
                         line({QStringLiteral("b"), QString()})};
    block.setListDataDictionary(listBlock(data, 8,
                                          {{QStringLiteral("blockListMaxLinesPerEntry"), 2},
                                           {QStringLiteral("blockListBGStyle"), 2},
                                           {QStringLiteral("blockListDisplayStyle"), 24},
                                           {QStringLiteral("blockListBackgroundColor1"), QColor(Qt::yellow)},
                                           {QStringLiteral("blockListBackgroundColor2"), QColor(Qt::cyan)}}));
    const QList<qreal> heights = block.normalLineHeightsArray();
    ASSERT_GE(heights.size(), 3);
    EXPECT_DOUBLE_EQ(heights[1], 2 * lh);
    QImage image(300, int(lh * 8) + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        block.drawFromOriginPoint(painter, QPointF());
    }
    EXPECT_EQ(image.pixelColor(295, int(lh + 2 * lh - 2)), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(295, int(lh + 2 * lh + 2)), QColor(Qt::cyan));
}

} // namespace
