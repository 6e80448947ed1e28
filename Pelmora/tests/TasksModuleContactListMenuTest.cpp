// The contact list validates the menus of its own commands; the tasks tab
// under it has a menu of its own, whose items are never the list's.

#include "ContactsModuleFixture.h"

#include "WABContactRelatedTabs.h"
#include "WABTaskForContactController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

TEST_F(ContactsModuleTest, ItemsOfTheTasksTabsMenuAreNeverTheContactLists)
{
    const QString name = QStringLiteral("WABTaskForContactController");
    const bool registered = platform::ClassRegistry::isRegistered(name);
    platform::ClassRegistry::registerClass(name, [] { return WABTaskForContactController::sharedInstance(); });
    const auto cleanup = qScopeGuard([name, registered] {
        if (!registered)
            platform::ClassRegistry::unregisterClass(name);
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABContactRelatedTabs::tabKey);
    });
    WABAddressBookController &book = startList();
    QWidget *display = book.displayView();
    display->resize(900, 640);
    display->show();
    book.startTabViews();
    WABContactRelatedTabs *panes = book.relatedTabs();
    ASSERT_NE(panes, nullptr);
    const int tasksTab = panes->tabForIdentifier(name);
    panes->showTab(tasksTab);
    ASSERT_NE(panes->tabView(tasksTab), nullptr);
    WABTaskForContactController *tasks = WABTaskForContactController::sharedInstance();
    // The shared tab goes, after the list, while the stores it reads are still there.
    const auto tabLast = qScopeGuard([this, tasks] {
        list.reset();
        delete tasks;
    });
    ASSERT_TRUE(tasks->actionsButton());
    book.selectContacts({person(carol)});
    // The same command in the list's own menu is the list's to enable.
    QObject owner;
    auto *own = new QAction(QStringLiteral("Open"), &owner);
    platform::ResponderChain::bindAction(own, "openInSeparateWindow:");
    EXPECT_TRUE(book.validateMenuItem(own));
    int asked = 0;
    std::function<void(QMenu *)> visit = [&](QMenu *menu) {
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            ++asked;
            EXPECT_FALSE(book.validateMenuItem(item)) << item->text().toStdString();
            if (QMenu *sub = item->menu())
                visit(sub);
        }
    };
    visit(tasks->actionsButton()->menu());
    EXPECT_GT(asked, 3);
}
