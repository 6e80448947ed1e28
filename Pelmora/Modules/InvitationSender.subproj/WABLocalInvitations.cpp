#include "WABLocalInvitations.h"
#include "WABCalendarInvitations.h"

#include "WABAddressBookMailTemplates.h"

#include "CWTemplate.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarElement.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"

#include "platform/foundation/ClassRegistry.h"

namespace {

WABAddressBookMailTemplates *mailTemplates()
{
    return qobject_cast<WABAddressBookMailTemplates *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")));
}

QStringList names(const QList<CWTemplate *> &templates)
{
    QStringList list;
    for (const CWTemplate *t : templates)
        if (t && !t->name().isEmpty())
            list << t->name();
    return list;
}

// The organizer of the user's invitations: their primary address (the
// identity's first) and the name of their card.
WABCalendarInvitations::Organizer organizerFor(const WABUserIdentity &user)
{
    WABCalendarInvitations::Organizer organizer{user.emails.value(0), {}};
    if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook())
        if (const WCKPersonPtr me = book->me(); me && me->uniqueId() == user.uniqueId)
            organizer.name = me->displayName();
    return organizer;
}

} // namespace

WABLocalInvitations::WABLocalInvitations(Kind kind, Context context, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_context(std::move(context))
{
}

QStringList WABLocalInvitations::templateNames(Kind kind, Templates list)
{
    WABAddressBookMailTemplates *templates = mailTemplates();
    if (!templates)
        return {};
    const bool task = kind == Kind::Task;
    switch (list) {
    case Templates::Invitation:
        return names(task ? templates->taskInvitationTemplates() : templates->eventInvitationTemplates());
    case Templates::Update:
        return names(task ? templates->taskInvitationUpdateTemplates() : templates->eventInvitationUpdateTemplates());
    case Templates::Reply:
        return names(task ? templates->taskAttendeeRepliesTemplates() : templates->eventAttendeeRepliesTemplates());
    }
    return {};
}

WBRKCalendarElement *WABLocalInvitations::element() const
{
    WBRKCalendarElement *shown = m_context.element ? m_context.element() : nullptr;
    return shown && !shown->isDeleted() ? shown : nullptr;
}

WABUserIdentity WABLocalInvitations::user() const
{
    return m_context.user ? m_context.user() : WABUserIdentity::fromMeCard();
}

bool WABLocalInvitations::enableInvitationTemplates() const
{
    return !m_context.templatesEnabled || m_context.templatesEnabled();
}

void WABLocalInvitations::sendToAll(bool update, const QString &templateName)
{
    if (WBRKCalendarElement *shown = element())
        WABCalendarInvitations::sendToAll(shown, update, organizerFor(user()), templateName);
}

void WABLocalInvitations::sendInvitationToAttendeesWithTemplate(const QString &templateName)
{
    sendToAll(false, templateName);
}

void WABLocalInvitations::sendUpdateToAttendeesWithTemplate(const QString &templateName)
{
    sendToAll(true, templateName);
}

void WABLocalInvitations::sendInvitationToAttendee(const QVariant &attendee)
{
    auto *one = qobject_cast<WBRKAttendee *>(attendee.value<QObject *>());
    if (WBRKCalendarElement *shown = element(); shown && one)
        WABCalendarInvitations::sendToAttendee(shown, one, organizerFor(user()));
}

void WABLocalInvitations::sendStatusToOrganizerWithAttendeeWithTemplate(const QVariant &attendee,
                                                                     const QString &templateName)
{
    auto *me = qobject_cast<WBRKAttendee *>(attendee.value<QObject *>());
    if (WBRKCalendarElement *shown = element(); shown && me)
        WABCalendarInvitations::replyToOrganizer(shown, me, templateName);
}

QVariant WABLocalInvitations::meAsAttendee() const
{
    // Among the attendees the inspector lists: those of the record concerned.
    WBRKAttendee *me = user().attendeeIn(WABCalendarInvitations::concerned(element()));
    return me ? QVariant::fromValue<QObject *>(me) : QVariant();
}

void WABLocalInvitations::myStatusActivated(int status)
{
    WBRKCalendarElement *shown = element();
    auto *me = qobject_cast<WBRKAttendee *>(meAsAttendee().value<QObject *>());
    if (!shown || !me)
        return;
    me->setPartStatus(status);
    // The reply is due for the record; the banner and the reply follow the
    // record concerned, the source of an occurrence.
    shown->setValueForKey(true, QStringLiteral("sendStatus"));
    if (WBRKCalendarElement *concerned = WABCalendarInvitations::concerned(shown); concerned != shown)
        concerned->setValueForKey(true, QStringLiteral("sendStatus"));
    if (m_context.save)
        m_context.save();
}
