#pragma once

#include "WABEventFilterController.h"
#include "WABEventSourceRows.h"

#include "WABFilterRowsSelection.h"

#include <QPointer>

#include <functional>

class WABHalvernModel;
class WBRKEvent;
class WBRKEventGroup;

// The filter pane left of the shared events browser: the navigation
// calendar and the groups of the peer shown (all events, and one group per
// shared category and per person invited, see WABSharedFilterGroups). The
// groups live in the in-memory store of the peer's events.
class WABHalvernFilterController : public WABEventFilterController
{
    Q_OBJECT

public:
    explicit WABHalvernFilterController(QObject *parent = nullptr);
    ~WABHalvernFilterController() override;

    QString periodIndexKey() const override;

    WABHalvernModel *eventModel() const { return m_eventModel; }
    // A new peer: its groups are made in its store.
    void setupEventFilterNodesWithModel(WABHalvernModel *model);
    // The events the browser fetched last.
    void setFetchedEventsProvider(std::function<QList<WBRKEvent *>()> provider) { m_fetched = std::move(provider); }

    void applicationIsStarting() override;
    // Rebuilds the groups on the next pass of the loop (a burst rebuilds once).
    void scheduleRefresh();
    // Rebuilds the groups now.
    void setupEventsAndFilters();

    QList<WBRKEventGroup *> groups() const;
    WBRKEventGroup *selectedGroup() const;
    bool selectGroup(WBRKEventGroup *group);

Q_SIGNALS:
    // The selected group or its predicate changed.
    void groupPredicateChanged();

public Q_SLOTS:
    void calendarPeriodModeDidChange(const QString &mode) override;
    // The Events menu ticks the period the peer's events show.
    QString periodMenuName() const override { return QStringLiteral("eventMenu"); }
    // A double click on a row: the contact of a person or company row
    // opens in its own window. (The row button, clickActionActivated, opens
    // the contact of the row it is on.)
    void doubleActionActivated(QObject *sender) override;

protected:
    QString allRowName() const override;
    void forgetModuleRows() override { m_sections.clear(); }
    // The actions menu's toggles of the categories and people sections.
    FilterSectionKeys filterSectionKeys() const override;
    void filterSectionToggled() override { setupEventsAndFilters(); }

private:
    QPointer<WABHalvernModel> m_eventModel;
    QPointer<QObject> m_store;
    std::function<QList<WBRKEvent *>()> m_fetched;
    WABEventSourceSections m_sections;
    WABCoalescedCall m_refresh{this, [this] { setupEventsAndFilters(); }};
    bool m_connected = false;
};
