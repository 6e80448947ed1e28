#pragma once

#include "WABEventFilterController.h"
#include "WABTaskSourceRows.h"

#include <QHash>
#include <QPointer>

#include <functional>

class WABEventLocalModel;
class WBRKEvent;
class WBRKEventGroup;
class WBRKEventSmartGroup;

// The left-hand pane of the local events: the navigation calendar and the
// event source list (the all row, the smart filters of the store, and the
// categories and contacts of the events fetched, as the tasks module
// builds them). The
// selected row's combined predicate (filter, search, status) is what the
// list shows.
class WABEventLocalFilterController : public WABEventFilterController
{
    Q_OBJECT

public:
    static inline const QString showCategoriesKey = QStringLiteral("3_ShowCategoriesEventFilter");
    static inline const QString showAttendeesKey = QStringLiteral("3_ShowAttendeesEventFilter");

    explicit WABEventLocalFilterController(QObject *parent = nullptr);
    ~WABEventLocalFilterController() override;

    WABEventLocalModel *eventModel() const;
    void setEventModel(WABEventLocalModel *model);

    void applicationIsStarting() override;
    // The refresh of the current mode, on the next pass of the loop
    // (a burst of requests refreshes once).
    void scheduleRefresh();

    // The rows of the source list in display order, and the selected one.
    QList<WBRKEventGroup *> sourceRows() const;
    WBRKEventGroup *selectedSource() const;
    bool selectSource(WBRKEventGroup *row);
    // The events the list fetched last.
    void setFetchedEventsProvider(std::function<QList<WBRKEvent *>()> provider) { m_fetched = std::move(provider); }
    // The rows of a section's dictionary by key (heading included).
    QHash<QString, WBRKEventSmartGroup *> sectionRows(WABTaskSourceRows::Section section) const
    {
        return m_sections.value(section);
    }

Q_SIGNALS:
    // The selected source or its predicate changed.
    void sourcePredicateChanged();

public Q_SLOTS:
    void calendarPeriodModeDidChange(const QString &mode) override;
    void dayHasChanged() override;

private:
    void refresh();
    WABTaskSourceRows::Input makeInput();

    std::function<QList<WBRKEvent *>()> m_fetched;
    QHash<int, QHash<QString, WBRKEventSmartGroup *>> m_sections;

    QPointer<WABEventLocalModel> m_eventModel;
    bool m_refreshPending = false;
    bool m_connected = false;
};
