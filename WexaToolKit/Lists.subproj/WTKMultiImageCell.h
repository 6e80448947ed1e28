#pragma once

#include <QImage>
#include <QStyledItemDelegate>

// A cell that draws one image a number of times side by side (a row of
// stars); a highlighted cell switches to the white star until its image is
// set again. It draws no text.
class WTKMultiImageCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setNumberOfImages(qint64 count, const QImage &image);
    qint64 numberOfImages() const { return m_nbOfImages; }
    void setCellImage(const QImage &image) { m_cellImage = image; }
    QImage cellImage() const { return m_cellImage; }
    void lockChanges(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }

    // The picture "whitestar" (our own artwork), made on first use.
    static const QImage &whiteStarImage();
    // Where the images go in a cell frame.
    static QList<QRectF> imageRects(const QRectF &frame, qint64 count, const QSize &image);

    void drawWithFrame(QPainter &painter, const QRectF &frame, bool highlighted);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    qint64 m_nbOfImages = 0;
    bool m_locked = false;
    QImage m_cellImage;
};
