#pragma once

#include <QDateTime>
#include <QString>

// What the events pane answers its month, week and day views, as plain
// rules: which editing actions of their menus it takes and when they are
// enabled, what a double click on an event opens, and the day a new event
// of the add button starts on.
namespace WABEventCalendarGestures {

// "cut", "copy", "paste", "delete", "duplicate", "selectAll",
// "deselectAll" and "mailEvent" go to the pane; anything else does not.
bool answersAction(const QString &action);

struct Situation
{
    int selected = 0; // events selected
    int listed = 0;   // events listed
    bool canPaste = false; // the clipboard holds events
};
// Cut, copy, delete, duplicate and mail need a selection; paste events on the
// clipboard; select all a listed event; deselect all a selection.
bool actionEnabled(const QString &action, const Situation &situation);

enum class Opening { InPlace, QuickEdit, FullEdit };
// A double click on an event: quick edition in the details pane when that
// is preferred and the pane is shown; else its own window when full
// edition is preferred; else its title is typed in place.
Opening doubleClickOpening(bool quickEditPreferred, bool detailsShown, bool fullEditPreferred);

// The navigation dates the events model remembers per period mode.
struct NavigationDates
{
    QDateTime day, week, month;
};
// The day the add button's new event starts on: the navigation date of the
// period mode while the events module is the one shown; today in the All
// mode, from another module or without a navigation date (a new event
// always has a start and an end to show and edit).
QDate newEventDay(const QString &mode, bool eventsModuleShown, const NavigationDates &dates, const QDate &today);

} // namespace WABEventCalendarGestures
