#include "WDVKPrincipal.h"

#include "WDVKDescription_p.h"

QString WDVKPrincipal::description() const
{
    return wdvkDescriptionHeader("WDVKPrincipal", this) + QStringLiteral(" - displayName:") + wdvkOrNull(m_displayName)
        + QStringLiteral(" - principalURL:") + wdvkOrNull(m_principalURL) + QStringLiteral(" - calendar home:")
        + wdvkOrNull(m_calendarHome) + QStringLiteral("- email:") + wdvkOrNull(m_mailto);
}
