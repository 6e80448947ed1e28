#include "ViewTestSupport.h"

#include "WTKBorderView.h"
#include "WTKBufferedView.h"
#include "WTKLinearBackgroundView.h"
#include "WTKWhiteBackgroundView.h"

#include "platform/foundation/Log.h"

#include <QPainter>

namespace {

QImage drawBorder(const WTKBorderStyle &style, int w, int h)
{
    QImage image = viewCanvas(w, h);
    QPainter painter(&image);
    const QRectF bounds(0, 0, w, h);
    wtkDrawBorder(painter, style, bounds, bounds);
    return image;
}

QImage drawMode(int mode, int w = 100, int h = 40)
{
    WTKBorderStyle style;
    style.mode = mode;
    return drawBorder(style, w, h);
}

QStringList g_logged;
void captureLog(const QString &line)
{
    g_logged.append(line);
}

} // namespace

TEST(BorderView, InsetFrameLinesAndOutOfRangeModes)
{
    const QImage frame = drawMode(0);
    const struct {
        int x, y, grey;
    } pixels[] = {
        {50, 0, 147},  // top line
        {50, 1, 109},  // dark line under it
        {50, 38, 109}, // dark line above the bottom
        {50, 39, 224}, // light bottom line
        {0, 20, 224},  // light left edge
        {1, 20, 109},
        {98, 20, 109},
        {99, 20, 224},
    };
    for (const auto &p : pixels)
        EXPECT_TRUE(colorNear(pixelAt(frame, p.x, p.y), QColor(p.grey, p.grey, p.grey))) << p.x << "," << p.y;
    EXPECT_TRUE(isTransparent(pixelAt(frame, 50, 20)));

    // A new view draws the same, and so does any mode outside 0 to 24.
    WTKBorderView view;
    EXPECT_EQ(view.borderMode(), 0);
    for (int mode : {25, -1, 1000})
        EXPECT_EQ(drawMode(mode), frame) << mode;
}

TEST(BorderView, ModesPaintTheirLines)
{
    const QColor lightGray = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
    const QColor gray = QColor::fromRgbF(0.5, 0.5, 0.5);
    const QColor white(Qt::white);
    const struct {
        int mode, x, y;
        QColor expected;
    } cases[] = {
        {1, 50, 0, lightGray},                     // top line
        {1, 0, 20, lightGray},                     // left line
        {1, 50, 39, lightGray},                    // bottom line
        {1, 99, 20, lightGray},                    // right line
        {1, 50, 20, QColor(255, 255, 255, 153)},   // translucent middle
        {23, 50, 20, white},                       // opaque middle
        {2, 50, 0, lightGray},
        {2, 50, 1, white},
        {3, 50, 39, QColor::fromRgbF(0.9, 0.9, 0.9)},
        {3, 50, 38, gray},
        {4, 50, 38, white},
        {4, 50, 37, gray},
        {8, 50, 39, QColor(151, 151, 151)},
        {11, 0, 20, lightGray},
        {11, 50, 20, QColor(236, 236, 236)},
        {12, 99, 20, lightGray},
        {17, 50, 39, white},
        {17, 50, 20, lightGray},
        {18, 50, 0, gray},
        {20, 50, 0, lightGray},
        {21, 50, 20, white},
        {21, 50, 0, QColor::fromRgbF(0.549, 0.549, 0.549)},
        {22, 50, 0, gray},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(colorNear(pixelAt(drawMode(c.mode), c.x, c.y), c.expected))
            << "mode " << c.mode << " at " << c.x << "," << c.y << " got "
            << pixelAt(drawMode(c.mode), c.x, c.y).name(QColor::HexArgb).toStdString();
}

TEST(BorderView, GradientsRunFromBottomToTop)
{
    const QImage titleBar = drawMode(8, 100, 100);
    EXPECT_NEAR(pixelAt(titleBar, 50, 1).red(), 235, 2);
    EXPECT_NEAR(pixelAt(titleBar, 50, 97).red(), 201, 2);

    const QImage dark = drawMode(19, 100, 100);
    EXPECT_NEAR(pixelAt(dark, 50, 0).red(), 237, 2);
    EXPECT_NEAR(pixelAt(dark, 50, 99).red(), 135, 2);

    WTKBorderStyle style;
    style.mode = 24;
    style.backgroundColor = Qt::red;
    style.otherBackgroundColor = Qt::blue;
    const QImage colours = drawBorder(style, 40, 100);
    EXPECT_GT(pixelAt(colours, 20, 99).red(), 245);
    EXPECT_GT(pixelAt(colours, 20, 0).blue(), 245);

    // Until both colours are given the colour gradient paints nothing.
    WTKBorderStyle half;
    half.mode = 24;
    half.backgroundColor = Qt::red;
    EXPECT_EQ(drawBorder(half, 40, 100), viewCanvas(40, 100));
    EXPECT_EQ(drawBorder(WTKBorderStyle{.mode = 24}, 40, 100), viewCanvas(40, 100));
}

TEST(BorderView, SplitBarLineSitsLeftOfTheMiddle)
{
    for (const auto &[width, lineX] : {std::pair{100, 48}, std::pair{103, 49}}) {
        const QImage image = drawMode(15, width, 30);
        EXPECT_TRUE(colorNear(pixelAt(image, lineX, 15), QColor(128, 128, 128))) << width;
        EXPECT_FALSE(colorNear(pixelAt(image, lineX + 1, 15), QColor(128, 128, 128))) << width;
    }
}

TEST(BorderView, RoundedFillsAndColours)
{
    WTKBorderView view;
    view.setBorderMode(9);
    view.resize(100, 60);
    QImage image = renderWidget(view);
    EXPECT_TRUE(colorNear(pixelAt(image, 50, 30), QColor(0, 0, 0, 217)));
    EXPECT_TRUE(isTransparent(pixelAt(image, 1, 1))); // outside the 16-point corner

    view.setBackgroundColor(Qt::darkGreen);
    view.setBackgroundColor(QColor()); // ignored: the colour stays
    EXPECT_EQ(view.backgroundColor(), QColor(Qt::darkGreen));
    image = renderWidget(view);
    EXPECT_TRUE(colorNear(pixelAt(image, 50, 30), QColor(Qt::darkGreen)));

    // Mode 6 rounds the rectangle being drawn with radius 30.
    image = drawMode(6, 100, 80);
    EXPECT_TRUE(colorNear(pixelAt(image, 50, 40), QColor(0, 0, 0, 153)));
    EXPECT_TRUE(isTransparent(pixelAt(image, 4, 4)));

    // Mode 13 paints nothing until it has a colour.
    EXPECT_TRUE(isTransparent(pixelAt(drawMode(13), 50, 20)));
    WTKBorderStyle fill;
    fill.mode = 13;
    fill.backgroundColor = QColor(10, 20, 30);
    EXPECT_TRUE(colorNear(pixelAt(drawBorder(fill, 100, 40), 50, 20), QColor(10, 20, 30)));
}

TEST(BorderView, RetiredModesDrawNothingAndLog)
{
    g_logged.clear();
    platform::setLogSink(captureLog);
    const QImage panther = drawMode(5);
    const QImage whiteBack = drawMode(7);
    platform::setLogSink(nullptr);
    EXPECT_EQ(panther, viewCanvas(100, 40));
    EXPECT_EQ(whiteBack, viewCanvas(100, 40));
    ASSERT_EQ(g_logged.size(), 2);
    EXPECT_TRUE(g_logged.at(0).endsWith(QStringLiteral("*** WTKBorderPantherMode deprecated ***")));
    EXPECT_TRUE(g_logged.at(1).endsWith(QStringLiteral("*** WTKBorderWhiteBackMode deprecated ***")));
}

TEST(BorderView, FieldAndMetalBar)
{
    const QImage field = drawMode(14, 60, 30);
    EXPECT_TRUE(colorNear(pixelAt(field, 30, 15), Qt::white));
    EXPECT_TRUE(isTransparent(pixelAt(field, 0, 0)));  // rounded corner
    EXPECT_LT(pixelAt(field, 30, 0).red(), 200);        // the frame's top edge

    // A bar narrower than the metal picture shows one copy cut at the edge,
    // standing one point above the dark bottom line.
    const QImage metal = drawMode(16, 40, 30);
    EXPECT_TRUE(colorNear(pixelAt(metal, 20, 29), QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3)));
    EXPECT_FALSE(isTransparent(pixelAt(metal, 39, 28)));
    EXPECT_TRUE(isTransparent(pixelAt(metal, 20, 2)));
}

TEST(BorderView, LastSubviewKeepsItsMarginInInsetModes)
{
    for (const auto &[mode, inset] : {std::pair{0, true}, std::pair{21, true}, std::pair{8, false}}) {
        WTKBorderView view;
        view.resize(120, 80);
        auto *first = new QWidget(&view);
        auto *last = new QWidget(&view);
        last->setGeometry(30, 30, 10, 10);
        view.setBorderMode(mode);
        view.setAutoresizeSubview(true);
        renderWidget(view);
        EXPECT_EQ(last->geometry(), inset ? QRect(2, 2, 116, 76) : QRect(30, 30, 10, 10)) << mode;
        EXPECT_NE(first->geometry(), QRect(2, 2, 116, 76));
        view.resize(200, 100);
        renderWidget(view);
        EXPECT_EQ(last->geometry(), inset ? QRect(2, 2, 196, 96) : QRect(30, 30, 10, 10)) << mode;
    }
}

TEST(BackgroundViews, LinearAndWhiteBackgrounds)
{
    WTKLinearBackgroundView linear;
    linear.resize(20, 100);
    EXPECT_EQ(linear.firstColor(), QColor(232, 232, 232));
    QImage image = renderWidget(linear);
    EXPECT_NEAR(pixelAt(image, 10, 99).red(), 232, 1);
    EXPECT_NEAR(pixelAt(image, 10, 0).red(), 249, 1);

    WTKWhiteBackgroundView white;
    white.resize(300, 400);
    image = renderWidget(white);
    EXPECT_TRUE(colorNear(pixelAt(image, 299, 10), QColor(198, 198, 198)));
    EXPECT_FALSE(isTransparent(pixelAt(image, 150, 399))); // the band along the bottom
    EXPECT_TRUE(isTransparent(pixelAt(image, 150, 10)));   // nothing above it
}

TEST(BufferedView, TranslationAndPlacement)
{
    WTKBufferedView view;
    QImage a(50, 50, QImage::Format_ARGB32_Premultiplied);
    a.fill(Qt::red);
    view.setBufferedImage(a);
    view.setTranslation(3, 4);
    view.setTranslation(1, 1);
    view.setBufferedImage(a); // the same image keeps the translation
    EXPECT_EQ(view.dX(), 4);
    EXPECT_EQ(view.dY(), 5);
    QImage b = a.copy();
    b.fill(Qt::blue);
    view.setBufferedImage(b);
    EXPECT_EQ(view.dX(), 0);
    EXPECT_EQ(view.dY(), 0);

    // The shown part keeps the bottom-left corner; the borders are left
    // uncovered at the right and at the top; the source starts dY above
    // the image's bottom.
    const WTKBufferedPlacement place = wtkBufferedPlacement(QRectF(0, 0, 100, 50), 50, QSizeF(200, 200), 10, 20, 5, 8);
    EXPECT_EQ(place.target, QRectF(0, 8, 95, 42));
    EXPECT_EQ(place.source, QRectF(10, 138, 95, 42));
}
