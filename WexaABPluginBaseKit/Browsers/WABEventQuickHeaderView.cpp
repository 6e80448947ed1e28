#include "WABEventQuickHeaderView.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kScrollerWidth = 14;

void drawHUDHeaderCell(QPainter &painter, const QRect &rect, const QString &text)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, QColor(70, 70, 70));
    gradient.setColorAt(1, QColor(40, 40, 40));
    painter.fillRect(rect, gradient);
    painter.setPen(QColor(20, 20, 20));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (!text.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(rect, Qt::AlignCenter, text);
    }
}
} // namespace

WABEventQuickHeaderView::WABEventQuickHeaderView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(17);
}

void WABEventQuickHeaderView::setDayTitle(const QString &title)
{
    m_title = title;
    update();
}

QRect WABEventQuickHeaderView::mainCellRect(const QSize &size)
{
    return QRect(0, 0, qMax(0, size.width() - kScrollerWidth), size.height());
}

QRect WABEventQuickHeaderView::scrollCellRect(const QSize &size)
{
    return QRect(qMax(0, size.width() - kScrollerWidth), 0, kScrollerWidth, size.height());
}

void WABEventQuickHeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawHUDHeaderCell(painter, mainCellRect(size()), m_title);
    drawHUDHeaderCell(painter, scrollCellRect(size()), QString());
}
