#include "WABKEnveloppe.h"

#include "FlippedImage.h"
#include "WABKContactPrintPages.h"
#include "WEKText.h"
#include "platform/ui/Painting.h"

#include <QPainter>

// Both blocks start in the system font at its usual 13 points, whatever
// size the desktop gives its own text.
WABKEnveloppe::WABKEnveloppe(const QRectF &frame)
    : senderFont(WABKContactPrintPages::defaultEnvelopeFont()),
      recipientFont(WABKContactPrintPages::defaultEnvelopeFont()),
      m_frame(frame)
{
}

qreal WABKEnveloppe::fittingPointSize(const QFont &font, const QString &text, qreal width, qreal height, qreal reserved)
{
    // Measured as the page lays the text out, a point a unit.
    QFont f = WABKContactPrintPages::printedFont(font);
    qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : WEKText::systemFontSize;
    while (size > 5) {
        f.setPointSizeF(size);
        const QSizeF used = WEKText::size(text, f);
        if (used.width() + reserved <= width - 10 && used.height() <= height - 10)
            break;
        size -= 1;
    }
    return size;
}

void WABKEnveloppe::drawPage(QPainter &painter) const
{
    const qreal w = m_frame.width(), h = m_frame.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (drawsCadres) {
        painter.setPen(QPen(platform::namedLightGray(), 1));
        painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    }
    switch (rotateCount) {
    case 1:
        painter.translate(w, 0);
        painter.rotate(90);
        break;
    case 2:
        painter.translate(w, h);
        painter.rotate(180);
        break;
    case 3:
        painter.translate(0, h);
        painter.rotate(270);
        break;
    default:
        break;
    }
    auto block = [&painter, this](const QRectF &rect, const QString &text, QFont font, const QColor &colour,
                                  const QImage &picture, const QList<qreal> &dashes) {
        if (drawsCadres) {
            QPen dashed(platform::namedLightGray(), 1);
            dashed.setDashPattern(dashes);
            painter.setPen(dashed);
            painter.drawRect(rect);
        }
        // The picture fits half the block's width and its height.
        const FlippedImage fitted(picture, QSizeF(rect.width() / 2, rect.height()));
        fitted.draw(painter, QPointF(rect.x() + 1, rect.y() + 1));
        const qreal p = fitted.size().width();
        font = WABKContactPrintPages::printedFont(font);
        font.setPointSizeF(fittingPointSize(font, text, rect.width(), rect.height(), p));
        // Beside the picture, inside the block: a text that does not fit
        // even at the smallest size wraps there and is cut at its bottom.
        WEKText::drawInRect(painter, QRectF(rect.x() + p + 5, rect.y() + 5, rect.width() - p - 10, rect.height() - 10),
                            text, font, colour.isValid() ? colour : QColor(Qt::black));
    };
    if (drawsSender)
        block(senderRect, senderAddress, senderFont, senderColor, image, {5, 4});
    if (drawsRecipient)
        block(recipientRect, recipientAddress, recipientFont, recipientColor, QImage(), {5, 2});
    painter.restore();
}
