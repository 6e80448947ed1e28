#pragma once

#include "WEKPage.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

// One page of a table printout: print date, left and right header blocks, a
// centred title, the table (column-header row, data rows, end rows such as
// totals at the foot of the last page, row and column lines, tinted
// alternate rows, an outline), a dashed footer box and the page number.
//
// The caller describes the columns, hands in the rows and sends
// processCalculations to the first page: when the rows do not fit, the page
// makes the next page directly below itself with every setting and the rows
// it has no room for, and so on. Each page owns the next.
//
// Columns ("title", "key", "size" as a fraction of the table width, "align":
// 0 left, 1 centred, other right) and rows (column key → text; "<key>__color"
// → QColor for that cell) are QVariantMaps.
class WEKInvoicePrintBezierView : public WEKPage
{
public:
    // A text block of the page: font, text and image.
    struct TextBlock {
        QFont font;
        QString string;
        QImage image;
    };

    // Where the parts of a page go; the same for the layout pass and drawing.
    struct Geometry {
        QRectF leftImage;     // empty without an image
        QRectF leftText;
        QRectF rightText;
        QRectF titleText;
        QRectF footer;        // the dashed box
        qreal leftHeight = 0; // leftH
        qreal tableTop = 0;   // T
        qreal tableWidth = 0; // TW
        qint64 rows = 0;      // R: table rows, the column-header row included
    };

    explicit WEKInvoicePrintBezierView(const QRectF &frame);
    ~WEKInvoicePrintBezierView() override;
    WEKInvoicePrintBezierView(const WEKInvoicePrintBezierView &) = delete;
    WEKInvoicePrintBezierView &operator=(const WEKInvoicePrintBezierView &) = delete;

    QRectF frame() const override { return m_frame; }
    // Moves or resizes the page, then lays it out again (processCalculations).
    void setFrame(const QRectF &frame);
    void drawPage(QPainter &painter) const override;

    void setHeaderLeftString(const QString &string, const QImage &image, const QFont &font);
    void setHeaderRightString(const QString &string, const QImage &image, const QFont &font);
    void setTitreString(const QString &string, const QImage &image, const QFont &font);
    void setFooterString(const QString &string, const QImage &image, const QFont &font);

    bool hasEnteteGauche() const { return m_hasEnteteGauche; }
    void setHasEnteteGauche(bool has) { m_hasEnteteGauche = has; }
    bool hasEnteteDroite() const { return m_hasEnteteDroite; }
    void setHasEnteteDroite(bool has) { m_hasEnteteDroite = has; }
    bool hasTitre() const { return m_hasTitre; }
    void setHasTitre(bool has) { m_hasTitre = has; }
    bool hasFooter() const { return m_hasFooter; }
    void setHasFooter(bool has) { m_hasFooter = has; }
    bool drawsDate() const { return m_drawsDate; }
    void setDrawsDate(bool draws) { m_drawsDate = draws; }
    bool drawsPageNumbers() const { return m_drawsPageNumbers; }
    void setDrawsPageNumbers(bool draws) { m_drawsPageNumbers = draws; }
    bool drawsHeadersOnAllPages() const { return m_drawsHeadersOnAllPages; }
    void setDrawsHeadersOnAllPages(bool draws) { m_drawsHeadersOnAllPages = draws; }
    bool drawsVerticalSeparator() const { return m_drawsVerticalSeparator; }
    void setDrawsVerticalSeparator(bool draws) { m_drawsVerticalSeparator = draws; }
    bool drawsHorizontalSeparator() const { return m_drawsHorizontalSeparator; }
    void setDrawsHorizontalSeparator(bool draws) { m_drawsHorizontalSeparator = draws; }
    bool drawsAlternateRows() const { return m_drawsAlternateRows; }
    void setDrawsAlternateRows(bool draws) { m_drawsAlternateRows = draws; }

    QColor headerColor() const { return m_headerColor; }
    void setHeaderColor(const QColor &color) { m_headerColor = color; }
    QColor alternateColor() const { return m_alternateColor; }
    void setAlternateColor(const QColor &color) { m_alternateColor = color; }
    QColor verticalSeparatorColor() const { return m_verticalSeparatorColor; }
    void setVerticalSeparatorColor(const QColor &color) { m_verticalSeparatorColor = color; }
    QColor horizontalSeparatorColor() const { return m_horizontalSeparatorColor; }
    void setHorizontalSeparatorColor(const QColor &color) { m_horizontalSeparatorColor = color; }
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor &color) { m_frameColor = color; }
    QColor headerFontColor() const { return m_headerFontColor; }
    void setHeaderFontColor(const QColor &color) { m_headerFontColor = color; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color) { m_fontColor = color; }

    QVariantList tableMetaData() const { return m_tableMetaData; }
    void setTableMetaData(const QVariantList &columns) { m_tableMetaData = columns; }
    QVariantList printData() const { return m_printData; }
    void setPrintData(const QVariantList &rows) { m_printData = rows; }
    QVariantList tableEndMetaData() const { return m_tableEndMetaData; }
    void setTableEndMetaData(const QVariantList &columns) { m_tableEndMetaData = columns; }
    QVariantList tableEndData() const { return m_tableEndData; }
    void setTableEndData(const QVariantList &rows) { m_tableEndData = rows; }

    // Rows 15 points high and the table font at 9 points (else 20 and 11).
    void setSmallData();
    qreal rowHeight() const { return m_rowHeight; }
    qreal dataFontSize() const { return m_dataFontSize; }

    // The number drawn before the slash, and the total drawn after it (-1
    // until counted; callers set the real count on every page).
    qint64 drawnPageNumber() const { return m_pageNumber; }
    void setPageNumber(qint64 number) { m_pageNumber = number; }
    qint64 numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(qint64 count) { m_numberOfPages = count; }
    // The number of pages from this one to the end of the chain.
    qint64 pageNumber() const;
    qint64 numberOfRowsPerPage() const { return m_numberOfRowsPerPage; }

    // The date drawn at the top; now unless set.
    void setPrintDate(const QDateTime &date) { m_printDate = date; }

    WEKInvoicePrintBezierView *nextView() const { return m_nextView.get(); }
    QList<const WEKPage *> pages() const;

    // Lays this page out and builds the rest of the chain behind it, in
    // place of any earlier one. A page that cannot hold one row while rows
    // remain, or end rows that can never fit, end the chain with a logged
    // error.
    void processCalculations();

    Geometry geometry() const;

private:
    bool headerShows(bool flag) const;
    void copySettingsTo(WEKInvoicePrintBezierView &next) const;
    // Lays out this page alone; true when another page must follow.
    bool layoutPass();

    QRectF m_frame;
    TextBlock m_enteteGauche, m_enteteDroite, m_enteteTitre, m_enteteFooter;
    bool m_hasEnteteGauche = false;
    bool m_hasEnteteDroite = false;
    bool m_hasTitre = false;
    bool m_hasFooter = false;
    bool m_drawsDate = true;
    bool m_drawsPageNumbers = true;
    bool m_drawsHeadersOnAllPages = false;
    bool m_drawsVerticalSeparator = false;
    bool m_drawsHorizontalSeparator = false;
    bool m_drawsAlternateRows = false;
    QVariantList m_tableMetaData, m_printData, m_tableEndMetaData, m_tableEndData;
    QColor m_headerColor;
    QColor m_frameColor = Qt::black;
    QColor m_verticalSeparatorColor = Qt::black;
    QColor m_horizontalSeparatorColor = Qt::black;
    QColor m_alternateColor;
    QColor m_fontColor = Qt::black;
    QColor m_headerFontColor = Qt::black;
    qint64 m_numberOfRowsPerPage = 0;
    qint64 m_numberOfPages = -1;
    qint64 m_pageNumber = 1;
    qreal m_rowHeight = 20;
    qreal m_dataFontSize = 11;
    QDateTime m_printDate;
    std::unique_ptr<WEKInvoicePrintBezierView> m_nextView;
};
