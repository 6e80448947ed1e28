#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <optional>

namespace platform {
class ManagedObject;
class ManagedObjectContext;
struct ObjectStoreError;
}

// Per-context caches of the communication records: the mirror rows of
// categories and projects, and the special person rows. Held as a child of
// the context, so a new store starts with empty caches.
class WCMKStoreCache : public QObject
{
    Q_OBJECT
public:
    static WCMKStoreCache *forContext(platform::ManagedObjectContext *context);

    std::optional<QHash<QString, QPointer<platform::ManagedObject>>> categories;
    std::optional<QHash<QString, QPointer<platform::ManagedObject>>> projects;
    QPointer<platform::ManagedObject> otherPerson;
    QPointer<platform::ManagedObject> mePerson;
    QPointer<platform::ManagedObject> otherEmailPerson;
    std::optional<QList<QPointer<platform::ManagedObject>>> meEmailPersons;

private:
    explicit WCMKStoreCache(QObject *parent) : QObject(parent) {}
};

namespace WCMKStore {
// Fetches the rows of an entity matching a predicate format with its
// arguments; *ok tells a failed fetch (logged as "<caller> error:...", and
// described in *problem, and the store's error in *failure) from an empty one.
QList<platform::ManagedObject *> fetch(platform::ManagedObjectContext *context, const QString &entity,
                                       const QString &format = {}, const QVariantList &arguments = {},
                                       bool *ok = nullptr, const QString &caller = {}, QString *problem = nullptr,
                                       platform::ObjectStoreError *failure = nullptr);
// Saves the context; a failure is logged with the caller's name, described
// in *problem (the store's error in *failure), and answers false.
bool save(platform::ManagedObjectContext *context, const QString &caller, QString *problem = nullptr,
          platform::ObjectStoreError *failure = nullptr);
QVariant objectVariant(QObject *object);
QVariantList objectList(const QList<platform::ManagedObject *> &objects);
QString newUniqueId();
// Sets the counter "<setKey>Count" of the row to the size of its set and announces it.
void syncSetCounter(platform::ManagedObject *row, const QString &setKey);
}
