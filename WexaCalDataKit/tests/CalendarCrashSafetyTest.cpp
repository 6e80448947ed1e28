// The task and event stores survive their writer being killed at any point:
// the file opens, every save that returned is in it whole, no record is left
// half-made or without its owner, the metadata files are whole, and the next
// writer carries on.

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKDate.h"
#include "WBRKElementMetadataFile.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSpotlightQueue.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WFKCalendar.h"

#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/testmain/CrashSafety.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// What the saves reported so far allow the store to hold: each reported save
// is in it; the save after each run's last report may be (it can have
// returned unreported); no other save was ever made.
class SaveLedger
{
public:
    explicit SaveLedger(const QList<int> &acknowledged)
        : m_reported(acknowledged.cbegin(), acknowledged.cend())
        , m_last(acknowledged.last())
    {
        for (int n : acknowledged) {
            if (!m_reported.contains(n + 1))
                m_maybe.insert(n + 1);
        }
    }
    bool reported(int n) const { return m_reported.contains(n); }
    bool possible(int n) const { return m_reported.contains(n) || m_maybe.contains(n); }
    int last() const { return m_last; }
    const QSet<int> &allReported() const { return m_reported; }

private:
    QSet<int> m_reported;
    QSet<int> m_maybe;
    int m_last;
};

// What save n does, for both kinds of store:
// - makes the record "<prefix>-n" with its times, one alarm and one attendee;
// - notes on record n-1 that save n changed it;
// - deletes record n-5 when that number is odd;
// - sets the counter's summary to n;
// - gives the series (a daily rule with one exception date and one detached
//   occurrence) the count 4 + n % 3, expands it again and names its detached
//   occurrence after n.
// The series is made once, with the first save of a store.
int seriesCount(int n)
{
    return 4 + n % 3;
}
QString seriesRule(int n)
{
    return QStringLiteral("FREQ=DAILY;COUNT=%1").arg(seriesCount(n));
}
QString changeNote(int n)
{
    return QStringLiteral("changed by %1").arg(n);
}
QString detachedSummary(int n)
{
    return QStringLiteral("Detached %1").arg(n);
}
constexpr int kDeletionDistance = 5;
bool deletedLater(int n)
{
    return n % 2 != 0;
}
int deleterOf(int n)
{
    return n + kDeletionDistance;
}
QDateTime seriesStart(int day)
{
    return QDateTime(QDate(2024, 1, day), QTime(9, 0), QTimeZone("Europe/Paris"));
}
const QString kCounter = QStringLiteral("counter");
const QString kSeries = QStringLiteral("series");

// The differences between the two stores, so that one writer and one check
// serve both.
struct TaskKind
{
    using Element = WBRKTodo;
    using Manager = WBRKTodoManager;
    static constexpr char kWriterName[] = "tasks";
    static inline const QString kEntity = QStringLiteral("Todo");
    static inline const QString kPrefix = QStringLiteral("task");
    static inline const QString kOwnerKey = QStringLiteral("todo");

    static std::unique_ptr<Manager> open(const QString &path)
    {
        auto manager = std::make_unique<Manager>(path, WBRKOccurrenceWindows::all());
        manager->setShouldManageAlarms(false);
        manager->setShouldCreateMetadata(true);
        // The task writer expects its folder, made when the program starts.
        QDir().mkpath(path + QStringLiteral("-metadata"));
        manager->setMetadataDirectoryPath(path + QStringLiteral("-metadata"));
        manager->setMetadataFileExtension(QStringLiteral("task"));
        return manager;
    }
    static void setTimes(Element *task, const QDateTime &start)
    {
        task->setDtstart(start);
        task->setDue(start.addDays(1));
    }
    static QDateTime end(const Element *task) { return task->due(); }
    static Element *sourceOf(const Element *task) { return task->todo(); }
    static QList<Element *> stored(Element *source) { return source->recurtodos(); }
    static void expand(Manager &manager, Element *source, bool isNew)
    {
        manager.resetRecurrenceForTask(source, { .isaNewSource = isNew });
    }
    static QList<Element *> all(Manager &manager) { return manager.findAllTasks(); }
    static QDateTime exdateFor(int day)
    {
        return QDateTime(QDate(2024, 1, day), QTime(12, 0), QTimeZone::utc());
    }
    static void waitForMetadata() { WBRKElementMetadataFile::taskQueue().waitUntilIdle(); }
    static QStringList doneOnceKeys()
    {
        return WBRKTodoManager::patchKeys() << WBRKTodoManager::triggerDatesRereadKey();
    }
};

struct EventKind
{
    using Element = WBRKEvent;
    using Manager = WBRKEventManager;
    static constexpr char kWriterName[] = "events";
    static inline const QString kEntity = QStringLiteral("Event");
    static inline const QString kPrefix = QStringLiteral("event");
    static inline const QString kOwnerKey = QStringLiteral("event");

    static std::unique_ptr<Manager> open(const QString &path)
    {
        auto manager = std::make_unique<Manager>(path, WBRKDayWindows::all());
        manager->setShouldManageAlarms(false);
        manager->setShouldCreateMetadata(true);
        manager->setMetadataDirectoryPath(path + QStringLiteral("-metadata"));
        manager->setMetadataFileExtension(QStringLiteral("event"));
        return manager;
    }
    // The zoned setters read the fields of the instant in the default zone.
    static void setTimes(Element *event, const QDateTime &start)
    {
        const QTimeZone typing = WFKCalendar::defaultTimeZone();
        const auto typed = [&](const QDateTime &at) { return QDateTime(at.date(), at.time(), typing); };
        event->setDtstart(typed(start), start.timeZone(), false);
        event->setDtend(typed(start.addSecs(3600)), start.timeZone(), false);
    }
    static QDateTime end(const Element *event) { return event->dtend(); }
    static Element *sourceOf(const Element *event) { return event->event(); }
    static QList<Element *> stored(Element *source) { return source->recurevents(); }
    static void expand(Manager &manager, Element *source, bool isNew)
    {
        manager.resetRecurrenceForEvent(source, { .isaNewSource = isNew });
    }
    static QList<Element *> all(Manager &manager) { return manager.findAllEvents(); }
    static QDateTime exdateFor(int day) { return seriesStart(day); }
    static void waitForMetadata() { WBRKEvent::spotlightQueue().waitUntilIdle(); }
    static QStringList doneOnceKeys()
    {
        return { Manager::kReplyOwnerPatchFlag, Manager::kOrphanDetachedPatchFlag,
            Manager::kAllDayZonePatchFlag, Manager::kTriggerDatesRereadFlag };
    }
};

template <class Kind> typename Kind::Element *detachedOf(typename Kind::Element *source)
{
    for (auto *occurrence : Kind::stored(source)) {
        if (occurrence->isIcsDetached() && !occurrence->isDeleted())
            return occurrence;
    }
    return nullptr;
}

// The records of the store by unique id: the plain ones and the series
// source; occurrences are left out.
template <class Kind> QHash<QString, typename Kind::Element *> byUniqueId(typename Kind::Manager &manager)
{
    QHash<QString, typename Kind::Element *> records;
    for (auto *element : Kind::all(manager)) {
        if (!element->isRecurrence() && !element->isDeleted())
            records.insert(element->uniqueId(), element);
    }
    return records;
}

template <class T, class Manager> T *insert(Manager &manager, const QString &entity)
{
    T *object = manager.managedObjectContext()->template insertNewObject<T>(entity);
    manager.managedObjectContext()->assignObjectToPersistentStore(object, manager.primaryStore());
    return object;
}

template <class Kind> typename Kind::Element *makeSeries(typename Kind::Manager &manager, int n)
{
    using Element = typename Kind::Element;
    auto *source = insert<Element>(manager, Kind::kEntity);
    source->setUniqueId(kSeries);
    source->setSummary(QStringLiteral("Series"));
    Kind::setTimes(source, seriesStart(1));
    source->setRecurrence(seriesRule(n));
    source->setHasRecurrenceRule(true);
    source->setIsInfiniteRecurrenceRule(false);
    auto *exdate = insert<WBRKDate>(manager, QStringLiteral("ExDate"));
    exdate->setDate(Kind::exdateFor(2));
    source->addExdatesObject(exdate);
    Kind::expand(manager, source, true);
    for (Element *occurrence : source->occurences()) {
        if (occurrence->recurrenceId().toTimeZone(seriesStart(3).timeZone()).date()
            == seriesStart(3).date()) {
            if (manager.detachFromSource(occurrence))
                manager.managedObjectContext()->deleteObject(occurrence);
            break;
        }
    }
    return source;
}

// Opens the store and makes saves first to first + count - 1; false when
// the store did not open or a save failed.
template <class Kind>
bool writeSaves(const QString &path, int first, int count, const testsupport::Acknowledge &acknowledge)
{
    using Element = typename Kind::Element;
    const auto manager = Kind::open(path);
    if (!manager->isOpen())
        return false;
    QHash<QString, Element *> records = byUniqueId<Kind>(*manager);
    const auto record
        = [&](int n) { return records.value(QStringLiteral("%1-%2").arg(Kind::kPrefix).arg(n)); };
    Element *counter = records.value(kCounter);
    if (!counter) {
        counter = insert<Element>(*manager, Kind::kEntity);
        counter->setUniqueId(kCounter);
        Kind::setTimes(counter, seriesStart(1));
    }
    Element *series = records.value(kSeries);
    bool newSeries = false;
    if (!series) {
        series = makeSeries<Kind>(*manager, first);
        newSeries = true;
    }
    for (int n = first; n < first + count; ++n) {
        auto *element = insert<Element>(*manager, Kind::kEntity);
        element->setUniqueId(QStringLiteral("%1-%2").arg(Kind::kPrefix).arg(n));
        element->setSummary(QStringLiteral("Record %1").arg(n));
        Kind::setTimes(element, seriesStart(1 + n % 28));
        auto *alarm = insert<WBRKAlarm>(*manager, QStringLiteral("Alarm"));
        alarm->setTriggerDuration(QStringLiteral("-PT15M"));
        element->addAlarmsObject(alarm);
        auto *attendee = insert<WBRKAttendee>(*manager, QStringLiteral("Attendee"));
        attendee->setEmail(QStringLiteral("%1@example.org").arg(n));
        element->addAttendeesObject(attendee);
        records.insert(element->uniqueId(), element);

        if (Element *previous = record(n - 1))
            previous->setNote(changeNote(n));
        if (Element *old = record(n - kDeletionDistance); old && deletedLater(n - kDeletionDistance)) {
            records.remove(old->uniqueId());
            manager->managedObjectContext()->deleteObject(old);
        }
        counter->setSummary(QString::number(n));
        series->setRecurrence(seriesRule(n));
        if (!newSeries)
            Kind::expand(*manager, series, false);
        newSeries = false;
        if (Element *detached = detachedOf<Kind>(series))
            detached->setSummary(detachedSummary(n));
        if (!manager->saveToArchive())
            return false;
        acknowledge(n);
    }
    return true;
}

// The store is closed and opened again every few saves, so that kills also
// land while it opens (repairs, expansion, metadata) and while it closes.
template <class Kind>
void writeUntilKilled(const QString &path, int first, const testsupport::Acknowledge &acknowledge)
{
    constexpr int kSavesPerOpening = 4;
    for (int n = first; writeSaves<Kind>(path, n, kSavesPerOpening, acknowledge); n += kSavesPerOpening) { }
}

// Every object of an entity in the file.
template <class Manager>
QList<platform::ManagedObject *> storedObjects(Manager &manager, const QString &entity)
{
    platform::FetchRequest request(entity);
    request.affectedStores = { manager.primaryStore() };
    platform::ObjectStoreError error;
    const QList<platform::ManagedObject *> objects
        = manager.managedObjectContext()->executeFetchRequest(request, &error);
    EXPECT_FALSE(error.isError()) << entity.toStdString() << ": " << error.description().toStdString();
    return objects;
}

// Each metadata file parses whole and names its record.
void expectWholeMetadataFiles(const QString &folder, const QString &extension)
{
    const QStringList names
        = QDir(folder).entryList({ QStringLiteral("*.") + extension }, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        QString problem;
        const QVariant plist = platform::PropertyList::readFile(QDir(folder).filePath(name), &problem);
        EXPECT_TRUE(plist.toMap().contains(QStringLiteral("summary")))
            << "torn metadata file " << name.toStdString() << ": " << problem.toStdString();
    }
}

template <class Kind> void verifyStore(const QString &path, const SaveLedger &saves)
{
    using Element = typename Kind::Element;
    const auto manager = Kind::open(path);
    ASSERT_TRUE(manager->isOpen()) << "the store does not open";
    const QHash<QString, Element *> records = byUniqueId<Kind>(*manager);

    // A lost key would run its one-time repair again: re-reading alarm
    // triggers twice moves them.
    const QVariantMap metadata
        = manager->persistentStoreCoordinator()->metadataForPersistentStore(manager->primaryStore());
    for (const QString &key : Kind::doneOnceKeys())
        EXPECT_TRUE(metadata.value(key).toBool()) << key.toStdString() << " was lost";

    // The counter, the series and its detached occurrence come from one save.
    Element *counter = records.value(kCounter);
    ASSERT_TRUE(counter) << "the counter is lost";
    const int count = counter->summary().toInt();
    EXPECT_TRUE(saves.possible(count)) << "the counter holds save " << count << ", never made";
    EXPECT_GE(count, saves.last()) << "the last reported change was lost";
    Element *series = records.value(kSeries);
    ASSERT_TRUE(series) << "the series is lost";
    EXPECT_EQ(series->recurrence(), seriesRule(count));
    EXPECT_EQ(series->exdates().size(), 1);
    Element *detached = detachedOf<Kind>(series);
    ASSERT_TRUE(detached) << "the detached occurrence is lost";
    EXPECT_EQ(detached->summary(), detachedSummary(count));
    // Generated again at opening: the count less the exception date and the
    // detached day.
    EXPECT_EQ(series->occurences().size(), seriesCount(count) - 2);

    // Every numbered record in the store comes from a save that may have
    // been made, and is whole.
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (!it.key().startsWith(Kind::kPrefix + QLatin1Char('-')))
            continue;
        const int n = it.key().section(QLatin1Char('-'), 1).toInt();
        SCOPED_TRACE(testing::Message() << "record " << n);
        const Element *element = it.value();
        EXPECT_TRUE(saves.possible(n)) << "it comes from a save never made";
        EXPECT_EQ(element->summary(), QStringLiteral("Record %1").arg(n));
        EXPECT_TRUE(element->dtstart().isValid());
        EXPECT_TRUE(Kind::end(element).isValid());
        EXPECT_EQ(element->alarms().size(), 1);
        ASSERT_EQ(element->attendees().size(), 1);
        EXPECT_EQ(element->attendees().first()->email(), QStringLiteral("%1@example.org").arg(n));
        if (saves.reported(n + 1)) {
            EXPECT_EQ(element->note(), changeNote(n + 1)) << "the change of save " << n + 1 << " was lost";
        } else if (!saves.possible(n + 1)) {
            EXPECT_TRUE(element->note().isEmpty());
        }
    }
    // Every reported save is there, less the deletions of reported saves.
    for (int n : saves.allReported()) {
        const bool there = records.contains(QStringLiteral("%1-%2").arg(Kind::kPrefix).arg(n));
        const int deleter = deleterOf(n);
        if (deletedLater(n) && saves.reported(deleter)) {
            EXPECT_FALSE(there) << "the deletion of record " << n << " by save " << deleter << " was lost";
        } else if (!there) {
            EXPECT_TRUE(deletedLater(n) && saves.possible(deleter)) << "save " << n << " was lost";
        }
    }

    // Nothing in the file hangs loose.
    for (const QString &entity :
        { QStringLiteral("Alarm"), QStringLiteral("Attendee"), QStringLiteral("ExDate") }) {
        for (platform::ManagedObject *object : storedObjects(*manager, entity))
            EXPECT_TRUE(object->objectForKey(Kind::kOwnerKey))
                << entity.toStdString() << " without owner in the file";
    }
    int detachedCount = 0;
    for (platform::ManagedObject *object : storedObjects(*manager, Kind::kEntity)) {
        auto *element = qobject_cast<Element *>(object);
        ASSERT_TRUE(element);
        EXPECT_FALSE(element->uniqueId().isEmpty());
        EXPECT_TRUE(element->dtstart().isValid()) << element->uniqueId().toStdString();
        if (!element->isRecurrence())
            continue;
        ++detachedCount;
        EXPECT_TRUE(element->isIcsDetached()) << "a generated occurrence reached the file";
        EXPECT_EQ(Kind::sourceOf(element), series) << "a detached occurrence without its series";
    }
    EXPECT_EQ(detachedCount, 1);

    Kind::waitForMetadata();
    expectWholeMetadataFiles(manager->metadataDirectoryPath(), manager->metadataFileExtension());
}

const bool tasksRegistered
    = testsupport::registerCrashWriter(TaskKind::kWriterName, &writeUntilKilled<TaskKind>);
const bool eventsRegistered
    = testsupport::registerCrashWriter(EventKind::kWriterName, &writeUntilKilled<EventKind>);

template <class Kind> void killAndVerify()
{
    ASSERT_TRUE(tasksRegistered && eventsRegistered);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Calendar.coredata"));
    testsupport::killWriterRepeatedly(Kind::kWriterName, path, 20, 100,
        [&](const QList<int> &acknowledged) { verifyStore<Kind>(path, SaveLedger(acknowledged)); });
    // The metadata check above looked at real files.
    EXPECT_FALSE(QDir(path + QStringLiteral("-metadata")).isEmpty(QDir::Files));
}

} // namespace

TEST(TaskCrashSafety, EverySaveThatReturnedSurvivesAKill)
{
    killAndVerify<TaskKind>();
}

TEST(EventCrashSafety, EverySaveThatReturnedSurvivesAKill)
{
    killAndVerify<EventKind>();
}
