#pragma once

#include "WABComCenterCommands.h"

#include <QList>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QObject;
class QWidget;
class WABProject;
class WABProjectStep;
class WCMKCoreRecord;
namespace platform {
class ManagedObject;
}

// The actions menu of a list of communications (also its context menu) and
// the commands behind it that every such list carries out alike: the
// communication center's results and smart-filter lists and a contact's
// communications tab. Each list says which items are on, what its commands
// do and which projects it offers.
namespace WABComRecordActions {

using Command = WABComCenterCommands::Command;

struct MenuHost
{
    std::function<bool(Command)> enabled;
    std::function<void(Command)> perform;
    // The categories submenu, made anew with each actions menu.
    std::function<QMenu *(QWidget *parent)> categories;
    // Fills the projects submenu; it is filled again each time it opens,
    // with the Option (Alt) key as held then.
    std::function<void(QMenu *menu, bool optionHeld)> fillProjects;
};

// The items in menu order: open, edit, quick edit, separate window; the five
// new kinds; new event and task; the categories and projects submenus;
// print, Quick Look, delete. Each item's data is its command. Owned by parent.
QMenu *actionsMenu(const MenuHost &host, QObject *receiver, QWidget *parent);

// One item per communication category (ticked when the one record has it;
// off without records), "Edit Categories..." and "Show/Hide Category
// Inspector" (translated by inspectorTable). An item's data is its category.
// Owned by parent.
QMenu *categoryMenu(const QList<platform::ManagedObject *> &records, QObject *receiver,
                    const std::function<void(QAction *item)> &chosen, QWidget *parent,
                    const QString &inspectorTable = QStringLiteral("ComStrings"));

// Empties the projects submenu and fills it with the projects in the order
// given, each with its image (scaled to 16 by 16 points, or as the project
// gives it), its entire process and its steps (an item's data is the step),
// on when `enabled`.
enum class ProjectImages { Scaled, AsGiven };
void fillProjectsMenu(QMenu *menu, const QList<WABProject *> &projects, bool enabled, QObject *receiver,
                      const std::function<void(WABProjectStep *)> &chosen, ProjectImages images = ProjectImages::Scaled);

// Every project, by summary in plain (case-sensitive) order: the projects
// submenu of a contact's communications and of a smart filter's results.
QList<WABProject *> everyProjectBySummary(QList<WABProject *> projects);

// The records become resources of the step and the projects are saved; a
// failed save is shown over `parent` and logged as "<command> error during
// MOC save:<error>\n<details>", <command> naming the list's command
// ("-[WABComCenterResult addAsProjectResourceActivated:]"); a smart filter's
// list logs "<command> - error during MOC save:...". False when nothing was
// saved.
enum class SaveErrorLog { Plain, Dashed };
bool addAsProjectResource(const QList<platform::ManagedObject *> &records, QObject *step, QWidget *parent,
                          const QString &command, SaveErrorLog log = SaveErrorLog::Plain);

// Quick Look: the one record's file in the file preview window, or the
// window closed when it is open. False when nothing could be shown.
bool quickLook(const QList<platform::ManagedObject *> &records);
// The open preview follows the selection (closed without one record to show).
void followSelectionWithPreview(const QList<platform::ManagedObject *> &records);

// A record opened as `opening` says; `quickEdit` carries out a quick edit.
void openRecordAs(WCMKCoreRecord *record, WABComCenterCommands::Opening opening, const std::function<void()> &quickEdit);
// The summary cell's open button: a document's files in a pop-up menu at
// `globalPosition` (over `parent`), any other openable record shown in a
// window while Option (Alt) is held, else opened in its application.
void openRecordFromCell(platform::ManagedObject *record, const QPoint &globalPosition, Qt::KeyboardModifiers modifiers,
                        QWidget *parent);
// The separate windows edit (or show) the records.
void editInSeparateWindow(const QList<platform::ManagedObject *> &records);
void openInSeparateWindow(const QList<platform::ManagedObject *> &records);
// "Print...": the print window over the records; null without it.
QObject *printRecords(const QList<platform::ManagedObject *> &records);

} // namespace WABComRecordActions
