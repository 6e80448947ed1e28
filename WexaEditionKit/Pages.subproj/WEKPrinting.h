#pragma once

#include <QColor>
#include <QImage>
#include <QList>

class QPagedPaintDevice;
class WEKPage;

// Rendering chains of pages.
namespace WEKPrinting {

// Draws each page on a sheet of its own, inside the device's margins (the
// page's top left at the top left of the printable area), one point a point,
// clipped to the page's size. False when nothing could be drawn (no pages,
// or the device would not start).
bool printPages(QPagedPaintDevice &device, const QList<const WEKPage *> &pages);

// The page as an image of its size times scale, on the background.
QImage renderPage(const WEKPage &page, qreal scale = 1.0, const QColor &background = Qt::white);

} // namespace WEKPrinting
