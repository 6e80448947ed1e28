// What is typed into the event, task and project editors reaches the record
// and its store: real key events into the real fields of the event and task
// windows and of the details panes' edit modes, the edit ended by the
// editor's own button (which takes no focus), then the record, a store read
// again from its file and the views showing the record are looked at. And
// a title typed in place over an event of the week view.

#include "EventsModulePaneFixture.h"

#include "WABEventLocalKeyNoteController.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalDetailsViewController.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskLocalModel.h"
#include "WABTaskLocalWindowController.h"

#include "WABProjectController.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalDetailsViewController.h"
#include "WABProjectDetailsView.h"

#include "WABEventDetailsViewController.h"
#include "WABEventWindowController.h"
#include "WABMetalOnOffButton.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WBRKCalendarConstants.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKDetailsView.h"
#include "WCLKEventCalendarDaysView.h"
#include "WCLKLayoutNodes.h"
#include "WCLKTitleCanvas.h"
#include "WTKIconWindow.h"
#include "WTKLabelDateRowView.h"

#include <QAbstractButton>
#include <QTest>

#include <functional>

namespace {

// The title and the comment of a record.
struct Typed
{
    QString title;
    QString note;
    bool operator==(const Typed &other) const = default;
};

std::ostream &operator<<(std::ostream &out, const Typed &typed)
{
    return out << '"' << typed.title.toStdString() << "\" / \"" << typed.note.toStdString() << '"';
}

// An editor in edit mode: its title and comment fields and the button that
// ends the edit.
struct Form
{
    QWidget *title = nullptr;
    QWidget *note = nullptr;
    QAbstractButton *done = nullptr;
};

class EditorCommits : public EventsModulePane
{
protected:
    void SetUp() override
    {
        EventsModulePane::SetUp();
        tasks = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks.coredata")));
        taskList = std::make_unique<WABTaskLocalController>(tasks.get());
        taskList->applicationIsStarting();
        WABTaskLocalWindowController::sharedInstance()->setLocalList(taskList.get());
        WABProject::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
        projects = std::make_unique<WABProjectLocalModel>(projectsPath());
        ASSERT_TRUE(projects->open());
        projectList = std::make_unique<WABProjectLocalController>(projects.get());
        projectModule = std::make_unique<WABProjectController>(projects.get(), projectList.get());
        projectModule->applicationIsStarting();
        settle();
    }

    void TearDown() override
    {
        WABTaskLocalWindowController::sharedInstance()->forceClosingAllWindows();
        WABTaskLocalWindowController::sharedInstance()->setLocalList(nullptr);
        settle();
        projectModule.reset();
        projectList.reset();
        projects.reset();
        taskList.reset();
        tasks.reset();
        EventsModulePane::TearDown();
    }

    QString eventsPath() const { return dir.filePath(QStringLiteral("Events.coredata")); }
    QString tasksPath() const { return dir.filePath(QStringLiteral("Tasks.coredata")); }
    QString projectsPath() const { return dir.filePath(QStringLiteral("Projects.coredata")); }

    // Shows the widget's window, active, as the user has it.
    static void bringForward(QWidget *widget)
    {
        QWidget *window = widget->window();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Clicks into the field and types the text over what it held.
    static void typeInto(QWidget *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, field->height() / 2));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    static Form formOf(WCLKDetailsView *details, QAbstractButton *done)
    {
        return {details->viewForKey(kWBRKSummaryProperty), details->viewForKey(kWBRKNoteProperty), done};
    }

    static Typed typedOf(const WBRKCalendarElement *record)
    {
        return record ? Typed{record->summary(), record->note()} : Typed{};
    }

    // The record of that id among those a store opened again on its file reads.
    template <class Record>
    static Typed storedAmong(const QList<Record *> &records, const QString &uniqueId)
    {
        for (const Record *record : records)
            if (record->uniqueId() == uniqueId)
                return typedOf(record);
        return {};
    }
    Typed storedEvent(const QString &uniqueId) const
    {
        WBRKEventManager reopened(eventsPath(), WBRKDayWindows::noExpansion());
        return storedAmong(reopened.findAllEvents(), uniqueId);
    }
    Typed storedTask(const QString &uniqueId) const
    {
        WBRKTodoManager reopened(tasksPath(), WBRKOccurrenceWindows::none());
        return storedAmong(reopened.findAllTasks(), uniqueId);
    }
    Typed storedProject(const QString &uniqueId) const
    {
        std::unique_ptr<WABProjectLocalManager> reopened = WABProjectManager::create<WABProjectLocalManager>(projectsPath());
        const WABProject *project = reopened ? reopened->findProjectWithUniqueId(uniqueId) : nullptr;
        return project ? Typed{project->summary(), project->note()} : Typed{};
    }

    WBRKTodo *addTask(const QString &summary)
    {
        WBRKTodoManager *store = tasks->todoManager();
        auto *task = store->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store->managedObjectContext()->assignObjectToPersistentStore(task, store->primaryStore());
        task->setSummary(summary);
        // Saved as the module saves, which the list follows.
        tasks->saveDataSource();
        return task;
    }

    WABProject *addProject(const QString &summary)
    {
        WABProjectLocalManager *store = projects->projectManager();
        auto *project = store->managedObjectContext()->insertNewObject<WABProject>(QStringLiteral("Project"));
        store->managedObjectContext()->assignObjectToPersistentStore(project, store->primaryStore());
        project->setSummary(summary);
        EXPECT_TRUE(projects->saveDataSource());
        return project;
    }

    static WCLKTaskKeyNoteController *onlyTaskWindow()
    {
        const auto &controllers = WABTaskLocalWindowController::sharedInstance()->controllers();
        return controllers.size() == 1 ? controllers.begin().value() : nullptr;
    }

    std::unique_ptr<WABTaskLocalModel> tasks;
    std::unique_ptr<WABTaskLocalController> taskList;
    std::unique_ptr<WABProjectLocalModel> projects;
    std::unique_ptr<WABProjectLocalController> projectList;
    std::unique_ptr<WABProjectController> projectModule;
};

// One editor: how it opens in edit mode on a record (a new one for none),
// the record it edits once the edit ended, what a store read again from
// the file holds, and the titles the views showing the record give.
struct Editor
{
    const char *name;
    std::function<Form()> open;
    std::function<const WBRKCalendarElement *()> record;
    std::function<Typed()> stored;
    std::function<QStringList()> shownTitles;
};

} // namespace

TEST_F(EditorCommits, WhatIsTypedReachesTheRecordTheStoreAndTheViews)
{
    WBRKEvent *saved = add(QStringLiteral("Team sync"), QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    listEveryEvent();
    pane->fetch();
    WBRKTodo *task = addTask(QStringLiteral("Report"));
    taskList->fetch();
    settle();

    QPointer<WCLKTaskKeyNoteController> card;
    const auto eventCard = [&card]() { return qobject_cast<WBRKEvent *>(card->displayedTask()); };
    const auto eventWindowTitles = [&card]() { return QStringList{card->taskWindow()->windowTitle()}; };
    const auto taskCard = [&card]() { return qobject_cast<WBRKTodo *>(card->displayedTask()); };
    const auto openEventCard = [&card](WBRKEvent *event, QVariantMap options) {
        options.insert(kWABEventWindowControllerIsEditionMode, true);
        card = windows()->editEventWithOptions(event, options);
        bringForward(card->taskWindow());
        return formOf(card->detailsView(), card->editionButton());
    };
    const auto openTaskCard = [&card]() {
        card = onlyTaskWindow();
        bringForward(card->taskWindow());
        return formOf(card->detailsView(), card->editionButton());
    };
    const auto eventPane = [this]() -> WABEventDetailsViewController * {
        return pane->detailsController();
    };
    const auto taskPane = [this]() { return taskList->localDetailsController(); };

    const Editor editors[] = {
        {"new event's window",
         [&]() {
             return openEventCard(nullptr,
                                  {{kWABEventWindowControllerSetStartDate, QDateTime(QDate(2026, 12, 17), QTime(10, 0))},
                                   {kWABEventWindowControllerSetEndDate, QDateTime(QDate(2026, 12, 17), QTime(11, 0))}});
         },
         eventCard, [&]() { return storedEvent(eventCard()->uniqueId()); }, eventWindowTitles},
        {"saved event's window", [&]() { return openEventCard(saved, {}); }, eventCard,
         [&]() { return storedEvent(saved->uniqueId()); }, eventWindowTitles},
        {"new task's window (the list's new task)",
         [&]() {
             taskList->addTaskButtonActivated(nullptr);
             return openTaskCard();
         },
         taskCard, [&]() { return storedTask(taskCard()->uniqueId()); },
         [&]() { return QStringList{card->taskWindow()->windowTitle()}; }},
        {"saved task's window",
         [&]() {
             WABTaskLocalWindowController::sharedInstance()->editTask(task, false, tasks->todoManager());
             return openTaskCard();
         },
         taskCard, [&]() { return storedTask(task->uniqueId()); },
         [&]() { return QStringList{card->taskWindow()->windowTitle()}; }},
        {"events details pane",
         [&]() {
             pane->selectEvent(saved);
             WABEventDetailsViewController *details = eventPane();
             bringForward(details->view());
             QTest::mouseClick(details->editButton(), Qt::LeftButton);
             EXPECT_TRUE(details->isQuickEditing());
             return formOf(details->detailsView(), details->editButton());
         },
         [&]() { return eventPane()->owner(); },
         [&]() { return storedEvent(saved->uniqueId()); },
         [&]() {
             QStringList titles;
             for (const WBRKEvent *event : pane->arrangedEvents())
                 titles << event->summary();
             return titles;
         }},
        {"tasks details pane",
         [&]() {
             taskList->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
             settle();
             WABTaskLocalDetailsViewController *details = taskPane();
             bringForward(details->view());
             QTest::mouseClick(details->editButton(), Qt::LeftButton);
             EXPECT_TRUE(details->isQuickEditing());
             return formOf(details->detailsView(), details->editButton());
         },
         [&]() { return task; }, [&]() { return storedTask(task->uniqueId()); },
         [&]() {
             QStringList titles;
             for (const WBRKTodo *listed : taskList->arrangedTasks())
                 titles << listed->summary();
             return titles;
         }},
    };

    for (const Editor &editor : editors) {
        SCOPED_TRACE(editor.name);
        const Typed typed{QStringLiteral("Weekly team sync %1").arg(editor.name),
                          QStringLiteral("Agenda first, %1").arg(editor.name)};
        const Form form = editor.open();
        ASSERT_NE(form.title, nullptr);
        ASSERT_NE(form.note, nullptr);
        ASSERT_NE(form.done, nullptr);
        typeInto(form.title, typed.title);
        typeInto(form.note, typed.note);
        QTest::mouseClick(form.done, Qt::LeftButton);
        settle();

        EXPECT_EQ(typedOf(editor.record()), typed);
        EXPECT_EQ(editor.stored(), typed);
        EXPECT_TRUE(editor.shownTitles().contains(typed.title)) << editor.shownTitles().join(u',').toStdString();
        closeAll();
        WABTaskLocalWindowController::sharedInstance()->forceClosingAllWindows();
        settle();
    }
}

// A new task typed with nothing but a title and a comment is a change: it
// is stored, not dropped as an untouched form.
TEST_F(EditorCommits, ANewTaskOfATitleAndACommentIsStored)
{
    taskList->addTaskButtonActivated(nullptr);
    WCLKTaskKeyNoteController *card = onlyTaskWindow();
    ASSERT_NE(card, nullptr);
    bringForward(card->taskWindow());
    const Form form = formOf(card->detailsView(), card->editionButton());
    typeInto(form.title, QStringLiteral("Call plumber"));
    typeInto(form.note, QStringLiteral("The kitchen tap drips"));
    // Closing the window with the comment still being typed asks to save.
    card->taskWindow()->close();
    settle();
    WBRKTodo *stored = nullptr;
    WBRKTodoManager reopened(tasksPath(), WBRKOccurrenceWindows::none());
    for (WBRKTodo *candidate : reopened.findAllTasks())
        if (candidate->summary() == QStringLiteral("Call plumber"))
            stored = candidate;
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->note(), QStringLiteral("The kitchen tap drips"));
}

// The projects pane's edit mode: the title, the comment and the start date
// typed reach the project and its store.
TEST_F(EditorCommits, TheProjectsPaneKeepsWhatIsTypedInItsEditMode)
{
    WABProject *project = addProject(QStringLiteral("Garden"));
    project->setDtstart(QDateTime(QDate(2026, 12, 1), QTime(12, 0)));
    ASSERT_TRUE(projects->saveDataSource());
    projectList->setSelectedObjects({QVariant::fromValue<QObject *>(project)});
    settle();
    WABProjectLocalDetailsViewController *details = projectList->localDetailsController();
    ASSERT_EQ(details->owner(), project);
    QWidget *view = projectModule->projectMainView();
    view->resize(1100, 380);
    bringForward(view);
    QTest::mouseClick(details->editButton(), Qt::LeftButton);
    ASSERT_TRUE(details->isQuickEditing());
    typeInto(details->projectDetailsView()->viewForKey(QStringLiteral("summary")), QStringLiteral("Vegetable garden"));
    typeInto(details->projectDetailsView()->viewForKey(QStringLiteral("note")), QStringLiteral("Beans by the fence"));
    auto *start = qobject_cast<WTKLabelDateRowView *>(details->projectDetailsView()->viewForKey(QStringLiteral("dtstart")));
    ASSERT_NE(start, nullptr);
    // Typed digits replace the day shown: 1 and 9 read 19.
    typeInto(start->dayTextField(), QStringLiteral("19"));
    QTest::mouseClick(details->editButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_EQ((Typed{project->summary(), project->note()}),
              (Typed{QStringLiteral("Vegetable garden"), QStringLiteral("Beans by the fence")}));
    EXPECT_EQ(storedProject(project->uniqueId()),
              (Typed{QStringLiteral("Vegetable garden"), QStringLiteral("Beans by the fence")}));
    EXPECT_EQ(project->dtstart().date(), QDate(2026, 12, 19));
}

// A title typed over an event's box in the week view is the event's, saved,
// and the card open on it shows it in its title bar.
TEST_F(EditorCommits, ATitleTypedInPlaceInTheWeekViewIsSaved)
{
    pane->localFilterController()->calendarView()->setActivateMode(kWTKEnhancedCalendarWeekMode);
    pane->calendarButtonActivated();
    pane->displayWeekActivated();
    settle();
    const std::optional<QDate> monday = pane->columnDay(0);
    ASSERT_TRUE(monday.has_value());
    WBRKEvent *event = add(QStringLiteral("Team sync"), QDateTime(*monday, QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    pane->fetch();
    settle();
    WCLKEventKeyNoteController *card = windows()->openEvent(event);
    ASSERT_NE(card, nullptr);

    // The grid showing the event, and a point of its box.
    WCLKEventCalendarDaysView *grid = nullptr;
    QPoint box;
    for (WCLKEventCalendarDaysView *candidate : pane->mainView()->findChildren<WCLKEventCalendarDaysView *>()) {
        if (!candidate->observedEvents().contains(event))
            continue;
        for (int y = 0; y < candidate->height() && !grid; y += 5)
            for (int x = 0; x < candidate->width() && !grid; x += 5)
                if (const WCLKEventCalendarNode *node = candidate->nodeAtPoint(QPointF(x, y));
                    node && node->eventData() == event) {
                    grid = candidate;
                    box = QPoint(x + 5, y + 10);
                }
    }
    ASSERT_NE(grid, nullptr);
    bringForward(grid);
    // The grid acts on the release that follows the double click.
    QTest::mouseDClick(grid, Qt::LeftButton, {}, box);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, box);
    ASSERT_NE(grid->titleEditor(), nullptr);
    ASSERT_TRUE(grid->titleEditor()->isEditing());
    QTest::keyClick(grid->titleEditor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(grid->titleEditor(), QStringLiteral("Weekly team sync"));
    QTest::keyClick(grid->titleEditor(), Qt::Key_Return);
    settle();

    EXPECT_EQ(event->summary(), QStringLiteral("Weekly team sync"));
    EXPECT_EQ(storedEvent(event->uniqueId()).title, QStringLiteral("Weekly team sync"));
    EXPECT_EQ(card->eventWindow()->windowTitle(), QStringLiteral("Weekly team sync"));
}

// A title typed over a task of the tasks' month view goes to the task and
// is saved (the month view hands it to the list as its delegate).
TEST_F(EditorCommits, ATitleTypedInPlaceOverATaskIsSaved)
{
    WBRKTodo *task = addTask(QStringLiteral("Report"));
    taskList->didEndEditing(task, QStringLiteral("Send quarterly report"));
    EXPECT_EQ(task->summary(), QStringLiteral("Send quarterly report"));
    EXPECT_EQ(storedTask(task->uniqueId()).title, QStringLiteral("Send quarterly report"));
}
