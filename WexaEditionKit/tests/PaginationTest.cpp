// Pagination and cutting of card printouts.

#include "PrintTestSupport.h"
#include "WEKPrintCanvas.h"

#include <gtest/gtest.h>

#include <set>

namespace {

qreal totalHeight(const WEKPrintCanvas &page)
{
    qreal sum = 0;
    for (const auto &body : page.bodiesArray())
        sum += body->height();
    return sum;
}

// Every line placed on some page of the chain.
std::set<const WEKPrintCanvasLine *> placedLines(WEKPrintCanvas &first)
{
    std::set<const WEKPrintCanvasLine *> out;
    for (WEKPrintCanvas *page = &first; page; page = page->nextPage())
        for (const auto &body : page->bodiesArray())
            for (const auto &column : body->columnsArray())
                for (const auto &line : column->canvasLines())
                    out.insert(line.get());
    return out;
}

struct FillCase {
    const char *name;
    qreal spacing;
    qreal cutFirstPart; // height of the third body's part on page 1
};

class ThreeBodies : public ::testing::TestWithParam<FillCase> {};

TEST_P(ThreeBodies, ThirdIsCutAtTheHeightLeft)
{
    const FillCase &c = GetParam();
    WEKPrintCanvas page(QRectF(0, 0, 320, 500));
    page.setIntercellSpace(c.spacing);
    auto third = blankBody(20);
    page.setContent({blankBody(20), blankBody(20), third});

    ASSERT_EQ(page.bodiesArray().size(), 3);
    // 100 (or 80) left for the third body: blank lines of 10 fit while the
    // height left is strictly larger.
    EXPECT_DOUBLE_EQ(page.bodiesArray().at(2)->height(), c.cutFirstPart);
    ASSERT_NE(page.nextPage(), nullptr);
    const auto rest = page.nextPage()->bodiesArray();
    ASSERT_EQ(rest.size(), 1);
    EXPECT_DOUBLE_EQ(rest.first()->height(), 200 - c.cutFirstPart);
    EXPECT_EQ(page.nextPage()->unmodifiedContentArray().size(), 1);
    EXPECT_EQ(page.pageCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Pagination, ThreeBodies,
                         ::testing::Values(FillCase{"spacing0", 0, 90}, FillCase{"spacing10", 10, 70}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Pagination, ExactFitIsPlacedWhole)
{
    WEKPrintCanvas page(QRectF(0, 0, 320, 500));
    auto body = blankBody(50);
    page.setContent({body});
    EXPECT_EQ(page.bodiesArray(), QList<WEKPrintCanvasBodyPtr>{body});
    EXPECT_EQ(page.nextPage(), nullptr);
}

TEST(Pagination, LineExactlyAsTallAsTheHeightLeftIsNotPlaced)
{
    auto lines = WEKPrintCanvasColumn::canvasColumnWithRows({std::make_shared<WEKPrintCanvasLine>(10),
                                                             std::make_shared<WEKPrintCanvasLine>(10)});
    const WEKPrintCanvasColumn::Cut cut = lines->cut(20);
    EXPECT_EQ(cut.first->canvasLines().size(), 1);
    EXPECT_EQ(cut.rest->canvasLines().size(), 1);
}

TEST(Pagination, BlankLineThatDoesNotFitEndsTheFilling)
{
    auto column = WEKPrintCanvasColumn::canvasColumnWithRows(
        {std::make_shared<WEKPrintCanvasLine>(10), std::make_shared<WEKPrintCanvasLine>(50),
         std::make_shared<WEKPrintCanvasLine>(5)});
    const WEKPrintCanvasColumn::Cut cut = column->cut(30);
    ASSERT_EQ(cut.first->canvasLines().size(), 1);
    ASSERT_EQ(cut.rest->canvasLines().size(), 2);
    EXPECT_DOUBLE_EQ(cut.rest->canvasLines().at(1)->height(), 5) << "the short line stays after the tall one";
}

TEST(Pagination, ImageAtTheTopMovesTheWholeBody)
{
    WEKPrintCanvas page(QRectF(0, 0, 320, 500));
    auto image = WEKPrintCanvasImageLine::imageLineWithImage(solidImage(100, 100));
    auto text = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("beside"), testFont(), Qt::black);
    auto withImage = WEKPrintCanvasBody::canvasBodyWithColumns(
        {WEKPrintCanvasColumn::canvasColumnWithRows({image}), WEKPrintCanvasColumn::canvasColumnWithRows({text})},
        QList<qreal>{120, 180}, false, 300);
    page.setContent({blankBody(45), withImage});

    ASSERT_EQ(page.bodiesArray().size(), 2);
    EXPECT_DOUBLE_EQ(page.bodiesArray().at(1)->height(), 50 - 10) << "blank filler of the space left less 10";
    ASSERT_NE(page.nextPage(), nullptr);
    const auto moved = page.nextPage()->bodiesArray();
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first()->columnsArray(), withImage->columnsArray());
    EXPECT_EQ(moved.first()->columnsSizes(), withImage->columnsSizes());
    EXPECT_DOUBLE_EQ(moved.first()->height(), 100);
}

class TextCut : public ::testing::Test
{
protected:
    const QFont font = testFont();
    const qreal lineHeight = WEKText::heightForWidth(QStringLiteral("A"), font, 1000);
    WEKPrintCanvasTextLinePtr threeWords()
    {
        auto line = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("alpha beta gamma"), font, Qt::black,
                                                               Qt::blue, 2);
        // Wide enough for "alpha beta" on one line, not for all three words.
        line->setWidth(WEKText::size(QStringLiteral("alpha beta"), font).width() + 2);
        return line;
    }
};

TEST_F(TextCut, WordsThatFitAndTheRest)
{
    const auto pieces = threeWords()->cutWithHeight(lineHeight);
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0]->displayString(), QStringLiteral("alpha beta "));
    EXPECT_EQ(pieces[1]->displayString(), QStringLiteral("gamma "));
    for (const auto &piece : pieces) {
        EXPECT_FALSE(piece->categoryColor().isValid()) << "pieces carry no badge";
        EXPECT_EQ(piece->textAlignment(), 2u);
    }
}

TEST_F(TextCut, FirstWordTooBig)
{
    const auto pieces = threeWords()->cutWithHeight(lineHeight - 1);
    EXPECT_EQ(pieces[0]->displayString(), QString());
    EXPECT_EQ(pieces[1]->displayString(), QStringLiteral("alpha beta gamma "));
}

TEST_F(TextCut, TextWithoutSpaceGoesWholeToTheRest)
{
    auto line = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("unbreakable"), font, Qt::black);
    line->setWidth(200);
    const auto pieces = line->cutWithHeight(1);
    EXPECT_EQ(pieces[0]->displayString(), QString());
    EXPECT_EQ(pieces[1]->displayString(), QStringLiteral("unbreakable"));
}

TEST_F(TextCut, TextCrossingThePageGoesOnOnTheNext)
{
    QStringList words;
    for (int i = 0; i < 200; ++i)
        words << QStringLiteral("word%1").arg(i);
    auto text = WEKPrintCanvasTextLine::textLineWithString(words.join(QLatin1Char(' ')), font, Qt::black);
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns({WEKPrintCanvasColumn::canvasColumnWithRows({text})},
                                                          std::nullopt, false, 150);
    WEKPrintCanvas page(QRectF(0, 0, 160, 200));
    page.setContent({body});
    ASSERT_GE(page.pageCount(), 3);
    QString printed;
    for (WEKPrintCanvas *p = &page; p; p = p->nextPage()) {
        EXPECT_LE(totalHeight(*p), 200);
        for (const auto &b : p->bodiesArray())
            for (const auto &c : b->columnsArray())
                for (const auto &l : c->canvasLines())
                    printed += static_cast<WEKPrintCanvasTextLine *>(l.get())->displayString();
    }
    EXPECT_EQ(printed.simplified(), words.join(QLatin1Char(' ')));
}

// Elements that cannot be cut and are taller than a whole page.
struct TallCase {
    const char *name;
    std::function<WEKPrintCanvasLinePtr()> make;
};

class TallerThanAPage : public ::testing::TestWithParam<TallCase> {};

TEST_P(TallerThanAPage, StandsAloneAndThePrintoutEnds)
{
    WEKPrintCanvas page(QRectF(0, 0, 320, 300));
    auto before = std::make_shared<WEKPrintCanvasLine>(50);
    auto tall = GetParam().make();
    auto after = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("after it"), testFont(), Qt::black);
    page.setContent({WEKPrintCanvasBody::canvasBodyWithColumns({WEKPrintCanvasColumn::canvasColumnWithRows({before})},
                                                               std::nullopt, false, 300),
                     WEKPrintCanvasBody::canvasBodyWithColumns(
                         {WEKPrintCanvasColumn::canvasColumnWithRows({tall})}, std::nullopt, false, 300),
                     WEKPrintCanvasBody::canvasBodyWithColumns({WEKPrintCanvasColumn::canvasColumnWithRows({after})},
                                                               std::nullopt, false, 300)});
    const qint64 count = page.pageCount();
    EXPECT_LE(count, 4);
    const auto placed = placedLines(page);
    EXPECT_TRUE(placed.count(before.get()));
    EXPECT_TRUE(placed.count(after.get()));
    // The tall element (or its whole text) is on a page of its own.
    bool alone = false;
    for (WEKPrintCanvas *p = &page; p; p = p->nextPage()) {
        const auto bodies = p->bodiesArray();
        if (bodies.size() != 1)
            continue;
        for (const auto &l : bodies.first()->columnsArray().first()->canvasLines()) {
            const auto *text = dynamic_cast<const WEKPrintCanvasTextLine *>(l.get());
            alone = alone || l == tall
                || (text && text->displayString() == static_cast<WEKPrintCanvasTextLine *>(tall.get())->displayString());
        }
    }
    EXPECT_TRUE(alone);
}

INSTANTIATE_TEST_SUITE_P(
    Pagination, TallerThanAPage,
    ::testing::Values(
        TallCase{"image", [] { return WEKPrintCanvasImageLine::imageLineWithImage(solidImage(200, 900)); }},
        TallCase{"word", [] {
                     return WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("Huge"), testFont(400),
                                                                        Qt::black);
                 }},
        TallCase{"blank", [] { return std::make_shared<WEKPrintCanvasLine>(800); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Pagination, BodyThatMayNotBeCutIsCutAnyway)
{
    WEKPrintCanvas page(QRectF(0, 0, 320, 100));
    auto body = blankBody(15);
    body->setCanBeCut(false);
    page.setContent({body});
    EXPECT_TRUE(body->canBeCut());
    EXPECT_EQ(page.pageCount(), 2);
}

TEST(Pagination, ColumnThatMayNotBeCutGoesWholeToTheRest)
{
    auto keep = WEKPrintCanvasColumn::canvasColumnWithRows(
        {std::make_shared<WEKPrintCanvasLine>(10), std::make_shared<WEKPrintCanvasLine>(10)});
    keep->setCanBeCut(false);
    auto flow = WEKPrintCanvasColumn::canvasColumnWithRows(
        {std::make_shared<WEKPrintCanvasLine>(10), std::make_shared<WEKPrintCanvasLine>(10)});
    auto body = WEKPrintCanvasBody::canvasBodyWithColumns({keep, flow}, QList<qreal>{100, 200}, false, 300);
    body->processCalculations();
    const auto cut = body->cut(15);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->first->columnsArray().at(0)->canvasLines().isEmpty());
    EXPECT_EQ(cut->first->columnsArray().at(1)->canvasLines().size(), 1);
    EXPECT_EQ(cut->rest->columnsArray().at(0)->canvasLines(), keep->canvasLines());
    EXPECT_NEAR(cut->first->columnsArray().at(0)->width(), 100, 1e-4) << "widths keep their places";
}

TEST(Pagination, ColumnThatMayNotBeCutAndIsTallerThanAPageStillEnds)
{
    // Kept whole it would go to the next page again and again: on a page of
    // its own it is cut like any other column.
    QList<WEKPrintCanvasLinePtr> rows;
    for (int i = 0; i < 5; ++i)
        rows << std::make_shared<WEKPrintCanvasLine>(90);
    auto keep = WEKPrintCanvasColumn::canvasColumnWithRows(rows);
    keep->setCanBeCut(false);
    WEKPrintCanvas page(QRectF(0, 0, 320, 200));
    page.setContent({blankBody(5),
                     WEKPrintCanvasBody::canvasBodyWithColumns({keep}, std::nullopt, false, 300)});
    EXPECT_LE(page.pageCount(), 5);
    const auto placed = placedLines(page);
    for (const auto &row : rows)
        EXPECT_TRUE(placed.count(row.get()));
    // The page before it keeps the column's place empty, as for a shorter one.
    ASSERT_EQ(page.bodiesArray().size(), 2u);
    EXPECT_TRUE(page.bodiesArray().at(1)->columnsArray().at(0)->canvasLines().isEmpty());
}

TEST(Pagination, SpacerUsedTwice)
{
    auto spacer = WEKPrintCanvasBody::canvasEmptyBodyWithWidth(300, 20);
    WEKPrintCanvas page(QRectF(0, 0, 320, 500));
    page.setContent({blankBody(5), spacer, blankBody(5), spacer, blankBody(5)});
    const auto bodies = page.bodiesArray();
    ASSERT_EQ(bodies.size(), 5);
    EXPECT_EQ(bodies[1], bodies[3]);
    EXPECT_DOUBLE_EQ(totalHeight(page), 3 * 50 + 2 * 15);
}

TEST(Pagination, PageTooSmallHoldsNothing)
{
    WEKPrintCanvas page(QRectF(0, 0, 20, 800));
    page.setContent({blankBody(5)});
    EXPECT_TRUE(page.bodiesArray().isEmpty());
    EXPECT_EQ(page.nextPage(), nullptr);
}

TEST(Pagination, PaginatingAgainDropsTheOldFollowingPages)
{
    WEKPrintCanvas page(QRectF(0, 0, 320, 100));
    page.setContent({blankBody(30)});
    ASSERT_GT(page.pageCount(), 1);
    page.setContent({blankBody(3)});
    EXPECT_EQ(page.pageCount(), 1);
    EXPECT_EQ(page.bodiesArray().size(), 1);
}

TEST(Pagination, LongChainsAreBuiltAndReleasedInALoop)
{
    QList<WEKPrintCanvasBodyPtr> content;
    for (int i = 0; i < 20000; ++i)
        content.append(blankBody(1, 25));
    auto page = std::make_unique<WEKPrintCanvas>(QRectF(0, 0, 320, 40));
    page->setContent(content);
    EXPECT_EQ(page->pageCount(), 20000);
    page.reset();
}

} // namespace
