#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>

class QObject;

namespace platform {

// Objects with keys of their own (managed objects, records) answer through
// this; plain QObjects answer through their Q_PROPERTYs and dynamic properties.
class KeyValueCodable
{
public:
    virtual ~KeyValueCodable() = default;
    virtual QVariant valueForKey(const QString &key) const = 0;
    virtual bool setValueForKey(const QVariant &value, const QString &key)
    {
        Q_UNUSED(value);
        Q_UNUSED(key);
        return false;
    }
};

// Values understood as objects with keys:
// - QVariantMap and QVariantHash: the entry of that key (setting needs the
//   map itself, so setValueForKey changes the QVariant in place);
// - QVariantList / QStringList: the value of the key for every element,
//   collected into a list (a to-many relationship);
// - a pointer to a QObject (QVariant::fromValue<QObject *>(o) or of any QObject
//   subclass): a KeyValueCodable subclass answers itself, any other QObject
//   through its property of that name (static or dynamic);
// - a holder registered with registerKeyValueHolder (std::shared_ptr<T>).
// The key "self" answers the object itself. A nil object or unknown key
// answers an empty QVariant.
//
// QObject pointers travel as QVariant::fromValue<QObject *>(object); a to-many
// relationship's value is a QVariantList of such, a to-one one such pointer.
QVariant valueForKey(const QVariant &object, const QString &key);

// "a.b.c": each key applied to the value of the previous one; through a
// to-many list the rest of the path is applied to every element and nested
// lists are flattened into one. A key beginning with "@" is a collection
// operator applied to the collection reached so far:
//   @count                          number of elements (of a nil: 0)
//   @sum.k @avg.k @min.k @max.k     over the values of k (nil elements skipped;
//                                   @sum of nothing is 0, @avg/@min/@max nil)
//   @unionOfObjects.k               the values of k, nils dropped
//   @distinctUnionOfObjects.k       the same without repeats (first kept)
// After @count/@sum/... nothing more of the path is read.
QVariant valueForKeyPath(const QVariant &object, const QString &keyPath);

// valueForKeyPath of each object, in order: what the path asks is worked
// out once for the whole list (a sort reads one key of thousands of
// objects).
QVariantList valuesForKeyPath(const QVariantList &objects, const QString &keyPath);

// Sets the key on a map or hash (in place), on a QObject property, on a
// KeyValueCodable. Answers whether the value was taken.
bool setValueForKey(QVariant &object, const QVariant &value, const QString &key);

// Follows all but the last key with valueForKeyPath and sets the last one.
// Maps along the path are changed in place inside the outer value.
bool setValueForKeyPath(QVariant &object, const QVariant &value, const QString &keyPath);

// What a registered holder type stands for.
struct KeyValueTarget
{
    QObject *object = nullptr;
    KeyValueCodable *codable = nullptr;
};

// Teaches valueForKey about a value type that holds an object (for instance
// std::shared_ptr<Record>). Registering a type twice replaces the first entry.
void registerKeyValueHolder(QMetaType type, std::function<KeyValueTarget(const QVariant &)> unwrap);

template<class T>
void registerSharedPointerKeyValueType()
{
    registerKeyValueHolder(QMetaType::fromType<std::shared_ptr<T>>(), [](const QVariant &value) {
        KeyValueTarget target;
        T *pointer = value.value<std::shared_ptr<T>>().get();
        if constexpr (std::is_base_of_v<QObject, T>)
            target.object = pointer;
        if constexpr (std::is_base_of_v<KeyValueCodable, T>)
            target.codable = pointer;
        return target;
    });
}

// The object a value stands for, when it stands for one (QObject pointer or
// registered holder); an empty target otherwise.
KeyValueTarget keyValueTarget(const QVariant &value);

// Whether the value is a collection that key paths go through (list kinds).
bool isKeyValueCollection(const QVariant &value);

} // namespace platform
