#include "WDVKCalendarCollection.h"
#include "WDVKPrincipal.h"
#include "WDVKResource.h"

namespace {

QString orNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("(null)") : text;
}

template<class T>
QString header(const char *className, const T *object)
{
    return QStringLiteral("<%1: 0x%2>")
        .arg(QLatin1String(className))
        .arg(quintptr(object), 0, 16);
}

} // namespace

QString WDVKPrincipal::description() const
{
    return header("WDVKPrincipal", this) + QStringLiteral(" - displayName:") + orNull(m_displayName)
        + QStringLiteral(" - principalURL:") + orNull(m_principalURL) + QStringLiteral(" - calendar home:")
        + orNull(m_calendarHome) + QStringLiteral("- email:") + orNull(m_mailto);
}

QString WDVKCalendarCollection::description() const
{
    return header("WDVKCalendarCollection", this) + QStringLiteral(" - path:") + orNull(m_path)
        + QStringLiteral(" - ctag:") + orNull(m_ctag) + QStringLiteral(" - order:") + QString::number(m_order)
        + QStringLiteral(" - display name:") + orNull(m_displayName) + QStringLiteral(" - description:")
        + orNull(m_description) + QStringLiteral(" - color:")
        + (m_color.isValid() ? m_color.name(QColor::HexArgb) : QStringLiteral("(null)"))
        + QStringLiteral(" - supported calendar components:") + m_components.join(QStringLiteral(", "))
        + QStringLiteral(" - calendar timezone:")
        + (m_timeZone.isValid() ? QString::fromUtf8(m_timeZone.id()) : QStringLiteral("(null)"));
}

QString WDVKResource::description() const
{
    return header("WDVKResource", this) + QStringLiteral(" - path:") + orNull(m_path) + QStringLiteral(" - etag:")
        + orNull(m_etag) + QStringLiteral(" - collection name:")
        + (m_collection ? orNull(m_collection->displayName()) : QStringLiteral("(null)")) + QStringLiteral(" path:")
        + (m_collection ? orNull(m_collection->path()) : QStringLiteral("(null)"))
        + QStringLiteral(" - data: %1 bytes").arg(m_data.size());
}
