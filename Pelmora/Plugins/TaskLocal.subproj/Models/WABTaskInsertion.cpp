#include "WABTaskInsertion.h"

#include "WBRKElementIcal.h"
#include "WBRKIcalFirstComponentReader.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"

namespace WABTaskInsertion {

namespace {

// Whether a new task needs its recurrence reset: a rule or extra instances
// make occurrences, and exceptions without them are cleared. A task loaded
// without a rule holds "FREQ=NONE" and, new, has nothing to reset.
bool makesOccurrences(const WBRKTodo *task)
{
    const QString rule = task->recurrence();
    if (rule.isEmpty() && !task->hasExtraInstances())
        return false;
    return WBRKCalendarElement::isRuleSet(rule) || task->hasExtraInstances() || !task->exdates().isEmpty();
}

} // namespace

Result insertTodos(WBRKTodoManager *store, const QStringList &icsTexts,
                   const std::optional<QVariantList> &categoryIds, const QList<WBRKDateWindow> &windows)
{
    Result result;
    if (!store)
        return result;
    if (categoryIds && categoryIds->size() != icsTexts.size()) {
        qWarning("%s - [someIcsStringRepresentations count](%lld) != [someCategoryIds count](%lld)",
                 "insertTodosWithIcsStringRepresentations", qlonglong(icsTexts.size()), qlonglong(categoryIds->size()));
        result.refused = true;
        return result;
    }
    WBRKManagedObjectContext *context = store->managedObjectContext();
    // Texts of many tasks are mostly written alike: each component is read
    // into again for the next text once its task has been loaded.
    WBRKIcalFirstComponentReader reader(WBRKIcalParsing::ComponentKind::Todo);
    for (qsizetype i = 0; i < icsTexts.size(); ++i) {
        WBRKIcalComponentPtr component = reader.read(icsTexts.at(i));
        if (!component) {
            ++result.skipped;
            continue;
        }
        auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(task, store->primaryStore());
        const QString uniqueId = task->uniqueId();
        WBRKElementIcal::read(*task, component.get(), store->primaryStore());
        reader.recycle(std::move(component));
        if (categoryIds) {
            const QVariant category = categoryIds->at(i);
            if (category.isValid() && !category.isNull() && !category.toString().isEmpty())
                task->setPrimaryCategoryId(category.toString());
        }
        task->setUniqueId(uniqueId);
        task->setIsInvitation(false);
        task->setRecurrenceId(QDateTime());
        task->startAlarms();
        if (makesOccurrences(task))
            store->resetRecurrenceForTask(
                task, { .isaNewSource = true, .windows = WBRKDayWindows::between(windows) });
        result.inserted << task;
    }
    return result;
}

} // namespace WABTaskInsertion
