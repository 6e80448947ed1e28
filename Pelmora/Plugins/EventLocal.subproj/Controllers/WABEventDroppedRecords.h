#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class QWidget;
namespace platform {
class ManagedObject;
class ManagedObjectContext;
}

// The records and people a drop on the events pane names: communications
// and mail messages found in the communication store, contacts in the
// contact store, tasks and communications linked by their URIs.
namespace WABEventDroppedRecords {

// The context of the communication store, where dropped mail messages are
// looked for.
platform::ManagedObjectContext *communicationContext();
// The contacts of the unique ids the contact store knows, each once, as
// attendee values a new record takes (required, asked to answer).
QVariantList contactsForIds(const QStringList &ids);
// The contacts related to communication records (senders and recipients).
QVariantList relatedContacts(const QList<platform::ManagedObject *> &records);
QVariantList asVariants(const QList<platform::ManagedObject *> &objects);
// Links `record` to what a calendar drop names: tasks and communications
// by their URIs (URIs naming nothing are skipped), then a mail program's
// messages (the drag's bytes, as the view checked them) by their e-mail
// records; any message the communication store does not hold is reported
// once, on `window`.
void linkDropped(platform::ManagedObject *record, const QVariantMap &dropped, QWidget *window);

} // namespace WABEventDroppedRecords
