#pragma once

#include "WABEventFilterController.h"

#include <QPointer>

class WABEventLocalModel;
class WBRKEventGroup;

// The left-hand pane of the local events: the navigation calendar and the
// event source list (the all row, the smart filters of the store). The
// selected row's combined predicate (filter, search, status) is what the
// list shows.
class WABEventLocalFilterController : public WABEventFilterController
{
    Q_OBJECT

public:
    static inline const QString periodIndexKey = QStringLiteral("EventPeriodeIndex");

    explicit WABEventLocalFilterController(QObject *parent = nullptr);
    ~WABEventLocalFilterController() override;

    WABEventLocalModel *eventModel() const;
    void setEventModel(WABEventLocalModel *model);

    void applicationIsStarting() override;
    // The refresh of the current mode, on the next pass of the loop
    // (a burst of requests refreshes once).
    void scheduleRefresh();
    bool isAllMode();

    // The rows of the source list in display order, and the selected one.
    QList<WBRKEventGroup *> sourceRows() const;
    WBRKEventGroup *selectedSource() const;
    bool selectSource(WBRKEventGroup *row);

Q_SIGNALS:
    // The selected source or its predicate changed.
    void sourcePredicateChanged();

public Q_SLOTS:
    void calendarPeriodModeDidChange(const QString &mode) override;
    void dayHasChanged() override;
    void changeCalendarControlSizeTo(int size);
    void layOutCalendar();

private:
    void refresh();

    QPointer<WABEventLocalModel> m_eventModel;
    bool m_refreshPending = false;
    bool m_connected = false;
};
