#include "WTKFilterSegmentedCell.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKFontAdditions.h"
#include "WTKPLSButton.h"
#include "WTKSegmentedControl.h"

#include "platform/foundation/Log.h"
#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace {

QStringList segmentedLogged;

void captureSegmentedLog(const QString &line)
{
    segmentedLogged.append(line);
}

// A control 300 wide with three segments of 100.
template<typename Control>
void threeSegments(Control &control)
{
    control.resize(300, control.height());
    control.setSegmentCount(3);
    for (qint64 i = 0; i < 3; ++i)
        control.setLabel(QStringLiteral("S%1").arg(i), i);
}

// A move of the mouse with no button down.
void hover(QWidget &widget, QPointF point)
{
    QMouseEvent event(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

QList<bool> selection(const WTKSegmentedControlBase &control)
{
    QList<bool> flags;
    for (qint64 i = 0; i < control.segmentCount(); ++i)
        flags.append(control.cell().isSelectedForSegment(i));
    return flags;
}

} // namespace

TEST(SegmentedControl, LayoutGivesFixedWidthsAndSharesTheRest)
{
    const QList<QRectF> rects = wtkSegmentRects(QRectF(0, 0, 300, 22), {50, 0, 0});
    ASSERT_EQ(rects.size(), 3);
    EXPECT_EQ(rects[1], QRectF(50, 0, 125, 22));
    EXPECT_EQ(rects[2].x(), 175);
    EXPECT_EQ(wtkSegmentAt(rects, QPointF(180, 5)), 2);
    EXPECT_EQ(wtkSegmentAt(rects, QPointF(310, 5)), -1);
}

TEST(SegmentedControl, MouseClicksFollowTheTrackingMode)
{
    WTKSegmentedControl control;
    threeSegments(control);
    QList<qint64> activated;
    QObject::connect(&control, &WTKSegmentedControlBase::activated, [&](qint64 s) { activated.append(s); });

    // One at a time.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(150, 10));
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(250, 10));
    EXPECT_EQ(selection(control), (QList<bool>{false, false, true}));
    EXPECT_EQ(control.selectedSegment(), 2);

    // Any number: each click toggles.
    control.setTrackingMode(WTKSegmentSwitchTracking::SelectAny);
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(selection(control), (QList<bool>{true, false, true}));
    EXPECT_EQ(control.selectedSegment(), 0);
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(selection(control), (QList<bool>{false, false, true}));
    EXPECT_EQ(control.selectedSegment(), 2);

    // Momentary: nothing stays selected, the click is still reported.
    control.setTrackingMode(WTKSegmentSwitchTracking::Momentary);
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_EQ(selection(control), (QList<bool>{false, false, false}));
    EXPECT_EQ(control.selectedSegment(), 1);
    EXPECT_EQ(activated, (QList<qint64>{1, 2, 0, 0, 1}));

    // Dragging to another segment cancels; a disabled segment does nothing.
    control.setTrackingMode(WTKSegmentSwitchTracking::SelectOne);
    control.setSelectedSegment(0);
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_TRUE(control.cell().isHighlighted());
    QTest::mouseMove(&control, QPoint(250, 10));
    EXPECT_FALSE(control.cell().isHighlighted());
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(250, 10));
    control.setEnabledForSegment(false, 2);
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(250, 10));
    EXPECT_EQ(control.selectedSegment(), 0);
    EXPECT_EQ(activated.size(), 5);
}

// A segment with a tool tip of its own shows it; the others show the
// control's.
TEST(SegmentedControl, ASegmentsToolTipShowsOverIt)
{
    WTKSegmentedControl control;
    threeSegments(control);
    control.setToolTip(QStringLiteral("the control"));
    control.setToolTip(QStringLiteral("second only"), 1);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    EXPECT_EQ(control.toolTipForSegment(1), QStringLiteral("second only"));
    EXPECT_TRUE(control.toolTipForSegment(0).isEmpty());
    const auto shownAt = [&](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, control.mapToGlobal(at));
        QApplication::sendEvent(&control, &help);
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return shown;
    };
    EXPECT_EQ(shownAt(QPoint(150, 10)), QStringLiteral("second only"));
    EXPECT_EQ(shownAt(QPoint(50, 10)), QStringLiteral("the control"));
}

TEST(SegmentedControl, RepresentedObjectsFollowTheSegments)
{
    WTKSegmentedControl control;
    control.setSegmentCount(5);
    for (qint64 i = 0; i < 5; ++i)
        control.setRepresentedObject(QStringLiteral("object %1").arg(i), i);
    control.setSegmentCount(3);
    EXPECT_EQ(control.representedObjectForSegment(2), QVariant(QStringLiteral("object 2")));
    control.setSegmentCount(5);
    EXPECT_FALSE(control.representedObjectForSegment(3).isValid());
    EXPECT_FALSE(control.representedObjectForSegment(4).isValid());

    control.setRepresentedObject(QVariant(), 1);
    EXPECT_FALSE(control.representedObjectForSegment(1).isValid());

    // A segment beyond the count is refused and reported, not stored.
    segmentedLogged.clear();
    platform::setLogSink(captureSegmentedLog);
    control.setRepresentedObject(QStringLiteral("late"), 5);
    platform::setLogSink(nullptr);
    EXPECT_FALSE(control.representedObjectForSegment(5).isValid());
    ASSERT_EQ(segmentedLogged.size(), 1);
    EXPECT_TRUE(segmentedLogged[0].contains(QStringLiteral("segment:5 beyond segmentCount:5"))) << segmentedLogged[0].toStdString();
}

TEST(FilterSegmentedControl, KeepsItsHeightAndTracksTheSegmentUnderTheMouse)
{
    WTKFilterSegmentedControl filter;
    filter.resize(400, 30);
    EXPECT_EQ(filter.height(), 17);
    filter.setSegmentCount(4);
    filter.resize(400, 25);
    EXPECT_EQ(filter.height(), 17);
    filter.resetTrackingRect();
    WTKFilterSegmentedCell &cell = filter.filterCell();
    EXPECT_EQ(filter.trackingRects().size(), 4);
    EXPECT_EQ(filter.trackingRects().value(cell.trackingForSegment(2)), QRect(200, 1, 100, 16));

    hover(filter, QPointF(250, 8));
    EXPECT_EQ(cell.rolloverIndex(), 2);
    hover(filter, QPointF(50, 8));
    EXPECT_EQ(cell.rolloverIndex(), 0);
    // The rectangles stand on the bar's bottom edge: its top row lights none.
    hover(filter, QPointF(150, 0));
    EXPECT_EQ(cell.rolloverIndex(), -1);
    hover(filter, QPointF(150, 16));
    EXPECT_EQ(cell.rolloverIndex(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&filter, &leave);
    EXPECT_EQ(cell.rolloverIndex(), -1);

    filter.mouseEntered(cell.trackingForSegment(3));
    EXPECT_EQ(cell.rolloverIndex(), 3);
    filter.mouseExited(cell.trackingForSegment(1)); // not the roll-over rectangle
    EXPECT_EQ(cell.rolloverIndex(), 3);
    filter.setSegmentCount(6);
    EXPECT_EQ(cell.rolloverIndex(), -1);
}

// A bar that turns dark in a dark palette gives its filter controls the dark
// look, and back; a control on a bar that stays light keeps dark labels.
TEST(FilterSegmentedControl, TakesTheDarkLookFromABarThatTurnsDark)
{
    class DarkTurningBar : public QWidget
    {
    protected:
        bool event(QEvent *event) override
        {
            WTKFilterSegmentedControl::followDarkBar(this, event);
            return QWidget::event(event);
        }
    };
    const QPalette dark = galleryDarkPalette();
    DarkTurningBar bar;
    auto *filters = new WTKFilterSegmentedControl(&bar);
    EXPECT_FALSE(filters->filterCell().isDark());
    bar.setPalette(dark);
    EXPECT_TRUE(filters->filterCell().isDark());
    bar.setPalette(QPalette());
    EXPECT_FALSE(filters->filterCell().isDark());
    QWidget lightBar;
    lightBar.setPalette(dark);
    WTKFilterSegmentedControl onLight(&lightBar);
    lightBar.show();
    EXPECT_FALSE(onLight.filterCell().isDark()) << "a bar that stays light keeps dark labels";
}

TEST(FilterSegmentedControl, LockedTrackingWaitsForTheLiveResizeToEnd)
{
    WTKFilterSegmentedControl filter;
    filter.resize(300, 17);
    filter.setSegmentCount(3);
    filter.viewWillStartLiveResize();
    filter.lockTracking();
    EXPECT_TRUE(filter.trackingRects().isEmpty());
    EXPECT_EQ(filter.filterCell().trackingForSegment(0), 0);
    filter.unlockTracking();
    EXPECT_EQ(filter.trackingRects().size(), 3);
    filter.viewDidEndLiveResize();
    EXPECT_EQ(filter.trackingRects().size(), 3);
}

TEST(FilterSegmentedControl, ALabelWiderThanItsGivenWidthWidensItsSegment)
{
    const struct {
        qreal given, label, expected;
    } cases[] = {
        {90, 40, 90},   // room to spare: the given width stays
        {70, 66, 80},   // the label and a cap's width each side
        {70, 65.2, 80}, // a fraction of a point counts as a whole one
        {0, 120, 0},    // no width of its own: it shares the rest
    };
    for (const auto &c : cases)
        EXPECT_EQ(wtkFilterSegmentWidth(c.given, c.label), c.expected) << c.given << " " << c.label;

    // The task list's bar, with the widths its segments are given: each
    // label, centred in its segment, stays clear of its neighbours', and
    // the control is as wide as its segments.
    WTKFilterSegmentedControl filter;
    const std::pair<QString, int> segments[] = {{QStringLiteral("All"), 40},         {QStringLiteral("Uncompleted"), 90},
                                                {QStringLiteral("Not Started"), 90}, {QStringLiteral("In Process"), 70},
                                                {QStringLiteral("Completed"), 70},   {QStringLiteral("Cancelled"), 70}};
    filter.setSegmentCount(qint64(std::size(segments)));
    for (qint64 i = 0; i < filter.segmentCount(); ++i) {
        filter.setLabel(segments[i].first, i);
        filter.setWidth(segments[i].second, i);
    }
    filter.resize(filter.segmentsWidth(), filter.height());
    const QFontMetricsF metrics(filter.filterCell().font());
    const QList<QRectF> rects = filter.segmentRects();
    QList<QRectF> labels;
    for (qint64 i = 0; i < filter.segmentCount(); ++i) {
        const qreal w = metrics.horizontalAdvance(segments[i].first);
        labels.append(QRectF(rects[i].center().x() - w / 2, 0, w, 1));
        EXPECT_GE(rects[i].width(), segments[i].second);
    }
    for (qsizetype i = 1; i < labels.size(); ++i)
        EXPECT_GE(labels[i].left() - labels[i - 1].right(), 10)
            << segments[i - 1].first.toStdString() << " | " << segments[i].first.toStdString();
    EXPECT_LE(rects.last().right(), filter.width());
}

TEST(FilterSegmentedControl, SegmentLooksByStateAndVariant)
{
    using L = WTKFilterSegmentLook;
    const struct {
        bool selected, rollover, highlighted, dark;
        L::Background background;
        qreal fraction;
        int text;
    } cases[] = {
        {true, false, false, false, L::LightPressed, 0.6, 242},
        {true, false, true, false, L::LightPressed, 0.8, 242},
        {true, false, true, true, L::DarkPressed, 0.9, 242},
        {false, true, false, false, L::Hover, 1.0, 247},
        {false, true, true, true, L::LightPressed, 1.0, 247},
        {false, true, true, false, L::LightPressed, 0.8, 247},
        {false, false, false, false, L::None, 1.0, 50},
        {false, false, false, true, L::None, 1.0, 200},
    };
    for (const auto &c : cases) {
        const L look = wtkFilterSegmentLook(c.selected, c.rollover, c.highlighted, c.dark);
        EXPECT_EQ(look.background, c.background) << c.selected << c.rollover << c.highlighted << c.dark;
        EXPECT_NEAR(look.fraction, c.fraction, 1e-9);
        EXPECT_EQ(qGray(look.textColor.rgb()), c.text);
    }
}

TEST(PLSButton, ModesShapeTheBackgroundAndTheClickedGradientShows)
{
    WTKPLSButton button;
    button.resize(60, 22);
    button.setTitle(QStringLiteral("Today"));
    EXPECT_EQ(button.cell().imagePosition(), WTKImagePosition::ImageOnly);
    const QRectF bounds(0, 0, 60, 22);
    EXPECT_TRUE(wtkPLSButtonShape(7, bounds).outer.isEmpty());
    // The left piece is rounded on the left only.
    const WTKPLSButtonShape left = wtkPLSButtonShape(0, bounds);
    EXPECT_FALSE(left.outer.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(left.outer.contains(QPointF(59.5, 0.5)));
    const WTKPLSButtonShape right = wtkPLSButtonShape(2, bounds);
    EXPECT_TRUE(right.outer.contains(QPointF(0.5, 0.5)));
    EXPECT_FALSE(right.outer.contains(QPointF(59.5, 0.5)));

    auto render = [&] {
        QImage image(60, 22, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        button.draw(painter);
        return image;
    };
    button.setMode(0);
    const QImage normal = render();
    button.cell().setClicked(true);
    const QImage clicked = render();
    // Normal: white at the top; clicked: darker at the top than at the bottom.
    EXPECT_GT(qGray(normal.pixel(30, 3)), qGray(normal.pixel(30, 18)));
    EXPECT_LT(qGray(clicked.pixel(30, 3)), qGray(clicked.pixel(30, 18)));

    // Down the middle piece: one row of grey rim above the gradient, one
    // below it, then the light bottom row; its right edge is rim too.
    button.cell().setClicked(false);
    button.setMode(1);
    const QImage middle = render();
    const struct {
        int x, y, grey;
    } rows[] = {{3, 0, 128}, {3, 1, 255}, {3, 20, 128}, {3, 21, 229}, {59, 10, 128}};
    for (const auto &row : rows)
        EXPECT_NEAR(qGray(middle.pixel(row.x, row.y)), row.grey, 3) << row.x << "," << row.y;

    // A click counts only when released inside the enabled button.
    button.cell().setClicked(false);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_EQ(clicks, 1);
}

// The filter bar's labels are set in the bold details face (the bold system
// face where the details face is not installed).
TEST(FilterSegmentedControl, LabelsUseTheBoldDetailsFace)
{
    WTKFilterSegmentedCell cell;
    const QFont expected = WTKFontAdditions::boldDetailsFontWithSize(11).value_or(WTKButtonCellBase::systemFont(11, true));
    EXPECT_EQ(cell.font().family(), expected.family());
    EXPECT_TRUE(cell.font().bold());
    EXPECT_EQ(cell.font().pixelSize(), 11);
}

// The calendar header's buttons write in the details face of 11 points.
TEST(PLSButton, TitleUsesTheDetailsFace)
{
    WTKPLSButton button;
    const QFont expected = WTKFontAdditions::detailsFontWithSize(11).value_or(WTKButtonCellBase::systemFont(11));
    EXPECT_EQ(button.cell().font().family(), expected.family());
    EXPECT_FALSE(button.cell().font().bold());
    EXPECT_EQ(button.cell().font().pixelSize(), 11);
}

// The middle piece shows its image left of its title; the end pieces show
// their image alone, even with a title set.
TEST(PLSButton, TheMiddlePieceShowsItsImageLeftOfItsTitleTheEndsTheImageOnly)
{
    WTKPLSButton button;
    button.resize(140, 22);
    QImage mark(8, 8, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::red);
    button.setLocalImage(mark);
    button.setTitle(QStringLiteral("Today"));
    // Where the mark and the title's dark ink start (−1: not drawn).
    const auto drawnAt = [&](qint64 mode) {
        button.setMode(mode);
        QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        button.draw(painter);
        painter.end();
        int markX = -1, inkX = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (markX < 0 && c.red() > 200 && c.green() < 60)
                    markX = x;
                if (inkX < 0 && c.alpha() > 200 && qGray(c.rgb()) < 100 && c.red() - c.green() < 30)
                    inkX = x;
            }
        }
        return std::pair{markX, inkX};
    };
    const auto [middleMark, middleInk] = drawnAt(1);
    EXPECT_GE(middleMark, 0);
    EXPECT_GT(middleInk, middleMark + mark.width()) << "the title right of the image";
    for (qint64 mode : {0, 2}) {
        const auto [markX, inkX] = drawnAt(mode);
        EXPECT_GE(markX, 0) << mode;
        EXPECT_EQ(inkX, -1) << "mode " << mode << " draws no title";
    }
}
