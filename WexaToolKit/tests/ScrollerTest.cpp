// The skinned scroller's geometry and drawing, and the scroll view's own
// rule for showing scrollers.

#include "GalleryHelper.h"

#include "WTKScrollView.h"
#include "WTKScroller.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace WTKScrollerGeometry;

namespace {

TEST(ScrollViewRule, WhichScrollersShow)
{
    const double w = 14;
    const QSizeF view(200, 100);
    const struct {
        const char *name;
        int h, v;
        QSizeF document;
        WTKScrollerVisibility expected;
    } cases[] = {
        {"fits", 0, 0, {150, 80}, {false, false}},
        {"taller by 10, exactly as wide: the vertical makes the horizontal needed", 0, 0, {200, 110}, {true, true}},
        {"exactly as tall and wider: the horizontal makes the vertical needed", 0, 0, {250, 100}, {true, true}},
        {"wider, room left for a horizontal scroller", 0, 0, {250, 80}, {false, true}},
        {"never and never", 1, 1, {900, 900}, {false, false}},
        {"always and always", 2, 2, {10, 10}, {true, true}},
        {"vertical always, horizontal never", 1, 2, {900, 10}, {true, false}},
        {"horizontal automatic beside an always-vertical", 0, 2, {190, 10}, {true, true}},
        {"no document", 0, 0, {0, 0}, {false, false}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WTKScrollViewGeometry::decideScrollers(c.h, c.v, c.document, view, w), c.expected) << c.name;
}

TEST(ScrollerGeometry, ArrowRectangles)
{
    // Single arrows: a rectangle at 0 keeps its start and grows by 12; one
    // further along moves back by 12 and grows by 12.
    EXPECT_EQ(adjustedArrowRect(false, WTKScrollBarVariant::Single, WTKScrollerArrow::Decrement, QRectF(0, 0, 14, 16)),
              QRectF(0, 0, 14, 28));
    EXPECT_EQ(adjustedArrowRect(false, WTKScrollBarVariant::Single, WTKScrollerArrow::Increment, QRectF(0, 184, 14, 16)),
              QRectF(0, 172, 14, 28));
    // The pair: the decrement call covers the minimum end, the increment
    // call both arrows.
    EXPECT_EQ(adjustedArrowRect(true, WTKScrollBarVariant::Pair, WTKScrollerArrow::Decrement, QRectF(168, 0, 16, 14)),
              QRectF(0, 0, 20, 14));
    EXPECT_EQ(adjustedArrowRect(true, WTKScrollBarVariant::Pair, WTKScrollerArrow::Increment, QRectF(184, 0, 16, 14)),
              QRectF(156, 0, 44, 14));

    EXPECT_EQ(variantFromDefaults(QStringLiteral("DoubleMin")), WTKScrollBarVariant::DoubleMin);
    EXPECT_EQ(variantFromDefaults(QString()), WTKScrollBarVariant::Pair);

    const Parts pair = parts(false, QSizeF(14, 200), WTKScrollBarVariant::Pair, true, 0.5, 1.0);
    EXPECT_EQ(pair.incrementLine, QRectF(0, 184, 14, 16));
    EXPECT_EQ(pair.decrementLine, QRectF(0, 168, 14, 16));
    EXPECT_EQ(pair.knob, QRectF(0, 84, 14, 84));
    EXPECT_TRUE(parts(false, QSizeF(14, 200), WTKScrollBarVariant::Pair, true, 1.0, 0).knob.isEmpty());
    EXPECT_TRUE(parts(false, QSizeF(14, 40), WTKScrollBarVariant::Pair, true, 0.5, 0).incrementLine.isEmpty())
        << "too short for arrows";
}

TEST(ScrollerGeometry, StateLetters)
{
    EXPECT_EQ(arrowStateLetter(true, false, false), QLatin1Char('P'));
    EXPECT_EQ(arrowStateLetter(false, true, false), QLatin1Char('N'));
    EXPECT_EQ(arrowStateLetter(false, false, true), QLatin1Char('N'));
    EXPECT_EQ(arrowStateLetter(false, false, false), QLatin1Char('D'));
    EXPECT_EQ(knobStateLetter(WTKScrollStyleStandard, true, true, false), QLatin1Char('N'))
        << "the standard theme has no pressed knob";
    EXPECT_EQ(knobStateLetter(WTKScrollStyleHUD, true, true, false), QLatin1Char('P'));
    EXPECT_EQ(knobStateLetter(WTKScrollStyleHUD, true, false, false), QLatin1Char('D'));
    EXPECT_EQ(themePrefix(7), QString()) << "unknown styles draw the standard theme";
}

struct VariantScope {
    explicit VariantScope(const QString &variant)
    {
        platform::UserDefaults::standardUserDefaults().setObject(variant, QStringLiteral("AppleScrollBarVariant"));
    }
    ~VariantScope() { platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("AppleScrollBarVariant")); }
};

QImage render(WTKScroller &scroller, const QColor &canvas = Qt::magenta)
{
    QImage image = galleryCanvas(scroller.size(), canvas);
    QPainter painter(&image);
    scroller.drawScroller(painter);
    return image;
}

bool anyPixel(const QImage &image, const QRect &area, const QColor &color)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

TEST(ScrollerDrawing, ContentThatFitsStillShowsTheTrack)
{
    // Nothing to scroll, or a scroller switched off: the track from end to
    // end, every row the same (no arrows, no end piece, no knob).
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        WTKScroller scroller;
        scroller.resize(14, 200);
        if (enabled) {
            scroller.setRange(0, 0);
        } else {
            scroller.setRange(0, 100);
            scroller.setPageStep(50);
            scroller.setEnabled(false);
        }
        const QImage image = render(scroller);
        EXPECT_FALSE(anyPixel(image, image.rect(), Qt::magenta));
        EXPECT_EQ(image.pixelColor(10, 100), QColor(236, 236, 236));
        const QImage middleRow = image.copy(0, 100, image.width(), 1);
        for (int y = 0; y < image.height(); ++y)
            ASSERT_EQ(image.copy(0, y, image.width(), 1), middleRow) << "row " << y;
        if (enabled)
            saveGalleryImage(QStringLiteral("Scroller-fits"), image);
    }
}

// The scroller says it is opaque, so nothing is painted behind it: every
// theme covers its whole rectangle, whatever lay there before, and where
// the track is painted twice in one pass (the pair's end piece, the arrow
// pictures) it keeps one shade along its length.
TEST(ScrollerDrawing, EveryThemeCoversItsWholeRectangle)
{
    for (int style : {WTKScrollStyleStandard, WTKScrollStyleLight, WTKScrollStyleDark, WTKScrollStyleHUD}) {
        for (const char *variant : {"", "Single"}) {
            for (bool horizontal : {false, true}) {
                SCOPED_TRACE(testing::Message() << "style " << style << " variant '" << variant << "' "
                                                << (horizontal ? "horizontal" : "vertical"));
                VariantScope scope(QString::fromLatin1(variant));
                WTKScroller scroller(horizontal);
                scroller.setScrollStyle(style);
                scroller.resize(horizontal ? QSize(200, 14) : QSize(14, 200));
                scroller.setRange(0, 900);
                scroller.setPageStep(100);  // a short knob at the start
                const QImage onMagenta = render(scroller, Qt::magenta);
                EXPECT_EQ(onMagenta, render(scroller, Qt::black));

                // The track between the knob and the arrows: one shade.
                const Parts parts = scroller.parts();
                const double from = (horizontal ? parts.knob.right() : parts.knob.bottom()) + 1;
                // Up to 30 points before the first arrow after the knob (the
                // pictures reach back over the track).
                double to = horizontal ? parts.incrementLine.x() : parts.incrementLine.y();
                const double decrement = horizontal ? parts.decrementLine.x() : parts.decrementLine.y();
                if (decrement > from)
                    to = std::min(to, decrement);
                to -= 30;
                ASSERT_LT(from, to);
                auto line = [&](int at) {
                    return horizontal ? onMagenta.copy(at, 0, 1, 14) : onMagenta.copy(0, at, 14, 1);
                };
                const QImage first = line(int(from));
                for (int at = int(from); at < int(to); ++at)
                    ASSERT_EQ(line(at), first) << "at " << at;
            }
        }
    }
}

TEST(ScrollerDrawing, DoubleVariantsDrawNoArrows)
{
    WTKScroller scroller;
    scroller.resize(14, 200);
    scroller.setRange(0, 100);
    scroller.setPageStep(100);
    const QImage pair = render(scroller);
    VariantScope scope(QStringLiteral("DoubleMin"));
    const QImage none = render(scroller);
    // The pair's arrows sit at the bottom; without them that is track.
    const QRect arrows(0, 172, 14, 28);
    EXPECT_NE(pair.copy(arrows), none.copy(arrows));
    EXPECT_EQ(none.pixelColor(10, 190), QColor(236, 236, 236));
    EXPECT_FALSE(anyPixel(none, none.rect(), Qt::magenta));
    saveGalleryImage(QStringLiteral("Scroller-variants"), galleryRow({pair, none}));
}

TEST(ScrollerDrawing, DraggedKnobLooksPressedInThemesThatHaveIt)
{
    QWidget window;
    window.resize(60, 220);
    auto *hud = new WTKScroller(&window);
    hud->setScrollStyle(WTKScrollStyleHUD);
    hud->setGeometry(0, 0, 14, 200);
    auto *standard = new WTKScroller(&window);
    standard->setScrollStyle(WTKScrollStyleStandard);
    standard->setGeometry(20, 0, 14, 200);
    for (WTKScroller *s : {hud, standard}) {
        s->setRange(0, 100);
        s->setPageStep(100);
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (WTKScroller *s : {hud, standard}) {
        const QImage before = render(*s);
        const QPoint knob = s->parts().knob.center().toPoint();
        QTest::mousePress(s, Qt::LeftButton, {}, knob);
        EXPECT_TRUE(s->knobIsTracked());
        const QImage during = render(*s);
        QTest::mouseMove(s, knob + QPoint(0, 30));
        QTest::mouseRelease(s, Qt::LeftButton, {}, knob + QPoint(0, 30));
        EXPECT_FALSE(s->knobIsTracked());
        EXPECT_GT(s->value(), 0) << "the drag scrolled";
        if (s == hud)
            EXPECT_NE(before.pixelColor(7, knob.y()), during.pixelColor(7, knob.y()));
        else
            EXPECT_EQ(before.pixelColor(7, knob.y()), during.pixelColor(7, knob.y()));
    }
}

TEST(ScrollerDrawing, InactiveWindowShowsTheInactiveKnob)
{
    WTKScroller scroller;  // in no active window
    scroller.resize(14, 200);
    scroller.setScrollStyle(WTKScrollStyleDark);
    scroller.setRange(0, 100);
    scroller.setPageStep(100);
    const QImage image = render(scroller);
    const QPoint knob = scroller.parts().knob.center().toPoint();
    EXPECT_EQ(image.pixelColor(7, knob.y()), QColor(95, 95, 95));
}

TEST(ScrollerDrawing, DebugDefaultLogsTheDrawing)
{
    static QStringList lines;
    lines.clear();
    platform::setLogSink([](const QString &line) { lines << line; });
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("WTKScrollerDebug"));
    WTKScroller scroller;
    scroller.resize(14, 200);
    scroller.setRange(0, 100);
    scroller.setPageStep(100);
    render(scroller);
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WTKScrollerDebug"));
    platform::setLogSink(nullptr);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("--- [WTKScroller] start drawKnob ---")));
    EXPECT_TRUE(all.contains(QStringLiteral("NSScrollerKnobSlot {{0, 0}, {14, 168}} - 0")));
    EXPECT_TRUE(all.contains(QStringLiteral("--- [WTKScroller] end drawKnob ---")));
    // Arrow, then the part highlighted: none is -1 read as unsigned.
    EXPECT_TRUE(all.contains(QStringLiteral("--- start drawArrow 1 18446744073709551615 ---"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("--- start drawArrow 0 18446744073709551615 ---")));
}

TEST(ScrollerDrawing, ArrowClicksStepTheValue)
{
    WTKScroller scroller;
    scroller.resize(14, 200);
    scroller.setRange(0, 100);
    scroller.setPageStep(50);
    scroller.setSingleStep(5);
    const Parts p = scroller.parts();
    QTest::mousePress(&scroller, Qt::LeftButton, {}, p.incrementLine.center().toPoint());
    EXPECT_EQ(scroller.hitPart(), WTKScrollerPart::IncrementLine);
    QTest::mouseRelease(&scroller, Qt::LeftButton, {}, p.incrementLine.center().toPoint());
    EXPECT_EQ(scroller.value(), 5);
    QTest::mouseClick(&scroller, Qt::LeftButton, {}, p.decrementLine.center().toPoint());
    EXPECT_EQ(scroller.value(), 0);
}

// With single arrows apart, pressing one arrow presses only that one.
TEST(ScrollerDrawing, SingleArrowsLookPressedOnlyWhenPressedThemselves)
{
    VariantScope scope(QStringLiteral("Single"));
    WTKScroller scroller;
    scroller.resize(14, 200);
    scroller.setRange(0, 100);
    scroller.setPageStep(50);
    const Parts p = scroller.parts();
    const QRect top = p.decrementLine.toAlignedRect(), bottom = p.incrementLine.toAlignedRect();
    const QImage idle = render(scroller);
    QTest::mousePress(&scroller, Qt::LeftButton, {}, p.decrementLine.center().toPoint());
    const QImage topPressed = render(scroller);
    QTest::mouseRelease(&scroller, Qt::LeftButton, {}, p.decrementLine.center().toPoint());
    EXPECT_NE(idle.copy(top), topPressed.copy(top)) << "the pressed arrow";
    EXPECT_EQ(idle.copy(bottom), topPressed.copy(bottom)) << "the other arrow";
    QTest::mousePress(&scroller, Qt::LeftButton, {}, p.incrementLine.center().toPoint());
    const QImage bottomPressed = render(scroller);
    QTest::mouseRelease(&scroller, Qt::LeftButton, {}, p.incrementLine.center().toPoint());
    EXPECT_NE(idle.copy(bottom), bottomPressed.copy(bottom));
    EXPECT_EQ(idle.copy(top), bottomPressed.copy(top));
}

// ---- The scroll view ----------------------------------------------------------

struct ScrollViewFixture {
    ScrollViewFixture(QSize document)
    {
        auto *content = new QLabel;
        content->resize(document);
        view.setWidget(content);
        view.resize(200, 100);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    WTKScrollView view;
};

TEST(ScrollView, ModesDecideTheScrollers)
{
    ScrollViewFixture f(QSize(150, 80));
    EXPECT_FALSE(f.view.hasVerticalScroller());
    f.view.setVerticalScrollingMode(WTKScrollingAlways);
    EXPECT_TRUE(f.view.hasVerticalScroller());
    EXPECT_EQ(f.view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    f.view.widget()->resize(400, 80);
    EXPECT_TRUE(f.view.hasHorizontalScroller()) << "a document that grows re-decides";
    f.view.setAllowsScrolling(false);
    EXPECT_FALSE(f.view.allowsScrolling());
    EXPECT_FALSE(f.view.hasVerticalScroller());
    EXPECT_FALSE(f.view.hasHorizontalScroller());
    f.view.setAllowsVerticalScrolling(true);
    EXPECT_TRUE(f.view.allowsVerticalScrolling());
    EXPECT_FALSE(f.view.allowsScrolling());
}

TEST(ScrollView, StyleInstallsSkinnedScrollersOnAllowedAxes)
{
    ScrollViewFixture f(QSize(400, 400));
    f.view.setHorizontalScrollingMode(WTKScrollingNever);
    QScrollBar *before = f.view.horizontalScrollBar();
    f.view.setScrollStyle(WTKScrollStyleHUD);
    auto *vertical = qobject_cast<WTKScroller *>(f.view.verticalScrollBar());
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->scrollStyle(), WTKScrollStyleHUD);
    EXPECT_FALSE(vertical->isHorizontal());
    EXPECT_EQ(f.view.horizontalScrollBar(), before);
    EXPECT_FALSE(qobject_cast<WTKScroller *>(f.view.horizontalScrollBar()));
}

TEST(ScrollView, CornerSquareFollowsTheStyleSetLast)
{
    // Each step sets a style on the same view; the corner picture is that of
    // the style set last (standard and Dark only), style 0 included.
    struct Step {
        int style;
        bool corner;
    };
    const Step steps[] = {
        {WTKScrollStyleStandard, true}, {WTKScrollStyleNone, false}, {WTKScrollStyleDark, true},
        {WTKScrollStyleLight, false},   {WTKScrollStyleDark, true},  {WTKScrollStyleHUD, false},
    };
    ScrollViewFixture f(QSize(400, 400));
    for (const Step &step : steps) {
        f.view.setScrollStyle(step.style);
        EXPECT_EQ(f.view.cornerWidget() != nullptr, step.corner) << "style " << step.style;
    }
}

TEST(ScrollView, PrintingDoesNotRedecide)
{
    ScrollViewFixture f(QSize(150, 80));
    f.view.setVerticalScrollingMode(WTKScrollingNever);
    f.view.widget()->removeEventFilter(&f.view);  // only the explicit call below may decide
    f.view.widget()->resize(150, 400);
    f.view.reflectScrolledClipView(f.view.viewport(), false);
    EXPECT_FALSE(f.view.hasVerticalScroller());
    f.view.setVerticalScrollingMode(WTKScrollingAutomatic);
    EXPECT_TRUE(f.view.hasVerticalScroller());
}

TEST(ScrollView, GalleryOfThemes)
{
    QList<QImage> sheets;
    for (int style : {WTKScrollStyleStandard, WTKScrollStyleLight, WTKScrollStyleDark, WTKScrollStyleHUD}) {
        ScrollViewFixture f(QSize(400, 300));
        f.view.resize(160, 120);
        f.view.setScrollStyle(style);
        f.view.horizontalScrollBar()->setValue(80);
        sheets << galleryGrab(f.view);
        if (style == WTKScrollStyleDark) {
            const QImage &image = sheets.last();
            // The dark corner square below the vertical scroller.
            EXPECT_EQ(image.pixelColor(image.width() - 5, image.height() - 5), QColor(48, 48, 48));
        }
    }
    saveGalleryImage(QStringLiteral("ScrollView-themes"), galleryRow(sheets));
}

} // namespace
