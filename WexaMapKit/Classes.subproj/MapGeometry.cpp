#include "MapGeometry.h"

#include "platform/addressbook/ABGlobals.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace MapGeometry {

QSizeF displaySize(int code, const QSizeF &viewSize)
{
    switch (code) {
    case 145: return {145, 145};
    case 180: return {180, 220};
    case 370: return {370, 263};
    case 586: return {586, 380};
    case 740: return {740, 526};
    case 890: return {890, 684};
    default: {
        const QSizeF view = viewSize.isValid() ? viewSize : QSizeF(0, 0);
        return {view.width() - 18, view.height() - 18};
    }
    }
}

int sizeCodeForSegment(int segment)
{
    switch (segment) {
    case 1: return 145;
    case 2: return 370;
    case 3: return 740;
    default: return -1;
    }
}

int segmentForSizeCode(int code)
{
    switch (code) {
    case 145: return 1;
    case 370: return 2;
    case 740: return 3;
    default: return 0;
    }
}

QString browserMapText(const QVariantMap &address)
{
    auto part = [&](const QString &key) { return address.value(key).toString(); };
    QString text = QStringLiteral("street=") + part(kABAddressStreetKey) + QStringLiteral("&ext=") + QStringLiteral("&postal=")
                   + QStringLiteral("&zip=") + part(kABAddressZIPKey) + QStringLiteral("&city=") + part(kABAddressCityKey)
                   + QStringLiteral("&state=") + part(kABAddressStateKey) + QStringLiteral("&countryName=")
                   + part(kABAddressCountryKey);
    text.replace(QLatin1Char(' '), QLatin1Char('+'));
    text.replace(QLatin1Char('\n'), QLatin1Char('+'));
    text.remove(QStringLiteral("street="));
    for (const char *field : {"&postal=", "&ext=", "&zip=", "&city=", "&countryName=", "&state="})
        text.replace(QString::fromLatin1(field), QStringLiteral("+"));
    // Only the separators we put in stay bare; a "&" or "#" of the address is encoded.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "+"));
}

QUrl browserMapUrl(const QVariantMap &address, const QString &engineName, const QUrl &googleSite,
                   const QUrl &yahooSite)
{
    const QString text = browserMapText(address);
    if (text.count(QLatin1Char('+')) == text.size())
        return {};
    if (engineName.contains(QLatin1String("Google"))) {
        QUrl url = googleSite;
        url.setPath(QStringLiteral("/maps"));
        url.setQuery(QStringLiteral("f=q&hl=en&q=") + text, QUrl::StrictMode);
        return url;
    }
    QUrl url = yahooSite;
    url.setPath(QStringLiteral("/beta/index.php"));
    url.setFragment(QStringLiteral("maxp=search&mvt=m&q1=") + text, QUrl::StrictMode);
    return url;
}

bool isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
                             || scheme == QLatin1String("mailto"));
}

QPointF worldPixel(double latitude, double longitude, int zoom)
{
    const double scale = double(tileSize) * std::ldexp(1.0, zoom);
    const double clamped = std::clamp(latitude, -85.05112878, 85.05112878);
    const double x = (longitude + 180.0) / 360.0 * scale;
    const double sinLat = std::sin(qDegreesToRadians(clamped));
    const double y = (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * M_PI)) * scale;
    return {x, y};
}

int zoomToFit(const MapPageDescription &page, const QSizeF &size)
{
    if (page.neighbours.isEmpty())
        return 15;
    const QSizeF room(std::max(1.0, size.width() - 48), std::max(1.0, size.height() - 48));
    for (int zoom = maxZoom; zoom > 1; --zoom) {
        const QPointF centre = worldPixel(page.centre.latitude, page.centre.longitude, zoom);
        bool fits = true;
        for (const MapMarker &marker : page.neighbours) {
            const QPointF p = worldPixel(marker.latitude, marker.longitude, zoom) - centre;
            if (std::abs(p.x()) > room.width() / 2 || std::abs(p.y()) > room.height() / 2) {
                fits = false;
                break;
            }
        }
        if (fits)
            return zoom;
    }
    return 1;
}

QList<Tile> tilesFor(const MapPageDescription &page, int zoom, const QSizeF &size)
{
    const QPointF centre = worldPixel(page.centre.latitude, page.centre.longitude, zoom);
    const QPointF topLeft = centre - QPointF(size.width() / 2, size.height() / 2);
    const int count = 1 << zoom;
    const int firstX = int(std::floor(topLeft.x() / tileSize));
    const int firstY = int(std::floor(topLeft.y() / tileSize));
    const int lastX = int(std::floor((topLeft.x() + size.width()) / tileSize));
    const int lastY = int(std::floor((topLeft.y() + size.height()) / tileSize));
    QList<Tile> tiles;
    for (int y = std::max(0, firstY); y <= std::min(count - 1, lastY); ++y)
        for (int x = firstX; x <= lastX; ++x) {
            const int wrapped = ((x % count) + count) % count;
            tiles.append({zoom, wrapped, y, QPointF(x * tileSize, y * tileSize) - topLeft});
        }
    return tiles;
}

QPointF mapPoint(double latitude, double longitude, const MapPageDescription &page, int zoom, const QSizeF &size)
{
    const QPointF centre = worldPixel(page.centre.latitude, page.centre.longitude, zoom);
    return worldPixel(latitude, longitude, zoom) - centre + QPointF(size.width() / 2, size.height() / 2);
}

} // namespace MapGeometry
