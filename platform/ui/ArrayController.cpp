#include "platform/ui/ArrayController.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace platform {

struct ArrayControllerPrivate
{
    QVariantList content;
    QVariantList arranged;
    QList<SortDescriptor> sortDescriptors;
    Predicate filter;
    QList<qsizetype> selection; // sorted, unique, in range
    bool avoidsEmptySelection = true;
    bool preservesSelection = true;
    bool selectsInsertedObjects = true;
    bool clearsFilterOnInsertion = true;
    QPointer<ManagedObjectContext> context;
    QString entityName;
    Predicate fetchPredicate;
    int fetchLimit = 0;
    QStringList propertiesToFetch;
    bool fetchPending = false;
};

namespace {

QList<qsizetype> normalized(QList<qsizetype> indexes, qsizetype count)
{
    indexes.removeIf([count](qsizetype i) { return i < 0 || i >= count; });
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

} // namespace

ArrayController::ArrayController(QObject *parent)
    : QObject(parent), d(std::make_unique<ArrayControllerPrivate>())
{
}

ArrayController::~ArrayController() = default;

QVariantList ArrayController::content() const { return d->content; }

void ArrayController::setContent(const QVariantList &content)
{
    const QVariantList keep = d->preservesSelection ? selectedObjects() : QVariantList();
    const qsizetype former = selectionIndex();
    d->content = content;
    Q_EMIT contentChanged();
    Q_EMIT valueChanged(QStringLiteral("content"));
    arrange(keep, former);
}

QVariantList ArrayController::arrangedObjects() const { return d->arranged; }
qsizetype ArrayController::count() const { return d->arranged.size(); }

QVariant ArrayController::arrangedObjectAt(qsizetype index) const
{
    return index >= 0 && index < d->arranged.size() ? d->arranged.at(index) : QVariant();
}

qsizetype ArrayController::indexOfArrangedObject(const QVariant &object) const
{
    return d->arranged.indexOf(object);
}

QList<SortDescriptor> ArrayController::sortDescriptors() const { return d->sortDescriptors; }

void ArrayController::setSortDescriptors(const QList<SortDescriptor> &descriptors)
{
    d->sortDescriptors = descriptors;
    Q_EMIT valueChanged(QStringLiteral("sortDescriptors"));
    rearrangeObjects();
}

Predicate ArrayController::filterPredicate() const { return d->filter; }

void ArrayController::setFilterPredicate(const Predicate &predicate)
{
    d->filter = predicate;
    Q_EMIT valueChanged(QStringLiteral("filterPredicate"));
    rearrangeObjects();
}

void ArrayController::rearrangeObjects()
{
    arrange(d->preservesSelection ? selectedObjects() : QVariantList(), selectionIndex());
}

void ArrayController::arrange(const QVariantList &keepSelected, qsizetype formerFirstIndex)
{
    const QVariantList formerSelected = selectedObjects();
    const QList<qsizetype> formerIndexes = d->selection;

    QVariantList arranged;
    if (d->filter.isValid()) {
        for (const QVariant &object : std::as_const(d->content))
            if (d->filter.evaluateWithObject(object))
                arranged.append(object);
    } else {
        arranged = d->content;
    }
    if (!d->sortDescriptors.isEmpty())
        arranged = sortObjects(arranged, d->sortDescriptors);
    d->arranged = arranged;

    QList<qsizetype> indexes;
    for (const QVariant &object : keepSelected) {
        const qsizetype index = d->arranged.indexOf(object);
        if (index >= 0)
            indexes.append(index);
    }
    indexes = normalized(indexes, d->arranged.size());
    if (indexes.isEmpty() && d->avoidsEmptySelection && !d->arranged.isEmpty())
        indexes.append(std::clamp<qsizetype>(formerFirstIndex, 0, d->arranged.size() - 1));
    d->selection = indexes;

    announceArrangement();
    if (d->selection != formerIndexes || selectedObjects() != formerSelected)
        announceSelection();
}

QVariantList ArrayController::sortObjects(const QVariantList &objects, const QList<SortDescriptor> &descriptors) const
{
    return SortDescriptor::sortedArray(objects, descriptors);
}

void ArrayController::announceArrangement()
{
    Q_EMIT arrangedObjectsChanged();
    Q_EMIT valueChanged(QStringLiteral("arrangedObjects"));
    Q_EMIT valueChanged(QStringLiteral("canSelectNext"));
    Q_EMIT valueChanged(QStringLiteral("canSelectPrevious"));
}

void ArrayController::announceSelection()
{
    Q_EMIT selectionChanged();
    for (const char *key : {"selectionIndexes", "selectionIndex", "selectedObjects", "selection",
                            "canSelectNext", "canSelectPrevious", "canRemove"})
        Q_EMIT valueChanged(QString::fromLatin1(key));
}

QList<qsizetype> ArrayController::selectionIndexes() const { return d->selection; }

bool ArrayController::applySelection(QList<qsizetype> indexes, bool announce)
{
    indexes = normalized(indexes, d->arranged.size());
    if (indexes.isEmpty() && d->avoidsEmptySelection && !d->arranged.isEmpty())
        return false;
    if (indexes == d->selection)
        return false;
    d->selection = indexes;
    if (announce)
        announceSelection();
    return true;
}

bool ArrayController::setSelectionIndexes(const QList<qsizetype> &indexes)
{
    return applySelection(indexes);
}

qsizetype ArrayController::selectionIndex() const
{
    return d->selection.isEmpty() ? -1 : d->selection.first();
}

bool ArrayController::setSelectionIndex(qsizetype index)
{
    return applySelection(index < 0 ? QList<qsizetype>() : QList<qsizetype>{index});
}

QVariantList ArrayController::selectedObjects() const
{
    QVariantList objects;
    for (qsizetype index : std::as_const(d->selection))
        objects.append(d->arranged.at(index));
    return objects;
}

bool ArrayController::setSelectedObjects(const QVariantList &objects)
{
    QList<qsizetype> indexes;
    for (const QVariant &object : objects) {
        const qsizetype index = d->arranged.indexOf(object);
        if (index >= 0)
            indexes.append(index);
    }
    return applySelection(indexes);
}

bool ArrayController::addSelectionIndexes(const QList<qsizetype> &indexes)
{
    return applySelection(d->selection + indexes);
}

bool ArrayController::removeSelectionIndexes(const QList<qsizetype> &indexes)
{
    QList<qsizetype> remaining = d->selection;
    remaining.removeIf([&indexes](qsizetype i) { return indexes.contains(i); });
    return applySelection(remaining);
}

void ArrayController::clearSelection()
{
    applySelection({});
}

bool ArrayController::canSelectNext() const
{
    return selectionIndex() < count() - 1;
}

bool ArrayController::canSelectPrevious() const
{
    return selectionIndex() > 0;
}

void ArrayController::selectNext()
{
    if (canSelectNext())
        setSelectionIndex(selectionIndex() + 1);
}

void ArrayController::selectPrevious()
{
    if (canSelectPrevious())
        setSelectionIndex(selectionIndex() - 1);
}

void ArrayController::addObject(const QVariant &object)
{
    addObjects({object});
}

void ArrayController::addObjects(const QVariantList &objects)
{
    if (objects.isEmpty())
        return;
    if (d->clearsFilterOnInsertion && d->filter.isValid()) {
        d->filter = Predicate();
        Q_EMIT valueChanged(QStringLiteral("filterPredicate"));
    }
    const QVariantList keep = d->selectsInsertedObjects ? objects : selectedObjects();
    const qsizetype former = selectionIndex();
    d->content.append(objects);
    Q_EMIT contentChanged();
    Q_EMIT valueChanged(QStringLiteral("content"));
    arrange(keep, former);
}

void ArrayController::insertObjectAtArrangedObjectIndex(const QVariant &object, qsizetype index)
{
    if (d->clearsFilterOnInsertion && d->filter.isValid()) {
        d->filter = Predicate();
        Q_EMIT valueChanged(QStringLiteral("filterPredicate"));
    }
    index = std::clamp<qsizetype>(index, 0, d->arranged.size());
    // The content position of the arranged object it goes before.
    const qsizetype at = index < d->arranged.size() ? d->content.indexOf(d->arranged.at(index))
                                                    : d->content.size();
    const QVariantList keep = d->selectsInsertedObjects ? QVariantList{object} : selectedObjects();
    d->content.insert(at < 0 ? d->content.size() : at, object);
    Q_EMIT contentChanged();
    Q_EMIT valueChanged(QStringLiteral("content"));
    arrange(keep, index);
}

void ArrayController::removeObject(const QVariant &object)
{
    removeObjects({object});
}

void ArrayController::removeObjects(const QVariantList &objects)
{
    QVariantList keep = selectedObjects();
    keep.removeIf([&objects](const QVariant &o) { return objects.contains(o); });
    const qsizetype former = selectionIndex();
    const qsizetype removed = d->content.removeIf([&objects](const QVariant &o) { return objects.contains(o); });
    if (removed == 0)
        return;
    Q_EMIT contentChanged();
    Q_EMIT valueChanged(QStringLiteral("content"));
    arrange(keep, former);
}

void ArrayController::removeObjectAtArrangedObjectIndex(qsizetype index)
{
    if (index >= 0 && index < d->arranged.size())
        removeObject(d->arranged.at(index));
}

bool ArrayController::canRemove() const { return !d->selection.isEmpty(); }

void ArrayController::removeSelectedObjects()
{
    removeObjects(selectedObjects());
}

bool ArrayController::avoidsEmptySelection() const { return d->avoidsEmptySelection; }

void ArrayController::setAvoidsEmptySelection(bool avoids)
{
    d->avoidsEmptySelection = avoids;
    if (avoids && d->selection.isEmpty() && !d->arranged.isEmpty()) {
        d->selection = {0};
        announceSelection();
    }
}

bool ArrayController::preservesSelection() const { return d->preservesSelection; }
void ArrayController::setPreservesSelection(bool preserves) { d->preservesSelection = preserves; }
bool ArrayController::selectsInsertedObjects() const { return d->selectsInsertedObjects; }
void ArrayController::setSelectsInsertedObjects(bool selects) { d->selectsInsertedObjects = selects; }
bool ArrayController::clearsFilterPredicateOnInsertion() const { return d->clearsFilterOnInsertion; }
void ArrayController::setClearsFilterPredicateOnInsertion(bool clears) { d->clearsFilterOnInsertion = clears; }

ManagedObjectContext *ArrayController::managedObjectContext() const { return d->context; }
void ArrayController::setManagedObjectContext(ManagedObjectContext *context) { d->context = context; }
QString ArrayController::entityName() const { return d->entityName; }
void ArrayController::setEntityName(const QString &entityName) { d->entityName = entityName; }
Predicate ArrayController::fetchPredicate() const { return d->fetchPredicate; }
void ArrayController::setFetchPredicate(const Predicate &predicate) { d->fetchPredicate = predicate; }
int ArrayController::fetchLimit() const { return d->fetchLimit; }
void ArrayController::setFetchLimit(int limit) { d->fetchLimit = std::max(0, limit); }
QStringList ArrayController::propertiesToFetch() const { return d->propertiesToFetch; }
void ArrayController::setPropertiesToFetch(const QStringList &names) { d->propertiesToFetch = names; }

FetchRequest ArrayController::defaultFetchRequest() const
{
    FetchRequest request(d->entityName, d->fetchPredicate);
    request.sortDescriptors = d->sortDescriptors;
    request.fetchLimit = d->fetchLimit;
    request.propertiesToFetch = d->propertiesToFetch;
    return request;
}

bool ArrayController::fetch()
{
    if (!d->context || d->entityName.isEmpty())
        return false;
    if (!d->fetchPending) {
        d->fetchPending = true;
        QTimer::singleShot(0, this, &ArrayController::runPendingFetch);
    }
    return true;
}

bool ArrayController::isFetchPending() const { return d->fetchPending; }

void ArrayController::runPendingFetch()
{
    if (!d->fetchPending)
        return;
    d->fetchPending = false;
    if (!d->context || d->entityName.isEmpty())
        return;
    ObjectStoreError error;
    if (!fetchWithRequest(defaultFetchRequest(), false, &error)) {
        log(QStringLiteral("%1 error during fetch: %2").arg(QString::fromLatin1(metaObject()->className()),
                                                           error.description()));
        Q_EMIT fetchFailed(error.description());
    }
}

bool ArrayController::fetchWithRequest(const FetchRequest &request, bool merge, ObjectStoreError *error)
{
    if (!d->context)
        return setError(error, ObjectStoreError::InvalidFetch,
                        QStringLiteral("The array controller has no managed object context."));
    ObjectStoreError failure;
    const QVariantList fetched = d->context->executeFetchRequestResults(request, &failure);
    if (failure.isError()) {
        if (error)
            *error = failure;
        return false;
    }
    if (!merge) {
        setContent(fetched);
        return true;
    }
    QVariantList merged = d->content;
    for (const QVariant &object : fetched)
        if (!merged.contains(object))
            merged.append(object);
    setContent(merged);
    return true;
}

QVariant ArrayController::valueForKey(const QString &key) const
{
    if (key == QLatin1String("content"))
        return d->content;
    if (key == QLatin1String("arrangedObjects"))
        return d->arranged;
    if (key == QLatin1String("selectedObjects"))
        return selectedObjects();
    if (key == QLatin1String("selection"))
        return d->selection.size() == 1 ? d->arranged.at(d->selection.first()) : QVariant();
    if (key == QLatin1String("selectionIndex"))
        return qlonglong(selectionIndex());
    if (key == QLatin1String("selectionIndexes")) {
        QVariantList indexes;
        for (qsizetype index : std::as_const(d->selection))
            indexes.append(qlonglong(index));
        return indexes;
    }
    if (key == QLatin1String("canSelectNext"))
        return canSelectNext();
    if (key == QLatin1String("canSelectPrevious"))
        return canSelectPrevious();
    if (key == QLatin1String("canRemove"))
        return canRemove();
    return QVariant();
}

bool ArrayController::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == QLatin1String("content")) {
        setContent(value.toList());
        return true;
    }
    if (key == QLatin1String("selectedObjects")) {
        setSelectedObjects(value.toList());
        return true;
    }
    if (key == QLatin1String("selectionIndex")) {
        setSelectionIndex(value.isValid() ? value.toLongLong() : -1);
        return true;
    }
    if (key == QLatin1String("selectionIndexes")) {
        QList<qsizetype> indexes;
        for (const QVariant &index : value.toList())
            indexes.append(index.toLongLong());
        setSelectionIndexes(indexes);
        return true;
    }
    return false;
}

} // namespace platform
