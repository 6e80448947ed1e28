#include "WABCategoryController.h"
#include "WABCategoryController_p.h"

#include "WABCategoryArrayController.h"
#include "WABCategoryModel.h"
#include "WABCategoryValueTransformer.h"
#include "WABLabelController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/BackupPackage.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreRecovery.h"
#include "platform/ui/Alert.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>

using namespace platform;

namespace {

const QString kUseKeyedArchiving = QStringLiteral("useKeyedArchiving");

std::unique_ptr<WABCategoryController> &sharedStorage()
{
    static std::unique_ptr<WABCategoryController> shared;
    return shared;
}

void presentError(const QString &message, const QString &informative)
{
    AlertRequest request;
    request.style = AlertRequest::Style::Critical;
    request.messageText = message;
    request.informativeText = informative;
    Alert::show(request, nullptr);
}

QVariantList objectList(const QList<WABCategory *> &categories)
{
    QVariantList list;
    list.reserve(categories.size());
    for (WABCategory *category : categories)
        list.append(QVariant::fromValue<QObject *>(category));
    return list;
}

void moveNoneFirst(QList<WABCategory *> &categories)
{
    const auto none = std::find_if(categories.begin(), categories.end(),
                                   [](WABCategory *category) { return category->isNoneCategory(); });
    if (none != categories.end() && none != categories.begin())
        std::rotate(categories.begin(), none, none + 1);
}

struct DefaultCategory
{
    const char *uniqueId;
    const char *name;
    float color[3];
};

// The defaults a reset returns to, in their fixed order.
const DefaultCategory defaultCategories[] = {
    { "1", "Work", { 0, 0, 1 } },
    { "2", "Private", { 1, 0, 0 } },
    { "3", "Customers", { 0.011, 0.819, 0.125 } },
    { "4", "Suppliers", { 1, 0.95, 0.29 } },
    { "5", "Family", { 0.906, 0.682, 0 } },
    { "6", "Friends", { 0.682, 0.117, 0.843 } },
};

// Makes a category from each old label (same key), with its name, kinds and
// place in the label order.
void insertCategoriesFromLabels(WABCategoryController &store, const WABLabelController &labels)
{
    const QVariantMap tables = labels.coreDataMigrationCategoriesDictionary();
    ManagedObjectContext *context = store.managedObjectContext();
    QHash<QString, WABCategory *> made;
    const QVariantMap colors = tables.value(QStringLiteral("LabelColors")).toMap();
    for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
        auto *category = context->insertNewObject<WABCategory>(WABCategory::entityName);
        if (!category)
            continue;
        category->setUniqueId(it.key());
        const QVariantList components = it.value().toList();
        std::array<float, 4> color{ 0.0f, 0.0f, 0.0f, 1.0f };
        if (components.size() == 4) {
            for (int i = 0; i < 4; ++i)
                color[i] = std::clamp(components.at(i).toString().toFloat(), 0.0f, 1.0f);
        }
        category->setColorComponents(color);
        made.insert(it.key(), category);
        store.cacheCategory(category);
    }
    const QVariantMap names = tables.value(QStringLiteral("LabelNames")).toMap();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (WABCategory *category = made.value(it.key()))
            category->setName(it.value().toString());
    }
    const QVariantMap represents = tables.value(QStringLiteral("LabelRepresents")).toMap();
    for (auto it = represents.cbegin(); it != represents.cend(); ++it) {
        if (WABCategory *category = made.value(it.key()))
            category->setTypes(WABLabelController::categoryTypesForLabelKinds(it.value().toString().toInt()));
    }
    qint16 index = 1;
    for (const QString &key : tables.value(QStringLiteral("LabelKeysOrder")).toStringList()) {
        if (WABCategory *category = made.value(key))
            category->setIndex(index++);
    }
}

} // namespace

// Creation ------------------------------------------------------------------

WBRKCategoryLookup WABCategoryController::calendarLookup()
{
    return [](const QString &uniqueId) -> std::optional<WBRKCategoryInfo> {
        WABCategoryController *store = sharedInstance();
        WABCategory *category = store ? store->categoryForUniqueId(uniqueId) : nullptr;
        if (!category)
            return std::nullopt;
        return WBRKCategoryInfo::fromNameAndColor(category->name(), category->color());
    };
}

WABCategoryController *WABCategoryController::sharedInstance()
{
    std::unique_ptr<WABCategoryController> &shared = sharedStorage();
    if (!shared)
        shared = open(sharedOptions());
    return shared.get();
}

WABCategoryController::Options &WABCategoryController::sharedOptions()
{
    static Options options;
    return options;
}

void WABCategoryController::setSharedInstance(std::unique_ptr<WABCategoryController> controller)
{
    sharedStorage() = std::move(controller);
}

QString WABCategoryController::defaultStorePath()
{
    return paths::applicationSupportFolder() + QStringLiteral("/Categories.coredata");
}

std::unique_ptr<WABCategoryController> WABCategoryController::open(const Options &options)
{
    Options resolved = options;
    if (resolved.storePath.isEmpty())
        resolved.storePath = defaultStorePath();
    if (resolved.labelFolder.isEmpty())
        resolved.labelFolder = QFileInfo(resolved.storePath).absolutePath();
    if (!resolved.createsStore && !QFileInfo(resolved.storePath).isFile())
        return nullptr;
    std::unique_ptr<WABCategoryController> controller(new WABCategoryController(resolved));
    controller->start();
    return controller;
}

WABCategoryController::WABCategoryController(const Options &options)
    : d(std::make_unique<WABCategoryControllerPrivate>())
{
    d->options = options;
    d->defaults = options.defaults ? options.defaults : &UserDefaults::standardUserDefaults();
}

WABCategoryController::~WABCategoryController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    // The lists and transformers point at categories of the context.
    d->transformers.clear();
    d->lists.clear();
    d->paneList.reset();
    d->cache.clear();
    d->context.reset();
}

WABCategory *WABCategoryController::insertNoneCategory()
{
    auto *none = d->context->insertNewObject<WABCategory>(WABCategory::entityName);
    if (!none)
        return nullptr;
    none->setUniqueId(WABCategory::noneUniqueId);
    none->setName(WABCategory::localizedString("No Category"));
    none->setIsEditable(false);
    none->setIndex(0);
    none->setColorComponents({ 0.0f, 0.0f, 0.0f, 1.0f });
    return none;
}

void WABCategoryController::start()
{
    const QString path = d->options.storePath;
    const bool existed = QFileInfo(path).isFile();

    d->coordinator = std::make_shared<PersistentStoreCoordinator>(WABCategoryModel::model());
    QDir().mkpath(QFileInfo(path).absolutePath());
    ObjectStoreError error;
    // The program moves a damaged file aside for a fresh one; a file that
    // cannot be opened nor replaced leaves a store in memory. Either way the
    // user is told. A reader that makes no store (the helper) leaves the file
    // to the program. Every part of the program relies on "No Category"
    // answering: the store in memory holds it too.
    d->store = d->options.createsStore
        ? platform::addPersistentStoreReplacingDamaged(*d->coordinator, path, &error)
        : d->coordinator->addPersistentStore(PersistentStore::Type::SQLite, path, &error);
    if (!d->store || d->store->type() == PersistentStore::Type::InMemory) {
        d->fallback = true;
        d->openError = error.message;
        if (!d->store)
            d->store = d->coordinator->addPersistentStore(PersistentStore::Type::InMemory);
    }
    d->context = std::make_unique<ManagedObjectContext>(d->coordinator);
    connect(d->context.get(), &ManagedObjectContext::didSave, this, &WABCategoryController::contextDidSave);

    if (!existed && !d->fallback) {
        // First start: the old labels (or their defaults) become categories.
        const WABLabelController labels(d->options.labelFolder, *d->defaults);
        insertCategoriesFromLabels(*this, labels);
        if (WABCategory *none = insertNoneCategory())
            cacheCategory(none);
        d->context->processPendingChanges();
        ObjectStoreError saveError;
        if (!save(&saveError)) {
            log(QStringLiteral("WABCategoryController,start an error occured while saving context:%1")
                    .arg(saveError.description()));
            // The next start makes the categories again.
            QFile::remove(path);
        } else if (d->options.upgradeRecords) {
            d->options.upgradeRecords(*this, labels);
        }
    }

    if (existed && !d->fallback
        && !d->coordinator->metadataForPersistentStore(d->store).value(kUseKeyedArchiving).toBool()) {
        // Colours of older stores that are not in the current form are
        // stored again as black (the older form is not read).
        ObjectStoreError fetchError;
        const QList<ManagedObject *> all
            = d->context->executeFetchRequest(FetchRequest(WABCategory::entityName), &fetchError);
        if (fetchError.isError()) {
            log(QStringLiteral("-[WABCategoryController init] - error during fetch request (Category) error:%1")
                    .arg(fetchError.description()));
        } else {
            for (ManagedObject *object : all) {
                auto *category = qobject_cast<WABCategory *>(object);
                if (category && !category->colorComponents())
                    category->setColorComponents({ 0.0f, 0.0f, 0.0f, 1.0f });
            }
            ObjectStoreError saveError;
            if (save(&saveError)) {
                QVariantMap metadata = d->coordinator->metadataForPersistentStore(d->store);
                metadata.insert(kUseKeyedArchiving, true);
                d->coordinator->setMetadata(metadata, d->store);
                save(&saveError);
            }
        }
    }

    d->cache.clear();
    for (ManagedObject *object : d->context->executeFetchRequest(FetchRequest(WABCategory::entityName))) {
        if (auto *category = qobject_cast<WABCategory *>(object))
            d->cache.insert(category->uniqueId(), category);
    }
    if (!d->cache.contains(WABCategory::noneUniqueId)) {
        if (WABCategory *none = insertNoneCategory()) {
            save();
            d->cache.insert(none->uniqueId(), none);
        }
    }

    d->sorter = WABCategorySorter::fromArchive(d->defaults->dataForKey(sorterDefaultsKey))
                    .value_or(WABCategorySorter::nameSorter());
    storeSorter();

    d->paneList = std::make_unique<WABCategoryArrayController>();
    d->paneList->setSorter(d->sorter);
    d->paneList->setContent(d->cache.values());
    for (qint16 type : WABCategoryControllerPrivate::listTypes) {
        auto list = std::make_unique<ArrayController>();
        list->setAvoidsEmptySelection(false);
        d->lists.emplace(type, std::move(list));
    }
    refillArrayControllers();

    for (qint16 type : { qint16(0), WABCategory::personCategoryType, WABCategory::groupCategoryType,
                         WABCategory::taskCategoryType, WABCategory::recordCategoryType,
                         WABCategory::eventCategoryType, WABCategory::noteCategoryType,
                         WABCategory::projectCategoryType }) {
        for (bool reversible : { true, false })
            d->transformers[{ type, reversible }]
                = std::make_shared<WABCategoryValueTransformer>(this, type, reversible);
    }
}

// Accessors -----------------------------------------------------------------

ManagedObjectContext *WABCategoryController::managedObjectContext() const { return d->context.get(); }

std::shared_ptr<PersistentStoreCoordinator> WABCategoryController::persistentStoreCoordinator() const
{
    return d->coordinator;
}

QString WABCategoryController::storePath() const { return d->options.storePath; }
bool WABCategoryController::isFallbackStore() const { return d->fallback; }
QString WABCategoryController::openError() const { return d->openError; }

// Lookups -------------------------------------------------------------------

QList<WABCategory *> WABCategoryController::categories() const
{
    QList<WABCategory *> all = d->cache.values();
    d->sorter.sort(all);
    moveNoneFirst(all);
    return all;
}

WABCategory *WABCategoryController::noneCategory() const { return d->cache.value(WABCategory::noneUniqueId); }

WABCategory *WABCategoryController::categoryForUniqueId(const QString &uniqueId) const
{
    if (uniqueId.isNull())
        return noneCategory();
    WABCategory *category = d->cache.value(uniqueId);
    return category ? category : noneCategory();
}

WABCategory *WABCategoryController::categoryForUniqueId(const QString &uniqueId, qint16 type) const
{
    WABCategory *category = categoryForUniqueId(uniqueId);
    return category && category->containsType(type) ? category : noneCategory();
}

QList<QObject *> WABCategoryController::menuChoices(qint16 type)
{
    QList<QObject *> choices;
    if (WABCategoryController *store = sharedInstance())
        for (WABCategory *category : store->categoriesContainingType(type, true))
            choices << category;
    return choices;
}

QString WABCategoryController::categoryIdOfItem(const QObject *sender)
{
    // The main menu's category items carry the category record (or its id)
    // as their data; the lists' menus as their represented object.
    QVariant represented = sender ? sender->property("representedObject") : QVariant();
    if (const auto *item = qobject_cast<const QAction *>(sender); item && !represented.isValid())
        represented = item->data();
    if (auto *category = represented.value<QObject *>()) {
        auto *record = qobject_cast<platform::ManagedObject *>(category);
        return record ? record->valueForKey(QStringLiteral("uniqueId")).toString()
                      : category->property("uniqueId").toString();
    }
    return represented.toString();
}

QColor WABCategoryController::colorForCategoryId(const QString &uniqueId) const
{
    WABCategory *category = uniqueId.isEmpty() ? nullptr : d->cache.value(uniqueId);
    return category && category != noneCategory() ? category->color() : QColor();
}

QString WABCategoryController::nameForCategoryId(const QString &uniqueId) const
{
    WABCategory *category = uniqueId.isEmpty() ? nullptr : d->cache.value(uniqueId);
    return category && category != noneCategory() ? category->name() : QString();
}

QString WABCategoryController::noneCategoryName() const
{
    WABCategory *none = noneCategory();
    return none ? none->name() : QString();
}

QColor WABCategoryController::noneCategoryColor() const
{
    WABCategory *none = noneCategory();
    return none ? none->color() : QColor();
}

QString WABCategoryController::noneCategoryId() const
{
    WABCategory *none = noneCategory();
    return none ? none->uniqueId() : QString();
}

QList<WABCategory *> WABCategoryController::categoriesForUniqueIds(const QStringList &uniqueIds,
                                                                   bool ignoreNotFound) const
{
    if (uniqueIds.isEmpty())
        return { noneCategory() };
    QList<WABCategory *> found;
    bool missing = false;
    for (const QString &uniqueId : uniqueIds) {
        if (WABCategory *category = d->cache.value(uniqueId))
            found.append(category);
        else
            missing = true;
    }
    if (missing && !ignoreNotFound && noneCategory())
        found.append(noneCategory());
    d->sorter.sort(found);
    return found;
}

QList<WABCategory *> WABCategoryController::categoriesForUniqueIdsContainingType(const QStringList &uniqueIds,
                                                                                 qint16 type,
                                                                                 bool ignoreNotFound) const
{
    QList<WABCategory *> found = categoriesForUniqueIds(uniqueIds, ignoreNotFound);
    for (WABCategory *&category : found) {
        if (!category->containsType(type))
            category = noneCategory();
    }
    return found;
}

bool WABCategoryController::categoryExistsForUniqueId(const QString &uniqueId) const
{
    return !uniqueId.isNull() && d->cache.contains(uniqueId);
}

bool WABCategoryController::containsNonExistingCategoriesForUniqueIds(const QStringList &uniqueIds,
                                                                      qint16 type) const
{
    return std::any_of(uniqueIds.begin(), uniqueIds.end(), [&](const QString &uniqueId) {
        WABCategory *category = d->cache.value(uniqueId);
        return !category || !category->containsType(type);
    });
}

QList<WABCategory *> WABCategoryController::categoriesContainingType(qint16 type, bool sort) const
{
    QList<WABCategory *> found;
    for (WABCategory *category : std::as_const(d->cache)) {
        if (category->containsType(type))
            found.append(category);
    }
    if (sort)
        d->sorter.sort(found);
    found.removeAll(noneCategory());
    if (noneCategory())
        found.prepend(noneCategory());
    return found;
}

QList<WABCategory *> WABCategoryController::categoriesMatchingType(qint16 type) const
{
    QList<WABCategory *> found;
    for (WABCategory *category : std::as_const(d->cache)) {
        if (category->types() == type)
            found.append(category);
    }
    d->sorter.sort(found);
    found.removeAll(noneCategory());
    if (noneCategory())
        found.prepend(noneCategory());
    return found;
}

QList<QObject *> WABCategoryController::categoryObjectsContainingType(int type, bool sort) const
{
    QList<QObject *> objects;
    for (WABCategory *category : categoriesContainingType(qint16(type), sort))
        objects.append(category);
    return objects;
}

// Order ---------------------------------------------------------------------

WABCategorySorter WABCategoryController::categoriesSorter() const { return d->sorter; }

void WABCategoryController::storeSorter()
{
    const QByteArray archive = d->sorter.archived();
    d->defaults->setObject(archive, sorterDefaultsKey);
    d->defaults->synchronize();
    if (!archive.isEmpty() && d->store) {
        QVariantMap metadata = d->coordinator->metadataForPersistentStore(d->store);
        metadata.insert(sorterDefaultsKey, archive);
        d->coordinator->setMetadata(metadata, d->store);
        ObjectStoreError error;
        if (!d->context->save(&error))
            log(QStringLiteral("-[WABCategoryController setCategoriesSorter:] - Error when modifying metadata:%1")
                    .arg(error.description()));
    }
}

void WABCategoryController::setCategoriesSorter(const WABCategorySorter &sorter)
{
    d->sorter = sorter;
    storeSorter();
    d->paneList->setSorter(sorter);
    refillArrayControllers();
    NotificationCenter::defaultCenter().postNotification(didChangeNotification, this,
                                                         QVariant::fromValue<QObject *>(this));
    Q_EMIT categoriesDidChange();
}

void WABCategoryController::refillArrayControllers()
{
    for (auto &[type, list] : d->lists)
        list->setContent(objectList(categoriesContainingType(type, true)));
}

void WABCategoryController::rearrangeAll()
{
    d->paneList->rearrangeObjects();
    refillArrayControllers();
}

// Changes -------------------------------------------------------------------

WABCategory *WABCategoryController::insertCategory()
{
    auto *category = d->context->insertNewObject<WABCategory>(WABCategory::entityName);
    if (!category)
        return nullptr;
    qint16 greatest = 0;
    for (WABCategory *other : d->paneList->content())
        greatest = std::max(greatest, other->index());
    for (WABCategory *other : std::as_const(d->cache))
        greatest = std::max(greatest, other->index());
    category->setIndex(qint16(greatest + 1));
    d->paneList->addObject(category);
    return category;
}

WABCategory *WABCategoryController::createCategoryWithName(const QString &name, const QColor &color, qint16 types)
{
    WABCategory *category = insertCategory();
    if (!category)
        return nullptr;
    category->setName(name.isNull() ? WABCategory::localizedString("No Name Category") : name);
    if (color.isValid())
        category->setColor(color);
    if (types > 0)
        category->setTypes(types);
    d->paneList->rearrangeObjects();
    return category;
}

void WABCategoryController::cacheCategory(WABCategory *category)
{
    Q_ASSERT_X(!d->cache.contains(category->uniqueId()), "cacheCategory",
               "Can't replace a category in the cache dictionary!");
    d->cache.insert(category->uniqueId(), category);
}

void WABCategoryController::deleteCategory(WABCategory *category)
{
    if (!category || category->isNoneCategory())
        return;
    // An unsaved category simply goes, without a did-save to take it off
    // the pane's list.
    if (category->isInserted())
        d->paneList->removeObject(category);
    d->context->deleteObject(category);
    d->paneList->rearrangeObjects();
}

bool WABCategoryController::save(ObjectStoreError *error)
{
    NotificationCenter::defaultCenter().postNotification(willChangeNotification, this,
                                                         QVariant::fromValue<QObject *>(this));
    Q_EMIT categoriesWillChange();
    ObjectStoreError failure;
    if (d->context->save(&failure))
        return true;
    log(QStringLiteral("-[WABCategoryController save:] error during MOC save:%1").arg(failure.description()));
    // A store that did not take the save has told the user already.
    if (failure.code != ObjectStoreError::PersistentStoreSave)
        presentError(WABCategory::localizedString("The categories could not be saved."), failure.description());
    if (error)
        *error = failure;
    return false;
}

void WABCategoryController::contextDidSave(const ContextNotification &notification)
{
    // Deletions first: a category deleted and another inserted under the
    // same id in one save leaves the new one cached.
    for (ManagedObject *object : notification.deletedObjects) {
        // A deleted object has lost its values: find it by identity.
        auto *category = qobject_cast<WABCategory *>(object);
        const QString cachedId = d->cache.key(category);
        if (category && !cachedId.isNull())
            d->cache.remove(cachedId);
        if (d->paneList)
            d->paneList->removeObject(category);
    }
    for (ManagedObject *object : notification.insertedObjects) {
        if (auto *category = qobject_cast<WABCategory *>(object)) {
            d->cache.insert(category->uniqueId(), category);
            if (d->paneList)
                d->paneList->addObject(category);
        }
    }
    if (!d->paneList)
        return; // still starting
    rearrangeAll();
    bool changed = false;
    for (const auto *list : { &notification.insertedObjects, &notification.updatedObjects,
                              &notification.deletedObjects }) {
        changed = changed || std::any_of(list->begin(), list->end(), [](ManagedObject *object) {
            return qobject_cast<WABCategory *>(object) != nullptr;
        });
    }
    if (changed) {
        NotificationCenter::defaultCenter().postNotification(didChangeNotification, this,
                                                             QVariant::fromValue<QObject *>(this),
                                                             notification.userInfo());
        Q_EMIT categoriesDidChange();
    }
}

void WABCategoryController::resetToDefaultCategories()
{
    for (ManagedObject *object : d->context->registeredObjects()) {
        if (!object->isDeleted())
            d->context->deleteObject(object);
    }
    d->paneList->setContent({});
    // The cache keeps answering until the save replaces its entries.
    insertNoneCategory();
    for (const DefaultCategory &entry : defaultCategories) {
        auto *category = d->context->insertNewObject<WABCategory>(WABCategory::entityName);
        if (!category)
            continue;
        category->setUniqueId(QString::fromLatin1(entry.uniqueId));
        category->setName(WABCategory::localizedString(entry.name));
        category->setColorComponents({ entry.color[0], entry.color[1], entry.color[2], 1.0f });
        category->setIndex(qint16(&entry - defaultCategories + 1));
    }
    ObjectStoreError error;
    if (!save(&error))
        log(QStringLiteral("WABCategoryController,_setupLabelsWithDefault an error occured while saving context:%1")
                .arg(error.description()));
}

// Array controllers and transformers ---------------------------------------

platform::ArrayController *WABCategoryController::arrayControllerForType(qint16 type) const
{
    const auto found = d->lists.find(type);
    return found == d->lists.end() ? nullptr : found->second.get();
}

ArrayController *WABCategoryController::contactCategoriesArrayController() const
{
    return arrayControllerForType(WABCategory::personCategoryType);
}
ArrayController *WABCategoryController::groupCategoriesArrayController() const
{
    return arrayControllerForType(WABCategory::groupCategoryType);
}
ArrayController *WABCategoryController::taskCategoriesArrayController() const
{
    return arrayControllerForType(WABCategory::taskCategoryType);
}
ArrayController *WABCategoryController::eventCategoriesArrayController() const
{
    return arrayControllerForType(WABCategory::eventCategoryType);
}
ArrayController *WABCategoryController::communicationCategoriesArrayController() const
{
    return arrayControllerForType(WABCategory::recordCategoryType);
}
ArrayController *WABCategoryController::projectCategoriesArrayController() const
{
    return arrayControllerForType(WABCategory::projectCategoryType);
}

WABCategoryArrayController *WABCategoryController::categoriesArrayController() const { return d->paneList.get(); }

std::shared_ptr<ValueTransformer> WABCategoryController::valueTransformer(qint16 type, bool reversible) const
{
    const auto found = d->transformers.find({ type, reversible });
    return found == d->transformers.end() ? nullptr : found->second;
}

// Backup, preferences ---------------------------------------------

bool WABCategoryController::backupDBToPath(const QString &folder) const
{
    if (d->fallback)
        return false;
    // The store file alone lacks the recent saves its log file holds: the
    // copy is made through SQLite.
    const QString why
        = platform::backup::copyStoreFile(d->options.storePath, folder + QStringLiteral("/Categories.coredata"));
    if (!why.isEmpty())
        log(QStringLiteral("WABCategoryController, backupDBToPath: %1").arg(why));
    return why.isEmpty();
}

bool WABCategoryController::restoreDBFromPath(const QString &)
{
    log(QStringLiteral("WABCategoryController, restoreDBFromPath: STILL NOT IMPLEMENTED !!!!!!!!"));
    return false;
}

void WABCategoryController::createNewCategory(QObject *)
{
    // The pane is the program's (the helper has none): found by name.
    QObject *pane = ClassRegistry::sharedInstance(QStringLiteral("WABCategoryPreferences"));
    if (!pane)
        return;
    QObject *main = ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    if (main && main->metaObject()->indexOfMethod("openPrefWithClient(QObject*)") >= 0)
        QMetaObject::invokeMethod(main, "openPrefWithClient", Qt::DirectConnection, Q_ARG(QObject *, pane));
    else if (pane->metaObject()->indexOfMethod("showInPreferencesWindow()") >= 0)
        QMetaObject::invokeMethod(pane, "showInPreferencesWindow", Qt::DirectConnection);
}
