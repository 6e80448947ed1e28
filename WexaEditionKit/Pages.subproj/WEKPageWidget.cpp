#include "WEKPageWidget.h"

#include "WEKPage.h"

#include <QPainter>

WEKPageWidget::WEKPageWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WEKPageWidget::setPage(const WEKPage *page)
{
    m_page = page;
    if (m_page)
        resize(sizeHint());
    update();
}

QSize WEKPageWidget::sizeHint() const
{
    if (!m_page)
        return QSize(100, 100);
    const QSizeF size = m_page->frame().size();
    return QSize(qCeil(size.width()), qCeil(size.height()));
}

void WEKPageWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_page)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRectF(QPointF(0, 0), m_page->frame().size()));
    m_page->drawPage(painter);
}
