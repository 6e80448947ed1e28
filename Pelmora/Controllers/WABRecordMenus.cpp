#include "WABRecordMenus.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABServices.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <algorithm>

namespace WABRecordMenus {

void fillCategoryMenu(QMenu *menu, const QList<WABCategory *> &categories, const Text &text, QObject *receiver,
                      const std::function<void(const QString &categoryId)> &chosen)
{
    if (!menu)
        return;
    menu->clear();
    for (WABCategory *category : categories) {
        if (!category)
            continue;
        QAction *item = menu->addAction(QIcon(QPixmap::fromImage(category->image())), category->name());
        const QString id = category->uniqueId();
        item->setData(id);
        QObject::connect(item, &QAction::triggered, receiver, [chosen, id] { chosen(id); });
    }
    addCategoryMenuTail(menu, text);
}

void addCategoryMenuTail(QMenu *menu, const Text &text)
{
    menu->addSeparator();
    QAction *edit = menu->addAction(text("Edit Categories..."));
    QObject::connect(edit, &QAction::triggered, edit, [edit] {
        WABServices::send(QStringLiteral("WABCategoryController"), "createNewCategory", Q_ARG(QObject *, edit));
    });
    QAction *inspector = menu->addAction(text("Show/Hide Category Inspector"));
    QObject::connect(inspector, &QAction::triggered, inspector, [inspector] {
        WABServices::send(QStringLiteral("WABMenuController"), "showCategoryInspectorMenuItemActivated",
                          Q_ARG(QObject *, inspector));
    });
}

void fillCategoryMenu(QMenu *menu, int categoryType, const Text &text, QObject *receiver,
                      const std::function<void(const QString &categoryId)> &chosen)
{
    WABCategoryController *store = WABCategoryController::sharedInstance();
    fillCategoryMenu(menu, store ? store->categoriesContainingType(categoryType, true) : QList<WABCategory *>(), text,
                     receiver, chosen);
}

QList<WABProject *> projectsForMenu(QList<WABProject *> projects, bool optionHeld, Boxes boxes)
{
    projects.removeIf([optionHeld, boxes](const WABProject *project) {
        if (!project || project->isDeleted())
            return true;
        if (boxes == Boxes::All)
            return false;
        const bool boxed = boxes == Boxes::ActiveOnly ? project->boxIndex() != 0 : project->boxIndex() == 1;
        return boxed || (optionHeld && project->status() != WABProjectInProgress);
    });
    std::stable_sort(projects.begin(), projects.end(), [](const WABProject *a, const WABProject *b) {
        return QString::localeAwareCompare(a->summary().toCaseFolded(), b->summary().toCaseFolded()) < 0;
    });
    return projects;
}

QList<WABProject *> allProjects()
{
    auto *model = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    WABProjectLocalManager *manager = model && model->isOpen() ? model->projectManager() : nullptr;
    return manager ? manager->findAllProjects().value_or(QList<WABProject *>()) : QList<WABProject *>();
}

bool optionHeld()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

void fillProjectMenu(QMenu *menu, const Text &text, QObject *receiver, Boxes boxes,
                     const std::function<void(WABProjectStep *)> &chosen)
{
    WABProjectStepMenu::fill(menu, projectsForMenu(allProjects(), optionHeld(), boxes), text, receiver, chosen);
}

ActionsSubmenus setUpActionsPullDown(WTKPopUpButton *button, const Text &text, QObject *receiver,
                                     const QList<Command> &commands, const QString &categoryMenuName,
                                     const QList<Command> &tail)
{
    if (!button)
        return {};
    button->setPullsDown(true);
    QMenu *menu = button->menu();
    menu->addAction(QString()); // the pull-down's hidden title
    const auto add = [&](const QList<Command> &list) {
        for (const Command &command : list) {
            QAction *item = menu->addAction(text(command.title));
            item->setObjectName(QString::fromLatin1(command.selector));
            QObject::connect(item, &QAction::triggered, receiver, command.run);
        }
    };
    add(commands);
    menu->addSeparator();
    ActionsSubmenus submenus;
    const auto submenu = [&](const char *title, const QString &name) {
        QMenu *added = menu->addMenu(text(title));
        added->setObjectName(name);
        added->menuAction()->setObjectName(name);
        return added;
    };
    submenus.categories = submenu("Category", categoryMenuName);
    submenus.projects = submenu("Add to Project", QStringLiteral("projectMenu"));
    menu->addSeparator();
    add(tail);
    return submenus;
}

void whenShown(QMenu *menu, const ActionsSubmenus &submenus, QObject *receiver, std::function<void(QMenu *)> shown,
               std::function<void()> categoriesShown, std::function<void()> projectsShown)
{
    QObject::connect(menu, &QMenu::aboutToShow, receiver, [menu, shown = std::move(shown)] { shown(menu); });
    QObject::connect(submenus.categories, &QMenu::aboutToShow, receiver, std::move(categoriesShown));
    QObject::connect(submenus.projects, &QMenu::aboutToShow, receiver, std::move(projectsShown));
}

} // namespace WABRecordMenus
