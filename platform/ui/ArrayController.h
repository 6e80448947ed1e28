#pragma once

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/Predicate.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/objectstore/FetchRequest.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <memory>

namespace platform {

class ManagedObjectContext;
struct ArrayControllerPrivate;
struct ObjectStoreError;

// Holds a list of objects (content) and presents it filtered by a predicate
// and ordered by sort descriptors (arranged objects), with a selection of
// arranged objects that it keeps across rearranging.
//
// Objects are QVariants as key-value coding reads them (QObject pointers,
// maps, holders). Equality of objects is QVariant equality (pointer identity
// for QObjects).
//
// Every change is announced by a specific signal and by valueChanged(key)
// with the key a binding reads ("content", "arrangedObjects",
// "selectionIndexes", "selectionIndex", "selectedObjects", "selection",
// "canSelectNext", "canSelectPrevious", "canRemove", "sortDescriptors",
// "filterPredicate"), so a Binder on "arrangedObjects.name" or
// "selection.name" follows it.
//
// Through key-value coding the controller answers those keys;
// "selection" is the one selected object (nil when none or several).
//
// Given a managed object context and an entity name, the controller fetches
// its content itself: fetch() asks for a fetch on the next pass of the event
// loop (several asks make one fetch), fetchWithRequest() runs one at once.
// The fetched objects become the content through setContent(), which
// subclasses may override to watch or refuse content.
class ArrayController : public QObject, public KeyValueCodable
{
    Q_OBJECT

public:
    explicit ArrayController(QObject *parent = nullptr);
    ~ArrayController() override;

    QVariantList content() const;
    virtual void setContent(const QVariantList &content);

    QVariantList arrangedObjects() const;
    qsizetype count() const; // of arranged objects
    QVariant arrangedObjectAt(qsizetype index) const;
    // Index among the arranged objects; -1 when absent.
    qsizetype indexOfArrangedObject(const QVariant &object) const;

    QList<SortDescriptor> sortDescriptors() const;
    void setSortDescriptors(const QList<SortDescriptor> &descriptors);
    // An invalid predicate lets every object through.
    Predicate filterPredicate() const;
    void setFilterPredicate(const Predicate &predicate);
    // Arranges the content again (after the objects' values changed).
    void rearrangeObjects();

    // Selection, as sorted indexes of arranged objects.
    QList<qsizetype> selectionIndexes() const;
    // Out-of-range indexes are dropped; answers whether the selection changed.
    bool setSelectionIndexes(const QList<qsizetype> &indexes);
    // The first selected index; -1 when nothing is selected.
    qsizetype selectionIndex() const;
    bool setSelectionIndex(qsizetype index);
    QVariantList selectedObjects() const;
    bool setSelectedObjects(const QVariantList &objects);
    bool addSelectionIndexes(const QList<qsizetype> &indexes);
    bool removeSelectionIndexes(const QList<qsizetype> &indexes);
    void clearSelection();

    // Next and previous move a single selection one arranged object on.
    bool canSelectNext() const;
    bool canSelectPrevious() const;
    void selectNext();
    void selectPrevious();

    // Adding puts the object at the end of the content (and clears the filter
    // first when clearsFilterPredicateOnInsertion); inserting puts it at an
    // arranged index. Both select it when selectsInsertedObjects.
    void addObject(const QVariant &object);
    void addObjects(const QVariantList &objects);
    void insertObjectAtArrangedObjectIndex(const QVariant &object, qsizetype index);
    // Removes every equal object from the content.
    void removeObject(const QVariant &object);
    void removeObjects(const QVariantList &objects);
    void removeObjectAtArrangedObjectIndex(qsizetype index);
    bool canRemove() const; // something is selected
    void removeSelectedObjects();

    // A selection that would become empty takes the nearest arranged object
    // instead (default true).
    bool avoidsEmptySelection() const;
    void setAvoidsEmptySelection(bool avoids);
    // Rearranging keeps the selected objects selected (default true).
    bool preservesSelection() const;
    void setPreservesSelection(bool preserves);
    bool selectsInsertedObjects() const; // default true
    void setSelectsInsertedObjects(bool selects);
    bool clearsFilterPredicateOnInsertion() const; // default true
    void setClearsFilterPredicateOnInsertion(bool clears);

    // Fetching from a context. The context is not owned; a destroyed one
    // counts as none.
    ManagedObjectContext *managedObjectContext() const;
    void setManagedObjectContext(ManagedObjectContext *context);
    QString entityName() const;
    void setEntityName(const QString &entityName);
    // Which objects a fetch answers; an invalid predicate answers all.
    Predicate fetchPredicate() const;
    virtual void setFetchPredicate(const Predicate &predicate);
    int fetchLimit() const; // 0: no limit
    void setFetchLimit(int limit);
    // The attributes a fetch reads at once (see
    // FetchRequest::propertiesToFetch); empty: every one.
    QStringList propertiesToFetch() const;
    void setPropertiesToFetch(const QStringList &names);
    // A request for the entity with the fetch predicate, the sort
    // descriptors, the fetch limit and the properties to fetch.
    FetchRequest defaultFetchRequest() const;

    // Asks for a fetch on the next pass of the event loop. Answers false when
    // none can be made (no context or no entity name) and nothing is asked.
    virtual bool fetch();
    bool isFetchPending() const;
    // Runs the request now and makes its objects the content (merge keeps
    // the current content and adds the fetched objects it lacks). On
    // failure the content stays, *error is set and false comes back.
    virtual bool fetchWithRequest(const FetchRequest &request, bool merge, ObjectStoreError *error);

    // Key-value coding of the controller itself.
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

Q_SIGNALS:
    void contentChanged();
    void arrangedObjectsChanged();
    void selectionChanged();
    void valueChanged(const QString &key);
    // A deferred fetch failed; the content stayed.
    void fetchFailed(const QString &message);

protected:
    // The filtered objects in the order of the descriptors (a stable sort by
    // their values); subclasses whose keys order otherwise sort here.
    virtual QVariantList sortObjects(const QVariantList &objects, const QList<SortDescriptor> &descriptors) const;

private:
    void arrange(const QVariantList &keepSelected, qsizetype formerFirstIndex);
    bool applySelection(QList<qsizetype> indexes, bool announce = true);
    void announceSelection();
    void announceArrangement();
    void runPendingFetch();

    std::unique_ptr<ArrayControllerPrivate> d;
};

} // namespace platform
