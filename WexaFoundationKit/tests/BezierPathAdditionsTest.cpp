#include "WFKBezierPathAdditions.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace WFKBezierPathAdditions;

namespace {

// The rectangle of most cases; low-y is top() (y = 20), high-y is bottom() (y = 80).
const QRectF kRect(10, 20, 100, 60);

struct Corners {
    bool lowYHighX, highYHighX, highYLowX, lowYLowX;
};

// A point one unit inside each corner lies outside a rounded corner of
// radius 10 (it is 12.7 from the arc's centre) and inside a square one.
void expectCorners(const QPainterPath &path, const QRectF &r, Corners rounded)
{
    const struct {
        const char *name;
        QPointF point;
        bool rounded;
    } corners[] = {
        {"low-y high-x", {r.right() - 1, r.top() + 1}, rounded.lowYHighX},
        {"high-y high-x", {r.right() - 1, r.bottom() - 1}, rounded.highYHighX},
        {"high-y low-x", {r.left() + 1, r.bottom() - 1}, rounded.highYLowX},
        {"low-y low-x", {r.left() + 1, r.top() + 1}, rounded.lowYLowX},
    };
    for (const auto &c : corners) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(path.contains(c.point), !c.rounded);
    }
}

TEST(BezierPathAdditions, VariantsRoundTheirCornersOnly)
{
    const struct {
        const char *name;
        QPainterPath (*make)(const QRectF &, qreal);
        Corners rounded;
    } cases[] = {
        {"all", bezierPathWithRoundCorneredRect, {true, true, true, true}},
        {"less top left", bezierPathWithRoundCorneredLessTopLeftCornessRect, {true, true, false, true}},
        {"right", bezierPathWithRightRoundCorneredRect, {true, true, false, false}},
        {"left", bezierPathWithLeftRoundCorneredRect, {false, false, true, true}},
        {"top", bezierPathWithTopRoundCorneredRect, {true, false, false, true}},
        {"bottom", bezierPathWithBottomRoundCorneredRect, {false, true, true, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath path = c.make(kRect, 10);
        EXPECT_EQ(path.boundingRect(), kRect);
        expectCorners(path, kRect, c.rounded);
        // The outline starts at the low-y high-x corner: on its arc, or on
        // the corner itself when it is square.
        const QPointF start = path.elementAt(0);
        EXPECT_EQ(start, c.rounded.lowYHighX ? QPointF(kRect.right() - 10, kRect.top())
                                             : QPointF(kRect.right(), kRect.top()));
        // Closed: the last element returns to the start.
        EXPECT_EQ(QPointF(path.elementAt(path.elementCount() - 1)), start);
        // The middle of every edge is on the outline's inside.
        EXPECT_TRUE(path.contains(QPointF(kRect.center().x(), kRect.top() + 0.5)));
        EXPECT_TRUE(path.contains(QPointF(kRect.left() + 0.5, kRect.center().y())));
    }
}

TEST(BezierPathAdditions, ArcsFollowEachOtherAroundTheRectangle)
{
    const QPainterPath path = bezierPathWithRoundCorneredRect(kRect, 10);
    // Each quarter arc ends where the next edge begins.
    const QPointF expectedEnds[] = {
        {kRect.right(), kRect.top() + 10},
        {kRect.right() - 10, kRect.bottom()},
        {kRect.left(), kRect.bottom() - 10},
        {kRect.left() + 10, kRect.top()},
    };
    QList<QPointF> curveEnds;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo())
            curveEnds.append(path.elementAt(i + 2));
    }
    ASSERT_EQ(curveEnds.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(curveEnds[i].x(), expectedEnds[i].x(), 1e-9);
        EXPECT_NEAR(curveEnds[i].y(), expectedEnds[i].y(), 1e-9);
    }
}

TEST(BezierPathAdditions, RadiusIsLimitedByHalfTheSmallerSide)
{
    const QRectF small(0, 0, 40, 20);
    const QPainterPath path = bezierPathWithRoundCorneredRect(small, 50);
    EXPECT_EQ(path.boundingRect(), small);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(30, 0)); // radius 10, not 20 or 50
    EXPECT_TRUE(path.contains(QPointF(20, 0.5)));            // a flat top between the arcs
    EXPECT_TRUE(path.contains(QPointF(0.5, 10)));
    EXPECT_FALSE(path.contains(QPointF(1, 1)));

    // No radius (or a negative one) gives a plain rectangle.
    for (qreal radius : {0.0, -5.0}) {
        SCOPED_TRACE(radius);
        const QPainterPath square = bezierPathWithRoundCorneredRect(kRect, radius);
        EXPECT_EQ(square.boundingRect(), kRect);
        expectCorners(square, kRect, {false, false, false, false});
    }
}

TEST(BezierPathAdditions, SpeechBubblePointerHangsFromTheBody)
{
    const struct {
        QRectF rect;
        qreal offset;
        qreal tipX;
    } cases[] = {
        {{0, 0, 100, 50}, 0, 50},
        {{0, 0, 100, 50}, 12, 62},
        {{10, 5, 101, 50}, -4, 56}, // 10 + floor(50.5) - 4
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        const QPainterPath path = bezierPathWithTriangleAndRoundCorneredRect(c.rect, 8, c.offset);
        EXPECT_EQ(path.boundingRect(), c.rect);
        const qreal bodyTop = c.rect.top() + 7;
        int tips = 0;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPointF p = path.elementAt(i);
            if (p.y() == c.rect.top()) {
                ++tips;
                EXPECT_EQ(p.x(), c.tipX);
            }
        }
        EXPECT_EQ(tips, 1);
        // The pointer is inside, the band beside it is not; the body is.
        EXPECT_TRUE(path.contains(QPointF(c.tipX, c.rect.top() + 3)));
        EXPECT_FALSE(path.contains(QPointF(c.tipX + 20, c.rect.top() + 3)));
        EXPECT_TRUE(path.contains(QPointF(c.tipX + 20, bodyTop + 2)));
        EXPECT_FALSE(path.contains(QPointF(c.rect.left() + 1, bodyTop + 1))); // rounded body corner
    }
}

TEST(BezierPathAdditions, GradientRunsFromLowYToHighYInsideThePath)
{
    QImage image(40, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const QPainterPath path = bezierPathWithRoundCorneredRect(QRectF(0, 0, 40, 100), 10);
        linearGradientWithStartColor(painter, path, Qt::red, Qt::blue);
    }
    const QColor top = image.pixelColor(20, 1);
    const QColor bottom = image.pixelColor(20, 98);
    EXPECT_GT(top.red(), 240);
    EXPECT_LT(top.blue(), 15);
    EXPECT_GT(bottom.blue(), 240);
    EXPECT_LT(bottom.red(), 15);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // outside the rounded corner
}

TEST(BezierPathAdditions, BorderPenIsRound)
{
    const QPen pen = borderPen(Qt::black, 2);
    EXPECT_EQ(pen.joinStyle(), Qt::RoundJoin);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.widthF(), 2);
}

} // namespace
