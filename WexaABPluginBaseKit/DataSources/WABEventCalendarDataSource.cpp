#include "WABEventCalendarDataSource.h"
#include "WABMonthCalendarAnswers.h"

#include "WCLKHourPreferences.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"
#include "WTKCalendarMatrix.h"
#include "WTKEnhancedCalendarActionTextField.h"
#include "WTKEnhancedCalendarController.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

WABNavigationState WABNavigationState::of(WTKEnhancedCalendarView *calendar)
{
    WABNavigationState state;
    if (!calendar)
        return state;
    state.mode = calendar->activateMode();
    state.navigationDate = calendar->calendarDate();
    state.periodDates = calendar->periodeCalendarDate();
    state.dayText = calendar->dayTextField()->text();
    if (WTKCalendarMatrix *matrix = calendar->calendarMatrix()) {
        state.monthRangeLocation = matrix->monthRange().location;
        state.monthRangeLength = matrix->monthRange().length;
        state.todayTag = matrix->highlightedTodayTag();
        state.relatedDayTag = matrix->highlightedRelatedDayTag();
    }
    if (WTKCalendarMatrix *days = calendar->calendarController()->dayNumbersMatrix()) {
        const int cells = WTKCalendarMatrix::numberOfRows() * WTKCalendarMatrix::numberOfColumns();
        for (int tag = 0; tag < cells; ++tag) {
            state.dayNumberTitles << days->titleOfCell(tag);
            state.dayNumberEnabled << days->isCellEnabled(tag);
        }
    }
    return state;
}

namespace WABEventCalendarData {

namespace {

QString noDate()
{
    return platform::localizedString(QStringLiteral("no date"), QStringLiteral("PluginStrings"));
}

QDate localDay(const QDateTime &date)
{
    return date.toTimeZone(WFKCalendar::defaultTimeZone()).date();
}

qint64 dayNumber(const QDate &day)
{
    return qint64(day.year()) * 10000 + day.month() * 100 + day.day();
}

QString capitalisedWords(const QString &text)
{
    QString result = text;
    bool atWordStart = true;
    for (QChar &c : result) {
        if (c.isSpace()) {
            atWordStart = true;
        } else {
            c = atWordStart ? c.toUpper() : c.toLower();
            atWordStart = false;
        }
    }
    return result;
}

qint64 integerDefault(const char *key)
{
    return platform::UserDefaults::standardUserDefaults().integerForKey(QString::fromLatin1(key));
}

} // namespace

QString titlePattern(TitleLength length)
{
    switch (length) {
    case TitleLength::Full: return QStringLiteral("EEEE d MMMM");
    case TitleLength::Short: return QStringLiteral("EEEE d MMM");
    case TitleLength::VeryShort: return QStringLiteral("EEE d MMM");
    case TitleLength::VeryVeryShort: return QStringLiteral("EE d MM");
    case TitleLength::VeryVeryVeryShort: return QStringLiteral("E d");
    case TitleLength::Shortest: return QStringLiteral("d");
    }
    return {};
}

int numberOfDays(WABCalendarViewRole role)
{
    return role == WABCalendarViewRole::Week ? 7 : 1;
}

std::optional<QDateTime> columnDate(WABCalendarViewRole role, const WABNavigationState &state, int column,
                                    const std::optional<QDateTime> &quickDay)
{
    switch (role) {
    case WABCalendarViewRole::Week:
        if (column >= 0 && column < state.periodDates.size())
            return state.periodDates.at(column);
        return std::nullopt;
    case WABCalendarViewRole::Day:
        if (state.navigationDate.isValid())
            return state.navigationDate;
        return std::nullopt;
    case WABCalendarViewRole::QuickDay:
        return quickDay;
    case WABCalendarViewRole::Month:
    case WABCalendarViewRole::Other:
        break;
    }
    return std::nullopt;
}

QString dayTitle(const std::optional<QDateTime> &date, TitleLength length)
{
    if (!date || !date->isValid())
        return noDate();
    // The browser's one header formatter, in the default time zone.
    static WFKDateFormatter formatter;
    formatter.setTimeZone(WFKCalendar::defaultTimeZone());
    formatter.setDateFormat(titlePattern(length));
    return formatter.stringFromDate(*date);
}

QString title(WABCalendarViewRole role, const WABNavigationState &state, const std::optional<QDateTime> &quickDay)
{
    if (role == WABCalendarViewRole::Week)
        return capitalisedWords(state.dayText);
    return dayTitle(columnDate(role, state, 0, quickDay), TitleLength::Full);
}

QString yearOfDays(WABCalendarViewRole role, const WABNavigationState &state, const std::optional<QDateTime> &quickDay)
{
    const std::optional<QDateTime> first = columnDate(role, state, 0, quickDay);
    if (!first || !first->isValid())
        return QStringLiteral("---");
    return QString::asprintf("%d", localDay(*first).year());
}

qint64 dayAsInt(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return 0;
    return dayNumber(localDay(*date));
}

qint64 indexOfToday(WABCalendarViewRole role, const WABNavigationState &state, const QDateTime &now)
{
    if (role == WABCalendarViewRole::Week && !state.periodDates.isEmpty()) {
        const QDate first = localDay(state.periodDates.first());
        const QDate last = localDay(state.periodDates.last());
        const QDate today = localDay(now);
        if (dayNumber(today) < dayNumber(first) || dayNumber(today) > dayNumber(last))
            return kNotFound;
        return first.daysTo(today);
    }
    if (role == WABCalendarViewRole::Day && state.navigationDate.isValid())
        return dayNumber(localDay(state.navigationDate)) == dayNumber(localDay(now)) ? 0 : kNotFound;
    return kNotFound;
}

qint64 indexOfRelatedDay(WABCalendarViewRole role, const WABNavigationState &state)
{
    if (role == WABCalendarViewRole::Week)
        return indexOfToday(role, state, state.navigationDate);
    if (role == WABCalendarViewRole::Day)
        return 0;
    return kNotFound;
}

int startHour(qint64 preference) { return WCLKWorkStartHour(preference); }
int endHour(qint64 preference) { return WCLKWorkEndHour(preference); }
int minutesOffset(qint64 preference) { return WCLKGridMinutesOffset(preference); }

int startHour() { return startHour(integerDefault("3_StartHour")); }
int endHour() { return endHour(integerDefault("3_EndHour")); }
int minutesOffset() { return minutesOffset(integerDefault("3_TimeInterval")); }

std::optional<QDateTime> dayOfTag(const WABNavigationState &state, qint64 tag)
{
    if (state.periodDates.isEmpty())
        return std::nullopt;
    const QDateTime first = state.periodDates.first().toTimeZone(WFKCalendar::defaultTimeZone());
    const QDate day = WABDateOfCell(first.date(), state.monthRangeLocation, int(tag));
    return QDateTime(day, first.time(), WFKCalendar::defaultTimeZone());
}

bool dayEnabled(const WABNavigationState &state, qint64 tag)
{
    return tag >= 0 && tag < state.dayNumberEnabled.size() && state.dayNumberEnabled.at(tag);
}

std::optional<QDateTime> dayForHeaderDoubleClick(WABCalendarViewRole role, const WABNavigationState &state,
                                                 int column)
{
    if (role != WABCalendarViewRole::Week)
        return std::nullopt;
    return columnDate(role, state, column);
}

std::optional<QDateTime> dayForMonthHeaderDoubleClick(const WABNavigationState &state, qint64 tag)
{
    return dayOfTag(state, tag);
}

void switchToDay(WTKEnhancedCalendarView *calendar, const QDateTime &day)
{
    calendar->setActivateMode(QStringLiteral("Day"));
    calendar->setCalendarDate(day);
}

} // namespace WABEventCalendarData
