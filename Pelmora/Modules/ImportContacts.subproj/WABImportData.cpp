#include "WABImportData.h"

WCKPersonPtr WABImportData::mergedPerson(QVariantMap *flags) const
{
    if (!m_old || !m_new)
        return nullptr;
    return m_old->mergeWithPerson(*m_new, flags);
}
