#include "WTKYPGroupTextCell.h"

#include "WFKColorAdditions.h"
#include "WTKButtonCellBase.h"
#include "WTKViewDrawing.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

QPair<QString, QString> WTKYPGroupTextCell::splitGroupString(const QString &value)
{
    const QStringList parts = value.split(QStringLiteral("<!--NB-->"));
    if (parts.size() == 2)
        return {parts.at(0), parts.at(1)};
    return {value, QString()};
}

void WTKYPGroupTextCell::draw(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context)
{
    if (frame.height() != kGroupRowHeight) {
        WTKImageTextCell::draw(painter, frame, context);
        return;
    }
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    if (drawMailPatternBackground() && isHighlighted()) {
        const QRectF bar = context.inOutlineView ? QRectF(0, y + 1, x + w, h - 1) : QRectF(x, y + 1, w, h - 1);
        const bool keyFocus = context.isFirstResponder && context.windowIsKey;
        QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
        gradient.setColorAt(0, keyFocus ? WFKColorAdditions::lighterBlueGradientColor()
                                        : WFKColorAdditions::lighterNotFirstResponderBlueGradientColor());
        gradient.setColorAt(1, keyFocus ? WFKColorAdditions::darkerBlueGradientColor()
                                        : WFKColorAdditions::darkerNotFirstResponderBlueGradientColor());
        painter.fillRect(bar, gradient);
        painter.fillRect(QRectF(bar.x(), y, bar.width(), 1),
                         keyFocus ? QColor(61, 123, 218) : QColor::fromRgbF(0.569, 0.627, 0.753));
    }
    QRectF rest = frame;
    if (!image().isNull()) {
        painter.drawImage(QPointF(rest.x() + 3, rest.y() + std::ceil((h - image().height()) / 2)), image());
        rest.setLeft(rest.left() + image().width() + 6);
    }
    const auto [name, second] = splitGroupString(stringValue());
    const bool white = isHighlighted();
    painter.save();
    // The system fonts of 11 and 9, whatever the cell's own font.
    const QFont nameFont = WTKButtonCellBase::systemFont(11);
    painter.setFont(nameFont);
    painter.setPen(white ? Qt::white : Qt::black);
    const QRectF nameRect(rest.x(), y + 1, rest.width(), h);
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignTop,
                     QFontMetricsF(nameFont).elidedText(name, Qt::ElideRight, nameRect.width()));
    if (!second.isNull()) {
        const QFont secondFont = WTKButtonCellBase::systemFont(9);
        painter.setFont(secondFont);
        painter.setPen(white ? QColor(Qt::white) : wtkGrayColor());
        const QRectF secondRect(rest.x(), y + 13, rest.width(), h);
        painter.drawText(secondRect, Qt::AlignLeft | Qt::AlignTop,
                         QFontMetricsF(secondFont).elidedText(second, Qt::ElideMiddle, secondRect.width()));
    }
    painter.restore();
}
