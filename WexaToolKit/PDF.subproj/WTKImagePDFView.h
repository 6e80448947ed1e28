#pragma once

#include "WTKPDFLayout.h"
#include "WTKShadowAdditions.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPair>
#include <QPointF>
#include <QWidget>

#include <memory>

namespace platform {
class PdfDocument;
}

// One page of a PDF document on a grey background, as a white sheet with a
// shadow, zoomed and panned with the mouse. Pages are rendered once, with
// the label in force at that moment, and kept in a cache keyed by the
// decimal page index from 0 ("0", "1", …).
class WTKImagePDFView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKImagePDFView(QWidget *parent = nullptr);
    ~WTKImagePDFView() override;

    // Reads the file and loads it; 0 when it cannot be read.
    virtual int loadImageFromPath(const QString &path);
    // Empties the cache, keeps the document, renders its first page with the
    // current label, takes that page's size and sets the zoom to 1 (without
    // a new layout); the current page number stays. Answers the page count; data that is no PDF document
    // leaves the view empty and answers 0.
    virtual int loadImageFromData(const QByteArray &data);

    // A page from 1; values below 1 are ignored. The page is rendered into
    // the cache when it is not there yet.
    void setCurrentPageIndex(int page);
    int currentPageIndex() const { return m_currentPageIndex; }
    int pageCount() const;

    // Replaces the document pages are rendered from, keeping the cache, the
    // page size and the current page: pages already shown stay as they were
    // rendered, others come from the new document. False (and the document
    // kept) for data that is no PDF document.
    bool setPdfSourceRep(const QByteArray &data);

    // The shadow the sheet casts.
    static WTKShadow sheetShadow();

    // The label stamped under pages rendered from now on.
    void setPageNumberAsString(const QString &label) { m_pageNumberAsString = label; }
    QString pageNumberAsString() const { return m_pageNumberAsString; }

    // A band at the top of the view that the sheet keeps clear of (for a
    // bar of controls laid over the view).
    void setTopInset(int inset);
    int topInset() const { return m_topInset; }
    // The same at the bottom of the view.
    void setBottomInset(int inset);
    int bottomInset() const { return m_bottomInset; }

    void setBordered(bool bordered);
    bool isBordered() const { return m_bordered; }

    // Recomputes the sheet for the zoom (1 fitted, 2 natural size) and
    // centres it.
    void setScale(double scale);
    double scale() const { return m_scale; }

    // The pages a printout of the view covers: from 1, the document's page
    // count (0 without a document).
    QPair<int, int> knowsPageRange() const;

    // Inspection: the cache keys, the first page's size and the sheet.
    QStringList cachedPageKeys() const;
    QImage cachedPage(int pageIndex) const { return m_pagesDictionary.value(QString::number(pageIndex)); }
    QSizeF pageSize() const { return m_pageSize; }
    QSizeF sheetSize() const { return m_layout.sheet; }
    // The sheet's lower-left corner in the view (y upward), before clamping.
    QPointF sheetOrigin() const { return m_delta; }
    // The sheet as drawn (y down), kept inside the view.
    QRectF drawnSheetRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void renderIntoCache(int pageIndex);
    // Where the sheet is laid out: the view less the top band.
    QSizeF sheetArea() const;

    std::unique_ptr<platform::PdfDocument> m_document;
    int m_currentPageIndex = 0;
    QHash<QString, QImage> m_pagesDictionary;
    QSizeF m_pageSize;
    QString m_pageNumberAsString;
    double m_scale = 1.0;
    QPointF m_lastPoint;
    QPointF m_delta;
    WTKPDFLayout::SheetLayout m_layout;
    bool m_bordered = false;
    bool m_isDragging = false;
    int m_topInset = 0;
    int m_bottomInset = 0;
};
