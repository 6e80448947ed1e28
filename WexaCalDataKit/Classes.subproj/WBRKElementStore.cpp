#include "WBRKElementStore.h"

#include "platform/foundation/StoreProblems.h"
#include "WBRKElementStore_p.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarElement.h"
#include "WBRKIcalTimeAdditions.h"
#include "WBRKManagedObjectContext.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Predicate.h"
#include "platform/foundation/StoreProblems.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/ObjectStoreError.h"

using platform::log;
using platform::ManagedObject;
using platform::ObjectStoreError;
using platform::PersistentStore;

namespace {

QList<WBRKAlarm *> alarmsAmong(const std::optional<QList<ManagedObject *>> &found)
{
    QList<WBRKAlarm *> alarms;
    for (ManagedObject *object : found.value_or(QList<ManagedObject *>())) {
        if (auto *alarm = qobject_cast<WBRKAlarm *>(object))
            alarms.append(alarm);
    }
    return alarms;
}

WBRKCalendarElement *elementOfClass(const QMetaObject *elementClass, ManagedObject *object)
{
    if (!object || !object->metaObject()->inherits(elementClass))
        return nullptr;
    return static_cast<WBRKCalendarElement *>(object);
}

} // namespace

WBRKElementStore::WBRKElementStore(const KindDescription &kind, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<WBRKElementStorePrivate>(WBRKElementStorePrivate { kind }))
{
    Q_ASSERT(kind.elementClass);
}

WBRKElementStore::~WBRKElementStore() = default;

QString WBRKElementStore::entityName() const
{
    return d->kind.entityName;
}

qint16 WBRKElementStore::categoryType() const
{
    return d->kind.categoryType;
}

WBRKCalendarElement *WBRKElementStore::elementOf(ManagedObject *object) const
{
    return elementOfClass(d->kind.elementClass, object);
}

bool WBRKElementStore::saveToArchive(ObjectStoreError *error)
{
    return saveFor("saveToArchive:", error);
}

bool WBRKElementStore::saveFor(const char *operation, ObjectStoreError *error)
{
    ObjectStoreError local;
    WBRKManagedObjectContext *context = managedObjectContext();
    // Without its file the store would save nowhere: what it holds would
    // be lost at the end while the caller is told it was written.
    if (!context || !primaryStore()) {
        platform::setError(&local, 1,
            QStringLiteral("The %1 file is not open: %2").arg(d->kind.fileNoun, openError()));
        if (error)
            *error = local;
        return false;
    }
    // A failed save keeps its changes in the context, for the next save.
    const bool ok = context->save(&local);
    if (!ok) {
        log(QStringLiteral("%1,%2 error during MOC save:%3\n%4")
                .arg(d->kind.logName, QLatin1String(operation), local.message, local.description()));
        // A caller that takes the error tells the user in its own words.
        if (!error)
            WFKManagedObjectContextAdditions::presentSaveError(local);
    }
    if (error)
        *error = local;
    return ok;
}

std::optional<QList<WBRKCalendarElement *>> WBRKElementStore::fetchElements(
    const QString &format, const QVariantList &arguments) const
{
    WBRKManagedObjectContext *context = managedObjectContext();
    platform::PersistentStore *primary = primaryStore();
    if (!context || !primary)
        return std::nullopt;
    platform::FetchRequest request(d->kind.entityName,
        format.isEmpty() ? platform::Predicate() : platform::Predicate::predicateWithFormat(format, arguments));
    request.affectedStores = { primary };
    const std::optional<QList<ManagedObject *>> found
        = WBRKElementStorePrivate::run(*context, request, d->kind.logName, "fetchElements");
    if (!found)
        return std::nullopt;
    QList<WBRKCalendarElement *> elements;
    elements.reserve(found->size());
    for (ManagedObject *object : *found) {
        if (WBRKCalendarElement *element = elementOf(object); element && !element->isDeleted())
            elements.append(element);
    }
    return elements;
}

WBRKCalendarElement *WBRKElementStore::findSourceWithUniqueId(const QString &uniqueId) const
{
    const QList<WBRKCalendarElement *> found
        = fetchElements(QStringLiteral("isRecurrence == 0 AND uniqueId == %@"), { uniqueId })
              .value_or(QList<WBRKCalendarElement *>());
    if (found.isEmpty())
        return nullptr;
    // Two of one id come from data (two imports of one file): logged, not
    // fatal, and the latest is taken.
    if (found.size() > 1)
        log(d->kind.duplicateSourceLine.isEmpty()
                ? QStringLiteral("-[%1 findSourceWithUniqueId:] There should not be several elements with the same "
                                 "uniqueId:%2\n---------")
                      .arg(d->kind.logName, uniqueId)
                : d->kind.duplicateSourceLine.arg(uniqueId));
    return found.last();
}

WBRKCalendarElement *WBRKElementStore::insertNewElement()
{
    WBRKManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    WBRKCalendarElement *element = elementOf(context->insertNewObjectForEntityForName(d->kind.entityName));
    if (element && primaryStore())
        context->assignObjectToPersistentStore(element, primaryStore());
    return element;
}

void WBRKElementStore::deleteElement(WBRKCalendarElement *element)
{
    platform::ManagedObjectContext *context = element ? element->managedObjectContext() : nullptr;
    if (!context || element->isDeleted())
        return;
    for (WBRKCalendarElement *moved : detachedOccurrences(element)) {
        if (!moved->isDeleted())
            context->deleteObject(moved);
    }
    context->deleteObject(element);
}

void WBRKElementStore::removeCategoryWithUniqueId(const QString &uniqueId)
{
    WBRKManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    const std::optional<platform::FetchRequest> request
        = context->persistentStoreCoordinator()->managedObjectModel()->fetchRequestFromTemplate(
            QStringLiteral("findCategoryWithUniqueId"), { { QStringLiteral("uid"), uniqueId } });
    if (!request)
        return;
    const std::optional<QList<ManagedObject *>> found
        = WBRKElementStorePrivate::run(*context, *request, d->kind.logName, "removeCategoryWithUniqueId");
    if (found && !found->isEmpty())
        context->deleteObject(found->last());
}

// --- Alarms ------------------------------------------------------------------------------------

QList<WBRKAlarm *> WBRKElementStore::findAlarmsSinceNow()
{
    return findAlarmsSinceNowAndAffectedStores({ primaryStore() });
}

QList<WBRKAlarm *> WBRKElementStore::findAlarmsSinceNowAndAffectedStores(const QList<PersistentStore *> &stores)
{
    WBRKManagedObjectContext *context = managedObjectContext();
    if (!context)
        return {};
    std::optional<platform::FetchRequest> request
        = context->persistentStoreCoordinator()->managedObjectModel()->fetchRequestFromTemplate(
            QStringLiteral("findAlarmsSinceDate"), { { QStringLiteral("date"), QDateTime::currentDateTimeUtc() } });
    if (!request)
        return {};
    request->affectedStores = stores;
    return alarmsAmong(
        WBRKElementStorePrivate::run(*context, *request, d->kind.logName, "findAlarmsSinceNowAndAffectedStores"));
}

QList<WBRKAlarm *> WBRKElementStore::findAlarmsFiringBetween(const QDateTime &first, const QDateTime &last)
{
    WBRKManagedObjectContext *context = managedObjectContext();
    if (!context)
        return {};
    platform::FetchRequest request(QStringLiteral("Alarm"),
        platform::Predicate::predicateWithFormat(
            QStringLiteral("fireDateTime >= %@ AND fireDateTime <= %@"), { first, last }));
    request.affectedStores = { primaryStore() };
    if (d->kind.occurrenceAlarmsInMemory)
        request.affectedStores.append(inMemoryStore());
    return alarmsAmong(WBRKElementStorePrivate::run(*context, request, d->kind.logName, "findAlarmsFiringBetween"));
}

QList<WBRKAlarm *> WBRKElementStore::findTodayAlarms()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return findAlarmsFiringBetween(
        WBRKIcalTimeAdditions::leftDateFromDate(now), WBRKIcalTimeAdditions::rightDateFromDate(now));
}

// The date given is honoured (a caller asking from a date means it).
QList<WBRKAlarm *> WBRKElementStore::findUnfiredAlarmsSinceDate(const QDateTime &date)
{
    return findUnfiredAlarmsSinceDate(date, { primaryStore(), inMemoryStore() });
}

QList<WBRKAlarm *> WBRKElementStore::findUnfiredAlarmsSinceDate(
    const QDateTime &date, const QList<PersistentStore *> &stores)
{
    WBRKManagedObjectContext *context = managedObjectContext();
    if (!context)
        return {};
    platform::FetchRequest request(QStringLiteral("Alarm"),
        platform::Predicate::predicateWithFormat(QStringLiteral("fireDateTime > %@ AND fireDateTime < %@ AND fired == 0"),
            { date, QDateTime::currentDateTimeUtc() }));
    request.affectedStores = stores;
    return alarmsAmong(WBRKElementStorePrivate::run(*context, request, d->kind.logName, "findUnfiredAlarmsSinceDate"));
}

QList<WBRKAlarm *> WBRKElementStore::findUnfiredAlarms()
{
    // The end of the local day a week ago, whatever clock change came since.
    const QDateTime weekAgo
        = WBRKIcalTimeAdditions::rightDateFromDate(QDateTime::currentDateTimeUtc().addDays(-7));
    return findUnfiredAlarmsSinceDate(weekAgo, { primaryStore() });
}

QString WBRKElementStorePrivate::describe(const platform::FetchRequest &request)
{
    const QString predicate = request.predicate.isValid() ? request.predicate.predicateFormat() : QString();
    return QStringLiteral("entity: %1; predicate: (%2)").arg(request.entityName, predicate);
}

std::optional<QList<ManagedObject *>> WBRKElementStorePrivate::run(platform::ManagedObjectContext &context,
    const platform::FetchRequest &request, const QString &logName, const char *operation,
    const WBRKElementStore::FetchFailureLine &failureLine)
{
    ObjectStoreError error;
    QList<ManagedObject *> found = context.executeFetchRequest(request, &error);
    if (error.isError()) {
        log(!failureLine
                ? QStringLiteral("%1,%2 error during fetch:%3\n%4")
                      .arg(logName, QLatin1String(operation), error.message, error.description())
                : failureLine(describe(request), error.message, error.description()));
        // The caller answers nothing; without the alert the user would take
        // an empty list or a repair that did nothing for the whole truth. A
        // store that could not be read is told by the program's store-problem
        // handler, once a store and run: a second alert per fetch would only
        // repeat it.
        if (!(error.code == ObjectStoreError::InvalidFetch && platform::storeProblemsAreTold()))
            WFKManagedObjectContextAdditions::presentError(error);
        return std::nullopt;
    }
    return found;
}

std::optional<QList<ManagedObject *>> WBRKElementStore::fetchObjects(const QString &entity, const QString &format,
    const QVariantList &arguments, const QList<PersistentStore *> &stores, const char *operation,
    const FetchFailureLine &failureLine) const
{
    WBRKManagedObjectContext *context = managedObjectContext();
    if (!context)
        return std::nullopt;
    platform::FetchRequest request(
        entity, format.isEmpty() ? platform::Predicate() : platform::Predicate::predicateWithFormat(format, arguments));
    request.affectedStores = stores;
    return WBRKElementStorePrivate::run(*context, request, d->kind.logName, operation, failureLine);
}

std::optional<QList<ManagedObject *>> WBRKElementStore::fetchTemplateObjects(const QString &name,
    const QVariantMap &variables, const std::optional<QList<PersistentStore *>> &stores,
    const FetchFailureLine &failureLine) const
{
    WBRKManagedObjectContext *context = managedObjectContext();
    if (!context)
        return std::nullopt;
    std::optional<platform::FetchRequest> request
        = context->persistentStoreCoordinator()->managedObjectModel()->fetchRequestFromTemplate(name, variables);
    if (!request)
        return std::nullopt;
    if (stores)
        request->affectedStores = *stores;
    return WBRKElementStorePrivate::run(
        *context, *request, d->kind.logName, name.toLatin1().constData(), failureLine);
}

void WBRKElementStore::observe(
    QObject *receiver, Moment moment, std::function<void(const Changes &)> handler) const
{
    WBRKManagedObjectContext *context = managedObjectContext();
    if (!receiver || !context || !handler)
        return;
    const QString name
        = moment == Moment::Saved ? platform::DidSaveNotification : platform::ObjectsDidChangeNotification;
    // The store may go before the receiver: the filter keeps what it needs.
    const QMetaObject *elementClass = d->kind.elementClass;
    platform::NotificationCenter::defaultCenter().addObserver(receiver, name, context,
        [elementClass, handler = std::move(handler)](const platform::Notification &note) {
            if (!note.object.canConvert<platform::ContextNotification>())
                return;
            const auto change = note.object.value<platform::ContextNotification>();
            const auto ofKind = [elementClass](const QList<ManagedObject *> &objects) {
                QList<WBRKCalendarElement *> elements;
                for (ManagedObject *object : objects) {
                    if (WBRKCalendarElement *element = elementOfClass(elementClass, object))
                        elements.append(element);
                }
                return elements;
            };
            const Changes changes { ofKind(change.insertedObjects), ofKind(change.updatedObjects),
                ofKind(change.deletedObjects) };
            if (!changes.isEmpty())
                handler(changes);
        });
}

void WBRKElementStore::stopObserving(QObject *receiver)
{
    if (receiver)
        platform::NotificationCenter::defaultCenter().removeObserver(receiver);
}

namespace {

bool showsAlarmWatcher()
{
    return platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3_ShowAlarmWatcher"));
}

} // namespace

void WBRKElementStore::repairAlarmsWithoutFireDate(const AlarmRestart &restart)
{
    WBRKManagedObjectContext *context = managedObjectContext();
    platform::PersistentStore *primary = primaryStore();
    if (!context || !primary)
        return;
    platform::FetchRequest request(QStringLiteral("Alarm"),
                                   platform::Predicate::predicateWithFormat(QStringLiteral("fireDateTime == nil")));
    request.affectedStores = { primary };
    const QList<WBRKAlarm *> found
        = alarmsAmong(WBRKElementStorePrivate::run(*context, request, d->kind.logName, "resetAlarmsWithNoFireDate"));
    if (showsAlarmWatcher())
        log(QStringLiteral("-> [%1] %2 Alarm(s) found(s) %3")
                .arg(d->kind.alarmWatcherName)
                .arg(found.size())
                .arg(d->kind.noFireDateWords));
    for (WBRKAlarm *alarm : found) {
        if (!alarm->fireDateTime().isValid())
            restart(alarm);
    }
    saveFor("resetAlarmsWithNoFireDate");
}

void WBRKElementStore::rereadAlarmTriggersAsGMT(const QString &doneKey, const AlarmRestart &restart)
{
    WBRKManagedObjectContext *context = managedObjectContext();
    platform::PersistentStore *primary = primaryStore();
    if (!context || !primary)
        return;
    const auto coordinator = context->persistentStoreCoordinator();
    // A second run would move correct triggers again.
    if (coordinator->metadataForPersistentStore(primary).value(doneKey).toBool())
        return;
    platform::FetchRequest request(QStringLiteral("Alarm"),
                                   platform::Predicate::predicateWithFormat(
                                       QStringLiteral("triggerDateTime != nil AND triggerDateTime > %@"),
                                       { WFKDateAdditions::dateByAddingYears(QDateTime::currentDateTime(), 0, 0, -1,
                                                                             0, 0, 0) }));
    request.affectedStores = { primary };
    const std::optional<QList<ManagedObject *>> fetched
        = WBRKElementStorePrivate::run(*context, request, d->kind.logName, "resetAlarmsWithTriggerDate");
    if (!fetched) {
        // The pass goes on with no alarms and saves, as the other repair
        // does; it is not marked done, so the triggers are read again once
        // they can be fetched.
        saveFor("resetAlarmsWithTriggerDate");
        return;
    }
    const QList<WBRKAlarm *> found = alarmsAmong(fetched);
    if (showsAlarmWatcher())
        log(QStringLiteral("-> [%1] %2 Alarm(s) found(s) with trigger date")
                .arg(d->kind.alarmWatcherName)
                .arg(found.size()));
    const WFKCalendar local = WFKDateAdditions::gregorian();
    const WFKCalendar gmt = WFKDateAdditions::gregorianGMT();
    for (WBRKAlarm *alarm : found) {
        const WFKCalendar::Components c = local.components(alarm->triggerDateTime());
        alarm->setTriggerDateTime(gmt.dateFromComponents(c.year, c.month, c.day, c.hour, c.minute, c.second));
        restart(alarm);
    }
    QVariantMap metadata = coordinator->metadataForPersistentStore(primary);
    metadata.insert(doneKey, true);
    coordinator->setMetadata(metadata, primary);
    saveFor("resetAlarmsWithTriggerDate");
}
