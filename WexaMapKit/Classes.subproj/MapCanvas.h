#pragma once

// Draws the map a page request describes: the tiles around the contact's
// point from the tile cache (missing ones are fetched in the background and
// drawn when they arrive), a red marker on the contact and blue ones on the
// neighbours, with their names.

#include "MapGeometry.h"
#include "MapPageRequest.h"

#include <QImage>
#include <QSet>
#include <QWidget>

class MapTileCache;

class MapCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit MapCanvas(QWidget *parent = nullptr);

    // The tile cache to draw from (the program's when not set).
    void setTileCache(MapTileCache *cache);
    void setPage(const MapPageDescription &page, const QSizeF &size);
    void clearPage();
    bool hasPage() const { return m_page.valid; }
    const MapPageDescription &page() const { return m_page; }
    int zoom() const { return m_zoom; }

    // The map at its own size, as saved, printed and mailed.
    QImage renderMap() const;

    static QColor contactMarkerColor() { return QColor(208, 2, 27); }
    static QColor neighborMarkerColor() { return QColor(51, 102, 204); }

Q_SIGNALS:
    // A fetched tile arrived (or failed) and the map was redrawn.
    void tileFetched();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fetchMissingTiles();
    MapTileCache &tileCache() const;

    MapTileCache *m_tileCache = nullptr;
    MapPageDescription m_page;
    QSizeF m_size;
    int m_zoom = 15;
    QString m_attribution;
    QSet<QString> m_inFlight;
    // The last drawing, until the page or a tile changes.
    mutable QImage m_rendered;
};
