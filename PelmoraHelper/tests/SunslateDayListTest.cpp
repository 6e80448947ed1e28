#include "PHSunslateDataSource.h"
#include "PHSunslateDayList.h"

#include "PHSunslateEventModel.h"
#include "PHSunslateTaskModel.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WBRKElementMetadataFile.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKSpotlightQueue.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "PHDebugLog.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace PHSunslateDayList;

namespace {

const QDate day(2026, 3, 12);

Record event(const QString &summary, QTime start, QTime end)
{
    Record r;
    r.summary = summary;
    r.dtstart = QDateTime(day, start);
    r.dtend = QDateTime(day, end);
    return r;
}

Record task(const QString &summary, int priority, const QDateTime &due = {}, int status = noStatus)
{
    Record r;
    r.summary = summary;
    r.priority = priority;
    r.due = due;
    r.status = status;
    return r;
}

} // namespace

TEST(SunslateDayList, FixtureDayGivesSixRows)
{
    QList<Record> events{event(QStringLiteral("Lunch"), QTime(12, 0), QTime(13, 0)),
                         event(QStringLiteral("Standup"), QTime(9, 0), QTime(9, 15)),
                         event(QStringLiteral("Gym"), QTime(18, 0), QTime(19, 0)),
                         event(QStringLiteral("Yesterday"), QTime(0, 0), QTime(0, 0))};
    events[3].dtstart = events[3].dtend = QDateTime(day.addDays(-1), QTime(10, 0));
    Record conference = event(QStringLiteral("Conference"), QTime(0, 0), QTime(0, 0));
    conference.dtstart = QDateTime(day.addDays(-1), QTime(8, 0));
    conference.dtend = QDateTime(day.addDays(1), QTime(18, 0));
    Record cancelled = event(QStringLiteral("Cancelled"), QTime(10, 0), QTime(11, 0));
    cancelled.status = cancelledStatus;
    events << conference << cancelled;
    const QList<Record> tasks{task(QStringLiteral("Call back"), 1, QDateTime(day, QTime(17, 0))),
                              task(QStringLiteral("Undated"), 0),
                              task(QStringLiteral("Next week"), 5, QDateTime(day.addDays(7), QTime(9, 0))),
                              task(QStringLiteral("Done"), 3, QDateTime(day, QTime(9, 0)), completedStatus)};
    const QList<Record> shownEvents = fetchEvents(events, dayPeriod(day));
    const QList<Record> shownTasks = fetchTasks(tasks, dayPeriod(day), TaskFilter());
    const QList<Row> list = rows(shownEvents, {QStringLiteral("Ada Lovelace")}, shownTasks);

    // The spanning conference and the three of the day, in start order.
    ASSERT_EQ(shownEvents.size(), 4);
    EXPECT_EQ(shownEvents[0].summary, QStringLiteral("Conference"));
    EXPECT_EQ(shownEvents[1].summary, QStringLiteral("Standup"));
    ASSERT_EQ(list.size(), 7);
    const QList<int> heights{36, 36, 36, 36, 25, 25, 25};
    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].height, heights[i]) << i;
    EXPECT_EQ(list[4].kind, RowKind::Birthday);
    EXPECT_EQ(list[4].text, QStringLiteral("Ada Lovelace's Birthday"));
    EXPECT_EQ(list[5].text, QStringLiteral("Call back"));
    EXPECT_EQ(list[6].text, QStringLiteral("Undated"));
}

TEST(SunslateDayList, ThreeEventsOneBirthdayTwoTasks)
{
    const QList<Record> events{event(QStringLiteral("A"), QTime(8, 0), QTime(9, 0)),
                               event(QStringLiteral("B"), QTime(10, 0), QTime(11, 0)),
                               event(QStringLiteral("C"), QTime(12, 0), QTime(13, 0))};
    const QList<Record> tasks{task(QStringLiteral("T1"), 2), task(QStringLiteral("T2"), 1)};
    const QList<Row> list = rows(events, {QStringLiteral("Grace Hopper")}, tasks);
    ASSERT_EQ(list.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i].height, i < 3 ? 36 : 25) << i;
    EXPECT_EQ(list[3].text, QStringLiteral("Grace Hopper's Birthday"));
    EXPECT_FALSE(list[3].checkable);
}

TEST(SunslateDayList, BusyDayIsSortedBeforeTheCut)
{
    QList<Record> tasks;
    for (int i = 0; i < 25; ++i)
        tasks.append(task(QStringLiteral("Task %1").arg(i), i % 6, QDateTime(day, QTime(8 + i % 10, i))));
    const QList<Record> shown = fetchTasks(tasks, dayPeriod(day), TaskFilter());
    ASSERT_EQ(shown.size(), 20);
    // Every task of priority 5 is in (the cut falls among the least ones).
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const Record &r) { return r.priority == 5; }), 4);
    for (int i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i - 1].priority, shown[i].priority);
        if (shown[i - 1].priority == shown[i].priority) {
            EXPECT_LE(shown[i - 1].due, shown[i].due);
        }
    }
    // The list is the twenty, with no row of its own for the ones cut.
    const QList<Row> list = rows({}, {}, shown);
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list.last().kind, RowKind::Task);
}

TEST(SunslateDayList, CheckBoxesOfOccurrencesAndInvitationsAreDisabled)
{
    Record occurrence = task(QStringLiteral("Weekly"), 0);
    occurrence.isRecurrence = true;
    Record invitation = task(QStringLiteral("Invited"), 0);
    invitation.isInvitation = true;
    Record done = task(QStringLiteral("Done"), 0, {}, completedStatus);
    const QList<Row> list = rows({}, {}, {occurrence, invitation, done});
    EXPECT_FALSE(list[0].checkable);
    EXPECT_FALSE(list[1].checkable);
    EXPECT_TRUE(list[2].checkable);
    EXPECT_TRUE(list[2].checked);
    EXPECT_TRUE(list[2].lined);
}

TEST(SunslateDayList, TaskFilterTable)
{
    struct Case
    {
        bool high, cancelled, completed;
        const char *predicate;
        bool acceptsCompleted, acceptsCancelled, acceptsLowPriority;
    };
    const Case cases[] = {
        {false, false, false, "status != 10031 AND status != 10033", false, false, true},
        {false, true, false, "status != 10031", false, true, true},
        {false, false, true, "status != 10033", true, false, true},
        {false, true, true, "", true, true, true},
        {true, false, false, "priority = 5 AND (status != 10031 AND status != 10033)", false, false, false},
        {true, true, false, "priority = 5 AND status != 10031", false, true, false},
        {true, true, true, "priority = 5", true, true, false},
    };
    for (const Case &c : cases) {
        const TaskFilter filter{c.high, c.cancelled, c.completed};
        EXPECT_EQ(filter.predicateText(), QString::fromLatin1(c.predicate));
        EXPECT_EQ(filter.accepts(task({}, 5, {}, completedStatus)), c.acceptsCompleted) << c.predicate;
        EXPECT_EQ(filter.accepts(task({}, 5, {}, cancelledStatus)), c.acceptsCancelled) << c.predicate;
        EXPECT_EQ(filter.accepts(task({}, 1)), c.acceptsLowPriority) << c.predicate;
    }
}

TEST(SunslateDayList, RepeatingSourcesAndRepliesAreLeftToTheirOccurrences)
{
    Record source = task(QStringLiteral("Source"), 0, QDateTime(day, QTime(9, 0)));
    source.hasRecurrenceRule = true;
    Record occurrence = source;
    occurrence.isRecurrence = true;
    Record reply = task(QStringLiteral("Reply"), 0, QDateTime(day, QTime(9, 0)));
    reply.isReply = true;
    EXPECT_FALSE(taskIsFetched(source, dayPeriod(day)));
    EXPECT_TRUE(taskIsFetched(occurrence, dayPeriod(day)));
    EXPECT_FALSE(taskIsFetched(reply, dayPeriod(day)));
}

// A task is on the board of its start and due days, kept as noon GMT, also
// where that instant lies in the next local day (Kiritimati, fourteen hours
// east) or at the very start of the local day (GMT-12).
TEST(SunslateDayList, TasksAreOnTheirDaysInEveryZone)
{
    for (const char *zoneId : {"Europe/Paris", "Pacific/Kiritimati", "Etc/GMT+12"}) {
        SCOPED_TRACE(zoneId);
        const QTimeZone zone(zoneId);
        const auto period = [&zone](const QDate &date) {
            return Period{QDateTime(date, QTime(0, 0), zone), QDateTime(date, QTime(23, 59, 59), zone)};
        };
        const Record due = task(QStringLiteral("Due"), 0, QDateTime(day, QTime(12, 0), QTimeZone::utc()));
        Record starts = task(QStringLiteral("Starts"), 0);
        starts.dtstart = QDateTime(day, QTime(12, 0), QTimeZone::utc());
        for (const Record &r : {due, starts}) {
            EXPECT_TRUE(taskIsFetched(r, period(day))) << r.summary.toStdString();
            EXPECT_FALSE(taskIsFetched(r, period(day.addDays(1)))) << r.summary.toStdString();
            EXPECT_FALSE(taskIsFetched(r, period(day.addDays(-1)))) << r.summary.toStdString();
        }
    }
}

// An event is on the board of the days it overlaps: one ending at midnight
// belongs to the day before only. All-day events (noon GMT of their first
// and last day) count by their days, also where noon GMT is already the next
// day: in Auckland in March, thirteen hours east.
TEST(SunslateDayList, EventsAreOnTheDaysTheyOverlap)
{
    const auto at = [](const QDate &date, int hour, int minute, const QTimeZone &zone) {
        return QDateTime(date, QTime(hour, minute), zone);
    };
    const auto allDay = [](const QDate &first, const QDate &last) {
        Record r;
        r.allDay = true;
        r.dtstart = QDateTime(first, QTime(12, 0), QTimeZone::utc());
        r.dtend = QDateTime(last, QTime(12, 0), QTimeZone::utc());
        return r;
    };
    const auto timed = [](const QDateTime &start, const QDateTime &end) {
        Record r;
        r.dtstart = start;
        r.dtend = end;
        return r;
    };
    const QTimeZone paris("Europe/Paris");
    const QTimeZone auckland("Pacific/Auckland");
    const struct
    {
        const char *name;
        Record event;
        QTimeZone zone;
        bool fetched;
    } cases[] = {
        {"ends at the day's midnight", timed(at(day.addDays(-1), 23, 0, paris), at(day, 0, 0, paris)), paris, false},
        {"ends a minute after it", timed(at(day.addDays(-1), 23, 0, paris), at(day, 0, 1, paris)), paris, true},
        {"no length, at the day's start", timed(at(day, 0, 0, paris), at(day, 0, 0, paris)), paris, true},
        {"starts at the next midnight", timed(at(day.addDays(1), 0, 0, paris), at(day.addDays(1), 1, 0, paris)),
         paris, false},
        {"spans the day", timed(at(day.addDays(-1), 9, 0, paris), at(day.addDays(1), 9, 0, paris)), paris, true},
        {"all-day, the day", allDay(day, day), paris, true},
        {"all-day, the day before", allDay(day.addDays(-1), day.addDays(-1)), paris, false},
        {"all-day in Auckland, the day", allDay(day, day), auckland, true},
        {"all-day in Auckland, the day before", allDay(day.addDays(-1), day.addDays(-1)), auckland, false},
        {"all-day in Auckland, the day after", allDay(day.addDays(1), day.addDays(1)), auckland, false},
        {"all-day in Auckland, three days around it", allDay(day.addDays(-1), day.addDays(1)), auckland, true},
    };
    for (const auto &c : cases) {
        const Period period{QDateTime(day, QTime(0, 0), c.zone), QDateTime(day, QTime(23, 59, 59), c.zone)};
        EXPECT_EQ(eventIsFetched(c.event, period), c.fetched) << c.name;
    }
}

TEST(SunslateDayList, BirthdaysOnTheirDayOnly)
{
    const QDate leap(1992, 2, 29);
    EXPECT_TRUE(isBirthdayOn(leap, QDate(2028, 2, 29)));
    EXPECT_FALSE(isBirthdayOn(leap, QDate(2027, 2, 28)));
    EXPECT_FALSE(isBirthdayOn(leap, QDate(2027, 3, 1)));
    EXPECT_TRUE(isBirthdayOn(QDate(1815, 12, 10), QDate(2026, 12, 10)));
    EXPECT_FALSE(isBirthdayOn(QDate(), QDate(2026, 12, 10)));
}

TEST(SunslateDataSource, RecordsTakeTheColourOfTheirPrimaryCategory)
{
    WBRKTodoManager tasks(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(tasks.isOpen());
    auto *context = tasks.managedObjectContext();
    const QList<std::pair<QString, QString>> made = {
        {QStringLiteral("Errand"), QStringLiteral("c-red")},
        {QStringLiteral("Unknown"), QStringLiteral("c-gone")},
        {QStringLiteral("Plain"), QStringLiteral("0")}};
    for (const auto &[summary, categoryId] : made) {
        auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(task, tasks.primaryStore());
        task->setSummary(summary);
        task->setPrimaryCategoryId(categoryId);
        task->setDue(QDateTime(day, QTime(17, 0)));
    }
    ASSERT_TRUE(tasks.saveToArchive());
    PHStores stores;
    stores.todoManager = &tasks;
    PHStoreDataSource source(stores, {{QStringLiteral("c-red"), QColor(200, 30, 30)}});
    QHash<QString, QColor> colors;
    for (const Record &record : source.tasks())
        colors.insert(record.summary, record.categoryColor);
    ASSERT_EQ(colors.size(), 3);
    EXPECT_EQ(colors.value(QStringLiteral("Errand")), QColor(200, 30, 30));
    // No colour draws the grey chip.
    EXPECT_FALSE(colors.value(QStringLiteral("Unknown")).isValid());
    EXPECT_FALSE(colors.value(QStringLiteral("Plain")).isValid());
}

// A floating event keeps its wall-clock fields as GMT: the board places it by
// its local wall clock, on its own day, in any zone (late in the evening east
// of GMT too).
TEST(SunslateDataSource, FloatingEventsStandOnTheirOwnDayAtTheirOwnHour)
{
    WBRKEventManager events(QString(), WBRKDayWindows::noExpansion());
    auto *context = events.managedObjectContext();
    struct Made
    {
        const char *summary;
        int hour, minute;
    };
    for (const Made &made : {Made{"Breakfast", 8, 0}, Made{"Late show", 23, 15}}) {
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, events.primaryStore());
        event->setSummary(QString::fromLatin1(made.summary));
        event->setFloatingStartDateComponents({day.year(), day.month(), day.day(), made.hour, made.minute});
        event->setFloatingEndDateComponents({day.year(), day.month(), day.day(), made.hour, made.minute + 30});
        ASSERT_TRUE(event->isFloating());
    }
    ASSERT_TRUE(events.saveToArchive());
    PHStores stores;
    stores.eventManager = &events;
    PHStoreDataSource source(stores);
    for (const QDate &shown : {day.addDays(-1), day, day.addDays(1)}) {
        const Period period = dayPeriod(shown);
        QStringList listed;
        for (const Record &record : fetchEvents(source.events(period), period)) {
            listed << record.summary;
            if (record.summary == QLatin1String("Late show"))
                EXPECT_EQ(record.dtstart, QDateTime(day, QTime(23, 15)));
        }
        EXPECT_EQ(listed, shown == day ? QStringList({QStringLiteral("Breakfast"), QStringLiteral("Late show")})
                                       : QStringList())
            << shown.toString(Qt::ISODate).toStdString();
    }
}

// A task the helper's own task store saves gets its search file, where and
// as Pelmora's task store writes it.
TEST(SunslateTaskModel, SavedTasksGetTheirSearchFiles)
{
    QTemporaryDir dir;
    PHSunslateTaskModel model(dir.filePath(QStringLiteral("Tasks.coredata")));
    WBRKTodoManager *tasks = model.todoManager();
    ASSERT_TRUE(tasks && tasks->isOpen());
    auto *context = tasks->managedObjectContext();
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    context->assignObjectToPersistentStore(task, tasks->primaryStore());
    task->setSummary(QStringLiteral("Call the plumber"));
    ASSERT_TRUE(model.saveDataSource());
    WBRKElementMetadataFile::taskQueue().waitUntilIdle();
    const QString file = platform::paths::metadataCacheFolder() + QStringLiteral("/Tasks/") + task->uniqueId()
        + QStringLiteral(".nv4task");
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
}

// A task of the helper's store written as iCalendar text carries its
// category's name and colour, from Pelmora's category store, as Pelmora's
// own task store writes them.
TEST(SunslateTaskModel, WrittenTasksCarryTheirCategorysNameAndColour)
{
    QTemporaryDir dir;
    platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora.Helper"), dir.path());
    const QString categories = dir.filePath(QStringLiteral("Categories.coredata"));
    QString errands;
    {
        WABCategoryController::Options options;
        options.storePath = categories;
        options.defaults = &defaults;
        std::unique_ptr<WABCategoryController> store = WABCategoryController::open(options);
        ASSERT_TRUE(store);
        errands = store->createCategoryWithName(QStringLiteral("Errands"), QColor(200, 40, 40),
                                                WABCategory::taskCategoryType)
                      ->uniqueId();
        ASSERT_TRUE(store->save());
    }
    PHSunslateTaskModel model(dir.filePath(QStringLiteral("Tasks.coredata")), categories);
    WBRKTodoManager *tasks = model.todoManager();
    ASSERT_TRUE(tasks && tasks->isOpen());
    auto *context = tasks->managedObjectContext();
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    context->assignObjectToPersistentStore(task, tasks->primaryStore());
    task->setSummary(QStringLiteral("Post the parcel"));
    task->setPrimaryCategoryId(errands);
    const QString text = task->icsStringRepresentation();
    EXPECT_TRUE(text.contains(QStringLiteral("X-CATEGORYID:%1<![Errands]!>#C82828").arg(errands))) << text.toStdString();
}

// An event the helper's own event store saves gets its search file, and
// written out carries its category's name and colour, where and as
// Pelmora's event store does.
TEST(SunslateEventModel, SavedEventsGetTheirSearchFilesAndCarryTheirCategory)
{
    QTemporaryDir dir;
    platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora.Helper"), dir.path());
    const QString categories = dir.filePath(QStringLiteral("Categories.coredata"));
    QString errands;
    {
        WABCategoryController::Options options;
        options.storePath = categories;
        options.defaults = &defaults;
        std::unique_ptr<WABCategoryController> store = WABCategoryController::open(options);
        ASSERT_TRUE(store);
        errands = store->createCategoryWithName(QStringLiteral("Errands"), QColor(200, 40, 40),
                                                WABCategory::eventCategoryType)
                      ->uniqueId();
        ASSERT_TRUE(store->save());
    }
    PHSunslateEventModel model(dir.filePath(QStringLiteral("Events.coredata")), categories);
    WBRKEventManager *events = model.eventManager();
    ASSERT_TRUE(events && events->isOpen());
    auto *context = events->managedObjectContext();
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(event, events->primaryStore());
    event->setSummary(QStringLiteral("Market day"));
    event->setDtstart(QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
    event->setDtend(QDateTime(QDate(2026, 5, 2), QTime(12, 0)));
    event->setPrimaryCategoryId(errands);
    ASSERT_TRUE(model.saveDataSource());
    const QString file = WBRKSpotlightQueue::metadataFilePath(platform::paths::metadataCacheFolder() + QStringLiteral("/Events"),
                                                               event->uniqueId(), QStringLiteral("nv4event"));
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(file) && waited.elapsed() < 10000)
        QThread::msleep(5);
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    const QString text = QString::fromUtf8(events->icsDataWithEvents({event}));
    EXPECT_TRUE(text.contains(QStringLiteral("X-CATEGORYID:%1<![Errands]!>#C82828").arg(errands))) << text.toStdString();
}

namespace {
QStringList storeModelLogged;
void storeModelLogSink(const QString &line)
{
    storeModelLogged << line;
}
struct StoreModelProbe : PHSunslateCalendarElementModel
{
    using PHSunslateCalendarElementModel::reportOpeningSaveFailure;
};
} // namespace

// A store the helper opens but cannot save is told to the user, in an alert
// unless another presenter is set, and logged only in debug mode.
TEST(SunslateCalendarElementModel, AFailedSaveAtOpeningIsToldAndLoggedInDebugMode)
{
    platform::ObjectStoreError error;
    error.code = platform::ObjectStoreError::PersistentStoreSave;
    error.message = QStringLiteral("the disk is full");
    platform::setLogSink(storeModelLogSink);
    for (const bool debug : {false, true}) {
        storeModelLogged.clear();
        PHSetDebugLogEnabled(debug);
        QStringList told;
        PHSunslateCalendarElementModel::setErrorPresenter([&](const QString &text) { told << text; });
        StoreModelProbe::reportOpeningSaveFailure(QStringLiteral("Tasks"), error);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().contains(QLatin1String("the disk is full"))) << told.first().toStdString();
        EXPECT_EQ(storeModelLogged.join(u'|').contains(QLatin1String("Error during Tasks Core Data save:the disk is full")), debug)
            << storeModelLogged.join(u'|').toStdString();
    }
    PHSetDebugLogEnabled(false);
    platform::setLogSink(nullptr);

    // Without a presenter of its own, an alert says it.
    PHSunslateCalendarElementModel::setErrorPresenter({});
    StoreModelProbe::reportOpeningSaveFailure(QStringLiteral("Events"), error);
    QMessageBox *alert = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            alert = box;
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->text().contains(QLatin1String("the disk is full"))) << alert->text().toStdString();
    alert->close();
}

// The day the board moves to is the day, week and month the stores' models
// last showed, for the task store and the event store alike; a move to no
// day keeps what they had.
TEST(SunslateDataSource, TheShownDayBecomesTheModelsLastDates)
{
    QTemporaryDir dir;
    PHSunslateTaskModel tasks(dir.filePath(QStringLiteral("Tasks.coredata")));
    PHSunslateEventModel events(dir.filePath(QStringLiteral("Events.coredata")));
    PHStores stores;
    stores.taskModel = &tasks;
    stores.eventModel = &events;
    stores.todoManager = tasks.todoManager();
    stores.eventManager = events.eventManager();
    PHStoreDataSource source(stores);
    const QDate shown(2026, 11, 3);
    source.dayShown(shown);
    source.dayShown(QDate());
    for (const PHSunslateCalendarElementModel *model :
         {static_cast<const PHSunslateCalendarElementModel *>(&tasks), static_cast<const PHSunslateCalendarElementModel *>(&events)}) {
        EXPECT_EQ(model->lastCalendarDate().date(), shown);
        EXPECT_EQ(model->lastWeekCalendarDate().date(), shown);
        EXPECT_EQ(model->lastMonthCalendarDate().date(), shown);
    }
}

// A model opened starts its three last dates at the moment of opening; a
// null search, like a null date, keeps what was there, an empty one is kept
// as typed; the helper's stores are never read-only.
TEST(SunslateCalendarElementModel, LastDatesStartAtOpeningAndNothingKeepsThem)
{
    QTemporaryDir dir;
    const QDateTime before = QDateTime::currentDateTime();
    PHSunslateTaskModel tasks(dir.filePath(QStringLiteral("Tasks.coredata")));
    const QDateTime after = QDateTime::currentDateTime();
    for (const QDateTime &date : {tasks.lastCalendarDate(), tasks.lastWeekCalendarDate(), tasks.lastMonthCalendarDate()}) {
        EXPECT_GE(date, before);
        EXPECT_LE(date, after);
    }
    EXPECT_FALSE(tasks.isReadOnly());
    tasks.setLastSearch(QStringLiteral("dentist"));
    tasks.setLastSearch(QString());
    EXPECT_EQ(tasks.lastSearch(), QStringLiteral("dentist"));
    tasks.setLastSearch(QStringLiteral(""));
    EXPECT_TRUE(tasks.lastSearch().isEmpty());
}

// A recurring task or event whose occurrences the store did not make when
// it opened is listed on a day the board moves to: the period is expanded
// before the list is fetched.
TEST(SunslateDataSource, RecurringRecordsAreExpandedForTheDayShown)
{
    const QDate first(2040, 3, 1);
    const QDate shown(2040, 3, 12);
    WBRKTodoManager tasks(QString(), WBRKOccurrenceWindows::none());
    WBRKEventManager events(QString(), WBRKDayWindows::noExpansion());
    ASSERT_TRUE(tasks.isOpen());
    auto *task = tasks.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    tasks.managedObjectContext()->assignObjectToPersistentStore(task, tasks.primaryStore());
    task->setSummary(QStringLiteral("Water the plants"));
    task->setDtstart(WBRKTodo::storedDayFromDate(QDateTime(first, QTime(12, 0))));
    task->setRecurrence(QStringLiteral("FREQ=DAILY"));
    task->setHasRecurrenceRule(true);
    task->setIsInfiniteRecurrenceRule(true);
    ASSERT_TRUE(tasks.saveToArchive());
    auto *event = events.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    events.managedObjectContext()->assignObjectToPersistentStore(event, events.primaryStore());
    event->setSummary(QStringLiteral("Morning run"));
    event->setDtstart(QDateTime(first, QTime(7, 0)));
    event->setDtend(QDateTime(first, QTime(8, 0)));
    event->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=60"));
    event->setHasRecurrenceRule(true);
    ASSERT_TRUE(events.saveToArchive());

    PHStores stores;
    stores.todoManager = &tasks;
    stores.eventManager = &events;
    PHStoreDataSource source(stores);
    const Period period = dayPeriod(shown);
    const auto listed = [&] {
        QStringList names;
        for (const Record &record : fetchEvents(source.events(period), period))
            names << record.summary;
        for (const Record &record : fetchTasks(source.tasks(), period, {}))
            names << record.summary;
        return names;
    };
    EXPECT_TRUE(listed().isEmpty()) << listed().join(u',').toStdString();
    source.prepareFetch(period);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Morning run"), QStringLiteral("Water the plants")}));
}

namespace {

// The record of that unique id in another store's context.
template<class Record>
Record *recordWithUniqueId(platform::ManagedObjectContext *context, const QString &entity, const QString &uniqueId)
{
    platform::FetchRequest request(entity);
    request.predicate = platform::Predicate::predicateWithFormat(QStringLiteral("uniqueId == %@"), {uniqueId});
    const QList<platform::ManagedObject *> found = context->executeFetchRequest(request);
    return found.size() == 1 ? qobject_cast<Record *>(found.first()) : nullptr;
}

// Pelmora renames a record the helper holds too; the helper then renames it
// from what it read before. The helper's stale name is dropped and it shows
// Pelmora's, which the file keeps; a change of another record in that save
// is written.
template<class Record, class Manager>
void expectStaleRenameDropped(Manager *helper, const QString &entity, const std::function<std::unique_ptr<Manager>()> &pelmora)
{
    auto *context = helper->managedObjectContext();
    auto *record = context->template insertNewObject<Record>(entity);
    auto *other = context->template insertNewObject<Record>(entity);
    context->assignObjectToPersistentStore(record, helper->primaryStore());
    context->assignObjectToPersistentStore(other, helper->primaryStore());
    record->setSummary(QStringLiteral("Dentist"));
    other->setSummary(QStringLiteral("Haircut"));
    ASSERT_TRUE(helper->saveToArchive());
    {
        std::unique_ptr<Manager> main = pelmora();
        Record *theirs = recordWithUniqueId<Record>(main->managedObjectContext(), entity, record->uniqueId());
        ASSERT_TRUE(theirs);
        theirs->setSummary(QStringLiteral("Dentist at 9"));
        ASSERT_TRUE(main->saveToArchive());
    }
    record->setSummary(QStringLiteral("Dentist at 10"));
    other->setSummary(QStringLiteral("Haircut at 4"));
    ASSERT_TRUE(helper->saveToArchive());
    EXPECT_EQ(record->summary(), QStringLiteral("Dentist at 9"));
    EXPECT_FALSE(context->hasChanges());
    std::unique_ptr<Manager> main = pelmora();
    Record *stored = recordWithUniqueId<Record>(main->managedObjectContext(), entity, record->uniqueId());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->summary(), QStringLiteral("Dentist at 9"));
    Record *storedOther = recordWithUniqueId<Record>(main->managedObjectContext(), entity, other->uniqueId());
    ASSERT_TRUE(storedOther);
    EXPECT_EQ(storedOther->summary(), QStringLiteral("Haircut at 4"));
}

} // namespace

// The helper and Pelmora hold the same stores at once: on a save, a record
// Pelmora changed since the helper read it keeps Pelmora's version.
TEST(SunslateStoreModels, StaleChangesGiveWayToTheStoredState)
{
    QTemporaryDir dir;
    const QString taskPath = dir.filePath(QStringLiteral("Tasks.coredata"));
    const QString eventPath = dir.filePath(QStringLiteral("Events.coredata"));
    {
        SCOPED_TRACE("tasks");
        PHSunslateTaskModel model(taskPath);
        ASSERT_TRUE(model.todoManager() && model.todoManager()->isOpen());
        expectStaleRenameDropped<WBRKTodo, WBRKTodoManager>(model.todoManager(), QStringLiteral("Todo"), [&] {
            return std::make_unique<WBRKTodoManager>(taskPath, WBRKOccurrenceWindows::none());
        });
    }
    {
        SCOPED_TRACE("events");
        PHSunslateEventModel model(eventPath);
        ASSERT_TRUE(model.eventManager() && model.eventManager()->isOpen());
        expectStaleRenameDropped<WBRKEvent, WBRKEventManager>(model.eventManager(), QStringLiteral("Event"), [&] {
            return std::make_unique<WBRKEventManager>(eventPath, WBRKDayWindows::noExpansion());
        });
    }
}
