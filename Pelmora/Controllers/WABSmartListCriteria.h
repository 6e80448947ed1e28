#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

// Building blocks of the criteria tables the smart-filter editors offer
// (WTKSmartListMaker): criteria, their conditions and the date units. Titles
// are keys of the strings table given.
namespace WABSmartListCriteria {

// Comparison codes with their title keys.
using Choices = std::initializer_list<std::pair<int, const char *>>;

QVariantMap condition(int key, const QString &title, int selectionType, const QVariant &values = QVariantList{QString()});
// A condition whose value is chosen from {"title", "uid"} entries.
QVariantMap popupCondition(int key, const QString &title, const QVariantList &choices);
// "contains" (6), "does not contain" (7), "is" (0), "is not" (1), "begins
// with" (10), "does not begin with" (11), "ends with" (8), "does not end
// with" (9), each over typed text.
QVariantList textConditions(const QString &table);
// "is after", "is before" (codes given), the five periods 12 to 16, then
// the day counts 0 to 5.
QVariantList dateConditions(const QString &table, int afterCode, int beforeCode);
// "days", "weeks", "months", "years".
QVariantList dateUnits(const QString &table);
QVariantMap criterion(const QString &key, const QString &title, const QVariantList &conditions,
                      const QVariantList &units = {});

// {"title", "uid"} of each category of the category store that holds the
// type bit, sorted, the "none" category left out (empty without a store).
QVariantList categoryChoices(qint16 categoryType);

// The editor's confirmed rules ("dataKey", "ruleData", "value", "unit") as
// stored rule rows ("key", "comparison_key", "value", "units"), an absent
// entry left out.
QVariantList storedRowsFromEditorRules(const QVariantList &editorRules);

} // namespace WABSmartListCriteria
