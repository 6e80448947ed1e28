#include "WTKPopOverView.h"

#include <QPainter>

namespace {

QRectF pieceRect(const QList<WTKPopOverPiece> &pieces, int index)
{
    return pieces.value(index).rect;
}

WTKPopOverImageSizes sizes(qreal arrowWidth)
{
    return {QSizeF(arrowWidth, 12), QSizeF(10, 10), QSizeF(10, 10), QSizeF(10, 10), QSizeF(10, 10)};
}

} // namespace

TEST(PopOverView, PiecesLeaveAGapForTheArrow)
{
    const QList<WTKPopOverPiece> pieces = wtkPopOverPieces(QSizeF(200, 100), sizes(30));
    ASSERT_EQ(pieces.size(), 11);
    EXPECT_EQ(pieceRect(pieces, 0), QRectF(85, 0, 30, 12));
    EXPECT_EQ(pieceRect(pieces, 9), QRectF(10, 0, 75, 10));
    EXPECT_EQ(pieceRect(pieces, 10), QRectF(115, 0, 75, 10));
    EXPECT_EQ(pieceRect(pieces, 5), QRectF(10, 10, 180, 80));
    EXPECT_EQ(pieceRect(pieces, 8), QRectF(10, 90, 180, 10));
    EXPECT_EQ(pieceRect(pieces, 7), QRectF(190, 10, 10, 80));
    // An odd remaining width rounds the arrow's position down.
    EXPECT_EQ(pieceRect(wtkPopOverPieces(QSizeF(101, 100), sizes(30)), 0).x(), 35);
}

// With corners of different sizes, the top-right corner, the right, top and
// arrow-side edges take the bottom-right corner's height, and the top edge and
// the arrow side's right part stop at the top-right corner's width.
TEST(PopOverView, PiecesWithCornersOfDifferentSizes)
{
    const WTKPopOverImageSizes sizes{QSizeF(30, 12), QSizeF(8, 6), QSizeF(10, 9), QSizeF(12, 7), QSizeF(14, 11)};
    const QList<WTKPopOverPiece> pieces = wtkPopOverPieces(QSizeF(200, 100), sizes);
    const QList<std::pair<const char *, QRectF>> expected{
        {"eccl_callout_bottom.png", QRectF(85, 0, 30, 12)},
        {"eccl_bottom_left.png", QRectF(0, 0, 8, 6)},
        {"eccl_bottom_right.png", QRectF(190, 0, 10, 9)},
        {"eccl_top_left.png", QRectF(0, 93, 12, 7)},
        {"eccl_top_right.png", QRectF(186, 89, 14, 9)},
        {"eccl_center.png", QRectF(8, 6, 182, 85)},
        {"eccl_left.png", QRectF(0, 6, 8, 87)},
        {"eccl_right.png", QRectF(190, 9, 10, 82)},
        {"eccl_top.png", QRectF(12, 91, 174, 9)},
        {"eccl_bottom.png", QRectF(8, 0, 77, 9)},
        {"eccl_bottom.png", QRectF(115, 0, 71, 9)},
    };
    ASSERT_EQ(pieces.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pieces[i].name, QLatin1String(expected[i].first)) << "piece " << i;
        EXPECT_EQ(pieces[i].rect, expected[i].second) << "piece " << i;
    }
}

TEST(PopOverView, FlagTurnsTheCalloutUpsideDown)
{
    WTKPopOverView view;
    view.resize(200, 100);
    auto render = [&] {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        view.draw(painter);
        return image;
    };
    EXPECT_FALSE(view.isFlipped());
    const QImage down = render();
    view.setArrowToBottom(true);
    EXPECT_TRUE(view.isFlipped());
    const QImage up = render();
    // The arrow's point shows below the box in the middle, and not at the
    // corners; flipped, the same picture upside down.
    EXPECT_GT(qAlpha(down.pixel(100, 97)), 0);
    EXPECT_EQ(qAlpha(down.pixel(20, 97)), 0);
    EXPECT_EQ(up, down.mirrored(false, true));
}
