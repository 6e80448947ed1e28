#include "WABTaskSmartListDatasource.h"
#include "WABTaskSmartRules.h"

#include "WABCategory.h"
#include "WABSmartListCriteria.h"

#include "platform/foundation/LocalizedString.h"

namespace {

const QString kTasksStrings = QStringLiteral("TasksStrings");

// "is", "is not", "is greater than or equal to", "is greater than", "is less
// than or equal to", "is less than", each over a number starting at 0.
QVariantList numberConditions()
{
    QVariantList conditions;
    for (const auto &[code, title] : WABSmartListCriteria::Choices{{WABTaskSmartRules::Equal, "is"},
                                                                   {WABTaskSmartRules::NotEqual, "is not"},
                                                                   {WABTaskSmartRules::GreaterOrEqual, "is greater than or equal to"},
                                                                   {WABTaskSmartRules::Greater, "is greater than"},
                                                                   {WABTaskSmartRules::LessOrEqual, "is less than or equal to"},
                                                                   {WABTaskSmartRules::Less, "is less than"}})
        conditions << WABSmartListCriteria::condition(
            code, platform::localizedString(title, kTasksStrings), 6, QVariantList{0});
    return conditions;
}

} // namespace

WABTaskSmartListDatasource::WABTaskSmartListDatasource(WTKSmartListDelegate *delegate,
                                                       const std::optional<QVariantList> &categoryChoices,
                                                       QObject *parent)
    : WABCalendarSmartListDatasource(delegate,
                                     createDefaultTaskArray(categoryChoices ? *categoryChoices : taskCategoryChoices()),
                                     WABTaskSmartRules::kind(), kTasksStrings, "Contains tasks which match", parent)
{
}

QVariantList WABTaskSmartListDatasource::taskCategoryChoices()
{
    return categoryChoices(WABCategory::taskCategoryType);
}

QVariantList WABTaskSmartListDatasource::statusBridgeArray()
{
    return statusChoices({10037, 10032, 10033, 10034, 10031});
}

QVariantList WABTaskSmartListDatasource::createDefaultTaskArray(const QVariantList &categoryChoices)
{
    using C = Conditions;
    return criteriaTable(WABTaskSmartRules::kind(), kTasksStrings, categoryChoices, statusBridgeArray(),
                         {{"summary", C::Text},
                          {"location", C::Text},
                          {"dtstart", C::Dates},
                          {"due", C::Dates},
                          {"priority", C::Given, numberConditions()},
                          {"categories", C::Categories},
                          {"status", C::Status},
                          {"type", C::Type},
                          {"note", C::Text},
                          {"url", C::Text},
                          {"completedDate", C::Dates},
                          {"dtstamp", C::Dates},
                          {"Task", C::Record}});
}
