// The assembled main window: with stand-in modules it shows the toolbar, the
// selected segment and the module's tab; without modules the segments stay
// off. The toolbar's sets, label toggle, customisation and minimum size.

#include "ShellWindowTestSupport.h"

#include "WABController.h"
#include "WABMainWindow.h"
#include "WABMetalArtwork.h"
#include "WABMetalButton.h"
#include "WABMetalToggleButton.h"
#include "WABMainMenu.h"
#include "WABMainWindowCommands.h"
#include "WABMenuController.h"
#include "WABModuleSwitcher.h"
#include "WABToolbar.h"
#include "WABToolbarCustomizeDialog.h"
#include "WABToolbarSets.h"
#include "WTKPopUpButton.h"

#include "WABBGButton.h"
#include "WABMainSegmentControl.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/PaletteColors.h"

#include <algorithm>
#include <QDir>
#include <QLayout>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QContextMenuEvent>

#include <gtest/gtest.h>
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

namespace {

using platform::defaults;

void clearWindowKeys()
{
    for (const char *key : {"3.6_HideToolbarLabels", "WABToolbar Configuration mainToolbar", "3_WABDefaultMode",
                            WABMainWindow::frameKey})
        defaults().removeObjectForKey(QLatin1String(key));
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { clearWindowKeys(); }
    void TearDown() override
    {
        WABController::resetSharedInstance();
        WABMenuController::resetSharedInstance();
        clearWindowKeys();
    }

    WABMainWindow *window() { return static_cast<WABMainWindow *>(WABController::sharedInstance()->mainWindow()); }

    FakeModules modules;
};

double meanLightness(const QImage &image, const QRect &area)
{
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++count)
            sum += QColor(image.pixel(x, y)).lightnessF();
    return count ? sum / count : 0;
}

TEST_F(MainWindowTest, WithModulesTheWindowShowsToolbarSelectedSegmentAndTab)
{
    modules.addAllModules();
    WABController *controller = WABController::sharedInstance();
    controller->enableSearchField();
    controller->selectModule(WABController::Tasks);
    WABMainWindow *main = window();
    main->resize(1000, 680);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    EXPECT_EQ(main->windowTitle(), QStringLiteral("Pelmora - Task Manager"));
    EXPECT_EQ(main->tabView()->currentIndex(), 1);
    EXPECT_EQ(main->moduleSwitcher()->selectedSegment(), 1);
    for (int tag = 0; tag < 5; ++tag)
        EXPECT_TRUE(main->moduleSwitcher()->segment(tag)->isEnabled()) << tag;

    const QImage image = main->grab().toImage();
    QDir().mkpath(galleryDirectory());
    image.save(galleryDirectory() + QStringLiteral("/PelmoraMainWindow.png"));

    // The tab shows the tasks module's own view.
    const QPoint inTab = main->tabView()->mapTo(main, main->tabView()->rect().center());
    EXPECT_EQ(QColor(image.pixel(inTab)), QColor(40, 150, 140));
    // The toolbar is drawn in its light metal grey.
    const QPoint inToolbar = main->toolbar()->mapTo(main, QPoint(main->toolbar()->width() / 2, 3));
    const QColor bar(image.pixel(inToolbar));
    EXPECT_GT(bar.lightness(), 190);
    EXPECT_EQ(bar.red(), bar.blue());
    // The selected segment is drawn unlike the others.
    WABMainSegmentControl *switcher = main->moduleSwitcher();
    const auto segmentArea = [&](int index) {
        WABBGButton *segment = switcher->segment(index);
        return QRect(segment->mapTo(main, QPoint(0, 0)), segment->size()).adjusted(2, 2, -2, -2);
    };
    EXPECT_GT(std::abs(meanLightness(image, segmentArea(1)) - meanLightness(image, segmentArea(0))), 0.05);
    main->hide();
}

TEST_F(MainWindowTest, WithoutModulesTheSegmentsStayOffAndTheTabsEmpty)
{
    WABController *controller = WABController::sharedInstance();
    controller->enableSearchField();
    controller->selectModule(WABController::Contacts);
    WABMainWindow *main = window();
    EXPECT_TRUE(main->moduleSwitcher()->isEnabled());
    for (int tag = 0; tag < 5; ++tag) {
        EXPECT_FALSE(main->moduleSwitcher()->segment(tag)->isEnabled()) << tag;
        EXPECT_FALSE(main->moduleSwitcher()->segment(tag)->isChecked()) << tag;
        EXPECT_EQ(main->moduleTab(tag)->layout()->count(), 0) << tag;
    }
    EXPECT_EQ(controller->activeMainController(), nullptr);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Pelmora"));
    EXPECT_TRUE(main->searchField()->isEnabled());
    main->resize(1000, 680);
    QDir().mkpath(galleryDirectory());
    main->grab().save(galleryDirectory() + QStringLiteral("/PelmoraMainWindowWithoutModules.png"));
}

TEST_F(MainWindowTest, ALateModuleFillsItsTabWhenTheSwitcherIsEnabled)
{
    WABController *controller = WABController::sharedInstance();
    FakeModule *tasks = modules.add(QStringLiteral("WABTaskController"));
    controller->enableSearchField();
    EXPECT_TRUE(window()->moduleSwitcher()->segment(1)->isEnabled());
    EXPECT_FALSE(window()->moduleSwitcher()->segment(0)->isEnabled());
    EXPECT_EQ(tasks->view()->parentWidget(), window()->moduleTab(1));
}

struct SetCase
{
    bool phone;
    bool sync;
    int allowed;
    int defaults;
};

TEST(ToolbarSets, PluginItemsComeAndGoWithTheirPlugins)
{
    const SetCase cases[] = {{false, false, 12, 14}, {true, false, 13, 14}, {false, true, 13, 15}, {true, true, 14, 15}};
    for (const SetCase &c : cases) {
        const QStringList allowed = WABToolbarSets::allowedIdentifiers(c.phone, c.sync);
        const QStringList defaultSet = WABToolbarSets::defaultIdentifiers(c.phone, c.sync);
        EXPECT_EQ(allowed.size(), c.allowed) << c.phone << c.sync;
        EXPECT_EQ(defaultSet.size(), c.defaults) << c.phone << c.sync;
        EXPECT_EQ(allowed.contains(QLatin1String(WABToolbarSets::bluetooth)), c.phone);
        EXPECT_EQ(allowed.contains(QLatin1String(WABToolbarSets::sync)), c.sync);
        // The Bluetooth item is never in the default set.
        EXPECT_FALSE(defaultSet.contains(QLatin1String(WABToolbarSets::bluetooth)));
        EXPECT_EQ(defaultSet.contains(QLatin1String(WABToolbarSets::sync)), c.sync);
    }
    EXPECT_EQ(WABToolbarSets::defaultIdentifiers(false, false).first(), QLatin1String(WABToolbarSets::modules));
    EXPECT_EQ(WABToolbarSets::defaultIdentifiers(false, false).last(), QLatin1String(WABToolbarSets::search));
}

TEST(ToolbarSets, WindowMakesOnlyThePresentPluginsItems)
{
    WABMainWindow plain;
    EXPECT_EQ(plain.toolbar()->itemView(QLatin1String(WABToolbarSets::bluetooth)), nullptr);
    EXPECT_EQ(plain.toolbar()->itemView(QLatin1String(WABToolbarSets::sync)), nullptr);
    EXPECT_EQ(plain.toolbar()->allowedIdentifiers().size(), 12);

    WABMainWindow::Features both;
    both.phoneLoaded = true;
    both.syncLoaded = true;
    WABMainWindow full(both);
    EXPECT_NE(full.toolbar()->itemView(QLatin1String(WABToolbarSets::bluetooth)), nullptr);
    EXPECT_NE(full.toolbar()->itemView(QLatin1String(WABToolbarSets::sync)), nullptr);
    EXPECT_EQ(full.toolbar()->currentIdentifiers().size(), 15);
    // Pressed while disconnected, the button shows the disconnected hit;
    // pressed while connected (its down picture), the connected one.
    WABMetalButton *bluetooth = full.toolbarButton(QLatin1String(WABToolbarSets::bluetooth));
    ASSERT_NE(bluetooth, nullptr);
    const struct
    {
        WABMetalButtonLook::Slot slot;
        const char *picture;
    } pictures[] = {{WABMetalButtonLook::Slot::Normal, "BTDisconnected"},
                    {WABMetalButtonLook::Slot::Highlighted, "BTConnected"},
                    {WABMetalButtonLook::Slot::Pressed, "BTDisconnectedHit"},
                    {WABMetalButtonLook::Slot::Down, "BTConnectedHit"},
                    {WABMetalButtonLook::Slot::Disabled, "BTDisabled"}};
    for (const auto &entry : pictures)
        EXPECT_EQ(bluetooth->imageForSlot(entry.slot).cacheKey(),
                  WABMetalArtwork::image(QLatin1String(entry.picture)).cacheKey())
            << entry.picture;
}

namespace {
// Stands for the synchronisation plug-in's manager.
class MainWindowSyncManager : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void sync(QObject *sender) { senders.append(sender); }
    QList<QObject *> senders;
};
} // namespace

TEST(ToolbarSets, SyncButtonRunsTheManagerOrIsHidden)
{
    WABMainWindow::Features features;
    features.syncLoaded = true;
    WABMainWindow window(features);
    window.resize(1400, 600);
    window.show();
    QWidget *item = window.toolbar()->itemView(QLatin1String(WABToolbarSets::sync));
    WABMetalButton *button = window.toolbarButton(QLatin1String(WABToolbarSets::sync));
    ASSERT_NE(item, nullptr);
    ASSERT_NE(button, nullptr);

    // No manager: the button is hidden, and stays so through a relayout.
    window.setSyncTarget(nullptr);
    EXPECT_FALSE(item->isVisible());
    window.resize(1300, 600);
    window.toolbar()->setCurrentIdentifiers(window.toolbar()->currentIdentifiers());
    EXPECT_FALSE(item->isVisible());
    EXPECT_FALSE(window.toolbar()->hiddenIdentifiers().contains(QLatin1String(WABToolbarSets::sync)));

    // A manager: the button shows and its click reaches the manager.
    MainWindowSyncManager manager;
    window.setSyncTarget(&manager);
    EXPECT_TRUE(item->isVisible());
    button->click();
    ASSERT_EQ(manager.senders.size(), 1);
    EXPECT_EQ(manager.senders.first(), button);
}

TEST(ToolbarSets, SyncButtonIsMadeByThePluginsFactory)
{
    WABMainWindow::Features features;
    features.syncLoaded = true;
    MainWindowSyncManager manager;

    // The plug-in's factory makes the button; its click still reaches the manager.
    WABMetalButton *made = nullptr;
    WABMetalToggleButton::setSyncMetalButtonFactory([&made] {
        auto button = WABMetalToggleButton::checkMetalButton();
        made = button.get();
        return std::unique_ptr<WABMetalButton>(std::move(button));
    });
    {
        WABMainWindow window(features);
        window.resize(1400, 600);
        window.show();
        window.setSyncTarget(&manager);
        WABMetalButton *button = window.toolbarButton(QLatin1String(WABToolbarSets::sync));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(button, made);
        EXPECT_TRUE(button->isEnabled());
        button->click();
        ASSERT_EQ(manager.senders.size(), 1);
        EXPECT_EQ(manager.senders.first(), made);
    }

    // A plug-in that brings no factory, or one that makes nothing: the
    // textured refresh button stands in.
    const QSize refresh = WABMetalButton::refreshMetalButton()->size();
    for (WABMetalToggleButton::ButtonFactory factory :
         {WABMetalToggleButton::ButtonFactory(), WABMetalToggleButton::ButtonFactory([] {
              return std::unique_ptr<WABMetalButton>();
          })}) {
        WABMetalToggleButton::setSyncMetalButtonFactory(factory);
        WABMainWindow window(features);
        WABMetalButton *button = window.toolbarButton(QLatin1String(WABToolbarSets::sync));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->size(), refresh);
    }
    WABMetalToggleButton::setSyncMetalButtonFactory({});
}

TEST(ToolbarSets, SearchWidthAndMinimumSize)
{
    EXPECT_EQ(WABToolbarSets::searchFieldWidth(1024, 220), 150);
    EXPECT_EQ(WABToolbarSets::searchFieldWidth(0, 220), 150);
    EXPECT_EQ(WABToolbarSets::searchFieldWidth(1280, 220), 220);
    EXPECT_EQ(WABToolbarSets::clampedWindowSize(QSize(640, 400)), QSize(720, 450));
    EXPECT_EQ(WABToolbarSets::clampedWindowSize(QSize(1200, 420)), QSize(1200, 450));

    WABMainWindow window;
    window.resize(500, 400);
    window.show();
    EXPECT_GE(window.width(), 720);
    EXPECT_GE(window.height(), 450);
}

TEST(ToolbarSets, ItemsThatDoNotFitLeaveFromTheEndAndTheSearchFieldLast)
{
    using Flags = QList<bool>;
    const QList<int> widths{100, 40, 60, 60, 150};
    const QList<bool> kept{false, false, false, false, true};
    const struct
    {
        const char *what;
        int available;
        Flags shown;
    } cases[] = {
        // 410 plus four spacings of 4.
        {"all fit", 426, {true, true, true, true, true}},
        {"one short: the last item before the field goes, room is kept for the overflow button",
         425, {true, true, true, false, true}},
        {"narrower", 330, {true, true, false, false, true}},
        {"narrower still", 300, {true, false, false, false, true}},
        {"the field goes once every other has", 200, {false, false, false, false, true}},
        {"nothing fits", 10, {false, false, false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WABToolbarSets::fittingItems(widths, kept, c.available, 4, 20), c.shown);
    }
}

// At its smallest the window's toolbar cuts no item: the ones that do not fit
// are offered by the overflow button, and come back when the window widens.
TEST_F(MainWindowTest, ANarrowWindowsToolbarOffersTheItemsItLeavesOut)
{
    modules.addAllModules();
    WABController::sharedInstance()->enableSearchField();
    WABMainWindow *main = window();
    main->resize(720, 450);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    WABToolbar *toolbar = main->toolbar();
    for (const QString &identifier : toolbar->currentIdentifiers()) {
        QWidget *view = toolbar->itemView(identifier);
        if (!view || !view->isVisible())
            continue;
        SCOPED_TRACE(identifier.toStdString());
        EXPECT_GE(view->width(), view->sizeHint().width()) << "cut";
        EXPECT_LE(view->geometry().right(), toolbar->width());
    }
    const QStringList leftOut = toolbar->hiddenIdentifiers();
    EXPECT_EQ(toolbar->overflowButton()->isVisible(), !leftOut.isEmpty());
    EXPECT_TRUE(toolbar->itemView(QLatin1String(WABToolbarSets::modules))->isVisible());
    if (!leftOut.isEmpty()) {
        EXPECT_FALSE(leftOut.contains(QLatin1String(WABToolbarSets::search)))
            << "the search field stays while other items can leave";
        EXPECT_LE(toolbar->overflowButton()->geometry().right(), toolbar->width());
        QMenu *menu = toolbar->overflowButton()->menu();
        Q_EMIT menu->aboutToShow();
        QStringList offered;
        for (const QAction *action : menu->actions())
            offered << action->text();
        QStringList labels;
        for (const QString &identifier : leftOut)
            labels << WABToolbarSets::label(identifier);
        EXPECT_EQ(offered, labels);
    }
    main->resize(2000, 600);
    EXPECT_EVENTUALLY(toolbar->hiddenIdentifiers().isEmpty());
    EXPECT_FALSE(toolbar->overflowButton()->isVisible());
    main->resize(720, 450);
    EXPECT_EVENTUALLY_EQ(toolbar->hiddenIdentifiers(), leftOut);
    main->hide();
}

TEST(ToolbarSets, StoredConfigurationIsCleanedAgainstTheAllowedSet)
{
    const QStringList allowed = WABToolbarSets::allowedIdentifiers(false, false);
    const QStringList stored{QLatin1String(WABToolbarSets::search), QStringLiteral("Bogus"),
                             QLatin1String(WABToolbarSets::bluetooth), QLatin1String(WABToolbarSets::space),
                             QLatin1String(WABToolbarSets::search), QLatin1String(WABToolbarSets::space)};
    EXPECT_EQ(WABToolbarSets::sanitizedConfiguration(stored, allowed),
              QStringList({QLatin1String(WABToolbarSets::search), QLatin1String(WABToolbarSets::space),
                           QLatin1String(WABToolbarSets::space)}));
    // Only spacers left: nothing usable, the default set applies.
    EXPECT_TRUE(WABToolbarSets::sanitizedConfiguration({QLatin1String(WABToolbarSets::space)}, allowed).isEmpty());
}

TEST_F(MainWindowTest, LabelToggleStoresItsStateAndRetitlesTheMenuItem)
{
    defaults().setBool(true, QStringLiteral("3.6_HideToolbarLabels"));
    WABController *controller = WABController::sharedInstance();
    WABToolbar *toolbar = window()->toolbar();
    // Icons only from the start, in a bar of the full 70 points (the start
    // sets the height after the toggle).
    EXPECT_FALSE(toolbar->showsLabels());
    EXPECT_EQ(toolbar->height(), 70);

    QAction item;
    platform::ResponderChain::bindAction(&item, "hideToolbarLabelActivated:");
    EXPECT_TRUE(controller->validateMenuItem(&item));
    EXPECT_EQ(item.text(), QStringLiteral("Show Toolbar Labels"));

    controller->windowCommands()->hideToolbarLabelActivated();
    EXPECT_TRUE(toolbar->showsLabels());
    EXPECT_EQ(toolbar->height(), 70);
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("3.6_HideToolbarLabels")));
    controller->validateMenuItem(&item);
    EXPECT_EQ(item.text(), QStringLiteral("Hide Toolbar Labels"));

    // Hidden again by the user: the bar shrinks to the icons and the choice is kept.
    controller->windowCommands()->hideToolbarLabelActivated();
    EXPECT_FALSE(toolbar->showsLabels());
    EXPECT_EQ(toolbar->height(), 56);
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("3.6_HideToolbarLabels")));

    // Only the toggle changes the display mode.
    toolbar->setShowsLabels(true);
    EXPECT_FALSE(toolbar->showsLabels());
}

TEST(ToolbarCustomizing, DialogReordersTheAllowedSetAndTheToolbarKeepsIt)
{
    defaults().removeObjectForKey(QStringLiteral("WABToolbar Configuration mainToolbar"));
    const QStringList allowed = WABToolbarSets::allowedIdentifiers(false, false);
    const QStringList current{QLatin1String(WABToolbarSets::modules), QLatin1String(WABToolbarSets::search)};
    WABToolbarCustomizeDialog dialog(current, allowed, WABToolbarSets::defaultIdentifiers(false, false));
    // The current set first and ticked, then the rest of the allowed set.
    ASSERT_EQ(dialog.list()->count(), 2 + allowed.size() - 2);
    EXPECT_EQ(dialog.chosenIdentifiers(), current);
    dialog.list()->setCurrentRow(1);
    dialog.moveCurrentRow(-1);
    dialog.list()->item(2)->setCheckState(Qt::Checked); // the first item not in the set
    const QStringList chosen = dialog.chosenIdentifiers();
    EXPECT_EQ(chosen.first(), QLatin1String(WABToolbarSets::search));
    EXPECT_EQ(chosen.size(), 3);
    dialog.useDefaultSet();
    EXPECT_EQ(dialog.chosenIdentifiers(), WABToolbarSets::defaultIdentifiers(false, false));

    {
        WABMainWindow window;
        window.toolbar()->setCurrentIdentifiers(chosen);
    }
    WABMainWindow again;
    EXPECT_EQ(again.toolbar()->currentIdentifiers(), chosen);
    defaults().removeObjectForKey(QStringLiteral("WABToolbar Configuration mainToolbar"));
}

TEST_F(MainWindowTest, CustomisationTakesTheMenusOffAndGivesThemBack)
{
    WABController::sharedInstance();
    WABMainWindow *main = window();
    // What the pull-down opens is the push button's menu.
    const auto opens = [main] { return static_cast<QPushButton *>(main->newButton())->menu(); };
    ASSERT_EQ(opens(), main->newItemsMenu());
    Q_EMIT main->toolbar()->customizationWillStart();
    EXPECT_EQ(main->sharingButton()->menu(), nullptr);
    EXPECT_FALSE(main->isSearchMenuAttached());
    // Only the sharing button and the search field are made plain.
    EXPECT_EQ(opens(), main->newItemsMenu());
    static_cast<QPushButton *>(main->newButton())->setMenu(nullptr);
    Q_EMIT main->toolbar()->customizationTerminated();
    EXPECT_EQ(main->sharingButton()->menu(), main->sharingMenu());
    EXPECT_EQ(opens(), main->newItemsMenu());
    EXPECT_TRUE(main->isSearchMenuAttached());
}

TEST_F(MainWindowTest, TheToolbarsContextMenuRunsTheCustomisationWithTheMenusTakenOff)
{
    WABController::sharedInstance();
    WABMainWindow *main = window();
    main->show();
    WABToolbar *toolbar = main->toolbar();
    const QPoint free(toolbar->width() - 2, toolbar->height() / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, free, toolbar->mapToGlobal(free));
    QCoreApplication::sendEvent(toolbar, &click);
    auto *menu = toolbar->findChild<QMenu *>(QStringLiteral("toolbarContextMenu"));
    ASSERT_NE(menu, nullptr);
    // Customisation only: the display mode changes through the label toggle alone.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Customize Toolbar…"));

    bool dialogSeen = false;
    bool menusOffMeanwhile = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<WABToolbarCustomizeDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogSeen = true;
        menusOffMeanwhile = !main->sharingButton()->menu() && !main->isSearchMenuAttached();
        dialog->reject();
    });
    watcher.start(10);
    menu->actions().first()->trigger();
    EXPECT_EVENTUALLY(dialogSeen);
    watcher.stop();
    EXPECT_TRUE(menusOffMeanwhile);
    EXPECT_EVENTUALLY(main->sharingButton()->menu() == main->sharingMenu());
    EXPECT_TRUE(main->isSearchMenuAttached());
    EXPECT_EQ(toolbar->currentIdentifiers(), WABToolbarSets::defaultIdentifiers(false, false));
    main->hide();
}

TEST_F(MainWindowTest, ResizingHoldsTheModulesSplitViews)
{
    const QList<FakeModule *> all = modules.addAllModules();
    WABMainWindow *main = window();
    main->show();
    QCoreApplication::processEvents();
    modules.log.clear();
    const auto shown = std::find_if(all.cbegin(), all.cend(), [](FakeModule *m) { return m->view()->isVisible(); });
    ASSERT_NE(shown, all.cend());
    const QSize before = (*shown)->view()->size();
    main->resize(main->width() + 120, main->height() + 80);
    // The module is told before its view takes the new size, or its split
    // views would follow the window before they are held.
    QCoreApplication::processEvents();
    EXPECT_NE((*shown)->view()->size(), before);
    EXPECT_EQ((*shown)->viewSizeAtLock, before);
    EXPECT_EQ(modules.log.count(QStringLiteral("WABTaskController.lockSplitViews")), 1);
    EXPECT_EQ(modules.log.count(QStringLiteral("WABTaskController.unlockSplitViews")), 1);
    EXPECT_LT(modules.log.indexOf(QStringLiteral("WABTaskController.lockSplitViews")),
              modules.log.indexOf(QStringLiteral("WABTaskController.unlockSplitViews")));
    main->hide();
}

} // namespace

namespace {

class TrackingView : public QWidget
{
    Q_OBJECT
public:
    QList<QPoint> moves;
    Q_INVOKABLE void mouseMoved(const QPoint &at) { moves.append(at); }
};

class MoveCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent *) override { ++moves; }
};

TEST(MainWindowMouseMoves, PlainMovesGoToTheTrackingDetailsViewOnly)
{
    WABMainWindow window;
    auto *inside = new MoveCounter(window.moduleTab(0));
    inside->setMouseTracking(true);
    TrackingView tracker;
    window.setTrackingDetailsViewProvider([&tracker] { return &tracker; });
    window.show();

    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(inside, &move);
    EXPECT_EQ(tracker.moves.size(), 1);
    EXPECT_EQ(inside->moves, 0);

    // A drag (button held) is the widget's own.
    QMouseEvent drag(QEvent::MouseMove, QPointF(4, 4), QPointF(4, 4), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(inside, &drag);
    EXPECT_EQ(inside->moves, 1);

    window.setTrackingDetailsViewProvider([] { return nullptr; });
    QCoreApplication::sendEvent(inside, &move);
    EXPECT_EQ(inside->moves, 2);

    // A view that does not follow the pointer takes nothing from the window.
    QWidget deaf;
    window.setTrackingDetailsViewProvider([&deaf] { return &deaf; });
    QCoreApplication::sendEvent(inside, &move);
    EXPECT_EQ(inside->moves, 3);
}

} // namespace


namespace {

TEST(NewItemsMenu, ItemsCommandsAndKeys)
{
    QMenu plain;
    WABMainMenu::fillNewItemsMenu(&plain, false);
    QMenu withSubscriptions;
    WABMainMenu::fillNewItemsMenu(&withSubscriptions, true);
    const struct
    {
        const char *selector;
        QKeySequence keys;
        const char *picture;
    } expected[] = {{"newCardMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_N), "Person16"},
                    {"newGroupMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), "Group16"},
                    {"newTaskMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_T), "onetask"},
                    {"newEventMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_E), "oneevent"},
                    {"newComChatMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0), "ComCenterChat"},
                    {"newComFaxMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1), "ComCenterFax"},
                    {"newComMailingMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2), "ComCenterDoc"},
                    {"newComCallMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3), "ComCenterPhone"},
                    {"newComSmsMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4), "ComCenterSms"},
                    {"newProjectMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_J), "projectPlugin"},
                    {"newMessageMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_K), "ComCenterEmail"},
                    {"newEmailingMessageMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), "ComCenterEmail"},
                    {"newEmailTemplateMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K), "AllTemplates16"}};
    QList<QAction *> items;
    for (QAction *action : plain.actions())
        if (!action->isSeparator())
            items << action;
    ASSERT_EQ(items.size(), int(std::size(expected)));
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(platform::ResponderChain::selectorOfAction(items[i]), QByteArray(expected[i].selector));
        EXPECT_EQ(items[i]->shortcut(), expected[i].keys) << expected[i].selector;
        EXPECT_EQ(items[i]->property("imageName").toString(), QLatin1String(expected[i].picture));
        EXPECT_FALSE(items[i]->icon().isNull()) << expected[i].selector;
    }
    // The subscription item only with its plug-in, after "New Event".
    QStringList selectors;
    for (QAction *action : withSubscriptions.actions())
        selectors << QString::fromLatin1(platform::ResponderChain::selectorOfAction(action));
    EXPECT_EQ(selectors.indexOf(QStringLiteral("newCalendarSubscribeMenuItemActivated:")),
              selectors.indexOf(QStringLiteral("newEventMenuItemActivated:")) + 1);
}

TEST(SharingMenu, ThreeSharingItemsThenThePreferences)
{
    QMenu menu;
    WABMainMenu::fillSharingMenu(&menu);
    QList<int> tags;
    for (QAction *action : menu.actions())
        if (action->data().toInt() >= 1000)
            tags << action->data().toInt();
    EXPECT_EQ(tags, QList<int>({1000, 1001, 1002}));
    QStringList pictures;
    for (QAction *action : menu.actions())
        if (action->data().toInt() >= 1000 && !action->icon().isNull())
            pictures << action->property("imageName").toString();
    EXPECT_EQ(pictures, QStringList({QStringLiteral("smallAB"), QStringLiteral("localAll"), QStringLiteral("allevents")}));
    // The preferences item has no picture.
    EXPECT_TRUE(menu.actions().last()->icon().isNull());
    EXPECT_EQ(platform::ResponderChain::selectorOfAction(menu.actions().last()),
              QByteArray("openPrefWithSharingClient:"));
}

} // namespace

#include "MainWindowTest.moc"

TEST_F(MainWindowTest, TheFrameAndTheMaximisedStateAreRememberedAcrossStarts)
{
    modules.addAllModules();
    WABMainWindow *main = window();
    main->show();
    main->move(40, 30);
    main->resize(900, 600);
    EXPECT_EVENTUALLY(!platform::defaults().stringForKey(QLatin1String(WABMainWindow::frameKey)).isEmpty())
        << "written as the frame changes";
    const auto storedFrame = [] { return platform::defaults().stringForKey(QLatin1String(WABMainWindow::frameKey)); };
    const QString normalFrame = storedFrame();
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMaximized() && storedFrame() != normalFrame; }))
        << "the maximised state is written as it changes";

    // The next start's window opens maximised, and back to its old frame
    // when it is no longer.
    WABController::resetSharedInstance();
    WABMainWindow *next = window();
    EXPECT_TRUE(next->windowState() & Qt::WindowMaximized);
    next->show();
    EXPECT_EVENTUALLY(next->isMaximized());
    next->showNormal();
    EXPECT_EVENTUALLY_EQ(next->size(), QSize(900, 600));
}

namespace {

// The mean colour of a picture's opaque pixels.
QColor mainWindowGlyphColour(const QImage &picture)
{
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            r += c.redF() * c.alphaF();
            g += c.greenF() * c.alphaF();
            b += c.blueF() * c.alphaF();
            weight += c.alphaF();
        }
    return weight > 0 ? QColor::fromRgbF(float(r / weight), float(g / weight), float(b / weight)) : QColor();
}

} // namespace

// The sharing button draws its glyphs straight on the toolbar, which is dark
// in a dark palette: they turn light there, as soon as the palette changes,
// and are drawn as made in a light one. The New pull-down, like the bar's
// other metal buttons, draws its own light plate under a dark glyph: it
// reads on the dark bar and keeps its glyph readable on the plate.
TEST_F(MainWindowTest, TheToolbarsPicturesStayVisibleInADarkPalette)
{
    WABMainWindow *main = window();
    const QPalette light = main->palette();
    const auto glyph = [](QToolButton *button) { return button->icon().pixmap(QSize(24, 24)).toImage(); };
    const QImage sharingInLight = glyph(main->sharingButton());
    ASSERT_FALSE(sharingInLight.isNull());

    QPalette dark(QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    main->setPalette(dark);
    ASSERT_TRUE(platform::isDarkPalette(main->palette()));
    const QColor bar = dark.color(QPalette::Window);
    const QColor sharing = mainWindowGlyphColour(glyph(main->sharingButton()));
    EXPECT_GT(sharing.lightnessF(), bar.lightnessF());
    EXPECT_GE(platform::contrastRatio(sharing, bar), 3.0);
    // A change of the sharing state keeps the palette's glyph.
    main->setSharingConnected(true);
    EXPECT_GE(platform::contrastRatio(mainWindowGlyphColour(glyph(main->sharingButton())), bar), 3.0);
    main->setSharingConnected(false);

    // The pull-down as drawn on the dark bar: its plate stands out from the
    // bar, and the plus (its darkest pixels) from the plate.
    WTKPopUpButton *pullDown = main->newButton();
    QImage drawn(pullDown->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(bar);
    pullDown->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor plate = drawn.pixelColor(3, drawn.height() / 2);
    EXPECT_GE(platform::contrastRatio(plate, bar), 3.0) << plate.name().toStdString();
    QColor darkest = plate;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y).lightnessF() < darkest.lightnessF())
                darkest = drawn.pixelColor(x, y);
    EXPECT_GE(platform::contrastRatio(darkest, plate), 3.0) << darkest.name().toStdString();

    main->setPalette(light);
    EXPECT_EQ(glyph(main->sharingButton()), sharingInLight);
}

// The toolbar's New item is the large metal add pull-down, 31 by 23, whose
// own menu holds the new items after its title slot; Tab reaches it, and it
// then shows a ring in the palette's highlight.
TEST_F(MainWindowTest, TheNewItemIsTheMetalAddPullDownOnTheTabPath)
{
    WABMainWindow *main = window();
    WTKPopUpButton *pullDown = main->newButton();
    ASSERT_EQ(main->toolbar()->itemControl(QLatin1String(WABToolbarSets::newItems)), pullDown);
    EXPECT_EQ(pullDown->size(), QSize(31, 23));
    EXPECT_TRUE(pullDown->pullsDown());
    EXPECT_EQ(pullDown->localImage(), WABMetalArtwork::image(QStringLiteral("AddMenuWithArrowMetal")));
    EXPECT_EQ(pullDown->localAlternateImage(), WABMetalArtwork::image(QStringLiteral("AddMenuWithArrowDown")));
    EXPECT_EQ(pullDown->menu(), main->newItemsMenu());
    const QList<QAction *> items = main->newItemsMenu()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_TRUE(items.at(0)->isSeparator());
    EXPECT_EQ(platform::ResponderChain::selectorOfAction(items.at(1)), QByteArray("newCardMenuItemActivated:"));
    EXPECT_TRUE(pullDown->focusPolicy() & Qt::TabFocus);

    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    const QColor ring = main->palette().color(QPalette::Highlight);
    const auto ringPixels = [&] {
        const QImage drawn = pullDown->grab().toImage();
        int count = 0;
        for (int x = 0; x < drawn.width(); ++x)
            count += drawn.pixelColor(x, 1) == ring;
        return count;
    };
    EXPECT_EQ(ringPixels(), 0);
    pullDown->setFocus(Qt::TabFocusReason);
    EXPECT_EVENTUALLY(pullDown->hasFocus());
    EXPECT_GT(ringPixels(), pullDown->width() / 2);
}
