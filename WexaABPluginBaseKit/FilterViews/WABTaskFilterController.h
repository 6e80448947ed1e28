#pragma once

#include "WABCalendarFilterController.h"

// The task browser's filter pane: it starts in All mode, records and
// refetches on each new date, and matches tasks by start or due day in GMT.
class WABTaskFilterController : public WABCalendarFilterController
{
    Q_OBJECT

public:
    explicit WABTaskFilterController(QObject *parent = nullptr);

    void applicationIsStarting() override;

public Q_SLOTS:
    // A hook for the modules.
    virtual void changeCalendarControlSize(QObject *sender) { Q_UNUSED(sender) }

protected:
    std::unique_ptr<WABPeriodFetchCore> makePeriodFetch() const override;
    WABFilterDateChange dateChange(const QString &mode) const override;
};
