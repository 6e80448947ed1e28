#pragma once

// The key-carrying request of MapCache: a readable cache key (lower case), the
// URL it stands for, a zoom text and the address it maps.

#include "MapData.h"

#include <QString>
#include <QUrl>

class MappingRequest
{
public:
    MappingRequest() = default;
    MappingRequest(const QString &humanReadableKey, const QUrl &url, const MapDataPtr &mapData);

    QString mapCacheHumanReadableKey() const { return m_key; }
    void setMapCacheHumanReadableKey(const QString &key) { m_key = key.toLower(); }
    QUrl requestURL() const { return m_url; }
    void setRequestURL(const QUrl &url) { m_url = url; }
    QString zoom() const { return m_zoom; }
    // A null text leaves the zoom as it is.
    void setZoom(const QString &zoom);
    MapDataPtr refMapData() const { return m_mapData; }
    QString description() const;

private:
    QString m_key;
    QUrl m_url;
    QString m_zoom;
    MapDataPtr m_mapData;
};
