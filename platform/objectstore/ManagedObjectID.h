#pragma once

#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QUrl>

namespace platform {

// Identifies one object of a coordinator. A new object has a temporary ID
// until it is saved (or given a permanent one with obtainPermanentIDsForObjects);
// a permanent ID names the store by its UUID, so its URI form
//   x-coredata://<store uuid>/<Entity>/p<n>
// still resolves after the store is closed and opened again.
// IDs are plain values and may cross threads.
class ManagedObjectID
{
public:
    ManagedObjectID(); // the null ID
    ManagedObjectID(const ManagedObjectID &);
    ManagedObjectID &operator=(const ManagedObjectID &);
    ~ManagedObjectID();

    static ManagedObjectID temporaryID(const QString &entityName, const QString &rootEntityName);
    static ManagedObjectID permanentID(const QString &storeIdentifier, const QString &entityName,
                                       const QString &rootEntityName, qint64 primaryKey);

    bool isNull() const;
    bool isTemporaryID() const;
    QString entityName() const;
    QString rootEntityName() const;
    QString storeIdentifier() const; // empty while temporary
    qint64 primaryKey() const;       // 0 while temporary
    QUrl URIRepresentation() const;
    // URIRepresentation().toString(), made without parsing a URL per ID: the
    // part a store and an entity share is parsed once (lists ask it of
    // thousands of rows).
    QString URIString() const;

    // Same object: same store, table and key (or the same temporary ID).
    bool operator==(const ManagedObjectID &other) const;
    bool operator!=(const ManagedObjectID &other) const { return !(*this == other); }

private:
    friend class ManagedObjectContext;
    // Points a permanent ID at another key of its table, in place when it is
    // the only holder of its data: a fetch asks its table of objects about
    // each row with one such ID rather than a new one per row.
    void setPrimaryKey(qint64 primaryKey);

    friend size_t qHash(const ManagedObjectID &id, size_t seed);
    struct Data;
    QSharedDataPointer<Data> d;
};

size_t qHash(const ManagedObjectID &id, size_t seed = 0);

} // namespace platform

Q_DECLARE_METATYPE(platform::ManagedObjectID)
