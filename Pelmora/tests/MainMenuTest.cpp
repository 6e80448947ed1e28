// The main menu: validation for the module shown, the search field's
// settings, the sharing button and menu, the export titles, the category
// menus (with a stand-in category store) and commands that depend on the
// module shown.

#include "ShellWindowTestSupport.h"

#include "WABApplication.h"
#include "WABController.h"
#include "WABDynamicMenus.h"
#include "WABMainWindow.h"
#include "WABMainWindowCommands.h"
#include "WABMenuController.h"
#include "WABMenuValidation.h"
#include "WABModuleSwitcher.h"
#include "WABToolbarSets.h"

#include "WABMetalButton.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ipc/DistributedNotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MenuMnemonics.h"
#include "platform/ui/ResponderChain.h"

#include <QKeyEvent>
#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using Verdict = WABMenuValidation::Verdict;

namespace {

using platform::defaults;

TEST(MenuValidation, DisabledCommandsPerModule)
{
    const struct
    {
        int tag;
        const char *selector;
        Verdict verdict;
    } cases[] = {
        {0, "nextMonth:", Verdict::Disabled},
        {0, "contactViewMenuItemActivated:", Verdict::Disabled},
        {0, "taskViewMenuItemActivated:", Verdict::AskModule},
        {0, "newGroupMenuItemActivated:", Verdict::AskModule},
        {1, "newGroupMenuItemActivated:", Verdict::Disabled},
        {1, "nextMonth:", Verdict::AskModule},
        {1, "taskViewMenuItemActivated:", Verdict::Disabled},
        {1, "showActivities:", Verdict::Disabled},
        {2, "nextMonth:", Verdict::AskModule},
        {2, "newSmartTaskFilterMenuItemActivated:", Verdict::Disabled},
        {2, "showEventsAsMenuItemActivated:", Verdict::AskModule},
        {3, "importContacts:", Verdict::Disabled},
        {3, "comViewMenuItemActivated:", Verdict::Disabled},
        {3, "dayPeriodActivated:", Verdict::AskModule},
        {4, "nextMonth:", Verdict::Disabled},
        {4, "dayPeriodActivated:", Verdict::Disabled},
        {4, "newSmartProjectFilterMenuItemActivated:", Verdict::AskModule},
        {4, "hideToolbarLabelActivated:", Verdict::Enabled},
        {-1, "nextMonth:", Verdict::AskModule},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABMenuValidation::validate(c.selector, c.tag), c.verdict) << c.tag << " " << c.selector;
}

TEST(MenuValidation, ExportTitlesFollowTheModuleShown)
{
    const struct
    {
        int tag;
        const char *all;
        const char *selected;
    } cases[] = {{0, "All Contact(s)...", "Selected Contact(s)..."},
                 {1, "All Task(s)...", "Selected Task(s)..."},
                 {2, "All Event(s)...", "Selected Event(s)..."},
                 {3, "All Communication(s)...", "Selected Communication(s)..."},
                 {4, "All Project(s)...", "Selected Project(s)..."},
                 {-1, "", ""}};
    for (const auto &c : cases) {
        const WABMenuValidation::ExportTitles titles = WABMenuValidation::exportTitles(c.tag);
        EXPECT_EQ(titles.all, QLatin1String(c.all));
        EXPECT_EQ(titles.selected, QLatin1String(c.selected));
    }
}

// A category record and store of the category subsystem's shape: the
// record's name is reached by key-value coding only.
class FakeCategory : public QObject, public platform::KeyValueCodable
{
    Q_OBJECT
public:
    FakeCategory(const QString &name, int types)
        : m_name(name)
        , types(types)
    {
    }
    QString name() const { return m_name; }
    QVariant valueForKey(const QString &key) const override
    {
        return key == QLatin1String("name") ? QVariant(m_name) : QVariant();
    }
    QString m_name;
    int types;
};

class FakeCategoryStore : public QObject
{
    Q_OBJECT
public:
    std::vector<std::unique_ptr<FakeCategory>> categories;
    QList<int> asked;
    Q_INVOKABLE QList<QObject *> categoryObjectsContainingType(int type, bool sort)
    {
        asked.append(type);
        QList<QObject *> found;
        for (const auto &category : categories)
            if (category->types & type)
                found.append(category.get());
        if (sort)
            std::sort(found.begin(), found.end(), [](QObject *a, QObject *b) {
                return static_cast<FakeCategory *>(a)->name() < static_cast<FakeCategory *>(b)->name();
            });
        return found;
    }
    Q_INVOKABLE void createNewCategory(QObject *) {}
};

class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &key : searchKeys())
            defaults().removeObjectForKey(key);
        modules.addAllModules();
        controller = WABController::sharedInstance();
        window = static_cast<WABMainWindow *>(controller->mainWindow());
        controller->enableSearchField();
        controller->contactButtonActivated();
        QCoreApplication::processEvents();
        modules.log.clear();
    }
    void TearDown() override
    {
        WABController::resetSharedInstance();
        WABMenuController::resetSharedInstance();
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
        for (const QString &key : searchKeys())
            defaults().removeObjectForKey(key);
    }
    static QStringList searchKeys()
    {
        QStringList keys;
        for (int tag = 0; tag < 5; ++tag)
            keys << WABMenuValidation::syntaxKey(tag) << WABMenuValidation::caseKey(tag);
        return keys;
    }
    QMenu *menu(const char *name) { return window->menuBar()->findChild<QMenu *>(QLatin1String(name)); }
    QAction *itemOf(QMenu *menu, const QByteArray &selector)
    {
        for (QAction *action : menu->actions())
            if (platform::ResponderChain::selectorOfAction(action) == selector)
                return action;
        return nullptr;
    }
    bool validate(const QByteArray &selector)
    {
        QAction item;
        platform::ResponderChain::bindAction(&item, selector);
        return platform::ResponderChain::validateAction(&item, window);
    }

    FakeModules modules;
    WABController *controller = nullptr;
    WABMainWindow *window = nullptr;
};

TEST_F(MainMenuTest, ValidationAsksTheModuleShownOnlyForItsOwnCommands)
{
    controller->eventButtonActivated();
    FakeModule *events = static_cast<FakeModule *>(controller->activeMainController());
    EXPECT_TRUE(validate("nextMonth:"));
    events->disabledCommands.insert("nextMonth:");
    EXPECT_FALSE(validate("nextMonth:")); // the events module decides
    EXPECT_FALSE(validate("eventViewMenuItemActivated:"));
    EXPECT_TRUE(validate("aboutMenuItemActivated:"));

    controller->projectButtonActivated();
    static_cast<FakeModule *>(controller->activeMainController())->disabledCommands.clear();
    EXPECT_FALSE(validate("nextMonth:")); // off for projects whatever the module says
    EXPECT_TRUE(validate("newProjectMenuItemActivated:"));
    // A command nobody answers is off.
    EXPECT_FALSE(validate("noSuchCommand:"));
}

TEST_F(MainMenuTest, KeyEquivalentsFollowTheModuleShownBeforeAMenuOpens)
{
    QAction *contactsView = itemOf(menu("viewMenu"), "contactViewMenuItemActivated:");
    QAction *tasksView = itemOf(menu("viewMenu"), "taskViewMenuItemActivated:");
    ASSERT_TRUE(contactsView && tasksView);
    EXPECT_FALSE(contactsView->isEnabled());
    EXPECT_TRUE(tasksView->isEnabled());
    controller->taskButtonActivated();
    EXPECT_TRUE(contactsView->isEnabled());
    EXPECT_FALSE(tasksView->isEnabled());
}

TEST(MenuWithoutModules, ModuleCommandsAreOff)
{
    WABController *controller = WABController::sharedInstance();
    controller->enableSearchField();
    QWidget *window = controller->mainWindow();
    const auto validate = [window](const QByteArray &selector) {
        QAction item;
        platform::ResponderChain::bindAction(&item, selector);
        return platform::ResponderChain::validateAction(&item, window);
    };
    EXPECT_FALSE(validate("newTaskMenuItemActivated:"));
    EXPECT_FALSE(validate("exportAll:"));
    EXPECT_FALSE(validate("taskViewMenuItemActivated:"));
    EXPECT_TRUE(validate("aboutMenuItemActivated:"));
    EXPECT_TRUE(validate("prefMenuItemActivated:"));
    WABController::resetSharedInstance();
    WABMenuController::resetSharedInstance();
}

// Every title of the bar and every item of its menus, those a menu fills as
// it opens and those retitled as it opens too, has a mnemonic of its own in
// its menu; the texts shown stay as they were.
TEST_F(MainMenuTest, EveryTitleAndItemHasAMnemonicUniqueInItsMenu)
{
    FakeCategoryStore store;
    store.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("Work"), 1 | 16));
    store.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("Wishes"), 1 | 16));
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    controller->eventButtonActivated();

    QStringList missing;
    QStringList clashes;
    std::function<void(QWidget *, const QString &)> walk = [&](QWidget *host, const QString &path) {
        if (auto *menu = qobject_cast<QMenu *>(host))
            WABMenuController::sharedInstance()->menuNeedsUpdate(menu);
        QString taken;
        for (QAction *action : host->actions()) {
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            const QString where = path + QLatin1String(" > ") + platform::withoutMnemonic(action->text());
            const QChar letter = platform::mnemonicOf(action->text());
            if (letter.isNull())
                missing << where;
            else if (taken.contains(letter))
                clashes << where;
            taken += letter;
            if (action->menu())
                walk(action->menu(), where);
        }
    };
    walk(window->menuBar(), QString());
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1String(", ")).toStdString();
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1String(", ")).toStdString();

    // The conventional letters of the Edit menu.
    QStringList edit;
    for (QAction *action : menu("editMenu")->actions())
        if (!action->isSeparator())
            edit << action->text();
    EXPECT_EQ(edit, (QStringList{QStringLiteral("&Undo"), QStringLiteral("&Redo"), QStringLiteral("Cu&t"),
                                 QStringLiteral("&Copy"), QStringLiteral("&Paste"), QStringLiteral("&Delete"),
                                 QStringLiteral("Select &All"), QStringLiteral("&Find")}));
}

TEST_F(MainMenuTest, ExportMenuIsRetitledAsItOpens)
{
    controller->eventButtonActivated();
    QMenu *exportMenu = menu("exportMenu");
    ASSERT_NE(exportMenu, nullptr);
    WABMenuController::sharedInstance()->menuNeedsUpdate(exportMenu);
    EXPECT_EQ(platform::withoutMnemonic(exportMenu->actions().at(0)->text()), QStringLiteral("All Event(s)..."));
    EXPECT_EQ(platform::withoutMnemonic(exportMenu->actions().at(1)->text()), QStringLiteral("Selected Event(s)..."));
    // Its items go to the module shown.
    exportMenu->actions().at(0)->trigger();
    EXPECT_EQ(modules.log.last(), QStringLiteral("WABEventController.exportAll"));
}

TEST_F(MainMenuTest, CategoryMenusListTheStoresCategoriesOfTheirKind)
{
    FakeCategoryStore store;
    store.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("Work"), 1 | 16));
    store.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("Family"), 1));
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });

    QMenu *contacts = menu("labelCardMenu");
    WABMenuController::sharedInstance()->menuNeedsUpdate(contacts);
    QStringList titles;
    for (QAction *action : contacts->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : platform::withoutMnemonic(action->text()));
    EXPECT_EQ(titles, QStringList({QStringLiteral("Family"), QStringLiteral("Work"), QStringLiteral("-"),
                                   QStringLiteral("Edit Categories...")}));
    EXPECT_EQ(platform::ResponderChain::selectorOfAction(contacts->actions().at(0)),
              QByteArray("markContactWithLabelActivated:"));
    EXPECT_EQ(contacts->actions().at(0)->data().value<QObject *>(), store.categories[1].get());

    // No category of the task kind: the separator and the edit item only.
    QMenu *tasks = menu("labelTaskMenu");
    WABMenuController::sharedInstance()->menuNeedsUpdate(tasks);
    ASSERT_EQ(tasks->actions().size(), 2);
    EXPECT_TRUE(tasks->actions().at(0)->isSeparator());
    EXPECT_EQ(store.asked, QList<int>({1, 4}));

    WABMenuController::sharedInstance()->menuNeedsUpdate(menu("labelEventMenu"));
    EXPECT_EQ(platform::withoutMnemonic(menu("labelEventMenu")->actions().at(0)->text()), QStringLiteral("Work"));
    EXPECT_EQ(store.asked.last(), 16);
}

TEST_F(MainMenuTest, CategoryMenusWithoutTheStoreOfferOnlyTheDisabledEditItem)
{
    QMenu *projects = menu("labelProjectMenu");
    WABMenuController::sharedInstance()->menuNeedsUpdate(projects);
    ASSERT_EQ(projects->actions().size(), 2);
    EXPECT_FALSE(projects->actions().at(1)->isEnabled());
}

TEST_F(MainMenuTest, SyntaxChoiceIsStoredForTheModuleShownAndTheSearchRunsAgain)
{
    controller->taskButtonActivated();
    window->searchField()->setText(QStringLiteral("dentist"));
    modules.log.clear();
    QMenu *searchMenu = window->searchMenu();
    QAction *allWords = nullptr;
    QAction *caseItem = nullptr;
    for (QAction *item : searchMenu->actions()) {
        if (item->data().toInt() == 1 && !item->isSeparator())
            allWords = item;
        if (item->data().toInt() == 100)
            caseItem = item;
    }
    ASSERT_TRUE(allWords && caseItem);
    allWords->trigger();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("WABTaskControllerSearchFieldSyntaxTag")), 1);
    EXPECT_FALSE(defaults().objectForKey(QStringLiteral("WABContactControllerSearchFieldSyntaxTag")).isValid());
    EXPECT_EQ(modules.log.last(), QStringLiteral("WABTaskController.searchActivated(dentist)"));
    EXPECT_EQ(window->searchField()->text(), QStringLiteral("dentist"));
    EXPECT_TRUE(allWords->isChecked());

    const bool before = defaults().boolForKey(QStringLiteral("WABTaskControllerSearchFieldIsCaseSensitive"));
    caseItem->trigger();
    EXPECT_NE(defaults().boolForKey(QStringLiteral("WABTaskControllerSearchFieldIsCaseSensitive")), before);
    caseItem->trigger();
    EXPECT_EQ(defaults().boolForKey(QStringLiteral("WABTaskControllerSearchFieldIsCaseSensitive")), before);

    // Another module shows its own settings (the events module registers
    // "all words" as its default: its own choice here is "any word").
    defaults().setInteger(0, QStringLiteral("WABEventControllerSearchFieldSyntaxTag"));
    controller->eventButtonActivated();
    EXPECT_FALSE(allWords->isChecked());
    defaults().removeObjectForKey(QStringLiteral("WABEventControllerSearchFieldSyntaxTag"));
}

TEST_F(MainMenuTest, TintinShowsTextWithoutSearchingAndResetSearches)
{
    controller->tintin(QStringLiteral("Smith"));
    EXPECT_EQ(window->searchField()->text(), QStringLiteral("Smith"));
    EXPECT_TRUE(modules.log.isEmpty());
    controller->resetSearch();
    EXPECT_TRUE(window->searchField()->text().isEmpty());
    EXPECT_EQ(modules.log, QStringList{QStringLiteral("WABContactController.searchActivated()")});
}

TEST_F(MainMenuTest, SharingButtonShowsConnectedWhileAnyServiceRuns)
{
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    QObject first, second;
    const auto post = [&center](QObject *service, bool on) {
        center.postNotification(QStringLiteral("WABSharingServiceNotification"), service, QVariant::fromValue(service),
                                {{QStringLiteral("SharingServiceActivated"), on}});
    };
    post(&first, true);
    post(&second, true);
    post(&first, false);
    EXPECT_TRUE(window->isSharingConnected());
    // Without the flag the notification counts as deactivation.
    center.postNotification(QStringLiteral("WABSharingServiceNotification"), &second, QVariant::fromValue(&second));
    EXPECT_FALSE(window->isSharingConnected());
}

class FakeSharing : public QObject
{
    Q_OBJECT
public:
    int status = 0;
    Q_INVOKABLE qint64 sharingStatus() const { return status; }
};

TEST_F(MainMenuTest, SharingMenuTitlesFollowTheSharingControllers)
{
    FakeSharing contacts;
    contacts.status = 2 | 1;
    platform::ClassRegistry::registerClass(QStringLiteral("WABRDVController"), [&contacts] { return &contacts; });
    controller->windowCommands()->refreshSharingMenu();
    QStringList titles;
    QList<bool> states;
    for (QAction *item : window->sharingMenu()->actions())
        if (item->data().toInt() >= 1000) {
            titles << platform::withoutMnemonic(item->text());
            states << item->isChecked();
        }
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABRDVController"));
    EXPECT_EQ(titles, QStringList({QStringLiteral("Stop Sharing my Contacts"), QStringLiteral("Share my Tasks"),
                                   QStringLiteral("Share my Events")}));
    EXPECT_EQ(states, QList<bool>({true, false, false}));
}

class FakePlugin : public QObject
{
    Q_OBJECT
public:
    explicit FakePlugin(const QString &title)
        : item(title)
    {
    }
    QAction item;
    Q_INVOKABLE QAction *pluginMenuItem() { return &item; }
};

TEST(PluginMenu, ListsThePresentSharingPluginsInOrder)
{
    FakePlugin events(QStringLiteral("Event Sharing"));
    FakePlugin contacts(QStringLiteral("Contact Sharing"));
    platform::ClassRegistry::registerClass(QStringLiteral("WABHalvernController"), [&events] { return &events; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABRDVController"), [&contacts] { return &contacts; });
    QMenu menu;
    menu.addAction(QStringLiteral("stale"));
    WABDynamicMenus::fillPluginMenu(&menu);
    QStringList titles;
    for (QAction *action : menu.actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({QStringLiteral("Contact Sharing"), QStringLiteral("Event Sharing")}));
    menu.clear(); // the plug-ins keep their items
    EXPECT_EQ(contacts.item.text(), QStringLiteral("Contact Sharing"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABHalvernController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABRDVController"));
}

TEST_F(MainMenuTest, PickerButtonAnswersBothShowNotifications)
{
    WABMetalButton *picker = window->toolbarButton(QLatin1String(WABToolbarSets::picker));
    ASSERT_NE(picker, nullptr);
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    for (const char *shown : {"WABDataPickerWillShowWindowNotification", "WABDataPickerDidShowWindowNotification"}) {
        center.postNotification(QLatin1String(shown), nullptr);
        EXPECT_TRUE(picker->isChecked()) << shown;
        center.postNotification(QStringLiteral("WABDataPickerWillCloseWindowNotification"), nullptr);
        EXPECT_FALSE(picker->isChecked()) << shown;
    }
    EXPECT_EQ(controller->pickerButton(), picker);

    // The category panel reports itself directly.
    auto *categories = qobject_cast<QAbstractButton *>(controller->categoryButton());
    ASSERT_NE(categories, nullptr);
    controller->categoryPanelDidOpenOrClose(false);
    EXPECT_TRUE(categories->isChecked());
    controller->categoryPanelDidOpenOrClose(true);
    EXPECT_FALSE(categories->isChecked());
    // Without the sync plug-in there is no sync button.
    EXPECT_EQ(controller->syncButton(), nullptr);
}

TEST_F(MainMenuTest, NewTaskAndImportTasksDependOnTheModuleShown)
{
    modules.add(QStringLiteral("WABTaskForContactController"));
    modules.add(QStringLiteral("WABTaskImportController"));
    WABMenuController *menus = WABMenuController::sharedInstance();
    menus->newTaskMenuItemActivated(nullptr);
    EXPECT_EQ(modules.log, QStringList{QStringLiteral("WABTaskForContactController.addTask")});

    controller->eventButtonActivated();
    modules.log.clear();
    menus->importTasks(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->moduleSwitcher()->activeTag(), 2); // no switch from events
    EXPECT_EQ(modules.log.last(), QStringLiteral("WABTaskImportController.import"));

    controller->contactButtonActivated();
    menus->importTasks(nullptr);
    EXPECT_EQ(controller->moduleSwitcher()->activeTag(), 1); // contacts switch to tasks first
}

// File > Import Calendar… is answered in the task, event and project
// modules (off in contacts and communications) and opens the calendar
// import's open panel.
TEST_F(MainMenuTest, ImportCalendarOpensTheCalendarImportsPanel)
{
    modules.add(QStringLiteral("WABTaskImportController"));
    QAction *item = itemOf(menu("fileMenu"), "importICalMenuItemActivated:");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(validate("importICalMenuItemActivated:")) << "contacts";
    for (void (WABController::*show)(QObject *) :
         {&WABController::taskButtonActivated, &WABController::eventButtonActivated,
          &WABController::projectButtonActivated}) {
        (controller->*show)(nullptr);
        EXPECT_TRUE(validate("importICalMenuItemActivated:")) << controller->moduleSwitcher()->activeTag();
    }
    controller->comButtonActivated(nullptr);
    EXPECT_FALSE(validate("importICalMenuItemActivated:")) << "communications";

    controller->eventButtonActivated();
    modules.log.clear();
    item->trigger();
    EXPECT_EQ(modules.log, QStringList{QStringLiteral("WABTaskImportController.importIcsVcs")});
}

TEST_F(MainMenuTest, ShowMyCardSelectsTheAddressBooksSourceThenTheCard)
{
    FakeModule *addressBook = modules.add(QStringLiteral("WABAddressBookController"));
    modules.add(QStringLiteral("WABContactPluginController"));
    addressBook->sourceNode =
        WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), QStringLiteral("allContacts")}});
    controller->taskButtonActivated();
    modules.log.clear();
    WABMenuController::sharedInstance()->showMyCardMenuItemActivated(nullptr);
    EXPECT_EQ(controller->moduleSwitcher()->activeTag(), 0);
    const QStringList expected{QStringLiteral("WABContactPluginController.selectPluginNode(allContacts)"),
                               QStringLiteral("WABAddressBookController.selectMyCard")};
    EXPECT_EQ(modules.log.mid(modules.log.size() - 2), expected) << modules.log.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MainMenuTest, DayBoardButtonFollowsTheHelpersWindow)
{
    WABMetalButton *dayBoard = window->toolbarButton(QLatin1String(WABToolbarSets::sunslate));
    ASSERT_NE(dayBoard, nullptr);
    platform::DistributedNotificationCenter &helper = platform::DistributedNotificationCenter::defaultCenter();
    ASSERT_TRUE(helper.postNotification(QStringLiteral("PHSunslateWindowDidBecomeFrontNotification")));
    EXPECT_TRUE(QTest::qWaitFor([dayBoard] { return dayBoard->isChecked(); }, 2000));
    helper.postNotification(QStringLiteral("PHSunslateWindowDidCloseNotification"));
    EXPECT_TRUE(QTest::qWaitFor([dayBoard] { return !dayBoard->isChecked(); }, 2000));
}

TEST_F(MainMenuTest, DayBoardWithTheHelperAsksItForTheWindow)
{
    WABMenuController::setHelperRunningCheck([] { return true; });
    QStringList received;
    QObject context;
    platform::DistributedNotificationCenter::defaultCenter().addObserver(
        &context, QStringLiteral("PHWantsNewTaskQuickEntryNotification"),
        [&received](const QString &name, const QVariantMap &) { received << name; });
    WABMenuController::sharedInstance()->showQuickTaskMenuItemActivated(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&received] { return !received.isEmpty(); }, 2000));
    WABMenuController::setHelperRunningCheck(nullptr);
}

TEST_F(MainMenuTest, DayBoardWithoutTheHelperOnlyBeeps)
{
    int asked = 0;
    static int *counter = nullptr;
    counter = &asked;
    WABMenuController::setHelperRunningCheck([] {
        ++*counter;
        return false;
    });
    QStringList received;
    QObject context;
    platform::DistributedNotificationCenter &center = platform::DistributedNotificationCenter::defaultCenter();
    const QString fence = QStringLiteral("MainMenuTestDayBoardFence");
    for (const QString &name : {QStringLiteral("PHWantsSunslateNotification"), fence})
        center.addObserver(&context, name, [&received](const QString &seen, const QVariantMap &) { received << seen; });
    WABMenuController::sharedInstance()->showSunslateMenuItemActivated(nullptr);
    // A notification of our own posted after the command arrives after
    // anything the command posted on the same connection.
    ASSERT_TRUE(center.postNotification(fence));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains(fence); }, 10000));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(received, QStringList{fence});
    WABMenuController::setHelperRunningCheck(nullptr);
}

TEST_F(MainMenuTest, PreviousMonthLeavesTheKeyToAFocusedTextField)
{
    controller->eventButtonActivated();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->searchField()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window->searchField());
    modules.log.clear();
    WABMenuController::sharedInstance()->nextMonth(nullptr);
    EXPECT_TRUE(modules.log.isEmpty());
    window->tabView()->setFocus();
    window->searchField()->clearFocus();
    WABMenuController::sharedInstance()->nextMonth(nullptr);
    EXPECT_EQ(modules.log.last(), QStringLiteral("WABEventController.nextMonth"));
    window->hide();
}

} // namespace

#include "MainMenuTest.moc"

// Window > Bring All to Front raises the main window first and the other
// windows over it, in the order of the window list; hidden windows, sheets
// and pop-ups stay where they are.
TEST(BringAllToFront, TheMainWindowFirstThenTheOthersInListOrder)
{
    QWidget main, inspector, hidden, sheet, picker;
    QWidget popUp(nullptr, Qt::Popup);
    sheet.setWindowModality(Qt::WindowModal);
    for (QWidget *window : {&inspector, &main, &sheet, &popUp, &picker})
        window->show();
    const QList<QWidget *> windows{&inspector, &hidden, &main, &sheet, &popUp, &picker};
    EXPECT_EQ(WABApplication::windowsToOrderFront(windows, &main), (QList<QWidget *>{&main, &inspector, &picker}));
    EXPECT_EQ(WABApplication::windowsToOrderFront(windows, nullptr), (QList<QWidget *>{&inspector, &main, &picker}));
    main.hide();
    EXPECT_EQ(WABApplication::windowsToOrderFront(windows, &main), (QList<QWidget *>{&inspector, &picker}));
}

// A keypad arrow reaches the views as the plain arrow; every other key, and
// the release, keep the flags they came with.
TEST(ApplicationKeys, OnlyThePressOfAnArrowLosesTheKeypadFlag)
{
    struct Case {
        const char *name;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        Qt::KeyboardModifiers expected;
    };
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const Case cases[] = {
        {"up", QEvent::KeyPress, Qt::Key_Up, keypad, Qt::NoModifier},
        {"down", QEvent::KeyPress, Qt::Key_Down, keypad, Qt::NoModifier},
        {"left with shift", QEvent::KeyPress, Qt::Key_Left, keypad | Qt::ShiftModifier, Qt::ShiftModifier},
        {"right with control", QEvent::KeyPress, Qt::Key_Right, keypad | Qt::ControlModifier, Qt::ControlModifier},
        {"plain arrow", QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier, Qt::ShiftModifier},
        {"keypad home", QEvent::KeyPress, Qt::Key_Home, keypad, keypad},
        {"keypad digit", QEvent::KeyPress, Qt::Key_8, keypad, keypad},
        {"F1", QEvent::KeyPress, Qt::Key_F1, keypad, keypad},
        {"release of an arrow", QEvent::KeyRelease, Qt::Key_Up, keypad, keypad},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QKeyEvent event(c.type, c.key, c.modifiers);
        EXPECT_EQ(WABApplication::clearKeypadFlagOfArrowKey(&event), c.expected != c.modifiers);
        EXPECT_EQ(event.modifiers(), c.expected);
        EXPECT_EQ(event.key(), c.key);
    }
}
