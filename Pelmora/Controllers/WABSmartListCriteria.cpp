#include "WABSmartListCriteria.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "platform/foundation/LocalizedString.h"

#include <QDateTime>

namespace WABSmartListCriteria {

namespace {

QString string(const char *key, const QString &table)
{
    return platform::localizedString(key, table);
}

} // namespace

QVariantMap condition(int key, const QString &title, int selectionType, const QVariant &values)
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("title"), title},
            {QStringLiteral("selectionType"), selectionType},
            {QStringLiteral("values"), values}};
}

QVariantList categoryChoices(qint16 categoryType)
{
    QVariantList choices;
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    if (!categories)
        return choices;
    for (WABCategory *category : categories->categoriesContainingType(categoryType, true))
        if (category && category->uniqueId() != WABCategory::noneUniqueId)
            choices << QVariantMap{{QStringLiteral("title"), category->name()},
                                   {QStringLiteral("uid"), category->uniqueId()}};
    return choices;
}

QVariantMap popupCondition(int key, const QString &title, const QVariantList &choices)
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("title"), title},
            {QStringLiteral("selectionType"), 1},
            {QStringLiteral("popupvalues"), choices}};
}

QVariantList textConditions(const QString &table)
{
    QVariantList conditions;
    for (const auto &[code, title] : Choices{{6, "contains"}, {7, "does not contain"}, {0, "is"}, {1, "is not"},
                                      {10, "begins with"}, {11, "does not begin with"}, {8, "ends with"},
                                      {9, "does not end with"}})
        conditions << condition(code, string(title, table), 0);
    return conditions;
}

QVariantList dateConditions(const QString &table, int afterCode, int beforeCode)
{
    const QVariantList now{QDateTime::currentDateTime()};
    QVariantList conditions{condition(afterCode, string("is after", table), 3, now),
                            condition(beforeCode, string("is before", table), 3, now)};
    for (const auto &[code, title] : Choices{{12, "is today"}, {13, "is yesterday"}, {14, "is tomorrow"},
                                      {15, "is this week"}, {16, "is last week"}})
        conditions << condition(code, string(title, table), 4);
    for (const auto &[code, title] :
         Choices{{0, "is exactly in"}, {1, "is not exactly in"}, {2, "is greater than or equal to"},
          {3, "is greater than"}, {4, "is less than or equal to"}, {5, "is less than"}})
        conditions << condition(code, string(title, table), 2);
    return conditions;
}

QVariantList dateUnits(const QString &table)
{
    return {string("days", table), string("weeks", table), string("months", table), string("years", table)};
}

QVariantMap criterion(const QString &key, const QString &title, const QVariantList &conditions,
                      const QVariantList &units)
{
    QVariantMap map{{QStringLiteral("key"), key}, {QStringLiteral("title"), title},
                    {QStringLiteral("conditions"), conditions}};
    if (!units.isEmpty())
        map.insert(QStringLiteral("units"), units);
    return map;
}

QVariantList storedRowsFromEditorRules(const QVariantList &editorRules)
{
    QVariantList rows;
    for (const QVariant &ruleValue : editorRules) {
        const QVariantMap rule = ruleValue.toMap();
        QVariantMap row;
        const auto put = [&](const QString &key, const QVariant &value) {
            if (value.isValid() && !value.isNull())
                row.insert(key, value);
        };
        put(QStringLiteral("key"), rule.value(QStringLiteral("dataKey")));
        put(QStringLiteral("comparison_key"), rule.value(QStringLiteral("ruleData")).toMap().value(QStringLiteral("key")));
        put(QStringLiteral("value"), rule.value(QStringLiteral("value")));
        put(QStringLiteral("units"), rule.value(QStringLiteral("unit")));
        rows << row;
    }
    return rows;
}

} // namespace WABSmartListCriteria
