// The commands of the Tasks tab of contacts: the list's deletion, status and
// category routines on the tab's selection, tasks dropped on the tab, rows
// dragged out as iCalendar files, the saved column layout, and the tab
// found by its class name.

#include "TasksModule2Fixture.h"

#include "WABContactRelatedTabs.h"

#include "CalendarExportSheets.h"
#include "WABCalendarExportController.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABTaskCellText.h"
#include "WCLKTaskPrintController.h"
#include "WTKColumnsManagement.h"
#include "WTKPopUpButton.h"
#include "ProjectMenuStore.h"
#include "WABListCellPainter.h"
#include "WABTaskLocalDetailsViewController.h"
#include "WABTaskLocalWindowController.h"

#include "WABTaskDeletion.h"
#include "WABTaskDragFiles.h"
#include "WABTaskForContactColumns.h"
#include "WABTaskForContactController.h"
#include "WABTaskModuleRegistration.h"
#include "WABTaskForContactQuery.h"
#include "WABTaskStatusRules.h"
#include "WCMKLinkDrop.h"
#include "WBRKCalendarConstants.h"
#include "WBRKDate.h"
#include "WCLKTaskKeyNoteController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace {

// Removes the defaults a test sets, whatever way it ends.
struct DefaultsBack
{
    QStringList keys;
    ~DefaultsBack()
    {
        for (const QString &key : keys)
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }
};

class TasksModuleForContactCommands : public TasksModule2
{
protected:
    void SetUp() override
    {
        TasksModule2::SetUp();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABTaskForContactQuery::periodKey);
        for (const QString &key : {WABTaskForContactController::columnsKey, WABTaskForContactController::columnsSizeKey})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }
    void TearDown() override
    {
        tab.reset();
        for (const QString &key : {WABTaskForContactController::columnsKey, WABTaskForContactController::columnsSizeKey})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(key);
        TasksModule2::TearDown();
    }

    // The titles of the tab's rows, in its order.
    QStringList arrangedTitles() const
    {
        QStringList shown;
        for (WBRKTodo *task : tab->arrangedObjects())
            shown << task->summary();
        return shown;
    }

    // The tab over the list's store, showing the contacts' tasks.
    WABTaskForContactController &showTab(const QStringList &contacts)
    {
        tab = std::make_unique<WABTaskForContactController>([this] { return store(); });
        tab->setTaskList([this] { return list.get(); });
        tab->setContactEmail([](const QString &id) {
            return id == QLatin1String("ann-uid") ? QStringLiteral("ann@example.org") : QString();
        });
        tab->displayView();
        tab->updateTasksWithContacts(contacts);
        tab->fetchNow();
        return *tab;
    }

    void select(const QList<WBRKTodo *> &tasks)
    {
        QTableView *table = tab->taskTableView();
        table->clearSelection();
        const QList<WBRKTodo *> rows = tab->arrangedObjects();
        for (WBRKTodo *task : tasks) {
            const int row = int(rows.indexOf(task));
            ASSERT_GE(row, 0) << task->summary().toStdString();
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    static std::unique_ptr<QMimeData> taskDrag(const QList<WBRKTodo *> &tasks)
    {
        QStringList uris;
        for (WBRKTodo *task : tasks)
            uris << task->objectID().URIRepresentation().toString();
        WCMKLinkDrop::registerTypes();
        auto data = std::make_unique<QMimeData>();
        data->setData(platform::mimeTypeForPasteboardType(QStringLiteral("WABURITask")),
                      QJsonDocument(QJsonArray::fromStringList(uris)).toJson());
        return data;
    }

    static QStringList attendeeIds(WBRKTodo *task)
    {
        QStringList ids;
        for (WBRKAttendee *attendee : task->attendees())
            ids << attendee->uniqueId();
        ids.sort();
        return ids;
    }

    std::unique_ptr<WABTaskForContactController> tab;
};

TEST_F(TasksModuleForContactCommands, TheTabIsFoundByItsClassName)
{
    WABTaskModule::registerClasses();
    QObject *found = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskForContactController"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, WABTaskForContactController::sharedInstance());
    // The contacts module reaches its calls by name.
    QWidget *view = nullptr;
    EXPECT_TRUE(QMetaObject::invokeMethod(found, "displayView", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, view)));
    EXPECT_NE(view, nullptr);
    EXPECT_TRUE(QMetaObject::invokeMethod(found, "updateTasksWithContacts", Qt::DirectConnection,
                                          Q_ARG(QStringList, QStringList())));
    WABTaskModule::unregisterClasses();
    // Its widgets go before the application's (the next call makes a new tab).
    delete WABTaskForContactController::sharedInstance();
}

// addTask: (reached by name, as the main menu sends it while the contacts
// tab is in front) and the add button open a new task's window whose
// attendees are the contacts selected in the contact list; saving it
// stores the task with them (the one without an address marked so) and the
// window shows it from then on; a window left without saving stores
// nothing. The add button needs a shown contact.
TEST_F(TasksModuleForContactCommands, ANewTaskForTheSelectedContactsIsStoredWithThemAsAttendees)
{
    startList();
    showTab({QStringLiteral("ann-uid")});
    EXPECT_TRUE(tab->addTaskButton()->isEnabled());
    tab->setSelectedContacts([] { return QStringList{QStringLiteral("ann-uid"), QStringLiteral("bo-uid")}; });
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();

    ASSERT_TRUE(QMetaObject::invokeMethod(tab.get(), "addTask", Qt::DirectConnection, Q_ARG(QObject *, nullptr)));
    ASSERT_EQ(newTaskWindows().size(), 1);
    WCLKTaskKeyNoteController *card = newTaskWindows().first();
    EXPECT_TRUE(card->isEdited());
    QVariant copy = QVariant::fromValue(card->editedTask());
    const QVariantList shown = platform::valueForKey(copy, kWBRKAttendeesProperty).toList();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(platform::valueForKey(shown.first(), kWBRKAttendeeEmailProperty).toString(),
              QStringLiteral("ann@example.org"));
    card->taskWindow()->resize(420, 520);
    saveGalleryImage(QStringLiteral("tasks-of-a-contact-new-task"), card->taskWindow()->grab().toImage());
    platform::setValueForKey(copy, QStringLiteral("Plan the trip"), kWBRKSummaryProperty);
    ASSERT_TRUE(card->endEditing(true));

    auto *task = qobject_cast<WBRKTodo *>(card->displayedTask());
    ASSERT_NE(task, nullptr) << "the window shows the stored task";
    EXPECT_EQ(task->summary(), QStringLiteral("Plan the trip"));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved";
    EXPECT_EQ(attendeeIds(task), (QStringList{QStringLiteral("ann-uid"), QStringLiteral("bo-uid")}));
    for (WBRKAttendee *attendee : task->attendees()) {
        SCOPED_TRACE(attendee->uniqueId().toStdString());
        const bool ann = attendee->uniqueId() == QLatin1String("ann-uid");
        EXPECT_EQ(attendee->email(), ann ? QStringLiteral("ann@example.org") : QString());
        EXPECT_EQ(attendee->invalidEmail(), !ann);
        EXPECT_EQ(attendee->role().toInt(), int(WBRKRoleRequired));
        EXPECT_EQ(attendee->partStatus().toInt(), int(WBRKPartStatusNeedsAction));
    }
    EXPECT_EQ(windows->windowControllerForTask(task), card) << "the window is filed under its task";
    tab->fetchNow();
    EXPECT_TRUE(tab->arrangedObjects().contains(task)) << "the tab lists the new task of Ann";

    const QStringList before = storedSummaries();
    tab->addTaskButton()->click();
    ASSERT_EQ(newTaskWindows().size(), 1);
    newTaskWindows().first()->endEditing(false);
    EXPECT_EQ(storedSummaries(), before) << "a window left without saving stores nothing";

    tab->updateTasksWithContacts({});
    EXPECT_FALSE(tab->addTaskButton()->isEnabled()) << "no contact shown";
}

// The tab deletes through the list's routine, with its own questions:
// Cancel on an invitation ends the command (it and the tasks after it
// stay), while what went before is saved and leaves the table; an
// occurrence goes alone, without a question, its source gaining an
// exception date on its day.
TEST_F(TasksModuleForContactCommands, DeletingThroughTheTabStopsAtAnInvitationsCancel)
{
    WBRKTodo *first = addTask(QStringLiteral("A first"));
    addAttendee(first, QStringLiteral("ann-uid"), {});
    WBRKTodo *invitation = addInvitation(QStringLiteral("B invitation"));
    addAttendee(invitation, QStringLiteral("ann-uid"), {});
    WBRKTodo *third = addTask(QStringLiteral("C third"));
    addAttendee(third, QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});

    select({first, invitation, third});
    answerNext({2}); // Cancel on the invitation's question
    tab->removeSelectedTasks();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().suppressionText.isEmpty()) << "the tab's question has no check box";
    EXPECT_EQ(storedSummaries(), (QStringList{QStringLiteral("B invitation"), QStringLiteral("C third")}));
    tab->fetchNow();
    EXPECT_EQ(tab->arrangedObjects().indexOf(first), -1) << "the tab fetched again";

    select({invitation});
    answerNext({1}); // Delete
    tab->removeSelectedTasks();
    EXPECT_EQ(storedSummaries(), QStringList{QStringLiteral("C third")});
}

// A source of occurrences deleted from the tab is asked about each time,
// with no check box, even when the task list was told not to ask: Cancel
// keeps it, OK deletes it with its occurrences.
TEST_F(TasksModuleForContactCommands, DeletingASourceFromTheTabAsksEachTimeWithoutACheckBox)
{
    const DefaultsBack back{{WABTaskDeletion::notAskBeforeDeleteSourceKey}};
    platform::UserDefaults::standardUserDefaults().setBool(true, WABTaskDeletion::notAskBeforeDeleteSourceKey);
    WBRKTodo *source = addSource(QStringLiteral("Run with Ann"), 3);
    addAttendee(source, QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});
    ASSERT_EQ(tab->arrangedObjects().size(), 4) << "the source and its three occurrences";

    select({source});
    answerNext({1}); // Cancel
    tab->removeSelectedTasks();
    ASSERT_EQ(alertTitles(), QStringList{QStringLiteral("Delete a task \"source\" of occurences")});
    EXPECT_TRUE(alerts.first().suppressionText.isEmpty());
    EXPECT_EQ(alerts.first().buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    EXPECT_EQ(storedSummaries(), QStringList{QStringLiteral("Run with Ann")});
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(WABTaskDeletion::notAskBeforeDeleteSourceKey))
        << "the list's setting is left as it was";

    select({source});
    answerNext({0}); // OK
    tab->removeSelectedTasks();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(storedSummaries().isEmpty());
    tab->fetchNow();
    EXPECT_TRUE(tab->arrangedObjects().isEmpty()) << "its occurrences went with it";
}

TEST_F(TasksModuleForContactCommands, DeletingAnOccurrenceFromTheTabAsksNothingAndKeepsItsSeries)
{
    WBRKTodo *source = addSource(QStringLiteral("Walk with Ann"), 10);
    addAttendee(source, QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});
    const auto occurrences = [this] {
        QList<WBRKTodo *> found;
        for (WBRKTodo *task : tab->arrangedObjects())
            if (task->isRecurrence())
                found << task;
        return found;
    };
    const QList<WBRKTodo *> before = occurrences();
    ASSERT_EQ(before.size(), 10);
    WBRKTodo *doomed = before.at(4);
    const QDateTime start = doomed->dtstart();

    select({doomed});
    alerts.clear();
    tab->removeSelectedTasks();
    EXPECT_TRUE(alerts.isEmpty()) << "no question for an occurrence";
    ASSERT_EQ(source->exdates().size(), 1);
    EXPECT_EQ(source->exdates().first()->date(), start);
    EXPECT_EQ(storedSummaries(), QStringList{QStringLiteral("Walk with Ann")});
    tab->fetchNow();
    EXPECT_EQ(occurrences().size(), 9) << "the other occurrences stay";
}

TEST_F(TasksModuleForContactCommands, StatusAndCategoryCommandsActOnTheTabsSelection)
{
    WBRKTodo *task = addTask(QStringLiteral("Call Ann"));
    addAttendee(task, QStringLiteral("ann-uid"), {});
    task->setStatus(WBRKStatusNone);
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("3.2_TaskStatusMode"));

    select({task});
    tab->completeSelectedTasks();
    EXPECT_EQ(task->status().toInt(), WBRKStatusCompleted);
    tab->completeSelectedTasks();
    EXPECT_EQ(task->status().toInt(), WBRKStatusNone);
    tab->statusFromCheckActivated(int(tab->arrangedObjects().indexOf(task)), WABTaskStatusRules::CellState::On);
    EXPECT_EQ(task->status().toInt(), WBRKStatusCompleted);
    tab->statusFromCheckActivated(-1, WABTaskStatusRules::CellState::Off);
    EXPECT_EQ(task->status().toInt(), WBRKStatusCompleted) << "no row: nothing";

    tab->markSelectedWithCategory(QStringLiteral("C-WORK"));
    EXPECT_EQ(task->primaryCategoryId(), QStringLiteral("C-WORK"));
}

// A task dropped on two shown contacts gets both as attendees (one without
// an e-mail is marked so); dropped again it is left alone; occurrences and
// a drag from the tab itself are refused.
TEST_F(TasksModuleForContactCommands, DroppedTasksGetTheShownContactsOnce)
{
    WBRKTodo *plans = addTask(QStringLiteral("Send the plans"));
    WBRKTodo *source = addSource(QStringLiteral("Daily"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid"), QStringLiteral("bo-uid")});

    const std::unique_ptr<QMimeData> drag = taskDrag({plans});
    EXPECT_TRUE(tab->validateDrop(drag.get(), nullptr));
    EXPECT_FALSE(tab->validateDrop(drag.get(), tab->taskTableView())) << "a drag from the tab itself";
    EXPECT_EQ(tab->acceptDrop(drag.get()), 1);
    EXPECT_EQ(attendeeIds(plans), (QStringList{QStringLiteral("ann-uid"), QStringLiteral("bo-uid")}));
    for (WBRKAttendee *attendee : plans->attendees()) {
        SCOPED_TRACE(attendee->uniqueId().toStdString());
        const bool ann = attendee->uniqueId() == QLatin1String("ann-uid");
        EXPECT_EQ(attendee->email(), ann ? QStringLiteral("ann@example.org") : QString());
        EXPECT_EQ(attendee->invalidEmail(), !ann);
    }
    EXPECT_EQ(tab->acceptDrop(drag.get()), 0) << "already attending: unchanged";
    EXPECT_EQ(plans->attendees().size(), 2);

    // An occurrence, generated or detached, is left to its series.
    WBRKTodo *occurrence = occurrenceOn(source, 2);
    ASSERT_NE(occurrence, nullptr);
    WBRKTodo *detached = store()->detachFromSource(occurrenceOn(source, 3));
    ASSERT_NE(detached, nullptr);
    ASSERT_TRUE(store()->saveToArchive());
    const qsizetype detachedAttendees = detached->attendees().size();
    EXPECT_EQ(tab->acceptDrop(taskDrag({occurrence, detached}).get()), 0);
    EXPECT_TRUE(occurrence->attendees().isEmpty());
    EXPECT_EQ(detached->attendees().size(), detachedAttendees) << "a detached occurrence";
    EXPECT_TRUE(source->attendees().isEmpty());

    tab->updateTasksWithContacts({});
    EXPECT_FALSE(tab->validateDrop(drag.get(), nullptr)) << "no contact shown";
}

// A drop on the table only adds the shown contacts: it is taken as a copy
// even when the source proposes a move, and refused from the tab itself.
TEST_F(TasksModuleForContactCommands, ADropOnTheTableIsTakenAsACopy)
{
    WBRKTodo *plans = addTask(QStringLiteral("Send the plans"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});
    QWidget *view = tab->displayView();
    view->resize(500, 300);
    view->show();
    QWidget *viewport = tab->taskTableView()->viewport();
    const std::unique_ptr<QMimeData> drag = taskDrag({plans});
    const QPoint inside = viewport->rect().center();

    QDragEnterEvent enter(inside, Qt::CopyAction | Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    enter.ignore();
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);

    QDropEvent drop(QPointF(inside), Qt::CopyAction | Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    drop.ignore();
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(attendeeIds(plans), QStringList{QStringLiteral("ann-uid")});

    tab->updateTasksWithContacts({});
    QDragEnterEvent refused(inside, Qt::CopyAction | Qt::MoveAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &refused);
    EXPECT_FALSE(refused.isAccepted()) << "no contact shown";
}

// The period control and a deletion show the tasks of the contacts the
// contact list selects, also after the tab was emptied (its contacts left
// a group); at quit the tab stops fetching again after saves.
TEST_F(TasksModuleForContactCommands, PeriodAndDeletionFollowTheContactListAndQuitStopsWatchingSaves)
{
    DefaultsBack back{{WABTaskForContactController::sortKey}};
    WBRKTodo *ann = addTask(QStringLiteral("Call Ann"));
    addAttendee(ann, QStringLiteral("ann-uid"), {});
    WBRKTodo *bo = addTask(QStringLiteral("Send Bo the plans"));
    addAttendee(bo, QStringLiteral("bo-uid"), {});
    WBRKTodo *boToo = addTask(QStringLiteral("Thank Bo"));
    addAttendee(boToo, QStringLiteral("bo-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});
    tab->setSelectedContacts([] { return QStringList{QStringLiteral("bo-uid")}; });
    ASSERT_EQ(arrangedTitles(), QStringList{QStringLiteral("Call Ann")});

    tab->updateTasksWithContacts({});
    EXPECT_TRUE(arrangedTitles().isEmpty());
    tab->filterSegmentedControlActivated(0);
    tab->fetchNow();
    EXPECT_EQ(tab->contacts(), QStringList{QStringLiteral("bo-uid")});
    EXPECT_EQ(arrangedTitles(), (QStringList{QStringLiteral("Send Bo the plans"), QStringLiteral("Thank Bo")}));

    tab->setSelectedContacts([] { return QStringList{QStringLiteral("ann-uid"), QStringLiteral("bo-uid")}; });
    select({boToo});
    tab->removeSelectedTasks();
    tab->fetchNow();
    EXPECT_EQ(arrangedTitles(), (QStringList{QStringLiteral("Call Ann"), QStringLiteral("Send Bo the plans")}));

    tab->applicationIsTerminating();
    addAttendee(ann, QStringLiteral("bo-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_FALSE(tab->hasPendingFetch()) << "an attendee saved after quit fetches nothing";
}

TEST_F(TasksModuleForContactCommands, DraggedRowsBecomeCleanlyNamedFilesAndUris)
{
    WBRKTodo *first = addTask(QStringLiteral("S"));
    WBRKTodo *second = addTask(QStringLiteral("S"));
    WBRKTodo *escape = addTask(QStringLiteral("../x"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("DesktopSingleVCalFile"));

    const std::unique_ptr<QMimeData> data = tab->dragData(QList<WBRKTodo *>{first, second, escape});
    ASSERT_NE(data, nullptr);
    QStringList names;
    const QString folder = QFileInfo(WABTaskDragFiles::cacheFolder()).canonicalFilePath();
    for (const QUrl &url : data->urls()) {
        const QFileInfo file(url.toLocalFile());
        EXPECT_TRUE(file.exists());
        EXPECT_EQ(file.canonicalPath(), folder) << "stays in the folder: " << file.filePath().toStdString();
        names << file.fileName();
    }
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.mid(0, 2), (QStringList{QStringLiteral("S.ics"), QStringLiteral("S_1.ics")}));
    const QJsonArray uris =
        QJsonDocument::fromJson(data->data(platform::mimeTypeForPasteboardType(QStringLiteral("WABURITask")))).array();
    EXPECT_EQ(uris.size(), 3);

    const struct
    {
        const char *key;
        bool drags;
    } columns[] = {{"status", false}, {"priority", false}, {"percentComplete", false}, {"summary", true}, {"due", true}};
    for (const auto &column : columns)
        EXPECT_EQ(WABTaskForContactController::dragStartsIn(QString::fromLatin1(column.key)), column.drags)
            << column.key;
}

// The table's rows can be dragged: a drag of both rows carries their files
// and URIs in row order; one begun by a press in the percentage cell
// carries nothing (it keeps its clicks, as the status box and the priority
// level do: a press there is theirs and starts no drag).
TEST_F(TasksModuleForContactCommands, TheTablesRowsAreDraggedOutUnlessBegunInACellThatKeepsItsClicks)
{
    WBRKTodo *first = addTask(QStringLiteral("A first"));
    addAttendee(first, QStringLiteral("ann-uid"), {});
    WBRKTodo *second = addTask(QStringLiteral("B second"));
    addAttendee(second, QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});
    const DefaultsBack back{{QStringLiteral("DesktopSingleVCalFile")}};
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("DesktopSingleVCalFile"));
    QWidget *view = tab->displayView();
    view->resize(1400, 200);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTableView *table = tab->taskTableView();
    QAbstractItemModel *rows = table->model();
    ASSERT_EQ(tab->arrangedObjects(), (QList<WBRKTodo *>{first, second}));
    const QStringList keys = WABTaskForContactColumns::keys();
    const struct
    {
        const char *key;
        bool carries;
    } cases[] = {{"summary", true}, {"due", true}, {"percentComplete", false}, {"type", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const int column = int(keys.indexOf(QString::fromLatin1(c.key)));
        ASSERT_GE(column, 0);
        ASSERT_FALSE(table->isColumnHidden(column));
        EXPECT_TRUE(rows->flags(rows->index(0, column)) & Qt::ItemIsDragEnabled);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(rows->index(1, column)).center());
        table->selectAll();
        const std::unique_ptr<QMimeData> data(rows->mimeData({rows->index(1, column), rows->index(0, column)}));
        if (!c.carries) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        const QJsonArray uris =
            QJsonDocument::fromJson(data->data(platform::mimeTypeForPasteboardType(QStringLiteral("WABURITask")))).array();
        EXPECT_EQ(uris, QJsonArray({first->objectID().URIRepresentation().toString(),
                                    second->objectID().URIRepresentation().toString()}));
        QStringList names;
        for (const QUrl &url : data->urls())
            names << QFileInfo(url.toLocalFile()).fileName();
        EXPECT_EQ(names, (QStringList{QStringLiteral("A first.ics"), QStringLiteral("B second.ics")}));
    }
}

TEST_F(TasksModuleForContactCommands, SavedColumnsComeBackInTheirOrderAndWidths)
{
    const QStringList available = WABTaskForContactController::defaultColumns();
    const QVariantList savedIds{QStringLiteral("TASK_TITLE"), QStringLiteral("NO_SUCH_COLUMN"),
                                QStringLiteral("TASK_DUEDATE")};
    const QList<WABTaskForContactController::Column> restored =
        WABTaskForContactController::restoredColumns(available, savedIds, QVariantList{300.0, 50.0});
    ASSERT_EQ(restored.size(), 2);
    EXPECT_EQ(restored.at(0).identifier, QStringLiteral("TASK_TITLE"));
    EXPECT_EQ(restored.at(0).width, 300);
    EXPECT_EQ(restored.at(1).identifier, QStringLiteral("TASK_DUEDATE"));
    EXPECT_EQ(restored.at(1).width, -1) << "the unknown column's width is not the due date's";
    EXPECT_EQ(WABTaskForContactController::restoredColumns(available, QVariant(), QVariant()).size(), available.size());

    // Through the tab: stored at quit, applied by the next tab.
    platform::UserDefaults::standardUserDefaults().setObject(savedIds, WABTaskForContactController::columnsKey);
    platform::UserDefaults::standardUserDefaults().setObject(QVariantList{300.0, 50.0},
                                                             WABTaskForContactController::columnsSizeKey);
    startList();
    showTab({});
    EXPECT_EQ(tab->visibleColumns(), (QStringList{QStringLiteral("TASK_TITLE"), QStringLiteral("TASK_DUEDATE")}));
    tab->applicationIsTerminating();
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().objectForKey(WABTaskForContactController::columnsKey).toList(),
              (QVariantList{QStringLiteral("TASK_TITLE"), QStringLiteral("TASK_DUEDATE")}));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults()
                  .objectForKey(WABTaskForContactController::columnsSizeKey)
                  .toList()
                  .value(0)
                  .toDouble(),
              300.0);
}

// The contacts module's panes under the list find the tab by its name, show
// it first and hand it the selected contacts; a module that is not there
// leaves its button disabled.
TEST_F(TasksModuleForContactCommands, TheContactsModuleHostsTheTabFoundByName)
{
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABContactRelatedTabs::tabKey);
    startList();
    showTab({});
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskForContactController"), [this] { return tab.get(); });
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventForContactController"));
    {
        WABContactRelatedTabs panes;
        panes.startTabViews();
        EXPECT_EQ(panes.shownTab(), 0);
        EXPECT_EQ(panes.tabView(0), tab->displayView());
        panes.setContacts({QStringLiteral("ann-uid")});
        EXPECT_EQ(tab->contacts(), QStringList{QStringLiteral("ann-uid")});
        panes.showTab(1);
        EXPECT_EQ(panes.shownTab(), 0) << "no events module registered";
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(WABContactRelatedTabs::tabKey),
                  QStringLiteral("WABTaskForContactController"));
        EXPECT_EQ(panes.tabForIdentifier(QStringLiteral("WABEventForContactController")), 1);
        EXPECT_EQ(panes.tabForIdentifier(QStringLiteral("ComCenter")), 2);

        // At quit the shown tab stores its columns' widths.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABTaskForContactController::columnsSizeKey);
        panes.applicationIsTerminating();
        EXPECT_FALSE(platform::UserDefaults::standardUserDefaults()
                         .arrayForKey(WABTaskForContactController::columnsSizeKey)
                         .isEmpty());
    }
    EXPECT_NE(tab->displayView(), nullptr) << "the panes leave the tab's view to the tab";
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskForContactController"),
                                           [] { return WABTaskForContactController::sharedInstance(); });
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABContactRelatedTabs::tabKey);
}

// The table makes the twenty columns; with no saved layout it shows the
// registered eleven in their order. The flag columns show no header text
// but are listed by title in the corner menu; the title, status, warning
// and due date cannot be hidden; "Reset To Default" drops the eight
// optional columns and keeps the duration.
TEST_F(TasksModuleForContactCommands, TheTableMakesTwentyColumnsAndShowsTheRegisteredOnes)
{
    WBRKTodo *task = addTask(QStringLiteral("Call Ann"));
    addAttendee(task, QStringLiteral("ann-uid"), {});
    task->setPriority(3);
    task->setPercentComplete(40);
    task->setLocation(QStringLiteral("Office"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});
    QTableView *table = tab->taskTableView();
    const QStringList all = WABTaskForContactController::defaultColumns();
    ASSERT_EQ(all.size(), 20);
    ASSERT_EQ(table->model()->columnCount(), 20);
    EXPECT_EQ(tab->visibleColumns(),
              (QStringList{"TASK_STATUS", "TASK_TYPEIMAGE", "TASK_WARNING", "TASK_REMINDER", "TASK_RECURRENCE",
                           "TASK_TITLE", "TASK_TYPE", "TASK_PRIORITY", "TASK_DUEDATE", "TASK_COMPLETEDDATE",
                           "TASK_PERCENTCOMPLETE"}));

    const int reminder = int(all.indexOf(QStringLiteral("TASK_REMINDER")));
    EXPECT_TRUE(table->model()->headerData(reminder, Qt::Horizontal).toString().isEmpty());
    EXPECT_EQ(table->model()->headerData(reminder, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Alarms"));
    auto *columns = table->findChild<WTKColumnsManagement *>();
    ASSERT_NE(columns, nullptr);
    ASSERT_NE(columns->popupMenu(), nullptr);
    columns->menuNeedsUpdate(columns->popupMenu(), Qt::NoModifier);
    QStringList titles;
    for (QAction *item : columns->popupMenu()->actions())
        titles << item->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Alarms"))) << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Location")));

    const struct
    {
        const char *column;
        bool mayHide;
    } hiding[] = {{"TASK_TITLE", false}, {"TASK_STATUS", false}, {"TASK_WARNING", false},
                  {"TASK_DUEDATE", false}, {"TASK_LOCATION", true}, {"TASK_PRIORITY", true}};
    for (const auto &c : hiding)
        EXPECT_EQ(tab->columnMayHide(QString::fromLatin1(c.column)), c.mayHide) << c.column;
    EXPECT_EQ(tab->defaultColumnsFrom(all),
              (QStringList{"TASK_STATUS", "TASK_REMINDER", "TASK_RECURRENCE", "TASK_WARNING", "TASK_TYPEIMAGE",
                           "TASK_DURATION", "TASK_TITLE", "TASK_PRIORITY", "TASK_DUEDATE", "TASK_COMPLETEDDATE",
                           "TASK_PERCENTCOMPLETE", "TASK_TYPE"}));

    // The cells write what the columns stand for.
    const struct
    {
        const char *column;
        QString text;
    } cells[] = {{"TASK_PRIORITY", QStringLiteral("\u2605\u2605\u2605\u00B7\u00B7")},
                 {"TASK_PERCENTCOMPLETE", QStringLiteral("40 %")},
                 {"TASK_LOCATION", QStringLiteral("Office")},
                 {"TASK_PEOPLE", QStringLiteral("1")},
                 {"TASK_REMINDER", QString()},
                 {"TASK_TYPE", QStringLiteral("Supplier (Fax invoice)")}};
    task->setType(QStringLiteral("_<?!Fax1!?>_Supplier"));
    for (const auto &c : cells)
        EXPECT_EQ(WABTaskCellText::text(task, QString::fromLatin1(c.column), QDateTime::currentDateTime()), c.text)
            << c.column;

    QWidget *view = tab->displayView();
    view->resize(760, 160);
    view->show();
    QApplication::processEvents();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("tasks-of-contact-columns"), view->grab().toImage()));
    view->hide();
}

// The actions menu's category submenu lists the task categories, ticks the
// one selected task's (its source's for an occurrence), and files the
// selection under the chosen one; it ends with the category editor and
// inspector items. Print and export stand without a selection only for
// export.
TEST_F(TasksModuleForContactCommands, TheActionsMenuFilesTasksUnderCategoriesAndValidatesItsCommands)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Work"), QColor(Qt::red),
                                                           WABCategory::taskCategoryType);
    WABCategory *home = categories->createCategoryWithName(QStringLiteral("Home"), QColor(Qt::blue),
                                                           WABCategory::taskCategoryType);
    categories->save();
    WBRKTodo *source = addSource(QStringLiteral("Walk with Ann"));
    addAttendee(source, QStringLiteral("ann-uid"), {});
    source->setCategoryIds({home->uniqueId()});
    WBRKTodo *plain = addTask(QStringLiteral("Call Ann"));
    addAttendee(plain, QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});

    QMenu *menu = tab->actionsButton()->menu();
    const auto item = [menu](const QString &selector) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->objectName() == selector)
                return action;
        return nullptr;
    };
    for (const char *selector : {"edit:", "delete:", "print:", "export:", "exportAll:", "markTaskWithLabelActivated:",
                                 "addAsProjectResourceActivated:"})
        ASSERT_NE(item(QString::fromLatin1(selector)), nullptr) << selector;
    Q_EMIT menu->aboutToShow();
    EXPECT_FALSE(item(QStringLiteral("print:"))->isEnabled()) << "nothing selected";
    EXPECT_FALSE(item(QStringLiteral("markTaskWithLabelActivated:"))->isEnabled());
    EXPECT_TRUE(item(QStringLiteral("export:"))->isEnabled());
    EXPECT_TRUE(item(QStringLiteral("exportAll:"))->isEnabled());
    EXPECT_TRUE(item(QStringLiteral("addAsProjectResourceActivated:"))->isEnabled());

    WBRKTodo *occurrence = occurrenceOn(source, 2);
    ASSERT_NE(occurrence, nullptr);
    ASSERT_TRUE(tab->arrangedObjects().contains(occurrence));
    select({occurrence});
    QMenu *labels = tab->categoryTaskMenu();
    ASSERT_NE(labels, nullptr);
    Q_EMIT labels->aboutToShow();
    const QList<QAction *> entries = labels->actions();
    ASSERT_GE(entries.size(), 5);
    EXPECT_EQ(entries.at(entries.size() - 2)->text(), QStringLiteral("Edit Categories..."));
    EXPECT_EQ(entries.constLast()->text(), QStringLiteral("Show/Hide Category Inspector"));
    EXPECT_TRUE(entries.at(entries.size() - 3)->isSeparator());
    QAction *workItem = nullptr;
    for (QAction *entry : entries) {
        if (entry->data().toString() == home->uniqueId()) {
            EXPECT_TRUE(entry->isChecked()) << "the occurrence's source is filed under Home";
        }
        if (entry->data().toString() == work->uniqueId()) {
            EXPECT_FALSE(entry->isChecked());
            workItem = entry;
        }
    }
    ASSERT_NE(workItem, nullptr);
    workItem->trigger();
    EXPECT_EQ(source->primaryCategoryId(), work->uniqueId()) << "an occurrence files its source";

    select({occurrence, plain});
    Q_EMIT labels->aboutToShow();
    for (QAction *entry : labels->actions())
        EXPECT_FALSE(entry->isChecked()) << "two tasks: nothing ticked";
}

// A Categories item of the menu bar labels the tab's selection and brings
// the labelled row into sight.
TEST_F(TasksModuleForContactCommands, TheMenuBarsCategoryItemKeepsTheLabelledRowInSight)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *errands = categories->createCategoryWithName(QStringLiteral("Errands"), QColor(Qt::green),
                                                              WABCategory::taskCategoryType);
    categories->save();
    QList<WBRKTodo *> tasks;
    for (int i = 0; i < 30; ++i) {
        tasks << addTask(QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0')));
        addAttendee(tasks.constLast(), QStringLiteral("ann-uid"), {});
    }
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});
    QWidget *view = tab->displayView();
    view->resize(600, 160);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTableView *table = tab->taskTableView();
    ASSERT_NO_FATAL_FAILURE(select({tasks.constLast()}));
    table->scrollToTop();
    const int row = int(tab->arrangedObjects().indexOf(tasks.constLast()));
    const auto rowInSight = [&] {
        const int top = table->rowViewportPosition(row);
        return top >= 0 && top + table->rowHeight(row) <= table->viewport()->height();
    };
    ASSERT_FALSE(rowInSight()) << "the last row starts out of sight";

    QAction item;
    item.setData(errands->uniqueId());
    tab->markSelectedWithCategoryOfItem(&item);
    EXPECT_EQ(tasks.constLast()->primaryCategoryId(), errands->uniqueId());
    EXPECT_TRUE(rowInSight());
}

// The button of an occurrence's title opens its source in its own window
// (a task of its own has none); a double click on the task the details
// pane quick-edits opens nothing; the project submenu offers every project
// of the store, archived ones too.
TEST_F(TasksModuleForContactCommands, TitleButtonDoubleClickAndProjectMenuOfTheTab)
{
    ProjectMenuStore projects;
    ASSERT_TRUE(projects.isOpen());
    projects.project(QStringLiteral("House"), 0, 8);
    projects.project(QStringLiteral("Archived"), 1, 1);
    projects.project(QStringLiteral("Attic"), 2, 1);
    ASSERT_TRUE(projects.manager()->saveToArchive());
    WBRKTodo *source = addSource(QStringLiteral("Walk with Ann"));
    addAttendee(source, QStringLiteral("ann-uid"), {});
    WBRKTodo *plain = addTask(QStringLiteral("Call Ann"));
    addAttendee(plain, QStringLiteral("ann-uid"), {});
    WBRKTodo *other = addTask(QStringLiteral("Mail Ann"));
    addAttendee(other, QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});

    QWidget *view = tab->displayView();
    view->resize(900, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTableView *table = tab->taskTableView();
    const int title = int(WABTaskForContactColumns::identifiers().indexOf(QStringLiteral("TASK_TITLE")));
    ASSERT_FALSE(table->isColumnHidden(title));
    const auto titleCell = [&](WBRKTodo *task) {
        return table->visualRect(table->model()->index(int(tab->arrangedObjects().indexOf(task)), title));
    };
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();

    WBRKTodo *occurrence = occurrenceOn(source, 2);
    ASSERT_TRUE(tab->arrangedObjects().contains(occurrence));
    const QRect button = WABListCellPainter::actionButtonRect(titleCell(occurrence));
    ASSERT_FALSE(button.isEmpty());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_NE(windows->windowControllerForTask(source), nullptr) << "the occurrence's source opens";
    EXPECT_EQ(windows->windowControllerForTask(occurrence), nullptr);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      WABListCellPainter::actionButtonRect(titleCell(plain)).center());
    EXPECT_EQ(windows->windowControllerForTask(plain), nullptr) << "a task of its own has no button";

    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("TaskDoubleActionIndex"));
    list->setSelectedObjects({QVariant::fromValue<QObject *>(plain)});
    settle();
    WABTaskLocalDetailsViewController *pane = list->localDetailsController();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->owner(), plain);
    pane->quickEdit();
    ASSERT_TRUE(pane->isQuickEditing());
    select({plain});
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, titleCell(plain).topLeft() + QPoint(8, 6));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, titleCell(plain).topLeft() + QPoint(8, 6));
    EXPECT_EQ(windows->windowControllerForTask(plain), nullptr) << "the quick-edited task keeps its double click";
    select({other});
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, titleCell(other).topLeft() + QPoint(8, 6));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, titleCell(other).topLeft() + QPoint(8, 6));
    EXPECT_NE(windows->windowControllerForTask(other), nullptr) << "another row opens";
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("TaskDoubleActionIndex"));

    QMenu *projectMenu = tab->projectMenu();
    ASSERT_NE(projectMenu, nullptr);
    Q_EMIT projectMenu->aboutToShow();
    QStringList titles;
    for (QAction *item : projectMenu->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Archived"), QStringLiteral("Attic"), QStringLiteral("House")}));
}

// Print and export go through the task list's routines: the print window
// over the selected tasks; the export of the selection, or of every task
// of the local store, from the tab.
TEST_F(TasksModuleForContactCommands, PrintAndExportUseTheListsRoutines)
{
    WBRKTodo *ann = addTask(QStringLiteral("Call Ann"));
    addAttendee(ann, QStringLiteral("ann-uid"), {});
    WBRKTodo *other = addTask(QStringLiteral("Mail Ann"));
    addAttendee(other, QStringLiteral("ann-uid"), {});
    addTask(QStringLiteral("Nobody's task"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});

    tab->print();
    EXPECT_TRUE(list->findChildren<WCLKTaskPrintController *>().isEmpty()) << "nothing selected, nothing printed";
    select({ann});
    tab->print();
    const QList<WCLKTaskPrintController *> printers = list->findChildren<WCLKTaskPrintController *>();
    ASSERT_EQ(printers.size(), 1);
    ASSERT_NE(printers.first()->window(), nullptr);
    EXPECT_TRUE(printers.first()->window()->isVisible());
    // A contact's tasks print with the program's task templates.
    EXPECT_NE(printers.first()->managedObjectContext(), nullptr);
    printers.first()->window()->close();

    WABTaskExportController &exporter = WABTaskExportController::sharedInstance();
    const QString folder = QDir::temp().filePath(QStringLiteral("tasks-of-contact-export"));
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    // The save sheets are answered here through finishExport.
    tab->exportSelected();
    closeExportSheets();
    ASSERT_NE(exporter.dataSource(), nullptr);
    const QString selected =
        exportedText(exporter, WABCalendarExportController::SelectedRecords,
                     QDir(folder).filePath(QStringLiteral("selected.ics")));
    EXPECT_TRUE(selected.contains(QStringLiteral("SUMMARY:Call Ann")));
    EXPECT_FALSE(selected.contains(QStringLiteral("SUMMARY:Mail Ann")));
    tab->exportAll();
    closeExportSheets();
    const QString all =
        exportedText(exporter, WABCalendarExportController::AllRecords,
                     QDir(folder).filePath(QStringLiteral("all.ics")));
    for (const char *summary : {"SUMMARY:Call Ann", "SUMMARY:Mail Ann", "SUMMARY:Nobody's task"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(summary))) << summary;
    tab.reset();
    EXPECT_EQ(exporter.dataSource(), nullptr) << "the closed tab is no longer the export's source";
    QDir(folder).removeRecursively();
}

} // namespace

// A click on a task's status box in the tab steps its status, and one on
// its priority level sets that level, as in the task list; on an
// invitation's it tells that only the organizer may change it and changes
// nothing.
TEST_F(TasksModuleForContactCommands, AClickOnAStatusBoxOrAPriorityLevelChangesItAndAnInvitationsTellsTheOrganizerRule)
{
    WBRKTodo *task = addTask(QStringLiteral("Call Ann"));
    addAttendee(task, QStringLiteral("ann-uid"), {});
    task->setStatus(WBRKStatusNone);
    task->setPriority(0);
    WBRKTodo *invitation = addInvitation(QStringLiteral("Ann's party"));
    addAttendee(invitation, QStringLiteral("ann-uid"), {});
    invitation->setStatus(WBRKStatusNone);
    invitation->setPriority(0);
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("3.2_TaskStatusMode"));
    showTab({QStringLiteral("ann-uid")});
    QWidget *view = tab->displayView();
    view->resize(900, 300);
    view->show();
    QTableView *table = tab->taskTableView();
    // A click in the column, at the middle of the cell or near its right end.
    const auto click = [&](WBRKTodo *shown, const char *identifier, bool rightEnd) {
        const int column = int(WABTaskForContactColumns::identifiers().indexOf(QLatin1String(identifier)));
        ASSERT_FALSE(table->isColumnHidden(column)) << identifier;
        const int row = int(tab->arrangedObjects().indexOf(shown));
        ASSERT_GE(row, 0);
        const QRect cell = table->visualRect(table->model()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          rightEnd ? QPoint(cell.right() - 1, cell.center().y()) : cell.center());
    };
    const QStringList organizerOnly{QStringLiteral("You were invited to this task")};

    answerNext({});
    click(task, "TASK_STATUS", false);
    EXPECT_EQ(task->status().toInt(), WBRKStatusCompleted);
    EXPECT_TRUE(alertTitles().isEmpty());
    click(invitation, "TASK_STATUS", false);
    EXPECT_EQ(invitation->status().toInt(), WBRKStatusNone);
    EXPECT_EVENTUALLY_EQ(alertTitles(), organizerOnly);

    // The priority level takes a click as in the task list.
    answerNext({});
    click(task, "TASK_PRIORITY", true);
    EXPECT_EQ(task->priority().toInt(), 5);
    EXPECT_TRUE(alertTitles().isEmpty());
    EXPECT_EVENTUALLY(!store()->managedObjectContext()->hasChanges()) << "the new level is saved";
    click(invitation, "TASK_PRIORITY", true);
    EXPECT_EQ(invitation->priority().toInt(), 0);
    EXPECT_EVENTUALLY_EQ(alertTitles(), organizerOnly);
}

// The tab's order: by title, ascending, with nothing kept; a click on the
// header of the column it sorts by reverses it; the order kept at quit comes back in the
// next tab.
TEST_F(TasksModuleForContactCommands, TheTabsOrderFollowsTheHeaderAndIsKeptAtQuit)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QStringList keys{WABTaskForContactController::sortKey, QStringLiteral("TaskForContactTableViewOrder")};
    for (const QString &key : keys)
        defaults.removeObjectForKey(key);
    const DefaultsBack keysBack{keys};
    for (const char *title : {"buy paint", "Call Ann", "answer Bo"})
        addAttendee(addTask(QString::fromLatin1(title)), QStringLiteral("ann-uid"), {});
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    showTab({QStringLiteral("ann-uid")});
    EXPECT_EQ(arrangedTitles(), (QStringList{"answer Bo", "buy paint", "Call Ann"}));

    QHeaderView *header = tab->taskTableView()->horizontalHeader();
    const int title = int(WABTaskForContactColumns::identifiers().indexOf(QStringLiteral("TASK_TITLE")));
    header->sectionClicked(title); // sorted by it already: reversed
    EXPECT_EQ(arrangedTitles(), (QStringList{"Call Ann", "buy paint", "answer Bo"}));
    tab->applicationIsTerminating();
    EXPECT_TRUE(defaults.objectForKey(WABTaskForContactController::sortKey).isValid());

    showTab({QStringLiteral("ann-uid")});
    EXPECT_EQ(arrangedTitles(), (QStringList{"Call Ann", "buy paint", "answer Bo"})) << "the kept order";
}

// With no order kept, the older setting's column chooses the order: a column
// the header sorts by gives that key, one it does not (the warning marker)
// the attribute it shows, so a warning column sorts by due date too.
TEST_F(TasksModuleForContactCommands, TheOlderSettingsColumnSortsByTheAttributeItShows)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QString columnKey = QStringLiteral("TaskForContactTableViewHighlightedColumn");
    const QString orderKey = QStringLiteral("TaskForContactTableViewOrder");
    const QStringList keys{WABTaskForContactController::sortKey, columnKey, orderKey};
    const DefaultsBack keysBack{keys};
    // Titles in one order, due dates in another; no date of today's.
    const QDateTime day(QDate(2026, 3, 1), QTime(12, 0));
    const std::pair<const char *, int> made[] = {{"answer Bo", 3}, {"buy paint", 1}, {"Call Ann", 2}};
    for (const auto &[title, days] : made) {
        WBRKTodo *task = addTask(QString::fromLatin1(title));
        task->setDue(day.addDays(days));
        addAttendee(task, QStringLiteral("ann-uid"), {});
    }
    ASSERT_TRUE(store()->saveToArchive());
    startList();

    const struct {
        const char *column;
        const char *order;
        QStringList shown;
    } cases[] = {
        {"TASK_WARNING", nullptr, {"buy paint", "Call Ann", "answer Bo"}},
        {"TASK_WARNING", "Descending", {"answer Bo", "Call Ann", "buy paint"}},
        {"TASK_DUEDATE", nullptr, {"buy paint", "Call Ann", "answer Bo"}},
        {"TASK_DUEDATE", "NSAscendingOrder", {"buy paint", "Call Ann", "answer Bo"}},
        {"TASK_DUEDATE", "", {"answer Bo", "Call Ann", "buy paint"}}, // a stored direction not ascending
        {"TASK_TITLE", "Descending", {"Call Ann", "buy paint", "answer Bo"}},
        {"TASK_HASNOTE", nullptr, {"answer Bo", "buy paint", "Call Ann"}}, // shows no attribute: by title
    };
    for (const auto &c : cases) {
        defaults.removeObjectForKey(WABTaskForContactController::sortKey);
        defaults.setObject(QString::fromLatin1(c.column), columnKey);
        if (c.order)
            defaults.setObject(QString::fromLatin1(c.order), orderKey);
        else
            defaults.removeObjectForKey(orderKey);
        showTab({QStringLiteral("ann-uid")});
        EXPECT_EQ(arrangedTitles(), c.shown) << c.column << " " << (c.order ? c.order : "");
    }
}
