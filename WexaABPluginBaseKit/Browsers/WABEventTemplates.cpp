#include "WABEventTemplates.h"
#include "WABEventsString.h"

#include "WBRKCalendarConstants.h"
#include "WBRKTypeTokens.h"

namespace WABEventTemplates {

QVariantMap defaultDictionary()
{
    const auto entry = [](const char *summary, int status, const QString &recurrence = {}) {
        QVariantMap map{{QStringLiteral("summary"), WABEventsString(summary)},
                        {QStringLiteral("type"), kWBRKTypeNone},
                        {QStringLiteral("status"), status}};
        if (!recurrence.isEmpty())
            map.insert(QStringLiteral("recurrence"), recurrence);
        return map;
    };
    QVariantMap birthdayEntry = entry("$CONTACT$'s Birthday", WBRKStatusTentative, QStringLiteral("FREQ=YEARLY"));
    birthdayEntry.insert(QStringLiteral("alarm"),
                         QVariantMap{{QStringLiteral("duration"), QStringLiteral("1")},
                                     {QStringLiteral("unit"), QStringLiteral("D")},
                                     {QStringLiteral("position"), QStringLiteral("B")},
                                     {QStringLiteral("sound"), QStringLiteral("/System/Library/Sounds/Basso.aiff")}});
    return {{standard, entry("New Appointment", WBRKStatusNone)},
            {allDay, entry("New Event", WBRKStatusNone)},
            {birthday, birthdayEntry},
            {meeting, entry("Meeting with $ATTENDEES$", WBRKStatusTentative)}};
}

QString alarmTrigger(const QVariantMap &alarm)
{
    const QString position = alarm.value(QStringLiteral("position")).toString();
    QString prefix;
    if (position == QLatin1String("-P") || position == QLatin1String("B"))
        prefix = QStringLiteral("-P");
    else if (position == QLatin1String("P") || position == QLatin1String("A"))
        prefix = QStringLiteral("P");
    else
        return {};
    const QString duration = alarm.value(QStringLiteral("duration")).toString();
    const QString unit = alarm.value(QStringLiteral("unit")).toString();
    if (unit == QLatin1String("M") || unit == QLatin1String("H"))
        return prefix + u'T' + duration + unit;
    if (unit == QLatin1String("D"))
        return prefix + duration + unit;
    return {};
}

int alarmMode(const QVariantMap &alarm)
{
    bool ok = false;
    const int mode = alarm.value(QStringLiteral("mode")).toInt(&ok);
    if (alarm.contains(QStringLiteral("mode")) && ok)
        return mode;
    return alarm.contains(QStringLiteral("sound")) ? 10001 : 10002;
}

QString birthdaySummary(const QString &templateSummary, const QString &name)
{
    QString summary = templateSummary;
    return summary.replace(QStringLiteral("$CONTACT$"), name);
}

} // namespace WABEventTemplates
