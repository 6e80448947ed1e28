#include "WABComCenterLayout.h"

#include "WABListAppearance.h"
#include "WFKDateFormatter.h"

#include <QTimeZone>

#include "WCMKCoreRecord.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include <algorithm>
#include <cmath>

namespace WABComCenterLayout {

double browserHeight(const QVariant &stored, double windowHeight)
{
    bool ok = false;
    const double height = stored.toDouble(&ok);
    if (!stored.isValid() || !ok || height <= 0 || height > windowHeight - 300)
        return kDefaultBrowserHeight;
    return height;
}

int detailsWidth(const QVariant &index)
{
    return WABDetailsPaneWidth(index);
}

CalendarColumn calendarColumn(const QVariant &stored)
{
    CalendarColumn column;
    bool ok = false;
    const double width = stored.toDouble(&ok);
    if (stored.isValid() && ok && std::isfinite(width))
        column.width = std::clamp(width, kCalendarSmallWidth, kCalendarRegularWidth);
    column.smallCalendar = column.width < kCalendarRegularWidth;
    return column;
}

bool isStorableCalendarWidth(double width)
{
    return width >= kCalendarSmallWidth && width <= kCalendarRegularWidth;
}

double constrainBrowserSplit(double proposed, double splitWidth)
{
    const double low = kBrowserListMinimumWidth;
    const double high = std::max(low, splitWidth - kBrowserListMinimumWidth);
    return std::clamp(proposed, low, high);
}

double constrainMiddleSplit(double proposed, double splitHeight)
{
    return std::clamp(proposed, 100.0, std::max(100.0, splitHeight - 120));
}

TabsSplitMove constrainTabsSplit(double proposed, double listsHeight, double splitHeight)
{
    if (proposed < listsHeight + 10)
        return {listsHeight + 10, false};
    if (proposed > splitHeight - 120)
        return {splitHeight, true};
    return {proposed, false};
}

QString durationSuffix(quint64 seconds)
{
    if (seconds == 0)
        return {};
    const quint64 days = seconds / 86400;
    const quint64 hours = (seconds % 86400) / 3600;
    const quint64 minutes = (seconds % 3600) / 60;
    const quint64 rest = seconds % 60;
    if (seconds >= 86400)
        return comString(" - duration: %1d %2h %3m").arg(days).arg(hours).arg(minutes);
    if (seconds >= 3600)
        return comString(" - duration: %1h %2m %3s").arg(hours).arg(minutes).arg(rest);
    if (seconds >= 60)
        return comString(" - duration: %1m %2s").arg(minutes).arg(rest);
    return comString(" - duration: %1s").arg(rest);
}

QString sumDurationWithRecords(const QList<platform::ManagedObject *> &records)
{
    quint64 sum = 0;
    for (platform::ManagedObject *object : records) {
        if (auto *record = qobject_cast<WCMKCoreRecord *>(object)) {
            const double duration = record->duration();
            // Negative or broken durations count as nothing.
            if (std::isfinite(duration) && duration > 0)
                sum += static_cast<quint64>(duration);
        }
    }
    return durationSuffix(sum);
}

QString statusText(int selected, int shown, const QString &durationText)
{
    if (selected > 0)
        return comString("%1 com. of %2%3").arg(selected).arg(shown).arg(durationText);
    if (shown == 0)
        return comString("No communication");
    return comString("%1 com.%2").arg(shown).arg(durationText);
}

DateForm dateFormForWidth(double width)
{
    if (width < 105)
        return DateForm::ShortRelativeOnly;
    if (width < 170)
        return DateForm::ShortRelativeWithTime;
    return DateForm::LongRelativeWithTime;
}

Period periodForDates(const QList<QDateTime> &period, const QDateTime &current)
{
    const QDateTime first = period.isEmpty() ? current : period.first();
    const QDateTime last = period.isEmpty() ? current : period.last();
    if (!first.isValid() || !last.isValid())
        return {};
    const QTimeZone zone = first.timeZone();
    return {QDateTime(first.date(), QTime(0, 0), zone), QDateTime(last.date(), QTime(23, 59, 59, 999), last.timeZone())};
}

QString periodTitle(const QString &name, bool allMode, const QList<QDateTime> &period, const QDateTime &current)
{
    if (allMode)
        return name;
    const auto shortDate = [](const QDateTime &date) {
        return WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(date);
    };
    const QString span = period.isEmpty() ? shortDate(current)
                                          : QStringLiteral("%1 - %2").arg(shortDate(period.first()), shortDate(period.last()));
    return QStringLiteral("%1 (%2)").arg(name, span);
}

} // namespace WABComCenterLayout
