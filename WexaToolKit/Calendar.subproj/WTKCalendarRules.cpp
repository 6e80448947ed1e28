#include "WTKCalendarRules.h"

#include "WTKDateUnits.h"
#include "WTKLocalizedString.h"

#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"

#include <cmath>

namespace WTKCalendarRules {

namespace {

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

QDate localDay(const QDateTime &date)
{
    return date.toTimeZone(WFKDateAdditions::gregorian().timeZone()).date();
}

QDateTime localMidnight(const QDate &day)
{
    return WFKDateAdditions::gregorian().dateFromComponents(day.year(), day.month(), day.day());
}

} // namespace

qint64 normalizedWeekStart(qint64 weekStartsOn)
{
    return (weekStartsOn >= 0 && weekStartsOn <= 6) ? weekStartsOn : 1;
}

int firstDayOffset(int year, int month, qint64 weekStartsOn)
{
    const int w = QDate(year, month, 1).dayOfWeek() % 7 + 1; // 1 Sunday ... 7 Saturday
    return int((w + 6 - normalizedWeekStart(weekStartsOn)) % 7);
}

MonthFill monthFill(int year, int month, qint64 weekStartsOn, bool wholeGrid)
{
    MonthFill fill;
    fill.offset = firstDayOffset(year, month, weekStartsOn);
    fill.length = WTKDateUnits::monthLength(month, year);
    fill.lastTag = (wholeGrid || fill.offset + fill.length > 35) ? kCells - 1 : 34;
    const QDate first(year, month, 1);
    for (int tag = 0; tag < kCells; ++tag) {
        if (tag > fill.lastTag)
            fill.titles.append(QString());
        else
            fill.titles.append(QString::number(first.addDays(tag - fill.offset).day()));
    }
    return fill;
}

bool isInWeekBand(qint64 tag, qint64 row, qint64 location, qint64 length)
{
    if (row < 0 || row >= kRows || length <= 0)
        return false;
    const qint64 first = row * kColumns + location;
    return tag >= first && tag < first + length;
}

QStringList rotatedWeekdayKeys(const QStringList &sundayFirst, qint64 weekStartsOn)
{
    QStringList keys;
    const qint64 s = normalizedWeekStart(weekStartsOn);
    for (int i = 0; i < 7 && sundayFirst.size() == 7; ++i)
        keys.append(sundayFirst.at(int((s + i) % 7)));
    return keys;
}

int cellAt(const QPointF &point, const QSizeF &cell, const QSizeF &spacing, int rows, int columns)
{
    const double pitchX = cell.width() + spacing.width();
    const double pitchY = cell.height() + spacing.height();
    if (pitchX <= 0 || pitchY <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const auto column = qint64(std::floor(point.x() / pitchX));
    const auto row = qint64(std::floor(point.y() / pitchY));
    if (column >= columns || row >= rows)
        return -1;
    return int(row * columns + column);
}

QRect frameFromBottom(int height, int x, int y, int width, int frameHeight)
{
    return QRect(x, height - y - frameHeight, width, frameHeight);
}

GridSeparators gridSeparators(const QRect &inside, const QRect &grid, int cellHeight)
{
    // Counted up from the grid's foot: y = i × cell height + (i − 2) for the
    // row gaps i = 1 ... 5, 6 × cell height + 3 along the top, −1 at the foot.
    const int foot = grid.y() + grid.height();
    const auto line = [&](int x, int right, int fromFoot) { return QRect(x, foot - fromFoot - 2, right - x, 2); };
    const int leftX = inside.x(), rightX = grid.x() + grid.width(), insideRight = inside.x() + inside.width();
    GridSeparators separators;
    for (int i = 1; i <= 6; ++i) {
        const int fromFoot = i <= 5 ? i * cellHeight + (i - 2) : 6 * cellHeight + 3;
        separators.left.append(line(leftX, grid.x(), fromFoot));
        separators.right.append(line(rightX, insideRight, fromFoot));
    }
    separators.right.append(line(rightX, insideRight, -1));
    return separators;
}

Week weekOfDate(const QDateTime &date, bool iso, qint64 weekStartsOn)
{
    if (!date.isValid())
        return {};
    if (iso) {
        const qint64 v = WFKDateAdditions::ISOWeekOfYear(date);
        if (v < 54)
            return {v, localDay(date).year()};
        return {v % 100, v / 100};
    }
    const qint64 s = normalizedWeekStart(weekStartsOn);
    const Week counted{qint64(WFKDateAdditions::weekOfYearAndStartsOn(date, s)),
                       qint64(WFKDateAdditions::yearForWeekOfYear(date, s))};
    // The last days of December may be counted as week 53 or 54 of their year
    // while they lie in the week that holds 1 January: that week is week 1 of
    // the next year.
    if (counted.week >= 53) {
        const Week next{1, counted.year + 1};
        const QDate day = localDay(date);
        for (const QDateTime &d : weekDates(next, false, weekStartsOn))
            if (localDay(d) == day)
                return next;
    }
    return counted;
}

QList<QDateTime> weekDates(const Week &week, bool iso, qint64 weekStartsOn)
{
    const auto dates = iso ? WFKDateAdditions::dateArrayWithISOWeekNumber(week.week, week.year)
                           : WFKDateAdditions::dateArrayWithWeekNumber(week.week, week.year,
                                                                       normalizedWeekStart(weekStartsOn));
    return dates.value_or(QList<QDateTime>());
}

QList<QDateTime> monthDates(qint64 month, qint64 year)
{
    QList<QDateTime> dates;
    if (month < 1 || month > 12 || year < 1)
        return dates;
    const int length = WTKDateUnits::monthLength(month, year);
    for (int day = 1; day <= length; ++day)
        dates.append(localMidnight(QDate(int(year), int(month), day)));
    return dates;
}

QList<qint64> rowWeekNumbers(int year, int month, bool iso, qint64 weekStartsOn)
{
    QList<qint64> numbers;
    const QDate first(year, month, 1);
    for (int row = 0; row < kRows; ++row)
        numbers.append(weekOfDate(localMidnight(first.addDays(7 * row)), iso, weekStartsOn).week);
    return numbers;
}

Band weekBand(const QList<QDateTime> &period, const QDateTime &shown)
{
    Band band;
    if (period.isEmpty() || !shown.isValid())
        return band;
    const QDate day = localDay(shown);
    for (const QDateTime &date : period) {
        const QDate d = localDay(date);
        if (d.year() == day.year() && d.month() == day.month())
            ++band.length;
    }
    const QDate first = localDay(period.first());
    const bool startsInMonth = first.year() == day.year() && first.month() == day.month();
    band.location = startsInMonth ? 0 : 7 - band.length;
    return band;
}

QString weekStatus(const QList<QDateTime> &period)
{
    if (period.isEmpty())
        return QString();
    WFKDateFormatter *months = WFKDateFormatter::fullMonthDateFormatter();
    const QString first = months->stringFromDate(period.first());
    const QString last = months->stringFromDate(period.last());
    if (first == last)
        return first;
    return QStringLiteral("%1 - %2").arg(first, last);
}

Step navigationStep(qint64 mode, Arrow arrow)
{
    const bool back = arrow == Arrow::PreviousMonth || arrow == Arrow::PreviousYear;
    const int sign = back ? -1 : 1;
    const bool monthArrow = arrow == Arrow::PreviousMonth || arrow == Arrow::NextMonth;
    switch (mode) {
    case DayMode: return monthArrow ? Step{0, 0, sign} : Step{0, 0, 7 * sign};
    case WeekMode: return monthArrow ? Step{0, 0, 7 * sign} : Step{sign, 0, 0};
    default: return monthArrow ? Step{0, sign, 0} : Step{sign, 0, 0};
    }
}

QDateTime navigate(const QDateTime &date, qint64 mode, Arrow arrow)
{
    const Step step = navigationStep(mode, arrow);
    return WFKDateAdditions::dateByAddingYears(date, step.years, step.months, step.days, 0, 0, 0);
}

TitleResult readTypedTitle(const QString &text, qint64 mode, const QDateTime &shown, bool iso,
                           qint64 weekStartsOn, const QDateTime &now)
{
    const QString lowered = text.toLower();
    const struct { const char *key; int days; } words[] = {{"today", 0}, {"yesterday", -1}, {"tomorrow", 1}};
    for (const auto &word : words) {
        const QString localized = toolkitString(word.key);
        if (text == localized || lowered == localized)
            return {TitleResult::NewDate, WFKDateAdditions::dateByAddingYears(now, 0, 0, word.days, 0, 0, 0)};
    }
    const QDateTime shortDate = WFKDateFormatter::noTimeAndShortDateFormatter()->dateFromString(text);
    if (shortDate.isValid())
        return {TitleResult::NewDate, shortDate};
    if (mode == MonthMode) {
        const QDateTime month = WFKDateFormatter::shortMonthFullYearDateFormatter()->dateFromString(text);
        if (month.isValid())
            return {TitleResult::NewDate, month};
    }
    if (mode == WeekMode && text.contains(toolkitString("week_calendar"))) {
        const QStringList parts = text.split(QLatin1Char(' '));
        if (parts.size() != 3)
            return {TitleResult::Beep, QDateTime()};
        const Week typed{WTKDateUnits::integerValue(parts.at(1)), WTKDateUnits::integerValue(parts.at(2))};
        const QList<QDateTime> dates = weekDates(typed, iso, weekStartsOn);
        if (dates.isEmpty())
            return {TitleResult::Restore, QDateTime()};
        const qint64 days = localDay(dates.first()).daysTo(localDay(shown));
        return {TitleResult::NewDate,
                WFKDateAdditions::dateByAddingYears(shown, 0, 0, -7 * floorDiv(days, 7), 0, 0, 0), true};
    }
    return {TitleResult::BeepAndRestore, QDateTime()};
}

QString comboPatternForShortDatePattern(const QString &shortDatePattern)
{
    if (shortDatePattern.startsWith(QLatin1Char('d')))
        return QStringLiteral("dd/MM/yyyy");
    if (shortDatePattern.startsWith(QLatin1Char('M')))
        return QStringLiteral("MM/dd/yyyy");
    return QStringLiteral("yyyy/MM/dd");
}

std::optional<QDateTime> readTypedDate(const QString &text, const QString &pattern, const QDateTime &now)
{
    const QString lowered = text.toLower();
    const struct { const char *key; int days; } words[] = {{"today", 0}, {"yesterday", -1}, {"tomorrow", 1}};
    for (const auto &word : words) {
        const QString localized = platform::localizedString(word.key, QStringLiteral("WFKStrings"));
        if (!localized.isEmpty() && lowered == localized.toLower())
            return WFKDateAdditions::dateByAddingYears(now, 0, 0, word.days, 0, 0, 0);
    }

    // Numbers are read only in the order of one of the field's own
    // patterns written with that very separator; any other pattern refuses
    // them.
    const struct {
        QChar separator;
        QStringList patterns; // day first, month first, year first
    } numbered[] = {{QLatin1Char('-'), {QStringLiteral("dd-MM-yyyy"), QStringLiteral("MM-dd-yyyy"), QStringLiteral("yyyy-MM-dd")}},
                    {QLatin1Char('/'), {QStringLiteral("dd/MM/yyyy"), QStringLiteral("MM/dd/yyyy"), QStringLiteral("yyyy/MM/dd")}}};
    for (const auto &form : numbered) {
        if (!text.contains(form.separator))
            continue;
        const qsizetype order = form.patterns.indexOf(pattern);
        if (order < 0)
            return std::nullopt;
        const QStringList parts = text.split(form.separator);
        if (parts.size() < 3)
            return std::nullopt;
        const qint64 a = WTKDateUnits::integerValue(parts.at(0));
        const qint64 b = WTKDateUnits::integerValue(parts.at(1));
        const qint64 c = WTKDateUnits::integerValue(parts.at(2));
        qint64 day = a, month = b, year = c;
        if (order == 1) {
            month = a;
            day = b;
        } else if (order == 2) {
            year = a;
            month = b;
            day = c;
        }
        const QDate date{int(year), int(month), int(day)};
        if (year < 1 || year > 9999 || !date.isValid())
            return std::nullopt;
        return WFKDateAdditions::gregorian().dateFromComponents(date.year(), date.month(), date.day(), 12);
    }

    WFKDateFormatter own;
    own.setDateFormat(pattern);
    QDateTime date;
    if (!pattern.isEmpty()) {
        date = own.dateFromString(text);
        platform::log(QStringLiteral("-> newDate = %1")
                          .arg(date.isValid() ? date.toString(Qt::ISODateWithMs) : QStringLiteral("(null)")));
    }
    if (!date.isValid())
        date = WFKDateFormatter::noTimeAndMediumDateFormatter()->dateFromString(text);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace WTKCalendarRules
