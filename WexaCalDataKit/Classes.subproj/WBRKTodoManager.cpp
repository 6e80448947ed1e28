#include "WBRKTodoManager.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarModel.h"
#include "WBRKElementMetadataFile.h"
#include "WBRKIcalSupport.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKStoreRepairs.h"
#include "WBRKStrings.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager_p.h"
#include "WBRKSeriesToWrite_p.h"

#include "WFKCalendar.h"
#include "WFKManagedObjectContextAdditions.h"
#include "WFKDateAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreRecovery.h"

#include <QDir>
#include <QFileInfo>

using namespace platform;

namespace {

const QString kPatchOwnerIsAReply = QStringLiteral("370_isReplyOwnerCalendarElementsPatchApplied_Todo");
const QString kPatchOrphanDetached = QStringLiteral("311_OrphanDetachedCalendarElementsPatchApplied_Todo");
const QString kPatchCompleted = QStringLiteral("386_CompletedButNoCompletedDatePatchApplied_Todo");
const QString kTriggerDatesReread = QStringLiteral("AlarmTriggerDatesRereadAsGMTApplied_Todo");
const QString kPatchGeneratedInFile = QStringLiteral("GeneratedOccurrencesLeftOutOfTheFile_Todo");

} // namespace

QList<WBRKTodo *> WBRKTodoManager::Private::todos(const QList<ManagedObject *> &objects)
{
    QList<WBRKTodo *> result;
    for (ManagedObject *object : objects) {
        if (auto *todo = qobject_cast<WBRKTodo *>(object); todo && !todo->isDeleted())
            result.append(todo);
    }
    return result;
}

std::optional<QList<ManagedObject *>> WBRKTodoManager::Private::fetch(const QString &entity,
    const QString &format, const QVariantList &arguments, const QList<PersistentStore *> &stores,
    const char *method, const WBRKElementStore::FetchFailureLine &failureLine)
{
    return owner->fetchObjects(entity, format, arguments, stores, method, failureLine);
}

std::optional<QList<ManagedObject *>> WBRKTodoManager::Private::patchFetch(
    const QString &entity, const QString &format, const QVariantList &arguments, const char *patch)
{
    const QString method = QStringLiteral("-[WBRKTodoManager %1]").arg(QLatin1String(patch));
    return fetch(entity, format, arguments, primaryOnly(), patch,
        [method](const QString &request, const QString &error, const QString &details) {
            return QStringLiteral("%1 error during fetch request (%2) error:%3\n%4")
                .arg(method, request, error, details);
        });
}

std::optional<QList<ManagedObject *>> WBRKTodoManager::Private::fetchTemplate(
    const QString &name, const QVariantMap &variables, const QList<PersistentStore *> &stores)
{
    return owner->fetchTemplateObjects(name, variables, stores);
}

QList<PersistentStore *> WBRKTodoManager::Private::primaryOnly() const
{
    return primary ? QList<PersistentStore *> { primary } : QList<PersistentStore *> {};
}

// --- Opening ------------------------------------------------------------------------------

WBRKTodoManager::WBRKTodoManager(
    const QString &archivePath, const WBRKOccurrenceWindows &windows, QObject *parent)
    : WBRKElementStore({ .entityName = QStringLiteral("Todo"),
                           .categoryType = kTaskCategoryType,
                           .elementClass = &WBRKTodo::staticMetaObject,
                           .fileNoun = QStringLiteral("task"),
                           .logName = QStringLiteral("WBRKTodoManager"),
                           .occurrenceAlarmsInMemory = true,
                           .alarmWatcherName = QStringLiteral("TODOMANAGER"),
                           .noFireDateWords = QStringLiteral("with fire date"),
                           .duplicateSourceLine = QStringLiteral(
                               "-[WBRKTodoManager findSourceTaskWithUniqueId:] There should not be several "
                               "elements with the same uniqueId:%1\n-----") },
        parent)
    , d(std::make_unique<Private>())
{
    icalerror_set_errors_are_fatal(0);
    static const bool fileCacheMade = WBRKTodo::createFileCache();
    Q_UNUSED(fileCacheMade);
    d->owner = this;
    d->archivePath = archivePath;
    d->occurrences = std::make_unique<WBRKCompactOccurrences>(WBRKCompactOccurrences::Adapter {
        .make = [this](WBRKCalendarElement *source, const WBRKOccurrence &row) -> WBRKCalendarElement * {
            return d->makeForRow(static_cast<WBRKTodo *>(source), row);
        },
        .stored = [this](const QDateTime &left, const QDateTime &right) { return d->storedBetween(left, right); },
    });
    d->coordinator = std::make_shared<PersistentStoreCoordinator>(WBRKCalendarModel::model());
    d->context = std::make_unique<WBRKManagedObjectContext>(d->coordinator);
    d->context->setCalendarElementManager(this);

    ObjectStoreError error;
    const bool newFile = archivePath.isEmpty() || !QFileInfo::exists(archivePath);
    d->primary = archivePath.isEmpty()
        ? d->coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &error)
        : platform::addPersistentStoreReplacingDamaged(*d->coordinator, archivePath, &error);
    const auto logAddFailure = [&error] {
        log(QStringLiteral("WBRKTodoManager,_setupManagerObjectContextWithFile:createOccurencesOnlyIfIsBetweenDates: "
                           "error when adding a persistent store:%1\n%2")
                .arg(error.message, error.description()));
    };
    // The file that did not open is logged also when a store in memory
    // stands in for it (the user is told that by the store-problem handler).
    if (error.isError())
        logAddFailure();
    if (!d->primary) {
        // Only where no user is told (the helper): the store stays closed
        // rather than take tasks that would vanish, and says why.
        d->openError = error.description();
        return;
    }
    error = {};
    d->memory = d->coordinator->addPersistentStore(PersistentStore::Type::InMemory, {}, &error);
    if (!d->memory) {
        logAddFailure();
        d->openError = error.description();
        d->primary = nullptr;
        return;
    }
    d->context->setPrimaryStore(d->primary);
    d->context->setInMemoryStore(d->memory);
    connect(d->context.get(), &ManagedObjectContext::objectsDidChange, this,
        &WBRKTodoManager::mocObjectsDidChange);

    QStringList applied = d->applyPatches();
    // Triggers in a new file are written as GMT already: nothing to re-read.
    if (newFile)
        applied.append(kTriggerDatesReread);
    if (windows.mode != WBRKOccurrenceWindows::Mode::None)
        d->expandAtOpening(windows);
    if (!d->context->save(&error)) {
        log(QStringLiteral(
            "-[WBRKTodoManager _setupManagerObjectContextWithFile:createOccurencesOnlyIfIsBetweenDates:] "
            "error during save of MOC:%1")
                .arg(error.description()));
        WFKManagedObjectContextAdditions::presentSaveError(error);
        return;
    }
    // A patch key is written only once its patch has run through.
    if (!applied.isEmpty()) {
        QVariantMap metadata = d->coordinator->metadataForPersistentStore(d->primary);
        for (const QString &key : applied)
            metadata.insert(key, true);
        d->coordinator->setMetadata(metadata, d->primary);
        if (!d->context->save(&error)) {
            log(QStringLiteral(
                "-[WBRKTodoManager _setupManagerObjectContextWithFile:createOccurencesOnlyIfIsBetweenDates:] "
                "error during save of MOC:%1")
                    .arg(error.description()));
            WFKManagedObjectContextAdditions::presentSaveError(error);
        }
    }
}

WBRKTodoManager::~WBRKTodoManager()
{
    if (d->context) {
        disconnect(d->context.get(), nullptr, this, nullptr);
        d->context->setCalendarElementManager(nullptr);
    }
}

QStringList WBRKTodoManager::patchKeys()
{
    return { kPatchOwnerIsAReply, kPatchOrphanDetached, kPatchCompleted, kPatchGeneratedInFile };
}

QStringList WBRKTodoManager::Private::applyPatches()
{
    const QVariantMap metadata = coordinator->metadataForPersistentStore(primary);
    QStringList applied;
    const auto run = [&](const QString &key, bool (Private::*patch)()) {
        if (metadata.value(key).toBool())
            return;
        if ((this->*patch)())
            applied.append(key);
    };
    run(kPatchOwnerIsAReply, &Private::patchOwnerIsAReply);
    run(kPatchOrphanDetached, &Private::patchOrphanDetached);
    run(kPatchCompleted, &Private::patchCompletedTasksWithoutCompletedDate);
    run(kPatchGeneratedInFile, &Private::patchGeneratedOccurrencesInFile);
    return applied;
}

bool WBRKTodoManager::Private::patchOwnerIsAReply()
{
    return WBRKStoreRepairs::deleteRowsOfReplies(context.get(), QStringLiteral("todo"),
        QStringLiteral("WBRKTodoManager"), [this](const QString &entity, const QString &format) {
            return patchFetch(entity, format, {}, "_patchOwnerIsAReply");
        });
}

bool WBRKTodoManager::Private::patchOrphanDetached()
{
    return WBRKStoreRepairs::deleteOrphanOccurrences(context.get(), QStringLiteral("Todo"),
        QStringLiteral("todo"), QStringLiteral("WBRKTodoManager"),
        [this](const QString &entity, const QString &format) {
            return patchFetch(entity, format, {}, "_patchOrphanDetached");
        });
}

bool WBRKTodoManager::Private::patchCompletedTasksWithoutCompletedDate()
{
    const auto found = patchFetch(QStringLiteral("Todo"), QStringLiteral("status == %@ AND completedDate == nil"),
        { int(WBRKStatusCompleted) }, "_patchCompletedTasksWithoutCompletedDate");
    if (!found)
        return false;
    const QList<WBRKTodo *> tasks = todos(*found);
    if (!tasks.isEmpty())
        log(QStringLiteral(
            "-[WBRKTodoManager _patchCompletedTasksWithoutCompletedDate] %1 todos are completed but have no "
            "completedDate, the dtstamp date will be used as completedDate (or NOW)!")
                .arg(tasks.size()));
    for (WBRKTodo *task : tasks) {
        const QDateTime stamp = task->dtstamp();
        task->setCompletedDate(stamp.isValid() ? stamp : QDateTime::currentDateTimeUtc());
    }
    return true;
}

// Files written by older versions held every generated occurrence as a task
// of its own. The expansion makes them again (as rows) from their source;
// the records would stand beside them as a second copy of each day. Detached
// occurrences, which carry the user's changes, stay.
bool WBRKTodoManager::Private::patchGeneratedOccurrencesInFile()
{
    const auto found = patchFetch(QStringLiteral("Todo"), QStringLiteral("isRecurrence == 1 AND isIcsDetached == 0"),
        {}, "_patchGeneratedOccurrencesInFile");
    if (!found)
        return false;
    const QList<WBRKTodo *> generated = todos(*found);
    if (!generated.isEmpty())
        log(QStringLiteral("-[WBRKTodoManager _patchGeneratedOccurrencesInFile] %1 generated occurrences "
                           "stored in the file are dropped: their sources make them again")
                .arg(generated.size()));
    for (WBRKTodo *occurrence : generated) {
        if (WBRKTodo *source = occurrence->todo())
            source->removeOccurencesObject(occurrence);
        context->deleteObject(occurrence);
    }
    return true;
}

void WBRKTodoManager::Private::expandAtOpening(const WBRKOccurrenceWindows &windows)
{
    WBRKDayWindows bounds = WBRKDayWindows::all();
    if (windows.mode == WBRKOccurrenceWindows::Mode::Windows && !windows.windows.isEmpty())
        bounds = WBRKDayWindows::between(windows.windows);
    for (WBRKTodo *task : owner->findDeterminatedRecurTasks())
        owner->resetRecurrenceForTask(task,
            { .type = task->isInvitation() ? 2 : 1,
                .isaNewSource = true,
                .updateNotNewOccurences = true,
                .windows = bounds });
    const QDateTime reference
        = bounds.kind == WBRKDayWindows::Kind::Ranges ? bounds.latest() : QDateTime::currentDateTimeUtc();
    for (WBRKTodo *task : findInfinite(WBRKIcalTimeAdditions::rightDateFromDate(reference))) {
        task->setRecurrenceRefDate(reference);
        owner->resetRecurrenceForTask(task,
            { .type = task->isInvitation() ? 3 : 1,
                .isaNewSource = true,
                .updateNotNewOccurences = false,
                .windows = bounds });
    }
}

// --- Accessors -------------------------------------------------------------------------------

bool WBRKTodoManager::isOpen() const
{
    return d->primary != nullptr;
}
QString WBRKTodoManager::openError() const
{
    return d->openError;
}
WBRKManagedObjectContext *WBRKTodoManager::managedObjectContext() const
{
    return d->context.get();
}
std::shared_ptr<PersistentStoreCoordinator> WBRKTodoManager::persistentStoreCoordinator() const
{
    return d->coordinator;
}
PersistentStore *WBRKTodoManager::primaryStore() const
{
    return d->primary;
}
PersistentStore *WBRKTodoManager::inMemoryStore() const
{
    return d->memory;
}
QString WBRKTodoManager::archivePath() const
{
    return d->archivePath;
}
const WBRKCategoryLookup &WBRKTodoManager::categoryController() const
{
    return d->categoryController;
}
void WBRKTodoManager::setCategoryController(WBRKCategoryLookup controller)
{
    d->categoryController = std::move(controller);
}
bool WBRKTodoManager::shouldManageAlarms() const
{
    return d->shouldManageAlarms;
}
void WBRKTodoManager::setShouldManageAlarms(bool manage)
{
    d->shouldManageAlarms = manage;
}
bool WBRKTodoManager::shouldCreateMetadata() const
{
    return d->shouldCreateMetadata;
}
void WBRKTodoManager::setShouldCreateMetadata(bool create)
{
    d->shouldCreateMetadata = create;
}
QString WBRKTodoManager::metadataDirectoryPath() const
{
    return d->metadataDirectoryPath;
}
void WBRKTodoManager::setMetadataDirectoryPath(const QString &path)
{
    d->metadataDirectoryPath = path;
}
QString WBRKTodoManager::metadataFileExtension() const
{
    return d->metadataFileExtension;
}
void WBRKTodoManager::setMetadataFileExtension(const QString &extension)
{
    d->metadataFileExtension = extension;
}

// --- The kind's part of the element store ----------------------------------------------------

QList<WBRKCalendarElement *> WBRKTodoManager::detachedOccurrences(const WBRKCalendarElement *source) const
{
    const auto *task = qobject_cast<const WBRKTodo *>(source);
    return task ? asElements(task->recurtodos()) : QList<WBRKCalendarElement *>();
}

void WBRKTodoManager::addDetachedOccurrence(WBRKCalendarElement *source, WBRKCalendarElement *occurrence)
{
    auto *task = qobject_cast<WBRKTodo *>(source);
    auto *moved = qobject_cast<WBRKTodo *>(occurrence);
    if (task && moved)
        task->addRecurtodosObject(moved);
}

WBRKIcalComponentPtr WBRKTodoManager::calendarWithElements(const QList<WBRKCalendarElement *> &elements) const
{
    return calendarWithTasks(seriesToWrite(ofClass<WBRKTodo>(elements)));
}

bool WBRKTodoManager::createLackingMetadataFiles()
{
    if (!d->shouldCreateMetadata)
        return false;
    resetMetadataDirectory();
    QDir().mkpath(d->metadataDirectoryPath);
    for (WBRKTodo *task : findAllSpotlightedTasks()) {
        if (task->uniqueId().isEmpty()) {
            log(QStringLiteral("[WBRKTodoManager createLackingMetadataFiles] can't get uniqueId for todo:%1\n\n\t\t "
                               "-> we have to study this strange problem...")
                    .arg(task->objectID().URIRepresentation().toString()));
            log(QStringLiteral("-[WBRKTodoManager createLackingMetadataFiles] An error occured when pushing "
                               "spotlight request in the spotlight queue! The request is invalid!"));
            continue;
        }
        WBRKElementMetadataFile::enqueueWrite(*task, d->metadataDirectoryPath, d->metadataFileExtension);
    }
    return true;
}

void WBRKTodoManager::resetMetadataDirectory()
{
    if (d->metadataDirectoryPath.isEmpty())
        return;
    QDir folder(d->metadataDirectoryPath);
    if (folder.exists() && !folder.removeRecursively())
        log(QStringLiteral(
            "-[WBRKTodoManager resetMetadataDirectory] error when removing metadata directory at path:%1 - error:%2")
                .arg(d->metadataDirectoryPath, QStringLiteral("the folder or a file in it could not be removed")));
}

// --- Infinite sources --------------------------------------------------------------------

namespace {

bool startsBefore(const WBRKTodo *task, const QDateTime &date)
{
    if (task->dtstart().isValid())
        return task->dtstart() <= date;
    return task->due().isValid() && task->due() <= date;
}

} // namespace

void WBRKTodoManager::mocObjectsDidChange(const ContextNotification &notification)
{
    if (!d->infiniteCache)
        return;
    const auto qualifies = [this](WBRKTodo *task) {
        return !task->isDeleted() && !task->isRecurrence() && task->isInfiniteRecurrenceRule()
            && startsBefore(task, d->latestInfiniteDate);
    };
    for (WBRKTodo *task : Private::todos(notification.insertedObjects)) {
        if (qualifies(task))
            d->infiniteCache->insert(task);
    }
    for (WBRKTodo *task : Private::todos(notification.updatedObjects)) {
        d->infiniteCache->remove(task);
        if (qualifies(task))
            d->infiniteCache->insert(task);
    }
    for (ManagedObject *object : notification.deletedObjects)
        d->infiniteCache->remove(qobject_cast<WBRKTodo *>(object));
}

QList<WBRKTodo *> WBRKTodoManager::Private::findInfinite(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    if (!latestInfiniteDate.isValid() || latestInfiniteDate <= date) {
        std::optional<QList<ManagedObject *>> found;
        // The rarest condition first: records not yet saved are tested one
        // by one, and most stop at it.
        if (!latestInfiniteDate.isValid())
            found = fetch(QStringLiteral("Todo"),
                QStringLiteral("isInfiniteRecurrenceRule == 1 AND isRecurrence == 0 AND (dtstart <= %@ OR "
                               "(dtstart == nil AND due <= %@))"),
                { date, date }, primaryOnly(), "_findInfiniteTasksBeforeDate:shouldPrefetch:");
        else
            found = fetch(QStringLiteral("Todo"),
                QStringLiteral("isInfiniteRecurrenceRule == 1 AND isRecurrence == 0 AND ((dtstart > %@ AND "
                               "dtstart <= %@) OR "
                               "(dtstart == nil AND due > %@ AND due <= %@))"),
                { latestInfiniteDate, date, latestInfiniteDate, date }, primaryOnly(),
                "_findInfiniteTasksBeforeDate:shouldPrefetch:");
        if (!found)
            return {};
        latestInfiniteDate = date;
        if (!infiniteCache)
            infiniteCache.emplace();
        for (WBRKTodo *task : todos(*found))
            infiniteCache->insert(task);
        return QList<WBRKTodo *>(infiniteCache->cbegin(), infiniteCache->cend());
    }
    QList<WBRKTodo *> result;
    for (WBRKTodo *task : std::as_const(*infiniteCache)) {
        if (!task->dtstart().isValid() || task->dtstart() <= date)
            result.append(task);
    }
    return result;
}

void WBRKTodoManager::forgetInfiniteSources()
{
    d->infiniteCache.reset();
    d->latestInfiniteDate = QDateTime();
}

void WBRKTodoManager::resetContents()
{
    forgetInfiniteSources();
    d->occurrences->table().clear();
    if (!d->archivePath.isEmpty()) {
        d->context->reset();
        return;
    }
    d->context->resetWithEmptyInMemoryStores();
    d->primary = d->context->primaryStore();
    d->memory = d->context->inMemoryStore();
}

QList<WBRKTodo *> WBRKTodoManager::findInfiniteTasksBeforeDate(const QDateTime &date)
{
    return d->findInfinite(date);
}
QList<WBRKTodo *> WBRKTodoManager::findInfiniteTasksFromDate(const QDateTime &date)
{
    return d->findInfinite(date);
}

// --- Queries -----------------------------------------------------------------------------------

namespace {

// Occurrences stand for their source: a source whose occurrence is in the
// result is taken out.
QList<WBRKTodo *> occurrencesReplacingSources(
    const QList<WBRKTodo *> &occurrences, const QList<WBRKTodo *> &all)
{
    QSet<WBRKTodo *> result(all.cbegin(), all.cend());
    result.unite(QSet<WBRKTodo *>(occurrences.cbegin(), occurrences.cend()));
    for (const WBRKTodo *occurrence : occurrences)
        result.remove(occurrence->todo());
    return QList<WBRKTodo *>(result.cbegin(), result.cend());
}

} // namespace

// Task days are stored as 12:00 GMT: a range of local days [left, right]
// holds them between the first and the last second of the same days in GMT.
// Compared with the local bounds instead, a day east of +12 (or west of
// -12) would fall outside its own day.
WBRKDateWindow WBRKTodoManager::storedDaysBetween(const QDateTime &left, const QDateTime &right)
{
    return { WBRKIcalTimeAdditions::gmtLeftDateFromDate(left), WBRKIcalTimeAdditions::gmtRightDateFromDate(right) };
}

QList<WBRKTodo *> WBRKTodoManager::findTasksFromDate(const QDateTime &left, const QDateTime &right)
{
    makeOccurrencesBetween(left, right);
    const QVariantMap variables { { QStringLiteral("leftdate"), left },
        { QStringLiteral("rightdate"), right } };
    const auto occurrences = d->fetchTemplate(QStringLiteral("findRecurStartDate"), variables, {});
    const auto tasks = d->fetchTemplate(QStringLiteral("findStartDate"), variables, {});
    return occurrencesReplacingSources(Private::todos(occurrences.value_or(QList<ManagedObject *>())),
        Private::todos(tasks.value_or(QList<ManagedObject *>())));
}

QList<WBRKTodo *> WBRKTodoManager::Private::uncompleted(
    const QString &key, const QDateTime &localLeft, const QDateTime &localRight, const char *method)
{
    const auto [left, right] = storedDaysBetween(localLeft, localRight);
    owner->makeOccurrencesBetween(left, right);
    const QString range = key + QStringLiteral(" >= %@ AND ") + key
        + QStringLiteral(" <= %@ AND status != 10031 AND status != 10033");
    // The occurrences in the range are among its tasks: one fetch (a scan of
    // the table) finds both.
    const QList<WBRKTodo *> tasks
        = todos(fetch(QStringLiteral("Todo"), range, { left, right }, {}, method)
                    .value_or(QList<ManagedObject *>()));
    QList<WBRKTodo *> occurrences;
    for (WBRKTodo *task : tasks) {
        if (task->isRecurrence())
            occurrences.append(task);
    }
    return occurrencesReplacingSources(occurrences, tasks);
}

QList<WBRKTodo *> WBRKTodoManager::findUncompletedTasksFromStartDate(
    const QDateTime &left, const QDateTime &right)
{
    return d->uncompleted(QStringLiteral("dtstart"), left, right, "findUncompletedTasksFromStartDate:toDate:");
}

QList<WBRKTodo *> WBRKTodoManager::findUncompletedTasksFromDueDate(
    const QDateTime &left, const QDateTime &right)
{
    return d->uncompleted(QStringLiteral("due"), left, right, "findUncompletedTasksFromDueDate:toDate:");
}

QList<WBRKTodo *> WBRKTodoManager::findDeterminatedRecurTasks()
{
    return Private::todos(
        d->fetch(QStringLiteral("Todo"),
             QStringLiteral("hasRecurrenceRule == 1 AND isInfiniteRecurrenceRule == 0 AND isRecurrence == 0"),
             {}, d->primaryOnly(), "_findDeterminatedRecurTasksWithPrefetching:")
            .value_or(QList<ManagedObject *>()));
}

WBRKTodo *WBRKTodoManager::Private::singleDetached(const QString &format, const QString &uniqueId,
    const QList<PersistentStore *> &stores, const char *method)
{
    const QList<WBRKTodo *> found = todos(fetch(QStringLiteral("Todo"), format, { uniqueId }, stores, method)
                                              .value_or(QList<ManagedObject *>()));
    if (found.isEmpty())
        return nullptr;
    // Duplicate ids (two imports of one file) are logged, not fatal.
    if (found.size() > 1)
        log(QStringLiteral("%1 There should not be several detached elements with the same uniqueId:%2\n-----")
                .arg(QLatin1String(method), uniqueId));
    return found.first();
}

WBRKTodo *WBRKTodoManager::findSourceTaskWithUniqueId(const QString &uniqueId)
{
    return static_cast<WBRKTodo *>(findSourceWithUniqueId(uniqueId));
}

WBRKTodo *WBRKTodoManager::findDetachedOccurenceTaskWithUniqueId(const QString &uniqueId)
{
    return d->singleDetached(QStringLiteral("isIcsDetached == 1 AND uniqueId == %@"), uniqueId, d->primaryOnly(),
        "-[WBRKTodoManager findDetachedOccurenceTaskWithUniqueId:]");
}

QList<WBRKTodo *> WBRKTodoManager::findOccurencesTaskWithUniqueId(const QString &uniqueId)
{
    for (WBRKTodo *source : Private::todos(d->fetch(QStringLiteral("Todo"),
                                               QStringLiteral("isRecurrence == 0 AND uniqueId == %@"),
                                               { uniqueId }, d->primaryOnly(), "findOccurencesTaskWithUniqueId:")
                                               .value_or(QList<ManagedObject *>())))
        makeOccurrencesOf(source);
    return Private::todos(
        d->fetch(QStringLiteral("Todo"), QStringLiteral("isRecurrence == 1 AND uniqueId == %@"), { uniqueId },
             {}, "findOccurencesTaskWithUniqueId:")
            .value_or(QList<ManagedObject *>()));
}

WBRKTodo *WBRKTodoManager::findTaskWithUniqueId(const QString &uniqueId)
{
    const char method[] = "-[WBRKTodoManager findTaskWithUniqueId:]";
    log(QStringLiteral("%1 THIS METHOD IS DEPRECATED AND SHOULD NOT BE USED ANYMORE. USE "
                       "findOccurencesEventWithUniqueId or findSourceEventWithUniqueId instead!")
            .arg(QLatin1String(method)));
    const QList<WBRKTodo *> found = Private::todos(
        d->fetchTemplate(QStringLiteral("findTaskWithUniqueId"), { { QStringLiteral("uid"), uniqueId } }, {})
            .value_or(QList<ManagedObject *>()));
    if (found.isEmpty())
        return nullptr;
    // Several of one id are the data's fault (an import made twice, or a
    // series with its occurrences): logged, not fatal.
    if (found.size() > 1)
        log(QStringLiteral("%1 There should not be several elements with the same uniqueId:%2\n")
                .arg(QLatin1String(method), uniqueId));
    return found.first();
}

WBRKTodo *WBRKTodoManager::findTaskWithURI(const QUrl &uri)
{
    const ManagedObjectID id = d->coordinator->managedObjectIDForURIRepresentation(uri);
    return id.isNull() ? nullptr
                       : qobject_cast<WBRKTodo *>(WFKManagedObjectContextAdditions::existingObjectWithID(d->context.get(), id));
}

QList<WBRKTodo *> WBRKTodoManager::findAllTasks()
{
    // The answer holds the generated occurrences: all are made first.
    makeEveryOccurrence();
    return Private::todos(
        d->fetchTemplate(QStringLiteral("findAllTasks"), {}, {}).value_or(QList<ManagedObject *>()));
}

QList<WBRKTodo *> WBRKTodoManager::findAllSpotlightedTasks()
{
    return Private::todos(d->fetchTemplate(QStringLiteral("findAllSpotlightedTasks"), {}, {})
                              .value_or(QList<ManagedObject *>()));
}

QList<WBRKTodo *> WBRKTodoManager::findAllTrashedTasks()
{
    return Private::todos(
        d->fetchTemplate(QStringLiteral("findAllTrashedTasks"), {}, {}).value_or(QList<ManagedObject *>()));
}

QList<ManagedObject *> WBRKTodoManager::findTaskSmartFilters()
{
    return d->fetchTemplate(QStringLiteral("findTaskSmartFilters"), {}, {})
        .value_or(QList<ManagedObject *>());
}

QList<WBRKTodo *> WBRKTodoManager::findAllRecurTasks()
{
    return Private::todos(
        d->fetchTemplate(QStringLiteral("findAllRecurTasks"), {}, {}).value_or(QList<ManagedObject *>()));
}

QList<WBRKTodo *> WBRKTodoManager::findAllInvitTasks()
{
    makeEveryOccurrence();
    return Private::todos(
        d->fetchTemplate(QStringLiteral("findAllInvitTasks"), {}, {}).value_or(QList<ManagedObject *>()));
}

void WBRKTodoManager::restartPlainOwner(WBRKAlarm *alarm)
{
    WBRKTodo *task = alarm->todo();
    if (task && !task->hasRecurrenceRule())
        task->startAlarms();
}

void WBRKTodoManager::resetAlarmsWithNoFireDate()
{
    repairAlarmsWithoutFireDate(&WBRKTodoManager::restartPlainOwner);
}

QString WBRKTodoManager::triggerDatesRereadKey()
{
    return kTriggerDatesReread;
}

void WBRKTodoManager::resetAlarmsWithTriggerDate()
{
    rereadAlarmTriggersAsGMT(kTriggerDatesReread, &WBRKTodoManager::restartPlainOwner);
}

// --- iCalendar export ------------------------------------------------------------------------

WBRKIcalComponentPtr WBRKTodoManager::calendarWithTasks(
    const QList<WBRKTodo *> &tasks, const QString &productId, const QStringList &categoryLines) const
{
    WBRKIcalComponentPtr calendar = calendarHeadForTasks(productId, categoryLines);
    for (const WBRKTodo *task : tasks) {
        if (WBRKIcalComponentPtr component = task ? task->component() : nullptr)
            icalcomponent_add_component(calendar.get(), component.release());
    }
    return calendar;
}

WBRKIcalComponentPtr WBRKTodoManager::calendarHeadForTasks(const QString &productId, const QStringList &categoryLines) const
{
    WBRKIcalComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent *c = calendar.get();
    icalcomponent_add_property(c, icalproperty_new_version("2.0"));
    const QString prodid
        = productId.isEmpty() ? QStringLiteral("-//WexaTech //WexaCalDataKit 1.0//EN") : productId;
    icalcomponent_add_property(c, icalproperty_new_prodid(prodid.toUtf8().constData()));
    icalcomponent_add_property(c, icalproperty_new_calscale("GREGORIAN"));
    const auto addX = [c](const char *name, const QString &value, bool textValue) {
        icalproperty *property = icalproperty_new_x(value.toUtf8().constData());
        icalproperty_set_x_name(property, name);
        if (textValue)
            icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_TEXT));
        icalcomponent_add_property(c, property);
    };
    addX("X-WR-CALNAME", QStringLiteral("Pelmora"), true);
    addX("X-WR-CALDESC", WBRKLocalizedString(QStringLiteral("Pelmora Tasks iCalendar file.")), true);
    // Each caller line is one property line. An X-CATEGORYID line goes in
    // by its value, so that a category name holding a line break stays in
    // its value; any other line is read by libical, and only when it is one
    // line: a line break could add properties the caller never wrote. A
    // line libical cannot read adds nothing.
    for (const QString &line : categoryLines) {
        if (line.startsWith(QLatin1String("X-CATEGORYID:"))) {
            if (const QString value = line.mid(13); !value.isEmpty())
                addX("X-CATEGORYID", value, false);
            continue;
        }
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            continue;
        if (icalproperty *property = icalproperty_new_from_string(line.toUtf8().constData()))
            icalcomponent_add_property(c, property);
        icalerror_clear_errno();
    }
    icalcomponent_add_property(c, icalproperty_new_method(ICAL_METHOD_PUBLISH));
    WBRKIcalSupport::addLastModifiedToday(c);
    return calendar;
}

QList<WBRKTodo *> WBRKTodoManager::seriesToWrite(const QList<WBRKTodo *> &tasks)
{
    return ::seriesToWrite(tasks, [](const WBRKTodo *task) { return task->todo(); },
                           [](const WBRKTodo *task) { return task->recurtodos(); });
}

QByteArray WBRKTodoManager::icsDataWithTasks(
    const QList<WBRKTodo *> &tasks, const QString &productId, const QStringList &categoryLines) const
{
    const WBRKIcalComponentPtr calendar = calendarWithTasks(seriesToWrite(tasks), productId, categoryLines);
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    if (!text)
        return {};
    QByteArray data(text);
    icalmemory_free_buffer(text);
    return data;
}

bool WBRKTodoManager::saveToIcsFile(
    const QString &path, const QList<WBRKTodo *> &tasks, const QString &productId, QString *error) const
{
    return WBRKIcalSupport::writeIcsFile(path, icsDataWithTasks(tasks, productId),
        QStringLiteral("WBRKTodoManager,saveToIcsFile:withTasks:andProId:"), error);
}
