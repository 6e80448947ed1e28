// The local task list over a real store: the source list's rows and what
// selecting them shows, search, status segment, paste and insertion.

#include "TasksModuleListFixture.h"

#include "WABBrowserGroupView.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABMetalButton.h"
#include "WABTaskSourceRows.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKTodoSmartGroup.h"
#include "WFKDateFormatter.h"
#include "WFKNode.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SortDescriptor.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>

namespace {

QString icsTask(const QString &uid, const QString &summary, const QString &extra = {})
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:%1\r\n"
                          "SUMMARY:%2\r\n%3END:VTODO\r\nEND:VCALENDAR\r\n")
        .arg(uid, summary, extra);
}

// The task categories "Work" (red) and "Home" (blue), saved.
std::pair<WABCategory *, WABCategory *> workAndHome()
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    if (!categories)
        return {};
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Work"), QColor(Qt::red),
                                                           WABCategory::taskCategoryType);
    WABCategory *home = categories->createCategoryWithName(QStringLiteral("Home"), QColor(Qt::blue),
                                                           WABCategory::taskCategoryType);
    categories->save();
    return {work, home};
}

// An attendee of the task, known by its contact's unique id.
void addAttendee(WBRKTodoManager *store, WBRKTodo *task, const QString &uniqueId)
{
    auto *attendee = store->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    store->managedObjectContext()->assignObjectToPersistentStore(attendee, store->primaryStore());
    attendee->setValueForKey(uniqueId, QStringLiteral("uniqueId"));
    attendee->setValueForKey(QVariant::fromValue<QObject *>(task), QStringLiteral("todo"));
}

// The titles of the store's tasks, sorted.
QStringList storedSummaries(WBRKTodoManager *store)
{
    QStringList summaries;
    for (WBRKTodo *task : store->findAllTasks())
        summaries << task->summary();
    summaries.sort();
    return summaries;
}

} // namespace

TEST_F(TasksModuleList, SourceListFollowsTheFetchedTasksAndFiltersTheList)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Work"), QColor(Qt::red),
                                                           WABCategory::taskCategoryType);
    categories->save();
    addTask(QStringLiteral("report"), work->uniqueId());
    addTask(QStringLiteral("laundry"));
    ASSERT_TRUE(store()->saveToArchive());

    start();
    EXPECT_EQ(arrangedSummaries(), (QStringList{"laundry", "report"}));
    WBRKTodoGroup *workRow = sourceNamed(QStringLiteral("Work"));
    ASSERT_NE(workRow, nullptr);
    EXPECT_EQ(workRow->order(), 2);
    WBRKTodoGroup *none = nullptr;
    for (WBRKTodoGroup *row : list->localFilterController()->sourceRows())
        if (row->order() == 2 && row->reference() == WABTaskSourceRows::noCategoryId)
            none = row;
    ASSERT_NE(none, nullptr);
    // The four default smart-filter rows are there too.
    int smart = 0;
    for (WBRKTodoGroup *row : list->localFilterController()->sourceRows())
        smart += row->order() == 4 ? 1 : 0;
    EXPECT_EQ(smart, 3);

    ASSERT_TRUE(list->localFilterController()->selectSource(workRow));
    EXPECT_EQ(arrangedSummaries(), QStringList{"report"});
    ASSERT_TRUE(list->localFilterController()->selectSource(none));
    EXPECT_EQ(arrangedSummaries(), QStringList{"laundry"});

    // A new category-less task brings no second row; deleting the last
    // task of a category drops its row at the next refresh.
    for (WBRKTodo *task : store()->findAllTasks())
        if (task->summary() == QLatin1String("report"))
            store()->managedObjectContext()->deleteObject(task);
    model->saveDataSource();
    list->fullReload();
    settle();
    EXPECT_EQ(sourceNamed(QStringLiteral("Work")), nullptr);
}

TEST_F(TasksModuleList, AllListsRepeatingTasksOnceWithTheirCategoriesAndAttendees)
{
    // A store opened afresh: categories and attendees are read for the
    // source list in one go, and must land on the right tasks.
    const auto [work, home] = workAndHome();
    ASSERT_TRUE(work && home);
    addAttendee(store(), addTask(QStringLiteral("meeting"), home->uniqueId()), QStringLiteral("nobody-known"));
    addTask(QStringLiteral("laundry"));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    const QString from = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyyMMdd"));
    ASSERT_EQ(list->insertTodos({icsTask(QStringLiteral("d"), QStringLiteral("Daily"),
                                         QStringLiteral("DTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%1\r\nRRULE:FREQ=DAILY;COUNT=3\r\n")
                                             .arg(from))},
                                QVariantList{work->uniqueId()}),
              1);
    settle();

    const QList<WBRKTodo *> fetched = list->fetchedTasks();
    QStringList ids;
    for (WBRKTodo *task : fetched)
        ids << task->uniqueId();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // "All" lists a repeating task once, by its source, though its
    // occurrences are in the store.
    int occurrences = 0;
    for (WBRKTodo *task : store()->findAllTasks())
        occurrences += task->isRecurrence() ? 1 : 0;
    EXPECT_GE(occurrences, 2);
    EXPECT_TRUE(std::none_of(fetched.begin(), fetched.end(), [](WBRKTodo *task) { return task->isRecurrence(); }));
    EXPECT_EQ(arrangedSummaries(), (QStringList{"Daily", "laundry", "meeting"}));
    // The tasks' count leaves the occurrences out.
    EXPECT_EQ(model->pluginTaskNode()->nodeData().toMap().value(QStringLiteral("Number")).toString(), QStringLiteral("3"));
    WBRKTodoGroup *workRow = sourceNamed(QStringLiteral("Work"));
    ASSERT_NE(workRow, nullptr);
    ASSERT_TRUE(list->localFilterController()->selectSource(workRow));
    EXPECT_EQ(arrangedSummaries(), QStringList{"Daily"});

    // Opened afresh, every task's categories and attendees are read anew.
    list.reset();
    model.reset();
    model = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks.coredata")));
    start();
    workRow = sourceNamed(QStringLiteral("Work"));
    WBRKTodoGroup *homeRow = sourceNamed(QStringLiteral("Home"));
    WBRKTodoGroup *person = sourceNamed(QStringLiteral("Unknown person"));
    ASSERT_TRUE(workRow && homeRow && person);
    ASSERT_TRUE(list->localFilterController()->selectSource(workRow));
    EXPECT_EQ(arrangedSummaries(), QStringList{"Daily"});
    ASSERT_TRUE(list->localFilterController()->selectSource(homeRow));
    EXPECT_EQ(arrangedSummaries(), QStringList{"meeting"});
    ASSERT_TRUE(list->localFilterController()->selectSource(person));
    EXPECT_EQ(arrangedSummaries(), QStringList{"meeting"});
}

TEST_F(TasksModuleList, UnsavedCategoryAndAttendeeChangesReachTheSourceList)
{
    // The source list reads the saved tasks' categories and attendees
    // together from the store: changes not saved yet must count as well.
    const auto [work, home] = workAndHome();
    ASSERT_TRUE(work && home);
    WBRKTodo *report = addTask(QStringLiteral("report"), work->uniqueId());
    WBRKTodo *laundry = addTask(QStringLiteral("laundry"));
    ASSERT_TRUE(store()->saveToArchive());
    list.reset();
    model.reset();
    model = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks.coredata")));
    start();
    ASSERT_NE(sourceNamed(QStringLiteral("Work")), nullptr);
    EXPECT_EQ(sourceNamed(QStringLiteral("Home")), nullptr);
    EXPECT_EQ(sourceNamed(QStringLiteral("Unknown person")), nullptr);

    report = laundry = nullptr;
    for (WBRKTodo *task : store()->findAllTasks())
        (task->summary() == QLatin1String("report") ? report : laundry) = task;
    ASSERT_TRUE(report && laundry);
    report->setCategoryIds({home->uniqueId()});
    laundry->setCategoryIds({home->uniqueId()});
    addAttendee(store(), laundry, QStringLiteral("nobody-known"));
    list->localFilterController()->scheduleRefresh();
    settle();

    EXPECT_EQ(sourceNamed(QStringLiteral("Work")), nullptr);
    WBRKTodoGroup *homeRow = sourceNamed(QStringLiteral("Home"));
    WBRKTodoGroup *person = sourceNamed(QStringLiteral("Unknown person"));
    ASSERT_TRUE(homeRow && person);
    ASSERT_TRUE(list->localFilterController()->selectSource(homeRow));
    EXPECT_EQ(arrangedSummaries(), (QStringList{"laundry", "report"}));
    ASSERT_TRUE(list->localFilterController()->selectSource(person));
    EXPECT_EQ(arrangedSummaries(), QStringList{"laundry"});
}

TEST_F(TasksModuleList, SearchAndStatusNarrowTheSelectedSource)
{
    addTask(QStringLiteral("Buy red paint"))->setStatus(int(WBRKStatusNeedsAction));
    addTask(QStringLiteral("Paint the fence red"))->setStatus(int(WBRKStatusCompleted));
    addTask(QStringLiteral("Call Ann"))->setStatus(int(WBRKStatusInProcess));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    ASSERT_EQ(arrangedSummaries().size(), 3);

    list->search(QStringLiteral("  red   paint "));
    EXPECT_EQ(arrangedSummaries(), (QStringList{"Buy red paint", "Paint the fence red"}));
    EXPECT_EQ(list->lastResearch(), QStringLiteral("red paint"));
    EXPECT_EQ(list->countLine(), QStringLiteral("2 tasks found"));

    list->applyStatusFilter(1);
    EXPECT_EQ(arrangedSummaries(), QStringList{"Buy red paint"});

    list->search(QString());
    EXPECT_EQ(list->lastResearch(), QString());
    EXPECT_EQ(arrangedSummaries(), (QStringList{"Buy red paint", "Call Ann"}));
    list->applyStatusFilter(0);
    EXPECT_EQ(arrangedSummaries().size(), 3);
}

namespace {

// The tasks module as the shell names it, with the source it shows.
class SearchShellModule : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *activeSubController() { return shownSource; }
    QObject *shownSource = nullptr;
};

// The shell as the list reaches it by class name: the main window's search
// field and the module on view.
class SearchShell : public QObject
{
    Q_OBJECT
public:
    SearchShell()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [this] { return this; });
        platform::ClassRegistry::registerClass(QStringLiteral("WABTaskController"), [this] { return &module; });
    }
    ~SearchShell() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABController"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskController"));
    }
    Q_INVOKABLE QLineEdit *searchTextField() { return &field; }
    Q_INVOKABLE QObject *activeMainController() { return shownModule; }

    SearchShellModule module;
    QObject *shownModule = nullptr;
    QLineEdit field;
};

} // namespace

// A save of the tasks gives the main window's search field the list's
// search again, while the tasks module shows the list; another module's
// field is left alone.
TEST_F(TasksModuleList, ASaveGivesTheSearchFieldTheListsSearchWhileTheListShows)
{
    addTask(QStringLiteral("Buy red paint"));
    addTask(QStringLiteral("Call Ann"));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    SearchShell shell;
    shell.module.shownSource = list.get();
    list->search(QStringLiteral("paint"));

    struct Case
    {
        const char *what;
        bool tasksShown;
        QString expected;
    };
    const Case cases[] = {
        {"another module on view", false, QStringLiteral("typed elsewhere")},
        {"the tasks module on view", true, QStringLiteral("paint")},
    };
    for (const Case &c : cases) {
        shell.shownModule = c.tasksShown ? &shell.module : nullptr;
        shell.field.setText(QStringLiteral("typed elsewhere"));
        addTask(QStringLiteral("Water the plants"));
        ASSERT_TRUE(store()->saveToArchive());
        settle();
        EXPECT_EQ(shell.field.text(), c.expected) << c.what;
    }
    EXPECT_EQ(arrangedSummaries(), QStringList{"Buy red paint"});
}

TEST_F(TasksModuleList, InsertedTasksAreNewLocalTasksWithSafeAlarms)
{
    start();
    const QString alarm = QStringLiteral("BEGIN:VALARM\r\nACTION:PROCEDURE\r\nTRIGGER:-PT1H\r\n"
                                         "ATTACH:file:///bin/sh\r\nEND:VALARM\r\n");
    const QString due = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyyMMdd"));
    const QString start = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QStringList texts{
        icsTask(QStringLiteral("same-uid"), QStringLiteral("With alarm"),
                QStringLiteral("DUE;VALUE=DATE:%1\r\n").arg(due) + alarm),
        icsTask(QStringLiteral("same-uid"), QStringLiteral("Daily"),
                QStringLiteral("DTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%1\r\nRRULE:FREQ=DAILY;COUNT=30\r\n").arg(start)),
        QStringLiteral("not iCalendar at all"),
    };
    EXPECT_EQ(list->insertTodos(texts, QVariantList{QStringLiteral("cat-1"), QVariant(), QStringLiteral("x")}), 2);

    WBRKTodo *withAlarm = nullptr;
    WBRKTodo *daily = nullptr;
    for (WBRKTodo *task : store()->findAllTasks()) {
        if (task->summary() == QLatin1String("With alarm"))
            withAlarm = task;
        if (task->summary() == QLatin1String("Daily") && !task->isRecurrence())
            daily = task;
    }
    ASSERT_TRUE(withAlarm && daily);
    EXPECT_NE(withAlarm->uniqueId(), QStringLiteral("same-uid"));
    EXPECT_NE(withAlarm->uniqueId(), daily->uniqueId());
    EXPECT_FALSE(withAlarm->valueForKey(QStringLiteral("isInvitation")).toBool());
    EXPECT_EQ(withAlarm->primaryCategoryId(), QStringLiteral("cat-1"));
    EXPECT_TRUE(daily->primaryCategoryId().isEmpty() || daily->primaryCategoryId() == QLatin1String("0"));
    ASSERT_EQ(withAlarm->alarms().size(), 1);
    EXPECT_EQ(withAlarm->alarms().first()->mode().toInt(), int(WBRKAlarmModeDisplay));
    // Occurrences for the coming seven days.
    const QList<WBRKTodo *> occurrences = daily->occurences();
    EXPECT_GE(occurrences.size(), 7);
    EXPECT_LE(occurrences.size(), 9);
}

// Which category goes with which task cannot be told from a category list
// of another length: nothing of the call is inserted, and no question is
// asked; the list still shows the store as it is.
TEST_F(TasksModuleList, ACategoryListOfAnotherLengthInsertsNothing)
{
    addTask(QStringLiteral("Already there"));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    const QStringList texts{icsTask(QStringLiteral("a"), QStringLiteral("One")),
                            icsTask(QStringLiteral("b"), QStringLiteral("Two")),
                            icsTask(QStringLiteral("c"), QStringLiteral("Three"))};
    EXPECT_EQ(list->insertTodos(texts, QVariantList{QStringLiteral("x"), QStringLiteral("y")}), 0);
    settle();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(storedSummaries(store()), QStringList{QStringLiteral("Already there")});
    EXPECT_EQ(arrangedSummaries(), QStringList{QStringLiteral("Already there")});
}

// What Edit > Paste takes from a pasteboard another program may have
// written: the task list of texts with, when there, a category list of the
// same length; anything else pastes nothing.
TEST_F(TasksModuleList, PasteTakesOnlyPasteboardsOfTheCopiedTasksForm)
{
    const auto plist = [](const QVariant &value) {
        return platform::PropertyList::write(value, platform::PlistFormat::Xml);
    };
    const QString one = icsTask(QStringLiteral("p1"), QStringLiteral("Pasted one"));
    const QString two = icsTask(QStringLiteral("p2"), QStringLiteral("Pasted two"));
    struct Case
    {
        const char *name;
        std::optional<QVariant> texts;
        std::optional<QVariant> categories;
        QStringList pasted;
    };
    const QList<Case> cases{
        {"two texts", QVariantList{one, two}, std::nullopt, {"Pasted one", "Pasted two"}},
        {"paired categories", QVariantList{one, two}, QVariantList{QString(), QStringLiteral("cat-1")},
         {"Pasted one", "Pasted two"}},
        {"categories of another length", QVariantList{one, two}, QVariantList{QStringLiteral("cat-1")}, {}},
        {"texts not a list", QVariant(one), std::nullopt, {}},
        {"a text that is not a text", QVariantList{one, 5}, std::nullopt, {}},
        {"categories not texts", QVariantList{one}, QVariantList{QVariantList{}}, {}},
        {"only plain text", std::nullopt, std::nullopt, {}},
    };
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (WBRKTodo *task : store()->findAllTasks())
            store()->managedObjectContext()->deleteObject(task);
        ASSERT_TRUE(store()->saveToArchive());
        auto *data = new QMimeData;
        data->setText(QStringLiteral("SUMMARY:Plain text"));
        if (c.texts)
            data->setData(WABTaskLocalController::icsPasteboardType, plist(*c.texts));
        if (c.categories)
            data->setData(WABTaskLocalController::categoryPasteboardType, plist(*c.categories));
        QApplication::clipboard()->setMimeData(data);
        list->paste(nullptr);
        settle();
        EXPECT_EQ(storedSummaries(store()), c.pasted);
    }
}

TEST_F(TasksModuleList, CopyThenPasteMakesACopyWithItsCategory)
{
    WBRKTodo *task = addTask(QStringLiteral("Original"), QStringLiteral("cat-9"));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    list->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
    list->copy(nullptr);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(WABTaskLocalController::icsPasteboardType));
    EXPECT_TRUE(data->text().contains(QStringLiteral("Original")));
    list->paste(nullptr);
    QList<WBRKTodo *> copies;
    for (WBRKTodo *found : store()->findAllTasks())
        if (found->summary() == QLatin1String("Original"))
            copies << found;
    ASSERT_EQ(copies.size(), 2);
    EXPECT_NE(copies[0]->uniqueId(), copies[1]->uniqueId());
    EXPECT_EQ(copies[0]->primaryCategoryId(), copies[1]->primaryCategoryId());
}

TEST_F(TasksModuleList, SmartFiltersAreStoredAndTheHeadingFollowsThem)
{
    start();
    WABTaskLocalFilterController *filter = list->localFilterController();
    const auto headings = [&] {
        int count = 0;
        for (WBRKTodoGroup *row : filter->sourceRows())
            count += row->order() == 5 ? 1 : 0;
        return count;
    };
    // Delete the three default filters: the heading goes with the last.
    for (int i = 0; i < 3; ++i) {
        WBRKTodoGroup *smart = nullptr;
        for (WBRKTodoGroup *row : filter->sourceRows())
            if (row->order() == 4)
                smart = row;
        ASSERT_NE(smart, nullptr);
        filter->selectSource(smart);
        filter->deleteTaskSmartFilterActivated();
    }
    EXPECT_EQ(headings(), 0);
    filter->storeSmartFilter(QByteArray("rules"), true, QStringLiteral("priority > 3"), QStringLiteral("Urgent"));
    EXPECT_EQ(headings(), 1);
    WBRKTodoGroup *urgent = sourceNamed(QStringLiteral("Urgent"));
    ASSERT_NE(urgent, nullptr);
    EXPECT_TRUE(urgent->isEditable());
    EXPECT_EQ(filter->selectedSource(), urgent);
}

// Five-star tasks of a day, by due date ("WarningDateRef" 0) or by start.
TEST_F(TasksModuleList, HighPriorityCountFollowsTheWarningDate)
{
    const QDateTime today = QDateTime::currentDateTime();
    const auto add = [&](const char *summary, const QDateTime &start, const QDateTime &due, int priority,
                         int status = WBRKStatusNeedsAction) {
        WBRKTodo *task = addTask(QString::fromLatin1(summary));
        task->setDtstart(start);
        task->setDue(due);
        task->setPriority(priority);
        task->setStatus(status);
    };
    add("due today, starts tomorrow", today.addDays(1), today, 5);
    add("starts today, due later", today, today.addDays(3), 5);
    add("due today, completed", today, today, 5, WBRKStatusCompleted);
    add("due today, four stars", today, today, 4);
    ASSERT_TRUE(store()->saveToArchive());
    start();
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    struct Case
    {
        int warningDateRef;
        int count;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}}) {
        defaults.setInteger(c.warningDateRef, QStringLiteral("WarningDateRef"));
        EXPECT_EQ(list->numberOfHighPriorityTasksForCalendarDate(today), c.count) << c.warningDateRef;
    }
    // By start date the task due today but starting tomorrow counts tomorrow.
    defaults.setInteger(1, QStringLiteral("WarningDateRef"));
    EXPECT_EQ(list->numberOfHighPriorityTasksForCalendarDate(today.addDays(1)), 1);
    defaults.setInteger(0, QStringLiteral("WarningDateRef"));
    EXPECT_EQ(list->numberOfHighPriorityTasksForCalendarDate(today.addDays(1)), 0);
    defaults.removeObjectForKey(QStringLiteral("WarningDateRef"));
}

// Sort keys that are no stored attribute are not kept at quit.
TEST_F(TasksModuleList, SortOrderIsKeptWithoutComputedKeys)
{
    start();
    list->arrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("duration"), true)});
    list->applicationIsTerminating();
    list.reset();
    start();
    EXPECT_TRUE(list->arrayController()->sortDescriptors().isEmpty());

    list->arrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("due"), false),
                                                 platform::SortDescriptor(QStringLiteral("beforedueValue"), true)});
    list->applicationIsTerminating();
    list.reset();
    start();
    const QList<platform::SortDescriptor> restored = list->arrayController()->sortDescriptors();
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored.first().key, QStringLiteral("due"));
    EXPECT_FALSE(restored.first().ascending);
}

// A save of rows of the source list alone (the rows the list made in memory
// are saved at quit) leaves the arranged tasks as they are; a save of a task
// arranges them again.
TEST_F(TasksModuleList, SavingSourceRowsAloneDoesNotArrangeTheTasksAgain)
{
    addTask(QStringLiteral("report"));
    addTask(QStringLiteral("laundry"));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    QSignalSpy arranged(list->arrayController(), &platform::ArrayController::arrangedObjectsChanged);
    QSignalSpy saves(store()->managedObjectContext(), &platform::ManagedObjectContext::didSave);

    WBRKTodoGroup *row = sourceNamed(QStringLiteral("All Tasks"));
    ASSERT_NE(row, nullptr);
    row->setSearch(QStringLiteral("something"));
    ASSERT_TRUE(store()->saveToArchive());
    list->applicationIsTerminating();
    EXPECT_FALSE(saves.isEmpty());
    EXPECT_TRUE(arranged.isEmpty());

    list->arrangedTasks().first()->setSummary(QStringLiteral("bills"));
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_FALSE(arranged.isEmpty());
    EXPECT_EQ(arrangedSummaries().size(), 2);
}

// The list reads its tasks without the values it never shows in its usual
// columns (stamps, invitation flags, where a task came from, the texts only
// an added column or a search shows); those must still be what the store
// holds when a listed task is read whole, searched, or changed and saved.
TEST_F(TasksModuleList, ValuesTheListDoesNotShowSurviveReadingAndSavingListedTasks)
{
    // (The stamp is left out of the check: each save of a task renews it.)
    const QVariantMap unshown{{QStringLiteral("sequence"), 3},
                              {QStringLiteral("source"), QStringLiteral("import.ics")},
                              {QStringLiteral("sourceName"), QStringLiteral("Imported")},
                              {QStringLiteral("sendInvitation"), true},
                              {QStringLiteral("isPrivate"), true},
                              {QStringLiteral("location"), QStringLiteral("Town hall")},
                              {QStringLiteral("url"), QStringLiteral("https://example.org/form")},
                              {QStringLiteral("isSpotlighted"), true},
                              {QStringLiteral("isAnswered"), true},
                              {QStringLiteral("isNewInvitation"), true}};
    for (const QString &summary : {QStringLiteral("report"), QStringLiteral("laundry")}) {
        WBRKTodo *task = addTask(summary);
        for (auto it = unshown.cbegin(); it != unshown.cend(); ++it)
            task->setValueForKey(it.value(), it.key());
        task->setNote(QStringLiteral("the note of the %1").arg(summary));
    }
    ASSERT_TRUE(store()->saveToArchive());
    // Opened afresh: the list's fetch makes the tasks.
    model.reset();
    model = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks.coredata")));
    start();
    ASSERT_EQ(arrangedSummaries(), (QStringList{QStringLiteral("laundry"), QStringLiteral("report")}));
    const auto holdsUnshown = [&](WBRKTodo *task) {
        for (auto it = unshown.cbegin(); it != unshown.cend(); ++it)
            EXPECT_EQ(task->valueForKey(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    };
    WBRKTodo *changed = list->arrangedTasks().first();
    changed->setPriority(5);
    ASSERT_TRUE(store()->saveToArchive());
    for (WBRKTodo *task : list->arrangedTasks())
        holdsUnshown(task);

    // What the save wrote, read by another list over the same file.
    list->applicationIsTerminating();
    list.reset();
    model.reset();
    model = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks.coredata")));
    start();
    int prioritised = 0;
    for (WBRKTodo *task : list->arrangedTasks()) {
        holdsUnshown(task);
        EXPECT_EQ(task->note(), QStringLiteral("the note of the %1").arg(task->summary()));
        prioritised += task->priority() == 5;
    }
    EXPECT_EQ(prioritised, 1);

    // A search looks in the texts the list leaves out, on a list opened afresh.
    list->applicationIsTerminating();
    list.reset();
    model.reset();
    model = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks.coredata")));
    start();
    list->search(QStringLiteral("note of the laundry"));
    EXPECT_EQ(arrangedSummaries(), QStringList{"laundry"});
    list->search(QStringLiteral("town hall"));
    EXPECT_EQ(arrangedSummaries(), (QStringList{"laundry", "report"}));
}

// The list's buttons and the status segments that need it say what they do;
// the six segments carry the labels and widths of the tasks strings table.
TEST_F(TasksModuleList, ButtonsAndStatusSegmentsHaveTheirToolTips)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, QStringLiteral("3.8_RemoveButtonEnabled"));
    WABTaskLocalController &tasks = start();
    defaults.removeObjectForKey(QStringLiteral("3.8_RemoveButtonEnabled"));
    ASSERT_NE(tasks.removeButton(), nullptr);
    ASSERT_NE(tasks.actionsButton(), nullptr);
    ASSERT_NE(tasks.statusSegmentControl(), nullptr);
    EXPECT_EQ(tasks.addButton()->toolTip(), QStringLiteral("Add Task"));
    EXPECT_EQ(tasks.removeButton()->toolTip(), QStringLiteral("Remove Task"));
    EXPECT_EQ(tasks.actionsButton()->toolTip(), QStringLiteral("Actions on Tasks"));
    const QStringList expected{QString(), QStringLiteral("Not Cancelled and Not Completed"),
                               QStringLiteral("Not Cancelled and Not Completed and Not In Process"), QString(),
                               QString(), QString()};
    QStringList shown;
    for (qint64 segment = 0; segment < tasks.statusSegmentControl()->segmentCount(); ++segment)
        shown << tasks.statusSegmentControl()->toolTipForSegment(segment);
    EXPECT_EQ(shown, expected);

    const struct
    {
        const char *label;
        const char *widthKey;
    } keys[] = {{"All_TASKS", "All_TASKS_WIDTH"},           {"Uncompleted_TASKS", "Uncompleted_TASKS_WIDTH"},
                {"NotStarted_TASKS", "NotStarted_TASKS_WIDTH"}, {"InProcess_TASKS", "InProcess_TASKS_WIDTH"},
                {"Completed_TASKS", "Completed_TASKS_WIDTH"}, {"Cancelled_TASKS", "Cancelled_TASKS_WIDTH"}};
    ASSERT_EQ(tasks.statusSegmentControl()->segmentCount(), 6);
    const QStringList labels{"All", "Uncompleted", "Not Started", "In Process", "Completed", "Cancelled"};
    for (qint64 segment = 0; segment < 6; ++segment) {
        const QString table = QStringLiteral("TasksStrings");
        const QString label = platform::localizedString(keys[segment].label, table);
        EXPECT_EQ(label, labels.at(segment)) << "the table has the segment's label";
        EXPECT_EQ(tasks.statusSegmentControl()->labelForSegment(segment), label);
        bool number = false;
        const double width = platform::localizedString(keys[segment].widthKey, table).toDouble(&number);
        EXPECT_TRUE(number) << keys[segment].widthKey;
        EXPECT_EQ(tasks.statusSegmentControl()->widthForSegment(segment), width) << keys[segment].widthKey;
    }
}

// With the remove button shown, the list's delayed selection update enables
// it for one or several tasks and disables it for none.
TEST_F(TasksModuleList, TheRemoveButtonFollowsTheSelection)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, QStringLiteral("3.8_RemoveButtonEnabled"));
    WBRKTodo *report = addTask(QStringLiteral("report"));
    WBRKTodo *laundry = addTask(QStringLiteral("laundry"));
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskLocalController &tasks = start();
    defaults.removeObjectForKey(QStringLiteral("3.8_RemoveButtonEnabled"));
    tasks.startTabViews();
    ASSERT_NE(tasks.removeButton(), nullptr);
    EXPECT_FALSE(tasks.removeButton()->isEnabled());
    const struct
    {
        const char *name;
        QList<WBRKTodo *> selected;
        bool enabled;
    } rows[] = {{"one", {report}, true}, {"none", {}, false}, {"several", {report, laundry}, true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QVariantList selected;
        for (WBRKTodo *task : row.selected)
            selected << QVariant::fromValue<QObject *>(task);
        tasks.setSelectedObjects(selected);
        EXPECT_EVENTUALLY(tasks.removeButton()->isEnabled() == row.enabled);
    }
}

// With the month view of tasks enabled, the box names the period while the
// table is shown and says "Tasks" alone over the month view.
TEST_F(TasksModuleList, TheBoxNamesThePeriodOverTheTableAndNotOverTheMonthView)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, QStringLiteral("3.8_TaskMonthlyViewEnabled"));
    addTask(QStringLiteral("Plan"));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    defaults.removeObjectForKey(QStringLiteral("3.8_TaskMonthlyViewEnabled"));
    ASSERT_NE(list->calendarTabView(), nullptr);
    WABBrowserGroupView *box = list->groupView();
    ASSERT_NE(box, nullptr);
    WTKEnhancedCalendarView *calendar = list->localFilterController()->calendarView();
    ASSERT_NE(calendar, nullptr);
    calendar->setActivateMode(kWTKEnhancedCalendarWeekMode);
    settle();
    const std::optional<WABDateBounds> bounds = list->localFilterController()->filteredDatesBounds();
    ASSERT_TRUE(bounds.has_value());
    WFKDateFormatter *format = WFKDateFormatter::noTimeAndShortDateFormatter();
    const QString period = QStringLiteral("Tasks (%1 - %2)")
                               .arg(format->stringFromDate(bounds->first), format->stringFromDate(bounds->second));

    list->tableButtonActivated();
    EXPECT_EQ(box->title(), period);
    list->calendarButtonActivated();
    EXPECT_EQ(box->title(), QStringLiteral("Tasks"));
    list->tableButtonActivated();
    EXPECT_EQ(box->title(), period);
    defaults.removeObjectForKey(QStringLiteral("3.8_TaskLocalMonthDisplayIndex"));
}

// The box of the list is titled "Tasks", with the period the filter shows
// after each fetch: its first and last days, or its day in the Day mode.
TEST_F(TasksModuleList, TheListsBoxIsTitledWithThePeriodShown)
{
    addTask(QStringLiteral("Plan"));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    WABBrowserGroupView *box = list->groupView();
    ASSERT_NE(box, nullptr);
    WTKEnhancedCalendarView *calendar = list->localFilterController()->calendarView();
    ASSERT_NE(calendar, nullptr);
    const struct
    {
        QString mode;
        bool withDays;
    } cases[] = {
        {kWTKEnhancedCalendarAllMode, false},
        {kWTKEnhancedCalendarWeekMode, true},
        {kWTKEnhancedCalendarDayMode, true},
        {kWTKEnhancedCalendarAllMode, false},
    };
    for (const auto &c : cases) {
        calendar->setActivateMode(c.mode);
        settle();
        const std::optional<WABDateBounds> bounds = list->localFilterController()->filteredDatesBounds();
        EXPECT_EQ(bounds.has_value(), c.withDays) << c.mode.toStdString();
        const QString days = WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(
            bounds ? bounds->first : QDateTime());
        const QString expected = !bounds ? QStringLiteral("Tasks")
                                 : c.mode == kWTKEnhancedCalendarDayMode
                                     ? QStringLiteral("Tasks (%1)").arg(days)
                                     : QStringLiteral("Tasks (%1 - %2)")
                                           .arg(days, WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(
                                                          bounds->second));
        EXPECT_EQ(box->title(), expected) << c.mode.toStdString();
    }
}

namespace {

// Counts the paintings of a widget.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

// The status boxes read the status mode as they are drawn: applying the
// Tasks preferences draws the list again, with or without a fetch.
TEST_F(TasksModuleList, ApplyingTheTasksPreferencesDrawsTheListAgain)
{
    addTask(QStringLiteral("Shown"));
    ASSERT_TRUE(store()->saveToArchive());
    start();
    QWidget *view = list->mainView();
    ASSERT_NE(view, nullptr);
    view->resize(800, 500);
    view->show();
    QTableView *table = list->tableView();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->viewport()->isVisible(); }, 5000));
    settle();
    PaintCounter paints;
    table->viewport()->installEventFilter(&paints);
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload);
        settle();
        paints.count = 0;
        list->shouldApplyTasksPreferences(reload);
        // The redrawing is queued at once: the events already posted show it.
        settle();
        EXPECT_GT(paints.count, 0);
    }
    table->viewport()->removeEventFilter(&paints);
    view->hide();
}

#include "TasksModuleListTest.moc"
