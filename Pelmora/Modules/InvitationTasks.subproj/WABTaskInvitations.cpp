#include "WABTaskInvitations.h"
#include "WABTaskInvitationSending.h"

#include "WABColumnIdentifiers.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKSchedulingMessages.h"
#include "WBRKTodo.h"

namespace WABTaskInvitations {

namespace {

constexpr int partStatusNone = 20025;
constexpr int roleNone = 20044;

QString text(const WBRKIcalComponentPtr &component, const char *operation)
{
    return WBRKSchedulingMessages::icsStringRepresentation(component.get(), QStringLiteral("WABTaskInvitations"),
                                                           QString::fromLatin1(operation));
}

std::vector<WBRKIcalComponentPtr> detachedComponents(const WBRKTodo *task)
{
    std::vector<WBRKIcalComponentPtr> components;
    for (const WBRKTodo *detached : task->recurtodos())
        if (detached->isIcsDetached())
            components.push_back(detached->component());
    return components;
}

} // namespace

WBRKTodo *taskConcerned(WBRKTodo *selected)
{
    if (selected && selected->isRecurrence() && !selected->isIcsDetached() && selected->todo())
        return selected->todo();
    return selected;
}

void prepareAttendees(const QList<WBRKAttendee *> &attendees)
{
    for (WBRKAttendee *attendee : attendees)
        if (attendee->partStatus().toInt() == partStatusNone && attendee->role().toInt() != roleNone)
            attendee->setPartStatus(int(WBRKPartStatusNeedsAction));
}

QString requestText(WBRKTodo *task, const QString &organizerEmail, const QString &organizerName)
{
    if (!task)
        return {};
    return text(WBRKSchedulingMessages::requestComponent(task->component(), detachedComponents(task), organizerEmail,
                                                         organizerName, PRO_ID),
                "requestText");
}

QString replyText(WBRKTodo *task, WBRKAttendee *attendee)
{
    if (!task || !attendee)
        return {};
    return text(WBRKSchedulingMessages::replyComponent(task->componentWithAttendee(attendee), {}, PRO_ID),
                "replyText");
}

bool sendToAll(WBRKTodo *selected, bool update, const Organizer &organizer, const QString &templateName)
{
    WBRKTodo *task = taskConcerned(selected);
    if (!task)
        return false;
    const QList<WBRKAttendee *> attendees = task->showAttendees();
    prepareAttendees(attendees);
    // The sender clears the invitation and update flags once the message
    // has really been sent.
    return WABTaskInvitationSending::sendToAttendees(update, attendees, task,
                                                     requestText(task, organizer.email, organizer.name), templateName);
}

bool sendToAttendee(WBRKTodo *selected, WBRKAttendee *attendee, const Organizer &organizer)
{
    WBRKTodo *task = taskConcerned(selected);
    if (!task || !attendee)
        return false;
    const QString request = requestText(task, organizer.email, organizer.name);
    if (attendee->partStatus().toInt() == partStatusNone)
        attendee->setPartStatus(int(WBRKPartStatusNeedsAction));
    // With one attendee the sender clears the flags once the message is sent.
    return WABTaskInvitationSending::sendToAttendees(!task->sendInvitation(), {attendee}, task, request);
}

bool replyToOrganizer(WBRKTodo *selected, WBRKAttendee *attendee, const QString &templateName)
{
    WBRKTodo *task = taskConcerned(selected);
    if (!task || !attendee)
        return false;
    // The sender marks the task answered once the reply has been sent.
    return WABTaskInvitationSending::sendStatusToOrganizer(attendee, task, replyText(task, attendee), templateName);
}

} // namespace WABTaskInvitations
