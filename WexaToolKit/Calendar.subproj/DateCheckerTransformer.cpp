#include "DateCheckerTransformer.h"

#include "WTKDateUnits.h"
#include "WTKLabelDateWidgetProtocol.h"

QVariant DateCheckerTransformer::transformedValue(const QVariant &value) const
{
    const QDateTime date = value.isNull() ? QDateTime() : value.toDateTime();
    if (date.isValid()) {
        m_currentDate = date;
        if (m_row)
            m_row->showComponents();
        return 1;
    }
    if (m_row)
        m_row->hideComponents();
    return 0;
}

QVariant DateCheckerTransformer::reverseTransformedValue(const QVariant &value) const
{
    if (WTKDateUnits::integerValue(value) == 1) {
        if (m_row)
            m_row->showComponents();
        return m_currentDate.isValid() ? m_currentDate : QDateTime::currentDateTime();
    }
    if (m_row)
        m_row->hideComponents();
    return QVariant();
}
