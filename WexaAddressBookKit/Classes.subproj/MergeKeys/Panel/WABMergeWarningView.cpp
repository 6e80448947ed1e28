#include "WABMergeWarningView.h"

#include "WABKMergeResources.h"

#include <QPainter>
#include <QPainterPath>

WABMergeWarningView::WABMergeWarningView(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(22);
    setShowMessage(-1);
}

void WABMergeWarningView::setShowMessage(qint64 code)
{
    m_mask = code;
    setToolTip(messageForCode(code));
    update();
}

QString WABMergeWarningView::messageForCode(qint64 code)
{
    switch (code) {
    case 0:
        return WABKMergeResources::localized(QStringLiteral("Works with Documents, Prints, Emailing and Invitations."));
    case 1:
        return WABKMergeResources::localized(QStringLiteral("Not working with Emailing (One email for all recipients)."));
    case 2:
        return WABKMergeResources::localized(QStringLiteral("Works only with Invitations."));
    default:
        return WABKMergeResources::localized(QStringLiteral("No Selected Key"));
    }
}

WABMergeWarningView::Icon WABMergeWarningView::iconForCode(qint64 code)
{
    if (code == 0)
        return Icon::Validate;
    if (code == 1 || code == 2)
        return Icon::Warning;
    return Icon::None;
}

namespace {

// The two 12-point icons, drawn rather than loaded.
void drawIcon(QPainter &p, const QRectF &r, WABMergeWarningView::Icon icon)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(0.8);
    if (icon == WABMergeWarningView::Icon::Validate) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(52, 160, 72));
        p.drawEllipse(r);
        QPen tick(Qt::white, 1.8);
        tick.setCapStyle(Qt::RoundCap);
        p.setPen(tick);
        p.drawPolyline(QPolygonF({QPointF(r.left() + 3, r.center().y()), QPointF(r.left() + 5.2, r.bottom() - 3),
                                  QPointF(r.right() - 2.5, r.top() + 3)}));
    } else {
        QPainterPath triangle;
        triangle.moveTo(r.center().x(), r.top());
        triangle.lineTo(r.right(), r.bottom());
        triangle.lineTo(r.left(), r.bottom());
        triangle.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(232, 160, 20));
        p.drawPath(triangle);
        p.setPen(QPen(Qt::white, 1.6));
        p.drawLine(QPointF(r.center().x(), r.top() + 4), QPointF(r.center().x(), r.bottom() - 4));
        p.drawPoint(QPointF(r.center().x(), r.bottom() - 2));
    }
    p.restore();
}

} // namespace

void WABMergeWarningView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 225, 255));
    p.fillRect(QRect(0, 0, width(), 1), QColor(160, 160, 160));
    const Icon icon = iconForCode(m_mask);
    QFont font = this->font();
    font.setPointSizeF(10);
    p.setFont(font);
    QColor colour(126, 54, 150);
    colour.setAlphaF(0.9);
    p.setPen(colour);
    // Top-left coordinates: the text sits 3 points above the bottom.
    const int textHeight = 15;
    const int y = height() - 3 - textHeight;
    QRect textRect(3, y, width() - 27, textHeight);
    if (icon != Icon::None) {
        drawIcon(p, QRectF(3, height() - 6 - 12, 12, 12), icon);
        textRect = QRect(18, y, width() - 42, textHeight);
    }
    const QString text = p.fontMetrics().elidedText(messageForCode(m_mask), Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
}
