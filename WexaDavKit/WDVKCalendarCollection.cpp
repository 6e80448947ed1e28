#include "WDVKCalendarCollection.h"

#include "WDVKDescription_p.h"

QString WDVKCalendarCollection::description() const
{
    return wdvkDescriptionHeader("WDVKCalendarCollection", this) + QStringLiteral(" - path:") + wdvkOrNull(m_path)
        + QStringLiteral(" - ctag:") + wdvkOrNull(m_ctag) + QStringLiteral(" - order:") + QString::number(m_order)
        + QStringLiteral(" - display name:") + wdvkOrNull(m_displayName) + QStringLiteral(" - description:")
        + wdvkOrNull(m_description) + QStringLiteral(" - color:")
        + (m_color.isValid() ? m_color.name(QColor::HexArgb) : QStringLiteral("(null)"))
        + QStringLiteral(" - supported calendar components:") + m_components.join(QStringLiteral(", "))
        + QStringLiteral(" - calendar timezone:")
        + (m_timeZone.isValid() ? QString::fromUtf8(m_timeZone.id()) : QStringLiteral("(null)"));
}
