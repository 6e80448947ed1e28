#include "WTKDurationValueTransformers.h"

#include "WTKDateUnits.h"
#include "WTKLabelDateWidgetProtocol.h"

#include <QLineEdit>

using WTKDateUnits::integerValue;

namespace {

qint64 valueOf(const QLineEdit *field)
{
    return field ? integerValue(field->text()) : 0;
}

} // namespace

QVariant WTKDurationValueTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const qint64 t = integerValue(value);
    switch (m_unit) {
    case Unit::Hour: return WTKDateUnits::twoDigits(t / 3600);
    case Unit::Minute: return WTKDateUnits::twoDigits((t % 3600) / 60);
    case Unit::Second: return WTKDateUnits::twoDigits(t % 60);
    }
    return QVariant();
}

QVariant WTKDurationValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    const qint64 edited = integerValue(value.toString());
    qint64 hours = m_row ? valueOf(m_row->hourTextField()) : 0;
    qint64 minutes = m_row ? valueOf(m_row->minuteTextField()) : 0;
    qint64 seconds = m_row ? valueOf(m_row->secondTextField()) : 0;
    switch (m_unit) {
    case Unit::Hour: hours = edited; break;
    case Unit::Minute: minutes = edited; break;
    case Unit::Second: seconds = edited; break;
    }
    return QVariant::fromValue<qint64>(hours * 3600 + minutes * 60 + seconds);
}
