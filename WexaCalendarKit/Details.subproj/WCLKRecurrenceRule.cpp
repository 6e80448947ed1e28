#include "WCLKRecurrenceRule.h"

#include <libical/ical.h>

#include <algorithm>

namespace {

icalrecurrencetype_frequency icalFrequency(WCLKRecurrenceRule::Frequency frequency)
{
    switch (frequency) {
    case WCLKRecurrenceRule::Frequency::Daily: return ICAL_DAILY_RECURRENCE;
    case WCLKRecurrenceRule::Frequency::Weekly: return ICAL_WEEKLY_RECURRENCE;
    case WCLKRecurrenceRule::Frequency::Monthly: return ICAL_MONTHLY_RECURRENCE;
    case WCLKRecurrenceRule::Frequency::Yearly: return ICAL_YEARLY_RECURRENCE;
    case WCLKRecurrenceRule::Frequency::None: break;
    }
    return ICAL_NO_RECURRENCE;
}

// libical numbers weekdays 1 Sunday ... 7 Saturday.
int icalWeekday(int isoWeekday)
{
    return isoWeekday % 7 + 1;
}

int isoWeekday(int icalDay)
{
    return icalDay == 1 ? 7 : icalDay - 1;
}

} // namespace

QString WCLKRecurrenceRule::toString() const
{
    const icalrecurrencetype_frequency freq = icalFrequency(frequency);
    if (freq == ICAL_NO_RECURRENCE)
        return {};
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq = freq;
    rule.interval = short(qBound(1, interval, 999));
    if (frequency == Frequency::Weekly) {
        QList<int> days = weekdays;
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        int i = 0;
        for (int day : days) {
            if (day >= 1 && day <= 7 && i < ICAL_BY_DAY_SIZE - 1)
                rule.by_day[i++] = short(icalWeekday(day));
        }
    }
    if (frequency == Frequency::Monthly && monthDay >= 1 && monthDay <= 31)
        rule.by_month_day[0] = short(monthDay);
    if (count > 0) {
        rule.count = count;
    } else if (until.isValid()) {
        rule.until = icaltime_null_date();
        rule.until.year = until.year();
        rule.until.month = until.month();
        rule.until.day = until.day();
        rule.until.is_date = 1;
    }
    char *text = icalrecurrencetype_as_string_r(&rule);
    const QString result = QString::fromUtf8(text);
    icalmemory_free_buffer(text);
    return result;
}

WCLKRecurrenceRule WCLKRecurrenceRule::fromString(const QString &text)
{
    WCLKRecurrenceRule result;
    if (text.trimmed().isEmpty())
        return result;
    const icalrecurrencetype rule = icalrecurrencetype_from_string(text.toUtf8().constData());
    icalerror_clear_errno();
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE: result.frequency = Frequency::Daily; break;
    case ICAL_WEEKLY_RECURRENCE: result.frequency = Frequency::Weekly; break;
    case ICAL_MONTHLY_RECURRENCE: result.frequency = Frequency::Monthly; break;
    case ICAL_YEARLY_RECURRENCE: result.frequency = Frequency::Yearly; break;
    default: return {};
    }
    result.interval = qMax<int>(1, rule.interval);
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        result.weekdays.append(isoWeekday(icalrecurrencetype_day_day_of_week(rule.by_day[i])));
    std::sort(result.weekdays.begin(), result.weekdays.end());
    if (rule.by_month_day[0] != ICAL_RECURRENCE_ARRAY_MAX)
        result.monthDay = rule.by_month_day[0];
    result.count = rule.count;
    if (!icaltime_is_null_time(rule.until))
        result.until = QDate(rule.until.year, rule.until.month, rule.until.day);
    return result;
}

QList<int> WCLKRecurrenceRule::shownWeekdays(const QDate &start) const
{
    if (frequency == Frequency::Weekly && weekdays.isEmpty() && start.isValid())
        return {start.dayOfWeek()};
    return weekdays;
}

WCLKRecurrenceRule WCLKRecurrenceRule::withImpliedWeekday(const QDate &start) const
{
    WCLKRecurrenceRule rule = *this;
    if (frequency == Frequency::Weekly && start.isValid() && weekdays == QList<int>{start.dayOfWeek()})
        rule.weekdays.clear();
    return rule;
}
