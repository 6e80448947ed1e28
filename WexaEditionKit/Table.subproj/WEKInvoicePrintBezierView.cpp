#include "WEKInvoicePrintBezierView.h"

#include "WEKText.h"
#include "WFKColorAdditions.h"
#include "WFKDateFormatter.h"
#include "WFKImageAdditions.h"
#include "platform/foundation/Log.h"

#include <QPainter>
#include <QPen>

namespace {

constexpr qreal kImageMaxSide = 64;

QSizeF leftImageSize(const QImage &image)
{
    if (image.isNull())
        return QSizeF(0, 0);
    const qreal iw = image.width(), ih = image.height();
    if (iw <= kImageMaxSide && ih <= kImageMaxSide)
        return QSizeF(iw, ih);
    // Fitted to 64 × 128 with the proportions kept (this may enlarge it), as
    // resizeImageWithSize() would size it.
    return WFKImageAdditions::sizeFittedInside(image.size(), QSizeF(kImageMaxSide, 2 * kImageMaxSide));
}

int columnAlignment(const QVariantMap &column)
{
    switch (column.value(QStringLiteral("align")).toInt()) {
    case 0: return WEKText::Left;
    case 1: return WEKText::Center;
    default: return WEKText::Right;
    }
}

QString cellText(const QVariantMap &row, const QString &key)
{
    const QVariant value = row.value(key);
    return value.canConvert<QString>() ? value.toString() : QString();
}

QColor greyColor() { return QColor::fromRgbF(0.5, 0.5, 0.5); }
QColor lightGreyColor() { return QColor::fromRgbF(2 / 3.0, 2 / 3.0, 2 / 3.0); }

} // namespace

WEKInvoicePrintBezierView::WEKInvoicePrintBezierView(const QRectF &frame)
    : m_frame(frame), m_headerColor(QColor::fromRgbF(0.9, 0.9, 0.9)),
      m_alternateColor(WFKColorAdditions::alternateRowBlueColor())
{
}

WEKInvoicePrintBezierView::~WEKInvoicePrintBezierView()
{
    std::unique_ptr<WEKInvoicePrintBezierView> next = std::move(m_nextView);
    while (next)
        next = std::move(next->m_nextView);
}

void WEKInvoicePrintBezierView::setFrame(const QRectF &frame)
{
    m_frame = frame;
    processCalculations();
}

void WEKInvoicePrintBezierView::setHeaderLeftString(const QString &string, const QImage &image, const QFont &font)
{
    m_hasEnteteGauche = true;
    m_enteteGauche = {font, string, image};
}

void WEKInvoicePrintBezierView::setHeaderRightString(const QString &string, const QImage &image, const QFont &font)
{
    m_hasEnteteDroite = true;
    m_enteteDroite = {font, string, image};
}

void WEKInvoicePrintBezierView::setTitreString(const QString &string, const QImage &image, const QFont &font)
{
    m_hasTitre = true;
    m_enteteTitre = {font, string, image};
}

void WEKInvoicePrintBezierView::setFooterString(const QString &string, const QImage &image, const QFont &font)
{
    m_hasFooter = true;
    m_enteteFooter = {font, string, image};
}

void WEKInvoicePrintBezierView::setSmallData()
{
    m_rowHeight = 15;
    m_dataFontSize = 9;
}

qint64 WEKInvoicePrintBezierView::pageNumber() const
{
    qint64 count = 0;
    for (const WEKInvoicePrintBezierView *page = this; page; page = page->m_nextView.get())
        ++count;
    return count;
}

QList<const WEKPage *> WEKInvoicePrintBezierView::pages() const
{
    QList<const WEKPage *> out;
    for (const WEKInvoicePrintBezierView *page = this; page; page = page->m_nextView.get())
        out.append(page);
    return out;
}

bool WEKInvoicePrintBezierView::headerShows(bool flag) const
{
    return flag && (m_pageNumber == 1 || m_drawsHeadersOnAllPages);
}

WEKInvoicePrintBezierView::Geometry WEKInvoicePrintBezierView::geometry() const
{
    Geometry g;
    const qreal W = m_frame.width(), H = m_frame.height();
    // Left header: image at (5, 5), text beside it, 20 points more per
    // whole multiple of the width it needs.
    g.leftHeight = 10;
    if (headerShows(m_hasEnteteGauche)) {
        const QSizeF image = leftImageSize(m_enteteGauche.image);
        if (!m_enteteGauche.image.isNull())
            g.leftImage = QRectF(QPointF(5, 5), image);
        const QSizeF text = WEKText::size(m_enteteGauche.string, m_enteteGauche.font);
        const qreal aw = W / 2 - (image.width() + 10);
        const int n = aw > 0 ? int(text.width() / aw) : 0;
        g.leftText = QRectF(image.width() + 5, 5, aw, n >= 1 ? text.height() + 20 * n : text.height());
        g.leftHeight = g.leftText.height();
    }
    const qreal rightY = g.leftHeight / 2;
    qreal rightH = 10;
    if (headerShows(m_hasEnteteDroite)) {
        const QSizeF text = WEKText::size(m_enteteDroite.string, m_enteteDroite.font);
        g.rightText = QRectF(W / 2 + 10, rightY, W / 2 - 10, text.height());
        rightH = text.height();
    }
    if (m_hasTitre) {
        const QSizeF text = WEKText::size(m_enteteTitre.string, m_enteteTitre.font);
        g.titleText = QRectF(W / 2 - text.width() / 2, rightY + rightH + 30, text.width(), text.height());
    }
    if (m_hasFooter) {
        const QSizeF text = WEKText::size(m_enteteFooter.string, m_enteteFooter.font);
        const qreal quotient = W - 30 > 0 ? text.width() / (W - 30) : 0;
        const int m = quotient < 0 ? 1 : int(quotient) + 1;
        const qreal fh = text.height() * m;
        g.footer = QRectF(15, H - (30 + fh), W - 30, fh);
    }
    g.tableTop = rightY + rightH + 65;
    g.tableWidth = W - 30;
    const qreal room = H - (g.tableTop + 75);
    for (qreal sum = 0; sum < room; sum += m_rowHeight)
        ++g.rows;
    return g;
}

bool WEKInvoicePrintBezierView::layoutPass()
{
    m_numberOfRowsPerPage = geometry().rows;
    const qint64 R = m_numberOfRowsPerPage;
    const qint64 D = m_printData.size(), E = m_tableEndData.size();
    if (R < 1)
        m_numberOfPages = 1;
    else if (m_numberOfPages == -1)
        m_numberOfPages = (D + E) / R + 1;
    if (D + E == 0 || D + E <= R - 1)
        return false;
    if (R < 2) {
        platform::log(QStringLiteral("Table printout: a page %1 points high cannot hold one row; %2 rows are not printed")
                          .arg(m_frame.height()).arg(D + E));
        return false;
    }
    if (D == 0) {
        platform::log(QStringLiteral("Table printout: %1 end rows do not fit on a page of %2 rows; they are not printed")
                          .arg(E).arg(R - 1));
        return false;
    }
    return true;
}

void WEKInvoicePrintBezierView::copySettingsTo(WEKInvoicePrintBezierView &next) const
{
    if (m_hasEnteteGauche)
        next.setHeaderLeftString(m_enteteGauche.string, m_enteteGauche.image, m_enteteGauche.font);
    if (m_hasEnteteDroite)
        next.setHeaderRightString(m_enteteDroite.string, m_enteteDroite.image, m_enteteDroite.font);
    if (m_hasTitre)
        next.setTitreString(m_enteteTitre.string, m_enteteTitre.image, m_enteteTitre.font);
    next.setHasTitre(m_hasTitre);
    if (m_hasFooter)
        next.setFooterString(m_enteteFooter.string, m_enteteFooter.image, m_enteteFooter.font);
    next.m_tableMetaData = m_tableMetaData;
    next.m_tableEndMetaData = m_tableEndMetaData;
    next.m_tableEndData = m_tableEndData;
    next.m_printData = m_printData.mid(m_numberOfRowsPerPage - 1);
    next.m_pageNumber = m_pageNumber + 1;
    next.m_numberOfPages = m_numberOfPages;
    next.m_drawsDate = m_drawsDate;
    next.m_drawsPageNumbers = m_drawsPageNumbers;
    next.m_drawsHeadersOnAllPages = m_drawsHeadersOnAllPages;
    next.m_drawsHorizontalSeparator = m_drawsHorizontalSeparator;
    next.m_drawsVerticalSeparator = m_drawsVerticalSeparator;
    next.m_drawsAlternateRows = m_drawsAlternateRows;
    next.m_fontColor = m_fontColor;
    next.m_headerFontColor = m_headerFontColor;
    next.m_frameColor = m_frameColor;
    next.m_horizontalSeparatorColor = m_horizontalSeparatorColor;
    next.m_verticalSeparatorColor = m_verticalSeparatorColor;
    next.m_alternateColor = m_alternateColor;
    next.m_headerColor = m_headerColor;
    next.m_printDate = m_printDate;
    if (m_rowHeight == 15)
        next.setSmallData();
}

void WEKInvoicePrintBezierView::processCalculations()
{
    // Page after page in a loop; each new chain replaces the earlier one.
    WEKInvoicePrintBezierView *page = this;
    while (page->layoutPass()) {
        const QRectF f = page->m_frame;
        auto next = std::make_unique<WEKInvoicePrintBezierView>(QRectF(f.x(), f.y() + f.height(), f.width(), f.height()));
        page->copySettingsTo(*next);
        page->m_nextView = std::move(next);
        page = page->m_nextView.get();
    }
    page->m_nextView.reset();
}

void WEKInvoicePrintBezierView::drawPage(QPainter &painter) const
{
    const qreal W = m_frame.width(), H = m_frame.height();
    const Geometry g = geometry();
    painter.save();
    if (m_drawsDate) {
        const QDateTime date = m_printDate.isValid() ? m_printDate : QDateTime::currentDateTime();
        const QString text = WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(date);
        const QFont font = WEKText::systemFont(WEKText::systemFontSize - 3);
        const qreal tw = WEKText::size(text, font).width();
        WEKText::drawInRect(painter, QRectF(W - (tw + 20), 5, tw + 1, 20), text, font, Qt::black);
    }
    if (headerShows(m_hasEnteteGauche)) {
        if (!g.leftImage.isEmpty()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(g.leftImage, m_enteteGauche.image);
        }
        WEKText::drawInRect(painter, g.leftText, m_enteteGauche.string, m_enteteGauche.font, Qt::black);
    }
    if (headerShows(m_hasEnteteDroite))
        WEKText::drawInRect(painter, g.rightText, m_enteteDroite.string, m_enteteDroite.font, Qt::black,
                            WEKText::Right);
    if (m_hasTitre)
        WEKText::drawInRect(painter, g.titleText.adjusted(0, 0, 1, 0), m_enteteTitre.string, m_enteteTitre.font,
                            Qt::black);
    if (m_hasFooter) {
        QPen pen(lightGreyColor());
        pen.setDashPattern({5.0, 4.0});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(g.footer);
        WEKText::drawInRect(painter, g.footer, m_enteteFooter.string, m_enteteFooter.font, greyColor());
    }

    const qint64 R = g.rows;
    const qreal T = g.tableTop, TW = g.tableWidth, rh = m_rowHeight, TH = R * rh;
    const qint64 D = m_printData.size(), E = m_tableEndData.size();
    const qint64 pages = R < 1 ? 1 : (m_numberOfPages == -1 ? (D + E) / R + 1 : m_numberOfPages);

    painter.fillRect(QRectF(15, T, TW, rh), m_headerColor);
    painter.fillRect(QRectF(15, T + rh, TW, 1), m_frameColor);
    if (m_drawsAlternateRows)
        for (qint64 k = 2; k < R; k += 2)
            painter.fillRect(QRectF(15, T + k * rh, TW, rh), m_alternateColor);
    if (m_drawsHorizontalSeparator)
        for (qint64 k = 1; k < R; ++k)
            painter.fillRect(QRectF(15, T + k * rh, TW, 1), m_horizontalSeparatorColor);
    if (m_drawsPageNumbers) {
        const QString text = QStringLiteral("%1/%2").arg(m_pageNumber).arg(pages);
        const QFont font = WEKText::systemFont(WEKText::systemFontSize - 3);
        const qreal tw = WEKText::size(text, font).width();
        WEKText::drawInRect(painter, QRectF(W / 2 - tw / 2, H - rh, tw + 1, rh), text, font, greyColor());
    }

    const bool drawsEndRows = E > 0 && D + E <= R - 1;
    const QFont tableFont = WEKText::printFont(QStringLiteral("Arial"), int(m_dataFontSize));
    int lastAlignment = WEKText::Left;
    qreal x = 15;
    for (qsizetype i = 0; i < m_tableMetaData.size(); ++i) {
        const QVariantMap column = m_tableMetaData[i].toMap();
        const qreal w = column.value(QStringLiteral("size")).toFloat() * TW;
        lastAlignment = columnAlignment(column);
        WEKText::drawInRect(painter, QRectF(x + 4, T, w - 4, rh), column.value(QStringLiteral("title")).toString(),
                            tableFont, m_headerFontColor, lastAlignment);
        if (m_drawsVerticalSeparator && i + 1 < m_tableMetaData.size()) {
            const qreal h = drawsEndRows ? (R - E) * rh : TH;
            painter.fillRect(QRectF(x + w, T, 1, h), m_verticalSeparatorColor);
        }
        x += w;
    }
    // Data rows.
    for (qint64 r = 0; r < std::min(D, R - 1); ++r) {
        const QVariantMap row = m_printData[r].toMap();
        const qreal y = T + (r + 1) * rh;
        qreal cx = 15;
        for (const QVariant &columnValue : m_tableMetaData) {
            const QVariantMap column = columnValue.toMap();
            const qreal w = column.value(QStringLiteral("size")).toFloat() * TW;
            const QString key = column.value(QStringLiteral("key")).toString();
            if (!key.isEmpty()) {
                const QString text = cellText(row, key);
                const QVariant color = row.value(key + QStringLiteral("__color"));
                const QColor textColor = color.canConvert<QColor>() && color.value<QColor>().isValid()
                    ? color.value<QColor>() : m_fontColor;
                const qreal th = WEKText::height(text, tableFont);
                WEKText::drawInRect(painter, QRectF(cx + 4, y, w - 6, th), text, tableFont, textColor,
                                    columnAlignment(column));
            }
            cx += w;
        }
    }
    // End rows at the foot of the last page.
    if (drawsEndRows) {
        if (m_drawsVerticalSeparator && m_tableEndMetaData.size() > 1) {
            qreal ex = 15;
            for (qsizetype i = 0; i + 1 < m_tableEndMetaData.size(); ++i) {
                const qreal w = m_tableEndMetaData[i].toMap().value(QStringLiteral("size")).toFloat() * TW;
                painter.fillRect(QRectF(ex + w, T + (R - E) * rh, 1, E * rh), m_verticalSeparatorColor);
                ex += w;
            }
        }
        for (qint64 e = 0; e < E; ++e) {
            const QVariantMap row = m_tableEndData[e].toMap();
            const qreal y = T + (R - E + e) * rh;
            qreal ex = 15;
            for (const QVariant &columnValue : m_tableEndMetaData) {
                const QVariantMap column = columnValue.toMap();
                const qreal w = column.value(QStringLiteral("size")).toFloat() * TW;
                const QString key = column.value(QStringLiteral("key")).toString();
                if (!key.isEmpty()) {
                    const QString text = cellText(row, key);
                    const QSizeF size = WEKText::size(text, tableFont);
                    const int align = column.value(QStringLiteral("align")).toInt();
                    QRectF cell;
                    if (align == 0 || size.width() > w - 4)
                        cell = QRectF(ex + 2, y, w - 4, size.height());
                    else if (align == 1)
                        cell = QRectF(ex + 2 + w / 2 - size.width() / 2, y, size.width() + 1, size.height());
                    else
                        cell = QRectF(ex + w - size.width() - 2, y, size.width() + 1, size.height());
                    WEKText::drawInRect(painter, cell, text, tableFont, m_headerFontColor, lastAlignment);
                }
                ex += w;
            }
        }
    }
    painter.fillRect(QRectF(15, T, 1, TH), m_frameColor);
    painter.fillRect(QRectF(15, T, TW, 1), m_frameColor);
    painter.fillRect(QRectF(15 + TW, T, 1, TH + 1), m_frameColor);
    painter.fillRect(QRectF(15, T + TH, TW, 1), m_frameColor);
    painter.restore();
}
