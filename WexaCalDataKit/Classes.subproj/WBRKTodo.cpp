#include "WBRKTodo.h"

#include "WBRKCalendarOccurrenceSource.h"

WBRKTodo::WBRKTodo(QObject *parent) : WBRKCalendarElement(parent) {}

QDateTime WBRKTodo::dtstart() const { return dateValue(QStringLiteral("dtstart")); }
void WBRKTodo::setDtstart(const QDateTime &date) { setValueForKey(date, QStringLiteral("dtstart")); }
QDateTime WBRKTodo::due() const { return dateValue(QStringLiteral("due")); }
void WBRKTodo::setDue(const QDateTime &date) { setValueForKey(date, QStringLiteral("due")); }

WBRKTodo *WBRKTodo::todo() const
{
    return qobject_cast<WBRKTodo *>(sourceCalendarElement());
}

WBRKCalendarElement *WBRKTodo::sourceCalendarElement() const
{
    return WBRKCalendarOccurrenceSource::source(this, QStringLiteral("todo"));
}

void WBRKTodo::setSourceCalendarElement(WBRKCalendarElement *source, bool notify)
{
    WBRKCalendarOccurrenceSource::setSource(this, source, notify, QStringLiteral("todo"));
}
