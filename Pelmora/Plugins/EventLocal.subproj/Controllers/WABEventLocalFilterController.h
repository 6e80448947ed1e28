#pragma once

#include "WABEventFilterController.h"
#include "WABEventSmartListDatasource.h"
#include "WABEventsByUniqueId.h"
#include "WABEventsString.h"
#include "WABLocalFilterControllerOf.h"
#include "WABSubscriptionArtwork.h"
#include "WABTaskSourceRows.h"

#include "WBRKEventGroup.h"
#include "WBRKEventSmartGroup.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class WABEventLocalModel;
class WBRKEvent;
class WABPendingInvitationsView;
class WBRKEventManager;
class WBRKTodoGroup;

// The left-hand pane of the local events: the navigation calendar and the
// event source list (the all row, the smart filters of the store, and the
// categories and contacts of the events fetched, as the tasks module
// builds them). The
// selected row's combined predicate (filter, search, status) is what the
// list shows.
class WABEventLocalFilterController
    : public WABLocalFilterControllerOf<WABEventLocalFilterController, WABEventFilterController, WBRKEventGroup,
                                        WBRKEventSmartGroup, WABEventSmartListDatasource, WABPendingInvitationsView>
{
    Q_OBJECT
    using Core = WABLocalFilterControllerOf<WABEventLocalFilterController, WABEventFilterController, WBRKEventGroup,
                                            WBRKEventSmartGroup, WABEventSmartListDatasource,
                                            WABPendingInvitationsView>;
    friend Core;

public:
    static inline const QString kindName = QStringLiteral("Event");
    static inline const QString smartGroupEntity = QStringLiteral("EventSmartGroup");
    static QString text(const char *source) { return WABEventsString(source); }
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
    // The refresh of the current mode, on the next pass of the loop
    // (a burst of requests refreshes once).
    void scheduleRefresh();

    // The project event resources of the given events, in active projects
    // (the project store's unless set; none without the projects module).
    using ProjectResourcesProvider =
        std::function<QList<WABTaskSourceRows::ProjectResource>(const QStringList &eventIds)>;
    void setProjectResourcesProvider(ProjectResourcesProvider provider) { m_projectResources = std::move(provider); }
    // The events the list fetched last, in the order of their unique ids,
    // each with its id.
    void setFetchedEventsProvider(std::function<WABKeyedEvents()> provider) { m_fetched = std::move(provider); }
    // Smart filters (see the core): the first filter brings the "SMART
    // FILTERS" heading, the last one deleted takes it away.

Q_SIGNALS:
    // The selected source or its predicate changed.
    void sourcePredicateChanged();

public Q_SLOTS:
    void calendarPeriodModeDidChange(const QString &mode) override;
    void newEventSmartFilterActivated(QObject * = nullptr) { newSmartFilter(); }
    void editEventSmartFilterActivated(QObject * = nullptr) { editSelectedSmartFilter(); }
    void deleteEventSmartFilterActivated(QObject * = nullptr) { deleteSelectedSmartFilter(); }
    void refreshSubscribeItemActivated(QObject * = nullptr) { refreshSelectedSubscription(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A section toggled: the rows are rebuilt.
    void filterSectionToggled() override { refresh(); }

protected:
    QString periodMenuName() const override { return QStringLiteral("eventMenu"); }
    // Every row of this list, headings too, pops up the actions menu.
    QMenu *menuForSourceRow(int) override { return filterActionsMenu(); }

private:
    void refresh();
    WABTaskSourceRows::Input makeInput();
    void installPendingInvitations();
    WBRKEventManager *store() const;
    void smartFiltersChanged() { refresh(); }

    std::function<WABKeyedEvents()> m_fetched;
    ProjectResourcesProvider m_projectResources;
    QPointer<QObject> m_watchedProjectContext;

    QPointer<WABEventLocalModel> m_eventModel;
    bool m_refreshPending = false;
    bool m_refreshWhenShown = false;
    bool m_connected = false;
};
