// Puts the calendar widgets' value transformers in the registry under their
// class names when the library is loaded. The row transformers keep a
// reference row, so every lookup makes a fresh one; the list transformer
// keeps nothing and is shared.

#include "DateCheckerTransformer.h"
#include "WTKDateTextFieldTransformer.h"
#include "WTKDateUnitTransformers.h"
#include "WTKDurationValueTransformers.h"

namespace {

template <typename T>
std::shared_ptr<platform::ValueTransformer> make()
{
    return std::make_shared<T>();
}

const struct Registration {
    Registration()
    {
        using platform::ValueTransformer;
        ValueTransformer::setValueTransformerFactoryForName(make<DayValueTransformer>, QStringLiteral("DayValueTransformer"));
        ValueTransformer::setValueTransformerFactoryForName(make<MonthValueTransformer>, QStringLiteral("MonthValueTransformer"));
        ValueTransformer::setValueTransformerFactoryForName(make<YearValueTransformer>, QStringLiteral("YearValueTransformer"));
        ValueTransformer::setValueTransformerFactoryForName(make<HourValueTransformer>, QStringLiteral("HourValueTransformer"));
        ValueTransformer::setValueTransformerFactoryForName(make<MinuteValueTransformer>, QStringLiteral("MinuteValueTransformer"));
        ValueTransformer::setValueTransformerFactoryForName(make<AMPMValueTransformer>, QStringLiteral("AMPMValueTransformer"));
        ValueTransformer::setValueTransformerFactoryForName(make<DateCheckerTransformer>, QStringLiteral("DateCheckerTransformer"));
        ValueTransformer::setValueTransformerFactoryForName(make<HourDurationValueTransformer>, QStringLiteral("HourDurationValueTransformer"));
        ValueTransformer::setValueTransformerFactoryForName(make<MinuteDurationValueTransformer>, QStringLiteral("MinuteDurationValueTransformer"));
        ValueTransformer::setValueTransformerFactoryForName(make<SecondDurationValueTransformer>, QStringLiteral("SecondDurationValueTransformer"));
        ValueTransformer::setValueTransformerForName(std::make_shared<WTKDateTextFieldTransformer>(),
                                                     QStringLiteral("WTKDateTextFieldTransformer"));
    }
} registration;

} // namespace
