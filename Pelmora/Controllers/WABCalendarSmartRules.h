#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The rule rows of an event or task smart filter and the predicate text they
// stand for; events and tasks differ only in the few facts of `Kind`. A
// stored rule row is a map of "key" (the attribute, or the kind's own key
// "Event"/"Task"), "comparison_key" (the comparison code), "value" (text,
// number, date, or a choice entry {"title", "uid"}) and "units" (0 days,
// 1 weeks, 2 months, 3 years).
//
// Values typed by the user never become predicate syntax: a text value is
// bound as an argument and written back in the parser's own quoting, so a
// value holding quotes or backslashes reads back unchanged. Relative dates
// are written as the "$N_start" / "$N_end" tokens, resolved when the filter
// is evaluated.
namespace WABCalendarSmartRules {

enum Comparison {
    Equal = 0,
    NotEqual = 1,
    GreaterOrEqual = 2,
    Greater = 3,
    LessOrEqual = 4,
    Less = 5,
    Contains = 6,
    NotContains = 7,
    EndsWith = 8,
    NotEndsWith = 9,
    BeginsWith = 10,
    NotBeginsWith = 11,
    IsToday = 12,
    IsYesterday = 13,
    IsTomorrow = 14,
    IsThisWeek = 15,
    IsLastWeek = 16,
    IsInvitation = 18,
    IsNotInvitation = 19,
    HasAttachments = 20,
    HasNoAttachments = 21,
    IsAfter = 23,
    IsBefore = 24,
};

// What sets one kind of record's rules apart.
struct Kind {
    QString recordKey;    // the "Task" / "Event" criterion (invitation, attachments)
    QStringList dateKeys; // attributes compared as dates
    bool hasPriority;     // "priority" compared as a number
};

// The operator text of a code; empty for the period codes 12 to 16 and
// unknown codes.
QString operatorText(int code);
bool isNegation(int code);
// Days per unit index: 1, 7, 30, 365; 0 for any other index.
int daysPerUnit(int unit);

// The predicate text of one stored rule row; empty when the rule is left
// out (unknown key, unknown code, a value of the wrong kind).
QString ruleText(const Kind &kind, const QVariantMap &row);
// Joined: "" for none, the text for one, "(r1) AND (r2)" (all) or
// "(r1) OR (r2)" (any) for more. Left-out rules are skipped.
QString predicateText(const Kind &kind, const QVariantList &rows, bool all);

// Rule rows as stored in a smart filter's predicateData (a keyed archive).
QByteArray archiveRows(const QVariantList &rows);
// Empty for data that is not an archive of rule rows.
QVariantList unarchiveRows(const QByteArray &data);

} // namespace WABCalendarSmartRules
