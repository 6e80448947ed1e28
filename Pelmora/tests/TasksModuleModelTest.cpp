// The local task model: the default smart filters of a new store, the node
// of the local tasks and the calendar date it keeps.

#include "WABTaskLocalModel.h"
#include "WABTaskMaintenance.h"
#include "WABCategoryController.h"
#include "WABTaskSmartRules.h"

#include "WBRKCalendarConstants.h"
#include "WBRKDayClock.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WBRKTodoSmartGroup.h"
#include "WFKNode.h"
#include "WFKPredicateAdditions.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/UserAccount.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QList<WBRKTodoSmartGroup *> smartGroups(WBRKTodoManager *store)
{
    QList<WBRKTodoSmartGroup *> groups;
    platform::FetchRequest request(QStringLiteral("TodoSmartGroup"));
    request.affectedStores = {store->primaryStore()};
    for (platform::ManagedObject *object : store->managedObjectContext()->executeFetchRequest(request))
        if (auto *group = qobject_cast<WBRKTodoSmartGroup *>(object))
            groups << group;
    std::sort(groups.begin(), groups.end(), [](auto *a, auto *b) {
        return a->order() != b->order() ? a->order() > b->order() : a->name() < b->name();
    });
    return groups;
}

WBRKTodo *addTask(WBRKTodoManager *store, const QString &summary)
{
    auto *task = store->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    store->managedObjectContext()->assignObjectToPersistentStore(task, store->primaryStore());
    task->setSummary(summary);
    return task;
}

class TasksModuleModel : public ::testing::Test
{
protected:
    void TearDown() override
    {
        WBRKDayClock::sharedInstance()->setNowProvider({});
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABTaskLocalModel::lastCalendarDateKey);
    }
    QString path() const { return dir.filePath(QStringLiteral("Tasks.coredata")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(TasksModuleModel, FirstOpenMakesTheFourDefaultRowsAndLaterOpensNone)
{
    {
        WABTaskLocalModel model(path());
        const QList<WBRKTodoSmartGroup *> groups = smartGroups(model.todoManager());
        ASSERT_EQ(groups.size(), 4);
        EXPECT_EQ(groups[0]->order(), 5);
        EXPECT_FALSE(groups[0]->isSelectable());
        EXPECT_FALSE(groups[0]->isEditable());
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(groups[i]->order(), 4);
            EXPECT_TRUE(groups[i]->isEditable());
            EXPECT_FALSE(WABTaskSmartRules::unarchiveRows(groups[i]->predicateData()).isEmpty());
        }
    }
    {
        WABTaskLocalModel again(path());
        EXPECT_EQ(smartGroups(again.todoManager()).size(), 4);
    }
    ASSERT_TRUE(QFile::remove(path()));
    WABTaskLocalModel recreated(path());
    EXPECT_EQ(smartGroups(recreated.todoManager()).size(), 4);
}

// The reminders, links, backup and sharing reach the task store by name.
TEST_F(TasksModuleModel, AnswersItsTaskStoreByName)
{
    WABTaskLocalModel model(path());
    QObject *byCall = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "todoManager", Qt::DirectConnection, Q_RETURN_ARG(QObject *, byCall)));
    EXPECT_EQ(byCall, model.todoManager());
    EXPECT_EQ(model.property("todoManager").value<QObject *>(), model.todoManager());
    EXPECT_NE(model.todoManager(), nullptr);

    // Its categories, and the former way of naming its file, which changes
    // nothing: the store stays the one opened.
    QObject *categories = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "categoryController", Qt::DirectConnection,
                                          Q_RETURN_ARG(QObject *, categories)));
    EXPECT_EQ(categories, WABCategoryController::sharedInstance());
    WBRKTodoManager *opened = model.todoManager();
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "setPathForTodoManager", Qt::DirectConnection,
                                          Q_ARG(QString, dir.filePath(QStringLiteral("Other.coredata")))));
    EXPECT_EQ(model.todoManager(), opened);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Other.coredata"))));
}

TEST_F(TasksModuleModel, AMissingResourceLeavesANewStoreWithoutSmartFilters)
{
    WABTaskLocalModel model(path(), dir.filePath(QStringLiteral("none.plist")));
    EXPECT_TRUE(smartGroups(model.todoManager()).isEmpty());
}

// The stored rule rows of each default filter select what its text selects.
TEST_F(TasksModuleModel, DefaultRuleRowsExpressTheirPredicateTexts)
{
    WABTaskLocalModel model(path());
    WBRKTodoManager *store = model.todoManager();
    const QDateTime now(QDate(2026, 6, 15), QTime(10, 0));
    QList<WBRKTodo *> tasks;
    for (int i = 0; i < 8; ++i) {
        WBRKTodo *task = addTask(store, QStringLiteral("t%1").arg(i));
        task->setPriority(i % 6);
        task->setStatus(i % 2 ? int(WBRKStatusCompleted) : int(WBRKStatusNeedsAction));
        task->setDtstamp(now.addDays(-3 * i));
        tasks << task;
    }
    for (WBRKTodoSmartGroup *group : smartGroups(store)) {
        if (group->order() != 4)
            continue;
        const QString rules = WABTaskSmartRules::predicateText(WABTaskSmartRules::unarchiveRows(group->predicateData()),
                                                               group->conjonction().toBool());
        const platform::Predicate fromRules =
            WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(rules, {}, now);
        const platform::Predicate fromText = WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
            group->filterPredicateFormat(), {}, now);
        ASSERT_TRUE(fromRules.isValid()) << rules.toStdString();
        for (WBRKTodo *task : tasks)
            EXPECT_EQ(fromRules.evaluateWithObject(QVariant::fromValue<QObject *>(task)),
                      fromText.evaluateWithObject(QVariant::fromValue<QObject *>(task)))
                << group->name().toStdString() << " " << task->summary().toStdString();
    }
}

// "Modified in last 10 days" counts back from the day it is evaluated on.
TEST_F(TasksModuleModel, ModifiedInLastTenDaysFollowsTheDay)
{
    WABTaskLocalModel model(path());
    WBRKTodoManager *store = model.todoManager();
    WBRKTodo *stamped = addTask(store, QStringLiteral("stamped"));
    stamped->setDtstamp(QDateTime(QDate(2026, 3, 1), QTime(0, 30)));
    WBRKTodoSmartGroup *recent = nullptr;
    for (WBRKTodoSmartGroup *group : smartGroups(store))
        if (group->filterPredicateFormat().contains(QLatin1String("dtstamp")))
            recent = group;
    ASSERT_NE(recent, nullptr);

    struct Case
    {
        QDate today;
        bool matches;
    };
    const Case cases[] = {
        {QDate(2026, 3, 11), true},  // ten days later: from the start of 1 March
        {QDate(2026, 3, 12), false}, // eleven days later
        {QDate(2026, 3, 1), true},   // the same day
        {QDate(2026, 2, 28), false}, // stamped after the end of today
    };
    for (const Case &c : cases) {
        WBRKDayClock::sharedInstance()->setNowProvider([c] { return QDateTime(c.today, QTime(15, 0)); });
        EXPECT_EQ(recent->filterPredicate().evaluateWithObject(QVariant::fromValue<QObject *>(stamped)), c.matches)
            << c.today.toString().toStdString();
    }
}

TEST_F(TasksModuleModel, CalendarDatesShareOneStoredDay)
{
    {
        WABTaskLocalModel model(path());
        model.setLastWeekCalendarDate(QDateTime(QDate(2012, 3, 5), QTime(18, 0)));
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(WABTaskLocalModel::lastCalendarDateKey),
                  QStringLiteral("20120305"));
        model.setLastCalendarDate(QDateTime());
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(WABTaskLocalModel::lastCalendarDateKey),
                  QStringLiteral("20120305"));
    }
    WABTaskLocalModel next(path());
    for (const QDateTime &date : {next.lastCalendarDate(), next.lastMonthCalendarDate(), next.lastWeekCalendarDate()})
        EXPECT_EQ(date.date(), QDate(2012, 3, 5));
}

TEST_F(TasksModuleModel, NodeCountsTasksButNotOccurrencesOrReplies)
{
    WABTaskLocalModel model(path());
    EXPECT_EQ(model.pluginTaskNode(), model.pluginTaskNode());
    EXPECT_EQ(model.pluginTaskNode()->nodeData().toMap().value(QStringLiteral("Number")).toString(), QStringLiteral("0"));
    WBRKManagedObjectContext *context = model.todoManager()->managedObjectContext();
    addTask(model.todoManager(), QStringLiteral("plain"));
    addTask(model.todoManager(), QStringLiteral("reply"))->setValueForKey(true, QStringLiteral("isReply"));
    WBRKTodo *source = addTask(model.todoManager(), QStringLiteral("weekly"));
    source->setDtstart(QDateTime::currentDateTime());
    source->setDue(QDateTime::currentDateTime());
    source->setValueForKey(QStringLiteral("FREQ=DAILY;COUNT=3"), QStringLiteral("recurrence"));
    model.todoManager()->resetRecurrenceForTask(source);
    Q_UNUSED(context);
    model.saveDataSource();
    const QVariantMap data = model.pluginTaskNode()->nodeData().toMap();
    EXPECT_EQ(data.value(QStringLiteral("Number")).toString(), QStringLiteral("2"));
    EXPECT_EQ(data.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABTaskLocalController"));
}

TEST_F(TasksModuleModel, AVcsPathIsRefused)
{
    WABTaskLocalModel model(path());
    model.loadTodoManagerWithContentsOfFile(dir.filePath(QStringLiteral("old.vcs")));
    EXPECT_EQ(model.todoManager(), nullptr);
}

TEST_F(TasksModuleModel, NodeToolTipNamesTheUserByFullName)
{
    WABTaskLocalModel model(path());
    EXPECT_EQ(model.pluginTaskNode()->nodeData().toMap().value(QStringLiteral("Tooltip")).toString(),
              QStringLiteral("%1's Tasks").arg(platform::userFullName()));
}

// The previous product's task archive is never converted; only a lone
// backup of it marks its tasks as imported, so the assistant stops offering.
TEST_F(TasksModuleModel, PreviousProductTasksCountAsImportedOnlyWhenJustTheBackupIsLeft)
{
    const QString archive = platform::paths::applicationSupportFolder() + QStringLiteral("/NV4ContactTodo.data");
    const struct
    {
        const char *name;
        bool archive;
        bool backup;
        bool imported;
    } cases[] = {
        {"neither", false, false, false},
        {"the archive", true, false, false},
        {"both", true, true, false},
        {"the backup only", false, true, true},
    };
    WABTaskLocalModel model(path());
    platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    for (const auto &c : cases) {
        settings.removeObjectForKey(WABTaskLocalModel::tasksImportedKey);
        for (const auto &[file, present] : {std::pair{archive, c.archive}, {archive + QStringLiteral(".backup"), c.backup}}) {
            QFile::remove(file);
            if (present) {
                QFile out(file);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            }
        }
        model.startConversionFromNV4Contact();
        EXPECT_EQ(settings.objectForKey(WABTaskLocalModel::tasksImportedKey).isValid(), c.imported) << c.name;
        EXPECT_EQ(settings.boolForKey(WABTaskLocalModel::tasksImportedKey), c.imported) << c.name;
        EXPECT_TRUE(QFileInfo::exists(archive) == c.archive) << c.name;
    }
    QFile::remove(archive);
    QFile::remove(archive + QStringLiteral(".backup"));
    settings.removeObjectForKey(WABTaskLocalModel::tasksImportedKey);
}

// The maintenance deletes old completed tasks in a context of its own and
// saves the local store through the model: the node's count follows, and
// the outline is told to redraw, though the main context's own save then
// has nothing left to write.
TEST_F(TasksModuleModel, SavingTheSourceRecountsAfterAnotherContextDeletedTasks)
{
    WABTaskLocalModel model(path());
    const QDateTime now(QDate(2026, 6, 10), QTime(9, 0), QTimeZone::utc());
    addTask(model.todoManager(), QStringLiteral("open"));
    WBRKTodo *done = addTask(model.todoManager(), QStringLiteral("done long ago"));
    done->setStatus(int(WBRKStatusCompleted));
    done->setValueForKey(now.addDays(-30), QStringLiteral("completedDate"));
    model.saveDataSource();
    ASSERT_EQ(model.pluginTaskNode()->nodeData().toMap().value(QStringLiteral("Number")).toString(),
              QStringLiteral("2"));

    int redraws = 0;
    QObject::connect(&model, &WABTaskLocalModel::pluginTaskNodeChanged, &model, [&] { ++redraws; });
    const WABTaskMaintenance::Outcome outcome =
        WABTaskMaintenance::deleteCompletedTasks(model.todoManager(), now, 7, {}, [&] { model.saveDataSource(); });
    ASSERT_EQ(outcome.changed, 1);
    EXPECT_EQ(model.pluginTaskNode()->nodeData().toMap().value(QStringLiteral("Number")).toString(),
              QStringLiteral("1"));
    EXPECT_GE(redraws, 1);
}
