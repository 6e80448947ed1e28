#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {
class ManagedObjectContext;
class ManagedObject;
class ManagedObjectModel;
class PersistentStore;
class PersistentStoreCoordinator;
}

// The user's own names for task and event types ("Expo" under the all-day
// type): one object store, "CalendarCustomType.coredata", with a row per
// built-in type token ("TypeProperty") and its labels ("TypeLabel"). Found by
// name as "WABCalendarCustomTypeModel".
class WABCalendarCustomTypeModel : public QObject
{
    Q_OBJECT

public:
    static constexpr unsigned currentVersion = 3;
    static constexpr const char *versionKey = "com.norvale.CalendarCustomType.version";
    static constexpr const char *changedNotification = "WABCalendarCustomTypeModelChanged";

    static WABCalendarCustomTypeModel *sharedInstance();
    // The store file of the shared instance.
    static QString defaultStorePath();

    // Opens (or creates) the store at path; a store of an older version is
    // migrated first, keeping its labels.
    explicit WABCalendarCustomTypeModel(const QString &path, QObject *parent = nullptr);
    ~WABCalendarCustomTypeModel() override;

    bool isOpen() const;
    // The parts of the store's stack; the store is null when it could not be
    // opened.
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;
    platform::ManagedObjectContext *managedObjectContext() const;
    platform::PersistentStore *primaryStore() const;

    // The labels under a token, sorted case-insensitively; empty (null list)
    // when the token never had a label.
    Q_INVOKABLE QStringList labelsForProperty(const QString &token) const;
    // Adds label under token unless it is there already (exact comparison);
    // saves and posts the changed notification in every case.
    Q_INVOKABLE void addLabel(const QString &label, const QString &token);
    Q_INVOKABLE void resetDefaultLabels();

    // Every label object, and the token a label object belongs to.
    QList<platform::ManagedObject *> allLabels() const;
    static QString tokenOfLabel(const platform::ManagedObject *label);
    // Deletes label objects (without saving).
    void deleteLabels(const QList<platform::ManagedObject *> &labels);
    // Saves pending changes; false on failure, reported with the alert and
    // the log line `failure` (its "%1" the error) when one is given, else
    // the store's own line.
    bool save(const QString &failure = {});
    bool hasUnsavedChanges() const;

    // The five labels a new store starts with: (label, token).
    static QList<std::pair<QString, QString>> defaultLabels();

Q_SIGNALS:
    void changed();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
