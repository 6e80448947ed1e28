#include "WTKTitleTextField.h"

#include "WTKFieldArtwork.h"
#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

QPointF wtkCentredTextOrigin(const QRectF &bounds, const QSizeF &text)
{
    return QPointF(bounds.x() + std::floor((bounds.width() - text.width()) / 2),
                   bounds.y() + std::floor((bounds.height() - text.height()) / 2));
}

WTKTitleTextField::WTKTitleTextField(QWidget *parent) : QLabel(parent) {}

void WTKTitleTextField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    painter.drawImage(bounds, WTKFieldArtwork::toolkitImage(QStringLiteral("backtextfield")));
    const QColor line = platform::namedLightGray();
    painter.fillRect(QRectF(bounds.x(), bounds.y(), 1, bounds.height()), line);
    painter.fillRect(QRectF(bounds.right() - 1, bounds.y(), 1, bounds.height()), line);
    if (text().isEmpty())
        return;
    const QFontMetricsF metrics(font());
    const QSizeF size(metrics.horizontalAdvance(text()), metrics.height());
    const QPointF origin = wtkCentredTextOrigin(bounds, size);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPointF(origin.x(), origin.y() + metrics.ascent()), text());
}
