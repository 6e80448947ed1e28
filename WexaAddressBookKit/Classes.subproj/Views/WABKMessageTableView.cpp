#include "WABKMessageTableView.h"

#include "WFKBezierPathAdditions.h"
#include "WTKFontAdditions.h"
#include "platform/ui/Painting.h"

#include <QPainter>
#include <QPainterPath>

WABKMessageTableView::WABKMessageTableView(QWidget *parent)
    : WTKTableView(parent)
{
}

void WABKMessageTableView::setMessageString(const QString &message)
{
    m_message = message;
    viewport()->update();
}

QRect WABKMessageTableView::messageRect(const QSize &size)
{
    if (size.height() <= 100)
        return {};
    return QRect(5, (size.height() - 20) / 2, size.width() - 10, 20);
}

void WABKMessageTableView::paintEvent(QPaintEvent *event)
{
    WTKTableView::paintEvent(event);
    if (model() && model()->rowCount(rootIndex()) > 0)
        return;
    QPainter p(viewport());
    const QRect bounds = viewport()->rect();
    QPainterPath path;
    path.addRect(bounds);
    WFKBezierPathAdditions::linearGradientWithStartColor(p, path, QColor(249, 249, 249), QColor(232, 232, 232));
    const QRect rect = messageRect(bounds.size());
    if (rect.isEmpty() || m_message.isEmpty())
        return;
    // Helvetica at 14 points (its installed stand-in), made on first use.
    if (!m_font) {
        m_font = WTKFontAdditions::detailsFontWithSize(14);
        if (!m_font) {
            m_font = QFont(font());
            m_font->setPixelSize(14);
        }
    }
    p.setFont(*m_font);
    p.setPen(platform::namedGray());
    // Drawn from the top of its rectangle, centred across it.
    p.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QFontMetrics(*m_font).elidedText(m_message, Qt::ElideMiddle, rect.width()));
}
