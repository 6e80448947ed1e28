#include "WBRKOwnedRecord.h"

#include "WBRKEvent.h"
#include "WBRKTodo.h"

WBRKOwnedRecord::WBRKOwnedRecord(QObject *parent) : ManagedObject(parent) {}

QDateTime WBRKOwnedRecord::date() const { return primitiveValueForKey(QStringLiteral("date")).toDateTime(); }
void WBRKOwnedRecord::setDate(const QDateTime &date) { setValueForKey(date, QStringLiteral("date")); }
WBRKTodo *WBRKOwnedRecord::todo() const { return qobject_cast<WBRKTodo *>(objectForKey(QStringLiteral("todo"))); }
void WBRKOwnedRecord::setTodo(WBRKTodo *todo) { setObjectForKey(todo, QStringLiteral("todo")); }
WBRKEvent *WBRKOwnedRecord::event() const { return qobject_cast<WBRKEvent *>(objectForKey(QStringLiteral("event"))); }
void WBRKOwnedRecord::setEvent(WBRKEvent *event) { setObjectForKey(event, QStringLiteral("event")); }
QString WBRKOwnedRecord::text(const QString &key) const { return primitiveValueForKey(key).toString(); }
void WBRKOwnedRecord::setText(const QString &text, const QString &key) { setValueForKey(text, key); }
