#pragma once

#include <QString>

// The display state of a task or event browser, kept apart from its widgets
// so the commands can be driven and checked as plain code.
//
// Two parts: the page of the browser's tab view (the list or one of the
// calendars) with the list/calendar toggle pair, and the period mode of the
// navigation calendar with the reload locks of the calendar views. The
// browser applies the state to its widgets after each command.
class WABBrowserState
{
public:
    enum class Kind { Tasks, Events };
    enum Page { TablePage = 0, MonthPage = 1, WeekPage = 2, DayPage = 3 };

    // One toggle button of the list/calendar pair.
    struct Toggle
    {
        bool on = false;
        bool locked = false; // against clicks: the button that is on is locked
        bool enabled = true;
        bool operator==(const Toggle &) const = default;
    };

    explicit WABBrowserState(Kind kind);

    Kind kind() const { return m_kind; }
    int page() const { return m_page; }
    QString mode() const { return m_mode; }
    Toggle table() const { return m_table; }
    Toggle calendar() const { return m_calendar; }
    // Whether a calendar page's view holds its data reloading.
    bool isLocked(Page page) const;

    // The page that shows a calendar mode: tasks have their month view only.
    int pageForMode(const QString &mode) const;
    // The user default a calendar page of the kind writes when it is shown:
    // one per page for events, one for the task list's calendar (whichever
    // period it shows).
    static QString displayDefaultsKey(Kind kind, Page page);

    // List or calendar.
    void tableButtonActivated();
    // Answers the page shown; in "All" mode the page stays as it was.
    int calendarButtonActivated();
    // Shows a calendar page (the task browser shows its month view for all
    // three) and unlocks the view on it.
    void displayActivated(Page page);
    // The list when a calendar is shown, the calendar otherwise.
    void switchShowAsMode();

    // Period modes ("All", "Month", "Week", "Day"). The event browser keeps
    // the shown view live and locks the others (day mode keeps the week view
    // live too); the task browser only changes the mode.
    void modeActivated(const QString &mode);
    // Records a mode set from elsewhere (the filter pane, a double click).
    void setMode(const QString &mode) { m_mode = mode; }

    void lockAll();
    // Unlocks the view that matches the current mode; nothing in "All".
    void unlockForMode();
    void setLocked(Page page, bool locked);
    void setButtonsEnabled(bool enabled);

private:
    Kind m_kind;
    int m_page = TablePage;
    QString m_mode;
    Toggle m_table{true, true, true};
    Toggle m_calendar{false, false, true};
    bool m_locked[4] = {false, true, true, true};
};
