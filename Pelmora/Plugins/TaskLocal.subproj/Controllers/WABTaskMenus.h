#pragma once

#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QObject;
class WABCategory;
class WABProject;
class WABProjectStep;

// The two menus the task lists (the local list and the tasks of a contact)
// fill each time they open: the label menu and the project menu.
namespace WABTaskMenus {

// Empties `menu` and fills it with one item per category (its name and
// image, the category's unique id as data, `chosen` on choice), then a
// separator, "Edit Categories..." (the category store's editor) and
// "Show/Hide Category Inspector".
void fillCategoryMenu(QMenu *menu, const QList<WABCategory *> &categories, QObject *receiver,
                      const std::function<void(const QString &categoryId)> &chosen);
// The same over the task categories of the category store.
void fillCategoryMenu(QMenu *menu, QObject *receiver, const std::function<void(const QString &categoryId)> &chosen);

// Fills the project menu from the project store (see WABProjectStepMenu).
void fillProjectMenu(QMenu *menu, QObject *receiver, const std::function<void(WABProjectStep *)> &chosen);

} // namespace WABTaskMenus
