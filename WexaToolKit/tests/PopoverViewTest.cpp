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
