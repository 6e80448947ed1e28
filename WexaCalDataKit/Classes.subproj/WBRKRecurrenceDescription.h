#pragma once

#include "WBRKIcalPointers.h"

#include <QString>

class WBRKAlarm;
namespace WBRKIcalTimeAdditions {
struct TriggerDuration;
}

// Sentences that describe a recurrence rule ("Every 2 weeks on Monday and
// Friday, end after 10 time(s)") and an alarm trigger ("15 minute(s)
// before"), built from the strings table "WBRKStrings".
namespace WBRKRecurrenceDescription {

// A rule text parsed by libical; "FREQ=NONE" for a null, empty or
// unparsable text.
icalrecurrencetype recurrenceRuleFromString(const QString &rule);

// The sentence without its end (COUNT or UNTIL).
QString defaultPrettyPrintRecurrenceRule(const icalrecurrencetype &rule);
// The sentence with its end: for running text (", end after 10 time(s)"),
// for HTML (the sentence escaped, "<br>End after 10 time(s)") and for display
// (a new line before "End after ...").
QString prettyPrintRecurrenceRule(const icalrecurrencetype &rule);
QString prettyPrintHtmlRecurrenceRule(const icalrecurrencetype &rule);
QString prettyPrintDisplayRecurrenceRule(const icalrecurrencetype &rule);

// An alarm trigger: each non-zero count of days (weeks counted as seven),
// hours and minutes ("%d day(s)", "%d hour(s)", "%d minute(s)", without
// sign) joined by ", ", then " before" for a negative duration, else
// " after". Seconds are not written.
QString prettyPrintAlarmTriggerDuration(const WBRKIcalTimeAdditions::TriggerDuration &duration);
// The same from a duration text such as "-PT15M", read as the alarm's fire
// date reads it; " before" when the text begins with "-".
QString prettyPrintAlarmTriggerDuration(const QString &duration);
// The same from the alarm's cached trigger components; " after" alone for
// an alarm without a relative trigger.
QString prettyPrintAlarmTriggerDurationForAlarm(const WBRKAlarm *alarm);

} // namespace WBRKRecurrenceDescription
