#include "WBRKRecurrenceDescription.h"

#include "WBRKIcalTimeAdditions.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarLabels.h"
#include "WBRKStrings.h"
#include "WFKDateFormatter.h"

#include <QStringList>

namespace WBRKRecurrenceDescription {

namespace {

QString tr(const char *key)
{
    return WBRKLocalizedString(QString::fromUtf8(key));
}

QString trNumber(const char *key, int number)
{
    return WBRKFormat(tr(key), {QString::number(number)});
}

// "a", "a and b", "a, b and c".
QString joinedList(const QStringList &items)
{
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += tr(i == items.size() - 1 ? " and " : ", ");
        text += items.at(i);
    }
    return text;
}

template<size_t N>
QList<short> entries(const short (&array)[N])
{
    QList<short> values;
    for (size_t i = 0; i < N && array[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        values.append(array[i]);
    return values;
}

QString weekdayName(short byDay)
{
    return WBRKLocalizedDay(int(icalrecurrencetype_day_day_of_week(byDay)));
}

QString positionText(short byDay)
{
    const int position = icalrecurrencetype_day_position(byDay);
    const QString word = WBRKLocalizedPositionDay(position);
    return word.isNull() ? QString::number(position) : word;
}

QString frequencyText(const icalrecurrencetype &rule)
{
    const int interval = rule.interval;
    const bool one = interval == 1;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE: return one ? tr("Every day") : trNumber("Every %d days", interval);
    case ICAL_WEEKLY_RECURRENCE: return one ? tr("Every week") : trNumber("Every %d weeks", interval);
    case ICAL_MONTHLY_RECURRENCE: return one ? tr("Every month") : trNumber("Every %d months", interval);
    case ICAL_YEARLY_RECURRENCE: return one ? tr("Every year") : trNumber("Every %d years", interval);
    case ICAL_NO_RECURRENCE: return tr("None");
    default: return QString(QLatin1String(""));
    }
}

enum class EndStyle { Plain, Html, Display };

QString ruleWithEnd(const icalrecurrencetype &rule, EndStyle style)
{
    static const char *const afterKeys[] = {", end after ", "<br>End after ", "\nEnd after "};
    static const char *const onDateKeys[] = {", end on date ", "<br>End on date ", "\nEnd on date "};
    const int s = int(style);
    // The table's end keys carry their own markup; every other text is
    // escaped in the HTML form.
    const auto text = [style](const QString &plain) {
        return style == EndStyle::Html ? plain.toHtmlEscaped() : plain;
    };

    QString result = text(defaultPrettyPrintRecurrenceRule(rule));
    const bool hasUntil = !icaltime_is_null_time(rule.until);
    if (!hasUntil && rule.count > 0) {
        result += tr(afterKeys[s]) + text(QString::number(rule.count) + tr(" time(s)"));
    } else if (hasUntil) {
        // A date-only UNTIL is a calendar day; a date-time an instant.
        const QDateTime until = rule.until.is_date
            ? WBRKIcalTimeAdditions::dateWithIcaltime(rule.until)
            : WBRKIcalTimeAdditions::instantWithIcaltime(rule.until);
        result += tr(onDateKeys[s])
            + text(WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(until));
    }
    return result;
}

} // namespace

icalrecurrencetype recurrenceRuleFromString(const QString &rule)
{
    const QByteArray text = rule.toUtf8();
    if (!text.isEmpty()) {
        const icalerrorstate state = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
        icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
        const icalrecurrencetype parsed = icalrecurrencetype_from_string(text.constData());
        icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, state);
        if (parsed.freq != ICAL_NO_RECURRENCE)
            return parsed;
    }
    return icalrecurrencetype_from_string("FREQ=NONE");
}

QString defaultPrettyPrintRecurrenceRule(const icalrecurrencetype &rule)
{
    QString text = frequencyText(rule);
    const QList<short> byDay = entries(rule.by_day);
    switch (rule.freq) {
    case ICAL_WEEKLY_RECURRENCE:
        if (!byDay.isEmpty()) {
            QStringList days;
            for (short day : byDay)
                days.append(weekdayName(day));
            text += tr(" on ") + joinedList(days);
        }
        break;
    case ICAL_MONTHLY_RECURRENCE: {
        for (short day : byDay)
            text += tr(" on the ") + positionText(day) + tr(" ") + weekdayName(day);
        const QList<short> monthDays = entries(rule.by_month_day);
        if (!monthDays.isEmpty()) {
            QStringList ordinals;
            for (short monthDay : monthDays)
                ordinals.append(WBRKLocalizedMonthDay(monthDay));
            text += tr(" each ") + joinedList(ordinals);
        }
        break;
    }
    case ICAL_YEARLY_RECURRENCE: {
        QString connector = tr(" in ");
        if (!byDay.isEmpty()) {
            connector = tr(" of ");
            text += tr(" on the ") + positionText(byDay.first()) + tr(" ") + weekdayName(byDay.first());
        }
        const QList<short> months = entries(rule.by_month);
        if (!months.isEmpty()) {
            QStringList names;
            for (short month : months)
                names.append(WBRKLocalizedMonth(month));
            text += connector + joinedList(names);
        }
        break;
    }
    default:
        break;
    }
    return text;
}

QString prettyPrintRecurrenceRule(const icalrecurrencetype &rule)
{
    return ruleWithEnd(rule, EndStyle::Plain);
}

QString prettyPrintHtmlRecurrenceRule(const icalrecurrencetype &rule)
{
    return ruleWithEnd(rule, EndStyle::Html);
}

QString prettyPrintDisplayRecurrenceRule(const icalrecurrencetype &rule)
{
    return ruleWithEnd(rule, EndStyle::Display);
}

namespace {

// The trigger as the inspectors show it: the day, hour and minute counts
// without their sign, then the side of the owner's date. Weeks are shown
// as the days they fire by; seconds have no word of their own and show
// only in the side.
QString triggerText(qint64 days, qint64 hours, qint64 minutes, bool negative)
{
    const struct {
        qint64 count;
        const char *key;
    } parts[] = {
        {days, "%d day(s)"},
        {hours, "%d hour(s)"},
        {minutes, "%d minute(s)"},
    };
    QString text;
    for (const auto &part : parts) {
        if (part.count == 0)
            continue;
        if (!text.isEmpty())
            text += tr(", ");
        text += WBRKFormat(tr(part.key), {QString::number(std::abs(part.count))});
    }
    return text + tr(negative ? " before" : " after");
}

QString triggerText(const WBRKTriggerComponents &c, bool negative)
{
    return triggerText(c.days, c.hours, c.minutes, negative);
}

} // namespace

QString prettyPrintAlarmTriggerDuration(const WBRKIcalTimeAdditions::TriggerDuration &duration)
{
    return triggerText(qint64(duration.weeks) * 7 + duration.days, duration.hours, duration.minutes,
                       duration.negative);
}

QString prettyPrintAlarmTriggerDuration(const QString &duration)
{
    // The same reading as the alarm's fire date, so the text names the
    // offset the alarm fires at; the side follows the text's sign.
    const QString text = duration.trimmed();
    const auto components = WBRKAlarm::componentsFromDuration(text);
    return triggerText(components.value_or(WBRKTriggerComponents{}), text.startsWith(QLatin1Char('-')));
}

QString prettyPrintAlarmTriggerDurationForAlarm(const WBRKAlarm *alarm)
{
    const auto components = alarm ? alarm->triggerDurationComponents() : std::nullopt;
    if (!components)
        return triggerText(WBRKTriggerComponents{}, false);
    const bool negative = components->days < 0 || components->hours < 0 || components->minutes < 0
        || components->seconds < 0;
    return triggerText(*components, negative);
}

} // namespace WBRKRecurrenceDescription
