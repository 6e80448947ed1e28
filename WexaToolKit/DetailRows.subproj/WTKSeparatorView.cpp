#include "WTKSeparatorView.h"

#include "WTKDetailRowSupport.h"
#include "platform/foundation/Log.h"

#include <QPainter>
#include "platform/ui/Painting.h"

WTKSeparatorView::WTKSeparatorView(const QRect &frame, QWidget *parent)
    : WTKRowView(QRect(frame.x(), frame.y(), frame.width(), 11), parent)
{
}

WTKSeparatorView::WTKSeparatorView(qreal width, QWidget *parent)
    : WTKSeparatorView(QRect(0, 0, qRound(width), 11), parent)
{
}

void WTKSeparatorView::setShowLine(bool flag)
{
    m_showLine = flag;
    update();
}

void WTKSeparatorView::setMaxWidth(qreal width)
{
    static const bool debug = WTKDetailRows::detailsDebugEnabled();
    if (debug)
        platform::log(QStringLiteral("Separator setMaxWidth %1").arg(width, 0, 'f', 6));
    resize(qRound(width), height());
    update();
}

void WTKSeparatorView::paintEvent(QPaintEvent *)
{
    static const bool debug = WTKDetailRows::detailsDebugEnabled();
    QPainter painter(this);
    if (debug) {
        painter.setPen(Qt::red);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (m_showLine)
        painter.fillRect(WTKDetailRows::flipped(QRectF(5, 5, width() - 10, 1), height()), platform::namedGray());
}
