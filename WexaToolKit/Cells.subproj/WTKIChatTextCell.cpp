#include "WTKIChatTextCell.h"

#include "WFKImageAdditions.h"
#include "WTKButtonCellBase.h"
#include "WTKViewDrawing.h"

#include "platform/ui/PaletteColors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

WTKIChatTextCellLayout WTKIChatTextCellLayout::compute(const QRectF &frame, const QSizeF &picture, const QSizeF &status)
{
    WTKIChatTextCellLayout layout;
    QRectF rest = frame;
    const double h = frame.height();
    if (!picture.isEmpty()) {
        layout.pictureOrigin = QPointF(rest.x() + 3, rest.y() + std::ceil((h - picture.height()) / 2));
        rest.setLeft(rest.left() + picture.width() + 6);
    }
    if (!status.isEmpty()) {
        const double stripX = rest.right() - (status.width() + 6);
        layout.statusOrigin = QPointF(stripX + 3, rest.y() + std::ceil((h - status.height()) / 2));
        rest.setRight(stripX);
    }
    layout.nameRect = QRectF(rest.x(), rest.y() + 1, rest.width(), h);
    layout.statusLineRect = QRectF(rest.x(), rest.y() + 18, rest.width(), h);
    return layout;
}

void WTKIChatTextCell::setImage(const QImage &image)
{
    m_image = image.width() > 24 ? WFKImageAdditions::resizeImageWithSize(image, QSizeF(24, 24)) : image;
}

QFont WTKIChatTextCell::nameFont()
{
    return WTKButtonCellBase::systemFont(13);
}

QFont WTKIChatTextCell::statusFont()
{
    return WTKButtonCellBase::systemFont(11);
}

void WTKIChatTextCell::draw(QPainter &painter, const QRectF &frame, bool listHasKeyFocus, const QPalette *palette) const
{
    const auto layout = WTKIChatTextCellLayout::compute(frame, m_image.size(), m_statusImage.size());
    if (!m_image.isNull())
        painter.drawImage(layout.pictureOrigin, m_image);
    if (!m_statusImage.isNull())
        painter.drawImage(layout.statusOrigin, m_statusImage);
    const bool white = m_highlighted && listHasKeyFocus;
    const auto ink = [palette](const QColor &dark) { return palette ? platform::textFor(dark, *palette) : dark; };
    painter.save();
    const QFont name = nameFont();
    painter.setFont(name);
    painter.setPen(white ? QColor(Qt::white) : ink(Qt::black));
    painter.drawText(layout.nameRect, Qt::AlignLeft | Qt::AlignTop,
                     QFontMetricsF(name).elidedText(m_stringValue, Qt::ElideRight, layout.nameRect.width()));
    if (!m_subTitle.isEmpty()) {
        const QFont status = statusFont();
        painter.setFont(status);
        painter.setPen(white ? QColor(Qt::white) : ink(wtkGrayColor()));
        painter.drawText(layout.statusLineRect, Qt::AlignLeft | Qt::AlignTop,
                         QFontMetricsF(status).elidedText(m_subTitle, Qt::ElideMiddle, layout.statusLineRect.width()));
    }
    painter.restore();
}
