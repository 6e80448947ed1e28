#pragma once

// Internal to the object store.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

class ChangeList;
class EntityDescription;
class ManagedObject;
class Predicate;

// The inserted and updated objects of a context by the value of an
// attribute, so that a fetch for "attribute == constant" finds the unsaved
// objects it may answer without testing every one: an import that looks each
// record up before inserting the next would otherwise cost the square of its
// size.
//
// Each attribute is indexed from the first fetch that asks for it (per root
// entity and attribute name) and kept up from then on: objects joining a
// change list or changing a value are noted (touch) and filed again at the
// next look-up. An entry may outlive the reason it was made (the object was
// saved, rolled back or is gone): look-ups answer candidates, which the
// fetch tests as it tested every changed object before. Every inserted or
// updated object whose value equals the constant is among them.
class UnsavedObjectIndex
{
public:
    // A value as equality compares it: text, or a whole number (booleans
    // and whole doubles included). Values of other kinds are not indexed:
    // none of them equals a value that is.
    struct Key
    {
        enum Kind : quint8 { Text, Number } kind = Number;
        qint64 number = 0;
        QString text;

        static std::optional<Key> of(const QVariant &value);
        friend bool operator==(const Key &a, const Key &b)
        {
            return a.kind == b.kind && a.number == b.number && a.text == b.text;
        }
        friend size_t qHash(const Key &key, size_t seed)
        {
            return key.kind == Text ? ::qHash(key.text, seed) : ::qHash(key.number, seed);
        }
    };

    // The one comparison of the predicate (alone, or one of the terms of an
    // AND) that an index answers: a plain equality of an attribute of the
    // entity with a constant that has a key. Text comparisons first: they
    // narrow most.
    struct Lookup
    {
        QString attribute;
        Key key;
    };
    static std::optional<Lookup> lookupFor(const Predicate &predicate, const EntityDescription *entity);

    // Whether any attribute is indexed: until then nothing needs noting.
    bool isActive() const { return !m_tables.isEmpty(); }
    // The object joined the inserted or updated objects, or changed a value.
    void touch(ManagedObject *object);
    // The object is being destroyed.
    void remove(ManagedObject *object);
    void clear();

    // The inserted and updated objects (of any entity under the root) that
    // may hold the key, in no particular order; builds the attribute's index
    // from the change lists on its first use.
    QList<ManagedObject *> candidates(const EntityDescription *root, const Lookup &lookup,
                                      const ChangeList &inserted, const ChangeList &updated);

private:
    struct Table
    {
        QHash<Key, QSet<ManagedObject *>> objects;
        QHash<ManagedObject *, Key> keyOf; // where each object is filed
    };
    // Files the object in the table anew, under its current value.
    static void file(Table &table, const QString &attribute, ManagedObject *object);
    void fileTouched();

    QHash<std::pair<const EntityDescription *, QString>, Table> m_tables;
    QList<ManagedObject *> m_touched; // each marked by ManagedObjectPrivate::indexTouched
};

} // namespace platform
