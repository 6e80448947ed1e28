#pragma once

#include "platform/foundation/Predicate.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// The rules of a project smart filter: one row per rule (property, comparison
// code, value, unit), joined by "all" or "any". A rule becomes a predicate
// tree whose values are constants, and a text kept with the filter in which
// text values are quoted and escaped; a stored text is read back only when
// it speaks of the rule properties with the rule operators.
namespace WABProjectSmartRules {

// Comparison codes of the rule editor.
enum Code {
    Is = 0, IsNot = 1, GreaterOrEqual = 2, Greater = 3, LessOrEqual = 4, Less = 5,
    Contains = 6, NotContains = 7, EndsWith = 8, NotEndsWith = 9, BeginsWith = 10, NotBeginsWith = 11,
    Today = 12, Yesterday = 13, Tomorrow = 14, ThisWeek = 15, LastWeek = 16,
    HasAttachments = 20, HasNoAttachments = 21, After = 23, Before = 24,
};

struct Rule
{
    QString key;     // "summary", "location", "note", "url", "dtstart", "dtend", "completedDate",
                     // "dtstamp", "priority", "category", "status" or "Project"
    int comparison = 0;
    QVariant value;  // a text, a number, a date, or a pop-up value {"title", "uid"}
    int units = 0;   // 0 days, 1 weeks, 2 months, 3 years
};

// The days a unit index counts (0 for an index outside 0 to 3).
int unitFactor(int units);
bool isNegation(int comparison);

// The text of one rule (relative-date tokens kept); empty for a rule that
// makes no condition.
QString ruleText(const Rule &rule);
// The rules joined: one alone, several each in parentheses joined by AND
// (all) or OR (any).
QString joinedText(const QList<Rule> &rules, bool all);
// The same as a tree, relative days resolved against now; invalid without rules.
platform::Predicate predicate(const QList<Rule> &rules, bool all, const QDateTime &now);
platform::Predicate rulePredicate(const Rule &rule, const QDateTime &now);

// Stored rows ("key", "comparison_key", "value", "units") and their archive.
QVariantList storedRows(const QList<Rule> &rules);
// The rules of stored rows; rows with an unknown key or comparison are dropped.
QList<Rule> rulesFromStoredRows(const QVariantList &rows);
QByteArray archive(const QList<Rule> &rules);
QList<Rule> unarchive(const QByteArray &data);

// Whether a stored predicate text names only rule properties and rule
// operators (and its relative-date tokens): the only texts read back.
bool isAcceptedFormat(const QString &format);

} // namespace WABProjectSmartRules
