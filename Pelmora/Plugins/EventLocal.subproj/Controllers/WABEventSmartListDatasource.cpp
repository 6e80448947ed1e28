#include "WABEventSmartListDatasource.h"
#include "WABEventSmartRules.h"

#include "WABCategory.h"

namespace {

const QString kEventsStrings = QStringLiteral("EventsStrings");

} // namespace

WABEventSmartListDatasource::WABEventSmartListDatasource(WTKSmartListDelegate *delegate,
                                                         const std::optional<QVariantList> &categoryChoices,
                                                         QObject *parent)
    : WABCalendarSmartListDatasource(delegate,
                                     createDefaultEventArray(categoryChoices ? *categoryChoices : eventCategoryChoices()),
                                     WABEventSmartRules::kind(), kEventsStrings, "Contains events which match", parent)
{
}

QVariantList WABEventSmartListDatasource::eventCategoryChoices()
{
    return categoryChoices(WABCategory::eventCategoryType);
}

QVariantList WABEventSmartListDatasource::statusBridgeArray()
{
    return statusChoices({10037, 10032, 10029, 10033, 10030});
}

QVariantList WABEventSmartListDatasource::createDefaultEventArray(const QVariantList &categoryChoices)
{
    using C = Conditions;
    return criteriaTable(WABEventSmartRules::kind(), kEventsStrings, categoryChoices, statusBridgeArray(),
                         {{"summary", C::Text},
                          {"location", C::Text},
                          {"dtstart", C::Dates},
                          {"dtend", C::Dates},
                          {"categories", C::Categories},
                          {"status", C::Status},
                          {"type", C::Type},
                          {"note", C::Text},
                          {"url", C::Text},
                          {"dtstamp", C::Dates},
                          {"Event", C::Record}});
}
