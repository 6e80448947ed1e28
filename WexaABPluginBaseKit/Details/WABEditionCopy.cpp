#include "WABEditionCopy.h"

#include "WABAttendeeCopies.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmCarrying.h"
#include "WBRKAttendee.h"
#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKIcalParsing.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>

namespace {

QStringList alarmTexts(const WBRKCalendarElement *record)
{
    QStringList texts;
    for (const WBRKAlarm *alarm : record->alarms())
        texts << alarm->icsStringRepresentation();
    texts.sort();
    return texts;
}

// What tells a task's copy from an event's: its private store (one that
// makes no occurrences), the kind of component its text holds, its entity.
template<class Record>
struct EditionKind;

template<>
struct EditionKind<WBRKTodo>
{
    static std::unique_ptr<WBRKTodoManager> makeStore()
    {
        return std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
    }
    static constexpr WBRKIcalParsing::ComponentKind component = WBRKIcalParsing::ComponentKind::Todo;
    static QString entity() { return QStringLiteral("Todo"); }
    static void copyZones(const WBRKTodo *, WBRKTodo *) {}
};

template<>
struct EditionKind<WBRKEvent>
{
    static std::unique_ptr<WBRKEventManager> makeStore() { return std::make_unique<WBRKEventManager>(QString(), false); }
    static constexpr WBRKIcalParsing::ComponentKind component = WBRKIcalParsing::ComponentKind::Event;
    static QString entity() { return QStringLiteral("Event"); }
    // A timed event keeps the zones its times are read in.
    static void copyZones(const WBRKEvent *from, WBRKEvent *to)
    {
        if (from->isFloating())
            return;
        to->setDtstartTimezone(from->dtstartTimezone());
        to->setDtendTimezone(from->dtendTimezone());
    }
};

// The source of an occurrence (`detachedToo`: of a detached one as well),
// else the record itself.
WBRKCalendarElement *sourceOrSelf(const WBRKCalendarElement *record, bool detachedToo)
{
    if (record->isRecurrence() && (detachedToo || !record->isIcsDetached()))
        if (WBRKCalendarElement *source = record->sourceCalendarElement())
            return source;
    return const_cast<WBRKCalendarElement *>(record);
}

} // namespace

template<class Record, class Store>
WABEditionCopy<Record, Store>::WABEditionCopy() = default;

template<class Record, class Store>
WABEditionCopy<Record, Store>::WABEditionCopy(StoreMaker storeMaker)
    : m_storeMaker(std::move(storeMaker))
{
}

template<class Record, class Store>
WABEditionCopy<Record, Store>::~WABEditionCopy() = default;

template<class Record, class Store>
void WABEditionCopy<Record, Store>::reset()
{
    m_copy = nullptr;
    m_alarmsAtStart.clear();
    m_atStart = {};
    m_store.reset();
}

template<class Record, class Store>
typename WABEditionCopy<Record, Store>::Snapshot WABEditionCopy<Record, Store>::snapshot() const
{
    Snapshot shot;
    if (!m_copy)
        return shot;
    shot.text = m_copy->icsStringRepresentation();
    shot.categoryIds = m_copy->categoryIds();
    shot.primaryCategoryId = m_copy->primaryCategoryId();
    for (const WBRKAttendee *attendee : m_copy->attendees())
        shot.attendees << attendee->uniqueId() + u'\n' + attendee->email() + u'\n'
                              + attendee->role().toString() + u'\n' + attendee->partStatus().toString()
                              + u'\n' + QString::number(attendee->rsvp());
    shot.attendees.sort();
    return shot;
}

template<class Record, class Store>
bool WABEditionCopy<Record, Store>::changed() const
{
    return m_copy && !(snapshot() == m_atStart);
}

template<class Record, class Store>
Record *WABEditionCopy<Record, Store>::makeCopy(Record *record)
{
    using Kind = EditionKind<Record>;
    reset();
    if (!record)
        return nullptr;
    m_store = m_storeMaker ? m_storeMaker() : Kind::makeStore();
    if (!m_store || !m_store->isOpen()) {
        // The edit goes on on the record itself; the user hears why an
        // abandoned edit will not leave it as it was.
        const QString reason = m_store ? m_store->openError() : QString();
        platform::log(QStringLiteral("%1,%2 can not add inMemory persistent! error:%3\n%4")
                          .arg(QStringLiteral("WABEditionCopy"), QStringLiteral("makeCopy"), reason, QString()));
        platform::AlertRequest alert;
        alert.style = platform::AlertRequest::Style::Critical;
        alert.messageText = reason.isEmpty()
            ? QCoreApplication::translate("WABEditionCopy", "The in-memory store could not be added.")
            : reason;
        platform::Alert::show(alert, nullptr);
        m_store.reset();
        return record;
    }
    m_store->setShouldManageAlarms(false);
    const WBRKIcalComponentPtr component = WBRKIcalParsing::firstComponent(record->icsStringRepresentation(), Kind::component);
    if (!component) {
        m_store.reset();
        return record;
    }
    WBRKManagedObjectContext *context = m_store->managedObjectContext();
    auto *copy = context->template insertNewObject<Record>(Kind::entity());
    context->assignObjectToPersistentStore(copy, m_store->primaryStore());
    WBRKElementIcal::read(
        *copy, component.get(), m_store->primaryStore(), { .withAttendees = false, .withCategory = false });
    for (const WBRKAttendee *attendee : record->showAttendees())
        WABAttendeeCopies::copyTo(attendee, copy, m_store->managedObjectContext(), m_store->primaryStore());
    Kind::copyZones(record, copy);
    const WBRKCalendarElement *categoryOwner = sourceOrSelf(record, true);
    copy->setCategoryIds(categoryOwner->categoryIds());
    if (!categoryOwner->primaryCategoryId().isEmpty())
        copy->setPrimaryCategoryId(categoryOwner->primaryCategoryId());
    m_copy = copy;
    m_alarmsAtStart = alarmTexts(copy);
    m_atStart = snapshot();
    return copy;
}

template<class Record, class Store>
bool WABEditionCopy<Record, Store>::loadBack(Record *record, Store *store) const
{
    using Kind = EditionKind<Record>;
    if (!m_copy || !record || !store || m_copy == record)
        return false;
    const WBRKIcalComponentPtr component
        = WBRKIcalParsing::firstComponent(m_copy->icsStringRepresentation(), Kind::component);
    if (!component)
        return false;
    const QString uniqueId = record->uniqueId();
    // A generated occurrence's text may not carry the day it stands for;
    // the record keeps it.
    const QDateTime recurrenceId = record->recurrenceId();
    // The record's own alarms stay unless the edit changed them: read back
    // from a text, an alarm that runs a procedure would turn into a message.
    const bool alarmsChanged = alarmTexts(m_copy) != m_alarmsAtStart;
    const QList<WBRKAlarm *> own = alarmsChanged ? QList<WBRKAlarm *>() : record->alarms();
    const auto load = [&] {
        record->removeAlarms(own);
        WBRKElementIcal::read(*record, component.get(), store->primaryStore(),
            { .withAlarms = alarmsChanged, .withAttendees = false, .withCategory = false });
        record->addAlarms(own);
    };
    // Kept alarms go with new dates.
    if (alarmsChanged)
        load();
    else
        WBRKAlarmCarrying::changeDates(record, load);
    if (!uniqueId.isEmpty())
        record->setUniqueId(uniqueId);
    if (recurrenceId.isValid() && !record->recurrenceId().isValid())
        record->setRecurrenceId(recurrenceId);
    Kind::copyZones(m_copy, record);
    WBRKCalendarElement *target = sourceOrSelf(record, false);
    const QList<WBRKAttendee *> old = target->attendees();
    for (WBRKAttendee *attendee : old) {
        target->removeAttendeesObject(attendee);
        store->managedObjectContext()->deleteObject(attendee);
    }
    for (const WBRKAttendee *attendee : m_copy->attendees())
        if (!attendee->uniqueId().isEmpty() || !attendee->email().trimmed().isEmpty())
            WABAttendeeCopies::copyTo(attendee, target, store->managedObjectContext(), store->primaryStore());
    target->setCategoryIds(m_copy->categoryIds());
    target->setPrimaryCategoryId(m_copy->primaryCategoryId());
    return true;
}

template class WABEditionCopy<WBRKTodo, WBRKTodoManager>;
template class WABEditionCopy<WBRKEvent, WBRKEventManager>;
