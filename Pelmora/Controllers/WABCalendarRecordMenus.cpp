#include "WABCalendarRecordMenus.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectStepMenu.h"
#include "WABServices.h"

#include "platform/foundation/ClassRegistry.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <algorithm>

namespace WABCalendarRecordMenus {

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
    fillCategoryMenu(menu,
                     store ? store->categoriesContainingType(qint16(categoryType), true) : QList<WABCategory *>(),
                     text, receiver, chosen);
}

QList<WABProject *> projectsForMenu(QList<WABProject *> projects, bool optionHeld)
{
    projects.removeIf([optionHeld](const WABProject *project) {
        return !project || project->boxIndex() == 1 || (optionHeld && project->status() != 8);
    });
    std::stable_sort(projects.begin(), projects.end(), [](const WABProject *a, const WABProject *b) {
        return QString::localeAwareCompare(a->summary().toCaseFolded(), b->summary().toCaseFolded()) < 0;
    });
    return projects;
}

void fillProjectMenu(QMenu *menu, const Text &text, QObject *receiver,
                     const std::function<void(WABProjectStep *)> &chosen)
{
    auto *model = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    WABProjectLocalManager *manager = model && model->isOpen() ? model->projectManager() : nullptr;
    const QList<WABProject *> all =
        manager ? manager->findAllProjects().value_or(QList<WABProject *>()) : QList<WABProject *>();
    const bool optionHeld = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    WABProjectStepMenu::fill(menu, projectsForMenu(all, optionHeld), text, receiver, chosen);
}

} // namespace WABCalendarRecordMenus
