#pragma once

// Both directions between the rule editor's rows and address book search
// elements. Writing turns one rule dictionary ("dataKey", "property",
// "ruleData", "selectionType", "value", "unit") into at most one element; a
// rule over several properties (every name part, every chat service, every
// address field) becomes a conjunction flagged as a rule grouping, so that
// it reads back as one row. Reading turns a stored element into row data
// ("key", "property", "comparison_key", "value", "units").

#include "platform/addressbook/ABSearchElement.h"

#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace WABSmartListConversion {

// Interval units of the editor.
enum Unit : int { Days = 0, Weeks = 1, Months = 2, Years = 3 };

// The largest interval count the editor accepts, in any unit.
inline constexpr qint64 kMaxIntervalCount = 99999;

// The count of an interval text: its leading integer, 0 when it has none.
qint64 intervalCount(const QString &text);
// Seconds of count in unit (a month is 31 days, a year 365); nothing when
// the count is negative or above kMaxIntervalCount.
std::optional<qint64> secondsForCount(qint64 count, int unit);

struct CountAndUnit
{
    QString count;
    int unit = Days;
    bool operator==(const CountAndUnit &) const = default;
};
// Years or months when the seconds are a whole number of them (and at
// least two years or two months), else days.
CountAndUnit countAndUnitForSeconds(qint64 seconds);

enum class RuleError { None, IntervalOutOfRange };

// One rule; a null element for a data key outside the rule table. A rule
// on the no-category entry also finds contacts without category ("is") or
// needs one ("is not").
platform::ABSearchElement elementForRule(const QVariantMap &rule, RuleError *error = nullptr);

// The rules dictionary of the editor ("Rules", "AnyOrAnd"): the one element
// of a single rule, or a conjunction of all of them (or when "AnyOrAnd" is
// 0, and when it is 1). Null when no rule gives an element or a rule is
// refused (then error says why).
platform::ABSearchElement elementForRules(const QVariantMap &rules, RuleError *error = nullptr);

// Rows of a stored element: one per rule it holds; equal rows collapse.
QVariantList rowsForElement(const platform::ABSearchElement &element);
// One row of a simple element; nothing for a rating test without value.
std::optional<QVariantMap> rowForSimpleElement(const platform::ABSearchElement &element);
// One row of a conjunction, read from its first child.
std::optional<QVariantMap> rowForCompoundElement(const platform::ABSearchElement &element);

// The editor's any/all choice for a stored element: true ("all") for a
// conjunction of rules whose children must all match.
bool matchesAll(const platform::ABSearchElement &element);

} // namespace WABSmartListConversion
