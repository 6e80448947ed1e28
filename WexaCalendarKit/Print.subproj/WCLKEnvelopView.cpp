#include "WCLKEnvelopView.h"

#include "WCLKPrintRendering.h"

#include <QPainter>

WCLKEnvelopView::WCLKEnvelopView(const QRect &paper, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(paper);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void WCLKEnvelopView::setShowMargins(bool show)
{
    m_showMargins = show;
    update();
}

bool WCLKEnvelopView::showMargins() const
{
    return m_showMargins;
}

QRectF WCLKEnvelopView::lastPageFrame() const
{
    const QList<QWidget *> pages = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    return pages.isEmpty() ? QRectF() : QRectF(pages.last()->geometry());
}

void WCLKEnvelopView::paintEvent(QPaintEvent *)
{
    if (!m_showMargins)
        return;
    QPainter painter(this);
    WCLKDrawEnvelopeOutline(painter, lastPageFrame());
}
