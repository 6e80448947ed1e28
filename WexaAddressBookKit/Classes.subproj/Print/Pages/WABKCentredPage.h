#pragma once

#include "WEKPage.h"

#include <QList>
#include <QSizeF>

#include <memory>
#include <vector>

// A page drawn moved inside a sheet of the printable area's size: how the
// print window centres what a card or table page uses of its area. An
// outlined one also strokes the printable area in light grey, which shows
// the margins in the preview.
class WABKCentredPage : public WEKPage
{
public:
    WABKCentredPage(const WEKPage &page, const QSizeF &printable, const QPointF &offset, bool outlined = false);

    QRectF frame() const override { return QRectF(QPointF(0, 0), m_printable); }
    void drawPage(QPainter &painter) const override;
    QPointF offset() const { return m_offset; }
    bool isOutlined() const { return m_outlined; }
    const WEKPage &page() const { return m_page; }

    // The extent a page of this library uses from its top left: a card's
    // lines, a table's rows and footer; the whole frame for other pages.
    static QSizeF contentSize(const WEKPage &page);
    // Each page centred along the axes asked for, and outlined when asked;
    // the pages returned are kept in `owned`, which must outlive them.
    static QList<const WEKPage *> centred(const QList<const WEKPage *> &pages, const QSizeF &printable, bool horizontally,
                                          bool vertically, std::vector<std::unique_ptr<WABKCentredPage>> &owned,
                                          bool outlined = false);

private:
    const WEKPage &m_page;
    QSizeF m_printable;
    QPointF m_offset;
    bool m_outlined = false;
};
