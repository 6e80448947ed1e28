#pragma once

#include "WABEventCreation.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class WABEventCalendarChanges;
class WABEventLocalController;
class WABProjectStep;
class WBRKEvent;

// New events of the events pane: the window of a new event (the add button,
// drops on the list) with its options, and the events made directly in the
// calendars (a drag over free time, a double click on a month day, a drop
// of contacts, files, tasks or communications there). A new event takes
// the status of the status segment, and from the row selected in the
// source list its contact, category or project.
class WABEventNewEvents
{
public:
    WABEventNewEvents(WABEventLocalController &pane, WABEventCalendarChanges &calendars);

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The clock's moment (setClock, else now) as the default zone reads it.
    QDateTime currentTime() const;
    void setWindowOpener(std::function<void(const QVariantMap &)> opener) { m_opener = std::move(opener); }
    void openWindow(const QVariantMap &options);

    QVariantMap eventTemplates() const;
    QVariantMap addButtonOptions() const;
    QVariantMap windowOptions() const;
    QVariantMap dropOptions(const QVariantList &attendees, const std::optional<QVariantList> &linked) const;
    QString category() const;
    WABProjectStep *selectedSourceProjectStep() const;

    void createInWeekOrDay(bool allDaysView, int startColumn, int startMinutes, int endColumn, int endMinutes,
                           const QStringList &contactUids, const QStringList &files, const QVariantMap &links);
    void createInMonth(int tag, const QStringList &contactUids, const QStringList &files, const QVariantMap &links);

private:
    struct CalendarCreation
    {
        WABEventCreation::Span span;
        bool allDay = false;
        bool monthView = false;
        QStringList contactUids;
        QStringList files;
        QVariantMap links;
    };
    WBRKEvent *createInCalendar(const CalendarCreation &creation);

    WABEventLocalController &m_pane;
    WABEventCalendarChanges &m_calendars;
    std::function<void(const QVariantMap &)> m_opener;
    std::function<QDateTime()> m_clock;
};
