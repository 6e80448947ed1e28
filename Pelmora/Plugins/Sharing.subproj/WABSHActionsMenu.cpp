#include "WABSHActionsMenu.h"

#include "WTKPopUpMenuButton.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <memory>

namespace WABSHActionsMenu {

namespace {

void addCommands(QMenu *menu, QObject *receiver, const QList<Command> &commands)
{
    for (const Command &command : commands) {
        QAction *item = menu->addAction(command.title);
        item->setObjectName(command.selector);
        QObject::connect(item, &QAction::triggered, receiver, [item, run = command.run] { run(item); });
    }
}

void validate(QMenu *menu, const std::function<bool(QAction *)> &check)
{
    for (QAction *item : menu->actions()) {
        // A submenu's items are checked as it opens.
        if (item->isSeparator() || item->objectName().isEmpty() || item->menu())
            continue;
        item->setEnabled(check(item));
    }
}

} // namespace

QMenu *install(WTKPopUpMenuButton *button, QObject *receiver, Setup setup)
{
    if (!button || !receiver)
        return nullptr;
    auto shared = std::make_shared<const Setup>(std::move(setup));
    button->setPullsDown(true);
    QMenu *menu = button->menu();
    menu->clear();
    menu->addAction(QString()); // the pull-down's hidden title
    addCommands(menu, receiver, shared->commands);
    menu->addSeparator();
    QMenu *categories = menu->addMenu(shared->categoryTitle);
    categories->setObjectName(shared->categoryMenuName);
    categories->menuAction()->setObjectName(shared->categoryMenuName);
    menu->addSeparator();
    addCommands(menu, receiver, shared->tail);

    QObject::connect(menu, &QMenu::aboutToShow, receiver, [menu, shared] {
        if (shared->validate)
            validate(menu, shared->validate);
    });
    QObject::connect(categories, &QMenu::aboutToShow, receiver, [categories, receiver, shared] {
        for (QAction *item : fillCategories(categories, shared->categories ? shared->categories() : nullptr)) {
            item->setObjectName(shared->markSelector);
            QObject::connect(item, &QAction::triggered, receiver, [item, shared] {
                if (shared->mark)
                    shared->mark(item);
            });
        }
        if (shared->validate)
            validate(categories, shared->validate);
    });
    return menu;
}

QList<QAction *> fillCategories(QMenu *menu, const WABSHCategoryController *controller)
{
    QList<QAction *> items;
    if (!menu)
        return items;
    menu->clear();
    if (!controller)
        return items;
    for (const WABSHCategoryController::Category &category : controller->categories()) {
        QAction *item = menu->addAction(category.name());
        item->setData(category.uniqueId());
        item->setCheckable(true);
        // The category's own picture, as the labels show it elsewhere.
        item->setIcon(QIcon(QPixmap::fromImage(category.image())));
        items << item;
    }
    return items;
}

QMenu *categoryMenu(const QMenu *menu, const QString &categoryMenuName)
{
    return menu ? menu->findChild<QMenu *>(categoryMenuName) : nullptr;
}

} // namespace WABSHActionsMenu
