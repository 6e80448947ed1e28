#pragma once

#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QObject;
class QWidget;
class WABProject;
class WABProjectStep;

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

// The projects such a menu offers: those outside box 1 (the archived ones),
// by summary (case and accents ignored, in the user's locale); with the
// Option key held only those in progress (status 8).
QList<WABProject *> projectsForMenu(QList<WABProject *> projects, bool optionHeld);

// Fills the menu with the projects of the program's project store (none
// without one), the Option key read as the menu opens.
void fillFromProjectStore(QMenu *menu, const Text &text, QObject *receiver,
                          const std::function<void(WABProjectStep *)> &chosen);

// Saves the project after resources were added from the menu; a failure is
// logged ("<command> - error during MOC save:...") and shown on the window,
// the resources staying added. Answers whether the project was saved.
bool saveProject(WABProject *project, const QString &command, QWidget *window);

} // namespace WABProjectStepMenu
