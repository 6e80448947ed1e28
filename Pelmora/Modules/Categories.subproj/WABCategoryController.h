#pragma once

#include "WABCategory.h"
#include "WABCategoryShared.h"
#include "WABCategorySorter.h"

#include "WBRKCategoryLookup.h"
#include "WCLKCategoryController.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {
class ArrayController;
class ManagedObjectContext;
class PersistentStoreCoordinator;
class UserDefaults;
class ValueTransformer;
struct ContextNotification;
struct ObjectStoreError;
}

class WABCategoryArrayController;
class WABLabelController;
struct WABCategoryControllerPrivate;


// The category store: every category of "Categories.coredata" in memory by
// unique id, lookups that always answer (nil and unknown ids give "No
// Category", unique id "0"), the categories allowed per record kind in the
// user's order, and the notifications "WABLabelWillChangeNotification"
// (before each save) and "WABLabelChangedNotification" (after a save that
// changed categories, and after the order changed).
//
// The program reaches the one store through sharedInstance() (registered by
// class name, so libraries and plug-ins find it without linking it). The
// calendar views ask it for the colours of their bars.
class WABCategoryController : public QObject, public WCLKCategoryController
{
    Q_OBJECT

public:
    static inline const QString willChangeNotification = QStringLiteral("WABLabelWillChangeNotification");
    static inline const QString didChangeNotification = QStringLiteral("WABLabelChangedNotification");
    static inline const QString sorterDefaultsKey = QStringLiteral("WABCategoryControllerSortDescriptor");

    struct Options
    {
        QString storePath;      // the store file; "Categories.coredata" of the support folder when empty
        QString labelFolder;    // where the old labels live; the store's folder when empty
        platform::UserDefaults *defaults = nullptr; // the standard defaults when null
        bool createsStore = true; // false: a missing store gives no controller (the helper)
        // Gives records the categories of their old labels, after the first
        // start made categories from them.
        std::function<void(WABCategoryController &, const WABLabelController &)> upgradeRecords;
    };

    // The process-wide store (made on first call; nullptr only when the
    // store is missing and may not be created here).
    static WABCategoryController *sharedInstance();
    // The shared store's categories as the task and event writers look
    // them up: name and colour code by unique id.
    static WBRKCategoryLookup calendarLookup();
    // Replaces the shared store (tests); nullptr makes a new one on next use.
    static void setSharedInstance(std::unique_ptr<WABCategoryController> controller);
    static QString defaultStorePath();
    // What the shared store is opened with (the program adds its record
    // upgrade before first use).
    static Options &sharedOptions();

    // A store of its own (tests, the helper): nullptr when the file is
    // missing and createsStore is false.
    static std::unique_ptr<WABCategoryController> open(const Options &options);
    ~WABCategoryController() override;

    platform::ManagedObjectContext *managedObjectContext() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;
    QString storePath() const;
    // True when the store could not be opened and an in-memory one with
    // "No Category" stands in (nothing is kept after the program quits).
    bool isFallbackStore() const;
    QString openError() const;

    // Lookups (the cache only, never the store).
    QList<WABCategory *> categories() const;
    WABCategory *noneCategory() const;
    WABCategory *categoryForUniqueId(const QString &uniqueId) const;
    WABCategory *categoryForUniqueId(const QString &uniqueId, qint16 type) const;
    QList<WABCategory *> categoriesForUniqueIds(const QStringList &uniqueIds, bool ignoreNotFound = false) const;
    // Every found category without the type is replaced in place by "No
    // Category" (not sorted again).
    QList<WABCategory *> categoriesForUniqueIdsContainingType(const QStringList &uniqueIds, qint16 type,
                                                              bool ignoreNotFound = false) const;
    bool categoryExistsForUniqueId(const QString &uniqueId) const;
    bool containsNonExistingCategoriesForUniqueIds(const QStringList &uniqueIds, qint16 type) const;
    QList<WABCategory *> categoriesContainingType(qint16 type, bool sort = false) const;
    QList<WABCategory *> categoriesMatchingType(qint16 type) const;
    // The choices of a record pane's category pop-up: the categories of the
    // type, in the user's order; none without a store.
    static QList<QObject *> menuChoices(qint16 type);
    // The category a menu item stands for (its represented object or its
    // data: a category record or an id); empty for none.
    static QString categoryIdOfItem(const QObject *sender);

    // The calendar views' questions; "No Category" and unknown ids have no
    // colour and no name.
    QColor colorForCategoryId(const QString &uniqueId) const override;
    QString nameForCategoryId(const QString &uniqueId) const override;
    QString noneCategoryName() const override;
    QColor noneCategoryColor() const override;
    QString noneCategoryId() const override;

    WABCategorySorter categoriesSorter() const;
    // Keeps the order in the defaults and the store, rearranges every list
    // and posts the change notification.
    void setCategoriesSorter(const WABCategorySorter &sorter);

    // A new category (not saved, no name) with the next index, in the
    // pane's list.
    WABCategory *insertCategory();
    // The same with a name ("No Name Category" for a null one), a colour
    // when valid and types when above 0.
    WABCategory *createCategoryWithName(const QString &name, const QColor &color, qint16 types);
    // Adds a category to the cache at once; an id already cached is a
    // programming error.
    void cacheCategory(WABCategory *category);
    // Deletes it from the context (not saved); "No Category" never goes.
    void deleteCategory(WABCategory *category);
    // Posts the will-change notification and saves. A failure is shown
    // (once per save, without waiting) and logged; the changes stay.
    bool save(platform::ObjectStoreError *error = nullptr);
    // Replaces every category by "No Category" and the six defaults, saved.
    void resetToDefaultCategories();

    // The categories allowed per kind, in the current order, "No Category" first.
    platform::ArrayController *contactCategoriesArrayController() const;
    platform::ArrayController *groupCategoriesArrayController() const;
    platform::ArrayController *taskCategoriesArrayController() const;
    platform::ArrayController *eventCategoriesArrayController() const;
    platform::ArrayController *communicationCategoriesArrayController() const;
    platform::ArrayController *projectCategoriesArrayController() const;
    platform::ArrayController *arrayControllerForType(qint16 type) const; // nullptr for other types
    // Every category of the context (saved or not), for the preferences pane.
    WABCategoryArrayController *categoriesArrayController() const;

    // The value transformers (see WABCategoryValueTransformer): type 0 is
    // the one that demands no type.
    std::shared_ptr<platform::ValueTransformer> valueTransformer(qint16 type, bool reversible = true) const;
    // One instance of each, made when the store opens; the one-way forms
    // allow no reverse conversion.
    std::shared_ptr<platform::ValueTransformer> categoryValueTransformer() const { return valueTransformer(0); }
    std::shared_ptr<platform::ValueTransformer> categoryNoReverseValueTransformer() const
    {
        return valueTransformer(0, false);
    }
    std::shared_ptr<platform::ValueTransformer> personCategoryValueTransformer() const
    {
        return valueTransformer(WABCategory::personCategoryType);
    }
    std::shared_ptr<platform::ValueTransformer> personCategoryNoReverseValueTransformer() const
    {
        return valueTransformer(WABCategory::personCategoryType, false);
    }
    std::shared_ptr<platform::ValueTransformer> groupCategoryValueTransformer() const
    {
        return valueTransformer(WABCategory::groupCategoryType);
    }
    std::shared_ptr<platform::ValueTransformer> groupCategoryNoReverseValueTransformer() const
    {
        return valueTransformer(WABCategory::groupCategoryType, false);
    }
    std::shared_ptr<platform::ValueTransformer> taskCategoryValueTransformer() const
    {
        return valueTransformer(WABCategory::taskCategoryType);
    }
    std::shared_ptr<platform::ValueTransformer> taskCategoryNoReverseValueTransformer() const
    {
        return valueTransformer(WABCategory::taskCategoryType, false);
    }
    std::shared_ptr<platform::ValueTransformer> recordCategoryValueTransformer() const
    {
        return valueTransformer(WABCategory::recordCategoryType);
    }
    std::shared_ptr<platform::ValueTransformer> recordCategoryNoReverseValueTransformer() const
    {
        return valueTransformer(WABCategory::recordCategoryType, false);
    }
    std::shared_ptr<platform::ValueTransformer> eventCategoryValueTransformer() const
    {
        return valueTransformer(WABCategory::eventCategoryType);
    }
    std::shared_ptr<platform::ValueTransformer> eventCategoryNoReverseValueTransformer() const
    {
        return valueTransformer(WABCategory::eventCategoryType, false);
    }
    std::shared_ptr<platform::ValueTransformer> noteCategoryValueTransformer() const
    {
        return valueTransformer(WABCategory::noteCategoryType);
    }
    std::shared_ptr<platform::ValueTransformer> noteCategoryNoReverseValueTransformer() const
    {
        return valueTransformer(WABCategory::noteCategoryType, false);
    }
    std::shared_ptr<platform::ValueTransformer> projectCategoryValueTransformer() const
    {
        return valueTransformer(WABCategory::projectCategoryType);
    }
    std::shared_ptr<platform::ValueTransformer> projectCategoryNoReverseValueTransformer() const
    {
        return valueTransformer(WABCategory::projectCategoryType, false);
    }

    // For the sharing plug-ins: unique id -> a new record holding the
    // category's name, colour and id, for every category of
    // categoriesContainingType (so "No Category" always).
    // The sharing plug-ins reach it by name ("WABCategoryController").
    Q_INVOKABLE WABCategorySharedDictionary sharedCategoriesDictionaryRepresentationContainingType(int type) const;

    // Copies the store file into the folder; false when that fails (an
    // existing copy is not replaced).
    bool backupDBToPath(const QString &folder) const;
    bool restoreDBFromPath(const QString &folder);

    // Operations the program and its libraries call by name.
    Q_INVOKABLE void applicationIsTerminating() {}
    // Opens the preferences window on the categories pane.
    Q_INVOKABLE void createNewCategory(QObject *sender = nullptr);
    Q_INVOKABLE QObject *categoryObjectForUniqueId(const QString &uniqueId) const
    {
        return categoryForUniqueId(uniqueId);
    }
    Q_INVOKABLE QList<QObject *> categoryObjectsContainingType(int type, bool sort) const;

Q_SIGNALS:
    // The same moments as the two notifications.
    void categoriesWillChange();
    void categoriesDidChange();

private:
    explicit WABCategoryController(const Options &options);
    void start();
    void contextDidSave(const platform::ContextNotification &notification);
    void refillArrayControllers();
    void rearrangeAll();
    void storeSorter();
    WABCategory *insertNoneCategory();
    friend struct WABCategoryControllerPrivate;
    std::unique_ptr<WABCategoryControllerPrivate> d;
};
