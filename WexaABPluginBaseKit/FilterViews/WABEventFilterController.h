#pragma once

#include "WABCalendarFilterController.h"

// The event browser's filter pane: it starts in the mode of
// "EventPeriodeIndex", holds the browser's calendar views while it fetches
// and then reloads the shown one, and matches timed events against local
// days, all-day and floating ones against GMT days.
class WABEventFilterController : public WABCalendarFilterController
{
    Q_OBJECT

public:
    explicit WABEventFilterController(QObject *parent = nullptr);

    void applicationIsStarting() override;
    // Records the date and moves the calendar there silently.
    void setNavigationDate(const QDateTime &date);
    // The user default holding the last period (0 all, 1 month, 2 week,
    // 3 day).
    virtual QString periodIndexKey() const { return QStringLiteral("EventPeriodeIndex"); }

public Q_SLOTS:
    // Hooks for the modules.
    virtual void deleteItemsForTableView(QObject *table) { Q_UNUSED(table) }

protected:
    std::unique_ptr<WABPeriodFetchCore> makePeriodFetch() const override;
    WABFilterDateChange dateChange(const QString &mode) const override;
};
