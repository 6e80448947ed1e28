#include "WDVKResource.h"

#include "WDVKCalendarCollection.h"
#include "WDVKDescription_p.h"

QString WDVKResource::description() const
{
    return wdvkDescriptionHeader("WDVKResource", this) + QStringLiteral(" - path:") + wdvkOrNull(m_path) + QStringLiteral(" - etag:")
        + wdvkOrNull(m_etag) + QStringLiteral(" - collection name:")
        + (m_collection ? wdvkOrNull(m_collection->displayName()) : QStringLiteral("(null)")) + QStringLiteral(" path:")
        + (m_collection ? wdvkOrNull(m_collection->path()) : QStringLiteral("(null)"))
        + QStringLiteral(" - data: %1 bytes").arg(m_data.size());
}
