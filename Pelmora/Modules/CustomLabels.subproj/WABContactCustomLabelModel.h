#pragma once

#include "WABKLabelDataSource.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {
class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStore;
class PersistentStoreCoordinator;
}

// The labels users typed for multi-value properties and chose to keep, per
// property, in "ContactCustomLabel.coredata" (an object store of its own:
// "Property" rows with "property" and their "labels", "Label" rows with
// "label"), so that every later label menu offers them again.
class WABContactCustomLabelModel : public QObject, public WABKLabelDataSource
{
    Q_OBJECT

public:
    static WABContactCustomLabelModel *sharedInstance();
    // Replaces the shared store (tests); nullptr makes a new one on next use.
    static void setSharedInstance(std::unique_ptr<WABContactCustomLabelModel> model);
    static QString defaultStorePath();

    explicit WABContactCustomLabelModel(const QString &storePath, QObject *parent = nullptr);
    ~WABContactCustomLabelModel() override;

    // The labels kept for a property, sorted without regard to case;
    // nothing when the property has no row.
    std::optional<QStringList> labels(const QString &property) const;
    // The same, empty when none (the label menus' form).
    QStringList labelsForProperty(const QString &property) const override;
    // Keeps a label for a property (once) and saves.
    void addLabel(const QString &label, const QString &property) override;

    static std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel();
    platform::ManagedObjectContext *managedObjectContext() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;
    // The store the file opened as (a store in memory when the file could
    // not be opened and one stands in); null when there is none.
    platform::PersistentStore *primaryStore() const;
    bool hasStore() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
