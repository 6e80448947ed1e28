#pragma once

#include <QImage>
#include <QPainter>
#include <QPdfDocument>

// A printed page drawn into an image of its own size.
template<class Page>
QImage renderPrintPage(const Page &page)
{
    QImage image(page.pageFrame().size().toSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    page.drawPage(painter);
    return image;
}

// A printed page drawn unclipped into a white image `extraWidth` points
// wider, to see what runs past its right edge.
template<class Page>
QImage renderPrintPageWithRoomRight(const Page &page, int extraWidth)
{
    QImage image(page.pageFrame().size().toSize() + QSize(extraWidth, 0), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.drawPage(painter);
    return image;
}

// Whether anything dark is drawn in the area.
inline bool hasInk(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (QColor(image.pixel(x, y)).lightness() < 128)
                return true;
        }
    }
    return false;
}

// The first row of an area holding something dark (or, with `light`,
// something light, as white text on a black shape), or -1.
inline int firstInkRow(const QImage &image, const QRect &area, bool light = false)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((QColor(image.pixel(x, y)).lightness() < 128) != light)
                return y;
        }
    }
    return -1;
}

// A PDF page at one pixel a point, laid on white paper (the rendering is
// transparent where nothing is drawn).
inline QImage pdfPageOnPaper(QPdfDocument &pdf, int page)
{
    const QSize size = pdf.pagePointSize(page).toSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, pdf.render(page, size));
    return image;
}
