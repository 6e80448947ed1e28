#include "WABKCentredPage.h"

#include "WABKCardPage.h"
#include "WABKPrintGeometry.h"
#include "WEKInvoicePrintBezierView.h"

#include <QPainter>

WABKCentredPage::WABKCentredPage(const WEKPage &page, const QSizeF &printable, const QPointF &offset, bool outlined)
    : m_page(page), m_printable(printable), m_offset(offset), m_outlined(outlined)
{
}

void WABKCentredPage::drawPage(QPainter &painter) const
{
    painter.save();
    painter.translate(m_offset);
    painter.setClipRect(QRectF(QPointF(0, 0), m_page.frame().size()), Qt::IntersectClip);
    m_page.drawPage(painter);
    painter.restore();
    if (m_outlined) {
        // A 0.4-point line just inside the area, so the page's clip keeps it whole.
        painter.save();
        painter.setPen(QPen(Qt::lightGray, 0.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame().adjusted(0.2, 0.2, -0.2, -0.2));
        painter.restore();
    }
}

QSizeF WABKCentredPage::contentSize(const WEKPage &page)
{
    if (const auto *card = dynamic_cast<const WABKCardPage *>(&page))
        return card->contentSize();
    if (const auto *table = dynamic_cast<const WEKInvoicePrintBezierView *>(&page)) {
        const WEKInvoicePrintBezierView::Geometry g = table->geometry();
        qreal bottom = g.tableTop + g.rows * table->rowHeight();
        if (!g.footer.isEmpty())
            bottom = std::max(bottom, g.footer.bottom());
        return QSizeF(std::max(g.tableWidth, 1.0), std::min(bottom, page.frame().height()));
    }
    return page.frame().size();
}

QList<const WEKPage *> WABKCentredPage::centred(const QList<const WEKPage *> &pages, const QSizeF &printable,
                                                bool horizontally, bool vertically,
                                                std::vector<std::unique_ptr<WABKCentredPage>> &owned, bool outlined)
{
    if (!horizontally && !vertically && !outlined)
        return pages;
    QList<const WEKPage *> moved;
    for (const WEKPage *page : pages) {
        if (!page)
            continue;
        const QPointF offset = WABKPrintGeometry::centringOffset(contentSize(*page), printable, horizontally, vertically);
        owned.push_back(std::make_unique<WABKCentredPage>(*page, printable, offset, outlined));
        moved << owned.back().get();
    }
    return moved;
}
