#include "WTKPopOverView.h"

#include "WTKBarsArtwork.h"
#include "WTKButtonCellBase.h"

#include <QPainter>

#include <cmath>

QList<WTKPopOverPiece> wtkPopOverPieces(const QSizeF &bounds, const WTKPopOverImageSizes &s)
{
    const qreal W = bounds.width(), H = bounds.height();
    const qreal a = std::floor((W - s.arrow.width()) / 2);
    const qreal bl_w = s.bottomLeft.width(), bl_h = s.bottomLeft.height();
    const qreal br_w = s.bottomRight.width(), br_h = s.bottomRight.height();
    const qreal tl_w = s.topLeft.width(), tl_h = s.topLeft.height();
    const qreal tr_w = s.topRight.width(), tr_h = s.topRight.height();
    // Some pieces take the bottom-right corner's height or the top-right
    // corner's width; with corners of one size this is the natural layout.
    return {
        {QStringLiteral("eccl_callout_bottom.png"), QRectF(a, 0, s.arrow.width(), s.arrow.height())},
        {QStringLiteral("eccl_bottom_left.png"), QRectF(0, 0, bl_w, bl_h)},
        {QStringLiteral("eccl_bottom_right.png"), QRectF(W - br_w, 0, br_w, br_h)},
        {QStringLiteral("eccl_top_left.png"), QRectF(0, H - tl_h, tl_w, tl_h)},
        {QStringLiteral("eccl_top_right.png"), QRectF(W - tr_w, H - tr_h, tr_w, br_h)},
        {QStringLiteral("eccl_center.png"), QRectF(bl_w, bl_h, W - bl_w - br_w, H - bl_h - br_h)},
        {QStringLiteral("eccl_left.png"), QRectF(0, bl_h, bl_w, H - bl_h - tl_h)},
        {QStringLiteral("eccl_right.png"), QRectF(W - br_w, br_h, br_w, H - 2 * br_h)},
        {QStringLiteral("eccl_top.png"), QRectF(tl_w, H - br_h, W - tr_w - tl_w, br_h)},
        {QStringLiteral("eccl_bottom.png"), QRectF(bl_w, 0, a - bl_w, br_h)},
        {QStringLiteral("eccl_bottom.png"), QRectF(a + s.arrow.width(), 0, W - tr_w - a - s.arrow.width(), br_h)},
    };
}

WTKPopOverView::WTKPopOverView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

WTKPopOverView::~WTKPopOverView() = default;

void WTKPopOverView::setArrowToBottom(bool arrowToBottom)
{
    m_arrowToBottom = arrowToBottom;
    update();
}

void WTKPopOverView::draw(QPainter &painter) const
{
    using WTKBarsArtwork::toolkitImage;
    const auto imageSize = [](const char *name) { return QSizeF(toolkitImage(QLatin1String(name)).size()); };
    const WTKPopOverImageSizes sizes{imageSize("eccl_callout_bottom.png"), imageSize("eccl_bottom_left.png"),
                                     imageSize("eccl_bottom_right.png"), imageSize("eccl_top_left.png"),
                                     imageSize("eccl_top_right.png")};
    const qreal H = height();
    painter.save();
    // The pieces are placed with y growing up from the arrow's edge. Unless
    // flipped that edge is the bottom: mirror the y axis so each picture
    // stays upright; flipped, the whole callout shows upside down.
    if (!m_arrowToBottom) {
        painter.translate(0, H);
        painter.scale(1, -1);
    }
    for (const WTKPopOverPiece &piece : wtkPopOverPieces(QSizeF(size()), sizes)) {
        // Each picture is drawn upright in the mirrored space.
        const QRectF r = piece.rect;
        painter.save();
        painter.translate(0, r.y() + r.bottom());
        painter.scale(1, -1);
        wtkDrawImage(painter, toolkitImage(piece.name), r);
        painter.restore();
    }
    painter.restore();
}

void WTKPopOverView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter);
}
