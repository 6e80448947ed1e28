// The task inspectors of the local list: the invitation banners and
// attendee menus (the details pane sends through the list for its selected
// task, a task card for its own task, both with the task templates of the
// mail-templates controller), the source row of an occurrence, which opens
// the source, and the pane's status pop-up.

#include "TasksModule2Fixture.h"

#include "WABAddressBookMailTemplates.h"
#include "WABPopUpSelection.h"
#include "WABTaskLocalDetailsViewController.h"
#include "WABLocalInvitations.h"
#include "WABTaskLocalKeyNoteController.h"

#include "CWTemplate.h"
#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WCLKDetailsView.h"
#include "WCLKElementSetRowView.h"
#include "WCLKInvitationBanner.h"
#include "WTKARTextField.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKLabelDateRowView.h"
#include "WTKIconWindow.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"

#include "platform/testmain/GalleryHelper.h"

#include <libical/ical.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QThreadPool>
#include <QTimeZone>

namespace {

using Banner = WCLKDetailsRows::Banner;

bool shows(const WCLKDetailsView *view, Banner kind)
{
    return !view->banner(kind)->isHidden();
}

// The banner's button, or its template item of that name.
void send(const WCLKDetailsView *view, Banner kind, const QString &templateName = {})
{
    QPushButton *button = view->banner(kind)->button();
    ASSERT_NE(button, nullptr);
    if (QMenu *menu = button->menu()) {
        for (QAction *item : menu->actions())
            if (item->text() == templateName)
                return item->trigger();
        FAIL() << "no template " << templateName.toStdString();
    }
    button->click();
}

QStringList templatesOf(const WCLKDetailsView *view, Banner kind)
{
    QStringList names;
    if (QMenu *menu = view->banner(kind)->button()->menu())
        for (QAction *item : menu->actions())
            names << item->text();
    return names;
}

WCLKAttendeesSetRowView *attendeeRow(const WCLKDetailsView *view)
{
    return qobject_cast<WCLKAttendeesSetRowView *>(view->viewForKey(kWBRKAttendeesProperty));
}

// The entry menu's item of that text in the attendee row, for the entry
// showing `attendee`.
QAction *entryItem(WCLKAttendeesSetRowView *row, const QObject *attendee, const QString &text,
                   std::unique_ptr<QMenu> &menu)
{
    const QVariantList shown = row->oldMultivalues();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).value<QObject *>() != attendee)
            continue;
        menu.reset(row->entryMenu(int(i)));
        for (QAction *item : menu->actions())
            if (item->text() == text)
                return item;
        return nullptr;
    }
    return nullptr;
}

} // namespace

class TaskInspectorInvitations : public TasksModule2
{
protected:
    void SetUp() override
    {
        TasksModule2::SetUp();
        // The mail-templates controller, seeded with its task templates.
        templates = WABAddressBookMailTemplates::sharedInstance();
    }

    void TearDown() override
    {
        CWTemplate::previewQueue()->waitForDone();
        WABAddressBookMailTemplates::resetSharedInstance();
        TasksModule2::TearDown();
    }

    // Saves, starts the list with the task selected and answers the pane's
    // inspector.
    WCLKDetailsView *showInPane(WBRKTodo *task)
    {
        EXPECT_TRUE(store()->saveToArchive());
        startList();
        list->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
        settle();
        pane = list->localDetailsController();
        EXPECT_EQ(pane->owner(), task);
        return pane->detailsView();
    }

    WABAddressBookMailTemplates *templates = nullptr;
    WABTaskLocalDetailsViewController *pane = nullptr;
};

TEST_F(TaskInspectorInvitations, ThePaneSendsThroughTheListForItsSelectedTask)
{
    ASSERT_FALSE(templates->taskInvitationTemplates().isEmpty());
    const QString invitationTemplate = templates->taskInvitationTemplates().first()->name();
    WBRKTodo *task = addTask(QStringLiteral("Review"));
    task->setUniqueId(QStringLiteral("review"));
    WBRKAttendee *ann = addAttendee(task, {}, QStringLiteral("ann@x.org"));
    WBRKAttendee *bo = addAttendee(task, QStringLiteral("bo-uid"), QStringLiteral("bo@x.org"));
    WBRKAttendee *me = addAttendee(task, {}, QStringLiteral("me@EXAMPLE.org"));
    for (WBRKAttendee *attendee : {ann, bo, me})
        attendee->setPartStatus(20025);
    task->setSendInvitation(true);
    WCLKDetailsView *inspector = showInPane(task);

    // The user is known by e-mail in any case.
    EXPECT_EQ(pane->meAsAttendee().value<QObject *>(), me);
    // The list answers the participation-status choices the pane offers.
    ASSERT_NE(pane->partStatusArrayController(), nullptr);
    EXPECT_EQ(list->invitations()->partStatusArrayController(), pane->partStatusArrayController());
    ASSERT_TRUE(shows(inspector, Banner::SendInvitation));
    EXPECT_TRUE(templatesOf(inspector, Banner::SendInvitation).contains(invitationTemplate));

    // One attendee from its menu; the user's own entry offers no invitation.
    WCLKAttendeesSetRowView *row = attendeeRow(inspector);
    ASSERT_NE(row, nullptr);
    std::unique_ptr<QMenu> menu;
    EXPECT_EQ(entryItem(row, me, QStringLiteral("Send Invitation"), menu), nullptr);
    QAction *inviteBo = entryItem(row, bo, QStringLiteral("Send Invitation"), menu);
    ASSERT_NE(inviteBo, nullptr);
    inviteBo->trigger();
    EXPECT_EQ(outside.requestKinds, QStringList{"invitation"});
    EXPECT_EQ(outside.requestAttendeeCounts, QList<int>{1});
    EXPECT_EQ(bo->partStatus().toInt(), 20018);
    EXPECT_EQ(ann->partStatus().toInt(), 20025) << "only the one invited";
    EXPECT_TRUE(task->sendInvitation()) << "three attendees: the banner stays";

    // Everyone with a template; the organizer is the user.
    send(inspector, Banner::SendInvitation, invitationTemplate);
    ASSERT_EQ(outside.requests.size(), 2);
    EXPECT_EQ(outside.requestAttendeeCounts.last(), 3);
    EXPECT_EQ(outside.requestTemplates.last(), invitationTemplate);
    icalcomponent *calendar = icalparser_parse_string(outside.requests.last().toUtf8().constData());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_get_method(calendar), ICAL_METHOD_REQUEST);
    icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    ASSERT_NE(todo, nullptr);
    icalproperty *organizer = icalcomponent_get_first_property(todo, ICAL_ORGANIZER_PROPERTY);
    ASSERT_NE(organizer, nullptr);
    EXPECT_STREQ(icalproperty_get_organizer(organizer), "mailto:Me@Example.org");
    icalcomponent_free(calendar);

    // Nothing due: no banner and no invitation of one.
    task->disableInvitation();
    task->setSendUpdate(false);
    settle();
    EXPECT_FALSE(shows(inspector, Banner::SendInvitation));
    EXPECT_EQ(entryItem(row, bo, QStringLiteral("Send Invitation"), menu), nullptr);
    // An update due: the menu sends the update to the one attendee.
    task->setSendUpdate(true);
    settle();
    ASSERT_TRUE(shows(inspector, Banner::SendUpdate));
    inviteBo = entryItem(row, bo, QStringLiteral("Send Invitation"), menu);
    ASSERT_NE(inviteBo, nullptr);
    inviteBo->trigger();
    EXPECT_EQ(outside.requestKinds.last(), QStringLiteral("update"));
}

TEST_F(TaskInspectorInvitations, TheUsersOwnStatusMakesTheReplyDueAndTheBannerSendsIt)
{
    WBRKTodo *task = addInvitation(QStringLiteral("Budget"));
    WBRKAttendee *me = addAttendee(task, QStringLiteral("me-uid"), {});
    me->setPartStatus(int(WBRKPartStatusNeedsAction));
    addAttendee(task, {}, QStringLiteral("boss@example.org"));
    WCLKDetailsView *inspector = showInPane(task);
    EXPECT_FALSE(shows(inspector, Banner::SendStatus)) << "no reply due yet";

    std::unique_ptr<QMenu> menu;
    QAction *accept = entryItem(attendeeRow(inspector), me, WBRKLocalizedPropertyOrLabel(WBRKPartStatusAccepted), menu);
    ASSERT_NE(accept, nullptr);
    accept->trigger();
    EXPECT_EQ(me->partStatus().toInt(), int(WBRKPartStatusAccepted));
    EXPECT_TRUE(task->valueForKey(QStringLiteral("sendStatus")).toBool());
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved at once";
    settle();
    ASSERT_TRUE(shows(inspector, Banner::SendStatus));

    const QString replyTemplate = templates->taskAttendeeRepliesTemplates().value(0)->name();
    send(inspector, Banner::SendStatus, replyTemplate);
    ASSERT_EQ(outside.replies.size(), 1);
    EXPECT_EQ(outside.replyTemplates, QStringList{replyTemplate});
    icalcomponent *calendar = icalparser_parse_string(outside.replies.first().toUtf8().constData());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(icalcomponent_get_method(calendar), ICAL_METHOD_REPLY);
    icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
    ASSERT_NE(todo, nullptr);
    EXPECT_EQ(icalcomponent_count_properties(todo, ICAL_ATTENDEE_PROPERTY), 1) << "the user alone";
    icalproperty *attendee = icalcomponent_get_first_property(todo, ICAL_ATTENDEE_PROPERTY);
    icalparameter *status = icalproperty_get_first_parameter(attendee, ICAL_PARTSTAT_PARAMETER);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(icalparameter_get_partstat(status), ICAL_PARTSTAT_ACCEPTED);
    icalcomponent_free(calendar);
}

// From an occurrence of a repeating invitation the list's invitation
// delegate works on its series: the user is found among the series'
// attendees, their status makes the reply due on the occurrence shown and on
// the source (generated occurrences are made anew with each period shown),
// and the reply and a one-attendee request are sent for the source.
TEST_F(TaskInspectorInvitations, AnOccurrenceSendsAndRepliesForItsSeries)
{
    WBRKTodo *source = addSource(QStringLiteral("Standup"));
    source->setIsInvitation(true);
    WBRKAttendee *me = addAttendee(source, {}, QStringLiteral("ME@example.org"));
    WBRKAttendee *boss = addAttendee(source, QStringLiteral("boss-uid"), QStringLiteral("boss@example.org"));
    boss->setPartStatus(20025);
    WBRKTodo *occurrence = occurrenceOn(source, 2);
    ASSERT_NE(occurrence, nullptr);
    ASSERT_TRUE(occurrence->attendees().isEmpty()) << "a generated occurrence keeps no attendees of its own";
    WABLocalInvitations::Context context;
    context.element = [occurrence]() -> WBRKCalendarElement * { return occurrence; };
    context.user = [this] { return user; };
    WABLocalInvitations invitations(WABLocalInvitations::Kind::Task, std::move(context));

    ASSERT_EQ(invitations.meAsAttendee().value<QObject *>(), me);
    invitations.myStatusActivated(int(WBRKPartStatusAccepted));
    EXPECT_EQ(me->partStatus().toInt(), int(WBRKPartStatusAccepted));
    EXPECT_TRUE(occurrence->valueForKey(QStringLiteral("sendStatus")).toBool());
    EXPECT_TRUE(source->valueForKey(QStringLiteral("sendStatus")).toBool());

    invitations.sendStatusToOrganizerWithAttendee(invitations.meAsAttendee());
    ASSERT_EQ(outside.replyTasks.size(), 1);
    EXPECT_EQ(outside.replyTasks.first(), source);
    EXPECT_EQ(outside.replyTemplates, QStringList{QString()}) << "the plain form sends no template";

    invitations.sendInvitationToAttendee(QVariant::fromValue<QObject *>(boss));
    ASSERT_EQ(outside.requestTasks.size(), 1);
    EXPECT_EQ(outside.requestTasks.first(), source);
    EXPECT_EQ(boss->partStatus().toInt(), 20018);

    // Nothing shown: nothing is sent.
    WABLocalInvitations none(WABLocalInvitations::Kind::Task, {});
    none.sendInvitationToAttendees();
    none.sendStatusToOrganizerWithAttendee(QVariant::fromValue<QObject *>(me));
    EXPECT_EQ(outside.requestTasks.size(), 1);
    EXPECT_EQ(outside.replyTasks.size(), 1);
}

TEST_F(TaskInspectorInvitations, TheCardShowsItsTasksBannersAndOpensTheSourceOfAnOccurrence)
{
    QObject customTypes;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarCustomTypeModel"),
                                           [&customTypes] { return &customTypes; });
    WBRKTodo *task = addTask(QStringLiteral("Fence"));
    task->setUniqueId(QStringLiteral("fence"));
    addAttendee(task, {}, QStringLiteral("ann@x.org"));
    task->setSendUpdate(true);
    WBRKTodo *source = addSource(QStringLiteral("Water the plants"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalWindowController *windows = WABTaskLocalWindowController::sharedInstance();

    auto *card = qobject_cast<WABTaskLocalKeyNoteController *>(windows->openTask(task));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->detailsView()->typeDataSource(), &customTypes);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABCalendarCustomTypeModel"));
    WCLKDetailsView *inspector = card->detailsView();
    EXPECT_TRUE(card->enableInvitationTemplates()) << "the list enables the task templates";
    ASSERT_TRUE(shows(inspector, Banner::SendUpdate));
    const QStringList updates = WABLocalInvitations::templateNames(WABLocalInvitations::Kind::Task, WABLocalInvitations::Templates::Update);
    ASSERT_FALSE(updates.isEmpty());
    EXPECT_EQ(card->taskInvitationUpdateTemplates(), updates);
    EXPECT_EQ(templatesOf(inspector, Banner::SendUpdate), updates);

    card->taskWindow()->show();
    const QImage image = card->taskWindow()->grab().toImage();
    saveGalleryImage(QStringLiteral("TasksModule2CardWithUpdateBanner"), image);
    // The banner draws over the lower part of the card, above its bottom bar.
    const QRect banner = inspector->banner(Banner::SendUpdate)->geometry();
    const QPoint inWindow = inspector->banner(Banner::SendUpdate)->mapTo(card->taskWindow(), QPoint(4, banner.height() / 2));
    ASSERT_TRUE(image.rect().contains(inWindow));
    const QColor tint = image.pixelColor(inWindow);
    EXPECT_GT(tint.red(), 230);
    EXPECT_LT(tint.blue(), 225) << "the banner's yellow, not the white page: " << tint.name().toStdString();

    send(inspector, Banner::SendUpdate, updates.first());
    EXPECT_EQ(outside.requestKinds, QStringList{"update"});
    EXPECT_EQ(outside.requestTemplates, QStringList{updates.first()});

    // The form is not what the banners would send: none while editing.
    ASSERT_TRUE(card->editTask());
    EXPECT_TRUE(inspector->visibleBanners().isEmpty());
    card->endEditing(false);
    EXPECT_TRUE(shows(inspector, Banner::SendUpdate));

    // The source row of an occurrence names the source; its marker opens it.
    WBRKTodo *occurrence = occurrenceOn(source, 2);
    ASSERT_NE(occurrence, nullptr);
    auto *occurrenceCard = qobject_cast<WABTaskLocalKeyNoteController *>(windows->openTask(occurrence));
    ASSERT_NE(occurrenceCard, nullptr);
    auto *sourceRow = qobject_cast<WTKLabelAndMarkerRowView *>(
        occurrenceCard->detailsView()->rowForKey(QStringLiteral("RecurrenceSource")));
    ASSERT_NE(sourceRow, nullptr);
    EXPECT_EQ(sourceRow->valueField()->objectValue().toString(), QStringLiteral("Water the plants"));
    EXPECT_TRUE(qobject_cast<WTKLabelAndMarkerRowView *>(card->detailsView()->rowForKey(QStringLiteral("RecurrenceSource")))
                    ->valueField()
                    ->objectValue()
                    .toString()
                    .isEmpty())
        << "no source for a plain task";
    EXPECT_EQ(windows->windowControllerForTask(source), nullptr);
    sourceRow->markerButton()->click();
    EXPECT_NE(windows->windowControllerForTask(source), nullptr);

    // The pane's marker does the same.
    windows->forceClosingAllWindows();
    pane = list->localDetailsController();
    pane->selectionChanged({occurrenceOn(source, 3)});
    ASSERT_EQ(pane->owner(), occurrenceOn(source, 3));
    auto *paneRow = qobject_cast<WTKLabelAndMarkerRowView *>(
        pane->detailsView()->rowForKey(QStringLiteral("RecurrenceSource")));
    ASSERT_NE(paneRow, nullptr);
    paneRow->markerButton()->click();
    EXPECT_NE(windows->windowControllerForTask(source), nullptr);
}

// The pane's status pop-up outside a quick edit: the list's status rules,
// never a status written straight into the source of an occurrence.
TEST_F(TasksModule2, ThePanesStatusPopUpGoesThroughTheListsStatusRules)
{
    WBRKTodo *plain = addTask(QStringLiteral("Call the plumber"));
    plain->setStatus(int(WBRKStatusNeedsAction));
    WBRKTodo *source = addSource(QStringLiteral("Stretch"));
    source->setStatus(int(WBRKStatusNeedsAction));
    for (WBRKTodo *occurrence : source->occurences())
        occurrence->setStatus(int(WBRKStatusNeedsAction));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    QList<WBRKTodo *> followedUp;
    list->setCompletionFollowUp([&followedUp](WBRKTodo *task) { followedUp << task; });
    WABTaskLocalDetailsViewController *pane = list->localDetailsController();
    auto *popUp = pane->statusPopUp();
    ASSERT_NE(popUp, nullptr);
    const auto choose = [popUp](int status) {
        const QList<QAction *> items = popUp->menu()->actions();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->data().toInt() == status) {
                popUp->selectItemAtIndex(i);
                Q_EMIT popUp->itemChosen(i);
                return;
            }
        FAIL() << "no status " << status;
    };

    // A plain task is completed as the list completes it, then followed up.
    pane->selectionChanged({plain});
    choose(int(WBRKStatusCompleted));
    EXPECT_EQ(plain->status().toInt(), int(WBRKStatusCompleted));
    EXPECT_TRUE(plain->valueForKey(QStringLiteral("completedDate")).toDateTime().isValid());
    EXPECT_EQ(followedUp, QList<WBRKTodo *>{plain});
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges());

    // An occurrence asks; Cancel leaves everything as it was.
    WBRKTodo *second = occurrenceOn(source, 2);
    pane->selectionChanged({second});
    answerNext({1});
    choose(int(WBRKStatusCompleted));
    EXPECT_EQ(alertTitles(), QStringList{"Changing a recurring task"});
    EXPECT_EQ(second->status().toInt(), int(WBRKStatusNeedsAction));
    EXPECT_EQ(source->status().toInt(), int(WBRKStatusNeedsAction)) << "the source is not the one chosen";
    EXPECT_EQ(WABPopUpSelection::of(popUp)->selectedObject().toInt(), int(WBRKStatusNeedsAction));

    // "Only this task": a task of its own takes the status, the source keeps its own.
    answerNext({0});
    choose(int(WBRKStatusCompleted));
    EXPECT_EQ(source->status().toInt(), int(WBRKStatusNeedsAction));
    auto *detached = qobject_cast<WBRKTodo *>(pane->owner());
    ASSERT_NE(detached, nullptr);
    EXPECT_TRUE(detached->isIcsDetached());
    EXPECT_EQ(detached->status().toInt(), int(WBRKStatusCompleted));

    // A task whose window is being edited: the window comes forward instead.
    WCLKTaskKeyNoteController *card = WABTaskLocalWindowController::sharedInstance()->openTask(plain);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->editTask());
    pane->selectionChanged({plain});
    choose(int(WBRKStatusCancelled));
    EXPECT_EQ(plain->status().toInt(), int(WBRKStatusCompleted));
    EXPECT_EQ(WABPopUpSelection::of(popUp)->selectedObject().toInt(), int(WBRKStatusCompleted));
    card->endEditing(false);
}

// A status chosen during a quick edit goes to the copy only; completing it
// there dates the completion, which the task takes when the edit is saved.
TEST_F(TasksModule2, CompletingAQuickEditedTaskDatesItsCompletion)
{
    WBRKTodo *task = addTask(QStringLiteral("Renew the passport"));
    task->setStatus(int(WBRKStatusNeedsAction));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    const QDateTime moment(QDate(2029, 4, 17), QTime(9, 30), QTimeZone::utc());
    list->setNow([moment] { return moment; });
    // The day of that moment where the user is.
    const QDate day = moment.toLocalTime().date();
    WABTaskLocalDetailsViewController *pane = list->localDetailsController();
    ASSERT_NE(pane, nullptr);
    list->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
    settle();
    ASSERT_EQ(pane->owner(), task);
    pane->quickEdit();
    ASSERT_TRUE(pane->isQuickEditing());
    auto *copy = qobject_cast<WBRKTodo *>(pane->editedOwner());
    ASSERT_NE(copy, nullptr);
    auto *popUp = pane->statusPopUp();
    ASSERT_NE(popUp, nullptr);
    const auto choose = [popUp](int status) {
        const QList<QAction *> items = popUp->menu()->actions();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->data().toInt() == status) {
                popUp->selectItemAtIndex(i);
                Q_EMIT popUp->itemChosen(i);
                return;
            }
        FAIL() << "no status " << status;
    };

    choose(int(WBRKStatusInProcess));
    EXPECT_EQ(copy->status().toInt(), int(WBRKStatusInProcess));
    EXPECT_FALSE(copy->valueForKey(QStringLiteral("completedDate")).toDateTime().isValid());
    choose(int(WBRKStatusCompleted));
    EXPECT_EQ(copy->status().toInt(), int(WBRKStatusCompleted));
    EXPECT_EQ(copy->valueForKey(QStringLiteral("completedDate")).toDateTime().date(), day) << "a completion date is a day";
    EXPECT_EQ(task->status().toInt(), int(WBRKStatusNeedsAction)) << "the task waits for the save";

    pane->finishEditing();
    EXPECT_FALSE(pane->isQuickEditing());
    EXPECT_EQ(task->status().toInt(), int(WBRKStatusCompleted));
    EXPECT_EQ(task->valueForKey(QStringLiteral("completedDate")).toDateTime().date(), day) << "a completion date is a day";
}

// The start and due boxes of the pane: turning one off on a task left with
// no due date warns, with the rule always named and the delayed alarms when
// there are any; a task with a due date, or with nothing to lose, is not
// warned about.
TEST_F(TasksModule2, TurningOffADateBoxWarnsWhenTheTaskIsLeftWithoutDueDate)
{
    WBRKTodo *source = addSource(QStringLiteral("Stretch"));
    WBRKTodo *plain = addTask(QStringLiteral("Call the plumber"));
    plain->setDtstart(day(3, 1));
    WBRKTodo *dueTask = addSource(QStringLiteral("Water"));
    dueTask->setDue(day(3, 2));
    // A delay from the task's dates: what clearing them silences, until the
    // alarm has fired.
    WBRKTodo *alarmed = addTask(QStringLiteral("Renew the lease"));
    alarmed->setDtstart(day(3, 1));
    auto *alarm = store()->managedObjectContext()->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm"));
    store()->managedObjectContext()->assignObjectToPersistentStore(alarm, store()->primaryStore());
    alarm->setTriggerDuration(QStringLiteral("-PT15M"));
    alarm->setTodo(alarmed);
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    WABTaskLocalDetailsViewController *pane = list->localDetailsController();
    ASSERT_NE(pane, nullptr);
    const auto turnOffStart = [&](WBRKTodo *task) {
        list->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
        settle();
        answerNext({0, 0}); // the source question, if any; then the warning
        pane->quickEdit();
        EXPECT_TRUE(pane->isQuickEditing());
        auto *row = qobject_cast<WTKLabelDateRowView *>(pane->taskDetailsView()->viewForKey(kWBRKDTStartProperty));
        ASSERT_TRUE(row && row->checkBoxButton());
        if (!row->checkBoxButton()->isChecked())
            row->checkBoxButton()->click();
        alerts.clear();
        row->checkBoxButton()->click();
        EXPECT_FALSE(row->checkBoxButton()->isChecked());
    };

    turnOffStart(source);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].messageText, QStringLiteral("Problem with start and due dates"));
    EXPECT_EQ(alerts[0].informativeText, QStringLiteral("You did not provide any start or due date for this task.\n"
                                                        "The recurrence rule will not be applied.\n"));
    EXPECT_EQ(alerts[0].buttons, (QStringList{QStringLiteral("Continue"), QStringLiteral("Back")}));
    pane->finishEditing();

    turnOffStart(plain);
    EXPECT_TRUE(alerts.isEmpty()) << "no rule and no delayed alarm";
    pane->finishEditing();

    turnOffStart(dueTask);
    EXPECT_TRUE(alerts.isEmpty()) << "the due date stays";
    pane->finishEditing();

    turnOffStart(alarmed);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].informativeText, QStringLiteral("You did not provide any start or due date for this task.\n"
                                                        "The recurrence rule will not be applied.\n"
                                                        "The alarms with delay will not be fired.\n"));
    pane->finishEditing();

    alarmed->setDtstart(day(3, 1));
    for (WBRKAlarm *own : alarmed->alarms())
        own->setFired(true);
    ASSERT_TRUE(store()->saveToArchive());
    turnOffStart(alarmed);
    EXPECT_TRUE(alerts.isEmpty()) << "its delayed alarm has fired already";
    pane->finishEditing();
}
