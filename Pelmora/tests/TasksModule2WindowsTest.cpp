// Task card windows and the details pane of the local list: one window per
// task, the card of a subscribed task, quick edits on a private copy saved
// back into the task with its own alarms, the refusals of quick edit, the
// type and project-step rows of a quick edit, categories and priorities set
// outside editing, the card's print templates and its offered titles.

#include "CardPrintTemplates.h"
#include "CardWindowChecks.h"
#include "RegisteredProjectStore.h"
#include "TasksModule2Fixture.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABCategoryPanelController.h"
#include "WABIconWindow.h"
#include "WABMetalOnOffButton.h"
#include "WABPrintTemplateStore.h"
#include "WABProjectSelectorController.h"
#include "WABTaskLocalDetailsViewController.h"
#include "WABTaskLocalKeyNoteController.h"
#include "WABTaskTitles.h"
#include "WABTitleController.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKSubscribeInfo.h"
#include "WCLKDetailsView.h"
#include "WCLKDocumentProtocol.h"
#include "WCLKPrintWindowController.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKIconBars.h"
#include "WTKIconWindow.h"
#include "WTKARNumericTextFields.h"
#include "WTKLabelDateRowView.h"
#include "WTKPopUpButton.h"
#include "WTKRowView.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

WBRKAlarm *addProcedureAlarm(WBRKTodoManager *store, WBRKTodo *task)
{
    auto *alarm = store->managedObjectContext()->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    store->managedObjectContext()->assignObjectToPersistentStore(alarm, store->primaryStore());
    alarm->setMode(int(WBRKAlarmModeProcedure));
    alarm->setFilePath(QStringLiteral("/usr/local/bin/backup"));
    alarm->setTriggerDuration(QStringLiteral("-PT15M"));
    task->addAlarmsObject(alarm);
    return alarm;
}

} // namespace

TEST_F(TasksModule2, OneWindowPerTaskAndTheCardOfASubscribedTask)
{
    WBRKTodo *plain = addTask(QStringLiteral("Plan the garden"));
    plain->setPriority(3);
    auto *info = store()->managedObjectContext()->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    store()->managedObjectContext()->assignObjectToPersistentStore(info, store()->primaryStore());
    WBRKTodo *subscribed = addTask(QStringLiteral("Public holiday"));
    subscribed->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();

    WCLKTaskKeyNoteController *first = windows->openTask(plain);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(windows->openTask(plain), first) << "the open window is raised";
    EXPECT_EQ(windows->controllers().size(), 1);
    auto *card = qobject_cast<WABTaskLocalKeyNoteController *>(first);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardOriginTextField()->text(), QStringLiteral("Local Task"));
    EXPECT_EQ(card->documentDelegate(), list->documentDelegate());

    // A priority outside editing is saved at once.
    card->priorityActivated(5);
    EXPECT_EQ(plain->priority().toInt(), 5);
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());

    auto *readOnly = qobject_cast<WABTaskLocalKeyNoteController *>(windows->openTask(subscribed));
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(readOnly->cardOriginTextField()->text(), QStringLiteral("Subscribed Task"));
    EXPECT_FALSE(readOnly->editionButton()->isEnabled());
    EXPECT_FALSE(readOnly->detailsView()->dialogViewsEnabled());
    EXPECT_FALSE(readOnly->editTask()) << "the list refuses to edit it";
    EXPECT_EQ(alertTitles(), QStringList{"Read-only Task"});

    expectCardWindowDrawsItsRecord(card->taskWindow(), QStringLiteral("TasksModule2CardWindow"));
}

// The card is the browsers' icon window (it takes part in the category
// panel) with the metal on/off edit button and the gear pull-down in its
// bottom bar, 48 and 78 points from the right edge, 4 above the lower one,
// where they stay when the window grows; the edit button is on while the
// card edits; the pull-down prints.
TEST_F(TasksModule2, TheCardIsAnIconWindowWithTheMetalEditButtonAndActionsPullDown)
{
    WBRKTodo *task = addTask(QStringLiteral("Order seeds"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    auto *card = qobject_cast<WABTaskLocalKeyNoteController *>(
        WABTaskLocalWindowController::sharedInstance()->openTask(task));
    ASSERT_NE(card, nullptr);
    WTKIconWindow *window = card->taskWindow();
    EXPECT_NE(qobject_cast<WABIconWindow *>(window), nullptr);
    auto *edit = qobject_cast<WABMetalOnOffButton *>(card->editionButton());
    auto *actions = qobject_cast<WTKPopUpButton *>(card->actionButton());
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Edit Task"));
    EXPECT_TRUE(actions->pullsDown());
    EXPECT_EQ(card->actionMenu(), actions->menu());
    QStringList items;
    for (QAction *item : actions->menu()->actions())
        items << item->text();
    EXPECT_EQ(items, (QStringList{QString(), QStringLiteral("Print...")})) << "the hidden title, then Print";

    // The metal bezels are drawn in the bar: the buttons are not blank.
    const QImage image = window->grab().toImage();
    saveGalleryImage(QStringLiteral("TasksModule2CardWindowMetal"), image);
    QWidget *bar = window->bottomView();
    const auto variety = [&image, bar](const QRect &inBar) {
        const QRect area = inBar.translated(bar->mapTo(bar->window(), QPoint(0, 0)));
        QSet<QRgb> colours;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                colours.insert(image.pixel(x, y));
        return colours.size();
    };
    EXPECT_GT(variety(edit->geometry()), 8);
    EXPECT_GT(variety(actions->geometry()), 8);
    EXPECT_NE(image.pixel(bar->mapTo(window, edit->geometry().center())),
              image.pixel(bar->mapTo(window, QPoint(edit->x() - 6, edit->geometry().center().y()))))
        << "the bezel stands out from the bar";

    window->resize(420, window->height());
    window->grab(); // lays the bars out
    ASSERT_EQ(edit->parentWidget(), bar);
    ASSERT_EQ(actions->parentWidget(), bar);
    EXPECT_EQ(bar->width() - edit->x(), 48);
    EXPECT_EQ(bar->width() - actions->x(), 78);
    EXPECT_EQ(bar->height() - edit->geometry().bottom() - 1, 4);
    EXPECT_EQ(bar->height() - actions->geometry().bottom() - 1, 4);

    // Edit mode turns the button on; leaving it turns it off.
    EXPECT_FALSE(edit->state());
    edit->click();
    ASSERT_TRUE(card->isEdited());
    EXPECT_TRUE(edit->state());
    const QImage editing = window->grab().toImage();
    saveGalleryImage(QStringLiteral("TasksModule2CardWindowEditing"), editing);
    edit->click();
    EXPECT_FALSE(card->isEdited());
    EXPECT_FALSE(edit->state());

    actions->menu()->actions().constLast()->trigger();
    EXPECT_NE(card->printWindow(), nullptr);
}

// The card shows a task's start and due dates (the due row hides when the
// task has none outside editing) and offers both rows, with their check
// boxes, while it edits.
TEST_F(TasksModule2, TheCardShowsTheTasksDatesAndEditsThem)
{
    WBRKTodo *task = addTask(QStringLiteral("Mow the lawn"));
    task->setDtstart(day(5, 14));
    task->setDue(QDateTime());
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    auto *card = qobject_cast<WABTaskLocalKeyNoteController *>(
        WABTaskLocalWindowController::sharedInstance()->openTask(task));
    ASSERT_NE(card, nullptr);
    card->taskWindow()->grab();
    auto *start = qobject_cast<WTKLabelDateRowView *>(card->detailsView()->viewForKey(kWBRKDTStartProperty));
    auto *due = qobject_cast<WTKLabelDateRowView *>(card->detailsView()->viewForKey(kWBRKDueProperty));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(due, nullptr);
    EXPECT_FALSE(start->isHidden());
    EXPECT_EQ(start->dayField()->objectValue().toInt(), 14);
    EXPECT_EQ(start->monthField()->objectValue().toInt(), 5);
    EXPECT_EQ(start->yearField()->objectValue().toInt(), 2030);
    EXPECT_TRUE(start->checkBoxButton()->isChecked());
    EXPECT_TRUE(due->isHidden()) << "no due date to show";

    ASSERT_TRUE(card->editTask());
    card->taskWindow()->grab();
    EXPECT_FALSE(start->isHidden());
    EXPECT_FALSE(due->isHidden()) << "the form offers the due date";
    EXPECT_FALSE(due->checkBoxButton()->isChecked());
    EXPECT_EQ(start->dayField()->objectValue().toInt(), 14) << "the copy shows the same date";
    saveGalleryImage(QStringLiteral("TasksModule2CardWindowDates"), card->taskWindow()->grab().toImage());
    EXPECT_TRUE(card->endEditing(false));
    EXPECT_EQ(task->dtstart(), day(5, 14)) << "showing writes nothing";
}

TEST_F(TasksModule2, QuickEditWorksOnACopyAndSavesBackWithTheTasksOwnAlarms)
{
    WBRKTodo *task = addTask(QStringLiteral("Back up"));
    task->setUniqueId(QStringLiteral("backup"));
    addProcedureAlarm(store(), task);
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalDetailsViewController *details = list->localDetailsController();
    ASSERT_NE(details, nullptr);
    list->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
    settle();
    ASSERT_EQ(details->owner(), task);

    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    auto *copy = qobject_cast<WBRKTodo *>(details->editedOwner());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, task);
    ASSERT_NE(details->editionStore(), nullptr);
    EXPECT_EQ(copy->managedObjectContext(), details->editionStore()->managedObjectContext());
    EXPECT_EQ(list->quickEditedTask(), copy);
    copy->setSummary(QStringLiteral("Back up the photos"));
    EXPECT_EQ(task->summary(), QStringLiteral("Back up")) << "the task waits for the save";

    // A window on the quick-edited task ends the quick edit first.
    ASSERT_NE(WABTaskLocalWindowController::sharedInstance()->openTask(task), nullptr);
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_EQ(task->summary(), QStringLiteral("Back up the photos"));
    EXPECT_EQ(task->uniqueId(), QStringLiteral("backup"));
    ASSERT_EQ(task->alarms().size(), 1);
    EXPECT_EQ(task->alarms().first()->mode().toInt(), int(WBRKAlarmModeProcedure));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());
    EXPECT_EQ(details->editionStore(), nullptr);
}

TEST_F(TasksModule2, QuickEditRefusalsTable)
{
    auto *info = store()->managedObjectContext()->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    store()->managedObjectContext()->assignObjectToPersistentStore(info, store()->primaryStore());
    WBRKTodo *subscribed = addTask(QStringLiteral("subscribed"));
    subscribed->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    WBRKTodo *invitation = addInvitation(QStringLiteral("invitation"));
    WBRKTodo *none = addTask(QStringLiteral("no rule"));
    none->setRecurrence(QStringLiteral("FREQ=NONE"));
    WBRKTodo *source = addSource(QStringLiteral("source"));
    WBRKTodo *detached = store()->detachFromSource(occurrenceOn(source, 3));
    store()->managedObjectContext()->deleteObject(occurrenceOn(source, 3));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalDetailsViewController *details = list->localDetailsController();
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    const struct
    {
        const char *name;
        WBRKTodo *task;
        QList<int> answers;
        QStringList titles;
        bool editing;
        bool sourceWindow;
    } rows[] = {
        {"subscribed", subscribed, {}, {"Read-only Task"}, false, false},
        {"invitation", invitation, {}, {"You were invited to this task"}, false, false},
        {"FREQ=NONE", none, {}, {}, true, false},
        {"source cancelled", source, {1}, {"Changing a task \"source\" of occurrences"}, false, false},
        {"source", source, {0}, {"Changing a task \"source\" of occurrences"}, true, false},
        {"detached", detached, {}, {}, true, false},
        {"occurrence", occurrenceOn(source, 2), {0}, {"Editing a recurring task"}, true, false},
        {"occurrence, the source", occurrenceOn(source, 1), {2}, {"Editing a recurring task"}, false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        answerNext(row.answers);
        details->selectionChanged({row.task});
        ASSERT_EQ(details->owner(), row.task);
        details->quickEdit();
        EXPECT_EQ(alertTitles(), row.titles);
        EXPECT_EQ(details->isQuickEditing(), row.editing);
        EXPECT_EQ(windows->windowControllerForTask(source) != nullptr, row.sourceWindow);
        if (details->isQuickEditing())
            details->abortEditing();
        windows->forceClosingAllWindows();
    }
}

// The month view of tasks asks the list before it moves or retitles a task
// (the task itself, not a document showing it): a subscribed task and an
// invitation are refused with their alert, a task edited in its window
// silently; a new one and a plain task may be changed.
TEST_F(TasksModule2, TheMonthViewsConsentFollowsTheTaskRules)
{
    auto *info = store()->managedObjectContext()->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    store()->managedObjectContext()->assignObjectToPersistentStore(info, store()->primaryStore());
    WBRKTodo *subscribed = addTask(QStringLiteral("subscribed"));
    subscribed->setObjectForKey(info, QStringLiteral("subscribeInfo"));
    WBRKTodo *invitation = addInvitation(QStringLiteral("invitation"));
    WBRKTodo *plain = addTask(QStringLiteral("plain"));
    WBRKTodo *edited = addTask(QStringLiteral("edited"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();
    ASSERT_NE(windows->editTask(edited, false, store()), nullptr);
    WCLKMonthViewDelegate *month = list.get();
    ASSERT_TRUE(month->answersShouldEditDocument());
    const struct
    {
        const char *name;
        WBRKTodo *task;
        bool consents;
        QStringList titles;
    } rows[] = {
        {"new", nullptr, true, {}},
        {"plain", plain, true, {}},
        {"subscribed", subscribed, false, {"Read-only Task"}},
        {"invitation", invitation, false, {"You were invited to this task"}},
        {"edited in its window", edited, false, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        alerts.clear();
        EXPECT_EQ(month->shouldEditDocument(row.task), row.consents);
        EXPECT_EQ(alertTitles(), row.titles);
    }
    windows->forceClosingAllWindows();
}

// A change made in the month view to a generated occurrence asks first:
// Cancel changes nothing, "Only this task" changes a detached copy (the
// occurrence goes, the series stays), "All tasks" changes the series.
TEST_F(TasksModule2, AMonthViewChangeOfAnOccurrenceAsksWhetherOnlyItOrItsSeriesChanges)
{
    const struct
    {
        const char *name;
        int answer;
        bool changed, series;
    } rows[] = {
        {"cancel", 1, false, false},
        {"only this task", 0, true, false},
        {"all tasks", 2, true, true},
    };
    QList<WBRKTodo *> sources;
    for (const auto &row : rows)
        sources << addSource(QString::fromLatin1(row.name));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const auto &row = rows[i];
        SCOPED_TRACE(row.name);
        WBRKTodo *source = sources.at(i);
        WBRKTodo *occurrence = occurrenceOn(source, 2);
        ASSERT_NE(occurrence, nullptr);
        answerNext({row.answer});
        WBRKTodo *changed =
            list->changeInCalendar(occurrence, [](WBRKTodo *target) { target->setSummary(QStringLiteral("Moved")); });
        EXPECT_EQ(alertTitles(), QStringList{QStringLiteral("Changing a recurring task")});
        EXPECT_EQ(changed != nullptr, row.changed);
        EXPECT_EQ(source->summary() == QLatin1String("Moved"), row.series);
        if (changed && !row.series) {
            EXPECT_TRUE(changed->isIcsDetached());
            EXPECT_EQ(changed->summary(), QStringLiteral("Moved"));
        }
        if (changed)
            EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved";
    }
}

TEST_F(TasksModule2, QuickEditedOccurrenceIsRefusedAWindowAndBecomesDetachedOnSave)
{
    WBRKTodo *source = addSource(QStringLiteral("Stretch"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalDetailsViewController *details = list->localDetailsController();
    WBRKTodo *second = occurrenceOn(source, 2);
    details->selectionChanged({second});
    QWidget *pane = details->view();
    pane->resize(280, 520);
    const QImage plain = pane->grab().toImage();
    answer(0); // Edit this occurence
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());

    alerts.clear();
    EXPECT_EQ(WABTaskLocalWindowController::sharedInstance()->openTask(second), nullptr);
    EXPECT_EQ(alertTitles(), QStringList{"Occurence being quickEdited!"});
    EXPECT_TRUE(details->isQuickEditing()) << "the quick edit goes on";

    qobject_cast<WBRKTodo *>(details->editedOwner())->setSummary(QStringLiteral("Stretch longer"));
    details->quickEdit();
    auto *saved = qobject_cast<WBRKTodo *>(details->owner());
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isIcsDetached());
    EXPECT_EQ(saved->todo(), source);
    EXPECT_EQ(saved->summary(), QStringLiteral("Stretch longer"));
    EXPECT_EQ(source->summary(), QStringLiteral("Stretch"));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());
}

TEST_F(TasksModule2, ATaskFromACommunicationOpensLinkedAndChanged)
{
    WBRKTodo *record = addTask(QStringLiteral("stands for a communication"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    QObject *opened = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalWindowController")),
        "createTaskFromCommunication", Qt::DirectConnection, Q_RETURN_ARG(QObject *, opened),
        Q_ARG(QObject *, record), Q_ARG(QVariantList, QVariantList())));
    auto *card = qobject_cast<WCLKTaskKeyNoteController *>(opened);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isNewTask());
    EXPECT_TRUE(card->isEdited());
    EXPECT_EQ(card->documentDelegate(), list->documentDelegate());
    const QVariantList links = platform::valueForKey(QVariant::fromValue(card->editedTask()), QStringLiteral("links")).toList();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first().value<QObject *>(), record);
}

TEST_F(TasksModule2, QuittingAndRemindersReachTheTaskWindowsByName)
{
    WBRKTodo *task = addTask(QStringLiteral("Call the plumber"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalWindowController"));
    ASSERT_NE(windows, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(windows, "openInSeparateWindowWithTask", Qt::DirectConnection,
                                          Q_ARG(QObject *, task)));
    EXPECT_NE(WABTaskLocalWindowController::sharedInstance()->windowControllerForTask(task), nullptr);
    bool closed = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(windows, "closeAllWindows", Qt::DirectConnection, Q_RETURN_ARG(bool, closed)));
    EXPECT_TRUE(closed);
    ASSERT_NE(WABTaskLocalWindowController::sharedInstance()->editTask(task), nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(windows, "closeAllWindows", Qt::DirectConnection, Q_RETURN_ARG(bool, closed)));
    EXPECT_FALSE(closed) << "an edited window holds the quit";
}

TEST_F(TasksModule2, QuickEditOffersTheTypeAndTheProjectStepsAndSavesTheStepsWithTheSource)
{
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    WABProject *roof = projects.project(QStringLiteral("Roof"));
    WABProjectStep *quote = projects.step(roof, QStringLiteral("Quote"));
    WABProjectStep *build = projects.step(roof, QStringLiteral("Build"));
    WBRKTodo *source = addSource(QStringLiteral("Inspect"));
    for (WBRKTodo *task : {source, occurrenceOn(source, 2)})
        task->setType(kWBRKTypeFax);
    ASSERT_TRUE(store()->saveToArchive());
    ASSERT_TRUE(quote->addAsResource(QVariant::fromValue<QObject *>(source)));
    ASSERT_TRUE(projects.save());
    startList();
    WABTaskLocalDetailsViewController *details = list->localDetailsController();
    WCLKDetailsView *inspector = details->taskDetailsView();
    const auto shown = [&](const QString &key) {
        auto *row = qobject_cast<WTKRowView *>(inspector->rowForKey(key));
        return row && !row->mustBeHidden();
    };
    const auto projectsText = [&] {
        return inspector->viewForKey(kWBRKProjectsStepsProperty)->property("objectValue").toString();
    };

    // An occurrence shows the steps of its source.
    details->selectionChanged({occurrenceOn(source, 2)});
    EXPECT_EQ(details->groupTitle(), QStringLiteral("Details"));
    EXPECT_TRUE(projectsText().contains(QStringLiteral("Quote"))) << projectsText().toStdString();
    EXPECT_FALSE(shown(QStringLiteral("TypeEdited")));
    EXPECT_FALSE(shown(QStringLiteral("ProjectEdited")));

    QWidget *pane = details->view();
    pane->resize(280, 520);
    const QImage plain = pane->grab().toImage();
    answer(0); // Edit this occurence
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_EQ(details->groupTitle(), QStringLiteral("Quick Edit"));
    EXPECT_TRUE(details->editButton()->state());
    EXPECT_TRUE(shown(QStringLiteral("TypeEdited")));
    EXPECT_TRUE(shown(QStringLiteral("ProjectEdited")));
    auto *type = qobject_cast<WTKDetailsPopUpButton *>(inspector->viewForKey(QStringLiteral("TypeEdited")));
    ASSERT_NE(type, nullptr);
    ASSERT_GT(type->menu()->actions().size(), 3);
    EXPECT_EQ(type->indexOfSelectedItem(), 3) << "the fax item, the copy's type";
    ASSERT_NE(details->projectSelector(), nullptr);
    EXPECT_EQ(details->projectSelector()->selectedSteps(), QList<WABProjectStep *>{quote});
    const QImage image = pane->grab().toImage();
    saveGalleryImage(QStringLiteral("TasksModule2QuickEditPane"), image);
    // The title bar takes the edited look, the group box's metal bar: darker
    // than the light bar of "Details".
    const QColor title = image.pixelColor(image.width() - 12, 9);
    const QColor before = plain.pixelColor(plain.width() - 12, 9);
    EXPECT_LT(title.lightness() + 20, before.lightness()) << title.name().toStdString() << " "
                                                          << before.name().toStdString();

    details->projectSelector()->setSelectedSteps({quote, build});
    details->finishEditing();
    EXPECT_FALSE(details->isQuickEditing());
    auto *detached = qobject_cast<WBRKTodo *>(details->owner());
    ASSERT_NE(detached, nullptr);
    EXPECT_TRUE(detached->isIcsDetached());
    EXPECT_EQ(details->groupTitle(), QStringLiteral("Details"));
    EXPECT_FALSE(details->editButton()->state());
    EXPECT_FALSE(shown(QStringLiteral("TypeEdited")));
    EXPECT_FALSE(shown(QStringLiteral("ProjectEdited")));
    for (WABProjectStep *step : {quote, build}) {
        const QList<platform::ManagedObject *> held = step->resourcesForKey(QStringLiteral("tasks"));
        ASSERT_EQ(held.size(), 1) << step->summary().toStdString();
        EXPECT_EQ(held.first()->valueForKey(QStringLiteral("uniqueId")).toString(), source->uniqueId())
            << "steps are kept with the source";
    }

    // An abandoned quick edit drops its copy and leaves the steps alone.
    details->selectionChanged({source});
    answer(0); // the source question
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_EQ(details->projectSelector()->selectedSteps().size(), 2);
    details->projectSelector()->setSelectedSteps({});
    details->abortEditing();
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_EQ(details->editionStore(), nullptr);
    EXPECT_EQ(details->groupTitle(), QStringLiteral("Details"));
    EXPECT_FALSE(shown(QStringLiteral("ProjectEdited")));
    EXPECT_EQ(build->resourcesForKey(QStringLiteral("tasks")).size(), 1);
    EXPECT_EQ(inspector->viewForKey(kWBRKSummaryProperty)->property("objectValue").toString(),
              QStringLiteral("Inspect"))
        << "the pane shows the task again";
}

TEST_F(TasksModule2, ThePanesCategoryMarksTheSelectionAndItsPriorityFollowsTheRepeatingRules)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *errands = categories->createCategoryWithName(QStringLiteral("Errands"), QColor(Qt::green),
                                                              WABCategory::taskCategoryType);
    categories->save();
    WBRKTodo *task = addTask(QStringLiteral("Buy bread"));
    WBRKTodo *source = addSource(QStringLiteral("Water plants"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalDetailsViewController *details = list->localDetailsController();
    list->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
    settle();
    ASSERT_EQ(details->owner(), task);

    // The pop-up lists the task categories by name; a choice marks the task and is saved.
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(details->taskDetailsView()->viewForKey(kWBRKCategoryProperty));
    ASSERT_NE(popUp, nullptr);
    Q_EMIT popUp->menu()->aboutToShow();
    int errandsIndex = -1;
    QStringList names;
    for (QAction *item : popUp->menu()->actions()) {
        names << item->text();
        if (item->data().toString() == errands->uniqueId())
            errandsIndex = int(popUp->menu()->actions().indexOf(item));
    }
    ASSERT_GE(errandsIndex, 0) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Errands")));
    EXPECT_FALSE(names.contains(QString())) << "stored categories show their names";
    popUp->selectItemAtIndex(errandsIndex);
    Q_EMIT popUp->itemChosen(errandsIndex);
    EXPECT_EQ(task->primaryCategoryId(), errands->uniqueId());
    EXPECT_TRUE(task->categoryIds().contains(errands->uniqueId()));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());

    // The priority slider asks the list first.
    const struct
    {
        const char *name;
        WBRKTodo *task;
        QList<int> answers;
        bool accepted;
        int sourcePriority;
    } rows[] = {
        {"a plain task", task, {}, true, 0},
        {"a source, cancelled", source, {1}, false, 0},
        {"a source", source, {0}, true, 4},
        {"an occurrence, all tasks", occurrenceOn(source, 3), {2}, true, 4},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        answerNext(row.answers);
        details->selectionChanged({row.task});
        EXPECT_EQ(details->control(nullptr, 4), row.accepted);
        EXPECT_EQ(alerts.size(), row.answers.size());
        if (row.accepted)
            details->priorityActivated(4);
        EXPECT_EQ(row.task->priority().toInt(), row.accepted ? 4 : 0);
        EXPECT_EQ(source->priority().toInt(), row.sourcePriority);
        EXPECT_FALSE(store()->managedObjectContext()->hasChanges());
        source->setPriority(0);
        task->setPriority(0);
        ASSERT_TRUE(store()->saveToArchive());
    }
}

TEST_F(TasksModule2, TheCardsCategoryIsSavedAtOnceAndItsPrintWindowOffersTheTaskTemplates)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *home = categories->createCategoryWithName(QStringLiteral("Home"), QColor(Qt::blue),
                                                           WABCategory::taskCategoryType);
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Work"), QColor(Qt::red),
                                                           WABCategory::taskCategoryType);
    categories->save();
    WBRKTodo *task = addTask(QStringLiteral("Paint the door"), work->uniqueId());
    WBRKTodo *unknown = addTask(QStringLiteral("Old label"), QStringLiteral("gone"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();

    const auto marks = [](WTKDetailsPopUpButton *popUp) {
        QStringList ticked;
        for (QAction *item : popUp->menu()->actions())
            if (item->isChecked())
                ticked << item->text();
        return ticked;
    };
    auto *card = qobject_cast<WABTaskLocalKeyNoteController *>(windows->openTask(task));
    ASSERT_NE(card, nullptr);
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKCategoryProperty));
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->isEnabled() && popUp->isReallyEnabled()) << "it opens outside editing";
    EXPECT_EQ(marks(popUp), QStringList{QStringLiteral("Work")});
    EXPECT_EQ(popUp->menu()->actions().at(popUp->indexOfSelectedItem())->text(), QStringLiteral("Work"));
    auto *other = qobject_cast<WABTaskLocalKeyNoteController *>(windows->openTask(unknown));
    ASSERT_NE(other, nullptr);
    auto *otherPopUp = qobject_cast<WTKDetailsPopUpButton *>(other->detailsView()->viewForKey(kWBRKCategoryProperty));
    EXPECT_EQ(marks(otherPopUp), QStringList{otherPopUp->menu()->actions().first()->text()})
        << "an unknown category ticks the first item";

    // A category chosen outside editing is stored at once.
    int homeIndex = -1;
    for (QAction *item : popUp->menu()->actions())
        if (item->data().toString() == home->uniqueId())
            homeIndex = int(popUp->menu()->actions().indexOf(item));
    ASSERT_GE(homeIndex, 0);
    popUp->selectItemAtIndex(homeIndex);
    Q_EMIT popUp->itemChosen(homeIndex);
    EXPECT_EQ(task->primaryCategoryId(), home->uniqueId());
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());

    // Printing offers the program's task print templates.
    const QStringList names = cardPrintTemplatesWith(WABTaskPrintModel::sharedInstance(),
                                                     QStringLiteral("CECardTemplate"), QStringLiteral("Pocket cards"), card);
    EXPECT_TRUE(names.contains(QStringLiteral("Pocket cards"))) << names.join(u',').toStdString();
}

// The card's label command: a category item becomes the task's primary
// category, saved at once; an item of another tag changes nothing; labels
// are told changed (with no object) either way.
TEST_F(TasksModule2, TheCardsLabelCommandSetsThePrimaryCategoryAndTellsLabelsChanged)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *garden = categories->createCategoryWithName(QStringLiteral("Garden"), QColor(Qt::green),
                                                             WABCategory::taskCategoryType);
    categories->save();
    WBRKTodo *task = addTask(QStringLiteral("Prune the roses"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    auto *card = qobject_cast<WABTaskLocalKeyNoteController *>(
        WABTaskLocalWindowController::sharedInstance()->openTask(task));
    ASSERT_NE(card, nullptr);

    QList<QObject *> told;
    QObject observer;
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().addObserver(
        &observer, QStringLiteral("WABLabelChangedNotification"), nullptr,
        [&](const platform::Notification &note) { told << note.object.value<QObject *>(); });
    card->labelMenuItemActivated(garden->uniqueId(), -1);
    EXPECT_EQ(task->primaryCategoryId(), garden->uniqueId());
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved at once";
    card->labelMenuItemActivated(QString(), 7);
    EXPECT_EQ(task->primaryCategoryId(), garden->uniqueId());
    EXPECT_EQ(told, (QList<QObject *>{nullptr, nullptr}));
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// The question before quick-editing the source of a repeating task leaves
// the keys with the main window again, whichever way it is answered (another
// window was the active one before).
TEST_F(TasksModule2, TheSourceQuestionOfAQuickEditGivesTheKeysBackToTheMainWindow)
{
    WBRKTodo *source = addSource(QStringLiteral("watering"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    QWidget main;
    QWidget other;
    for (QWidget *window : {&main, &other}) {
        window->resize(400, 300);
        window->show();
    }
    platform::ResponderChain::setMainWindow(&main);
    struct MainWindowBack
    {
        ~MainWindowBack() { platform::ResponderChain::setMainWindow(nullptr); }
    } mainBack;
    WABTaskLocalDetailsViewController *details = list->localDetailsController();
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        other.activateWindow();
        EXPECT_EVENTUALLY(QApplication::activeWindow() == &other);
        answerNext({answer});
        details->selectionChanged({source});
        details->quickEdit();
        EXPECT_EQ(alertTitles(), QStringList{QStringLiteral("Changing a task \"source\" of occurrences")});
        EXPECT_EQ(details->isQuickEditing(), answer == 0);
        EXPECT_EVENTUALLY(QApplication::activeWindow() == &main);
        if (details->isQuickEditing())
            details->abortEditing();
    }
}

// The card's projects row names the steps the task belongs to.
TEST_F(TasksModule2, TheCardsProjectsRowNamesTheStepsOfTheTask)
{
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    WABProjectStep *quote = projects.step(projects.project(QStringLiteral("Porch")), QStringLiteral("Estimate"));
    WBRKTodo *task = addTask(QStringLiteral("Measure the porch"));
    ASSERT_TRUE(store()->saveToArchive());
    ASSERT_TRUE(quote->addAsResource(QVariant::fromValue<QObject *>(task)));
    ASSERT_TRUE(projects.save());
    startList();
    WCLKTaskKeyNoteController *card = WABTaskLocalWindowController::sharedInstance()->openTask(task);
    ASSERT_NE(card, nullptr);
    const QString text = card->detailsView()->viewForKey(kWBRKProjectsStepsProperty)->property("objectValue").toString();
    EXPECT_TRUE(text.contains(QStringLiteral("Estimate"))) << text.toStdString();
}

// A save from a task's own window makes the floating category panel read
// that window again (the window the user works in), as an event's does.
TEST_F(TasksModule2, SavingFromItsWindowRefreshesTheCategoryPanelForThatWindow)
{
    WBRKTodo *task = addTask(QStringLiteral("Sort the seeds"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    expectSavingFromCardWindowRefreshesCategoryPanel(WABTaskLocalWindowController::sharedInstance()->openTask(task),
                                                     list->documentDelegate());
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());
}

// The card's title, while edited, is completed from the offered titles as it
// is typed (the typed case kept, erasing completes nothing), and the title it
// saves is offered from then on.
TEST_F(TasksModule2, TheCardsTitleCompletesOfferedTitlesAndASavedTitleIsOfferedAfter)
{
    QTemporaryDir folder;
    WABTitleController titles(folder.path());
    titles.titles().cleanCache();
    titles.addTitleToCombo(QStringLiteral("Appointment"));
    platform::ClassRegistry::registerClass(QStringLiteral("WABTitleController"), [&titles] { return &titles; });
    const auto unregister
        = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABTitleController")); });

    WBRKTodo *task = addTask(QStringLiteral("Mow the lawn"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    auto *card = qobject_cast<WABTaskLocalKeyNoteController *>(
        WABTaskLocalWindowController::sharedInstance()->openTask(task));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->editTask());
    auto *field = qobject_cast<QLineEdit *>(card->detailsView()->viewForKey(kWBRKSummaryProperty));
    ASSERT_NE(field, nullptr);
    card->taskWindow()->show();
    card->taskWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card->taskWindow()));
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);

    const struct {
        const char *keys; // typed at the end of the field; "\b" erases
        const char *text;
        const char *selected;
    } steps[] = {
        {"ap", "appointment", "pointment"},
        {"\b", "ap", ""}, // the selected rest goes, nothing comes back
        {"\b", "a", ""},
        {"p", "appointment", "pointment"},
        {"x", "apx", ""},
    };
    for (const auto &step : steps) {
        for (const char *key = step.keys; *key; ++key) {
            if (*key == '\b')
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, QString(QLatin1Char(*key)));
        }
        EXPECT_EQ(field->text(), QLatin1String(step.text)) << step.keys;
        EXPECT_EQ(field->selectedText(), QLatin1String(step.selected)) << step.keys;
    }

    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Sharpen the mower"));
    ASSERT_TRUE(card->endEditing(true));
    EXPECT_EQ(task->summary(), QStringLiteral("Sharpen the mower"));
    EXPECT_GE(titles.indexOfItemWithStringValue(QStringLiteral("Sharpen the mower")), 0) << "the saved title is offered";
    // Left without a change of title, the card offers nothing new.
    titles.titles().cleanCache();
    ASSERT_TRUE(card->editTask());
    ASSERT_TRUE(card->endEditing(true));
    EXPECT_EQ(titles.numberOfItems(), 0);
}

// The windows asked for by a task's unique id (task:// addresses, other
// modules and plug-ins by name): the id of a repeating task opens its
// source, never one of its occurrences; an unknown id opens nothing; an
// edit by id opens the card editing, not marked as changed, while a task
// made elsewhere opens marked.
TEST_F(TasksModule2, WindowsByUniqueIdOpenTheSourceAndEditUnmarked)
{
    WBRKTodo *source = addSource(QStringLiteral("Water the seedlings"));
    WBRKTodo *plain = addTask(QStringLiteral("Order compost"));
    plain->setUniqueId(QStringLiteral("compost"));
    WBRKTodo *made = addTask(QStringLiteral("Made from a mail"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalWindowController"));
    ASSERT_NE(windows, nullptr);
    auto *typed = qobject_cast<WABTaskLocalWindowController *>(windows);
    ASSERT_NE(typed, nullptr);
    const auto byId = [&](const char *operation, const QString &id) {
        ASSERT_TRUE(QMetaObject::invokeMethod(windows, operation, Qt::DirectConnection, Q_ARG(QString, id)));
    };

    byId("openInSeparateWindowWithTaskId", QStringLiteral("no such task"));
    EXPECT_TRUE(typed->controllers().isEmpty());

    byId("openInSeparateWindowWithTaskId", source->uniqueId());
    ASSERT_EQ(typed->controllers().size(), 1);
    WCLKTaskKeyNoteController *shown = typed->windowControllerForTask(source);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->displayedTask(), source);
    EXPECT_FALSE(shown->isEdited());
    for (WBRKTodo *occurrence : source->occurences())
        EXPECT_EQ(typed->windowControllerForTask(occurrence), nullptr);

    byId("editInSeparateWindowWithTaskId", plain->uniqueId());
    WCLKTaskKeyNoteController *edited = typed->windowControllerForTask(plain);
    ASSERT_NE(edited, nullptr);
    EXPECT_TRUE(edited->isEdited());
    EXPECT_FALSE(edited->keynoteWindow()->isWindowModified());

    WCLKTaskKeyNoteController *marked = typed->editTask(made, true);
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->isEdited());
    EXPECT_TRUE(marked->keynoteWindow()->isWindowModified());
}
