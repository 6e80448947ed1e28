// What the element store does for either kind, run once over an event store
// and once over a task store: inserting, fetching, finding by unique id,
// deleting, saving (a refused save is put to the user unless the caller
// takes the error, and what it did not write stays for the next save; a
// store that could not write is left to the store-problem handler, so the
// user hears of it once) and the notices of changes.

#include "CalDataTestSupport.h"
#include "CalendarFixture.h"
#include "HiddenTable.h"

#include "WBRKAlarm.h"
#include "WBRKElementStore.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/FaultyDisk.h"
#include "platform/ui/Alert.h"

#include <QTemporaryDir>

namespace {

using platform::Alert;
using platform::AlertAnswer;
using platform::AlertRequest;

// The event kind: a store that expands nothing while opening.
struct ElementStoreEvents
{
    using Store = WBRKEventManager;
    using Element = WBRKEvent;
    static inline const QString entity = QStringLiteral("Event");
    static inline const QString otherEntity = QStringLiteral("Todo");
    static constexpr qint16 categoryType = WBRKElementStore::kEventCategoryType;
    // An event's generated occurrences have their alarms scheduled by the
    // expansion: the firing alarms are the primary store's alone.
    static constexpr bool occurrenceAlarmsFire = false;
    static std::unique_ptr<Store> open(const QString &path)
    {
        return std::make_unique<Store>(path, WBRKDayWindows::noExpansion());
    }
    static void attach(WBRKAlarm *alarm, Element *owner) { alarm->setEvent(owner); }
    static QString triggersRereadKey() { return Store::kTriggerDatesRereadFlag; }
};

// The task kind, alike.
struct ElementStoreTasks
{
    using Store = WBRKTodoManager;
    using Element = WBRKTodo;
    static inline const QString entity = QStringLiteral("Todo");
    static inline const QString otherEntity = QStringLiteral("Event");
    static constexpr qint16 categoryType = WBRKElementStore::kTaskCategoryType;
    static constexpr bool occurrenceAlarmsFire = true;
    static std::unique_ptr<Store> open(const QString &path)
    {
        return std::make_unique<Store>(path, WBRKOccurrenceWindows::none());
    }
    static void attach(WBRKAlarm *alarm, Element *owner) { alarm->setTodo(owner); }
    static QString triggersRereadKey() { return Store::triggerDatesRereadKey(); }
};

// Collects the alerts the stores ask for, for the life of the scope.
class ElementStoreAlerts
{
public:
    ElementStoreAlerts()
    {
        Alert::setResponder([this](const AlertRequest &request) {
            shown.append(request);
            return AlertAnswer { 0, false };
        });
    }
    ~ElementStoreAlerts() { Alert::setResponder({}); }
    QList<AlertRequest> shown;
};

template <class Kind> class ElementStoreTest : public ::testing::Test
{
public:
    using Element = typename Kind::Element;

    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("store.coredata"));
        store = Kind::open(path);
        ASSERT_TRUE(store->isOpen());
        QCoreApplication::processEvents();
    }

    // An element of the kind through the core, with that id and title.
    Element *insert(const QString &uid)
    {
        auto *element = qobject_cast<Element *>(core().insertNewElement());
        if (element) {
            element->setUniqueId(uid);
            element->setSummary(uid);
        }
        return element;
    }
    // A series of three days from `start` with a moved instance on the
    // second, the instance named by the date it replaces unless `refused`.
    std::pair<Element *, Element *> insertSeries(const QString &uid, const QDateTime &start, bool refused = false)
    {
        Element *series = insert(uid);
        series->setDtstart(start);
        series->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
        series->setHasRecurrenceRule(true);
        Element *moved = insert(uid + QStringLiteral(" moved"));
        moved->setDtstart(start.addDays(1).addSecs(3600));
        moved->setIsRecurrence(true);
        moved->setIsIcsDetached(true);
        if (!refused)
            moved->setRecurrenceId(start.addDays(1));
        core().addDetachedOccurrence(series, moved);
        return { series, moved };
    }
    // A bare alarm firing at `fire`, in that store.
    WBRKAlarm *insertAlarm(const QString &uid, const QDateTime &fire, bool fired, platform::PersistentStore *in)
    {
        auto *alarm = core().managedObjectContext()->template insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        core().managedObjectContext()->assignObjectToPersistentStore(alarm, in);
        alarm->setUniqueId(uid);
        alarm->setFireDateTime(fire);
        alarm->setFired(fired);
        return alarm;
    }
    // An element of the other kind in the same context and primary store.
    platform::ManagedObject *insertOther(const QString &uid)
    {
        auto *object = qobject_cast<WBRKCalendarElement *>(
            core().managedObjectContext()->insertNewObjectForEntityForName(Kind::otherEntity));
        core().managedObjectContext()->assignObjectToPersistentStore(object, core().primaryStore());
        object->setUniqueId(uid);
        return object;
    }
    QStringList uniqueIds(const QList<WBRKCalendarElement *> &elements) const
    {
        QStringList ids;
        for (const WBRKCalendarElement *element : elements)
            ids.append(element->uniqueId());
        ids.sort();
        return ids;
    }
    QStringList stored(const QString &format = {}) const
    {
        return uniqueIds(core().fetchElements(format).value_or(QList<WBRKCalendarElement *>()));
    }
    void reopen()
    {
        store.reset();
        store = Kind::open(path);
        ASSERT_TRUE(store->isOpen());
    }
    // The file made again as one written before the absolute triggers were
    // re-read as GMT: without the key that says they were.
    void reopenAsAFileOfBeforeTheTriggerReread()
    {
        store.reset();
        QVariantMap metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path);
        metadata.remove(Kind::triggersRereadKey());
        ASSERT_TRUE(platform::PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, path));
        reopen();
    }
    // The store as callers outside the kit hold it.
    WBRKElementStore &core() const { return *store; }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<typename Kind::Store> store;
    const QDateTime start { QDate(2030, 1, 1), QTime(12, 0), QTimeZone::utc() };
};

using ElementStoreKinds = ::testing::Types<ElementStoreEvents, ElementStoreTasks>;
class ElementStoreKindNames
{
public:
    template <class Kind> static std::string GetName(int)
    {
        return std::is_same_v<Kind, ElementStoreEvents> ? "Events" : "Tasks";
    }
};
TYPED_TEST_SUITE(ElementStoreTest, ElementStoreKinds, ElementStoreKindNames);

TYPED_TEST(ElementStoreTest, TheKindIsTheStoresOwn)
{
    WBRKElementStore &core = this->core();
    EXPECT_EQ(core.entityName(), TypeParam::entity);
    EXPECT_EQ(core.categoryType(), TypeParam::categoryType);
    typename TypeParam::Element *element = this->insert(QStringLiteral("mine"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(core.elementOf(element), element);
    EXPECT_EQ(element->persistentStore(), core.primaryStore());
    EXPECT_EQ(core.elementOf(this->insertOther(QStringLiteral("other"))), nullptr);
    EXPECT_EQ(core.elementOf(nullptr), nullptr);
}

// The primary store's elements of the kind, unsaved ones seen; neither the
// other kind's, nor those of the in-memory store, nor deleted ones.
TYPED_TEST(ElementStoreTest, FetchingAnswersThePrimaryStoresElementsOfTheKind)
{
    WBRKElementStore &core = this->core();
    this->insert(QStringLiteral("a"));
    auto *deleted = this->insert(QStringLiteral("deleted"));
    this->insertOther(QStringLiteral("other kind"));
    auto *inMemory = this->insert(QStringLiteral("in memory"));
    core.managedObjectContext()->assignObjectToPersistentStore(inMemory, core.inMemoryStore());
    EXPECT_EQ(this->stored(), (QStringList { QStringLiteral("a"), QStringLiteral("deleted") }));
    core.managedObjectContext()->deleteObject(deleted);
    EXPECT_EQ(this->stored(), QStringList { QStringLiteral("a") });
    this->insert(QStringLiteral("b"));
    EXPECT_EQ(this->stored(QStringLiteral("uniqueId == 'b'")), QStringList { QStringLiteral("b") });

    ASSERT_TRUE(core.saveToArchive());
    this->reopen();
    EXPECT_EQ(this->stored(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
}

// A series source or single element is found by its id; an occurrence of
// that id, an element of the other kind or of another id is not. Two of one
// id come from data: the last is answered and the store goes on.
TYPED_TEST(ElementStoreTest, FindingByUniqueIdAnswersTheSource)
{
    WBRKElementStore &core = this->core();
    this->insertOther(QStringLiteral("shared"));
    EXPECT_EQ(core.findSourceWithUniqueId(QStringLiteral("shared")), nullptr);
    auto [series, moved] = this->insertSeries(QStringLiteral("series"), this->start);
    moved->setUniqueId(QStringLiteral("series"));
    EXPECT_EQ(core.findSourceWithUniqueId(QStringLiteral("series")), series);
    EXPECT_EQ(core.findSourceWithUniqueId(QStringLiteral("nobody")), nullptr);
    auto *single = this->insert(QStringLiteral("shared"));
    EXPECT_EQ(core.findSourceWithUniqueId(QStringLiteral("shared")), single);

    auto *twice = this->insert(QStringLiteral("shared"));
    loggedLines().clear();
    platform::setLogSink([](const QString &line) { loggedLines().append(line); });
    EXPECT_EQ(core.findSourceWithUniqueId(QStringLiteral("shared")), twice);
    platform::setLogSink({});
    // The line names the kind's own lookup.
    const QString lookup = std::is_same_v<TypeParam, ElementStoreEvents>
        ? QStringLiteral("-[WBRKEventManager findSourceEventWithUniqueId:]")
        : QStringLiteral("-[WBRKTodoManager findSourceTaskWithUniqueId:]");
    EXPECT_TRUE(logged(lookup + QStringLiteral(" There should not be several elements with the same uniqueId:shared")));

    core.managedObjectContext()->deleteObject(twice);
    ASSERT_TRUE(core.saveToArchive());
    this->reopen();
    WBRKCalendarElement *found = this->core().findSourceWithUniqueId(QStringLiteral("series"));
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->isRecurrence());
    EXPECT_EQ(this->uniqueIds(this->core().detachedOccurrences(found)), QStringList { QStringLiteral("series") });
}

// A source goes with its detached occurrences; a detached occurrence goes
// alone.
TYPED_TEST(ElementStoreTest, DeletingASourceTakesItsDetachedOccurrences)
{
    WBRKElementStore &core = this->core();
    auto [kept, keptMoved] = this->insertSeries(QStringLiteral("kept"), this->start);
    auto [gone, goneMoved] = this->insertSeries(QStringLiteral("gone"), this->start);
    ASSERT_TRUE(core.saveToArchive());

    core.deleteElement(keptMoved);
    core.deleteElement(gone);
    EXPECT_TRUE(goneMoved->isDeleted());
    EXPECT_FALSE(kept->isDeleted());
    core.deleteElement(gone); // twice is once
    core.deleteElement(nullptr);
    ASSERT_TRUE(core.saveToArchive());
    this->reopen();
    EXPECT_EQ(this->stored(), QStringList { QStringLiteral("kept") });
    EXPECT_TRUE(this->core().detachedOccurrences(this->core().findSourceWithUniqueId(QStringLiteral("kept"))).isEmpty());
}

// The category of that id goes at the next save; others stay.
TYPED_TEST(ElementStoreTest, RemovingACategoryDeletesThatOne)
{
    WBRKElementStore &core = this->core();
    const auto addCategory = [&core](const QString &uid) {
        auto *category = core.managedObjectContext()->insertNewObject<WBRKCategory>(QStringLiteral("Category"));
        core.managedObjectContext()->assignObjectToPersistentStore(category, core.primaryStore());
        category->setUniqueId(uid);
        return category;
    };
    WBRKCategory *work = addCategory(QStringLiteral("work"));
    WBRKCategory *home = addCategory(QStringLiteral("home"));
    ASSERT_TRUE(core.saveToArchive());
    core.removeCategoryWithUniqueId(QStringLiteral("work"));
    core.removeCategoryWithUniqueId(QStringLiteral("nobody"));
    EXPECT_TRUE(work->isDeleted());
    EXPECT_FALSE(home->isDeleted());
    ASSERT_TRUE(core.saveToArchive());
    this->reopen();
    platform::FetchRequest categories(QStringLiteral("Category"));
    QStringList left;
    for (platform::ManagedObject *object : this->core().managedObjectContext()->executeFetchRequest(categories))
        left.append(qobject_cast<WBRKCategory *>(object)->uniqueId());
    EXPECT_EQ(left, QStringList { QStringLiteral("home") });
}

// Each alarm query answers the alarms of its stores and its span of time,
// counted from now.
TYPED_TEST(ElementStoreTest, AlarmQueriesAnswerTheAlarmsOfTheirStoresAndTimes)
{
    WBRKElementStore &core = this->core();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    this->insertAlarm(QStringLiteral("coming"), now.addSecs(3600), false, core.primaryStore());
    this->insertAlarm(QStringLiteral("missed"), now.addSecs(-3600), false, core.primaryStore());
    this->insertAlarm(QStringLiteral("fired"), now.addSecs(-1800), true, core.primaryStore());
    this->insertAlarm(QStringLiteral("long ago"), now.addDays(-30), false, core.primaryStore());
    this->insertAlarm(QStringLiteral("of an occurrence"), now.addSecs(-1200), false, core.inMemoryStore());
    const auto ids = [](const QList<WBRKAlarm *> &alarms) { return sortedUniqueIds(alarms); };

    EXPECT_EQ(ids(core.findAlarmsSinceNow()), QStringList { QStringLiteral("coming") });
    EXPECT_EQ(ids(core.findUnfiredAlarmsSinceDate(now.addSecs(-7200))),
        (QStringList { QStringLiteral("missed"), QStringLiteral("of an occurrence") }));
    EXPECT_EQ(ids(core.findUnfiredAlarmsSinceDate(now.addSecs(-7200), { core.primaryStore() })),
        QStringList { QStringLiteral("missed") });
    EXPECT_EQ(ids(core.findUnfiredAlarms()), QStringList { QStringLiteral("missed") });
    QStringList firing { QStringLiteral("coming"), QStringLiteral("fired"), QStringLiteral("missed") };
    if (TypeParam::occurrenceAlarmsFire)
        firing.append(QStringLiteral("of an occurrence"));
    firing.sort();
    EXPECT_EQ(ids(core.findAlarmsFiringBetween(now.addSecs(-7200), now.addSecs(7200))), firing);
    EXPECT_TRUE(core.findAlarmsFiringBetween(now.addDays(1), now.addDays(2)).isEmpty());
}

// Today's alarms are those of the local day, its first and its last second
// included, in a zone far from GMT; the unfired ones reach back to the end
// of the local day a week ago. The day is read from the clock around the
// queries and the case is run again should midnight pass meanwhile.
TYPED_TEST(ElementStoreTest, TodayAndLastWeekAlarmQueriesKeepTheirBounds)
{
    const DefaultTimeZoneScope zone("Pacific/Kiritimati");
    const QTimeZone local("Pacific/Kiritimati");
    WBRKElementStore &core = this->core();
    platform::PersistentStore *primary = core.primaryStore();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDate today = now.toTimeZone(local).date();
        const QDateTime midnight(today, QTime(0, 0), local);
        const QList<WBRKAlarm *> made {
            this->insertAlarm(QStringLiteral("first second"), midnight, false, primary),
            this->insertAlarm(QStringLiteral("last second"), midnight.addSecs(86399), false, primary),
            this->insertAlarm(QStringLiteral("yesterday's last"), midnight.addSecs(-1), true, primary),
            this->insertAlarm(QStringLiteral("tomorrow's first"), midnight.addDays(1), false, primary),
            this->insertAlarm(QStringLiteral("two days ago"), now.addDays(-2), false, primary),
            this->insertAlarm(QStringLiteral("eight days ago"), now.addDays(-8), false, primary),
        };
        const QStringList todays = sortedUniqueIds(core.findTodayAlarms());
        const QStringList unfired = sortedUniqueIds(core.findUnfiredAlarms());
        if (QDateTime::currentDateTimeUtc().toTimeZone(local).date() != today) {
            for (WBRKAlarm *alarm : made)
                core.managedObjectContext()->deleteObject(alarm);
            continue;
        }
        EXPECT_EQ(todays, (QStringList { QStringLiteral("first second"), QStringLiteral("last second") }));
        // Today's first second is missed unless it is this very moment.
        QStringList missed { QStringLiteral("two days ago") };
        if (midnight < now)
            missed.append(QStringLiteral("first second"));
        missed.sort();
        EXPECT_EQ(unfired, missed);
        return;
    }
    FAIL() << "the local day changed at every attempt";
}

// Saves a record the context refuses (an occurrence that names no date it
// replaces), then the same record mended, then one on a full disk.
TYPED_TEST(ElementStoreTest, ARefusedSaveIsToldOnceAndKeepsItsChanges)
{
    ElementStoreAlerts alerts;
    auto disk = std::make_unique<FaultyDisk>();
    // The disk wraps the connections opened after it, which close before
    // it goes.
    this->reopen();
    QCoreApplication::processEvents();
    WBRKElementStore &core = this->core();
    auto [series, refused] = this->insertSeries(QStringLiteral("series"), this->start, true);
    refused->setUniqueId(QStringLiteral("refused"));
    // The form that hands the error back leaves the telling to its caller.
    platform::ObjectStoreError error;
    EXPECT_FALSE(core.saveToArchive(&error));
    EXPECT_TRUE(error.isError());
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.shown.isEmpty());
    // The form without one tells the user.
    EXPECT_FALSE(core.saveToArchive());
    EXPECT_EVENTUALLY_EQ(alerts.shown.size(), 1);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].style, AlertRequest::Style::Critical);
    EXPECT_EQ(alerts.shown[0].messageText, error.message);

    // Nothing was thrown away: mended, the record is written.
    ASSERT_FALSE(refused->isDeleted());
    refused->setRecurrenceId(this->start.addDays(1));
    EXPECT_TRUE(core.saveToArchive(&error));
    EXPECT_FALSE(error.isError());

    // A disk that takes nothing: the store's own handler tells of it (none
    // here), the store adds no alert of its own.
    this->insert(QStringLiteral("on a full disk"));
    disk->setFull(true);
    EXPECT_FALSE(core.saveToArchive());
    disk->setFull(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(core.saveToArchive());

    this->store.reset();
    disk.reset();
    this->reopen();
    EXPECT_EQ(this->stored(),
        (QStringList { QStringLiteral("on a full disk"), QStringLiteral("refused"), QStringLiteral("series") }));
}

// A fetch the file cannot answer (its table gone) answers nothing, and the
// user is told, so that an empty list is not taken for an empty calendar;
// once the file answers again, what it holds is all there.
TYPED_TEST(ElementStoreTest, AFailedFetchIsShownAndAnswersNothing)
{
    this->insert(QStringLiteral("kept"));
    ASSERT_TRUE(this->core().saveToArchive());
    // Events and tasks share the table of their common entity.
    HiddenTable table(this->path, "t_CalendarElement");
    ASSERT_TRUE(table.hidden);

    EXPECT_FALSE(this->core().fetchElements(QString()).has_value());
    EXPECT_EQ(this->core().findSourceWithUniqueId(QStringLiteral("kept")), nullptr);
    EXPECT_EVENTUALLY_EQ(table.shown.size(), 2);
    for (const AlertRequest &alert : std::as_const(table.shown))
        EXPECT_EQ(alert.style, AlertRequest::Style::Critical);

    table.restore();
    EXPECT_EQ(this->stored(), QStringList { QStringLiteral("kept") });
}

// A store whose file could not be opened (where no user is told of store
// problems, the helper) takes nothing: its save refuses, with an error and
// without an alert, instead of answering that nowhere was written.
TYPED_TEST(ElementStoreTest, AStoreWithoutItsFileRefusesToSave)
{
    ElementStoreAlerts alerts;
    const auto closed = TypeParam::open(this->dir.filePath(QStringLiteral("missing/folder/store.coredata")));
    ASSERT_FALSE(closed->isOpen());
    WBRKElementStore &core = *closed;
    platform::ObjectStoreError error;
    EXPECT_FALSE(core.saveToArchive(&error));
    EXPECT_TRUE(error.isError());
    EXPECT_TRUE(error.message.contains(QStringLiteral("file is not open"))) << error.message.toStdString();
    EXPECT_FALSE(core.saveToArchive());
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_FALSE(core.fetchElements(QString()).has_value());
}

// Each notice carries the elements of the kind it touched and nothing of
// the other kind; a change touching none is not passed on. Observing ends
// when asked and with the receiver.
TYPED_TEST(ElementStoreTest, ObserversHearTheChangesOfTheirKind)
{
    WBRKElementStore &core = this->core();
    struct Heard
    {
        QStringList inserted, updated, deleted;
        QList<const WBRKCalendarElement *> deletedElements;
        int notices = 0;
    };
    Heard changed, saved;
    const auto recorder = [this](Heard &heard) {
        return [this, &heard](const WBRKElementStore::Changes &change) {
            ++heard.notices;
            heard.inserted += this->uniqueIds(change.inserted);
            heard.updated += this->uniqueIds(change.updated);
            for (const WBRKCalendarElement *element : change.deleted) {
                heard.deleted.append(element->summary());
                heard.deletedElements.append(element);
            }
        };
    };
    auto receiver = std::make_unique<QObject>();
    core.observe(receiver.get(), WBRKElementStore::Moment::Changed, recorder(changed));
    core.observe(receiver.get(), WBRKElementStore::Moment::Saved, recorder(saved));

    auto *element = this->insert(QStringLiteral("mine"));
    this->insertOther(QStringLiteral("other"));
    core.managedObjectContext()->processPendingChanges();
    EXPECT_EQ(changed.inserted, QStringList { QStringLiteral("mine") });
    ASSERT_TRUE(core.saveToArchive());
    EXPECT_EQ(saved.inserted, QStringList { QStringLiteral("mine") });

    this->insertOther(QStringLiteral("other only"));
    const int changedBefore = changed.notices;
    core.managedObjectContext()->processPendingChanges();
    EXPECT_EQ(changed.notices, changedBefore);

    element->setSummary(QStringLiteral("renamed"));
    ASSERT_TRUE(core.saveToArchive());
    EXPECT_TRUE(saved.updated.contains(QStringLiteral("mine")));

    // A deleted element is read when its deletion is processed; once saved
    // it is only the element that was.
    core.deleteElement(element);
    core.managedObjectContext()->processPendingChanges();
    EXPECT_EQ(changed.deleted, QStringList { QStringLiteral("renamed") });
    ASSERT_TRUE(core.saveToArchive());
    EXPECT_EQ(saved.deletedElements, QList<const WBRKCalendarElement *> { element });

    WBRKElementStore::stopObserving(receiver.get());
    const int heardBefore = changed.notices + saved.notices;
    this->insert(QStringLiteral("unheard"));
    ASSERT_TRUE(core.saveToArchive());
    EXPECT_EQ(changed.notices + saved.notices, heardBefore);

    core.observe(receiver.get(), WBRKElementStore::Moment::Saved, recorder(saved));
    receiver.reset();
    this->insert(QStringLiteral("after the receiver"));
    ASSERT_TRUE(core.saveToArchive());
    EXPECT_EQ(changed.notices + saved.notices, heardBefore);
}

} // namespace

// Absolute triggers stored as local readings in an older file are read again
// as GMT, once per store, those from a day ago on: a second run, even after
// reopening, must not move them further, and a new file is never touched.
// A repair pass whose alarms cannot be fetched goes on with none: what the
// context holds is still saved, the user is told, and the trigger pass is
// not recorded as done, so it runs again once the alarms can be read.
TYPED_TEST(ElementStoreTest, RepairPassesWhoseFetchFailsStillSave)
{
    this->reopenAsAFileOfBeforeTheTriggerReread();
    HiddenTable alarms(this->path, "t_Alarm");
    ASSERT_TRUE(alarms.hidden);

    const std::pair<const char *, void (TypeParam::Store::*)()> passes[] = {
        { "without fire date", &TypeParam::Store::resetAlarmsWithNoFireDate },
        { "with trigger date", &TypeParam::Store::resetAlarmsWithTriggerDate },
    };
    QStringList expected;
    for (const auto &[name, pass] : passes) {
        SCOPED_TRACE(name);
        this->insert(QString::fromLatin1(name));
        expected.append(QString::fromLatin1(name));
        const qsizetype alertsBefore = alarms.shown.size();
        (this->store.get()->*pass)();
        EXPECT_FALSE(this->core().managedObjectContext()->hasChanges());
        EXPECT_EVENTUALLY_EQ(alarms.shown.size(), alertsBefore + 1);
    }
    alarms.restore();

    this->store.reset();
    EXPECT_FALSE(platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(this->path)
                     .value(TypeParam::triggersRereadKey())
                     .toBool());
    this->reopen();
    expected.sort();
    EXPECT_EQ(this->stored(), expected);
}

// A repair whose save is refused tells the user, and its log line names the
// repair, not the store's save.
TYPED_TEST(ElementStoreTest, ARepairWhoseSaveIsRefusedNamesItself)
{
    this->reopenAsAFileOfBeforeTheTriggerReread();
    ElementStoreAlerts alerts;
    LogCapture log;
    this->insertSeries(QStringLiteral("series"), this->start, true);

    const std::pair<const char *, void (TypeParam::Store::*)()> passes[] = {
        { "resetAlarmsWithNoFireDate", &TypeParam::Store::resetAlarmsWithNoFireDate },
        { "resetAlarmsWithTriggerDate", &TypeParam::Store::resetAlarmsWithTriggerDate },
    };
    for (const auto &[name, pass] : passes) {
        SCOPED_TRACE(name);
        LogCapture::lines().clear();
        const qsizetype alertsBefore = alerts.shown.size();
        (this->store.get()->*pass)();
        EXPECT_TRUE(log.contains(QStringLiteral(",%1 error during MOC save:").arg(QLatin1String(name))))
            << LogCapture::lines().join(u'|').toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("saveToArchive")));
        EXPECT_EVENTUALLY_EQ(alerts.shown.size(), alertsBefore + 1);
    }
}

TYPED_TEST(ElementStoreTest, AlarmTriggersAreRereadAsGMTOncePerStore)
{
    using Element = typename TypeParam::Element;
    DefaultTimeZoneScope zone("Etc/GMT-2"); // GMT+2 all year
    const QDate tomorrow = QDateTime::currentDateTimeUtc().date().addDays(1);
    const QDateTime recent(tomorrow, QTime(9, 0), QTimeZone::utc());
    const QDateTime old = recent.addDays(-3);
    Element *element = this->insert(QStringLiteral("reread"));
    element->setDtstart(recent.addDays(1));
    const auto addAlarm = [this, &element](const QDateTime &trigger) {
        auto *context = this->core().managedObjectContext();
        auto *alarm = context->template insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
        context->assignObjectToPersistentStore(alarm, this->core().primaryStore());
        alarm->setTriggerDateTime(trigger);
        TypeParam::attach(alarm, element);
        return alarm;
    };
    addAlarm(recent);
    ASSERT_TRUE(this->core().saveToArchive());
    this->store->resetAlarmsWithTriggerDate();
    EXPECT_EQ(element->alarms().first()->triggerDateTime().toUTC(), recent);

    // A file from before the change lacks the key.
    this->store.reset();
    QVariantMap metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(this->path);
    EXPECT_TRUE(metadata.take(TypeParam::triggersRereadKey()).toBool());
    ASSERT_TRUE(platform::PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, this->path));
    this->reopen();
    element = qobject_cast<Element *>(this->core().findSourceWithUniqueId(QStringLiteral("reread")));
    ASSERT_NE(element, nullptr);
    WBRKAlarm *moved = element->alarms().first();
    WBRKAlarm *kept = addAlarm(old);
    ASSERT_TRUE(this->core().saveToArchive());

    const QDateTime expected(tomorrow, QTime(11, 0), QTimeZone::utc());
    this->store->resetAlarmsWithTriggerDate();
    EXPECT_EQ(moved->triggerDateTime().toUTC(), expected);
    EXPECT_EQ(moved->fireDateTime().toUTC(), expected);
    EXPECT_EQ(kept->triggerDateTime().toUTC(), old); // before yesterday: left alone
    this->store->resetAlarmsWithTriggerDate();
    EXPECT_EQ(moved->triggerDateTime().toUTC(), expected);
    EXPECT_FALSE(this->core().managedObjectContext()->hasChanges());

    this->store.reset();
    EXPECT_TRUE(platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(this->path)
                    .value(TypeParam::triggersRereadKey())
                    .toBool());
    this->reopen();
    this->store->resetAlarmsWithTriggerDate();
    element = qobject_cast<Element *>(this->core().findSourceWithUniqueId(QStringLiteral("reread")));
    ASSERT_NE(element, nullptr);
    QList<QDateTime> triggers;
    for (const WBRKAlarm *alarm : element->alarms())
        triggers.append(alarm->triggerDateTime().toUTC());
    std::sort(triggers.begin(), triggers.end());
    EXPECT_EQ(triggers, (QList<QDateTime> { old, expected }));
}
