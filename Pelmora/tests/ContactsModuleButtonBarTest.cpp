// The contact list's button bar (add, remove, actions, the related panes'
// show/hide), the divider over the related panes, the map drawn again after
// they were resized, and which menu items the contacts module enables.

#include "ContactsModuleFixture.h"

#include "WABAddressBookArtwork.h"
#include "WABContactButtonBar.h"
#include "WABContactController.h"
#include "WABContactLocalWindowController.h"
#include "WABContactListLayout.h"
#include "WABContactRelatedTabs.h"
#include "WABGroupTree.h"
#include "WABKContactPrintController.h"
#include "WABSmartGroup.h"

#include "MapController.h"
#include "MapPluginProtocol.h"
#include "WABMetalButton.h"
#include "WABMetalOnOffButton.h"
#include "WABMetalToggleButton.h"
#include "WABNMGroupView.h"
#include "WTKPopUpButton.h"
#include "WTKSplitView.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"

#include <QPushButton>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QAtomicInt>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

namespace {

using platform::defaults;

const QString removeKey = QStringLiteral("3.8_RemoveButtonEnabled");

// A map engine that answers with pages and only counts the requests it gets.
class CountingMapEngine : public QObject, public MapPluginProtocol
{
    Q_OBJECT
    Q_INTERFACES(MapPluginProtocol)
public:
    QString name() const override { return QStringLiteral("Counting"); }
    void setName(const QString &) override {}
    int searchMode() const override { return 1; }
    bool shouldContinue() const override { return false; }
    void setShouldContinue(bool) override {}
    bool useCache() const override { return false; }
    void setUseCache(bool) override {}
    bool shouldGetAllMaps() const override { return false; }
    void setShouldGetAllMaps(bool) override {}
    void mapImageWithParameter(const QVariantMap &) override { requests.ref(); }
    void mapNeighborsWithParameter(const QVariantMap &) override { requests.ref(); }
    void reportError(const QString &, const QString &, const QVariantMap &) override {}
    QWidget *specificView() const override { return nullptr; }
    int maxZoomValue() const override { return 0; }
    int minZoomValue() const override { return 0; }
    int defaultZoomValue() const override { return 0; }
    QAtomicInt requests;
};

// A contact source of a plug-in: validates every item, has no group outline.
class PluginSource : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    bool validateMenuItem(QAction *) { return true; }
};

// One home address, which the map pane shows.
void giveAnAddress(const WCKPersonPtr &person)
{
    platform::ABMutableMultiValue addresses;
    addresses.addValue(QVariantMap{{platform::kABAddressStreetKey, QStringLiteral("1 Main Street")},
                                   {platform::kABAddressCityKey, QStringLiteral("Springfield")}},
                       platform::kABHomeLabel);
    person->setValueForProperty(addresses.toVariant(), platform::kABAddressProperty);
}

QAction *itemFor(QObject *owner, const char *selector)
{
    auto *item = new QAction(QString::fromLatin1(selector), owner);
    platform::ResponderChain::bindAction(item, selector);
    return item;
}

// The list shown in a window of a given size, its related panes built.
QWidget *showList(WABAddressBookController &book, QSize size = {900, 640})
{
    QWidget *display = book.displayView();
    display->resize(size);
    display->show();
    book.startTabViews();
    QApplication::processEvents();
    return display;
}

} // namespace

// The buttons of the list name what they do.
TEST_F(ContactsModuleTest, TheListsButtonsTellWhatTheyDo)
{
    WABAddressBookController &list = startList();
    const struct
    {
        const char *name;
        const char *toolTip;
    } buttons[] = {
        {"WABContactTableButton", "Table View"},
        {"WABContactCoverButton", "Cover Flow View"},
        {"WABHideDetailsButton", "Show/Hide Details View"},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        auto *button = list.displayView()->findChild<QAbstractButton *>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.toolTip));
    }
}

// The list's titled pane names the source shown; the table and cover
// toggles sit at the left of its title row and behave like radio buttons
// (the one shown is on and locked), the details toggle at its right.
TEST_F(ContactsModuleTest, TheListsTitleRowNamesTheSourceAndHoldsTheToggles)
{
    WABAddressBookController &list = startList();
    QWidget *display = showList(list);
    auto *pane = display->findChild<WABNMGroupView *>(QStringLiteral("WABContactListGroupView"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->title(), QStringLiteral("Contacts - All contacts"));
    auto *table = pane->findChild<WABMetalToggleButton *>(QStringLiteral("WABContactTableButton"));
    auto *cover = pane->findChild<WABMetalToggleButton *>(QStringLiteral("WABContactCoverButton"));
    auto *details = pane->findChild<QAbstractButton *>(QStringLiteral("WABHideDetailsButton"));
    ASSERT_TRUE(table && cover && details);
    // Left to right in the title row, the details toggle at its right end.
    EXPECT_EQ(table->geometry(), QRect(0, 0, 17, 16));
    EXPECT_EQ(cover->geometry(), QRect(17, 0, 17, 16));
    EXPECT_EQ(details->geometry().right(), pane->width() - 1);
    EXPECT_LE(details->geometry().bottom(), 16);

    const struct
    {
        const char *step;
        WABMetalToggleButton *click;
        bool covers;
    } steps[] = {
        {"the table shown is locked", table, false},
        {"the covers chosen", cover, true},
        {"the covers shown are locked", cover, true},
        {"back to the table", table, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        QTest::mouseClick(step.click, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(list.isCoverFlowShown(), step.covers);
        EXPECT_EQ(table->isChecked(), !step.covers);
        EXPECT_EQ(cover->isChecked(), step.covers);
        EXPECT_EQ(table->isMouseDownLocked(), !step.covers);
        EXPECT_EQ(cover->isMouseDownLocked(), step.covers);
    }

    // Another source renames the pane.
    auto node = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), QStringLiteral("Team")}});
    list.updateDisplayViewWithItem(node, false);
    EXPECT_EQ(pane->title(), QStringLiteral("Contacts - Team"));
}

TEST_F(ContactsModuleTest, TheRemoveButtonExistsOnlyWhenAskedAndFollowsTheSelection)
{
    const auto cleanup = qScopeGuard([] { defaults().removeObjectForKey(removeKey); });
    defaults().setBool(false, removeKey);
    {
        WABAddressBookController &book = startList();
        EXPECT_EQ(book.removeContactButton(), nullptr);
        ASSERT_NE(book.addContactButton(), nullptr);
        // Selecting rows finds no button to enable.
        book.selectContacts({person(carol)});
        clock.advance(300);
        EXPECT_EQ(book.displayView()->findChild<WABMetalButton *>(QStringLiteral("WABRemoveContactButton")), nullptr);
    }

    defaults().setBool(true, removeKey);
    WABAddressBookController &book = startList();
    WABMetalButton *remove = book.removeContactButton();
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled()) << "nothing is selected at first";
    book.selectContacts({person(carol)});
    EXPECT_TRUE(remove->isEnabled()) << "a chosen row can be removed before the delayed update";
    book.selectContacts({});
    EXPECT_TRUE(remove->isEnabled()) << "the delayed update has not run yet";
    clock.advance(300);
    EXPECT_FALSE(remove->isEnabled());

    // In All contacts the button deletes the selected contact at once.
    const QString carolId = person(carol)->uniqueId();
    book.selectContacts({person(carol)});
    QWidget *display = showList(book);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleButtonBar"), galleryGrab(*display)));
    remove->click();
    EXPECT_EQ(store->recordForUniqueId(carolId), nullptr);
}

TEST_F(ContactsModuleTest, TheAddAndRemoveButtonsFollowTheNodeShownAndTheActionsButtonOpensTheListsMenu)
{
    const auto cleanup = qScopeGuard([] { defaults().removeObjectForKey(removeKey); });
    defaults().setBool(true, removeKey);
    WABAddressBookController &book = startList();
    book.groupView();
    WABMetalButton *add = book.addContactButton();
    QAbstractButton *addGroup = book.groups()->addGroupButton();
    QAbstractButton *removeGroup = book.groups()->removeGroupButton();
    ASSERT_TRUE(add && addGroup && removeGroup);
    EXPECT_TRUE(add->isEnabled()) << "the list starts on All contacts";
    const WFKNodePtr all = book.groups()->ABNode();
    book.groups()->showImportNode(2);
    const struct
    {
        const char *what;
        WFKNodePtr node;
        bool addContact, addGroup, removeGroup;
    } cases[] = {
        {"a group", book.groups()->findNodeForUid(work->uniqueId()), true, true, true},
        {"Last Import", book.groups()->importNode(), false, false, true},
        {"a category", WABSmartGroup::nodeWithData({{"UID", "0"}, {"Name", "No Category"}}), false, false, false},
        {"a smart group", WABSmartTigerGroup::nodeWithData({{"UID", smart->uniqueId()}, {"Name", "Mar*"}}), false,
         false, true},
        {"a project", WABSmartProjectGroup::nodeWithData({{"UID", "p1"}, {"Name", "Launch"}}), false, false, false},
        {"All contacts", all, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.node);
        book.updateDisplayViewWithItem(c.node);
        EXPECT_EQ(add->isEnabled(), c.addContact);
        EXPECT_EQ(addGroup->isEnabled(), c.addGroup);
        EXPECT_EQ(removeGroup->isEnabled(), c.removeGroup);
    }
    // On All contacts "-" only beeps: nothing is asked, no group goes.
    const qsizetype groupsBefore = store->groups().size();
    int asked = 0;
    platform::Alert::setResponder([&asked](const platform::AlertRequest &) {
        ++asked;
        return platform::AlertAnswer{0, false};
    });
    removeGroup->click();
    platform::Alert::setResponder({});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(store->groups().size(), groupsBefore);
    // The add button opens a new contact for editing, as the menu's New Contact does.
    WABContactLocalWindowController *windows = WABContactLocalWindowController::sharedInstance();
    const QStringList before = windows->openContactIds();
    add->click();
    EXPECT_EQ(windows->openContactIds().size(), before.size() + 1);
    windows->forceClosingAllWindows();
    // The actions pop-up shows the list's own context menu.
    WTKPopUpButton *actions = book.actionsContactButton();
    ASSERT_NE(actions, nullptr);
    const std::optional<QMenu *> menu = book.tableViewMenuForTableColumn(book.contactTableView(), 0, 0);
    ASSERT_TRUE(menu && *menu);
    EXPECT_EQ(actions->QPushButton::menu(), *menu);
}

TEST_F(ContactsModuleTest, AddAndDeleteCommandsDoNothingWhileTheirBarButtonIsOff)
{
    const auto cleanup = qScopeGuard([] { defaults().removeObjectForKey(removeKey); });
    defaults().setBool(true, removeKey);
    WABAddressBookController &book = startList();
    book.groupView();
    book.groups()->showImportNode(2);
    WABContactLocalWindowController *windows = WABContactLocalWindowController::sharedInstance();
    // "New Card" reaches addContact: from the menu whatever the node shown.
    const struct
    {
        const char *what;
        WFKNodePtr node;
        int newWindows;
    } cases[] = {
        {"a category: \"+\" is off", WABSmartGroup::nodeWithData({{"UID", "0"}, {"Name", "No Category"}}), 0},
        {"Last Import: \"+\" is off", book.groups()->importNode(), 0},
        {"All contacts: \"+\" is on", book.groups()->ABNode(), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.node);
        book.updateDisplayViewWithItem(c.node);
        const qsizetype before = windows->openContactIds().size();
        book.addContact(nullptr);
        EXPECT_EQ(windows->openContactIds().size(), before + c.newWindows);
        windows->forceClosingAllWindows();
    }

    // Asked by name with no contact, the list opens a new empty card.
    const qsizetype open = windows->openContactIds().size();
    book.addContactWithContact(nullptr);
    EXPECT_EQ(windows->openContactIds().size(), open + 1);
    windows->forceClosingAllWindows();

    // "-" switched off with a contact still selected: the delete key and the
    // menu delete nothing; switched on, they delete.
    const QString carolId = person(carol)->uniqueId();
    book.selectContacts({person(carol)});
    WABMetalButton *remove = book.removeContactButton();
    ASSERT_NE(remove, nullptr);
    // Asked, the deletion is confirmed.
    int questions = 0;
    platform::Alert::setResponder([&questions](const platform::AlertRequest &) {
        ++questions;
        return platform::AlertAnswer{0, false};
    });
    const auto answered = qScopeGuard([] { platform::Alert::setResponder({}); });
    remove->setEnabled(false);
    book.delete_(nullptr);
    EXPECT_NE(store->recordForUniqueId(carolId), nullptr);
    EXPECT_EQ(questions, 0);
    remove->setEnabled(true);
    book.delete_(nullptr);
    EXPECT_EQ(store->recordForUniqueId(carolId), nullptr);
}

TEST_F(ContactsModuleTest, ModifierKeysChooseWhatTheGroupPlusButtonAdds)
{
    WABAddressBookController &book = startList();
    book.groupView();
    WABAddressBookGroupController *groups = book.groups();
    QAbstractButton *add = groups->addGroupButton();
    ASSERT_NE(add, nullptr);
    book.updateDisplayViewWithItem(groups->ABNode());
    ASSERT_TRUE(add->isEnabled());
    book.selectContacts({person(carol)});
    using Kind = WABAddressBookGroupController::AddKind;
    const struct
    {
        const char *what;
        Qt::KeyboardModifiers keys;
        Kind kind;
        const char *toolTip;
        const char *image;
        QSet<QString> highlighted;
    } cases[] = {
        {"Option: a smart group; carol's group drawn", Qt::AltModifier, Kind::SmartGroup, "Add Smart Group",
         "SmartMetal", {work->uniqueId()}},
        {"Option and Shift: an enterprise group", Qt::AltModifier | Qt::ShiftModifier, Kind::EnterpriseGroup,
         "Add Enterprise Group", "EnterpriseMetal", {}},
        {"released: a group", Qt::NoModifier, Kind::Group, "Add Group", "AddMetal", {}},
    };
    auto *metal = qobject_cast<WABMetalButton *>(add);
    ASSERT_NE(metal, nullptr);
    // The three faces of "+", each normal, pressed and disabled, for the gallery.
    QImage faces(3 * 30, 3 * 24, QImage::Format_ARGB32_Premultiplied);
    faces.fill(QColor(226, 226, 226));
    QPainter sheet(&faces);
    for (int row = 0; row < 3; ++row) {
        const auto &c = cases[row];
        SCOPED_TRACE(c.what);
        groups->alternateKeyPressed(c.keys);
        EXPECT_EQ(groups->addButtonKind(), c.kind);
        EXPECT_EQ(add->toolTip(), QString::fromLatin1(c.toolTip));
        EXPECT_EQ(groups->highlightedContactGroups(), c.highlighted);
        const QImage expected = WABAddressBookArtwork::image(QString::fromLatin1(c.image));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(metal->image(), expected);
        for (int state = 0; state < 3; ++state) {
            metal->setDown(state == 1);
            metal->setEnabled(state != 2);
            sheet.drawImage(state * 30 + 3, row * 24 + 2, galleryGrab(*metal));
        }
        metal->setDown(false);
        metal->setEnabled(true);
    }
    sheet.end();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsGroupPlusButtonFaces"), faces));
    // The three faces differ where the glyph is drawn.
    EXPECT_NE(faces.copy(0, 0, 30, 24), faces.copy(0, 24, 30, 24));
    EXPECT_NE(faces.copy(0, 24, 30, 24), faces.copy(0, 48, 30, 24));
    // Adding a smart group puts "+" back to plain groups.
    groups->alternateKeyPressed(Qt::AltModifier);
    ASSERT_EQ(groups->addButtonKind(), Kind::SmartGroup);
    add->click();
    EXPECT_EQ(groups->addButtonKind(), Kind::Group);
    EXPECT_EQ(metal->image(), WABAddressBookArtwork::image(QStringLiteral("AddMetal")));
    EXPECT_EQ(add->toolTip(), QStringLiteral("Add Group"));
    groups->smartPanelClosedWithData(QVariant());
    // While "+" is disabled the keys change nothing.
    book.updateDisplayViewWithItem(WABSmartGroup::nodeWithData({{"UID", "0"}, {"Name", "No Category"}}));
    ASSERT_FALSE(add->isEnabled());
    groups->alternateKeyPressed(Qt::AltModifier);
    EXPECT_EQ(groups->addButtonKind(), Kind::Group);
}

TEST_F(ContactsModuleTest, AGroupAskedToBeShownAgainIsShownWithItsMembers)
{
    WABAddressBookController &book = startList();
    book.groupView();
    const QString redisplay = QStringLiteral("WABAddressBookGroupControllerRedisplayGroupNotification");
    const struct
    {
        const char *what;
        QVariantMap userInfo;
        QString shownUid;
        QStringList listed;
    } cases[] = {
        {"a group", {{"selectedGroupNodeUid", work->uniqueId()}}, work->uniqueId(),
         {"Alice Martin", "Carol Durand"}},
        {"no user info: nothing changes", {}, work->uniqueId(), {"Alice Martin", "Carol Durand"}},
        {"a group no longer there: All contacts", {{"selectedGroupNodeUid", "gone"}}, QString(),
         {"Alice Martin", "Bob marchand", "Carol Durand", "Dave Petit", "Ève Lefèvre"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::NotificationCenter::defaultCenter().postNotification(redisplay, nullptr, {}, c.userInfo);
        EXPECT_EQ(book.groups()->selectedGroupUID(), c.shownUid);
        EXPECT_EQ(shown(), c.listed);
    }
}

TEST_F(ContactsModuleTest, TheShowTabsButtonClosesAndReopensThePanesWhichCatchUpWithTheSelection)
{
    giveAnAddress(person(carol));
    ASSERT_TRUE(store->save());
    WABAddressBookController &book = startList();
    showList(book);
    book.mapsButtonActivated();
    MapController *map = book.contactMapController();
    ASSERT_NE(map, nullptr);
    // The map's actions sit in the bars' actions pull-down.
    auto *actions = map->mapView()->findChild<QPushButton *>(QStringLiteral("WABContactMapActions"));
    ASSERT_NE(actions, nullptr);
    ASSERT_NE(actions->menu(), nullptr);
    QStringList mapActions;
    for (const QAction *item : actions->menu()->actions())
        mapActions << item->text();
    EXPECT_TRUE(mapActions.contains(QStringLiteral("Save Map"))) << mapActions.join(u'|').toStdString();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleMapPane"), galleryGrab(*book.displayView())));
    WTKSplitView *split = book.horizSplitView();
    WABMetalOnOffButton *button = book.showTabsButton();
    ASSERT_TRUE(split && button);
    ASSERT_EQ(split->count(), 2);
    ASSERT_TRUE(book.tabsAreDisplayed());
    EXPECT_TRUE(button->state());
    // The bar draws its background over the open panes, none on the window's edge.
    auto *bar = book.displayView()->findChild<WABContactButtonBar *>(QStringLiteral("WABContactButtonBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->drawsBackground());
    split->setSizes({400, 180});
    const int height = split->sizes().value(1);
    ASSERT_GT(height, 0);

    button->click();
    EXPECT_TRUE(book.tabsAreDisplayed()) << "the panes close a moment after the click";
    clock.advance(100);
    EXPECT_FALSE(book.tabsAreDisplayed());
    EXPECT_EQ(split->sizes().value(1), 0);
    EXPECT_FALSE(button->state());
    EXPECT_FALSE(bar->drawsBackground());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleRelatedPanesClosed"), galleryGrab(*book.displayView())));

    // A contact chosen while they are closed does not reach them.
    book.selectContacts({person(carol)});
    book.delayedTableViewSelectionDidChange();
    EXPECT_EQ(map->addressCount(), 0);

    button->click();
    clock.advance(100);
    EXPECT_TRUE(book.tabsAreDisplayed());
    EXPECT_TRUE(button->state());
    EXPECT_TRUE(bar->drawsBackground());
    // They come back at the height they had (the animation's steps round).
    EXPECT_NEAR(split->sizes().value(1), height, 4);
    EXPECT_EQ(map->addressCount(), 1) << "reopened, they show the selection at once";

    // Closed at quit, they start closed.
    button->click();
    clock.advance(100);
    book.applicationIsTerminating();
    EXPECT_EQ(defaults().doubleForKey(QString::fromLatin1(WABContactListLayout::relatedPanesKey)), 0.0);
    WABAddressBookController &next = startList();
    showList(next);
    EXPECT_FALSE(next.tabsAreDisplayed());
    EXPECT_FALSE(next.showTabsButton()->state());
    EXPECT_EQ(next.horizSplitView()->sizes().value(1), 0);
    auto *nextBar = next.displayView()->findChild<WABContactButtonBar *>(QStringLiteral("WABContactButtonBar"));
    ASSERT_NE(nextBar, nullptr);
    EXPECT_FALSE(nextBar->drawsBackground());
    defaults().removeObjectForKey(WABContactRelatedTabs::tabKey);
}

TEST_F(ContactsModuleTest, TheDividerKeepsTheListAtLeast200HighAndClosesThePanesNearTheBottom)
{
    struct Case
    {
        int proposed, total, expected;
    };
    for (const Case c : {Case{150, 600, 200}, Case{200, 600, 200}, Case{300, 600, 300}, Case{450, 600, 450},
                         Case{451, 600, 600}, Case{250, 300, 300}})
        EXPECT_EQ(WABContactListLayout::constrainedListHeight(c.proposed, c.total), c.expected)
            << c.proposed << " of " << c.total;

    WABAddressBookController &book = startList();
    showList(book);
    WTKSplitView *split = book.horizSplitView();
    ASSERT_EQ(split->count(), 2);
    const int total = split->sizes().value(0) + split->sizes().value(1);
    ASSERT_GT(total, 400);
    // A drag to 150 stops at 200.
    split->setSizes({150, total - 150});
    Q_EMIT split->splitterMoved(150, 1);
    EXPECT_EQ(split->sizes().value(0), 200);
    // Within 150 points of the bottom the panes are pushed closed, and
    // stay closed when the drag ends there.
    split->setSizes({total - 100, 100});
    Q_EMIT split->splitterMoved(total - 100, 1);
    EXPECT_EQ(split->sizes().value(1), 0);
    split->handleDragEnded();
    EXPECT_FALSE(book.tabsAreDisplayed());
    EXPECT_FALSE(book.showTabsButton()->state());
    // Their button brings them back.
    book.showHideTabsActivated(nullptr);
    clock.advance(100);
    EXPECT_TRUE(book.tabsAreDisplayed());
    EXPECT_GT(split->sizes().value(1), 0);
}

TEST_F(ContactsModuleTest, TheMapIsDrawnAgainAfterItsPanesWereResized)
{
    giveAnAddress(person(carol));
    ASSERT_TRUE(store->save());
    using Step = std::function<void(WABAddressBookController &)>;
    const Step nothing = [](WABAddressBookController &) {};
    const Step dragEnds = [](WABAddressBookController &book) { book.horizSplitView()->handleDragEnded(); };
    const auto windowResized = [this](int settleMs) {
        return [this, settleMs](WABAddressBookController &book) {
            QWidget *display = book.displayView();
            display->resize(display->width() + 40, display->height() + 30);
            clock.advance(settleMs);
        };
    };
    const struct
    {
        const char *what;
        Step prepare, trigger;
        bool redrawn;
    } cases[] = {
        {"the divider dragged", nothing, dragEnds, true},
        {"the window resized, its size settled", nothing, windowResized(300), true},
        {"the window still resizing", nothing, windowResized(100), false},
        {"another pane shown", [](WABAddressBookController &book) { book.filesButtonActivated(); }, dragEnds, false},
        {"the panes closed",
         [this](WABAddressBookController &book) {
             book.showHideTabsActivated(nullptr);
             clock.advance(100);
         },
         windowResized(300), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CountingMapEngine engine;
        // The engine outlives the map, whatever the case ends with.
        const auto mapFirst = qScopeGuard([this] { list.reset(); });
        WABAddressBookController &book = startList();
        showList(book);
        book.mapsButtonActivated();
        MapController *map = book.contactMapController();
        ASSERT_NE(map, nullptr);
        book.selectContacts({person(carol)});
        book.delayedTableViewSelectionDidChange();
        ASSERT_EQ(map->addressCount(), 1);
        // The engine comes after the address is shown: nothing was asked of it.
        map->addEngine(&engine);
        map->setSelectedPlugIn(&engine);
        c.prepare(book);
        ASSERT_FALSE(map->isSearching());
        c.trigger(book);
        EXPECT_EQ(map->isSearching(), c.redrawn);
        if (c.redrawn) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return engine.requests.loadAcquire() == 1; }));
        }
    }
}

TEST_F(ContactsModuleTest, TheModuleEnablesItemsByTheSourceShown)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"),
                                           [] { return WABAddressBookController::sharedInstance(); });
    PluginSource plugin;
    platform::ClassRegistry::registerClass(QStringLiteral("PluginSource"), [&plugin] { return &plugin; });
    const auto cleanup = qScopeGuard([] {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookController"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("PluginSource"));
    });
    WABAddressBookController *local = WABAddressBookController::sharedInstance();
    local->setDelayedCalls(&clock);
    local->displayView();
    local->applicationIsStarting();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !local->isSorting(); }));
    WABContactController module;
    QObject owner;
    WABContactPluginController *sources = WABContactPluginController::sharedInstance();
    sources->pluginView(); // the outline keeps the selection
    const WFKNodePtr pluginNode = WFKNode::treeNodeWithData(
        QVariantMap{{QStringLiteral("Name"), QStringLiteral("Shared")}, {QStringLiteral("Controller"), QStringLiteral("PluginSource")}});
    const WFKNodePtr smartNode = WABSmartTigerGroup::nodeWithData({{"UID", smart->uniqueId()}, {"Name", "Mar*"}});

    enum Shown { LocalAll, LocalSmart, Plugin, NoSource };
    const struct
    {
        const char *selector;
        Shown shown;
        bool enabled;
    } cases[] = {
        {"newCardMenuItemActivated:", LocalAll, true},
        {"newCardMenuItemActivated:", LocalSmart, false}, // the group outline's answer
        {"deleteGroupMenuItemActivated:", LocalSmart, true}, // a smart group can be deleted
        {"newCardMenuItemActivated:", Plugin, false},        // no group outline
        {"newTaskMenuItemActivated:", LocalAll, true},
        {"newTaskMenuItemActivated:", Plugin, false},         // only the local address book itself
        {"showActivities:", LocalAll, false},                 // nothing selected: the list says no
        {"delete:", LocalAll, false},
        {"delete:", Plugin, true},                            // the plug-in's answer
        {"exportAll:", NoSource, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.selector) + " shown " + std::to_string(c.shown));
        switch (c.shown) {
        case LocalAll:
        case LocalSmart:
            sources->treeDelegate()->setPluginsArray({local->pluginNode()});
            sources->selectPluginNode(local->pluginNode());
            local->updateDisplayViewWithItem(c.shown == LocalAll ? local->groups()->ABNode() : smartNode);
            break;
        case Plugin:
            sources->treeDelegate()->setPluginsArray({local->pluginNode(), pluginNode});
            sources->selectPluginNode(pluginNode);
            break;
        case NoSource:
            sources->treeDelegate()->setPluginsArray({});
            break;
        }
        EXPECT_EQ(module.validateMenuItem(itemFor(&owner, c.selector)), c.enabled);
    }
}

TEST_F(ContactsModuleTest, PrintingTakesTheSelectionOrElseEveryListedContact)
{
    QObject printModel;
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactPrintModel"), [&printModel] { return &printModel; });
    const auto cleanup = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactPrintModel")); });
    WABAddressBookController &book = startList();
    book.selectContacts({person(carol), person(bob)});
    QPointer<WABKContactPrintController> first = qobject_cast<WABKContactPrintController *>(book.printElements());
    ASSERT_TRUE(first);
    EXPECT_EQ(names(first->contactsArray()), names(book.selectedObjects()));
    EXPECT_EQ(first->dataSource(), &printModel);
    EXPECT_EQ(first->categoryController(), WABCategoryController::sharedInstance());
    // Nothing selected: every listed contact, in a window of its own; the
    // earlier window stays until it is closed.
    book.selectContacts({});
    auto *all = qobject_cast<WABKContactPrintController *>(book.printElements());
    ASSERT_TRUE(all);
    EXPECT_EQ(names(all->contactsArray()), shown());
    EXPECT_TRUE(first);
    EXPECT_NE(first.data(), all);
    // A list with no row opens the window too, with nothing to print.
    book.search(QStringLiteral("nobody by that name"));
    ASSERT_TRUE(book.displayedContacts().isEmpty());
    auto *none = qobject_cast<WABKContactPrintController *>(book.printElements());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->contactsArray().isEmpty());
    // The table's print command reaches the list.
    book.contactTableView()->print(nullptr);
    EXPECT_TRUE(book.findChild<WABKContactPrintController *>());
}

#include "ContactsModuleButtonBarTest.moc"
