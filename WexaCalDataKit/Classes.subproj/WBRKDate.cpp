#include "WBRKDate.h"

#include "WBRKConsistency.h"
#include "WBRKEvent.h"
#include "WBRKTodo.h"


using namespace platform;

WBRKDate::WBRKDate(QObject *parent) : ManagedObject(parent) {}

QDateTime WBRKDate::date() const { return primitiveValueForKey(QStringLiteral("date")).toDateTime(); }
void WBRKDate::setDate(const QDateTime &date) { setValueForKey(date, QStringLiteral("date")); }
WBRKTodo *WBRKDate::todo() const { return qobject_cast<WBRKTodo *>(objectForKey(QStringLiteral("todo"))); }
void WBRKDate::setTodo(WBRKTodo *todo) { setObjectForKey(todo, QStringLiteral("todo")); }
WBRKEvent *WBRKDate::event() const { return qobject_cast<WBRKEvent *>(objectForKey(QStringLiteral("event"))); }
void WBRKDate::setEvent(WBRKEvent *event) { setObjectForKey(event, QStringLiteral("event")); }

bool WBRKDate::validateForInsert(ObjectStoreError *error)
{
    const bool valid = ManagedObject::validateForInsert(error);
    const bool consistent = validateConsistency(error, 1);
    return valid && consistent;
}

bool WBRKDate::validateForUpdate(ObjectStoreError *error)
{
    const bool valid = ManagedObject::validateForUpdate(error);
    const bool consistent = validateConsistency(error, 1);
    return valid && consistent;
}

bool WBRKDate::validateConsistency(ObjectStoreError *error, int fixInconsistency)
{
    Q_UNUSED(error);
    if (todo() || event() || isDeleted())
        return true;
    const QString method = QStringLiteral("-[WBRKDate validateConsistency:fixInconsistency:]");
    const QString record = date().toString(Qt::ISODate);
    WBRKConsistency::removeBrokenRecord(
        this, WBRKConsistency::timingForFixMode(fixInconsistency, WBRKConsistency::isContextSaving(this)),
        QStringLiteral("%1 An Ex Date:%2 has no event or todo, it will be deleted immediately!").arg(method, record),
        QStringLiteral("%1 An Ex Date:%2 has no event or todo, it will be deleted after delay: 0.0 !").arg(method, record));
    return true;
}
