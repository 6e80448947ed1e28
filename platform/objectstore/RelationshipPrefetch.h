#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class ManagedObject;
class ManagedObjectContext;

// Resolves the to-one relationship of every object, reading the objects it
// leads to that are not in memory yet (or still faults) with one query per
// store instead of one per object as each is first used. Objects of another
// context or without that to-one relationship are passed over. The context's
// thread only. With `attributes` named, the objects read are read with those
// alone (the others are read for all of them at once when one is first
// used, as after a fetch with propertiesToFetch): for a caller that looks at
// a few attributes of many destinations.
void prefetchToOneRelationship(ManagedObjectContext *context, const QList<ManagedObject *> &objects,
                               const QString &relationshipName, const QStringList &attributes = {});

// The same for a to-many relationship: the relationship of every object not
// loaded yet is read with one query per store and entity, then the objects it
// leads to that are still faults with one more.
void prefetchToManyRelationship(ManagedObjectContext *context, const QList<ManagedObject *> &objects,
                                const QString &relationshipName);

// The objects the to-many relationship of any of the objects leads to, each
// once and in no set order: the union of their objectsForKey (deleted
// objects left out), read without loading each object's relationship. The
// relationships not in memory yet are read with one query per store and
// entity, then the objects reached that are still faults with one more; a
// relationship loaded (or of an object never saved, or of another context)
// is read where it is. Objects without that to-many are passed over. The
// context's thread only. With `attributes` named, the objects read are read
// with those alone, as prefetchToOneRelationship() reads them.
QList<ManagedObject *> toManyDestinations(ManagedObjectContext *context, const QList<ManagedObject *> &objects,
                                          const QString &relationshipName, const QStringList &attributes = {});

} // namespace platform
