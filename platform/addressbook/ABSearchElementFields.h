#pragma once

// Read access to the fields of a search element, and the parts of it that
// smart-group rules use beyond a plain search: the interval comparisons,
// the rule-grouping flag of a conjunction that stands for one rule, and a
// mask on the stored number of a test.
//
// A test without property looks at every text of the record (plain values,
// entries of multi-values, fields of their dictionaries). A test with
// comparison kABEqual or kABNotEqual and no value asks whether the property
// has no value or has one. The interval comparisons compare a date with
// today, the searched value being a number of seconds (whole days count).

#include "platform/addressbook/ABSearchElement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform {

enum ABIntervalComparison : int {
    kABWithinIntervalAroundToday = 17,
    kABWithinIntervalAroundTodayYearless = 18,
    kABNotWithinIntervalAroundToday = 19,
    kABNotWithinIntervalAroundTodayYearless = 20,
    kABWithinIntervalFromToday = 21,
    kABWithinIntervalFromTodayYearless = 22,
};

namespace ABSearchElementFields {

bool isConjunction(const ABSearchElement &element);
int conjunction(const ABSearchElement &element);
QList<ABSearchElement> children(const ABSearchElement &element);
QString recordClass(const ABSearchElement &element);
QString property(const ABSearchElement &element);
QString label(const ABSearchElement &element);
QString key(const ABSearchElement &element);
QVariant value(const ABSearchElement &element);
int comparison(const ABSearchElement &element);

bool isRuleGrouping(const ABSearchElement &element);
ABSearchElement withRuleGrouping(const ABSearchElement &element, bool grouping);
// Stored numbers are masked before the comparison (0: no mask).
int valueMask(const ABSearchElement &element);
ABSearchElement withValueMask(const ABSearchElement &element, int mask);

// matchesRecord with the interval comparisons counted from today.
bool matchesRecord(const ABSearchElement &element, const ABRecord *record, const QDate &today);

} // namespace ABSearchElementFields

} // namespace platform
