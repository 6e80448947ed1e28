#include "MappingRequest.h"

MappingRequest::MappingRequest(const QString &humanReadableKey, const QUrl &url, const MapDataPtr &mapData)
    : m_key(humanReadableKey.toLower()), m_url(url), m_mapData(mapData)
{
}

void MappingRequest::setZoom(const QString &zoom)
{
    if (!zoom.isNull())
        m_zoom = zoom;
}

QString MappingRequest::description() const
{
    return QStringLiteral("*** MappingRequest: HRKey = %1\n").arg(m_key);
}
