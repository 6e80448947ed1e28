#include "WBRKEvent.h"

#include "WBRKCalendarOccurrenceSource.h"

WBRKEvent::WBRKEvent(QObject *parent) : WBRKCalendarElement(parent) {}

QDateTime WBRKEvent::dtstart() const { return dateValue(QStringLiteral("dtstart")); }
void WBRKEvent::setDtstart(const QDateTime &date) { setValueForKey(date, QStringLiteral("dtstart")); }
QDateTime WBRKEvent::dtend() const { return dateValue(QStringLiteral("dtend")); }
void WBRKEvent::setDtend(const QDateTime &date) { setValueForKey(date, QStringLiteral("dtend")); }
bool WBRKEvent::allDay() const { return flagValue(QStringLiteral("allDay")); }
void WBRKEvent::setAllDay(bool allDay) { setValueForKey(allDay, QStringLiteral("allDay")); }

WBRKEvent *WBRKEvent::event() const
{
    return qobject_cast<WBRKEvent *>(sourceCalendarElement());
}

WBRKCalendarElement *WBRKEvent::sourceCalendarElement() const
{
    return WBRKCalendarOccurrenceSource::source(this, QStringLiteral("event"));
}

void WBRKEvent::setSourceCalendarElement(WBRKCalendarElement *source, bool notify)
{
    WBRKCalendarOccurrenceSource::setSource(this, source, notify, QStringLiteral("event"));
}
