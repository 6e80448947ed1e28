#include "WABTaskMenus.h"

#include "WABTasksString.h"

#include "WABCategory.h"
#include "WABProjectStepMenu.h"
#include "WABRecordMenus.h"

namespace WABTaskMenus {

namespace {

QString text(const char *key)
{
    return WABTasksString(key);
}

} // namespace

void fillCategoryMenu(QMenu *menu, const QList<WABCategory *> &categories, QObject *receiver,
                      const std::function<void(const QString &categoryId)> &chosen)
{
    WABRecordMenus::fillCategoryMenu(menu, categories, text, receiver, chosen);
}

void fillCategoryMenu(QMenu *menu, QObject *receiver, const std::function<void(const QString &categoryId)> &chosen)
{
    WABRecordMenus::fillCategoryMenu(menu, WABCategory::taskCategoryType, text, receiver, chosen);
}

QList<WABProject *> projectsForMenu(QList<WABProject *> projects, bool optionHeld)
{
    return WABRecordMenus::projectsForMenu(std::move(projects), optionHeld, WABRecordMenus::Boxes::NotArchived);
}

void fillProjectMenu(QMenu *menu, QObject *receiver, const std::function<void(WABProjectStep *)> &chosen)
{
    WABProjectStepMenu::fill(menu, projectsForMenu(WABRecordMenus::allProjects(), WABRecordMenus::optionHeld()), text,
                             receiver, chosen);
}

} // namespace WABTaskMenus
