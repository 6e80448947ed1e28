#include "WABTaskLocalInvitations.h"
#include "WABTaskInvitations.h"

#include "WABAddressBookMailTemplates.h"

#include "CWTemplate.h"
#include "WBRKAttendee.h"
#include "WBRKTodo.h"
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

// The organizer of the user's invitations: their first address and the
// name of their card.
WABTaskInvitations::Organizer organizerFor(const WABUserIdentity &user)
{
    WABTaskInvitations::Organizer organizer{user.emails.value(0), {}};
    if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook())
        if (const WCKPersonPtr me = book->me(); me && me->uniqueId() == user.uniqueId)
            organizer.name = me->displayName();
    return organizer;
}

} // namespace

WABTaskLocalInvitations::WABTaskLocalInvitations(Context context, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
{
}

QStringList WABTaskLocalInvitations::taskInvitationTemplateNames()
{
    WABAddressBookMailTemplates *templates = mailTemplates();
    return templates ? names(templates->taskInvitationTemplates()) : QStringList();
}

QStringList WABTaskLocalInvitations::taskInvitationUpdateTemplateNames()
{
    WABAddressBookMailTemplates *templates = mailTemplates();
    return templates ? names(templates->taskInvitationUpdateTemplates()) : QStringList();
}

QStringList WABTaskLocalInvitations::taskAttendeeRepliesTemplateNames()
{
    WABAddressBookMailTemplates *templates = mailTemplates();
    return templates ? names(templates->taskAttendeeRepliesTemplates()) : QStringList();
}

WBRKTodo *WABTaskLocalInvitations::task() const
{
    WBRKTodo *shown = m_context.task ? m_context.task() : nullptr;
    return shown && !shown->isDeleted() ? shown : nullptr;
}

WABUserIdentity WABTaskLocalInvitations::user() const
{
    return m_context.user ? m_context.user() : WABUserIdentity::fromMeCard();
}

bool WABTaskLocalInvitations::enableInvitationTemplates() const
{
    return !m_context.templatesEnabled || m_context.templatesEnabled();
}

void WABTaskLocalInvitations::sendToAll(bool update, const QString &templateName)
{
    if (WBRKTodo *shown = task())
        WABTaskInvitations::sendToAll(shown, update, organizerFor(user()), templateName);
}

void WABTaskLocalInvitations::sendInvitationToAttendeesWithTemplate(const QString &templateName)
{
    sendToAll(false, templateName);
}

void WABTaskLocalInvitations::sendUpdateToAttendeesWithTemplate(const QString &templateName)
{
    sendToAll(true, templateName);
}

void WABTaskLocalInvitations::sendInvitationToAttendee(const QVariant &attendee)
{
    auto *one = qobject_cast<WBRKAttendee *>(attendee.value<QObject *>());
    if (WBRKTodo *shown = task(); shown && one)
        WABTaskInvitations::sendToAttendee(shown, one, organizerFor(user()));
}

void WABTaskLocalInvitations::sendStatusToOrganizerWithAttendeeWithTemplate(const QVariant &attendee,
                                                                         const QString &templateName)
{
    auto *me = qobject_cast<WBRKAttendee *>(attendee.value<QObject *>());
    if (WBRKTodo *shown = task(); shown && me)
        WABTaskInvitations::replyToOrganizer(shown, me, templateName);
}

QVariant WABTaskLocalInvitations::meAsAttendee() const
{
    // Among the attendees the inspector lists: those of the task concerned.
    WBRKAttendee *me = user().attendeeIn(WABTaskInvitations::taskConcerned(task()));
    return me ? QVariant::fromValue<QObject *>(me) : QVariant();
}

void WABTaskLocalInvitations::myStatusActivated(int status)
{
    WBRKTodo *shown = task();
    auto *me = qobject_cast<WBRKAttendee *>(meAsAttendee().value<QObject *>());
    if (!shown || !me)
        return;
    me->setPartStatus(status);
    // The reply is due for the task; the banner and the reply follow the
    // task concerned, the source of an occurrence.
    shown->setValueForKey(true, QStringLiteral("sendStatus"));
    if (WBRKTodo *concerned = WABTaskInvitations::taskConcerned(shown); concerned != shown)
        concerned->setValueForKey(true, QStringLiteral("sendStatus"));
    if (m_context.save)
        m_context.save();
}
