#include "WABEventDeletion.h"

#include "WABEventInvitationDeletion.h"
#include "WABUserIdentity.h"
#include "WABEventsString.h"

#include "WBRKDate.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QSet>

#include <utility>

namespace {

// The texts of the questions kept in the events strings table by key.
QString tableText(const char *key)
{
    return platform::localizedString(key, QStringLiteral("EventsStrings"));
}

QString summaryOf(const WBRKEvent *event)
{
    const QString summary = event->summary();
    return summary.isEmpty() ? WABEventsString("No Summary") : summary;
}

void refusedAlert(const QList<WBRKEvent *> &events, const char *oneTitle, const char *oneText, const char *manyTitle,
                  const char *manyText)
{
    if (events.isEmpty())
        return;
    platform::AlertRequest request;
    if (events.size() == 1) {
        request.messageText = WABEventsString(oneTitle);
        request.informativeText = WABEventsString(oneText).arg(summaryOf(events.first()));
    } else {
        request.messageText = WABEventsString(manyTitle);
        request.informativeText = WABEventsString(manyText);
    }
    request.buttons = {WABEventsString("OK")};
    platform::Alert::run(request);
}

} // namespace

WABEventDeletion::WABEventDeletion(WBRKEventManager *store)
    : m_store(store)
{
}

void WABEventDeletion::deleteOne(WBRKEvent *event)
{
    if (m_closeWindow)
        m_closeWindow(event);
    // Nothing deleted may still ring.
    event->stopAlarms();
    m_store->managedObjectContext()->deleteObject(event);
    m_gone.insert(event);
}

void WABEventDeletion::keepForTrash(const WBRKEvent *event)
{
    const QString text = event ? event->icsStringRepresentation() : QString();
    if (!text.isEmpty())
        m_trashed << text;
}

void WABEventDeletion::handToTrash()
{
    const QStringList texts = std::exchange(m_trashed, {});
    QObject *trash = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTrashEventController"));
    if (!trash || texts.isEmpty())
        return;
    const QString source = WABEventsString("Local");
    for (const QString &text : texts)
        QMetaObject::invokeMethod(trash, "createTrashedEventWithComponent", Qt::DirectConnection, Q_ARG(QString, text),
                                  Q_ARG(QString, source));
    QMetaObject::invokeMethod(trash, "saveEvents", Qt::DirectConnection);
}

int WABEventDeletion::deleteSeries(WBRKEvent *source, bool toTrash)
{
    if (toTrash)
        keepForTrash(source);
    QSet<WBRKEvent *> members;
    for (WBRKEvent *occurrence : source->occurences())
        members.insert(occurrence);
    for (WBRKEvent *occurrence : source->recurevents())
        members.insert(occurrence);
    members.remove(source);
    for (WBRKEvent *occurrence : members)
        deleteOne(occurrence);
    deleteOne(source);
    return int(members.size()) + 1;
}

void WABEventDeletion::rememberOccurrence(int answer)
{
    if (m_writeOccurrence)
        m_writeOccurrence(answer);
    else
        m_rememberedOccurrence = answer;
}

int WABEventDeletion::deleteOccurrence(WBRKEvent *occurrence)
{
    int answer = rememberedOccurrence();
    if (answer < 0) {
        platform::AlertRequest request;
        request.messageText = WABEventsString("Delete event occurence");
        request.informativeText = tableText("DELETE_OCCURENCE_MESSAGE");
        request.buttons = {WABEventsString("Delete"), WABEventsString("Cancel"), WABEventsString("Delete Source")};
        request.suppressionText = WABEventsString("Do not ask me and always apply the validated action.");
        const platform::AlertAnswer reply = platform::Alert::run(request);
        answer = reply.button < 0 ? CancelOccurrence : reply.button;
        // The ticked box stands for every later occurrence, whatever was
        // answered: a remembered Cancel keeps them all without asking.
        if (reply.suppressed)
            rememberOccurrence(answer);
    }
    WBRKEvent *source = occurrence->event();
    if (answer == CancelOccurrence || !source)
        return 0;
    if (answer == DeleteSeries)
        return deleteSeries(source);

    WBRKManagedObjectContext *context = m_store->managedObjectContext();
    auto *exdate = context->insertNewObject<WBRKDate>(QStringLiteral("ExDate"));
    context->assignObjectToPersistentStore(exdate, m_store->primaryStore());
    QDateTime day = occurrence->isIcsDetached() ? occurrence->recurrenceId() : occurrence->dtstart();
    if (!day.isValid())
        day = occurrence->dtend();
    exdate->setDate(day);
    source->addExdatesObject(exdate);
    source->removeRecureventsObject(occurrence);
    deleteOne(occurrence);
    return 1;
}

int WABEventDeletion::removeEvents(const QList<WBRKEvent *> &events, bool plainQuestions)
{
    if (!m_store)
        return 0;
    QList<WBRKEvent *> readOnly;
    QList<WBRKEvent *> edited;
    QList<WBRKEvent *> deletable;
    for (WBRKEvent *event : events) {
        if (!event)
            continue;
        if (event->subscribeInfo())
            readOnly << event;
        else if (m_isBeingEdited && m_isBeingEdited(event))
            edited << event;
        else
            deletable << event;
    }
    refusedAlert(readOnly, "Read-only Event",
                 "You cannot delete the subscribed event \"%1\" because subscribed events are read only!",
                 "Read-only Events", "Some events are subscribed events and can't be deleted because they are read only!");
    refusedAlert(edited, "Edited Event", "You cannot delete the currently edited event \"%1\".", "Edited Events",
                 "Some events are currently edited and can't be deleted.");

    auto &defaults = platform::UserDefaults::standardUserDefaults();
    int invitationAnswer = -1;
    int deleted = 0;
    m_gone.clear();
    for (WBRKEvent *event : deletable) {
        // Gone with a series deleted before.
        if (m_gone.contains(event))
            continue;
        if (event->isInvitation()) {
            int answer = invitationAnswer;
            if (answer < 0) {
                platform::AlertRequest request;
                request.messageText = WABEventsString("You were invited to this event");
                request.informativeText = tableText("INVITATION_DELETE_NOTIF_MSG").arg(summaryOf(event));
                request.buttons = {WABEventsString("Delete and Notify"), WABEventsString("Delete"),
                                   WABEventsString("Cancel")};
                if (!plainQuestions)
                    request.suppressionText
                        = WABEventsString("Apply the validated action for the other deleted invitations.");
                const platform::AlertAnswer reply = platform::Alert::run(request);
                answer = reply.button < 0 ? 2 : reply.button;
                if (reply.suppressed)
                    invitationAnswer = answer;
            }
            if (answer == 2 && plainQuestions)
                break;
            if (answer == 2)
                continue;
            WBRKEvent *target = event->isRecurrence() && event->event() ? event->event() : event;
            if (answer == 0)
                WABEventInvitationDeletion::notifyOrganizer(target, WABUserIdentity::fromMeCard());
            // A received invitation is the organizer's: it goes, without a
            // copy in the trash.
            if (target->hasRecurrenceRule()) {
                deleted += deleteSeries(target, false);
            } else {
                deleteOne(target);
                ++deleted;
            }
            continue;
        }
        if (!event->isRecurrence() && event->hasRecurrenceRule()) {
            if (plainQuestions || !defaults.boolForKey(notAskForSourceKey)) {
                platform::AlertRequest request;
                request.messageText = WABEventsString("Delete an event \"source\" of occurences");
                request.informativeText = WABEventsString(
                    "Are you sure you want to delete a source of occurences?. All occurences will be deleted too.");
                request.buttons = {WABEventsString("OK"), WABEventsString("Cancel")};
                if (!plainQuestions)
                    request.suppressionText = WABEventsString("Do not ask me and always apply the validated action.");
                const platform::AlertAnswer reply = platform::Alert::run(request);
                if (!plainQuestions)
                    defaults.setBool(reply.suppressed, notAskForSourceKey);
                if (reply.button != 0)
                    continue;
            }
            deleted += deleteSeries(event);
            continue;
        }
        if (!event->isRecurrence()) {
            keepForTrash(event);
            deleteOne(event);
            ++deleted;
            continue;
        }
        deleted += deleteOccurrence(event);
    }
    m_gone.clear();
    handToTrash();
    return deleted;
}
