#include "WABAlarmFiring.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarElement.h"
#include "WBRKEvent.h"
#include "WBRKTodo.h"
#include "WCLKReminderOpening.h"

#include "platform/foundation/LocalizedString.h"

#include <QFileInfo>

#include <algorithm>

namespace WABAlarmFiring {

Action actionForMode(int mode)
{
    switch (mode) {
    case 10001: return Action::WindowAndSound;
    case 10002: return Action::Window;
    case 10003: return Action::Email;
    case 10004: return Action::Open;
    default: return Action::Nothing;
    }
}

bool speaks(const QString &audioPath)
{
    return audioPath == QLatin1String(voiceMarker);
}

QString speechText(const QString &summary, const QString &note)
{
    return filled(localized("Don't forget... %@... %@"), {summary, note});
}

WBRKCalendarElement *ownerOf(const WBRKAlarm *alarm)
{
    if (!alarm)
        return nullptr;
    if (WBRKTodo *task = alarm->referredTodo())
        return task;
    return alarm->referredEvent();
}

bool ownerRepeats(const WBRKCalendarElement *owner)
{
    if (!owner)
        return false;
    const QString rule = owner->recurrence();
    return owner->hasRecurrenceRule() || owner->isRecurrence()
        || (!rule.isEmpty() && rule.compare(QLatin1String("FREQ=NONE"), Qt::CaseInsensitive) != 0);
}

QUrl openableTarget(const QString &filePath)
{
    return WCLKReminderOpening::openableUrl(filePath);
}

QString openQuestion(const QUrl &target)
{
    const QString name = target.isLocalFile() ? QFileInfo(target.toLocalFile()).fileName()
                                              : target.toDisplayString();
    return filled(localized("Open \"%@\"?"), {name});
}

QString openQuestionDetail(const QString &summary)
{
    return filled(localized("The reminder \"%@\" asks to open it."), {summary});
}

QString filled(const QString &format, const QStringList &values)
{
    QString out;
    qsizetype next = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype object = format.indexOf(QLatin1String("%@"), from);
        const qsizetype number = format.indexOf(QLatin1String("%d"), from);
        const qsizetype at = object < 0 ? number : number < 0 ? object : std::min(object, number);
        if (at < 0)
            break;
        out += format.mid(from, at - from);
        out += next < values.size() ? values.at(next) : QString();
        ++next;
        from = at + 2;
    }
    return out + format.mid(from);
}

QString localized(const char *key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("ReminderStrings"));
}

} // namespace WABAlarmFiring
