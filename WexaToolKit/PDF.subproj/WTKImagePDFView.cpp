#include "WTKImagePDFView.h"

#include "WTKPDFPageRenderer.h"
#include "WTKShadowAdditions.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/ui/Painting.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>


WTKShadow WTKImagePDFView::sheetShadow()
{
    // Offset 4.5 down and to the right, blur 6.5, in the platform's shadow
    // colour (black at one third).
    return WTKShadow{QPointF(4.5, 4.5), 6.5, QColor::fromRgbF(0, 0, 0, 1.0 / 3)};
}

WTKImagePDFView::WTKImagePDFView(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

WTKImagePDFView::~WTKImagePDFView() = default;

int WTKImagePDFView::loadImageFromPath(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return loadImageFromData(file.readAll());
}

int WTKImagePDFView::loadImageFromData(const QByteArray &data)
{
    // The current page stays: it is drawn once it is chosen again (or
    // at once when it is the first page, rendered here).
    m_pagesDictionary.clear();
    m_pageSize = QSizeF();
    m_document.reset();
    auto document = std::make_unique<platform::PdfDocument>();
    if (!WTKPDFPageRenderer::loadDocument(*document, data)) {
        update();
        return 0;
    }
    m_document = std::move(document);
    renderIntoCache(0);
    m_pageSize = m_pagesDictionary.value(QStringLiteral("0")).deviceIndependentSize();
    m_scale = 1.0;
    update();
    return m_document->pageCount();
}

bool WTKImagePDFView::setPdfSourceRep(const QByteArray &data)
{
    auto document = std::make_unique<platform::PdfDocument>();
    if (!WTKPDFPageRenderer::loadDocument(*document, data))
        return false;
    m_document = std::move(document);
    return true;
}

int WTKImagePDFView::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void WTKImagePDFView::renderIntoCache(int pageIndex)
{
    if (!m_document)
        return;
    const QImage page = WTKPDFPageRenderer::renderPage(*m_document, pageIndex, m_pageNumberAsString);
    if (!page.isNull())
        m_pagesDictionary.insert(QString::number(pageIndex), page);
}

void WTKImagePDFView::setCurrentPageIndex(int page)
{
    if (page > 0)
        m_currentPageIndex = page;
    if (m_currentPageIndex > 0 && !m_pagesDictionary.contains(QString::number(m_currentPageIndex - 1)))
        renderIntoCache(m_currentPageIndex - 1);
    update();
}

void WTKImagePDFView::setBordered(bool bordered)
{
    m_bordered = bordered;
    update();
}

void WTKImagePDFView::setScale(double scale)
{
    m_scale = scale;
    // A new zoom recentres the sheet: a pan belongs to the zoom it was made at.
    m_layout = WTKPDFLayout::layoutForScale(m_pageSize, sheetArea(), scale);
    m_delta = m_layout.origin;
    unsetCursor();
}

QPair<int, int> WTKImagePDFView::knowsPageRange() const
{
    // The whole document, not only the pages shown so far: a printout
    // covers every page.
    return qMakePair(1, pageCount());
}

QStringList WTKImagePDFView::cachedPageKeys() const
{
    QStringList keys = m_pagesDictionary.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

QRectF WTKImagePDFView::drawnSheetRect() const
{
    const QPointF origin = WTKPDFLayout::clampedOrigin(m_delta, m_layout.sheet, sheetArea());
    return WTKPDFLayout::sheetRectInView(origin, m_layout.sheet, sheetArea()).translated(0, m_topInset);
}

void WTKImagePDFView::setTopInset(int inset)
{
    if (inset == m_topInset)
        return;
    m_topInset = std::max(0, inset);
    setScale(m_scale);
    update();
}

void WTKImagePDFView::setBottomInset(int inset)
{
    if (inset == m_bottomInset)
        return;
    m_bottomInset = std::max(0, inset);
    setScale(m_scale);
    update();
}

QSizeF WTKImagePDFView::sheetArea() const
{
    return QSizeF(width(), std::max(0, height() - m_topInset - m_bottomInset));
}

void WTKImagePDFView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setScale(m_scale);
}

void WTKImagePDFView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(bounds, QColor(128, 128, 128));
    if (m_bordered) {
        const double x = 0, y = 0, w = width(), h = height();
        painter.fillRect(QRectF(x, y, w, 1), QColor(147, 147, 147));
        painter.fillRect(QRectF(x, y + h - 1, w, 1), QColor(224, 224, 224));
        painter.fillRect(QRectF(x, y + 1, 1, h - 2), QColor(224, 224, 224));
        painter.fillRect(QRectF(x + w - 1, y + 1, 1, h - 2), QColor(224, 224, 224));
    }
    // Kept inside the view from now on, as the user sees it.
    m_delta = WTKPDFLayout::clampedOrigin(m_delta, m_layout.sheet, sheetArea());
    const QRectF sheet = drawnSheetRect();
    if (sheet.width() > 0 && sheet.height() > 0) {
        // The sheet is stroked on its edge in dark grey, then filled white
        // casting the shadow: the fill covers the inner half of the line,
        // so a thin dark edge stays around the page drawn into the sheet.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(platform::namedDarkGray(), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(sheet);
        QPainterPath path;
        path.addRect(sheet);
        WTKShadowAdditions::drawShadowOfPath(painter, path, sheetShadow());
        painter.fillPath(path, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    const QImage page = m_pagesDictionary.value(QString::number(m_currentPageIndex - 1));
    if (!page.isNull() && sheet.width() > 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(sheet, page);
    }
}

void WTKImagePDFView::mousePressEvent(QMouseEvent *event)
{
    m_lastPoint = event->position();
    m_isDragging = true;
}

void WTKImagePDFView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_isDragging = true;
    const QPointF point = event->position();
    // The sheet's origin counts upward, the mouse downward.
    const double dragX = m_lastPoint.x() - point.x();
    const double dragY = point.y() - m_lastPoint.y();
    m_lastPoint = point;
    m_delta.rx() -= WTKPDFLayout::panStep(dragX, m_scale);
    m_delta.ry() -= WTKPDFLayout::panStep(dragY, m_scale);
    m_delta = WTKPDFLayout::clampedOrigin(m_delta, m_layout.sheet, sheetArea());
    update();
}

void WTKImagePDFView::mouseReleaseEvent(QMouseEvent *)
{
    m_isDragging = false;
    unsetCursor();
    update();
}
