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
    using namespace WABSmartListCriteria;
    const WABCalendarSmartRules::Kind &kind = WABTaskSmartRules::kind();
    const auto make = [&](const char *key, const QVariantList &conditions, bool units = false) {
        return criterion(kind, kTasksStrings, QString::fromLatin1(key), conditions, units);
    };
    const QVariantList text = textConditions(kTasksStrings);
    const QVariantList dates = dateConditions(kTasksStrings, WABTaskSmartRules::IsAfter, WABTaskSmartRules::IsBefore);
    return {
        make("summary", text),
        make("location", text),
        make("dtstart", dates, true),
        make("due", dates, true),
        make("priority", numberConditions()),
        make("categories", isOrIsNot(kTasksStrings, "could be", "could not be", categoryChoices)),
        make("status", isOrIsNot(kTasksStrings, "is", "is not", statusBridgeArray())),
        make("type", isOrIsNot(kTasksStrings, "is", "is not", typeBridgeArray())),
        make("note", text),
        make("url", text),
        make("completedDate", dates, true),
        make("dtstamp", dates, true),
        make("Task", recordConditions(kTasksStrings)),
    };
}
