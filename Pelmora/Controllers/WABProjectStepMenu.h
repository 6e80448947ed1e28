#pragma once

#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QObject;
class QWidget;
class WABProject;
class WABProjectStep;
class WBRKCalendarElement;

// The "add as a resource of a project step" menu that several lists offer:
// one item per project (its summary, "No Summary" without one, its image at
// 16 by 16) standing for its whole process; a project with steps gets a
// submenu: "Entire Process", a separator, then one item per step in order
// (its summary, "Step %d" with its position from 1 without one). Each item
// carries its step as data and calls `chosen` with it.
namespace WABProjectStepMenu {

// The menu's texts ("No Summary", "Entire Process", "Step %d") come from
// the caller's strings table.
using Text = std::function<QString(const char *key)>;

// Empties `menu` and fills it with the projects in the given order;
// `receiver` keeps the items' connections.
void fill(QMenu *menu, const QList<WABProject *> &projects, const Text &text, QObject *receiver,
          const std::function<void(WABProjectStep *)> &chosen);

// Saves the project after resources were added from the menu; a failure is
// logged ("<command> - error during MOC save:...") and shown on the window,
// the resources staying added. Answers whether the project was saved.
bool saveProject(WABProject *project, const QString &command, QWidget *window);

// The command of the menu over tasks or events: each element (a generated
// occurrence stands for its source) becomes a resource of the step, and the
// step's project is saved as saveProject does ("addAsProjectResourceActivated:").
// False without a project or when the save failed.
bool addResources(WABProjectStep *step, const QList<WBRKCalendarElement *> &elements, QWidget *window);

} // namespace WABProjectStepMenu
