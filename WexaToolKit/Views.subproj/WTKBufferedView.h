#pragma once

#include <QImage>
#include <QWidget>

// Shows a back image with a part of a buffered image over it: the part
// starts at (dX, dY) of the buffered image, and topBorderX / topBorderY
// points are left uncovered at the right and at the top. None of the setters
// repaints.
class WTKBufferedView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKBufferedView(QWidget *parent = nullptr);
    ~WTKBufferedView() override;

    // A different image starts again at its origin; the same image keeps the
    // current translation.
    void setBufferedImage(const QImage &image);
    QImage bufferedImage() const { return m_bufferedImage; }
    void setBackImage(const QImage &image) { m_backImage = image; }
    QImage backImage() const { return m_backImage; }

    // Moves the shown part of the buffered image.
    void setTranslation(qreal byX, qreal byY);
    void setBorder(qreal byX, qreal byY);

    qreal dX() const { return m_dX; }
    qreal dY() const { return m_dY; }
    qreal topBorderX() const { return m_topBorderX; }
    qreal topBorderY() const { return m_topBorderY; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_bufferedImage;
    QImage m_backImage;
    qreal m_dX = 0;
    qreal m_dY = 0;
    qreal m_topBorderX = 0;
    qreal m_topBorderY = 0;
};

// Where the buffered image goes for the dirty rectangle r of a view of the
// given height, and which part of the image (in the image's y-down pixels)
// is shown there. Both are y-down.
struct WTKBufferedPlacement {
    QRectF target;
    QRectF source;
};
WTKBufferedPlacement wtkBufferedPlacement(const QRectF &r, qreal viewHeight, const QSizeF &imageSize, qreal dX,
                                          qreal dY, qreal topBorderX, qreal topBorderY);
