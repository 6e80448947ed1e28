// The cards of a peer's tasks: opened from the shared tasks browser in the
// peer's own window controller, with the peer's categories; their edits,
// categories and priorities leave for the owner as change sets.

#include "BrowserFixture.h"

#include "WABMosswickCardRules.h"
#include "WABMosswickDetailsViewController.h"
#include "WABMosswickKeyNoteController.h"
#include "WABMosswickWindowController.h"

#include "WABMetalOnOffButton.h"
#include "WABTaskWindowController.h"
#include "WTKPopUpButton.h"

#include "WBRKCalendarConstants.h"
#include "WCLKDetailsView.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKIconWindow.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/testmain/GalleryHelper.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

namespace {

WBRKTodo *taskIn(const QList<WBRKTodo *> &tasks, const QString &id)
{
    for (WBRKTodo *task : tasks)
        if (task->uniqueId() == id)
            return task;
    return nullptr;
}

QStringList menuTitles(WABMosswickKeyNoteController *card)
{
    QStringList titles;
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKCategoryProperty));
    for (QAction *action : popUp->menu()->actions())
        titles << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
    return titles;
}

} // namespace

class MosswickCardTest : public MosswickBrowserTest
{
protected:
    void TearDown() override
    {
        testDefaults().removeObjectForKey(QStringLiteral("TaskDoubleActionIndex"));
        MosswickBrowserTest::TearDown();
    }
    WBRKTodo *shown(const QString &id) const { return taskIn(browser()->arrangedTasks(), id); }
    WABMosswickWindowController *windows() const { return client->controller->windowControllerOfPeer(ownerAtClient()); }
    WABMosswickKeyNoteController *cardOf(const QString &id) const
    {
        return qobject_cast<WABMosswickKeyNoteController *>(windows()->windowControllerForTask(shown(id)));
    }
};

TEST(MosswickCardRulesTest, OccurrencesKeepTheirRowsUntilDetached)
{
    struct Case { bool recurrence, detached, category, inPlace; };
    for (const Case &c : {Case{false, false, true, true}, Case{true, false, false, false}, Case{true, true, false, true}}) {
        const WABMosswickCardRules::Rows rows = WABMosswickCardRules::rowsFor(c.recurrence, c.detached);
        EXPECT_EQ(rows.categoryEnabled, c.category) << c.recurrence << c.detached;
        EXPECT_EQ(rows.priorityAndStatusInPlace, c.inPlace) << c.recurrence << c.detached;
    }
}

TEST_F(MosswickCardTest, ACardEditsThePeersTaskThroughItsOwner)
{
    QObject customTypes;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarCustomTypeModel"), [&customTypes] { return &customTypes; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABCalendarCustomTypeModel")); });
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t1")});
    browser()->openSelectedTasks();
    WABMosswickKeyNoteController *card = cardOf(QStringLiteral("t1"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->displayedTask(), shown(QStringLiteral("t1")));
    // The user's own task type names, as on a local card.
    EXPECT_EQ(card->detailsView()->typeDataSource(), &customTypes);
    EXPECT_EQ(card->documentDelegate(), client->controller->documentDelegate());
    EXPECT_EQ(card->todoManager(), ownerAtClient()->remoteTodoManager());
    EXPECT_EQ(card->cardOriginTextField()->text(), QStringLiteral("Shared Task"));
    EXPECT_FALSE(card->isEdited());
    // The peer's categories, the task's ticked.
    EXPECT_EQ(menuTitles(card), (QStringList{QStringLiteral("No Category"), QStringLiteral("Home"), QStringLiteral("Work*")}));

    // The bottom bar's metal buttons, at the right as on a local card; the
    // edit button's state follows the editing.
    auto *edit = qobject_cast<WABMetalOnOffButton *>(card->editionButton());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Edit Task"));
    EXPECT_NE(qobject_cast<WTKPopUpButton *>(card->actionButton()), nullptr);
    const int right = card->keynoteWindow()->width();
    EXPECT_EQ(right - edit->mapTo(card->keynoteWindow(), QPoint()).x(), 48);
    EXPECT_FALSE(edit->state());

    // An edit saved on the card reaches the owner.
    ASSERT_TRUE(card->editTask());
    EXPECT_TRUE(edit->state());
    QVariant edited = QVariant::fromValue(card->editedTask());
    platform::setValueForKey(edited, QStringLiteral("Write the final report"), kWBRKSummaryProperty);
    ASSERT_TRUE(card->endEditing(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t1"))->summary() == QLatin1String("Write the final report"); },
                                kSharingWaitMs));
}

TEST_F(MosswickCardTest, CategoryAndPriorityOutsideEditingArePublishedAtOnce)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t1")});
    browser()->openSelectedTasks();
    WABMosswickKeyNoteController *card = cardOf(QStringLiteral("t1"));
    ASSERT_NE(card, nullptr);

    // The category leaves on the next turn of the event loop.
    card->categoryChosen(QStringLiteral("home"));
    EXPECT_EQ(shown(QStringLiteral("t1"))->primaryCategoryId(), QStringLiteral("home"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t1"))->primaryCategoryId() == QLatin1String("home"); },
                                kSharingWaitMs));

    card = cardOf(QStringLiteral("t1"));
    ASSERT_NE(card, nullptr);
    card->priorityActivated(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t1"))->priority().toInt() == 2; }, kSharingWaitMs));

    // In edit mode a priority waits for the save: dropping the edit sends nothing.
    card = cardOf(QStringLiteral("t1"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->editTask());
    card->priorityActivated(5);
    ASSERT_TRUE(card->endEditing(false));
    settle();
    // Nothing reaches the owner within the wait.
    QTest::qWait(200);
    settle();
    EXPECT_EQ(ownerTask(QStringLiteral("t1"))->priority().toInt(), 2);
}

TEST_F(MosswickCardTest, AReadOnlyPeersTasksOpenInViewModeOnly)
{
    testDefaults().setBool(false, WABMosswickDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t2")});
    // Edit falls back to view mode.
    EXPECT_EQ(browser()->editSelectedTasks(), 0);
    WABMosswickKeyNoteController *card = cardOf(QStringLiteral("t2"));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->isEdited());
    EXPECT_FALSE(card->editTask());
    // Its categories are shown but none can be chosen.
    card->categoryMenuNeedsUpdate();
    const QList<QAction *> categories =
        qobject_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKCategoryProperty))->menu()->actions();
    ASSERT_FALSE(categories.isEmpty());
    for (QAction *category : categories)
        EXPECT_FALSE(category->isEnabled()) << category->text().toStdString();
    const QString before = shown(QStringLiteral("t2"))->primaryCategoryId();
    const auto other = std::find_if(categories.begin(), categories.end(),
                                    [&](QAction *category) { return category->data().toString() != before; });
    ASSERT_NE(other, categories.end());
    card->categoryChosen((*other)->data().toString());
    settle();
    EXPECT_EQ(shown(QStringLiteral("t2"))->primaryCategoryId(), before);
    EXPECT_EQ(ownerTask(QStringLiteral("t2"))->primaryCategoryId(), before);
    // Nor does the status pop-up change it.
    card->statusChosen(10031);
    settle();
    EXPECT_NE(ownerTask(QStringLiteral("t2"))->status().toInt(), 10031);
    // The double click does nothing for such a peer.
    windows()->forceClosingAllWindows();
    settle();
    ASSERT_EQ(cardOf(QStringLiteral("t2")), nullptr);
    testDefaults().setInteger(1, QStringLiteral("TaskDoubleActionIndex"));
    browser()->tableViewDoubleActivated(shown(QStringLiteral("t2")));
    EXPECT_EQ(cardOf(QStringLiteral("t2")), nullptr);
}

TEST_F(MosswickCardTest, TheDoubleClickFollowsTheTasksPreferenceAndAStatusOnTheCardReachesTheOwner)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t2")});
    testDefaults().setInteger(1, QStringLiteral("TaskDoubleActionIndex"));
    browser()->tableViewDoubleActivated(shown(QStringLiteral("t2")));
    WABMosswickKeyNoteController *card = cardOf(QStringLiteral("t2"));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->isEdited());
    windows()->forceClosingAllWindows();
    settle();
    ASSERT_EQ(cardOf(QStringLiteral("t2")), nullptr);
    testDefaults().setInteger(0, QStringLiteral("TaskDoubleActionIndex"));
    browser()->tableViewDoubleActivated(shown(QStringLiteral("t2")));
    card = cardOf(QStringLiteral("t2"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isEdited());
    ASSERT_TRUE(card->endEditing(false));
    card->statusChosen(10031);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t2"))->status().toInt() == 10031; }, kSharingWaitMs));
}

// While the details pane quick-edits a task, the pane holds it: a status
// chosen on the task's card (in view mode) is neither kept nor sent, and the
// card shows the task's status again. Once the quick edit ends, the card's
// choice reaches the owner.
TEST_F(MosswickCardTest, AStatusChosenOnACardWhileThePaneQuickEditsTheTaskIsRefused)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t2")});
    WBRKTodo *task = shown(QStringLiteral("t2"));
    ASSERT_NE(task, nullptr);
    ASSERT_NE(windows()->openTask(task), nullptr);
    WABMosswickKeyNoteController *card = cardOf(QStringLiteral("t2"));
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->isEdited());
    auto *status = qobject_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKStatusProperty));
    ASSERT_NE(status, nullptr);
    const int before = task->status().toInt();
    ASSERT_NE(before, 10031);
    const int shownBefore = status->indexOfSelectedItem();
    WABMosswickDetailsViewController *pane = browser()->detailsController();
    pane->quickEdit();
    ASSERT_TRUE(pane->isQuickEditing());

    card->statusChosen(10031);
    settle();
    EXPECT_EQ(task->status().toInt(), before);
    EXPECT_EQ(ownerTask(QStringLiteral("t2"))->status().toInt(), before);
    EXPECT_EQ(status->indexOfSelectedItem(), shownBefore);

    pane->abortEditing();
    card->statusChosen(10031);
    EXPECT_EQ(task->status().toInt(), 10031);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t2"))->status().toInt() == 10031; }, kSharingWaitMs));
    windows()->forceClosingAllWindows();
    settle();
}

TEST_F(MosswickCardTest, APeerThatGoesAwayClosesItsCards)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t1"), QStringLiteral("t2")});
    browser()->openSelectedTasks();
    EXPECT_EQ(windows()->controllers().size(), 2);
    QList<QPointer<QWidget>> cards;
    for (WCLKTaskKeyNoteController *card : windows()->controllers())
        cards << QPointer<QWidget>(card->taskWindow());
    // The registry goes with the peer's record once nothing holds it: it is
    // followed, not held.
    QPointer<WABMosswickWindowController> peerWindows = windows();
    owner->controller->stopSharingServer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !peerWindows || peerWindows->controllers().isEmpty(); }, kSharingWaitMs));
    for (const QPointer<QWidget> &card : std::as_const(cards))
        EXPECT_TRUE(!card || !card->isVisible());
}

class MosswickRepeatingCardTest : public MosswickDailyTaskTest
{
protected:
    WABMosswickWindowController *windows() const { return client->controller->windowControllerOfPeer(ownerAtClient()); }
};

TEST_F(MosswickRepeatingCardTest, EditingAnOccurrenceAsksAndEditTheSourceOpensTheSource)
{
    ASSERT_TRUE(showOwner());
    WBRKTodo *generated = occurrence();
    ASSERT_NE(generated, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(generated)});
    {
        AlertAnswers source(2);
        EXPECT_EQ(browser()->editSelectedTasks(), 1);
        EXPECT_EQ(source.messages, QStringList{QStringLiteral("Editing a recurring task")});
    }
    WCLKTaskKeyNoteController *card = windows()->windowControllerForTask(generated->todo());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->displayedTask(), generated->todo());
    // The source's card keeps its category pop-up; an occurrence's would not.
    auto *category = qobject_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKCategoryProperty));
    EXPECT_TRUE(category->isEnabled());
}


TEST_F(MosswickCardTest, TheCardDrawsThePeersTaskWithItsCategory)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t1")});
    browser()->openSelectedTasks();
    WABMosswickKeyNoteController *card = cardOf(QStringLiteral("t1"));
    ASSERT_NE(card, nullptr);
    const QImage image = galleryGrab(*card->taskWindow());
    ASSERT_FALSE(image.isNull());
    saveGalleryImage(QStringLiteral("mosswick-shared-task-card"), image);
    // The category row shows the peer's category with its colour dot.
    EXPECT_FALSE(card->detailsView()->rowForKey(kWBRKCategoryProperty)->isHidden());
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red += qAbs(pixel.red() - 0xD0) + qAbs(pixel.green() - 0x20) + qAbs(pixel.blue() - 0x20) < 40;
        }
    EXPECT_GE(red, 40);
}

// A task a change set deletes while it is edited here: the edit ends
// unsaved, on a card or in the details pane, and the user is told.
TEST_F(MosswickCardTest, ATaskTheOwnerDeletesWhileEditedHereEndsItsEditAndSaysSo)
{
    ASSERT_TRUE(showOwner());
    struct Case
    {
        const char *name;
        QString id;
        bool onCard;
    };
    const Case cases[] = {{"on its card", QStringLiteral("t1"), true}, {"in the details pane", QStringLiteral("t2"), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WABMosswickDetailsViewController *pane = browser()->detailsController();
        QPointer<WABMosswickKeyNoteController> card;
        if (c.onCard) {
            select({c.id});
            browser()->openSelectedTasks();
            card = cardOf(c.id);
            ASSERT_NE(card, nullptr);
            ASSERT_TRUE(card->editTask());
        } else {
            select({c.id});
            pane->quickEdit();
            ASSERT_TRUE(pane->isQuickEditing());
        }
        AlertAnswers alerts(0);
        ownerStore.managedObjectContext()->deleteObject(ownerTask(c.id));
        ASSERT_TRUE(ownerStore.saveToArchive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(c.id) && alerts.asked > 0; }, kSharingWaitMs));
        EXPECT_EQ(alerts.messages, QStringList{QStringLiteral("A task you were editing has been deleted by the server!")});
        EXPECT_FALSE(pane->isQuickEditing());
        EXPECT_TRUE(!card || !card->taskWindow() || !card->taskWindow()->isVisible());
        EXPECT_TRUE(windows()->controllers().isEmpty());
    }
}

// At the owner, a task a peer deletes while the owner edits it in a task
// window: the window closes unsaved, and the owner is told.
TEST_F(MosswickCardTest, ATaskAPeerDeletesWhileTheOwnerEditsItClosesItsWindow)
{
    ASSERT_TRUE(showOwner());
    WABTaskWindowController local;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalWindowController"), [&local] { return &local; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskLocalWindowController")); });
    WBRKTodo *mine = ownerTask(QStringLiteral("t1"));
    local.editInSeparateWindow({mine}, &ownerStore, nullptr);
    ASSERT_TRUE(local.isEdited(mine));

    AlertAnswers alerts(0);
    ASSERT_TRUE(client->controller->sendToShownPeer({}, {}, {QStringLiteral("t1")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ownerTask(QStringLiteral("t1")) && alerts.asked > 0; }, kSharingWaitMs));
    EXPECT_EQ(alerts.messages, QStringList{QStringLiteral("A task you were editing has been deleted by a collaborator!")});
    EXPECT_TRUE(local.controllers().isEmpty());
}

// The bar's "+" opens an empty card for a new task of the peer, with the
// status of the segment shown; its save sends the task to the owner. A
// peer that allows no editing gets no card.
TEST_F(MosswickCardTest, ThePlusButtonOpensACardWhoseNewTaskGoesToTheOwner)
{
    ASSERT_TRUE(showOwner());
    browser()->statusSegmentControl()->setSelectedSegment(3);
    browser()->statusSegmentControlActivated(nullptr);
    browser()->addButton()->click();
    ASSERT_EQ(windows()->controllers().size(), 1);
    auto *card = qobject_cast<WABMosswickKeyNoteController *>(windows()->controllers().values().first());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isNewTask());
    EXPECT_TRUE(card->isEdited());
    EXPECT_EQ(card->documentDelegate(), client->controller->documentDelegate());
    QVariant edited = QVariant::fromValue(card->editedTask());
    platform::setValueForKey(edited, QStringLiteral("Typed on the card"), kWBRKSummaryProperty);
    ASSERT_TRUE(card->endEditing(true));
    WBRKTodo *arrived = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (WBRKTodo *task : ownerStore.findAllTasks())
            if (task->summary() == QLatin1String("Typed on the card"))
                arrived = task;
        return arrived != nullptr;
    }, kSharingWaitMs));
    EXPECT_EQ(arrived->status().toInt(), 10031);
    EXPECT_EQ(ownerStore.findAllTasks().size(), 6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return summaries(browser()->arrangedTasks()).contains(QStringLiteral("Typed on the card")); },
                                kSharingWaitMs));
    EXPECT_EQ(summaries(browser()->arrangedTasks()).count(QStringLiteral("Typed on the card")), 1);

    // A peer that allows no editing: the button opens nothing.
    ownerAtClient()->setRemoteTodoManagerIsEditable(false);
    client->controller->pluginTaskNodeSelectionDidChange(client->controller->pluginTaskNode());
    const qsizetype open = windows()->controllers().size();
    browser()->addTaskButtonActivated(nullptr);
    EXPECT_EQ(windows()->controllers().size(), open);
}

// A new task's card given up: nothing is sent, and the card's task is no
// longer counted as an edit of the peer's.
TEST_F(MosswickCardTest, ANewTasksCardCancelledSendsNothingAndForgetsTheEdit)
{
    ASSERT_TRUE(showOwner());
    browser()->addButton()->click();
    ASSERT_EQ(windows()->controllers().size(), 1);
    auto *card = qobject_cast<WABMosswickKeyNoteController *>(windows()->controllers().values().first());
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isNewTask());
    const QHash<QString, QString> &edits = client->controller->exchange().editedTaskIdToPeerMetadatasId();
    EXPECT_EQ(edits.value(card->taskUID()), owner->id());
    QVariant edited = QVariant::fromValue(card->editedTask());
    platform::setValueForKey(edited, QStringLiteral("Given up"), kWBRKSummaryProperty);
    ASSERT_TRUE(card->endEditing(false));
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_TRUE(client->peer()->pendingModifications().isEmpty());
}

// The priority of a task its card is editing is refused in the table: the
// card comes forward instead.
TEST_F(MosswickCardTest, ThePriorityOfATaskItsCardEditsIsRefusedInTheTable)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t1")});
    ASSERT_EQ(browser()->editSelectedTasks(), 1);
    WABMosswickKeyNoteController *card = cardOf(QStringLiteral("t1"));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isEdited());
    const int before = shown(QStringLiteral("t1"))->priority().toInt();
    const int ownersBefore = ownerTask(QStringLiteral("t1"))->priority().toInt();
    ASSERT_NE(before, 1);
    EXPECT_FALSE(browser()->setPriorityOfTask(shown(QStringLiteral("t1")), 1));
    EXPECT_EQ(shown(QStringLiteral("t1"))->priority().toInt(), before);
    EXPECT_EQ(windows()->controllers().size(), 1);
    EXPECT_TRUE(card->isEdited());
    card->endEditing(false);
    // Once the card no longer edits it, the table changes it.
    EXPECT_TRUE(browser()->setPriorityOfTask(shown(QStringLiteral("t1")), 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerTask(QStringLiteral("t1"))->priority().toInt() != ownersBefore; }, kSharingWaitMs));
}

// Quitting asks the cards of the shown peer's tasks by name, as the program
// does: the controller's data model, its window controller, then whether
// every card may close. A card being edited keeps the quit waiting.
TEST_F(MosswickCardTest, QuittingFindsThePeersCardsByNameAndWaitsForAnEditedOne)
{
    ASSERT_TRUE(showOwner());
    select({QStringLiteral("t1")});
    browser()->openSelectedTasks();
    WABMosswickKeyNoteController *card = cardOf(QStringLiteral("t1"));
    ASSERT_NE(card, nullptr);
    QObject *model = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(client->controller.get(), "dataModel", Qt::DirectConnection,
                                          Q_RETURN_ARG(QObject *, model)));
    ASSERT_NE(model, nullptr);
    QObject *named = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(model, "windowController", Qt::DirectConnection, Q_RETURN_ARG(QObject *, named)));
    ASSERT_EQ(named, windows());

    ASSERT_TRUE(card->editTask());
    bool closed = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(named, "closeAllWindows", Qt::DirectConnection, Q_RETURN_ARG(bool, closed)));
    EXPECT_FALSE(closed) << "an edited card holds the quit";
    ASSERT_TRUE(card->endEditing(false));
    ASSERT_TRUE(QMetaObject::invokeMethod(named, "closeAllWindows", Qt::DirectConnection, Q_RETURN_ARG(bool, closed)));
    EXPECT_TRUE(closed);
}
