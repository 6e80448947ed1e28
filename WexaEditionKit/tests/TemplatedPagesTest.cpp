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

// Height of one text line of a list block in the test font.
qreal testLineHeight()
{
    return WEKText::heightForWidth(QStringLiteral("A"), testFont(), 500) + 4;
}

// A list block whose frame holds `capacity` text lines of the test font.
QVariantMap listBlock(const QVariantList &data, int capacity, const QVariantMap &extra = {},
                      const QVariantList &endData = {})
{
    const qreal lh = testLineHeight();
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

// Left and right are the paper's own sides whatever the script of the text;
// natural follows the text: the left for Latin, the right for Hebrew.
TEST(TemplatedPages, TextBlockAlignmentCodesPlaceTheTextOnThePaper)
{
    const QString latin = QStringLiteral("Ab");
    const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    enum Side { AtLeft, InMiddle, AtRight };
    const struct {
        const char *name;
        QString text;
        int align;
        Side side;
    } cases[] = {
        {"Latin, left", latin, 0, AtLeft},         {"Latin, right", latin, 1, AtRight},
        {"Latin, centred", latin, 2, InMiddle},    {"Latin, natural", latin, 4, AtLeft},
        {"Hebrew, left", hebrew, 0, AtLeft},       {"Hebrew, right", hebrew, 1, AtRight},
        {"Hebrew, centred", hebrew, 2, InMiddle},  {"Hebrew, natural", hebrew, 4, AtRight},
    };
    for (const auto &c : cases) {
        QVariantMap block = textBlock(c.text, 10);
        block.insert(QStringLiteral("textblockstringAlign"), c.align);
        block.insert(QStringLiteral("blockOutlineStyle"), 0);
        WEKListPage page(QRectF(0, 0, 220, 60));
        page.setBlocksData({block}, {});
        const QImage image = WEKPrinting::renderPage(page, 1.0);
        const int ink[] = {templatedInkIn(image, QRect(12, 12, 50, 26)), templatedInkIn(image, QRect(85, 12, 50, 26)),
                           templatedInkIn(image, QRect(158, 12, 50, 26))};
        for (int side = AtLeft; side <= AtRight; ++side)
            EXPECT_EQ(ink[side] > 0, side == c.side) << c.name << ", side " << side;
    }
}

// Giving a canvas the template it holds changes nothing, the empty one too.
TEST(TemplatedPages, TheSameTemplateAgainIsNotBuiltAgain)
{
    const struct {
        const char *name;
        QVariantMap template_;
    } cases[] = {
        {"empty template", {}},
        {"paper without blocks", paper({})},
    };
    for (const auto &c : cases) {
        LogCapture first;
        WEKListTemplatedCanvas canvas(c.template_);
        const bool logged = first.contains(QStringLiteral("error 1 occured"));
        EXPECT_EQ(logged, c.template_.isEmpty()) << c.name;
        LogCapture again;
        canvas.setInformationData(c.template_);
        EXPECT_FALSE(again.contains(QStringLiteral("occured"))) << c.name;
        EXPECT_TRUE(canvas.documentPages().empty()) << c.name;
    }
    // Another template is built, the empty one too.
    LogCapture log;
    WEKListTemplatedCanvas canvas(paper({listBlock(lines(3, QStringLiteral("L")), 10)}));
    ASSERT_EQ(canvas.documentPages().size(), 1u);
    canvas.setInformationData({});
    EXPECT_TRUE(canvas.documentPages().empty());
    EXPECT_TRUE(log.contains(QStringLiteral("error 1 occured")));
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

// The block drawn alone on a white image a point larger than its frame.
QImage renderBlock(const WEKListView &block)
{
    const QRectF frame = block.frame();
    QImage image(int(std::ceil(frame.right())) + 1, int(std::ceil(frame.bottom())) + 1,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    block.drawFromOriginPoint(painter, QPointF());
    return image;
}

// Pixels of a rectangle that are near the colour given.
int pixelsNear(const QImage &image, const QRect &rect, const QColor &color, int tolerance = 60)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += colorNear(image.pixelColor(x, y), color, tolerance) ? 1 : 0;
    return count;
}

TEST(ListBlock, PlacingLines)
{
    WEKListView block(QRectF(0, 0, 300, 10 * testLineHeight()));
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
    const qreal lh = testLineHeight();
    WEKListView block(QRectF(0, 0, 300, lh * 6));
    QVariantMap data = listBlock(lines(3, QStringLiteral("L")), 6,
                                 {{QStringLiteral("blockListDisplayStyle"), c.style},
                                  {QStringLiteral("blockListSeparatorColor"), QColor(Qt::blue)}});
    block.setListDataDictionary(data);
    const QImage image = renderBlock(block);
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
    const qreal lh = testLineHeight();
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
    const QImage image = renderBlock(block);
    EXPECT_EQ(image.pixelColor(295, int(lh + 2 * lh - 2)), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(295, int(lh + 2 * lh + 2)), QColor(Qt::cyan));
}

// Only cells the block draws decide how tall their line is: a cell past the
// block's whole width, or of a share of nothing, is not drawn and leaves its
// line one text line high however long its text.
TEST(ListBlock, CellsWithoutRoomDoNotMakeTheirLineTaller)
{
    const qreal lh = testLineHeight();
    const QString longText = QStringLiteral("word ").repeated(30);
    const struct {
        const char *name;
        QList<int> percents;
        int longCell;
        qint64 textLines;
    } cases[] = {
        {"a long text in a drawn cell", {60, 40, 20}, 1, 3},
        {"a long text past the whole width", {60, 40, 20}, 2, 1},
        {"a long text in a share of nothing", {60, 0, 40}, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantList columns;
        for (int percent : c.percents)
            columns.append(QVariantMap{{QStringLiteral("blockListColumnSizeInPercent"), percent}});
        QStringList values(c.percents.size(), QStringLiteral("x"));
        values[c.longCell] = longText;
        QVariantMap data = listBlock({line(values)}, 10, {{QStringLiteral("blockListMaxLinesPerEntry"), 3}});
        data.insert(QStringLiteral("blockListColumns"), columns);
        WEKListView block(QRectF(0, 0, 300, lh * 10 + 0.5));
        block.setListDataDictionary(data);
        EXPECT_EQ(block.findHeightForLineData(line(values)), c.textLines);
        ASSERT_GE(block.normalLineHeightsArray().size(), 2);
        EXPECT_DOUBLE_EQ(block.normalLineHeightsArray()[1], c.textLines * lh);
    }
}

TEST(ListBlock, ConfigurationDefaults)
{
    WEKListView block(QRectF(0, 0, 300, 200));
    EXPECT_EQ(block.textFont().pixelSize(), 11) << "Arial at 11 points until configured";
    EXPECT_EQ(block.textFont().family(), WEKText::printFont(QStringLiteral("Arial"), 11).family());

    block.setListDataDictionary({{QStringLiteral("blockListColumns"), twoColumns()},
                                 {QStringLiteral("blockListData"), lines(2, QStringLiteral("L"))}});
    EXPECT_EQ(block.textFont(), WEKText::systemFont());
    EXPECT_EQ(block.fontColor(), QColor(Qt::black));
    EXPECT_EQ(block.separatorColor(), QColor(Qt::black));
    EXPECT_EQ(block.evenLinesColor(), QColor(Qt::white));
    EXPECT_EQ(block.pairLinesColor(), QColor(Qt::white));
    EXPECT_EQ(block.numberOfLinesMax(), 1);
    EXPECT_EQ(block.backgroundStyle(), 0);
    EXPECT_EQ(block.displayStyle(), 0);
    const qreal lh = WEKText::heightForWidth(QStringLiteral("A"), WEKText::systemFont(), 500) + 4;
    EXPECT_DOUBLE_EQ(block.lineHeight(), lh);
    EXPECT_EQ(block.numberOfLines(), std::floor(200 / lh));
    EXPECT_EQ(block.dataArray().size(), 2);
}

// A block that cannot hold one line under its headers places nothing,
// carries nothing and says what it leaves out, so a template's run of pages
// always ends.
TEST(ListBlock, BlocksThatCannotHoldALinePlaceNothing)
{
    const qreal lh = testLineHeight();
    const struct {
        const char *name;
        qreal height;
        int linesPerEntry;
    } cases[] = {{"lines per entry taller than the block", lh * 2.5, 3},
                 {"no line per entry", lh * 10, 0},
                 {"room for the headers alone", lh * 1.5, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        WEKListView block(QRectF(0, 0, 300, c.height));
        const QVariantMap data = listBlock(lines(5, QStringLiteral("L")), 10,
                                           {{QStringLiteral("blockListMaxLinesPerEntry"), c.linesPerEntry}},
                                           lines(1, QStringLiteral("T")));
        EXPECT_FALSE(block.setListDataDictionary(data));
        EXPECT_TRUE(block.dataArray().isEmpty());
        EXPECT_TRUE(block.endDataArray().isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("5 lines and 1 end lines are not printed")));
    }

    // Through a template: one page, not one per line nor pages without end.
    QVariantMap t = paper({listBlock(lines(5, QStringLiteral("L")), 1)});
    WEKListTemplatedCanvas canvas(t);
    EXPECT_EQ(canvas.documentPages().size(), 1u);
}

TEST(ListBlock, ALineTallerThanTheBlockStandsAloneCutToIt)
{
    const qreal lh = testLineHeight();
    LogCapture log;
    WEKListView block(QRectF(0, 0, 300, lh * 4 + 0.5));
    QVariantList data = lines(2, QStringLiteral("L"));
    data.prepend(line({QStringLiteral("word ").repeated(400), QStringLiteral("x")}));
    const std::optional<QVariantMap> rest =
        block.setListDataDictionary(listBlock(data, 4, {{QStringLiteral("blockListMaxLinesPerEntry"), 4}}));
    ASSERT_EQ(block.dataArray().size(), 1);
    EXPECT_EQ(block.normalLineHeightsArray(), (QList<qreal>{lh, 3 * lh}));
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->value(QStringLiteral("blockListData")).toList(), lines(2, QStringLiteral("L")));
    EXPECT_TRUE(log.contains(QStringLiteral("a line of 4 text lines is cut to the 3 of its block")));

    // The template of the same lines with one before the tall one: that one,
    // then the tall one alone, then the two others.
    data.prepend(line({QStringLiteral("first"), QString()}));
    WEKListTemplatedCanvas canvas(paper({listBlock(data, 4, {{QStringLiteral("blockListMaxLinesPerEntry"), 4}})}));
    ASSERT_EQ(canvas.documentPages().size(), 3u);
    const int placed[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        const auto *list = dynamic_cast<const WEKListView *>(canvas.pageAtIndex(i)->blockViews().back().get());
        EXPECT_EQ(list->dataArray().size(), placed[i]) << i;
    }
}

TEST(ListBlock, EndLinesStandAtTheFootOfTheBlock)
{
    const qreal lh = testLineHeight();
    const qreal h = std::ceil(lh * 10);
    WEKListView block(QRectF(0, 0, 300, h));
    EXPECT_FALSE(block.setListDataDictionary(
        listBlock(lines(3, QStringLiteral("L")), 10, {{QStringLiteral("blockListDisplayStyle"), 24}},
                  lines(2, QStringLiteral("T")))));
    EXPECT_EQ(block.endDataArray().size(), 2);
    // The header line, three lines and four fillers, then the two end lines.
    EXPECT_EQ(block.normalLineHeightsArray(), QList<qreal>(8, lh));
    EXPECT_EQ(block.endLineHeightsArray(), (QList<qreal>{lh, lh}));

    const QImage image = renderBlock(block);
    auto inkInLine = [&](int index) {
        return templatedInkIn(image, QRect(2, int(index * lh) + 2, 170, int(lh) - 4));
    };
    for (int i = 1; i <= 3; ++i)
        EXPECT_GT(inkInLine(i), 0) << "line " << i;
    for (int i = 4; i <= 7; ++i)
        EXPECT_EQ(inkInLine(i), 0) << "filler " << i;
    EXPECT_GT(inkInLine(8), 0);
    EXPECT_GT(inkInLine(9), 0);
}

// A block with no lines left: the end lines that fit stand under the
// column headers; end lines that do not fit, or no lines at all, leave the
// block without headers or lines.
TEST(ListBlock, BlockWithoutLines)
{
    const qreal lh = testLineHeight();
    const struct {
        const char *name;
        int endLines;
        bool shown;
    } cases[] = {{"end lines that fit", 3, true}, {"too many end lines", 12, false}, {"nothing", 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WEKListView block(QRectF(0, 0, 300, lh * 10 + 0.5));
        EXPECT_FALSE(block.setListDataDictionary(listBlock({}, 10, {{QStringLiteral("blockListDisplayStyle"), 24}},
                                                           lines(c.endLines, QStringLiteral("T")))));
        EXPECT_TRUE(block.dataArray().isEmpty());
        EXPECT_EQ(block.endDataArray().size(), c.shown ? c.endLines : 0);
        EXPECT_EQ(block.columnsArray().size(), c.shown ? 2 : 0);
        const QImage image = renderBlock(block);
        EXPECT_EQ(templatedInkIn(image, QRect(2, 2, 170, int(lh) - 4)) > 0, c.shown) << "the first header";
        EXPECT_EQ(templatedInkIn(image, QRect(2, int(9 * lh) + 2, 170, int(lh) - 4)) > 0, c.shown)
            << "the last end line, at the foot";
    }

    // Through a template: the lines fill the first page, their end lines go
    // together to a second one.
    WEKListTemplatedCanvas canvas(
        paper({listBlock(lines(7, QStringLiteral("L")), 10, {}, lines(3, QStringLiteral("T")))}));
    ASSERT_EQ(canvas.documentPages().size(), 2u);
    const auto *second = dynamic_cast<const WEKListView *>(canvas.pageAtIndex(1)->blockViews().back().get());
    EXPECT_TRUE(second->dataArray().isEmpty());
    EXPECT_EQ(second->endDataArray(), lines(3, QStringLiteral("T")));
}

// Headers in black over their columns, with the column's alignment; cells
// in the line's own colour, else the block's; a column without a name has
// no header but its cells print, and an empty value leaves its cell blank.
TEST(ListBlock, HeadersAndCellsInTheirColumns)
{
    const qreal lh = testLineHeight();
    const QColor blue(0, 0, 220), red(220, 0, 0);
    WEKListView block(QRectF(0, 0, 300, lh * 6 + 0.5));
    QVariantMap first = line({QStringLiteral("abc"), QStringLiteral("xyz")});
    first.insert(QStringLiteral("blockListLineSpecificColor"), red);
    const QVariantList columns{
        QVariantMap{{QStringLiteral("blockListColumnSizeInPercent"), 60},
                    {QStringLiteral("blockListColumnHeaderAlign"), 0}},
        QVariantMap{{QStringLiteral("blockListColumnSizeInPercent"), 40},
                    {QStringLiteral("blockListColumnName"), QStringLiteral("Qty")},
                    {QStringLiteral("blockListColumnHeaderAlign"), 1}}};
    QVariantMap data = listBlock({first, line({QString(), QStringLiteral("xyz")})}, 6,
                                 {{QStringLiteral("blockListDisplayStyle"), 24},
                                  {QStringLiteral("blockfontColor"), blue}});
    data.insert(QStringLiteral("blockListColumns"), columns);
    block.setListDataDictionary(data);

    const QImage image = renderBlock(block);
    auto cell = [&](int line, int left, int right) {
        return QRect(left, int(line * lh) + 1, right - left, int(lh) - 2);
    };
    const QColor black(Qt::black);
    // Header line: nothing over the first column, "Qty" at the right end.
    EXPECT_EQ(templatedInkIn(image, cell(0, 0, 179)), 0);
    EXPECT_EQ(templatedInkIn(image, cell(0, 181, 260)), 0);
    EXPECT_GT(pixelsNear(image, cell(0, 261, 299), black), 0);
    // The red line: left in the first column, right in the second.
    EXPECT_GT(pixelsNear(image, cell(1, 0, 60), red), 0);
    EXPECT_EQ(pixelsNear(image, cell(1, 120, 179), red, 100), 0);
    EXPECT_GT(pixelsNear(image, cell(1, 261, 299), red), 0);
    EXPECT_EQ(pixelsNear(image, cell(1, 0, 299), blue), 0);
    // The next line in the block's colour, its first cell blank.
    EXPECT_EQ(templatedInkIn(image, cell(2, 0, 179)), 0);
    EXPECT_GT(pixelsNear(image, cell(2, 261, 299), blue), 0);
}

struct BackgroundCase {
    int style;
    // Tints at (first column, second column) of the first and second lines.
    QColor firstLine[2];
    QColor secondLine[2];
};

class BackgroundStyles : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundStyles, TintsWhereTheStyleAsks)
{
    const BackgroundCase &c = GetParam();
    const qreal lh = testLineHeight();
    WEKListView block(QRectF(0, 0, 300, lh * 6 + 0.5));
    block.setListDataDictionary(listBlock(lines(3, QStringLiteral("L")), 6,
                                          {{QStringLiteral("blockListBGStyle"), c.style},
                                           {QStringLiteral("blockListDisplayStyle"), 24},
                                           {QStringLiteral("blockListBackgroundColor1"), QColor(Qt::yellow)},
                                           {QStringLiteral("blockListBackgroundColor2"), QColor(Qt::cyan)}}));
    const QImage image = renderBlock(block);
    const int xs[2] = {170, 295}; // right of the first column's text, and of the second's
    for (int column = 0; column < 2; ++column) {
        EXPECT_EQ(image.pixelColor(xs[column], int(1.5 * lh)), c.firstLine[column]) << c.style << " " << column;
        EXPECT_EQ(image.pixelColor(xs[column], int(2.5 * lh)), c.secondLine[column]) << c.style << " " << column;
    }
    EXPECT_EQ(image.pixelColor(150, int(lh / 2)), QColor(Qt::white)) << "no tint behind the headers";
}

const QColor kWhite(Qt::white), kYellow(Qt::yellow), kCyan(Qt::cyan);

INSTANTIATE_TEST_SUITE_P(ListBlock, BackgroundStyles,
                         ::testing::Values(BackgroundCase{0, {kWhite, kWhite}, {kWhite, kWhite}},
                                           BackgroundCase{1, {kYellow, kYellow}, {kYellow, kYellow}},
                                           BackgroundCase{2, {kYellow, kYellow}, {kCyan, kCyan}},
                                           BackgroundCase{3, {kYellow, kCyan}, {kYellow, kCyan}},
                                           BackgroundCase{5, {kWhite, kWhite}, {kWhite, kWhite}}));

// Where the upper header line, the column rules (beside the end lines too)
// and the outline stand.
TEST(ListBlock, RuleGeometry)
{
    const qreal lh = testLineHeight();
    const int h = int(std::ceil(lh * 10));
    const struct {
        int style;
        bool upper, columns, outline;
    } cases[] = {{1, true, false, false}, {3, true, true, false}, {8, false, false, true}, {9, false, true, true},
                 {15, true, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        WEKListView block(QRectF(0, 0, 300, h));
        block.setListDataDictionary(listBlock(lines(3, QStringLiteral("L")), 10,
                                              {{QStringLiteral("blockListDisplayStyle"), c.style},
                                               {QStringLiteral("blockListSeparatorColor"), QColor(Qt::blue)}},
                                              lines(2, QStringLiteral("T"))));
        ASSERT_EQ(block.endDataArray().size(), 2);
        const QImage image = renderBlock(block);
        auto blue = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::blue); };
        EXPECT_EQ(blue(150, 1), c.upper || c.outline) << "along the top";
        EXPECT_EQ(blue(180, int(3 * lh)), c.columns) << "between the columns";
        EXPECT_EQ(blue(180, h - int(lh / 2)), c.columns) << "between the end columns";
        EXPECT_EQ(blue(1, int(3 * lh)), c.outline) << "left";
        EXPECT_EQ(blue(299, int(3 * lh)), c.outline) << "right";
        EXPECT_EQ(blue(150, h - 1), c.outline) << "bottom";
    }
}

} // namespace
