#include "WTKHUDPopUpButtonCell.h"

#include "WTKBarsArtwork.h"

#include <QFontMetricsF>
#include <QPainter>

QRectF WTKHUDPopUpButtonCell::titleRect(const QRectF &frame)
{
    const qreal rightWidth = wtkSkin("hud_popupRight-N.tiff").width();
    return QRectF(frame.x() + 11, frame.y() + 3, frame.width() - 6 - rightWidth, frame.height());
}

void WTKHUDPopUpButtonCell::draw(QPainter &painter, const QRectF &frame, const QString &title, bool enabled,
                                 bool highlighted) const
{
    const qreal alpha = fraction(enabled);
    const QImage left = wtkSkin(highlighted ? "hud_popupLeft-P.tiff" : "hud_popupLeft-N.tiff");
    const QImage fill = wtkSkin(highlighted ? "hud_popupFill-P.tiff" : "hud_popupFill-N.tiff");
    const QImage right = wtkSkin(highlighted ? "hud_popupRight-P.tiff" : "hud_popupRight-N.tiff");
    // The caps' widths are the pressed pictures' in both looks.
    const qreal lw = wtkSkin("hud_popupLeft-P.tiff").width(), rw = wtkSkin("hud_popupRight-P.tiff").width();
    const qreal x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    wtkDrawImage(painter, left, QRectF(x, y, lw, h), alpha);
    wtkDrawImage(painter, right, QRectF(x + w - rw, y, rw, h), alpha);
    wtkDrawImage(painter, fill, QRectF(x + lw, y, w - lw - rw, h), alpha);

    // The title's opacity follows the state at each drawing.
    const QFont font = WTKButtonCellBase::systemFont(11);
    const QRectF rect = titleRect(frame);
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(1, 1, 1, float(alpha)));
    const QString elided = QFontMetricsF(font).elidedText(title, Qt::ElideRight, std::max<qreal>(rect.width(), 0));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, elided);
    painter.restore();
}
