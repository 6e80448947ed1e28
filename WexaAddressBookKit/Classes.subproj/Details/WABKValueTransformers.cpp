#include "WABKValueTransformers.h"

#include "WABKDetailsLogic.h"

#include <QDateTime>

QVariant WABKBirthdayValueTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    const QDate date = value.metaType().id() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
    if (!date.isValid())
        return {};
    return WABKDetails::birthdayText(date, QDate::currentDate());
}

QVariant WABKPersonFlagValueTransformer::transformedValue(const QVariant &value) const
{
    return WABKDetails::isCompanyFlags(value.toLongLong()) ? 1 : 0;
}

QVariant WABKPersonFlagValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    return value.toLongLong() == 1 ? 1 : 0;
}

qint64 WABKPersonFlagValueTransformer::flagsForState(bool company, qint64 currentFlags)
{
    return WABKDetails::flagsWithCompany(currentFlags, company);
}

namespace WABKValueTransformers {

void registerAll()
{
    static const bool done = [] {
        platform::ValueTransformer::setValueTransformerForName(std::make_shared<WABKBirthdayValueTransformer>(),
                                                               QStringLiteral("WABKBirthdayValueTransformer"));
        platform::ValueTransformer::setValueTransformerForName(std::make_shared<WABKPersonFlagValueTransformer>(),
                                                               QStringLiteral("WABKPersonFlagValueTransformer"));
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace WABKValueTransformers
