#include "WTKRowLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

QString wtkFittedLabelText(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, std::max(width, 0));
}

WTKRowLabel::WTKRowLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
}

bool WTKRowLabel::fits() const
{
    return textFormat() == Qt::RichText || wordWrap() || fontMetrics().horizontalAdvance(text()) <= contentsRect().width();
}

bool WTKRowLabel::event(QEvent *event)
{
    // A shortened title shows whole under the pointer, unless the label has
    // a tip of its own.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && !fits()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void WTKRowLabel::paintEvent(QPaintEvent *event)
{
    if (fits()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(),
                          wtkFittedLabelText(text(), fontMetrics(), area.width()), foregroundRole());
}
