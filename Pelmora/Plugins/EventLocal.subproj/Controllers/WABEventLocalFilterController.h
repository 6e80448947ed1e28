#pragma once

#include "WABEventFilterController.h"
#include "WABEventsByUniqueId.h"
#include "WABSmartFilterRows.h"
#include "WABSubscriptionArtwork.h"
#include "WABTaskSourceRows.h"

#include "WTKSmartListDatasource.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class WABEventLocalModel;
class WBRKEvent;
class WABPendingInvitationsSwitch;
class WABPendingInvitationsView;
class WBRKEventGroup;
class WBRKTodoGroup;
class WABEventSmartListDatasource;
class WBRKEventSmartGroup;

// The left-hand pane of the local events: the navigation calendar and the
// event source list (the all row, the smart filters of the store, and the
// categories and contacts of the events fetched, as the tasks module
// builds them). The
// selected row's combined predicate (filter, search, status) is what the
// list shows.
class WABEventLocalFilterController : public WABEventFilterController, public WTKSmartListDelegate
{
    Q_OBJECT

public:
    static inline const QString showCategoriesKey = QStringLiteral("3_ShowCategoriesEventFilter");
    static inline const QString showAttendeesKey = QStringLiteral("3_ShowAttendeesEventFilter");
    static inline const QString showSubscribeKey = QStringLiteral("3.8_ShowSubscribeEventFilter");
    static inline const QString showProjectsKey = QStringLiteral("3.8_ShowProjectsEventFilter");
    // The name of a subscription row: asked of the subscription store plug-in
    // (the class named "WABSubscribeModel", outside the program) with the
    // last path component of the subscription's address; empty without it.
    static QString subscriptionName(const QString &url);
    // The subscription of the birthdays calendar the program keeps.
    static inline const QString birthdaySubscriptionId = QStringLiteral("com.norvale.Birthday");
    // What a subscription row shows besides its name: the colour of its dot
    // (invalid: no dot), its picture and the title that replaces its name
    // (empty: none). The birthday subscription is "Birthdays" on the globe
    // in the colour of the events preferences; any other one takes the
    // subscription plug-in's colour, on the globe with a warning sign when
    // the subscription is in trouble (status 3 or 4).
    struct SubscriptionRowLook
    {
        QColor color;
        WABSubscriptionArtwork::Image image = WABSubscriptionArtwork::Url;
        QString title;
    };
    static SubscriptionRowLook subscriptionRowLook(const QString &refUID);
    // The tool tip of a row: the projects heading explains its section;
    // other rows have none.
    static QString toolTipForRow(const WBRKTodoGroup *row);

    explicit WABEventLocalFilterController(QObject *parent = nullptr);
    ~WABEventLocalFilterController() override;

    WABEventLocalModel *eventModel() const;
    void setEventModel(WABEventLocalModel *model);

    void applicationIsStarting() override;
    // The pending event invitations, in place of the source list while
    // segment 1 of the two segments beside the actions button is chosen;
    // made when the pane starts (null before, or without a store).
    WABPendingInvitationsView *pendingInvitations() const;
    WABPendingInvitationsSwitch *invitationsSwitch() const;
    // The refresh of the current mode, on the next pass of the loop
    // (a burst of requests refreshes once).
    void scheduleRefresh();

    // The rows of the source list in display order, and the selected one.
    QList<WBRKEventGroup *> sourceRows() const;
    WBRKEventGroup *selectedSource() const;
    bool selectSource(WBRKEventGroup *row);
    // The project event resources of the given events, in active projects
    // (the project store's unless set; none without the projects module).
    using ProjectResourcesProvider =
        std::function<QList<WABTaskSourceRows::ProjectResource>(const QStringList &eventIds)>;
    void setProjectResourcesProvider(ProjectResourcesProvider provider) { m_projectResources = std::move(provider); }
    // The events the list fetched last, in the order of their unique ids,
    // each with its id.
    void setFetchedEventsProvider(std::function<WABKeyedEvents()> provider) { m_fetched = std::move(provider); }
    // The rows of a section's dictionary by key (heading included).
    QHash<QString, WBRKEventSmartGroup *> sectionRows(WABTaskSourceRows::Section section) const
    {
        return m_sections.value(section);
    }

    // Smart filters. The rule editor opens on `sheetParent` (the program's
    // main window unless set). Confirmed rules are stored as a new filter or
    // into the selected one; the first filter brings the "SMART FILTERS"
    // heading, the last one deleted takes it away.
    void setSheetParent(QWidget *parent) { m_sheetParent = parent; }
    WABEventSmartListDatasource *smartList() const { return m_smartList.get(); }
    bool isEditingSmartFilter() const { return m_isEditingSmartFilter; }
    void storeSmartFilter(const QByteArray &data, bool all, const QString &predicateText, const QString &title);
    void smartPanelClosedWithDataAndConjonctionAndPredicateStream(const QVariant &data, bool all,
                                                                  const QString &predicate) override;
    // Edit and delete need a smart filter selected, the subscription
    // refresh a subscription row; the rest always applies.
    bool validateSmartFilterCommand(const QString &command) const;

    // The actions menu of the source list (the actions button's pull-down,
    // and the pop-up menu of every selectable row): the smart-filter
    // commands, the section toggles and "Refresh Subscribe Item". Items are
    // named after their commands' selectors; each opening ticks the toggles
    // from their defaults and validates the commands.
    QMenu *filterActionsMenu();
    QMenu *menuForRow(const WBRKEventGroup *row);

Q_SIGNALS:
    // The selected source or its predicate changed.
    void sourcePredicateChanged();

public Q_SLOTS:
    void calendarPeriodModeDidChange(const QString &mode) override;
    void dayHasChanged() override;
    void newEventSmartFilterActivated(QObject *sender = nullptr);
    void editEventSmartFilterActivated(QObject *sender = nullptr);
    void deleteEventSmartFilterActivated(QObject *sender = nullptr);
    // Asks the subscription plug-in (by class name) to refresh the selected
    // subscription row's subscription; nothing without the plug-in.
    void refreshSubscribeItemActivated(QObject *sender = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The section toggles' defaults; a toggle rebuilds the rows.
    FilterSectionKeys filterSectionKeys() const override;
    void filterSectionToggled() override;
    // The rows' pop-up menu (the list selects the row first).
    QMenu *menuForSourceRow(int row) override;

protected:
    QString periodMenuName() const override { return QStringLiteral("eventMenu"); }

private:
    void refresh();
    WABTaskSourceRows::Input makeInput();
    WABSmartFilterRows::Place smartFilterPlace() const;
    void openRuleEditor();
    void installPendingInvitations();

    std::function<WABKeyedEvents()> m_fetched;
    ProjectResourcesProvider m_projectResources;
    QPointer<QObject> m_watchedProjectContext;
    QPointer<QMenu> m_actionsMenu;
    QHash<int, QHash<QString, WBRKEventSmartGroup *>> m_sections;

    QPointer<WABEventLocalModel> m_eventModel;
    bool m_refreshPending = false;
    bool m_refreshWhenShown = false;
    bool m_connected = false;
    std::unique_ptr<WABEventSmartListDatasource> m_smartList;
    bool m_isEditingSmartFilter = false;
    QPointer<QWidget> m_sheetParent;
    QPointer<WABPendingInvitationsView> m_pending;
    QPointer<WABPendingInvitationsSwitch> m_switch;
};
