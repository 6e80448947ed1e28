#pragma once

#include "WABUserIdentity.h"

#include "WBRKIcalPointers.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class WBRKCalendarElement;
class WBRKEventManager;
class WBRKTodoManager;

namespace platform {
class ManagedObject;
}

// Where an iTIP message came from, and how far it is trusted.
struct WABInvitationOrigin
{
    // The addresses the carrying e-mail came from (From, lower case, no
    // "mailto:"); empty for a file.
    QStringList senderAddresses;
    // SENT-BY addresses the message itself wrote (WABItipText::genuineSentBy).
    QSet<QString> genuineSentBy;
    // The e-mail record that carried it, linked to what the message touches.
    platform::ManagedObject *emailRecord = nullptr;
    // The user has agreed to apply this message (a file the user opened, a
    // held message the user accepted): the sender is not checked.
    bool userApproved = false;
};

// One component the scan did not apply because its sender is not the one
// that may send it: kept for the user to accept.
struct WABHeldComponent
{
    QString method; // "REQUEST" or "REPLY"
    QString uniqueId;
    QString summary;
    // The address the message came from, and the one it should have come from.
    QString realSender;
    QString expectedSender;
};

// What one scan did.
struct WABInvitationScanResult
{
    QList<platform::ManagedObject *> touched; // elements, in order
    QList<WABHeldComponent> held;
    int ignored = 0; // older updates, unknown occurrences, unchanged answers
};

// Applies iTIP messages to the event and task stores: a REQUEST makes or
// updates an invitation (or an occurrence of one), a REPLY records an
// attendee's answer on the user's own element, or the user's own answer on
// an invitation. The sender of each component is checked against its
// ORGANIZER (requests, and the organizer stored for updates) or its
// ATTENDEE (replies); a component from anyone else changes nothing and is
// reported as held. Updates older than what is stored (lower SEQUENCE, or
// the same SEQUENCE with an earlier DTSTAMP) are ignored. Alarms of
// received components are never taken. Both stores are saved when changed.
class WABInvitationScanner
{
public:
    WABInvitationScanner(WBRKEventManager *events, WBRKTodoManager *tasks);

    // The user as a calendar user; the "me" card by default.
    std::function<WABUserIdentity()> userIdentity;
    // Links the e-mail record to the touched elements (the link manager by default).
    std::function<void(platform::ManagedObject *record, const QList<platform::ManagedObject *> &elements)> linkRecord;
    // Whether loading logs the component's whole text (the debug default).
    bool logComponentText = false;

    WABInvitationScanResult scanRequest(icalcomponent *calendar, const WABInvitationOrigin &origin);
    WABInvitationScanResult scanReply(icalcomponent *calendar, const WABInvitationOrigin &origin);

    // What the message would change, one line per component (for asking the
    // user before a file is applied).
    QStringList describe(icalcomponent *calendar);

private:
    struct Pass;
    void finish(Pass &pass, const WABInvitationOrigin &origin, WABInvitationScanResult &result);

    WBRKEventManager *m_events = nullptr;
    WBRKTodoManager *m_tasks = nullptr;
};
