#include "GalleryHelper.h"
#include "PdfTestSupport.h"
#include "ViewTestSupport.h"

#include "WTKImagePDFView.h"
#include "WTKPDFLayout.h"
#include "WTKPDFView.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Portrait pages of 200 x 400 points, each filled with its colour, so the
// page shown can be told.
QByteArray colouredPagesPdf(const QList<QColor> &colours)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QSizeF(200, 400), QPageSize::Point));
    QPainter painter(&writer);
    for (int i = 0; i < colours.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.fillRect(QRectF(20, 20, 160, 300), colours[i]);
    }
    painter.end();
    return data;
}

QByteArray threePagePdf()
{
    return colouredPagesPdf({Qt::red, Qt::green, Qt::blue});
}

struct PdfViewFixture : ::testing::Test {
    WTKPDFView view;
    QSlider slider;
    QSpinBox stepper;
    QLineEdit pageField;
    QLabel totalField;

    void SetUp() override
    {
        view.resize(300, 300);
        view.defineSlider(&slider);
        view.defineCounterStepper(&stepper);
        view.defineCounterTextField(&pageField);
        view.defineTotalCounterTextField(&totalField);
        ASSERT_EQ(view.loadImageFromData(threePagePdf()), 3);
    }

    void typePage(const QString &text)
    {
        pageField.setText(text);
        view.counterTextFieldActivated();
    }
};

} // namespace

TEST(PdfLayout, FittedAndNaturalSizes)
{
    struct Case {
        QSizeF page, view;
        double scale;
        QSizeF sheet;
        QPointF origin;
    };
    const Case cases[] = {
        // A relatively tall page fills the height less 14 and is centred.
        {QSizeF(200, 400), QSizeF(300, 300), 1, QSizeF(143, 286), QPointF(78, 7)},
        // Zoom 2 is the natural size.
        {QSizeF(200, 400), QSizeF(300, 300), 2, QSizeF(200, 400), QPointF(50, -50)},
        // Zoom 3 adds the difference again.
        {QSizeF(200, 400), QSizeF(300, 300), 3, QSizeF(257, 514), QPointF(21, -107)},
        // A relatively wide page fills the width less 14.
        {QSizeF(400, 100), QSizeF(300, 300), 1, QSizeF(286, 71), QPointF(7, 114)},
    };
    for (const Case &c : cases) {
        const auto layout = WTKPDFLayout::layoutForScale(c.page, c.view, c.scale);
        EXPECT_EQ(layout.sheet, c.sheet) << c.scale;
        EXPECT_EQ(layout.origin, c.origin) << c.scale;
    }
}

TEST(PdfLayout, PanStepsAreTruncatedAndClamped)
{
    EXPECT_EQ(WTKPDFLayout::panStep(2, 1), 6);
    EXPECT_EQ(WTKPDFLayout::panStep(1, 2), 1);   // 1.5 truncated
    EXPECT_EQ(WTKPDFLayout::panStep(-1, 2), -1);
    EXPECT_EQ(WTKPDFLayout::panStep(1, 5), 0);   // 0.6 truncated
    // A large sheet stops at its edges; a small one is centred.
    const QSizeF view(300, 300);
    EXPECT_EQ(WTKPDFLayout::clampedOrigin(QPointF(40, -40), QSizeF(400, 400), view), QPointF(0, -40));
    EXPECT_EQ(WTKPDFLayout::clampedOrigin(QPointF(-500, -40), QSizeF(400, 400), view), QPointF(-100, -40));
    EXPECT_EQ(WTKPDFLayout::clampedOrigin(QPointF(-500, 0), QSizeF(100, 400), view), QPointF(100, 0));
}

TEST_F(PdfViewFixture, PagesAreCachedAsTheyAreShown)
{
    EXPECT_EQ(view.cachedPageKeys(), QStringList{QStringLiteral("0")});
    EXPECT_EQ(view.currentPageIndex(), 1);
    EXPECT_EQ(view.pageSize(), QSizeF(200, 400));
    EXPECT_EQ(totalField.text(), QStringLiteral("of 3"));
    EXPECT_EQ(stepper.maximum(), 3);

    stepper.setValue(3);
    EXPECT_EQ(view.currentPageIndex(), 3);
    EXPECT_EQ(pageField.text(), QStringLiteral("3"));
    EXPECT_EQ(view.cachedPageKeys(), (QStringList{QStringLiteral("0"), QStringLiteral("2")}));
    // The printable range is the document, not the two pages seen so far.
    EXPECT_EQ(view.knowsPageRange(), qMakePair(1, 3));

    // A label reaches only pages rendered after it is set.
    view.setPageNumberAsString(QStringLiteral("Page 2"));
    view.setCurrentPageIndex(2);
    const QImage labelled = view.cachedPage(1);
    const QImage plain = view.cachedPage(2);
    const QRect labelArea(int(80 * 2), int((400 - 24) * 2), int(40 * 2), int(14 * 2));
    auto darkPixels = [&](const QImage &page) {
        int dark = 0;
        for (int y = labelArea.top(); y <= labelArea.bottom(); ++y)
            for (int x = labelArea.left(); x <= labelArea.right(); ++x)
                dark += page.pixelColor(x, y).lightness() < 200;
        return dark;
    };
    EXPECT_GT(darkPixels(labelled), 20);
    EXPECT_EQ(darkPixels(plain), 0);
}

TEST_F(PdfViewFixture, OutOfRangePageNumbersShowPageOne)
{
    const struct {
        QString typed;
        int page;
    } cases[] = {{QStringLiteral("2"), 2}, {QStringLiteral("0"), 1}, {QStringLiteral("9"), 1},
                 {QStringLiteral("x"), 1}, {QStringLiteral("3"), 3}};
    for (const auto &c : cases) {
        typePage(c.typed);
        EXPECT_EQ(view.currentPageIndex(), c.page) << c.typed.toStdString();
        EXPECT_EQ(pageField.text().toInt(), c.page);
        EXPECT_EQ(stepper.value(), c.page);
    }
}

TEST_F(PdfViewFixture, DraggingMovesTheSheetThreeTimesOverTheZoom)
{
    slider.setValue(2 * WTKPDFView::kSliderScale);  // natural size: 200 x 400 in 300 x 300
    EXPECT_EQ(view.sheetSize(), QSizeF(200, 400));
    const double top = view.drawnSheetRect().top();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(150, 150));
    dragTo(&view, QPoint(150, 151));   // one point down: 1.5 truncated to 1
    EXPECT_EQ(view.drawnSheetRect().top(), top + 1);
    dragTo(&view, QPoint(150, 153));   // two points: 3
    EXPECT_EQ(view.drawnSheetRect().top(), top + 4);
    dragTo(&view, QPoint(150, 300));   // far: stops with the sheet's top at the view's top
    EXPECT_EQ(view.drawnSheetRect().top(), 0);
    // Sideways the smaller sheet stays centred.
    dragTo(&view, QPoint(10, 300));
    EXPECT_EQ(view.drawnSheetRect().left(), 50);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(10, 300));

    slider.setValue(1 * WTKPDFView::kSliderScale);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(150, 150));
    const QRectF fitted = view.drawnSheetRect();
    dragTo(&view, QPoint(152, 152));   // a fitted sheet cannot move
    EXPECT_EQ(view.drawnSheetRect(), fitted);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(152, 152));
}

TEST_F(PdfViewFixture, DrawsTheSheetOnGrey)
{
    view.setBordered(true);
    stepper.setValue(3);
    const QImage image = galleryGrab(view);
    saveGalleryImage(QStringLiteral("pdf-view-page3"), image);
    const QRectF sheet = view.drawnSheetRect();
    EXPECT_EQ(sheet, QRectF(78.5, 7, 143, 286));   // centred without truncation
    // Grey around the sheet, the top border line, blue of page 3 inside.
    EXPECT_TRUE(colorNear(image.pixelColor(20, 150), QColor(128, 128, 128)));
    EXPECT_TRUE(colorNear(image.pixelColor(150, 0), QColor(147, 147, 147)));
    EXPECT_TRUE(colorNear(image.pixelColor(150, 100), QColor(0, 0, 255), 10));
    EXPECT_TRUE(colorNear(image.pixelColor(82, 10), Qt::white, 10));
    // The sheet's dark edge: the outer half of its line stays outside the
    // white fill, a row darker than the grey a few points above it.
    EXPECT_TRUE(colorNear(image.pixelColor(150, 3), QColor(128, 128, 128), 4));
    EXPECT_LT(image.pixelColor(150, 6).lightness(), 112) << image.pixelColor(150, 6).name().toStdString();
    // The shadow falls below and to the right of the sheet, not above it.
    EXPECT_LT(image.pixelColor(150, 296).lightness(), 120);
}

TEST(PdfView, ANewDocumentKeepsThePageNumber)
{
    WTKImagePDFView view;
    view.resize(300, 300);
    ASSERT_EQ(view.loadImageFromData(threePagePdf()), 3);
    EXPECT_EQ(view.currentPageIndex(), 0);
    EXPECT_TRUE(colorNear(galleryGrab(view).pixelColor(150, 100), Qt::white, 10)) << "no page chosen yet";

    // Page 1 chosen: the next document's first page shows at once.
    view.setCurrentPageIndex(1);
    ASSERT_EQ(view.loadImageFromData(colouredPagesPdf({Qt::blue, Qt::green})), 2);
    EXPECT_EQ(view.currentPageIndex(), 1);
    view.setScale(1);
    EXPECT_TRUE(colorNear(galleryGrab(view).pixelColor(150, 100), QColor(0, 0, 255), 10));

    // Page 2 chosen: after a load it is rendered only when it is chosen again.
    view.setCurrentPageIndex(2);
    ASSERT_EQ(view.loadImageFromData(colouredPagesPdf({Qt::red, Qt::blue})), 2);
    EXPECT_EQ(view.currentPageIndex(), 2);
    EXPECT_EQ(view.cachedPageKeys(), QStringList{QStringLiteral("0")});
    view.setCurrentPageIndex(0);
    EXPECT_EQ(view.cachedPageKeys(), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_TRUE(colorNear(galleryGrab(view).pixelColor(150, 100), QColor(0, 0, 255), 10));
}

TEST(PdfView, DataThatIsNoPdfLeavesItEmpty)
{
    WTKPDFView view;
    view.resize(200, 200);
    EXPECT_EQ(view.loadImageFromData("not a pdf"), 0);
    EXPECT_TRUE(view.cachedPageKeys().isEmpty());
    EXPECT_EQ(view.knowsPageRange(), qMakePair(1, 0));
    view.setCurrentPageIndex(1);
    EXPECT_TRUE(view.cachedPageKeys().isEmpty());
}

// A new source document keeps what was rendered: the cached first page stays
// that of the old document, a page shown later comes from the new one.
TEST(PdfView, ANewSourceRendersOnlyPagesNotYetShown)
{
    WTKImagePDFView view;
    view.resize(300, 300);
    ASSERT_EQ(view.loadImageFromData(colouredPagesPdf({Qt::red, Qt::green})), 2);
    view.setCurrentPageIndex(1);
    const auto colourOf = [&](int index) { return view.cachedPage(index).pixelColor(200, 200); };
    ASSERT_TRUE(colorNear(colourOf(0), QColor(255, 0, 0), 10));

    EXPECT_FALSE(view.setPdfSourceRep("not a pdf"));
    ASSERT_TRUE(view.setPdfSourceRep(colouredPagesPdf({Qt::blue, Qt::blue, Qt::blue})));
    EXPECT_EQ(view.currentPageIndex(), 1);
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_TRUE(colorNear(colourOf(0), QColor(255, 0, 0), 10)) << "page 1 is kept as rendered";
    view.setCurrentPageIndex(2);
    EXPECT_TRUE(colorNear(colourOf(1), QColor(0, 0, 255), 10)) << "page 2 comes from the new document";
}
