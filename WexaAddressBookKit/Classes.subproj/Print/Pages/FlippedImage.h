#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

// A picture placed in the top-down coordinates of a printed page: scaled to
// fit a box with its proportions kept, and drawn the right way up with its
// top left at a point.
class FlippedImage
{
public:
    FlippedImage() = default;
    // The picture fitted into box (an empty picture or box gives none).
    FlippedImage(const QImage &image, const QSizeF &box);

    bool isNull() const { return m_image.isNull(); }
    QSizeF size() const { return m_size; }
    void draw(QPainter &painter, const QPointF &topLeft) const;

    // The largest size with the picture's proportions inside box.
    static QSizeF fittedSize(const QSizeF &image, const QSizeF &box);

private:
    QImage m_image;
    QSizeF m_size;
};
