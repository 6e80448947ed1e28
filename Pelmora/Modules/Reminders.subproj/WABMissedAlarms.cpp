#include "WABMissedAlarms.h"

#include "WABAlarmFiring.h"

#include "WBRKAlarm.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <QTimeZone>

namespace WABMissedAlarms {

namespace {
const QString kFormat = QStringLiteral("ddMMyyyy - HHmm");
const QString kKey = QStringLiteral("NewLastCheckDate");
} // namespace

QString formatLastCheck(const QDateTime &date)
{
    return date.toTimeZone(QTimeZone::utc()).toString(kFormat);
}

QDateTime parseLastCheck(const QString &text)
{
    QDateTime date = QDateTime::fromString(text, kFormat);
    if (!date.isValid())
        return {};
    date.setTimeZone(QTimeZone::utc());
    return date;
}

QDateTime readLastCheck(const QString &path)
{
    const QVariant plist = platform::PropertyList::readFile(path);
    return parseLastCheck(plist.toMap().value(kKey).toString());
}

bool writeLastCheck(const QString &path, const QDateTime &date)
{
    return platform::PropertyList::writeFile(path, QVariantMap{{kKey, formatLastCheck(date)}},
                                             platform::PlistFormat::Xml);
}

QString lastCheckFilePath()
{
    return platform::paths::applicationSupportFolder() + QStringLiteral("/LastCheckDictionary.plist");
}

QDateTime startOfWatch(const QDateTime &stored, const QDateTime &now)
{
    return stored.isValid() ? stored : now.addDays(-1);
}

QList<WBRKAlarm *> offered(const QList<WBRKAlarm *> &alarms, const QDateTime &now)
{
    QList<WBRKAlarm *> out;
    for (WBRKAlarm *alarm : alarms) {
        if (alarm && !WABAlarmFiring::ownerRepeats(WABAlarmFiring::ownerOf(alarm)) && alarm->fireDateTime() < now)
            out << alarm;
    }
    return out;
}

QString countText(int tasks, int events, bool *plural)
{
    using WABAlarmFiring::filled;
    using WABAlarmFiring::localized;
    *plural = tasks + events > 1;
    if (tasks > 0 && events > 0)
        return filled(localized("%d tasks and %d events"), {QString::number(tasks), QString::number(events)});
    if (tasks == 0)
        return events == 1 ? localized("1 event") : filled(localized("%d events"), {QString::number(events)});
    return tasks == 1 ? localized("1 task") : filled(localized("%d tasks"), {QString::number(tasks)});
}

QString messageText(int tasks, int events)
{
    bool plural = false;
    const QString count = countText(tasks, events, &plural);
    return WABAlarmFiring::filled(WABAlarmFiring::localized(plural ? "%@ old alarms have not been fired"
                                                                   : "%@ old alarm has not been fired"),
                                  {count});
}

RowState rowState(const QDateTime &fireDate, const QDateTime &now, bool held, bool fired)
{
    if (!(fireDate > now))
        return RowState::Past;
    if (!held)
        return RowState::NotHeld;
    return fired ? RowState::HeldAndFired : RowState::Held;
}

QColor rowColor(RowState state)
{
    switch (state) {
    case RowState::Past: return QColor(0x80, 0x80, 0x80);
    case RowState::HeldAndFired: return QColor(0x1e, 0x9e, 0x2e);
    case RowState::Held: return QColor(0xe0, 0x80, 0x00);
    case RowState::NotHeld: return QColor(0xd0, 0x10, 0x10);
    }
    return {};
}

QString rowStateName(RowState state)
{
    switch (state) {
    case RowState::Past: return WABAlarmFiring::localized("Past");
    case RowState::HeldAndFired: return WABAlarmFiring::localized("Fired");
    case RowState::Held: return WABAlarmFiring::localized("Waiting");
    case RowState::NotHeld: return WABAlarmFiring::localized("Missed");
    }
    return {};
}

qint64 msecsToNextMidnight(const QDateTime &now)
{
    const QDateTime midnight = now.date().addDays(1).startOfDay(now.timeZone());
    return now.msecsTo(midnight);
}

std::pair<QDateTime, QDateTime> heldAlarmsSpan(const QDateTime &now)
{
    // Days of now's zone, whatever their length.
    const QDate today = now.date();
    return {today.startOfDay(now.timeZone()), today.addDays(2).startOfDay(now.timeZone()).addMSecs(-1)};
}

} // namespace WABMissedAlarms
