#pragma once

#include "WABLinkProxy.h"

#include "platform/objectstore/ManagedObjectContext.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>

#include <memory>

namespace platform {
class EntityDescription;
class ManagedObject;
class ManagedObjectModel;
class PersistentStoreCoordinator;
struct ContextNotification;
} // namespace platform

class WABLinkedObject;

// The link store "Links.coredata": symmetric, many-to-many links between
// tasks, events and communication records, which live in three other stores.
// One entry per linked record, found by the record's unique id through an
// in-memory table; linked records are resolved from the URIs of their object
// IDs in the store that holds them. Deleting a record in its store removes
// its links. Main thread only.
class WABLinkManager : public QObject
{
    Q_OBJECT

public:
    // The contexts of the three record stores (any may be missing).
    struct RecordContexts
    {
        QPointer<platform::ManagedObjectContext> communications;
        QPointer<platform::ManagedObjectContext> tasks;
        QPointer<platform::ManagedObjectContext> events;
        // The program's: the communication store, and the stores of the task
        // and event models found by class name.
        static RecordContexts lookUp();
    };

    static WABLinkManager *sharedInstance();
    // Replaces the shared manager (tests); nullptr: a new one on next use.
    static void setSharedInstance(std::unique_ptr<WABLinkManager> manager);
    static QString defaultStorePath();

    // Opens (migrating if need be) the store at storePath.
    WABLinkManager(const QString &storePath, const RecordContexts &contexts, QObject *parent = nullptr);
    ~WABLinkManager() override;

    using Records = QList<platform::ManagedObject *>;

    // Linking a record to itself changes nothing and succeeds. The batch forms
    // stop at the first failure and save once.
    bool link(platform::ManagedObject *source, platform::ManagedObject *destination);
    bool link(platform::ManagedObject *source, const Records &destinations);
    bool linkObjects(const Records &sources, platform::ManagedObject *destination);
    bool linkObjects(const Records &sources, const Records &destinations);
    // Entries left without links are deleted.
    bool unlink(platform::ManagedObject *source, platform::ManagedObject *destination);
    bool unlink(platform::ManagedObject *source, const Records &destinations);
    bool unlinkObjects(const Records &sources, platform::ManagedObject *destination);
    bool unlinkObjects(const Records &sources, const Records &destinations);

    // The records linked to a record (each once); empty for nil or a deleted
    // record. Links whose record cannot be resolved are left out.
    Records objectsLinkedToObject(platform::ManagedObject *record);
    Records objectsLinkedToObjects(const Records &records);
    QSet<WABLinkProxy> proxiesLinkedToObject(platform::ManagedObject *record);
    QSet<WABLinkProxy> proxiesLinkedToObjects(const Records &records);

    // A URI as a string or URL; nothing for nil or a URI no store resolves.
    platform::ManagedObject *objectForURIRepresentation(const QVariant &uri);
    // One element per resolved URI, in order; with markers, nullptr stands
    // for each URI that did not resolve.
    Records objectsForURIRepresentations(const QVariantList &uris, bool withNotFoundMarkers = false);
    WABLinkProxy proxyForURIRepresentation(const QVariant &uri);
    QList<WABLinkProxy> proxiesForURIRepresentations(const QVariantList &uris);

    // 1 task, 16 event, 8 communication; nil for any other entity.
    QVariant typeForEntity(const platform::EntityDescription *entity) const;

    // Unique id -> entry; built on first use from every stored entry.
    const QHash<QString, WABLinkedObject *> &uidToLinkedObject();

    bool save();
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    platform::ManagedObjectContext *managedObjectContext() const; // nullptr when the store could not open
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;

    // Removes the entries of records deleted by a save of a record store.
    void externalMocsDidSave(const platform::ContextNotification &notification);

    // The same operations for callers that find the manager by class name.
    Q_INVOKABLE QVariantList objectsLinkedToObject(QObject *record);
    Q_INVOKABLE QVariantList objectsLinkedToObjects(const QVariantList &records);
    Q_INVOKABLE QVariantList proxiesLinkedToObject(QObject *record);
    Q_INVOKABLE bool link(QObject *source, QObject *destination);
    Q_INVOKABLE bool link(QObject *source, const QVariantList &destinations);
    Q_INVOKABLE bool linkObjects(const QVariantList &sources, QObject *destination);
    Q_INVOKABLE bool unlink(QObject *source, const QVariantList &destinations);
    // An unresolved URI gives the marker when it is valid, else nothing.
    Q_INVOKABLE QVariantList objectsForURIRepresentations(const QVariantList &uris, const QVariant &notFoundMarker);
    Q_INVOKABLE QVariantList proxiesForURIRepresentations(const QVariantList &uris, const QVariant &notFoundMarker);

signals:
    // Links were made or removed (also those of deleted records): every
    // view listing links shows them again.
    void linksChanged();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
