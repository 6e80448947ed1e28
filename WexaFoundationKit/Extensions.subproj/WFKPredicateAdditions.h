#pragma once

#include "platform/foundation/Predicate.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

// Predicates whose format speaks of days relative to today.
//
// A relative-date token is "$", an optional sign, a day count N (no digits
// reads as 0) and "_start" or "_end": "$0_start", "$-10_start", "$7_end". It
// stands for 00:00:00 (start) or 23:59:59 (end), local time, of the day N
// days from today. Tokens are resolved once, when the predicate is built:
// callers build the predicate again when the day changes.
class WFKPredicateAdditions
{
public:
    // Replaces every token by its date constant and parses the result with
    // the arguments (other placeholders, %@ and %d, are filled as usual).
    // A format the parser rejects gives an invalid predicate and *error.
    static platform::Predicate predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
        const QString &format, const QVariantList &arguments = {}, QString *error = nullptr);

    // The same, against a given moment instead of the current one.
    static platform::Predicate predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
        const QString &format, const QVariantList &arguments, const QDateTime &now, QString *error = nullptr);

    // The text step alone: each token becomes CAST(<seconds since 2001>,"NSDate")
    // with six decimals. Only whole tokens are replaced: any other "_start" or
    // "_end" (in a key such as "kick_start", or inside a quoted value), and a
    // "$" that opens a variable, are left as they are.
    static QString formatByReplacingRelativeDatePatterns(const QString &format, const QDateTime &now);

    // The predicate's format with each date constant written as a readable
    // local date, "yyyy-MM-dd HH:mm:ss +hhmm(zone)", for logs.
    static QString wfkDescription(const platform::Predicate &predicate);
};
