// Label sheets.

#include "PrintTestSupport.h"
#include "WEKPrintGridCanvas.h"
#include "WEKPrinting.h"

#include <gtest/gtest.h>

namespace {

WEKPrintGridCanvas::Settings grid(int columns, int lines, qreal columnSpace = 0, qreal lineSpace = 0)
{
    WEKPrintGridCanvas::Settings settings;
    settings.columns = columns;
    settings.lines = lines;
    settings.columnSpace = columnSpace;
    settings.lineSpace = lineSpace;
    settings.font = testFont();
    return settings;
}

QStringList texts(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("Label %1").arg(i);
    return out;
}

TEST(LabelGrid, TextsBeyondASheetGoToTheNext)
{
    const struct {
        int count;
        int sheets;
        int onLast;
    } cases[] = {{10, 2, 1}, {9, 1, 9}, {19, 3, 1}, {0, 1, 0}};
    for (const auto &c : cases) {
        WEKPrintGridCanvas first(QRectF(0, 0, 300, 300), grid(3, 3), texts(c.count));
        EXPECT_EQ(first.pages().size(), c.sheets) << c.count;
        WEKPrintGridCanvas *last = first.lastPage();
        EXPECT_EQ(last->labelsArray().size(), c.onLast) << c.count;
        if (c.onLast > 0) {
            EXPECT_EQ(last->labelsArray().first().frame().topLeft(), QPointF(0, 0));
        }
        EXPECT_EQ(last->firstPage(), &first);
        EXPECT_EQ(last->isFirstPage(), c.sheets == 1);
    }
}

TEST(LabelGrid, PageAtIndex)
{
    WEKPrintGridCanvas first(QRectF(0, 0, 300, 300), grid(3, 3), texts(10));
    EXPECT_EQ(first.pageAtIndex(-1), nullptr);
    EXPECT_EQ(first.pageAtIndex(0), &first);
    EXPECT_EQ(first.pageAtIndex(1), first.nextPage());
    EXPECT_EQ(first.pageAtIndex(2), nullptr);
}

TEST(LabelGrid, LabelsAndGaps)
{
    WEKPrintGridCanvas sheet(QRectF(0, 0, 500, 230), grid(3, 2, 10, 30), texts(6));
    EXPECT_DOUBLE_EQ(sheet.labelWidth(), 160);
    EXPECT_DOUBLE_EQ(sheet.labelHeight(), 100);
    const QList<QPointF> expected = {{0, 0}, {170, 0}, {340, 0}, {0, 130}, {170, 130}, {340, 130}};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(sheet.labelsArray().at(k).frame().topLeft(), expected[k]) << k;
}

// Moving a sheet places its labels again by the stored label size and
// gaps, computed once at building; a count set below 1 stays 1, since the
// labels' places divide by it.
TEST(LabelGrid, SetFramePlacesLabelsByTheStoredSizeAndGaps)
{
    WEKPrintGridCanvas sheet(QRectF(0, 0, 500, 230), grid(3, 2, 10, 30), texts(4));
    sheet.setFrame(QRectF(40, 40, 900, 900));
    EXPECT_DOUBLE_EQ(sheet.labelWidth(), 160) << "the label size is not computed again";
    EXPECT_EQ(sheet.labelsArray().at(1).frame(), QRectF(170, 0, 160, 100));
    EXPECT_EQ(sheet.labelsArray().size(), 4);
    sheet.setColumnSpace(20);
    sheet.setLabelWidth(100);
    sheet.setFrame(QRectF(0, 0, 500, 230));
    EXPECT_EQ(sheet.labelsArray().at(2).frame(), QRectF(240, 0, 100, 100));
    EXPECT_EQ(sheet.labelsArray().at(3).frame(), QRectF(0, 130, 100, 100));
    sheet.setColumnNumber(0);
    EXPECT_EQ(sheet.columnNumber(), 1);
    sheet.setFrame(QRectF(0, 0, 500, 230));
    EXPECT_EQ(sheet.labelsArray().at(3).frame().topLeft(), QPointF(0, 390));
}

TEST(LabelGrid, ImageFittedBesideTheText)
{
    WEKPrintGridCanvasLabel label(QStringLiteral("x"), QRectF(10, 20, 200, 100), testFont(), Qt::black, 0,
                                  solidImage(100, 40), false);
    EXPECT_EQ(label.imageSize(), QSizeF(50, 20));
    EXPECT_EQ(label.textRect(), QRectF(10 + 53, 23, 144, 94));
    // Within (50, 90) the picture keeps its size; too wide or too tall it is
    // fitted inside with its proportions kept, and the text follows it.
    const struct {
        QSize image;
        QSizeF drawn;
    } cases[] = {{{30, 30}, {30, 30}}, {{50, 90}, {50, 90}}, {{20, 200}, {9, 90}}, {{300, 30}, {50, 5}}};
    for (const auto &c : cases) {
        WEKPrintGridCanvasLabel other(QStringLiteral("x"), QRectF(0, 0, 200, 100), testFont(), Qt::black, 0,
                                      solidImage(c.image.width(), c.image.height()), false);
        EXPECT_EQ(other.imageSize(), c.drawn) << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(other.textRect(), QRectF(3 + c.drawn.width(), 3, 200 - (c.drawn.width() + 6), 94));
    }
}

TEST(LabelGrid, DrawsBordersImageAndText)
{
    WEKPrintGridCanvas::Settings settings = grid(2, 2, 10, 10);
    settings.drawBorders = true;
    settings.image = solidImage(20, 20, Qt::red);
    WEKPrintGridCanvas sheet(QRectF(0, 0, 210, 110), settings, {QStringLiteral("Ann Smith"), QString()});
    const QImage image = WEKPrinting::renderPage(sheet);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red)) << "image at the label's corner";
    // The dashed border 1 point inside the label: dark pixels on the right edge.
    int dashes = 0;
    for (int y = 0; y < 50; ++y)
        dashes += image.pixelColor(99, y).value() < 230 ? 1 : 0;
    EXPECT_GT(dashes, 10);
    EXPECT_LT(dashes, 45);
    EXPECT_EQ(sheet.labelsArray().at(1).displayString(), QStringLiteral(" ")) << "a missing text is a space";
    EXPECT_EQ(sheet.labelsArray().size(), 2) << "no labels after the last text";
}

// Every label's text takes the sheet's alignment: 0 left, 1 right, 2 centred.
TEST(LabelGrid, TextFollowsTheSheetsAlignment)
{
    const struct {
        qint64 alignment;
        const char *name;
    } cases[] = {{0, "left"}, {1, "right"}, {2, "centred"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WEKPrintGridCanvas::Settings settings = grid(1, 1);
        settings.alignment = c.alignment;
        WEKPrintGridCanvas sheet(QRectF(0, 0, 300, 60), settings, {QStringLiteral("Ann")});
        const QImage image = WEKPrinting::renderPage(sheet);
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).value() < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0) << "the text is drawn";
        // The text rectangle is the label less 3 points on each side.
        switch (c.alignment) {
        case 0:
            EXPECT_LE(left, 3 + 3);
            EXPECT_LT(right, 150);
            break;
        case 1:
            EXPECT_GE(right, 297 - 3);
            EXPECT_GT(left, 150);
            break;
        default:
            EXPECT_NEAR((left + right) / 2.0, 150, 3);
            break;
        }
    }
}

} // namespace
