#include "WABMainMenu.h"

#include "WABShellArtwork.h"
#include "WABTemplateMenuIcons.h"
#include "WTKTextFieldTransformers.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MenuMnemonics.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <array>
#include <functional>

namespace WABMainMenu {

namespace {

QString tr11(const char *key, const char *table = "NV4Strings")
{
    return platform::localizedString(key, QLatin1String(table));
}

QAction *item(QMenu *menu, const char *title, const char *selector, const QKeySequence &keys = {})
{
    QAction *action = menu->addAction(tr11(title));
    platform::ResponderChain::bindAction(action, selector);
    if (!keys.isEmpty())
        action->setShortcut(keys);
    return action;
}

QMenu *submenu(QMenu *parent, const char *title, const char *name)
{
    QMenu *menu = parent->addMenu(tr11(title));
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QMenu *top(QMenuBar *bar, const char *title, const char *name)
{
    QMenu *menu = bar->addMenu(tr11(title));
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// The four period items of a menu, in the order All, Month, Week, Day: each
// carries its mode ("periodMode"), and the one of the mode shown is ticked.
void periodItems(QMenu *menu, const std::array<const char *, 4> &titles, const char *table, const char *selector)
{
    static const char *const modes[] = {"All", "Month", "Week", "Day"};
    static const char *const viewSelectors[] = {"allPeriodActivated:", "monthPeriodActivated:", "weekPeriodActivated:",
                                                "dayPeriodActivated:"};
    for (int i = 0; i < 4; ++i) {
        QAction *action = menu->addAction(tr11(titles[i], table));
        platform::ResponderChain::bindAction(action, selector ? selector : viewSelectors[i]);
        action->setCheckable(true);
        action->setProperty("periodMode", QLatin1String(modes[i]));
    }
}

// Applies to the menu and its submenus.
void eachMenu(QMenu *menu, const std::function<void(QMenu *)> &apply)
{
    apply(menu);
    for (QAction *action : menu->actions())
        if (action->menu())
            eachMenu(action->menu(), apply);
}

// Gives a menu item its picture, kept by name in "imageName"; a picture that
// cannot be had leaves the item without one.
QAction *withPicture(QAction *action, const char *name)
{
    const QString imageName = QLatin1String(name);
    action->setProperty("imageName", imageName);
    const QPixmap picture = imageName == QLatin1String("AllTemplates16")
        ? WABTemplateMenuIcons::pixmap(imageName)
        : QPixmap::fromImage(WABShellArtwork::image(imageName));
    if (!picture.isNull())
        action->setIcon(QIcon(picture));
    return action;
}

} // namespace

void fillNewItemsMenu(QMenu *menu, bool subscribeLoaded)
{
    const auto cmd = [](int key) { return QKeySequence(Qt::CTRL | key); };
    const auto shift = [](int key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); };
    const auto option = [](int key) { return QKeySequence(Qt::CTRL | Qt::ALT | key); };
    withPicture(item(menu, "New Contact", "newCardMenuItemActivated:", cmd(Qt::Key_N)), "Person16");
    withPicture(item(menu, "New Group", "newGroupMenuItemActivated:", shift(Qt::Key_N)), "Group16");
    menu->addSeparator();
    withPicture(item(menu, "New Task", "newTaskMenuItemActivated:", cmd(Qt::Key_T)), "onetask");
    withPicture(item(menu, "New Event", "newEventMenuItemActivated:", cmd(Qt::Key_E)), "oneevent");
    if (subscribeLoaded)
        item(menu, "New Calendar Subscribe", "newCalendarSubscribeMenuItemActivated:");
    menu->addSeparator();
    withPicture(item(menu, "New Chat", "newComChatMenuItemActivated:", option(Qt::Key_0)), "ComCenterChat");
    withPicture(item(menu, "New Fax", "newComFaxMenuItemActivated:", option(Qt::Key_1)), "ComCenterFax");
    withPicture(item(menu, "New Mailing", "newComMailingMenuItemActivated:", option(Qt::Key_2)), "ComCenterDoc");
    withPicture(item(menu, "New Phone Call", "newComCallMenuItemActivated:", option(Qt::Key_3)), "ComCenterPhone");
    withPicture(item(menu, "SMS", "newComSmsMenuItemActivated:", option(Qt::Key_4)), "ComCenterSms");
    menu->addSeparator();
    withPicture(item(menu, "New Project", "newProjectMenuItemActivated:", cmd(Qt::Key_J)), "projectPlugin");
    menu->addSeparator();
    withPicture(item(menu, "New Message", "newMessageMenuItemActivated:", cmd(Qt::Key_K)), "ComCenterEmail");
    withPicture(item(menu, "New Message With Template", "newEmailingMessageMenuItemActivated:", shift(Qt::Key_K)), "ComCenterEmail");
    withPicture(item(menu, "New Email Template", "newEmailTemplateMenuItemActivated:", option(Qt::Key_K)), "AllTemplates16");
}

void fillSharingMenu(QMenu *menu)
{
    menu->addSeparator();
    const struct
    {
        const char *title;
        int tag;
        const char *picture;
    } entries[] = {{"Share my Contacts", 1000, "smallAB"},
                   {"Share my Tasks", 1001, "localAll"},
                   {"Share my Events", 1002, "allevents"}};
    for (const auto &entry : entries) {
        QAction *action = withPicture(menu->addAction(tr11(entry.title)), entry.picture);
        action->setData(entry.tag);
        action->setCheckable(true);
        // The sharing plug-ins give the item its command when they start.
        action->setEnabled(false);
    }
    menu->addSeparator();
    item(menu, "Open Sharing Preferences…", "openPrefWithSharingClient:");
}

void build(QMenuBar *bar, QMenu *newItemsMenu)
{
    QMenu *app = top(bar, "Pelmora", "applicationMenu");
    item(app, "About Pelmora", "aboutMenuItemActivated:");
    app->addSeparator();
    item(app, "Preferences…", "prefMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_Comma));
    item(app, "Assistant…", "assistantMenuItemActivated:");
    app->addSeparator();
    // Quit is the program's, not the main window's: its key works from
    // every window of the program that no modal question blocks.
    item(app, "Quit Pelmora", "terminate:", QKeySequence(Qt::CTRL | Qt::Key_Q))
        ->setShortcutContext(Qt::ApplicationShortcut);

    QMenu *file = top(bar, "File", "fileMenu");
    newItemsMenu->setTitle(tr11("New"));
    file->addMenu(newItemsMenu);
    file->addSeparator();
    item(file, "Import Contacts…", "importContacts:");
    item(file, "Import Tasks…", "importTasks:");
    item(file, "Import Calendar…", "importICalMenuItemActivated:");
    QMenu *exportMenu = submenu(file, "Export", "exportMenu");
    item(exportMenu, "All Contact(s)...", "exportAll:");
    item(exportMenu, "Selected Contact(s)...", "export:");
    item(file, "Export Group…", "exportGroupMenuItemActivated:");
    file->addSeparator();
    item(file, "Sync Now", "syncNowMenuItemActivated:");
    // The template store fills the rest of this menu each time it opens and
    // keeps its first two items: mail without a template, and a separator.
    QMenu *sendMail = submenu(file, "Send Mail", "sendMailMenu");
    item(sendMail, "Without Template", "sendMailTo:");
    sendMail->addSeparator();
    file->addSeparator();
    item(file, "Back Up Database…", "backupDBMenuItemActivated:");
    item(file, "Restore Database…", "restoreDBMenuItemActivated:");
    file->addSeparator();
    item(file, "Print…", "print:", QKeySequence(Qt::CTRL | Qt::Key_P));

    QMenu *edit = top(bar, "Edit", "editMenu");
    item(edit, "Undo", "undo:", QKeySequence::Undo);
    item(edit, "Redo", "redo:", QKeySequence::Redo);
    edit->addSeparator();
    item(edit, "Cut", "cut:", QKeySequence::Cut);
    item(edit, "Copy", "copy:", QKeySequence::Copy);
    item(edit, "Paste", "paste:", QKeySequence::Paste);
    item(edit, "Delete", "delete:");
    item(edit, "Select All", "selectAll:", QKeySequence::SelectAll);
    edit->addSeparator();
    item(edit, "Find", "findMenuItemActivated:", QKeySequence::Find);

    QMenu *contacts = top(bar, "Contacts", "contactMenu");
    item(contacts, "New Smart Group…", "newSmartGroupMenuItemActivated:");
    item(contacts, "New Enterprise Group…", "newEnterpriseGroupMenuItemActivated:");
    item(contacts, "Edit Group…", "editGroupMenuItemActivated:");
    item(contacts, "Delete Group", "deleteGroupMenuItemActivated:");
    item(contacts, "Edit Several Contacts…", "multipleEditContactMenuItemActivated:");
    contacts->addSeparator();
    item(contacts, "Show My Card", "showMyCardMenuItemActivated:");
    item(contacts, "Show Contacts As", "showContactsAsMenuItemActivated:");
    item(contacts, "Merge Keys…", "showMergePanelMenuItemActivated:");
    submenu(contacts, "Categories", "labelCardMenu");

    QMenu *tasks = top(bar, "Tasks", "taskMenu");
    item(tasks, "New Smart Filter…", "newSmartTaskFilterMenuItemActivated:");
    submenu(tasks, "Categories", "labelTaskMenu");
    // One item per star count, the highest first; the item's tag (its data)
    // is the priority the selected tasks take, and the list shown ticks the
    // selected task's.
    QMenu *priorities = submenu(tasks, "Priority", "priorityTaskMenu");
    for (int stars = 5; stars >= 0; --stars) {
        QAction *action = priorities->addAction(wtkPriorityLabel(stars));
        platform::ResponderChain::bindAction(action, "changePriority:");
        action->setData(stars);
        action->setCheckable(true);
    }
    tasks->addSeparator();
    periodItems(tasks, {"All Tasks", "Tasks per month", "Tasks per week", "Tasks per day"}, "TasksStrings",
                "taskPeriodMenuItemActivated:");

    QMenu *events = top(bar, "Events", "eventMenu");
    item(events, "New Smart Filter…", "newSmartEventFilterMenuItemActivated:");
    item(events, "Show Events As", "showEventsAsMenuItemActivated:");
    submenu(events, "Categories", "labelEventMenu");
    events->addSeparator();
    periodItems(events, {"All Events", "Events per month", "Events per week", "Events per day"}, "EventsStrings",
                "eventPeriodMenuItemActivated:");

    // A short title on small screens.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const bool small = screen && screen->size().width() <= 1440;
    QMenu *com = bar->addMenu(small ? tr11("Comm.") : tr11("Communications"));
    com->setObjectName(QStringLiteral("mainComMenu"));
    item(com, "New Smart Filter…", "newSmartComFilterMenuItemActivated:");
    submenu(com, "Categories", "labelComMenu");

    QMenu *projects = top(bar, "Projects", "projectMenu");
    item(projects, "New Smart Filter…", "newSmartProjectFilterMenuItemActivated:");
    item(projects, "Archive Project", "archiveProject:");
    submenu(projects, "Categories", "labelProjectMenu");

    QMenu *view = top(bar, "View", "viewMenu");
    item(view, "Contacts", "contactViewMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_1));
    item(view, "Tasks", "taskViewMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_2));
    item(view, "Events", "eventViewMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_3));
    item(view, "Communications", "comViewMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_4));
    item(view, "Projects", "projectViewMenuItemActivated:", QKeySequence(Qt::CTRL | Qt::Key_5));
    view->addSeparator();
    item(view, "Today", "todayActivated:");
    // The module shown names these by its period; others show these titles.
    for (const auto &[title, selector] : {std::pair{"Previous Month", "previousMonth:"}, std::pair{"Next Month", "nextMonth:"},
                                          std::pair{"Previous Year", "previousYear:"}, std::pair{"Next Year", "nextYear:"}})
        item(view, title, selector)->setProperty("builtTitle", tr11(title));
    view->addSeparator();
    periodItems(view, {"All", "Month", "Week", "Day"}, "NV4Strings", nullptr);
    view->addSeparator();
    item(view, "Hide Toolbar Labels", "hideToolbarLabelActivated:");
    item(view, "Customize Toolbar…", "customizeToolbarActivated:");
    view->addSeparator();
    // The main window fills the screen and comes back on the desktop's own
    // key; the item reads "Exit Full Screen" while it does.
    item(view, "Enter Full Screen", "toggleFullScreen:")->setShortcuts(QKeySequence::FullScreen);

    QMenu *window = top(bar, "Window", "windowMenu");
    item(window, "Main Window", "mainWindowMenuItemActivated:");
    item(window, "Categories", "showCategoryInspectorMenuItemActivated:");
    item(window, "Data Picker", "showDataPickerMenuItemActivated:");
    item(window, "Email Templates", "showEmailTemplateMenuItemActivated:");
    item(window, "Day Board", "showSunslateMenuItemActivated:");
    item(window, "Quick Task", "showQuickTaskMenuItemActivated:");
    window->addSeparator();
    item(window, "Bring All to Front", "arrangeInFront:");

    if (platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("36_EnablePluginMenu")))
        top(bar, "Plug-ins", "pluginMenu");

    QMenu *help = top(bar, "Help", "helpMenu");
    item(help, "Pelmora Help", "showHelpActivated:");
    item(help, "Product Page", "showProductPageActivated:");
    item(help, "Forum", "showForumActivated:");
    item(help, "Send Feedback", "showFeedbackActivated:");
    help->addSeparator();
    item(help, "Console Log", "showConsoleLogActivated:");

    // Every menu of the bar validates its items as it opens.
    for (QAction *action : bar->actions())
        if (action->menu())
            eachMenu(action->menu(), [](QMenu *menu) { platform::ResponderChain::installMenuValidation(menu); });
    // Alt and a letter open a menu, a letter chooses its item.
    platform::keepMnemonics(bar);
}

void validateAll(QMenuBar *bar)
{
    for (QAction *action : bar->actions())
        if (action->menu())
            eachMenu(action->menu(), [](QMenu *menu) { platform::ResponderChain::validateMenu(menu); });
}

} // namespace WABMainMenu
