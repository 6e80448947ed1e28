#include "WABEventStatusChange.h"

#include "WABEventMoves.h"
#include "WABEventsString.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/ui/Alert.h"

namespace {

bool hasAttendeesToTell(const WBRKEvent *event)
{
    return event && !event->attendees().isEmpty();
}

} // namespace

WABEventStatusChange::WABEventStatusChange(WBRKEventManager *store, Hooks hooks)
    : m_store(store)
    , m_hooks(std::move(hooks))
{
}

void WABEventStatusChange::save() const
{
    if (m_store)
        m_store->saveToArchive();
}

WABEventStatusChange::Result WABEventStatusChange::cancel(WBRKEvent *event, const Before &before) const
{
    event->setStatus(before.status);
    event->setSendUpdate(before.sendUpdate);
    save();
    return {Outcome::Cancelled, nullptr};
}

WABEventStatusChange::Result WABEventStatusChange::onlyThis(int status, WBRKEvent *occurrence, bool attendees)
{
    if (occurrence->isIcsDetached()) {
        if (attendees)
            occurrence->enableUpdate();
        save();
        return {};
    }
    WBRKEvent *detached = m_store ? m_store->detachFromSource(occurrence) : nullptr;
    if (!detached) {
        save();
        return {};
    }
    detached->setStatus(status);
    if (m_hooks.replaced)
        m_hooks.replaced(occurrence, detached);
    // The generated occurrence gives way to the stored one.
    occurrence->setStatus(QVariant());
    occurrence->stopAlarms();
    m_store->managedObjectContext()->deleteObject(occurrence);
    save();
    if (attendees)
        detached->enableUpdate();
    if (m_hooks.select)
        m_hooks.select(detached);
    save();
    return {Outcome::Detached, detached};
}

WABEventStatusChange::Result WABEventStatusChange::apply(int status, WBRKEvent *event, const Before &before)
{
    if (!event)
        return {};
    if (event->isRecurrence()) {
        WBRKEvent *source = event->event();
        const bool attendees = hasAttendeesToTell(source);
        const std::optional<WABEventMoves::Scope> scope =
            source && source->isIcsDetached() ? WABEventMoves::Scope::OnlyThis : WABEventMoves::askScope();
        if (!scope)
            return cancel(event, before);
        if (*scope == WABEventMoves::Scope::OnlyThis)
            return onlyThis(status, event, attendees);
        if (source) {
            source->setStatus(status);
            for (WBRKEvent *occurrence : source->occurences()) {
                occurrence->setStatus(status);
                if (attendees)
                    occurrence->setSendUpdate(true);
            }
            if (attendees)
                source->setSendUpdate(true);
        }
        save();
        return {};
    }
    if (WBRKCalendarElement::isRuleSet(event->recurrence())) {
        if (!WABEventMoves::confirmSourceChange())
            return cancel(event, before);
        for (WBRKEvent *occurrence : event->occurences())
            occurrence->setStatus(status);
        if (hasAttendeesToTell(event))
            event->enableUpdate();
    }
    save();
    return {};
}
