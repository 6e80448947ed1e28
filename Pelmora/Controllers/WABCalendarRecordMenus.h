#pragma once

#include "WABProjectStepMenu.h"

#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QObject;
class WABCategory;
class WABProject;
class WABProjectStep;

// The two menus the task and event lists (the module lists and the tasks
// and events of a contact) fill each time they open: the label menu and
// the project menu. Their texts come from the caller's strings table.
namespace WABCalendarRecordMenus {

using Text = WABProjectStepMenu::Text;

// Empties `menu` and fills it with one item per category (its name and
// image, the category's unique id as data, `chosen` on choice), then a
// separator, "Edit Categories..." (the category store's editor) and
// "Show/Hide Category Inspector".
void fillCategoryMenu(QMenu *menu, const QList<WABCategory *> &categories, const Text &text, QObject *receiver,
                      const std::function<void(const QString &categoryId)> &chosen);
// The same over the categories of the category store holding the type
// (4 tasks, 16 events).
void fillCategoryMenu(QMenu *menu, int categoryType, const Text &text, QObject *receiver,
                      const std::function<void(const QString &categoryId)> &chosen);

// The projects of the project menu: those outside box 1, by summary
// (case and accents ignored, in the user's locale); with the Option key
// held only those of status 8.
QList<WABProject *> projectsForMenu(QList<WABProject *> projects, bool optionHeld);
// Fills the project menu from the project store (see WABProjectStepMenu).
void fillProjectMenu(QMenu *menu, const Text &text, QObject *receiver,
                     const std::function<void(WABProjectStep *)> &chosen);

} // namespace WABCalendarRecordMenus
