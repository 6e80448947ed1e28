#pragma once

#include <QDateTime>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class WABProject;
class WCMKCoreRecord;
namespace platform {
class ManagedObject;
}

// The commands on the records of the communication lists that decide
// something of their own: the times and titles of a new event or task made
// from records, and deleting records after asking.
namespace WABComCenterCommands {

// The commands of the lists' actions menu, in menu order.
enum class Command {
    Open,
    Edit,
    QuickEdit,
    OpenInSeparateWindow,
    AddChat,
    AddFax,
    AddMailing,
    AddCall,
    AddSms,
    Delete,
    Print,
    QuickLook,
    CreateEvent,
    CreateTask,
};

// What the commands need to know of the selected records.
struct Selection
{
    int count = 0;
    bool anyOpenable = false;
    bool anyEditable = false;
    // Of the one record when exactly one is selected.
    bool editable = false;
    bool quickLookable = false;
};
Selection selectionOf(const QList<platform::ManagedObject *> &records);
// Adding is always on; opening, editing and deleting need a record that
// allows it; quick edit and Quick Look exactly one such record; the rest any
// selection.
bool isCommandEnabled(Command command, const Selection &selection);
// The menu title of a command (from "ComStrings").
QString commandTitle(Command command);
// The key a command's item shows: "New SMS" is Command-Option-4 (Ctrl+Alt+4),
// the key of the main menu's item; none otherwise.
QKeySequence commandShortcut(Command command);
// The entity a command adds ("Chat", "Fax", "Document", "Call", "Sms"); empty otherwise.
QString entityToAdd(Command command);
// A new record of the entity ("Chat", "Fax", "Document", "Call", "Sms") with a
// new unique id, in its own window (the window controller found by the class
// name "WABComCenterWindowController"); the card, or null without an entity
// or a window controller. people: the contacts it concerns unless the user
// names others.
QObject *createRecordInWindow(const QString &entity, const QStringList &people = {});

// What opening a record does.
enum class Opening {
    Nothing,
    EditInWindow,  // edited in a separate window
    ShowInWindow,  // shown in a separate window
    QuickEdit,     // edited in the details pane
    OpenOutside,   // opened in its own application by its manager
    FilesMenu,     // a document's files offered in a pop-up menu
};
// The double click and "Open": an editable record as
// "CommunicationDoubleActionIndex" says (0 edit in a window, 1 show in a
// window, 2 quick edit; other values nothing); a record that is only
// openable is shown in a window while Option (Alt) is held, else opened in
// its application; any other record is left alone.
Opening openingForRecord(const WCMKCoreRecord *record, qint64 doubleActionIndex, bool optionHeld);
// The summary cell's action button: a document's files menu; any other
// openable record shown in a window with Option, else opened outside.
Opening openingFromCell(const WCMKCoreRecord *record, bool optionHeld);

// The projects the projects submenu offers, by summary (case-insensitive):
// those not in the box 1; with Option (Alt) held only those in progress
// among them.
QList<WABProject *> projectsForMenu(const QList<WABProject *> &projects, bool optionHeld);

struct EventTimes
{
    QDateTime start;
    QDateTime end;
};
// The minute after the current hour's rounding: now without seconds, plus one
// hour; the end an hour later. 23:40 gives 00:40 of the next day.
EventTimes newEventTimes(const QDateTime &now);

// "New appointment from phone call communication", by the source's binding
// key ("calls", "emails", ...) and the number of records, translated by the
// strings table given (the communication kit's by default; the smart
// filter's list takes the program's "ComStrings", whose keys are the same).
QString newEventTitle(const QString &bindingKey, int recordCount, const QString &stringsTable = QStringLiteral("WCMKStrings"));
QString newTaskTitle(const QString &bindingKey, int recordCount, const QString &stringsTable = QStringLiteral("WCMKStrings"));

// A new event (or task) from the records, titled by the source's binding key
// and the number of records, with the times above (a task starts at `now`),
// saved in the events (tasks) module's store, linked to the records and
// opened for editing. Null for no records or without the module.
QObject *createEvent(const QList<platform::ManagedObject *> &records, const QString &bindingKey, const QDateTime &now);
// The same over the times given, titled from the strings table given.
QObject *createEvent(const QList<platform::ManagedObject *> &records, const QString &bindingKey, const EventTimes &times,
                     const QString &stringsTable = QStringLiteral("WCMKStrings"));
QObject *createTask(const QList<platform::ManagedObject *> &records, const QString &bindingKey, const QDateTime &now,
                    const QString &stringsTable = QStringLiteral("WCMKStrings"));

// Asks, then deletes the records through the communication editor: their
// windows close first, then `beforeDeleting` is given the records going
// (a list ends its own editing of one of them there). False when the user
// kept them or nothing was selected.
bool deleteRecords(const QList<platform::ManagedObject *> &records, QWidget *parent,
                   const std::function<void(const QList<WCMKCoreRecord *> &)> &beforeDeleting = {});

} // namespace WABComCenterCommands
