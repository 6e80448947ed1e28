// The page model: column shares, spacer bodies, page links and drawing.

#include "PrintTestSupport.h"
#include "WEKPrintCanvas.h"
#include "WEKPrinting.h"

#include <gtest/gtest.h>

namespace {

struct SizesCase {
    const char *name;
    int columns;
    std::optional<QList<qreal>> sizes;
    bool relative;
    QList<float> expected;
};

class ColumnSizes : public ::testing::TestWithParam<SizesCase> {};

TEST_P(ColumnSizes, FractionsOfTheBodyWidth)
{
    const SizesCase &c = GetParam();
    const QList<float> fractions = WEKPrintCanvasBody::columnFractions(c.columns, c.sizes, c.relative, 400);
    ASSERT_EQ(fractions.size(), c.expected.size());
    for (qsizetype i = 0; i < fractions.size(); ++i)
        EXPECT_NEAR(fractions[i], c.expected[i], 1e-6) << c.name << " column " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Body, ColumnSizes,
    ::testing::Values(
        SizesCase{"relative", 2, QList<qreal>{0.3, 0.7}, true, {0.3f, 0.7f}},
        SizesCase{"absolute, last takes the rest", 3, QList<qreal>{100, 100, 10}, false, {0.25f, 0.25f, 0.5f}},
        SizesCase{"absolute, too wide", 3, QList<qreal>{300, 200, 50}, false, {0.75f, 0.25f, 0.0f}},
        SizesCase{"absolute, first fills", 3, QList<qreal>{500, 10, 10}, false, {1.0f, 0.0f, 0.0f}},
        SizesCase{"two sizes for three columns", 3, QList<qreal>{0.5, 0.5}, true, {1 / 3.f, 1 / 3.f, 1 / 3.f}},
        SizesCase{"no sizes", 4, std::nullopt, false, {0.25f, 0.25f, 0.25f, 0.25f}}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(PrintCanvasBody, ColumnWidthsLeaveTwiceTheIntercellSpace)
{
    auto a = WEKPrintCanvasColumn::canvasColumnWithRows({});
    auto b = WEKPrintCanvasColumn::canvasColumnWithRows({});
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns({a, b}, QList<qreal>{100, 0}, false, 400);
    body->setIntercellSpace(5);
    EXPECT_DOUBLE_EQ(a->width(), 90);
    EXPECT_DOUBLE_EQ(b->width(), 290);
}

TEST(PrintCanvasBody, EmptyBodyMeasuresFiveLess)
{
    auto spacer = WEKPrintCanvasBody::canvasEmptyBodyWithWidth(300, 40);
    spacer->processCalculations();
    EXPECT_DOUBLE_EQ(spacer->height(), 35);
    ASSERT_EQ(spacer->columnsArray().size(), 1);
    EXPECT_DOUBLE_EQ(spacer->columnsArray().first()->width(), 300);
    EXPECT_EQ(spacer->columnsSizes(), QList<float>{1.0f});
    EXPECT_FALSE(spacer->isRelative()) << "a spacer is not given relative sizes";
    EXPECT_TRUE(spacer->canBeCut());
}

// Each column stands at its share of the body width and is narrower by twice
// the body's intercell space, which stays free at its right. A body measured
// again never gets lower; a new width alone leaves the columns as they were.
TEST(PrintCanvasBody, ColumnsSideBySideAtTheirShares)
{
    auto ruleLine = [] {
        auto line = WEKPrintCanvasTextLine::textLineWithString(QString(), testFont(), Qt::black);
        line->setDrawTopLine(true);
        return line;
    };
    auto tallLine = std::make_shared<WEKPrintCanvasLine>(50);
    auto a = WEKPrintCanvasColumn::canvasColumnWithRows({ruleLine(), std::make_shared<WEKPrintCanvasLine>(30)});
    auto b = WEKPrintCanvasColumn::canvasColumnWithRows({ruleLine(), tallLine});
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns({a, b}, QList<qreal>{100, 0}, false, 400);
    body->setIntercellSpace(5);
    body->processCalculations();
    EXPECT_DOUBLE_EQ(body->height(), 50);

    tallLine->setHeight(10);
    body->processCalculations();
    EXPECT_DOUBLE_EQ(body->height(), 50) << "a body never gets lower";

    // On a page 402 wide the body starts at x = (402 - 400 - 2) / 2 = 0.
    WEKPrintCanvas page(QRectF(0, 0, 402, 100));
    page.setContent({body});
    const QImage image = WEKPrinting::renderPage(page);
    const struct {
        int x;
        bool ink;
    } row[] = {{0, true}, {89, true}, {90, false}, {99, false}, {100, true}, {389, true}, {390, false}, {399, false}};
    for (const auto &p : row)
        EXPECT_EQ(image.pixelColor(p.x, 0) == QColor(Qt::black), p.ink) << p.x;

    body->setWidth(200);
    EXPECT_DOUBLE_EQ(a->width(), 90) << "a new width alone changes no column";
    body->setIntercellSpace(0);
    EXPECT_DOUBLE_EQ(a->width(), 50);
    EXPECT_DOUBLE_EQ(b->width(), 150);
}

TEST(PrintCanvasBody, DescriptionListsColumnsAndLines)
{
    auto text = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("ab"), testFont(), Qt::black);
    auto column = WEKPrintCanvasColumn::canvasColumnWithRows(
        {text, std::make_shared<WEKPrintCanvasLine>(10),
         WEKPrintCanvasImageLine::imageLineWithImage(solidImage(4, 4))});
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns({column}, std::nullopt, false, 100);
    text->setHeight(12.5);
    EXPECT_EQ(body->verboseDescription(),
              QStringLiteral("COLUMN\nTEXT  : ab\nwidth 100.000000 height 12.500000\nEMPTY height : 10.000000\nIMAGE\n\n\n"));
}

// A text's unwrapped size is as high as the text laid out: a cell drawn at
// that height needs no clip, and rows sized from it line up with the text.
TEST(PrintText, UnwrappedHeightIsTheLaidOutHeight)
{
    const QStringList texts{QStringLiteral("Person number 12"), QStringLiteral("caf\u00e9 \u03a9"),
                            QStringLiteral("\u0645\u0631\u062d\u0628\u0627"), // Arabic, from a fallback font
                            QStringLiteral("\u65e5\u672c abc"), QStringLiteral("two\nlines"),
                            QStringLiteral("\U0001F600 face")};
    for (int pixels : {9, 11, 13}) {
        const QFont font = WEKText::printFont(QStringLiteral("Helvetica"), pixels);
        for (const QString &text : texts) {
            const qreal laidOut = WEKText::heightForWidth(text, font, 1e6);
            EXPECT_DOUBLE_EQ(WEKText::size(text, font).height(), laidOut) << pixels << " " << text.toStdString();
            EXPECT_DOUBLE_EQ(WEKText::height(text, font), laidOut) << pixels << " " << text.toStdString();
        }
    }
    EXPECT_EQ(WEKText::height(QString(), WEKText::systemFont()), 0);
}

TEST(PrintCanvasTextLine, CategoryColourMeasuredAtTheWidthDrawnIn)
{
    const QFont font = testFont();
    const QString text = QStringLiteral("Quarterly planning review");
    const qreal oneLine = WEKText::heightForWidth(QStringLiteral("A"), font, 1000);
    const qreal fullWidth = WEKText::size(text, font).width() + 4;

    auto plain = WEKPrintCanvasTextLine::textLineWithString(text, font, Qt::black);
    auto badged = WEKPrintCanvasTextLine::textLineWithString(text, font, Qt::black, Qt::red, 0);
    for (const auto &line : {plain, badged}) {
        line->setWidth(fullWidth);
        line->processCalculations();
    }
    EXPECT_DOUBLE_EQ(plain->height(), oneLine);
    EXPECT_GT(badged->height(), oneLine) << "the badge leaves 16 points less for the text";
}

TEST(PrintCanvasTextLine, AlignmentsOtherThanRightAndCentreDrawLeft)
{
    auto line = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("x"), testFont(), Qt::black);
    for (quint64 value : {0ull, 1ull, 2ull, 3ull, 7ull}) {
        line->setTextAlignment(value);
        EXPECT_EQ(line->paragraphStyle(), value == 1 || value == 2 ? int(value) : 0) << value;
    }
}

// Where a drawn line leaves ink across a page rendered white: its leftmost
// and rightmost dark columns within the rows given.
std::pair<int, int> inkColumns(const QImage &image, int top, int bottom)
{
    int left = image.width(), right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).value() < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// A page of one body, 198 wide (so drawn from x = 0 on a 200-wide page),
// holding the lines given in one column.
QImage renderColumn(const QList<WEKPrintCanvasLinePtr> &lines)
{
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns({WEKPrintCanvasColumn::canvasColumnWithRows(lines)},
                                                          std::nullopt, false, 198);
    WEKPrintCanvas page(QRectF(0, 0, 200, 200));
    page.setContent({body});
    return WEKPrinting::renderPage(page);
}

TEST(PrintCanvasTextLine, TextIsDrawnOnTheSideItsAlignmentNames)
{
    const struct {
        quint64 alignment;
        const char *side;
    } cases[] = {{0, "left"}, {1, "right"}, {2, "centre"}, {3, "left"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.alignment);
        auto line = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("MMMM"), testFont(14), Qt::black,
                                                               QColor(), c.alignment);
        const QImage image = renderColumn({line});
        const auto [left, right] = inkColumns(image, 0, int(line->height()));
        ASSERT_LT(left, right);
        const std::string side = c.side;
        if (side == "left")
            EXPECT_LT(left, 4);
        else if (side == "right")
            EXPECT_GT(right, 198 - 5);
        else
            EXPECT_NEAR((left + right) / 2.0, 99, 3);
    }
}

// The top and bottom rules run the line's whole width in the text colour;
// the left and right ones are kept but not drawn.
TEST(PrintCanvasTextLine, RulesAlongTheTopAndTheBottomOnly)
{
    const struct {
        const char *name;
        bool top, bottom, sides;
    } cases[] = {{"none", false, false, false}, {"top", true, false, false}, {"bottom", false, true, false},
                 {"sides only", false, false, true}, {"all", true, true, true}};
    const QColor red(200, 0, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto line = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("M"), testFont(14), red);
        line->setDrawTopLine(c.top);
        line->setDrawBottomLine(c.bottom);
        line->setDrawLeftLine(c.sides);
        line->setDrawRightLine(c.sides);
        EXPECT_EQ(line->drawLeftLine(), c.sides);
        EXPECT_EQ(line->drawRightLine(), c.sides);
        const QImage image = renderColumn({line});
        const int bottom = int(std::ceil(line->height())) - 1;
        ASSERT_GT(bottom, 4);
        auto redAt = [&](int x, int y) { return colorNear(image.pixelColor(x, y), red, 40); };
        EXPECT_EQ(redAt(197, 0), c.top);
        EXPECT_EQ(redAt(100, 0), c.top);
        EXPECT_EQ(redAt(197, bottom) || redAt(197, bottom - 1), c.bottom);
        EXPECT_FALSE(redAt(197, bottom / 2)) << "no right rule";
        EXPECT_EQ(image.pixelColor(197, bottom / 2), QColor(Qt::white));
    }
}

// An image wider than its line is scaled down to the line's width, a
// narrower one drawn at its own size at the left edge; the vertical offset
// moves the picture down without adding to the line's height. An image's
// size is its size in points: one drawn at two pixels a point (a 10-point
// check box of 20 pixels) is as large as its points say, not its pixels.
TEST(PrintCanvasImageLine, ScaledToTheLineWidthOrDrawnAtItsOwnSize)
{
    const struct {
        const char *name;
        QSize image; // in pixels
        qreal pixelRatio;
        qreal offset;
        QRect drawn; // on the page, the line standing at the top left
    } cases[] = {{"wider, scaled down", {396, 100}, 1, 0, {0, 0, 198, 50}},
                 {"narrower, own size", {60, 40}, 1, 0, {0, 0, 60, 40}},
                 {"offset", {60, 40}, 1, 2, {0, 2, 60, 40}},
                 {"two pixels a point, own size", {20, 20}, 2, 0, {0, 0, 10, 10}},
                 {"two pixels a point, wider in points", {792, 200}, 2, 0, {0, 0, 198, 50}},
                 {"two pixels a point, wider in pixels only", {300, 60}, 2, 0, {0, 0, 150, 30}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture = solidImage(c.image.width(), c.image.height(), Qt::black);
        picture.setDevicePixelRatio(c.pixelRatio);
        auto line = WEKPrintCanvasImageLine::imageLineWithImage(picture);
        line->setVerticalOffset(c.offset);
        auto below = WEKPrintCanvasTextLine::textLineWithString(QString(), testFont(), Qt::black);
        below->setDrawTopLine(true); // a rule where the image line ends
        const QImage image = renderColumn({line, below});
        EXPECT_DOUBLE_EQ(line->height(), c.drawn.height());
        // Above the next line's rule, only the picture leaves ink.
        const auto [left, right] = inkColumns(image, c.drawn.top() + 1, int(line->height()) - 1);
        EXPECT_EQ(left, c.drawn.left());
        EXPECT_EQ(right, c.drawn.right());
        EXPECT_EQ(image.pixelColor(c.drawn.right() + 1, c.drawn.top() + 1), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(c.drawn.left() + 2, c.drawn.bottom()), QColor(Qt::black));
        if (c.offset > 0)
            EXPECT_EQ(image.pixelColor(c.drawn.left() + 2, 0), QColor(Qt::white)) << "moved down";
        // The rule of the next line stands at the line's height, offset or not.
        EXPECT_EQ(image.pixelColor(197, int(c.drawn.height())), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(197, int(c.drawn.height()) + 1), QColor(Qt::white));
    }
}

std::unique_ptr<WEKPrintCanvas> threePageChain()
{
    auto page = std::make_unique<WEKPrintCanvas>(QRectF(0, 0, 300, 100));
    page->setContent({blankBody(1, 90), blankBody(1, 90), blankBody(1, 90)});
    return page;
}

TEST(PrintCanvasChain, PageAtIndexAndCount)
{
    auto first = threePageChain();
    ASSERT_EQ(first->pageCount(), 3);
    WEKPrintCanvas *second = first->nextPage();
    WEKPrintCanvas *third = second->nextPage();
    const struct {
        qint64 index;
        WEKPrintCanvas *expected;
    } cases[] = {{-1, first.get()}, {0, first.get()}, {1, second}, {2, third}, {3, nullptr}, {10, nullptr}};
    for (const auto &c : cases)
        EXPECT_EQ(third->pageAtIndex(c.index), c.expected) << c.index;
    EXPECT_EQ(third->firstPage(), first.get());
    EXPECT_EQ(first->lastPage(), third);
    EXPECT_FALSE(second->isFirstPage());
    EXPECT_EQ(second->previousPage(), first.get());
    EXPECT_EQ(third->pageCount(), 3);
}

TEST(PrintCanvasChain, ChainsJoinedByHandCountAsOne)
{
    auto first = threePageChain();
    auto other = threePageChain();
    WEKPrintCanvas *last = first->lastPage();
    other->setIsFirstPage(false);
    other->setPreviousPage(last);
    last->setNextPage(std::move(other));
    EXPECT_EQ(first->pageCount(), 6);
    EXPECT_EQ(first->lastPage()->firstPage(), first.get());
}

TEST(PrintCanvasDrawing, BodiesCentredOneSpaceBelowTheTop)
{
    auto line = WEKPrintCanvasTextLine::textLineWithString(QString(), testFont(), Qt::black);
    line->setDrawTopLine(true);
    line->setHeight(4);
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns(
        {WEKPrintCanvasColumn::canvasColumnWithRows({line, std::make_shared<WEKPrintCanvasLine>(10)})},
        std::nullopt, false, 100);
    WEKPrintCanvas page(QRectF(0, 0, 202, 200));
    page.setIntercellSpace(7);
    page.setContent({body});
    // Spacing changed after the pagination moves the bodies when drawn.
    page.setIntercellSpace(12);
    const QImage image = WEKPrinting::renderPage(page);
    // x = (202 − 100 − 2) / 2 = 50; the rule spans 50..149 at y = 12.
    EXPECT_EQ(image.pixelColor(50, 12), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(149, 12), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(49, 12), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(150, 12), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100, 11), QColor(Qt::white));
}

// A line of spaces is not drawn as text, but what its font draws of its own
// (an underline) and its rules still are.
TEST(PrintCanvasDrawing, SpacesLeaveOnlyTheirUnderlineAndRules)
{
    struct Case
    {
        const char *name;
        bool underline;
        bool topLine;
        bool ink;
    };
    for (const Case &c : {Case{"plain", false, false, false}, Case{"underlined", true, false, true},
                          Case{"with a rule", false, true, true}}) {
        SCOPED_TRACE(c.name);
        QFont font = testFont(14);
        font.setUnderline(c.underline);
        auto line = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("          "), font, Qt::black);
        line->setDrawTopLine(c.topLine);
        auto body = WEKPrintCanvasBody::canvasBodyWithColumns({WEKPrintCanvasColumn::canvasColumnWithRows({line})},
                                                              std::nullopt, false, 198);
        WEKPrintCanvas page(QRectF(0, 0, 200, 100));
        page.setContent({body});
        const QImage image = WEKPrinting::renderPage(page);
        bool ink = false;
        for (int y = 0; y < 40 && !ink; ++y)
            for (int x = 0; x < 200 && !ink; ++x)
                ink = image.pixelColor(x, y).value() < 200;
        EXPECT_EQ(ink, c.ink);
    }
}

TEST(PrintCanvasDrawing, CategoryBadgeAtTheLeftTextFromSixteen)
{
    auto line = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("MMMM"), testFont(14), Qt::black,
                                                           QColor(255, 0, 0), 0);
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns({WEKPrintCanvasColumn::canvasColumnWithRows({line})},
                                                          std::nullopt, false, 198);
    WEKPrintCanvas page(QRectF(0, 0, 200, 100));
    page.setContent({body});
    const QImage image = WEKPrinting::renderPage(page);
    const qreal h = line->height();
    // The badge's bottom sits 3 points above the line's foot, at x 0..8.
    const QColor badge = image.pixelColor(4, int(h - 3 - 5));
    EXPECT_GT(badge.red(), 150);
    EXPECT_LT(badge.green(), 120);
    bool textBeforeSixteen = false, textAfter = false;
    for (int y = 0; y < int(h); ++y) {
        for (int x = 10; x < 16; ++x)
            textBeforeSixteen = textBeforeSixteen || image.pixelColor(x, y).value() < 100;
        for (int x = 16; x < 40; ++x)
            textAfter = textAfter || image.pixelColor(x, y).value() < 100;
    }
    EXPECT_FALSE(textBeforeSixteen);
    EXPECT_TRUE(textAfter);
}

} // namespace
