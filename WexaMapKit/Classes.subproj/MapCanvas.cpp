#include "MapCanvas.h"

#include "MapHttpReader.h"
#include "MapServiceSettings.h"
#include "MapTileCache.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

MapCanvas::MapCanvas(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void MapCanvas::setTileCache(MapTileCache *cache)
{
    m_tileCache = cache;
}

MapTileCache &MapCanvas::tileCache() const
{
    return m_tileCache ? *m_tileCache : MapTileCache::sharedInstance();
}

void MapCanvas::setPage(const MapPageDescription &page, const QSizeF &size)
{
    m_page = page;
    m_size = QSizeF(std::max(32.0, size.width()), std::max(32.0, size.height()));
    m_zoom = MapGeometry::zoomToFit(page, m_size);
    m_rendered = QImage();
    fetchMissingTiles();
    update();
}

void MapCanvas::clearPage()
{
    m_page = MapPageDescription();
    m_rendered = QImage();
    update();
}

void MapCanvas::fetchMissingTiles()
{
    if (!m_page.valid)
        return;
    const MapServiceSettings settings = MapServiceSettings::current();
    // Tiles of OpenStreetMap are shown with the credit their licence asks for.
    m_attribution = settings.tileServer.contains(QLatin1String("openstreetmap"))
                        ? QStringLiteral("© OpenStreetMap contributors")
                        : QString();
    for (const MapGeometry::Tile &tile : MapGeometry::tilesFor(m_page, m_zoom, m_size)) {
        if (tileCache().contains(tile.z, tile.x, tile.y))
            continue;
        QString address = settings.tileServer;
        address.replace(QLatin1String("{z}"), QString::number(tile.z))
            .replace(QLatin1String("{x}"), QString::number(tile.x))
            .replace(QLatin1String("{y}"), QString::number(tile.y));
        if (m_inFlight.contains(address))
            continue;
        m_inFlight.insert(address);
        QPointer<MapCanvas> self(this);
        MapTileCache *cache = &tileCache();
        mapReadPool("tiles", 4).start([self, cache, address, tile, settings] {
            const MapHttpResult result = mapHttpGet(QUrl(address), settings.timeoutMilliseconds, settings.sizeLimit);
            if (result.ok())
                cache->storeTile(tile.z, tile.x, tile.y, result.body);
            QMetaObject::invokeMethod(qApp, [self, address] {
                if (!self)
                    return;
                self->m_inFlight.remove(address);
                self->m_rendered = QImage();
                self->update();
                Q_EMIT self->tileFetched();
            });
        });
    }
}

QImage MapCanvas::renderMap() const
{
    if (!m_page.valid)
        return {};
    if (!m_rendered.isNull())
        return m_rendered;
    QImage image(m_size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(232, 228, 216));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const MapGeometry::Tile &tile : MapGeometry::tilesFor(m_page, m_zoom, m_size)) {
        const QImage picture = tileCache().tile(tile.z, tile.x, tile.y);
        if (!picture.isNull())
            painter.drawImage(QRectF(tile.origin, QSizeF(MapGeometry::tileSize, MapGeometry::tileSize)), picture);
    }
    auto drawMarker = [&](const MapMarker &marker, const QColor &color, qreal radius) {
        const QPointF point = MapGeometry::mapPoint(marker.latitude, marker.longitude, m_page, m_zoom, m_size);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(color);
        painter.drawEllipse(point, radius, radius);
        const QString label = marker.fullName.trimmed();
        if (!label.isEmpty()) {
            QFont font = painter.font();
            font.setPixelSize(11);
            painter.setFont(font);
            const QRectF box = QFontMetricsF(font).boundingRect(label).adjusted(-3, -1, 3, 1);
            const QRectF placed = box.translated(point + QPointF(radius + 4, -box.center().y()));
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 210));
            painter.drawRoundedRect(placed, 3, 3);
            painter.setPen(QColor(40, 40, 40));
            painter.drawText(placed, Qt::AlignCenter, label);
        }
    };
    for (const MapMarker &neighbor : m_page.neighbours)
        drawMarker(neighbor, neighborMarkerColor(), 5);
    drawMarker(m_page.centre, contactMarkerColor(), 7);
    if (!m_attribution.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(9);
        painter.setFont(font);
        const QRectF box = QFontMetricsF(font).boundingRect(m_attribution).adjusted(-3, -1, 3, 1);
        const QRectF placed = box.translated(QPointF(image.width(), image.height()) - box.bottomRight());
        painter.fillRect(placed, QColor(255, 255, 255, 190));
        painter.setPen(QColor(60, 60, 60));
        painter.drawText(placed, Qt::AlignCenter, m_attribution);
    }
    painter.end();
    m_rendered = image;
    return image;
}

void MapCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QImage map = renderMap();
    if (map.isNull())
        return;
    const QPointF origin((width() - map.width()) / 2.0, (height() - map.height()) / 2.0);
    painter.drawImage(QPointF(std::max(0.0, origin.x()), std::max(0.0, origin.y())), map);
}
