#include "WABProjectProcess.h"

#include "WABProject.h"
#include "WABProjectLabels.h"
#include "WABProjectPicture.h"
#include "WABProjectStep.h"
#include "WABProjectUniqueId.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QSet>

#include <algorithm>

using namespace platform;

struct WABProjectProcess::Private
{
    mutable WABProjectPicture::Cache image;
};

namespace {

struct StepOrder
{
    QList<WABProjectStep *> ordered;
    int heads = 0;
    bool oneChain = true;
};

// Walks the next links from each head (heads in unique-id order), then from
// every step not reached yet, so that no step is ever left out.
StepOrder orderSteps(QList<WABProjectStep *> steps)
{
    std::sort(steps.begin(), steps.end(), [](WABProjectStep *a, WABProjectStep *b) {
        const QString ia = a->uniqueId();
        const QString ib = b->uniqueId();
        return ia != ib
            ? ia < ib
            : a->objectID().URIRepresentation().toString() < b->objectID().URIRepresentation().toString();
    });
    const QSet<WABProjectStep *> members(steps.cbegin(), steps.cend());
    QSet<WABProjectStep *> visited;
    StepOrder order;
    auto walk = [&](WABProjectStep *step) {
        while (step && members.contains(step) && !visited.contains(step)) {
            visited.insert(step);
            order.ordered.append(step);
            step = step->next();
        }
    };
    for (WABProjectStep *step : std::as_const(steps)) {
        WABProjectStep *previous = step->previous();
        if (!previous || !members.contains(previous)) {
            ++order.heads;
            const qsizetype before = order.ordered.size();
            walk(step);
            if (order.heads == 1 && order.ordered.size() - before != steps.size())
                order.oneChain = false;
        }
    }
    for (WABProjectStep *step : std::as_const(steps))
        walk(step);
    if (!steps.isEmpty() && order.heads != 1)
        order.oneChain = false;
    return order;
}

} // namespace

WABProjectProcess::WABProjectProcess()
    : d(std::make_unique<Private>())
{ }

WABProjectProcess::~WABProjectProcess() = default;

void WABProjectProcess::awakeFromInsert()
{
    setUniqueId(WABProjectUniqueId::create());
    setName(WABProjectLocalizedString(QStringLiteral("A Process")));
    if (auto *whole = managedObjectContext()->insertNewObject<WABProjectStep>(QStringLiteral("Step"))) {
        whole->setIsEntireProcessStep(true);
        setEntireProcessStep(whole);
    }
}

QImage WABProjectProcess::image() const
{
    return WABProjectPicture::storedPicture(*this, d->image);
}

void WABProjectProcess::setImage(const QImage &image)
{
    WABProjectPicture::setStoredPicture(*this, d->image, image);
}

WABProject *WABProjectProcess::project() const
{
    return qobject_cast<WABProject *>(objectForKey(QStringLiteral("project")));
}

void WABProjectProcess::setProject(WABProject *project)
{
    setObjectForKey(project, QStringLiteral("project"));
    ManagedObjectContext *context = managedObjectContext();
    if (project && context && isInserted() && project->persistentStore()) {
        context->assignObjectToPersistentStore(this, project->persistentStore());
        if (WABProjectStep *whole = entireProcessStep(); whole && whole->isInserted())
            context->assignObjectToPersistentStore(whole, project->persistentStore());
    }
    if (WABProjectStep *whole = entireProcessStep())
        whole->setProject(project);
    for (WABProjectStep *step : stepSet())
        step->setProject(project);
}

WABProjectStep *WABProjectProcess::entireProcessStep() const
{
    return qobject_cast<WABProjectStep *>(objectForKey(QStringLiteral("entireProcessStep")));
}

void WABProjectProcess::setEntireProcessStep(WABProjectStep *step)
{
    setObjectForKey(step, QStringLiteral("entireProcessStep"));
    if (step)
        step->setProject(project());
}

QList<WABProjectStep *> WABProjectProcess::stepSet() const
{
    QList<WABProjectStep *> steps;
    for (ManagedObject *object : objectsForKey(QStringLiteral("steps"))) {
        if (auto *step = qobject_cast<WABProjectStep *>(object))
            steps.append(step);
    }
    return steps;
}

void WABProjectProcess::addStepsObject(WABProjectStep *step)
{
    if (!step)
        return;
    addObject(step, QStringLiteral("steps"));
    step->setProject(project());
}

void WABProjectProcess::removeStepsObject(WABProjectStep *step)
{
    if (!step)
        return;
    removeObject(step, QStringLiteral("steps"));
    step->setProject(nullptr);
}

void WABProjectProcess::addSteps(const QList<WABProjectStep *> &steps)
{
    for (WABProjectStep *step : steps)
        addStepsObject(step);
}

void WABProjectProcess::removeSteps(const QList<WABProjectStep *> &steps)
{
    for (WABProjectStep *step : steps)
        removeStepsObject(step);
}

QList<WABProjectStep *> WABProjectProcess::orderedSteps() const
{
    return orderSteps(stepSet()).ordered;
}

WABProjectStep *WABProjectProcess::firstStep() const
{
    const QList<WABProjectStep *> steps = orderedSteps();
    return steps.isEmpty() ? nullptr : steps.first();
}

WABProjectStep *WABProjectProcess::lastStep() const
{
    const QList<WABProjectStep *> steps = orderedSteps();
    return steps.isEmpty() ? nullptr : steps.last();
}

bool WABProjectProcess::hasBrokenStepChain() const
{
    return !orderSteps(stepSet()).oneChain;
}

WABProjectProcess *WABProjectProcess::duplicateInManagedObjectContext(
    ManagedObjectContext *context, PersistentStore *store, bool replicateResources, bool newIdentity) const
{
    if (!context)
        return nullptr;
    auto *copy = context->insertNewObject<WABProjectProcess>(entity()->name());
    if (!copy)
        return nullptr;
    if (store)
        context->assignObjectToPersistentStore(copy, store);
    for (const char *key : { "domain", "imageData", "isDefaultProcess", "name", "textualDescription" }) {
        const QString name = QString::fromLatin1(key);
        copy->setValueForKey(valueForKey(name), name);
    }
    if (!newIdentity)
        copy->setUniqueId(uniqueId());
    if (WABProjectStep *given = copy->entireProcessStep())
        context->deleteObject(given);
    if (WABProjectStep *whole = entireProcessStep())
        copy->setEntireProcessStep(
            whole->duplicateInManagedObjectContext(context, store, replicateResources, newIdentity));
    WABProjectStep *previous = nullptr;
    for (WABProjectStep *step : orderedSteps()) {
        WABProjectStep *stepCopy
            = step->duplicateInManagedObjectContext(context, store, replicateResources, newIdentity);
        if (!stepCopy)
            continue;
        copy->addStepsObject(stepCopy);
        if (previous)
            stepCopy->setPrevious(previous);
        previous = stepCopy;
    }
    return copy;
}

void WABProjectProcess::willSave()
{
    // A template has no project to place its new steps: it does it itself.
    PersistentStore *store = persistentStore();
    ManagedObjectContext *context = managedObjectContext();
    if (!store || !context || isDeleted())
        return;
    QList<WABProjectStep *> steps = stepSet();
    if (WABProjectStep *whole = entireProcessStep())
        steps.append(whole);
    for (WABProjectStep *step : std::as_const(steps)) {
        if (step->isInserted() && !step->persistentStore())
            context->assignObjectToPersistentStore(step, store);
    }
}

bool WABProjectProcess::validateConsistency(ObjectStoreError *error)
{
    bool ok = true;
    const QList<WABProjectStep *> steps = stepSet();
    WABProjectStep *whole = entireProcessStep();
    if (std::any_of(
            steps.cbegin(), steps.cend(), [](WABProjectStep *step) { return step->isEntireProcessStep(); }))
        ok = failRule(error, kWABProcessErrorDomain,
            QStringLiteral("A process must have one and only entireProcess step, it is entireProcessStep!"));
    if (whole && steps.contains(whole))
        ok = failRule(error, kWABProcessErrorDomain,
            QStringLiteral("A process steps can't contain the entire process step!"));
    if (hasBrokenStepChain())
        ok = failRule(error, kWABProcessErrorDomain,
            QStringLiteral("The steps of a process must form one chain from its first step to its last!"));
    return ok;
}
