#include "WABCalendarInvitations.h"
#include "WABInvitationSending.h"

#include "WABColumnIdentifiers.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKSchedulingMessages.h"
#include "WBRKTodo.h"

namespace WABCalendarInvitations {

namespace {

constexpr int partStatusNone = 20025;
constexpr int roleNone = 20044;

QString text(const WBRKIcalComponentPtr &component, const char *operation)
{
    return WBRKSchedulingMessages::icsStringRepresentation(component.get(), QStringLiteral("WABCalendarInvitations"),
                                                           QString::fromLatin1(operation));
}

template<typename Occurrence>
void appendDetached(std::vector<WBRKIcalComponentPtr> &components, const QList<Occurrence *> &occurrences)
{
    for (const Occurrence *occurrence : occurrences)
        if (occurrence->isIcsDetached())
            components.push_back(occurrence->component());
}

// The occurrences the source's series keeps apart, which the REQUEST
// carries beside it.
std::vector<WBRKIcalComponentPtr> detachedComponents(const WBRKCalendarElement *element)
{
    std::vector<WBRKIcalComponentPtr> components;
    if (const auto *task = qobject_cast<const WBRKTodo *>(element))
        appendDetached(components, task->recurtodos());
    else if (const auto *event = qobject_cast<const WBRKEvent *>(element))
        appendDetached(components, event->recurevents());
    return components;
}

// The record whose series a message names: the source of an occurrence,
// detached or generated.
WBRKCalendarElement *seriesOf(WBRKCalendarElement *element)
{
    if (element->isRecurrence())
        if (WBRKCalendarElement *source = element->sourceCalendarElement())
            return source;
    return element;
}

// The zones the series' file defines itself, so that the recipient reads
// its TZIDs as the sender does.
QStringList zoneDefinitions(const WBRKCalendarElement *series)
{
    const auto *event = qobject_cast<const WBRKEvent *>(series);
    return event ? event->timezoneDefinitionsToWrite() : QStringList();
}

// The attendees listed for the record: an occurrence, detached or not,
// lists those of its series.
QList<WBRKAttendee *> listedAttendees(const WBRKCalendarElement *element)
{
    const WBRKCalendarElement *source = element->isRecurrence() ? element->sourceCalendarElement() : nullptr;
    return source ? source->attendees() : element->attendees();
}

} // namespace

WBRKCalendarElement *concerned(WBRKCalendarElement *selected)
{
    if (selected && selected->isRecurrence() && !selected->isIcsDetached())
        if (WBRKCalendarElement *source = selected->sourceCalendarElement())
            return source;
    return selected;
}

void prepareAttendees(const QList<WBRKAttendee *> &attendees)
{
    for (WBRKAttendee *attendee : attendees)
        if (attendee->partStatus().toInt() == partStatusNone && attendee->role().toInt() != roleNone)
            attendee->setPartStatus(int(WBRKPartStatusNeedsAction));
}

QString requestText(WBRKCalendarElement *element, const QString &organizerEmail, const QString &organizerName)
{
    if (!element)
        return {};
    // A request names the whole series: an occurrence, detached or not, is
    // sent as its source followed by the source's detached occurrences, so an
    // attendee who never had the series gets all of it.
    WBRKCalendarElement *series = seriesOf(element);
    return text(WBRKSchedulingMessages::requestComponent(series->component(), detachedComponents(series),
                                                         organizerEmail, organizerName, PRO_ID,
                                                         zoneDefinitions(series)),
                "requestText");
}

QString replyText(WBRKCalendarElement *element, WBRKAttendee *attendee)
{
    if (!element || !attendee)
        return {};
    // The answer names the series as the request did: the source with the
    // replying attendee alone (its SEQUENCE raised), then the source's
    // detached occurrences as they stand.
    WBRKCalendarElement *series = seriesOf(element);
    return text(WBRKSchedulingMessages::replyComponent(series->componentWithAttendee(attendee),
                                                       detachedComponents(series), PRO_ID, zoneDefinitions(series)),
                "replyText");
}

bool sendToAll(WBRKCalendarElement *selected, bool update, const Organizer &organizer, const QString &templateName)
{
    WBRKCalendarElement *element = concerned(selected);
    if (!element)
        return false;
    const QList<WBRKAttendee *> attendees = listedAttendees(element);
    prepareAttendees(attendees);
    // The sender clears the invitation and update flags once the message
    // has really been sent.
    return WABInvitationSending::sendToAttendees(update, attendees, element,
                                                 requestText(element, organizer.email, organizer.name), templateName);
}

bool sendToAttendee(WBRKCalendarElement *selected, WBRKAttendee *attendee, const Organizer &organizer)
{
    WBRKCalendarElement *element = concerned(selected);
    if (!element || !attendee)
        return false;
    const QString request = requestText(element, organizer.email, organizer.name);
    if (attendee->partStatus().toInt() == partStatusNone)
        attendee->setPartStatus(int(WBRKPartStatusNeedsAction));
    // The sender clears the flags once the message is sent only when the
    // event has no other attendee.
    return WABInvitationSending::sendToAttendees(!element->sendInvitation(), {attendee}, element, request);
}

bool replyToOrganizer(WBRKCalendarElement *selected, WBRKAttendee *attendee, const QString &templateName)
{
    WBRKCalendarElement *element = concerned(selected);
    if (!element || !attendee)
        return false;
    // The sender marks the record answered once the reply has been sent.
    return WABInvitationSending::sendStatusToOrganizer(attendee, element, replyText(element, attendee),
                                                       templateName);
}

} // namespace WABCalendarInvitations
