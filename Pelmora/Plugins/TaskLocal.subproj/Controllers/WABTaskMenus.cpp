#include "WABTaskMenus.h"

#include "WABTasksString.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABProjectStepMenu.h"
#include "WABServices.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace WABTaskMenus {

namespace {

constexpr int taskCategoryType = 4;

} // namespace

void fillCategoryMenu(QMenu *menu, const QList<WABCategory *> &categories, QObject *receiver,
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
    menu->addSeparator();
    QAction *edit = menu->addAction(WABTasksString("Edit Categories..."));
    QObject::connect(edit, &QAction::triggered, edit, [edit] {
        WABServices::send(QStringLiteral("WABCategoryController"), "createNewCategory", Q_ARG(QObject *, edit));
    });
    QAction *inspector = menu->addAction(WABTasksString("Show/Hide Category Inspector"));
    QObject::connect(inspector, &QAction::triggered, inspector, [inspector] {
        WABServices::send(QStringLiteral("WABMenuController"), "showCategoryInspectorMenuItemActivated",
                          Q_ARG(QObject *, inspector));
    });
}

void fillCategoryMenu(QMenu *menu, QObject *receiver, const std::function<void(const QString &categoryId)> &chosen)
{
    WABCategoryController *store = WABCategoryController::sharedInstance();
    fillCategoryMenu(menu, store ? store->categoriesContainingType(taskCategoryType, true) : QList<WABCategory *>(),
                     receiver, chosen);
}

void fillProjectMenu(QMenu *menu, QObject *receiver, const std::function<void(WABProjectStep *)> &chosen)
{
    WABProjectStepMenu::fillFromProjectStore(menu, [](const char *key) { return WABTasksString(key); }, receiver, chosen);
}

} // namespace WABTaskMenus
