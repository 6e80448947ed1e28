#pragma once

#include "WABTaskFollowUp.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class WBRKEvent;
class WBRKEventManager;
class WBRKTodo;
class WCMKCoreRecord;
class WCMKEmail;
class WMEKDocument;

namespace platform {
class ABMultiValue;
}

// The communication record the completion follow-up creates for a chat,
// call, fax or document task.
namespace WABTaskFollowUpRecords {

// The fax number among a contact's phones: the first value labelled work
// fax, then home fax, then the primary value, then main, work and home;
// empty when there is none.
QString faxNumber(const platform::ABMultiValue &phones);

// The contacts a task's attendees stand for, by unique id, once each: an
// attendee's own id when the contact store knows it, else the contacts
// found for its e-mail address.
QStringList recipientIds(const WBRKTodo *task, const std::function<bool(const QString &)> &knownContact,
                         const std::function<QSet<QString>(const QString &)> &contactsForEmail);

// The entity of the offer's record ("Chat", "Call", "Fax", "Document");
// empty for the offers that create no communication.
QString entityFor(WABTaskFollowUp::Offer offer);

// Inserts the record of the offer in its kind's store with the recipients
// (the user's own person left out; the user is the sender), direction 1,
// the task's summary as subject and, for a fax to one contact, that
// contact's fax number; then stores it. Null for another offer or without
// the store.
WCMKCoreRecord *createCommunication(WBRKTodo *task, WABTaskFollowUp::Offer offer);

// The meeting of a "Prepare Meeting" task, in the event store: "Meeting"
// (or "Meeting with" and the names of the attendees who are contacts)
// from the start of the current hour for an hour, with the task's place,
// address and note, and the task's attendees as required participants
// asked to reply; saved. `now` is the current time, `contactName` the
// display name of a known contact (empty for none).
WBRKEvent *createMeeting(WBRKTodo *task, WBRKEventManager *events, const QDateTime &now,
                         const std::function<QString(const QString &)> &contactName);

// The message of a completed "Write Email" task: the e-mail addresses of
// its attendees (those that have one) as recipients, its summary as title.
WCMKEmail messageFor(const WBRKTodo *task);
// Opens that message in a new composition window; null
// when no window opens.
WMEKDocument *openMessage(const WBRKTodo *task);

} // namespace WABTaskFollowUpRecords
