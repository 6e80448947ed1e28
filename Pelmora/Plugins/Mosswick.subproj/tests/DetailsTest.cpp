// The details pane of the shared tasks browser: the peer's categories in
// its category row, in-place changes sent to the owner, and the quick edit
// on a private copy that is written back and sent when it ends.

#include "BrowserFixture.h"

#include "WABMosswickColumns.h"
#include "WABMosswickDetailsViewController.h"
#include "WABMosswickWindowController.h"

#include "WABMetalOnOffButton.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"
#include "WCLKDetailsView.h"
#include "WCLKPrioritySlider.h"
#include "WCLKRecurrenceOrInvitationImage.h"
#include "WCLKTaskKeyNoteController.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKRowView.h"

#include "platform/foundation/KeyValueCoding.h"

#include <QLabel>
#include <QScopeGuard>

namespace {

QStringList menuTitles(WTKDetailsPopUpButton *popUp)
{
    QStringList titles;
    for (QAction *action : popUp->menu()->actions())
        titles << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
    return titles;
}

int indexOfTitle(WTKDetailsPopUpButton *popUp, const QString &title)
{
    const QList<QAction *> actions = popUp->menu()->actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions.at(i)->text() == title)
            return i;
    return -1;
}

} // namespace

class MosswickDetailsTest : public MosswickBrowserTest
{
protected:
    WABMosswickDetailsViewController *pane() const { return browser()->detailsController(); }
    WTKRowView *row(const QString &key) const { return qobject_cast<WTKRowView *>(pane()->taskDetailsView()->rowForKey(key)); }
    WBRKTodo *shown(const QString &id) const
    {
        for (WBRKTodo *task : browser()->arrangedTasks())
            if (task->uniqueId() == id && !task->isRecurrence())
                return task;
        return nullptr;
    }
};

TEST_F(MosswickDetailsTest, TheCategoryRowShowsThePeersCategoriesAndSendsAChoice)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t1")});
    ASSERT_EQ(pane()->owner(), shown(QStringLiteral("t1")));
    EXPECT_FALSE(row(kWBRKCategoryProperty)->mustBeHidden());
    EXPECT_TRUE(row(QStringLiteral("SourceSubscribe"))->mustBeHidden());
    WTKDetailsPopUpButton *category = pane()->categoryPopUp();
    EXPECT_EQ(menuTitles(category), (QStringList{QStringLiteral("No Category"), QStringLiteral("Home"), QStringLiteral("Work*")}));
    EXPECT_TRUE(category->isEnabled());
    // Opening the menu keeps the peer's categories.
    Q_EMIT category->menu()->aboutToShow();
    EXPECT_EQ(menuTitles(category), (QStringList{QStringLiteral("No Category"), QStringLiteral("Home"), QStringLiteral("Work*")}));
    Q_EMIT category->itemChosen(indexOfTitle(category, QStringLiteral("Home")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t1"))->primaryCategoryId() == QLatin1String("home"); },
                                kSharingWaitMs));
}

TEST_F(MosswickDetailsTest, AQuickEditWorksOnAPrivateCopyAndSendsItWhenItEnds)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t2")});
    WBRKTodo *task = shown(QStringLiteral("t2"));
    ASSERT_EQ(pane()->owner(), task);
    ASSERT_TRUE(pane()->editButton()->isEnabled());
    pane()->quickEdit();
    ASSERT_TRUE(pane()->isQuickEditing());
    auto *copy = qobject_cast<WBRKTodo *>(pane()->editedOwner());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, task);
    ASSERT_NE(pane()->editionStore(), nullptr);
    EXPECT_EQ(copy->managedObjectContext(), pane()->editionStore()->managedObjectContext());
    EXPECT_EQ(copy->summary(), QStringLiteral("Groceries"));
    copy->setSummary(QStringLiteral("Groceries and bread"));
    // The shared task itself is untouched while the edit lasts, and another
    // selection does not change the pane.
    EXPECT_EQ(task->summary(), QStringLiteral("Groceries"));
    select({QStringLiteral("t3")});
    EXPECT_EQ(pane()->owner(), task);
    // A window on the task ends the quick edit first.
    ASSERT_NE(client->controller->windowControllerForTask(task)->openTask(task), nullptr);
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(pane()->editionStore(), nullptr);
    EXPECT_EQ(task->summary(), QStringLiteral("Groceries and bread"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t2"))->summary() == QLatin1String("Groceries and bread"); },
                                kSharingWaitMs));
}

// A status chosen in the pane for a task a card is editing is the card's:
// the card comes forward and nothing is sent until the card saves. The
// owner's other tasks still take the pane's choices.
TEST_F(MosswickDetailsTest, AStatusChosenForATaskItsCardEditsIsNotSent)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *edited = shown(QStringLiteral("t1"));
    ASSERT_NE(edited, nullptr);
    const int ownersStatus = ownerTask(QStringLiteral("t1"))->status().toInt();
    ASSERT_NE(ownersStatus, 10031);
    WABMosswickWindowController *windows = client->controller->windowControllerForTask(edited);
    ASSERT_NE(windows->editTask(edited), nullptr);
    ASSERT_TRUE(windows->isEdited(edited));
    const auto chooseCompleted = [this](const QString &id) {
        select({id});
        ASSERT_EQ(pane()->owner(), shown(id));
        WTKDetailsPopUpButton *status = pane()->statusPopUp();
        ASSERT_TRUE(status->isEnabled());
        const int completed = indexOfTitle(status, QStringLiteral("Completed"));
        ASSERT_GE(completed, 0) << menuTitles(status).join(QLatin1Char(',')).toStdString();
        Q_EMIT status->itemChosen(completed);
    };
    chooseCompleted(QStringLiteral("t1"));
    EXPECT_TRUE(windows->isEdited(edited));
    EXPECT_EQ(windows->controllers().size(), 1);
    // Changes travel in order: once the owner has the second, it would have
    // had the first.
    chooseCompleted(QStringLiteral("t2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t2"))->status().toInt() == 10031; }, kSharingWaitMs));
    EXPECT_EQ(ownerTask(QStringLiteral("t1"))->status().toInt(), ownersStatus);
}

// A shared task with attendees not yet invited offers no banner to send
// the invitation: that is its owner's to do.
TEST_F(MosswickDetailsTest, ASharedTaskShowsNoInvitationBanner)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *task = shown(QStringLiteral("t1"));
    ASSERT_NE(task, nullptr);
    WBRKManagedObjectContext *context = browser()->todoManager()->managedObjectContext();
    auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    ASSERT_NE(attendee, nullptr);
    context->assignObjectToPersistentStore(attendee, browser()->todoManager()->primaryStore());
    attendee->setEmail(QStringLiteral("grace@example.org"));
    task->addAttendeesObject(attendee);
    task->setSendInvitation(true);
    select({QStringLiteral("t1")});
    ASSERT_EQ(pane()->owner(), task);
    EXPECT_TRUE(pane()->taskDetailsView()->shownHasAttendees());
    EXPECT_TRUE(pane()->taskDetailsView()->visibleBanners().isEmpty());
}

TEST_F(MosswickDetailsTest, AReadOnlyPeersTaskIsNeitherQuickEditedNorChangedInPlace)
{
    testDefaults().setBool(false, WABMosswickDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t1")});
    ASSERT_EQ(pane()->owner(), shown(QStringLiteral("t1")));
    EXPECT_FALSE(pane()->editButton()->isEnabled());
    EXPECT_FALSE(pane()->categoryPopUp()->isEnabled());
    EXPECT_FALSE(pane()->statusPopUp()->isEnabled());
    EXPECT_FALSE(row(kWBRKPriorityProperty)->alwaysEdited());
    pane()->quickEdit();
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(pane()->editionStore(), nullptr);
}

// Which of a peer's tasks the pane quick-edits without a word: a plain
// task, one whose rule says it does not repeat; an invitation is its
// organizer's, shown with the organizer, and is never quick-edited.
TEST_F(MosswickDetailsTest, OnlyAnInvitationIsRefusedAQuickEditAmongTasksThatDoNotRepeat)
{
    ASSERT_TRUE(showOwner());
    struct Case
    {
        const char *id;
        const char *rule;
        bool invitation;
        QStringList alerts;
        bool edits;
    };
    const Case cases[] = {
        {"t1", "", false, {}, true},
        {"t4", "FREQ=NONE", false, {}, true},
        {"t3", "", true, {QStringLiteral("This todo is an invitation")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        WBRKTodo *task = shown(QString::fromLatin1(c.id));
        ASSERT_NE(task, nullptr);
        browser()->setSelectedObjects({});
        task->setRecurrence(QString::fromLatin1(c.rule));
        task->setIsInvitation(c.invitation);
        select({QString::fromLatin1(c.id)});
        ASSERT_EQ(pane()->owner(), task);
        EXPECT_EQ(row(kWBRKOrganizerProperty)->mustBeHidden(), !c.invitation);
        EXPECT_EQ(pane()->editButton()->isEnabled(), c.edits);
        EXPECT_EQ(pane()->statusPopUp()->isEnabled(), c.edits);
        AlertAnswers ok(0);
        pane()->quickEdit();
        EXPECT_EQ(ok.messages, c.alerts);
        EXPECT_EQ(pane()->isQuickEditing(), c.edits);
        EXPECT_EQ(pane()->editButton()->state(), c.edits);
        pane()->abortEditing();
        EXPECT_FALSE(pane()->isQuickEditing());
    }
}

// The attendees of the edited copy replace the task's when the edit ends,
// each with its role, participation and reply request; one with neither
// contact id nor address is dropped.
TEST_F(MosswickDetailsTest, AQuickEditWritesBackOnlyAttendeesWithAnIdOrAnAddress)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *task = shown(QStringLiteral("t1"));
    ASSERT_NE(task, nullptr);
    const auto attach = [](WBRKTodoManager *store, WBRKTodo *to, const QString &email) {
        WBRKManagedObjectContext *context = store->managedObjectContext();
        auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        context->assignObjectToPersistentStore(attendee, store->primaryStore());
        attendee->setEmail(email);
        to->addAttendeesObject(attendee);
        return attendee;
    };
    WBRKAttendee *grace = attach(browser()->todoManager(), task, QStringLiteral("grace@example.org"));
    grace->setRole(int(WBRKRoleRequired));
    grace->setPartStatus(int(WBRKPartStatusAccepted));
    grace->setRsvp(true);
    select({QStringLiteral("t1")});
    ASSERT_EQ(pane()->owner(), task);
    pane()->quickEdit();
    ASSERT_TRUE(pane()->isQuickEditing());
    auto *copy = qobject_cast<WBRKTodo *>(pane()->editedOwner());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, task);
    ASSERT_EQ(copy->attendees().size(), 1);
    EXPECT_EQ(copy->attendees().first()->email(), QStringLiteral("grace@example.org"));
    attach(pane()->editionStore(), copy, QStringLiteral("ada@example.org"));
    attach(pane()->editionStore(), copy, QString());
    pane()->finishEditing();
    ASSERT_FALSE(pane()->isQuickEditing());

    QStringList written;
    for (const WBRKAttendee *attendee : task->attendees())
        written << QStringList{attendee->email(), attendee->role().toString(), attendee->partStatus().toString(),
                               QString::number(attendee->rsvp())}.join(u' ');
    written.sort();
    EXPECT_EQ(written, (QStringList{QStringLiteral("ada@example.org 20044 20025 0"),
                                    QStringLiteral("grace@example.org 20041 20019 1")}));
}

class MosswickRepeatingDetailsTest : public MosswickDailyTaskTest
{
protected:
    WABMosswickDetailsViewController *pane() const { return browser()->detailsController(); }
    WBRKTodo *shown(const QString &id) const
    {
        for (WBRKTodo *task : browser()->arrangedTasks())
            if (task->uniqueId() == id && !task->isRecurrence())
                return task;
        return nullptr;
    }
    // A quick edit of the listed occurrence, "Edit this occurence" answered.
    WBRKTodo *quickEditOccurrence()
    {
        WBRKTodo *generated = occurrence();
        if (!generated)
            return nullptr;
        browser()->setSelectedObjects({QVariant::fromValue<QObject *>(generated)});
        AlertAnswers thisOne(0);
        pane()->quickEdit();
        return pane()->isQuickEditing() ? generated : nullptr;
    }
};

TEST_F(MosswickRepeatingDetailsTest, TheSourceOfOccurrencesAsksBeforeAQuickEdit)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t6")});
    ASSERT_EQ(pane()->owner(), shown(QStringLiteral("t6")));
    {
        AlertAnswers cancel(1);
        pane()->quickEdit();
        EXPECT_EQ(cancel.messages, QStringList{QStringLiteral("Changing a task \"source\" of occurrences")});
    }
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_FALSE(pane()->editButton()->state());
    AlertAnswers ok(0);
    pane()->quickEdit();
    EXPECT_TRUE(pane()->isQuickEditing());
    pane()->finishEditing();
}

// Beside the title of a peer's task only occurrences and invitations are
// marked; a repeating source has no mark of its own.
TEST_F(MosswickRepeatingDetailsTest, TheTitleMarksOnlyOccurrencesAndInvitations)
{
    ASSERT_TRUE(showOwner());
    const auto picture = [&] {
        auto *label = qobject_cast<QLabel *>(pane()->taskDetailsView()->viewForKey(QStringLiteral("ElementImage")));
        return label ? label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
    };
    const auto expectPicture = [&](WBRKTodo *task, bool invitation, const char *name) {
        ASSERT_NE(task, nullptr);
        SCOPED_TRACE(task->summary().toStdString() + (invitation ? " (invitation)" : ""));
        browser()->setSelectedObjects({});
        task->setIsInvitation(invitation);
        browser()->setSelectedObjects({QVariant::fromValue<QObject *>(task)});
        ASSERT_EQ(pane()->owner(), task);
        const QImage expected = WCLKRecurrenceOrInvitationImage::image(QString::fromLatin1(name));
        EXPECT_EQ(picture().isNull(), expected.isNull());
        if (!expected.isNull())
            EXPECT_EQ(picture(), expected.convertToFormat(QImage::Format_ARGB32));
    };
    // A plain task, and the source of occurrences: no mark.
    expectPicture(shown(QStringLiteral("t1")), false, "");
    expectPicture(shown(QStringLiteral("t6")), false, "");
    WBRKTodo *generated = occurrence();
    expectPicture(generated, false, "RecurFlag");
    expectPicture(generated, true, "InvitFlag");
}

TEST_F(MosswickRepeatingDetailsTest, AnOccurrenceIsDetachedAtTheEndOrItsSourceOpensInACard)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *generated = occurrence();
    ASSERT_NE(generated, nullptr);
    WBRKTodo *source = generated->todo();
    ASSERT_NE(source, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(generated)});
    ASSERT_EQ(pane()->owner(), generated);
    {
        // "Edit the source": a card edits the source; the pane stays as it is.
        AlertAnswers editSource(2);
        pane()->quickEdit();
        EXPECT_EQ(editSource.asked, 1);
    }
    EXPECT_FALSE(pane()->isQuickEditing());
    WCLKTaskKeyNoteController *card = client->controller->windowControllerForTask(source)->windowControllerForTask(source);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->displayedTask(), source);
    card->endEditing(false);

    {
        AlertAnswers thisOne(0);
        pane()->quickEdit();
    }
    ASSERT_TRUE(pane()->isQuickEditing());
    qobject_cast<WBRKTodo *>(pane()->editedOwner())->setSummary(QStringLiteral("Review, this week"));
    pane()->finishEditing();
    auto *detached = qobject_cast<WBRKTodo *>(pane()->owner());
    ASSERT_NE(detached, nullptr);
    EXPECT_TRUE(detached->isIcsDetached());
    EXPECT_EQ(detached->summary(), QStringLiteral("Review, this week"));
    // The owner learns of the changed occurrence with its series.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (WBRKTodo *task : ownerStore.findAllTasks())
            if (task->summary() == QLatin1String("Review, this week"))
                return true;
        return false;
    }, kSharingWaitMs));
}

// The owner changes a series while an occurrence of it is quick-edited
// here: the occurrences are made again, so the edit ends unsaved and the
// user is told. A quick edit of the series itself goes on.
TEST_F(MosswickRepeatingDetailsTest, AnEditedOccurrenceEndsWhenTheOwnerChangesItsSeries)
{
    ASSERT_TRUE(showOwner());
    AlertAnswers answers(0); // "Edit this occurence", then the notice
    const auto ownerRetitles = [this](const QString &summary) {
        ownerTask(QStringLiteral("t6"))->setSummary(summary);
        ASSERT_TRUE(ownerStore.saveToArchive());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const WBRKTodo *copy = clientCopy()->findSourceTaskWithUniqueId(QStringLiteral("t6"));
            return copy && copy->summary() == summary;
        }, kSharingWaitMs));
        settle();
    };

    select({QStringLiteral("t6")});
    pane()->quickEdit();
    ASSERT_TRUE(pane()->isQuickEditing());
    ownerRetitles(QStringLiteral("Daily review, revised"));
    EXPECT_TRUE(pane()->isQuickEditing()) << "the series itself is reloaded, not made again";
    EXPECT_EQ(answers.messages.size(), 1);
    pane()->abortEditing();

    WBRKTodo *generated = occurrence();
    ASSERT_NE(generated, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(generated)});
    pane()->quickEdit();
    ASSERT_TRUE(pane()->isQuickEditing());
    qobject_cast<WBRKTodo *>(pane()->editedOwner())->setSummary(QStringLiteral("Review, lost"));
    answers.messages.clear();
    ownerRetitles(QStringLiteral("Daily review, again"));
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("A task you were editing has been deleted by the server!")});
    EXPECT_EQ(ownerTask(QStringLiteral("t6"))->summary(), QStringLiteral("Daily review, again"));
}

// The owner deletes a series while an occurrence of it that was moved here
// is quick-edited: the edit ends with the series, unsaved, and the user is
// told.
TEST_F(MosswickRepeatingDetailsTest, TheOwnerDeletingASeriesEndsTheQuickEditOfItsMovedOccurrence)
{
    ASSERT_TRUE(showOwner());
    ASSERT_NE(quickEditOccurrence(), nullptr);
    qobject_cast<WBRKTodo *>(pane()->editedOwner())->setSummary(QStringLiteral("Review, moved"));
    pane()->finishEditing();
    auto *moved = qobject_cast<WBRKTodo *>(pane()->owner());
    ASSERT_TRUE(moved && moved->isIcsDetached());
    ASSERT_NE(moved->uniqueId(), QStringLiteral("t6"));
    // The owner has taken the moved occurrence and said so.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->peer()->pendingModifications().isEmpty(); }, kSharingWaitMs));
    settle();
    moved = clientCopy()->findDetachedOccurenceTaskWithUniqueId(moved->uniqueId());
    ASSERT_NE(moved, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(moved)});
    ASSERT_EQ(pane()->owner(), moved);
    {
        AlertAnswers thisOne(0);
        pane()->quickEdit();
        EXPECT_EQ(thisOne.messages, QStringList());
    }
    ASSERT_TRUE(pane()->isQuickEditing());
    ASSERT_EQ(qobject_cast<WBRKTodo *>(pane()->editedOwner())->uniqueId(), moved->uniqueId());

    AlertAnswers notice(0);
    ownerStore.managedObjectContext()->deleteObject(ownerTask(QStringLiteral("t6")));
    ASSERT_TRUE(ownerStore.saveToArchive());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !clientCopy()->findSourceTaskWithUniqueId(QStringLiteral("t6")) && notice.asked > 0;
    }, kSharingWaitMs));
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(notice.messages, QStringList{QStringLiteral("A task you were editing has been deleted by the server!")});
}

// An occurrence still made from its source changes only through a quick
// edit: nothing in place, the edit's own look while it lasts, and the
// detached task it leaves takes changes in place again.
TEST_F(MosswickRepeatingDetailsTest, AnOccurrenceChangesOnlyThroughAQuickEditInItsOwnLook)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *generated = occurrence();
    ASSERT_NE(generated, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(generated)});
    ASSERT_EQ(pane()->owner(), generated);
    const auto row = [this](const QString &key) {
        return qobject_cast<WTKRowView *>(pane()->taskDetailsView()->rowForKey(key));
    };
    EXPECT_TRUE(pane()->editButton()->isEnabled());
    EXPECT_FALSE(pane()->statusPopUp()->isEnabled());
    EXPECT_FALSE(row(kWBRKStatusProperty)->alwaysEdited());
    EXPECT_FALSE(row(kWBRKPriorityProperty)->alwaysEdited());
    EXPECT_TRUE(row(QStringLiteral("TypeEdited"))->mustBeHidden());
    EXPECT_EQ(pane()->groupTitle(), QStringLiteral("Details"));

    {
        AlertAnswers thisOne(0);
        pane()->quickEdit();
    }
    ASSERT_TRUE(pane()->isQuickEditing());
    EXPECT_EQ(pane()->groupTitle(), QStringLiteral("Quick Edit"));
    EXPECT_TRUE(pane()->editButton()->state());
    EXPECT_FALSE(row(QStringLiteral("TypeEdited"))->mustBeHidden());
    EXPECT_TRUE(pane()->statusPopUp()->isEnabled());
    EXPECT_TRUE(row(kWBRKStatusProperty)->alwaysEdited());

    pane()->finishEditing();
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(pane()->groupTitle(), QStringLiteral("Details"));
    EXPECT_FALSE(pane()->editButton()->state());
    EXPECT_TRUE(row(QStringLiteral("TypeEdited"))->mustBeHidden());
    auto *detached = qobject_cast<WBRKTodo *>(pane()->owner());
    ASSERT_NE(detached, nullptr);
    ASSERT_TRUE(detached->isIcsDetached());
    // Shown afresh once the list holds it, the detached task is changed in
    // place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedTasks().contains(detached); }, kSharingWaitMs));
    browser()->setSelectedObjects({});
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(detached)});
    ASSERT_EQ(pane()->owner(), detached);
    EXPECT_TRUE(pane()->statusPopUp()->isEnabled());
    EXPECT_TRUE(row(kWBRKPriorityProperty)->alwaysEdited());
}

// The priority slider on a repeating task asks first: Cancel puts the
// slider back and changes nothing, OK gives the priority to the task and
// its occurrences and sends it.
TEST_F(MosswickRepeatingDetailsTest, APriorityGivenToARepeatingTaskInThePaneAsksFirst)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t6")});
    WBRKTodo *task = shown(QStringLiteral("t6"));
    ASSERT_EQ(pane()->owner(), task);
    auto *slider = qobject_cast<WCLKPrioritySlider *>(pane()->taskDetailsView()->viewForKey(kWBRKPriorityProperty));
    ASSERT_NE(slider, nullptr);
    const int before = task->priority().toInt();
    const int wanted = before == 4 ? 2 : 4;
    {
        AlertAnswers cancel(1);
        slider->setValue(wanted);
        EXPECT_EQ(cancel.messages, QStringList{QStringLiteral("Changing a task \"source\" of occurrences")});
    }
    EXPECT_EQ(slider->value(), before);
    EXPECT_EQ(task->priority().toInt(), before);
    {
        AlertAnswers ok(0);
        slider->setValue(wanted);
        EXPECT_EQ(ok.asked, 1);
    }
    EXPECT_EQ(task->priority().toInt(), wanted);
    for (WBRKTodo *occurrence : task->occurences())
        EXPECT_EQ(occurrence->priority().toInt(), wanted);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (WBRKTodo *owned : ownerStore.findAllTasks())
            if (owned->uniqueId() == QLatin1String("t6") && !owned->isRecurrence())
                return owned->priority().toInt() == wanted;
        return false;
    }, kSharingWaitMs));
}

// The source row's marker shows the occurrence's source in a card; an
// aborted quick edit leaves the pane showing nothing until the next
// selection.
TEST_F(MosswickRepeatingDetailsTest, TheSourceMarkerShowsTheSourceAndAnAbortClearsThePane)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *generated = occurrence();
    ASSERT_NE(generated, nullptr);
    WBRKTodo *source = generated->todo();
    ASSERT_NE(source, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(generated)});
    ASSERT_EQ(pane()->owner(), generated);
    auto *sourceRow = qobject_cast<WTKLabelAndMarkerRowView *>(pane()->taskDetailsView()->rowForKey(QStringLiteral("RecurrenceSource")));
    ASSERT_NE(sourceRow, nullptr);
    sourceRow->markerButton()->click();
    WCLKTaskKeyNoteController *card = client->controller->windowControllerForTask(source)->windowControllerForTask(source);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->displayedTask(), source);
    EXPECT_FALSE(card->isEdited());
    card->endEditing(false);

    {
        AlertAnswers thisOne(0);
        pane()->quickEdit();
    }
    ASSERT_TRUE(pane()->isQuickEditing());
    pane()->abortEditing();
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(pane()->owner(), nullptr);
    EXPECT_EQ(pane()->editionStore(), nullptr);
    EXPECT_EQ(pane()->groupTitle(), QStringLiteral("Details"));
    // Selecting the same occurrence again shows it anew.
    browser()->setSelectedObjects({});
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(generated)});
    EXPECT_EQ(pane()->owner(), generated);
}

// Edit on an occurrence the details pane is quick-editing says so and
// opens nothing, not even the tasks selected after it.
TEST_F(MosswickRepeatingDetailsTest, EditingAnOccurrenceTheDetailsPaneEditsStopsAtItsAlert)
{
    ASSERT_TRUE(showOwner());
    ASSERT_NE(quickEditOccurrence(), nullptr);
    AlertAnswers busy(0);
    EXPECT_EQ(browser()->editSelectedTasks(), 0);
    EXPECT_EQ(busy.messages, QStringList{QStringLiteral("Occurence being quickEdited!")});
    EXPECT_TRUE(client->controller->windowControllerOfPeer(ownerAtClient())->controllers().isEmpty());
    EXPECT_TRUE(pane()->isQuickEditing());
    pane()->abortEditing();
}

TEST_F(MosswickDetailsTest, TheFirstDisplayGivesThePaneItsWidthAndQuitKeepsTheSort)
{
    testDefaults().setInteger(2, WABMosswickDefaults::taskDetailSizeIndex);
    testDefaults().removeObjectForKey(WABMosswickDefaults::tableViewDescriptors);
    const auto cleanup = qScopeGuard([] {
        testDefaults().removeObjectForKey(WABMosswickDefaults::taskDetailSizeIndex);
        testDefaults().removeObjectForKey(WABMosswickDefaults::tableViewDescriptors);
    });
    ASSERT_TRUE(showOwner());
    browser()->mainView()->resize(1000, 600);
    QWidget *view = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(client->controller.get(), "mainView", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, view)));
    EXPECT_EQ(browser()->detailsPaneWidth(), 380);

    browser()->arrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("due"), false)});
    browser()->applicationIsTerminating();
    const QList<platform::SortDescriptor> stored
        = WABMosswickColumns::sortDescriptors(testDefaults().objectForKey(WABMosswickDefaults::tableViewDescriptors));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().key, QStringLiteral("due"));
}

// The quick edit belongs to the task's own peer: showing another node while
// it lasts does not lose it, and its end writes the copy back into the
// task's store and sends it to that peer.
TEST_F(MosswickDetailsTest, AQuickEditEndedAfterAnotherNodeIsShownReachesTheTasksOwner)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t2")});
    WBRKTodo *task = shown(QStringLiteral("t2"));
    ASSERT_NE(task, nullptr);
    pane()->quickEdit();
    ASSERT_TRUE(pane()->isQuickEditing());
    auto *copy = qobject_cast<WBRKTodo *>(pane()->editedOwner());
    ASSERT_NE(copy, nullptr);
    copy->setSummary(QStringLiteral("Groceries for the week"));
    client->controller->pluginTaskNodeSelectionDidChange(nullptr);
    ASSERT_EQ(pane()->owner(), task);
    pane()->finishEditing();
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(task->summary(), QStringLiteral("Groceries for the week"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t2"))->summary() == QLatin1String("Groceries for the week"); },
                                kSharingWaitMs));
}

// A task open for editing in its card is edited there: the pane's edit
// button brings the card forward and starts no quick edit.
TEST_F(MosswickDetailsTest, AQuickEditOfATaskEditedInItsCardBringsTheCardForward)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t2")});
    WBRKTodo *task = shown(QStringLiteral("t2"));
    ASSERT_EQ(pane()->owner(), task);
    WABMosswickWindowController *windows = client->controller->windowControllerForTask(task);
    WCLKTaskKeyNoteController *card = windows->editTask(task);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(windows->isEdited(task));
    pane()->quickEdit();
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_FALSE(pane()->editButton()->state());
    EXPECT_TRUE(windows->isEdited(task));
    card->endEditing(false);
}

// A card does not open on the occurrence the pane quick-edits; a task that
// does not repeat ends its quick edit first, and the card shows the change.
TEST_F(MosswickRepeatingDetailsTest, ACardRefusesAQuickEditedOccurrenceAndEndsAPlainTasksQuickEdit)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *generated = quickEditOccurrence();
    ASSERT_NE(generated, nullptr);
    WABMosswickWindowController *windows = client->controller->windowControllerForTask(generated);
    ASSERT_NE(windows, nullptr);
    {
        AlertAnswers refused(0);
        EXPECT_EQ(windows->openTask(generated), nullptr);
        EXPECT_EQ(windows->editTask(generated), nullptr);
        EXPECT_EQ(refused.messages, (QStringList{QStringLiteral("Occurence already quickEdited!"),
                                                 QStringLiteral("Occurence already quickEdited!")}));
    }
    EXPECT_TRUE(pane()->isQuickEditing());
    pane()->abortEditing();

    browser()->allTasksActivated();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("t2")) != nullptr; }, kSharingWaitMs));
    WBRKTodo *plain = shown(QStringLiteral("t2"));
    select({QStringLiteral("t2")});
    pane()->quickEdit();
    ASSERT_TRUE(pane()->isQuickEditing());
    qobject_cast<WBRKTodo *>(pane()->editedOwner())->setSummary(QStringLiteral("Groceries and bread"));
    AlertAnswers none(0);
    WCLKTaskKeyNoteController *card = windows->openTask(plain);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(none.asked, 0);
    EXPECT_FALSE(pane()->isQuickEditing());
    EXPECT_EQ(plain->summary(), QStringLiteral("Groceries and bread"));
    card->taskWindow()->close();
    settle();
}
