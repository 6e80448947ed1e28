#pragma once

#include "WEKPrintCanvasLine.h"

#include <QImage>

// A line that shows an image at its own size at the left edge, or scaled
// down to the line's width when it is wider. An image's size is its size in
// points, whatever its pixels per point. Images are never cut.
class WEKPrintCanvasImageLine : public WEKPrintCanvasLine
{
public:
    explicit WEKPrintCanvasImageLine(const QImage &image);

    static std::shared_ptr<WEKPrintCanvasImageLine> imageLineWithImage(const QImage &image);

    QImage displayedImage() const { return m_displayedImage; }
    void setDisplayedImage(const QImage &image) { m_displayedImage = image; }
    // Moves the image down when drawn; not part of the height.
    void setVerticalOffset(qreal offset) { m_verticalOffset = offset; }

    // The size the image is drawn at for the current width.
    QSizeF drawnSize() const;

    void processCalculations() override;
    void drawCanvasAtPoint(QPainter &painter, const QPointF &point) const override;
    QString verboseDescription() const override;

private:
    QImage m_displayedImage;
    qreal m_verticalOffset = 0;
};

using WEKPrintCanvasImageLinePtr = std::shared_ptr<WEKPrintCanvasImageLine>;
