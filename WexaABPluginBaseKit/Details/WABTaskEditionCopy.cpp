#include "WABTaskEditionCopy.h"

#include "WABAttendeeCopies.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmCarrying.h"
#include "WBRKAttendee.h"
#include "WBRKIcalParsing.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

namespace {

QStringList alarmTexts(const WBRKTodo *task)
{
    QStringList texts;
    for (const WBRKAlarm *alarm : task->alarms())
        texts << alarm->icsStringRepresentation();
    texts.sort();
    return texts;
}

WBRKIcalComponentPtr taskComponent(const QString &text)
{
    return WBRKIcalParsing::firstComponent(text, WBRKIcalParsing::ComponentKind::Todo);
}

} // namespace

WABTaskEditionCopy::WABTaskEditionCopy() = default;

WABTaskEditionCopy::~WABTaskEditionCopy() = default;

void WABTaskEditionCopy::reset()
{
    m_copy = nullptr;
    m_alarmsAtStart.clear();
    m_store.reset();
}

WBRKTodo *WABTaskEditionCopy::makeCopy(WBRKTodo *task)
{
    reset();
    if (!task)
        return nullptr;
    m_store = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
    m_store->setShouldManageAlarms(false);
    const WBRKIcalComponentPtr component = m_store->isOpen() ? taskComponent(task->icsStringRepresentation()) : nullptr;
    if (!component) {
        m_store.reset();
        return task;
    }
    WBRKManagedObjectContext *context = m_store->managedObjectContext();
    auto *copy = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    context->assignObjectToPersistentStore(copy, m_store->primaryStore());
    copy->loadFromComponent(component.get(), m_store->primaryStore(), true, false, false);
    for (const WBRKAttendee *attendee : task->showAttendees())
        WABAttendeeCopies::copyTo(attendee, copy, m_store->managedObjectContext(), m_store->primaryStore());
    const WBRKTodo *categoryOwner = task->isRecurrence() && task->todo() ? task->todo() : task;
    copy->setCategoryIds(categoryOwner->categoryIds());
    if (!categoryOwner->primaryCategoryId().isEmpty())
        copy->setPrimaryCategoryId(categoryOwner->primaryCategoryId());
    m_copy = copy;
    m_alarmsAtStart = alarmTexts(copy);
    return copy;
}

bool WABTaskEditionCopy::loadBack(WBRKTodo *task, WBRKTodoManager *store) const
{
    if (!m_copy || !task || !store || m_copy == task)
        return false;
    const WBRKIcalComponentPtr component = taskComponent(m_copy->icsStringRepresentation());
    if (!component)
        return false;
    const QString uniqueId = task->uniqueId();
    // The task's own alarms stay unless the edit changed them: read back
    // from a text, an alarm that runs a procedure would turn into a message.
    const bool alarmsChanged = alarmTexts(m_copy) != m_alarmsAtStart;
    const QList<WBRKAlarm *> own = alarmsChanged ? QList<WBRKAlarm *>() : task->alarms();
    const auto load = [&] {
        task->removeAlarms(own);
        task->loadFromComponent(component.get(), store->primaryStore(), alarmsChanged, false, false);
        task->addAlarms(own);
    };
    // Kept alarms go with new dates.
    if (alarmsChanged)
        load();
    else
        WBRKAlarmCarrying::changeDates(task, load);
    if (!uniqueId.isEmpty())
        task->setUniqueId(uniqueId);
    WBRKTodo *target = task->isRecurrence() && !task->isIcsDetached() && task->todo() ? task->todo() : task;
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
