#pragma once

// The pane's decisions as plain functions: display sizes, size segments, the
// browser's map link, and the web-Mercator tile arithmetic of the drawn map.

#include "MapPageRequest.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace MapGeometry {

// Map size in points for a size code; any code but 145, 180, 370, 586, 740
// and 890 (automatic, -1) follows the view less 18 each way.
QSizeF displaySize(int code, const QSizeF &viewSize);
// Size segments of the contacts-module layout: 0 automatic, 1 small, 2 medium, 3 large.
int sizeCodeForSegment(int segment);
int segmentForSizeCode(int code);

// The search text of the browser's map link ("1+Main+St+++12345+Springfield+IL+USA").
QString browserMapText(const QVariantMap &address);
// The Google site's search page when the engine's name holds "Google", the
// Yahoo site's otherwise; empty when the address gives no text.
QUrl browserMapUrl(const QVariantMap &address, const QString &engineName, const QUrl &googleSite,
                   const QUrl &yahooSite);

// Only http, https and mailto links leave the program.
bool isOpenableLink(const QUrl &url);

constexpr int tileSize = 256;
constexpr int maxZoom = 17;

// World pixel of a point at a zoom (256 << zoom pixels around the world).
QPointF worldPixel(double latitude, double longitude, int zoom);
// The largest zoom (up to maxZoom, 15 for a lone point) at which every
// marker lies inside the size less a margin of 24 points.
int zoomToFit(const MapPageDescription &page, const QSizeF &size);

struct Tile
{
    int z = 0, x = 0, y = 0;
    QPointF origin; // top-left corner in the map's own coordinates
    bool operator==(const Tile &) const = default;
};
// The tiles that cover a map of that size centred on the page's centre.
QList<Tile> tilesFor(const MapPageDescription &page, int zoom, const QSizeF &size);
// Where a point falls on that map.
QPointF mapPoint(double latitude, double longitude, const MapPageDescription &page, int zoom, const QSizeF &size);

} // namespace MapGeometry
