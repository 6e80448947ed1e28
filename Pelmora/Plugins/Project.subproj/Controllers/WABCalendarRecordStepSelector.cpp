#include "WABCalendarRecordStepSelector.h"

#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectResource.h"
#include "WABProjectSelectorController.h"
#include "WABProjectStep.h"

#include "WBRKCalendarElement.h"
#include "WBRKEvent.h"
#include "WBRKTodo.h"

WABCalendarRecordStepSelector::WABCalendarRecordStepSelector(WABProjectLocalModel *model, QObject *record,
                                                             QObject *parent)
    : WCLKProjectStepSelector(parent)
    , m_selector(new WABProjectSelectorController(model, this))
{
    Q_ASSERT(model);
    m_selector->reloadRows();
    m_selector->setSelectedSteps(stepsHolding(model, record));
    connect(m_selector, &WABProjectSelectorController::selectionChanged, this,
            &WCLKProjectStepSelector::stepsChanged);
}

WABCalendarRecordStepSelector::~WABCalendarRecordStepSelector() = default;

void WABCalendarRecordStepSelector::setPopUpButton(WTKDetailsPopUpButton *popUp)
{
    m_selector->setPopUpButton(popUp);
}

void WABCalendarRecordStepSelector::saveStepsToRecord(QObject *record)
{
    if (QObject *holder = stepsHolder(record))
        m_selector->saveStepsToObject(QVariant::fromValue<QObject *>(holder));
}

void WABCalendarRecordStepSelector::setSelectedSteps(const QVariantList &steps)
{
    QList<WABProjectStep *> chosen;
    for (const QVariant &step : steps)
        if (auto *projectStep = qobject_cast<WABProjectStep *>(step.value<QObject *>()))
            chosen.append(projectStep);
    m_selector->setSelectedSteps(chosen);
}

QObject *WABCalendarRecordStepSelector::stepsHolder(QObject *record)
{
    if (auto *task = qobject_cast<WBRKTodo *>(record))
        return task->isRecurrence() && task->todo() ? task->todo() : task;
    if (auto *event = qobject_cast<WBRKEvent *>(record))
        return event->isRecurrence() && event->event() ? event->event() : event;
    return record;
}

QList<WABProjectStep *> WABCalendarRecordStepSelector::stepsHolding(WABProjectLocalModel *model, QObject *record)
{
    QList<WABProjectStep *> steps;
    auto *holder = qobject_cast<WBRKCalendarElement *>(stepsHolder(record));
    WABProjectLocalManager *manager = model ? model->projectManager() : nullptr;
    if (!manager || !holder)
        return steps;
    const QString id = holder->uniqueId();
    const QList<platform::ManagedObject *> resources = qobject_cast<WBRKEvent *>(holder)
        ? manager->findEventsWithUniqueId(id)
        : manager->findTodosWithUniqueId(id);
    for (platform::ManagedObject *object : resources)
        if (auto *resource = qobject_cast<WABProjectResource *>(object); resource && resource->step())
            if (!steps.contains(resource->step()))
                steps.append(resource->step());
    return steps;
}
