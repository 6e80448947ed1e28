// The tabs under the events pane's calendar (the pane shared with the task
// list): the remembered tab, tabs made on first display, and what the
// selection gives the shown tab.

#include "EventsModulePaneFixture.h"

#include "WABEventAttachmentController.h"
#include "WABEventInvitationController.h"
#include "WABEventLinksController.h"
#include "WABMetalButton.h"
#include "WABMetalOnOffButton.h"
#include "WABRecordTabsPane.h"
#include "WTKNMNavigationBar.h"
#include "WTKSplitView.h"

#include "RecordUriDrag.h"
#include "TabsPaneResizeCheck.h"
#include "WABLinkManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QAbstractScrollArea>
#include <QScopeGuard>

namespace {

using WABRecordTabs::Owner;

TEST(RecordTabs, SavedNamesPickTheirTab)
{
    const struct
    {
        const char *saved;
        bool present;
        WABRecordTabs::Tab tab;
    } rows[] = {
        {"Invit", true, WABRecordTabs::Invitations},
        {"Links", true, WABRecordTabs::Links},
        {"", false, WABRecordTabs::Links},
        {"Attachment", true, WABRecordTabs::Attachments},
        {"anything else", true, WABRecordTabs::Attachments},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.saved);
        EXPECT_EQ(WABRecordTabs::tabForSavedName(QString::fromLatin1(row.saved), row.present), row.tab);
    }
    for (WABRecordTabs::Tab tab : {WABRecordTabs::Links, WABRecordTabs::Attachments, WABRecordTabs::Invitations})
        EXPECT_EQ(WABRecordTabs::tabForSavedName(WABRecordTabs::savedName(tab), true), tab);
}

TEST(RecordTabs, WhatASelectionGivesTheTabs)
{
    const struct
    {
        const char *name;
        int count;
        bool occurrence;
        bool links;
        Owner owner;
        bool invitations;
    } rows[] = {
        {"none", 0, false, false, Owner::Nothing, false},
        {"one generated occurrence", 1, true, false, Owner::Source, false},
        {"one record", 1, false, true, Owner::Record, true},
        {"several", 3, false, true, Owner::Nothing, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const WABRecordTabs::Loads loads = WABRecordTabs::loadsFor(row.count, row.occurrence);
        EXPECT_EQ(loads.linksGetSelection, row.links);
        EXPECT_EQ(loads.owner, row.owner);
        EXPECT_EQ(loads.invitationsGetSelection, row.invitations);
    }
}

class EventsModuleTabsPane : public EventsModulePane
{
protected:
    void SetUp() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(tabKey);
        EventsModulePane::SetUp();
    }
    void TearDown() override
    {
        EventsModulePane::TearDown();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(tabKey);
    }

    void select(const QList<WBRKEvent *> &events)
    {
        QVariantList objects;
        for (WBRKEvent *event : events)
            objects << QVariant::fromValue<QObject *>(event);
        pane->setSelectedObjects(objects);
        pane->tabsPane()->delayedSelectionDidChange();
    }

    QList<platform::ManagedObject *> linkSources() const { return pane->linksController()->sourcesArray(); }

    const QString tabKey = QStringLiteral("3_EventTabIdentifier");
};

TEST_F(EventsModuleTabsPane, TabsAreMadeOnFirstDisplayAndTheShownOneFollowsTheSelection)
{
    WBRKEvent *dentist = add(QStringLiteral("Dentist"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    WBRKEvent *lunch = add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    WBRKEvent *source = addSeries(QStringLiteral("Standup"));
    ASSERT_TRUE(store()->saveToArchive());
    WBRKEvent *occurrence = occurrenceOn(source, 3);
    ASSERT_NE(occurrence, nullptr);
    ASSERT_EQ(occurrence->kind(), WBRKCalendarElement::Kind::Generated);
    pane->setContent({QVariant::fromValue<QObject *>(dentist), QVariant::fromValue<QObject *>(lunch),
                      QVariant::fromValue<QObject *>(occurrence)});

    // Nothing is made before the module is first shown; then the links
    // tab, as nothing was remembered.
    WABRecordTabsPane *tabs = pane->tabsPane();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->shownTab(), -1);
    EXPECT_EQ(pane->linksController(), nullptr);
    pane->startTabViews();
    EXPECT_EQ(tabs->shownTab(), WABRecordTabs::Links);
    ASSERT_NE(pane->linksController(), nullptr);
    EXPECT_EQ(pane->attachmentController(), nullptr);
    EXPECT_EQ(pane->invitationController(), nullptr);
    EXPECT_EQ(tabs->navigationBar()->highligthedButtonIndex(), WABRecordTabs::Links);

    select({dentist});
    EXPECT_EQ(linkSources(), QList<platform::ManagedObject *>{dentist});
    select({occurrence});
    EXPECT_TRUE(linkSources().isEmpty()) << "an occurrence's links are its source's";
    select({dentist, lunch});
    EXPECT_EQ(linkSources(), (QList<platform::ManagedObject *>{dentist, lunch}));

    // Showing the attachments remembers them and loads them at once; only
    // the shown tab follows the selection from then on.
    tabs->showTab(WABRecordTabs::Attachments);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(tabKey), QStringLiteral("Attachment"));
    ASSERT_NE(pane->attachmentController(), nullptr);
    EXPECT_EQ(pane->attachmentController()->ownerRecord(), nullptr) << "several events have no owner";
    select({lunch});
    EXPECT_EQ(pane->attachmentController()->ownerRecord(), lunch);
    EXPECT_EQ(linkSources(), (QList<platform::ManagedObject *>{dentist, lunch})) << "the hidden links tab kept";
    select({occurrence});
    EXPECT_EQ(pane->attachmentController()->ownerRecord(), source);

    // Nothing selected clears every tab made so far.
    select({});
    EXPECT_EQ(pane->attachmentController()->ownerRecord(), nullptr);
    EXPECT_TRUE(linkSources().isEmpty());

    tabs->showTab(WABRecordTabs::Invitations);
    ASSERT_NE(pane->invitationController(), nullptr);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(tabKey), QStringLiteral("Invit"));
    // Starting again changes nothing.
    pane->startTabViews();
    EXPECT_EQ(tabs->shownTab(), WABRecordTabs::Invitations);
}

// A save of the events loads the selection into the shown tab again: an
// invitation of the selection answered elsewhere (its card, the details
// pane) leaves the invitations tab.
TEST_F(EventsModuleTabsPane, ASaveOfTheEventsLoadsTheSelectionIntoTheTabAgain)
{
    WBRKEvent *first = add(QStringLiteral("first"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    WBRKEvent *second = add(QStringLiteral("second"), QDateTime(QDate(2026, 3, 2), QTime(11, 0)));
    for (WBRKEvent *event : {first, second})
        event->setIsInvitation(true);
    ASSERT_TRUE(store()->saveToArchive());
    pane->setContent({QVariant::fromValue<QObject *>(first), QVariant::fromValue<QObject *>(second)});
    pane->startTabViews();
    pane->tabsPane()->showTab(WABRecordTabs::Invitations);
    ASSERT_NE(pane->invitationController(), nullptr);
    select({first, second});
    const auto rows = [this] {
        QStringList titles;
        for (WBRKEvent *event : pane->invitationController()->events())
            titles << event->summary();
        titles.sort();
        return titles;
    };
    EXPECT_EVENTUALLY_EQ(rows(), (QStringList{"first", "second"}));

    first->setIsAnswered(true);
    ASSERT_TRUE(store()->saveToArchive());
    EXPECT_EVENTUALLY_EQ(rows(), QStringList{"second"});
}

// With the remove button shown, the list's delayed selection update
// enables it for one or several events and disables it for none.
TEST_F(EventsModuleTabsPane, TheRemoveButtonFollowsTheSelection)
{
    const QString removeKey = QStringLiteral("3.8_RemoveButtonEnabled");
    platform::UserDefaults::standardUserDefaults().setBool(true, removeKey);
    pane.reset();
    pane = std::make_unique<WABEventLocalController>(model.get());
    pane->applicationIsStarting();
    settle();
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(removeKey);
    windows()->setLocalPane(pane.get());
    ASSERT_NE(pane->removeButton(), nullptr);
    EXPECT_FALSE(pane->removeButton()->isEnabled());

    WBRKEvent *dentist = add(QStringLiteral("Dentist"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    WBRKEvent *lunch = add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    pane->setContent({QVariant::fromValue<QObject *>(dentist), QVariant::fromValue<QObject *>(lunch)});
    pane->startTabViews();
    const struct
    {
        const char *name;
        QList<WBRKEvent *> selected;
        bool enabled;
    } rows[] = {{"one", {dentist}, true}, {"several", {dentist, lunch}, true}, {"none", {}, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        select(row.selected);
        EXPECT_EQ(pane->removeButton()->isEnabled(), row.enabled);
    }
    // The list's own selection change reaches the button a moment later.
    QVariantList one{QVariant::fromValue<QObject *>(lunch)};
    pane->setSelectedObjects(one);
    EXPECT_EVENTUALLY(pane->removeButton()->isEnabled());
}

TEST_F(EventsModuleTabsPane, TheRememberedTabShowsFirstAndTheButtonHidesThePane)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("Invit"), tabKey);
    auto second = std::make_unique<WABEventLocalController>(model.get());
    second->applicationIsStarting();
    second->startTabViews();
    EXPECT_EQ(second->tabsPane()->shownTab(), WABRecordTabs::Invitations);
    EXPECT_NE(second->invitationController(), nullptr);
    EXPECT_EQ(second->linksController(), nullptr);

    WABRecordTabsPane *tabs = second->tabsPane();
    QWidget *view = second->mainView();
    view->resize(900, 600);
    view->show();
    settle();
    ASSERT_TRUE(tabs->areTabsShown());
    ASSERT_NE(tabs->showTabsButton(), nullptr);
    EXPECT_TRUE(tabs->showTabsButton()->state());
    tabs->showTabsButton()->click();
    EXPECT_EVENTUALLY(!tabs->areTabsShown());
    EXPECT_FALSE(tabs->showTabsButton()->state());
    tabs->showTabsButton()->click();
    EXPECT_EVENTUALLY(tabs->areTabsShown());
    EXPECT_TRUE(tabs->showTabsButton()->state());
    second.reset();
}

TEST_F(EventsModuleTabsPane, RenderedPaneShowsTheTabBarAboveTheLinks)
{
    WBRKEvent *dentist = add(QStringLiteral("Dentist"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    pane->setContent({QVariant::fromValue<QObject *>(dentist)});
    QWidget *view = pane->mainView();
    view->resize(900, 600);
    view->show();
    pane->startTabViews();
    select({dentist});
    settle();
    WABRecordTabsPane *tabs = pane->tabsPane();
    ASSERT_GT(tabs->height(), 100);
    const QImage image = galleryGrab(*view);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-pane-lower-tabs"), image));
    // The bar's highlighted first tab is drawn darker than the plain ones.
    const QImage bar = galleryGrab(*tabs->navigationBar());
    ASSERT_FALSE(bar.isNull());
    const int third = bar.width() / 3;
    EXPECT_NE(bar.pixelColor(third / 2, 3), bar.pixelColor(third + third / 2, 3));
}

// The link marks of the list and the calendars are read as they are drawn:
// a link made or removed in the links tab draws the pane's views again, so
// the mark of the event comes or goes at once.
TEST_F(EventsModuleTabsPane, ALinkMadeOrRemovedInTheLinksTabRedrawsThePanesViews)
{
    WBRKEvent *dentist = add(QStringLiteral("Dentist"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    WBRKTodoManager tasks{QString(), WBRKOccurrenceWindows::none()};
    auto *task = tasks.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    tasks.managedObjectContext()->assignObjectToPersistentStore(task, tasks.primaryStore());
    task->setSummary(QStringLiteral("Book the taxi"));
    task->setUniqueId(QStringLiteral("T-TAXI"));
    ASSERT_TRUE(tasks.saveToArchive());
    WABLinkManager::RecordContexts contexts;
    contexts.events = store()->managedObjectContext();
    contexts.tasks = tasks.managedObjectContext();
    WABLinkManager links(dir.filePath(QStringLiteral("Links.coredata")), contexts);
    platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [&links] { return &links; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventLocalController"), [this] { return pane.get(); });
    const auto restore = qScopeGuard([] {
        platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"),
                                               [] { return WABLinkManager::sharedInstance(); });
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventLocalController"));
    });

    QWidget *main = pane->mainView();
    main->resize(900, 600);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    pane->startTabViews();
    select({dentist});
    ASSERT_EQ(linkSources(), QList<platform::ManagedObject *>{dentist});
    QWidget *list = pane->shownList();
    ASSERT_NE(list, nullptr);
    if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(list))
        list = scrolled->viewport();
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    list->installEventFilter(&counter);
    settle();

    counter.paints = 0;
    ASSERT_TRUE(pane->linksController()->acceptDrop(recordUriDrag(QStringLiteral("WABURITask"), {task}).get()));
    EXPECT_TRUE(links.objectsLinkedToObject(dentist).contains(task));
    EXPECT_EVENTUALLY(counter.paints > 0);

    settle();
    counter.paints = 0;
    pane->linksController()->linksTableView()->item(0)->setSelected(true);
    pane->linksController()->removeLinkActivated();
    EXPECT_TRUE(links.objectsLinkedToObject(dentist).isEmpty());
    EXPECT_EVENTUALLY(counter.paints > 0);
    main->hide();
}

} // namespace

// The lower tabs' height is kept at quit and comes back at the next start:
// hidden stays hidden (150 points when shown again), a height that leaves
// less than 100 points of the window comes back as 150.
TEST_F(EventsModuleTabsPane, TheTabsHeightIsKeptAcrossStarts)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = WABEventLocalController::lowerTabsHeightKey;
    const struct {
        double stored;
        bool shown;
        int height;
        double length;
    } cases[] = {
        {0, false, 0, 150},
        {220, true, 220, 220},
        // Too high for the window: shown at 150, and shown again at 150
        // after a collapse, not at the height that did not fit.
        {560, true, 150, 150},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        defaults.setDouble(c.stored, key);
        auto list = std::make_unique<WABEventLocalController>(model.get());
        list->applicationIsStarting();
        QWidget *view = list->mainView();
        view->resize(900, 600);
        view->show();
        settle();
        list->restoreLowerTabs();
        settle();
        WABRecordTabsPane *tabs = list->tabsPane();
        // A pane left closed closes a moment after the layout is made.
        EXPECT_EVENTUALLY_EQ(tabs->areTabsShown(), c.shown);
        EXPECT_EQ(tabs->showTabsButton()->state(), c.shown);
        auto *split = qobject_cast<WTKSplitView *>(tabs->parentWidget());
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->sizes().value(1), c.height);
        EXPECT_EQ(split->splitterLength(), c.length);
        // Quitting keeps the height shown.
        list->applicationIsTerminating();
        EXPECT_EQ(defaults.doubleForKey(key), double(c.height));
        list.reset();
    }
    defaults.removeObjectForKey(key);
}

TEST(RecordTabs, TheDividerKeepsTheListAndSnapsTheTabsShut)
{
    const struct {
        int proposed, expected;
    } cases[] = {{100, 230}, {230, 230}, {300, 300}, {450, 450}, {451, 600}, {590, 600}};
    for (const auto &c : cases)
        EXPECT_EQ(WABRecordTabs::constrainedDivider(c.proposed, 600, 230, 150), c.expected) << c.proposed;
}

// Dragging the divider above the events' lower tabs: the list keeps 230
// points, and near the bottom the tabs collapse with their button off.
TEST_F(EventsModuleTabsPane, DraggingTheDividerKeepsTheListAndSnapsTheTabsShut)
{
    QWidget *view = pane->mainView();
    view->resize(900, 700);
    view->show();
    settle();
    WABRecordTabsPane *tabs = pane->tabsPane();
    auto *split = qobject_cast<WTKSplitView *>(tabs->parentWidget());
    ASSERT_NE(split, nullptr);
    const int total = split->sizes().value(0) + split->sizes().value(1);
    ASSERT_GT(total, 450);
    split->setSizes({100, total - 100});
    Q_EMIT split->splitterMoved(100, 1);
    EXPECT_EQ(split->sizes().value(0), 230);
    EXPECT_TRUE(tabs->areTabsShown());
    split->setSizes({total - 100, 100});
    Q_EMIT split->splitterMoved(total - 100, 1);
    EXPECT_FALSE(tabs->areTabsShown());
    EXPECT_FALSE(tabs->showTabsButton()->state());
    // The button brings them back.
    tabs->showTabsButton()->click();
    EXPECT_EVENTUALLY(tabs->areTabsShown());
}

// While the main window is resized the divider above the lower tabs holds
// still; after it the calendar keeps 200 points.
TEST_F(EventsModuleTabsPane, AWindowResizeHoldsTheDividerAndLeavesTheCalendar200Points)
{
    QWidget *view = pane->mainView();
    view->resize(900, 700);
    view->show();
    settle();
    expectResizeHoldsTheDividerAndKeeps200Points(pane.get(), qobject_cast<WTKSplitView *>(pane->tabsPane()->parentWidget()));
}
