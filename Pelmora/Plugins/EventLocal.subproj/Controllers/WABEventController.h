#pragma once

#include "WABCalendarModuleController.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>

class QAction;
class WABEventLocalController;
class WABEventPreferencePane;

// The events module as the main window sees it: the module's view tree
// (the sources outline over the selected source's filter view on the
// left, the source's main view on the right), the source shown, the
// commands passed to the source's controller, the width of the left
// column, which follows the regular or the small calendar, and the event
// templates every new event starts from.
//
// It is also the Events pane of the preferences window (WABEventPreferencePane
// holds the pane).
//
// Found by the class name "WABEventController"; it finds the sources by
// the class names their nodes give.
class WABEventController : public WABCalendarModuleOf<WABEventController, WABEventLocalController>,
                          public WPKPreferenceClientDisplay
{
    Q_OBJECT

public:
    static inline const QString calendarWidthKey = QStringLiteral("3_EventCalendarWidth");
    static inline const QString splitterPositionKey = QStringLiteral("3.0_EventHorizSplitViewPosition");
    static inline const QString nodeChangedNotification = QStringLiteral("WABEventNodeChangedNotification");

    // A controller of its own (tests).
    explicit WABEventController(QObject *parent = nullptr);
    ~WABEventController() override;

    Q_INVOKABLE QWidget *eventMainView() const;

    // The event templates (read from "3.5_EventTemplateDictionary", the
    // defaults when absent).
    Q_INVOKABLE QVariantMap templateEventDictionary() const { return m_templates; }
    // The four default templates, stored at once.
    Q_INVOKABLE void resetTemplateDictionary();
    void setTemplateEventDictionary(const QVariantMap &templates) { m_templates = templates; }

    // The Events preference pane.
    Q_INVOKABLE void setupPreferences();
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *sender) override;
    Q_INVOKABLE void savePreferences() override;
    Q_INVOKABLE void loadPreferences();
    Q_INVOKABLE void displayPreferencesTab(int index);
    void preferencesWillDisplayPreferencesClient(WPKPreferenceClient *client) override;
    void preferencesDidDisplayPreferencesClient(WPKPreferenceClient *client) override;
    WABEventPreferencePane *preferencePane();

public Q_SLOTS:
    // What runs at start whether the module shows or not: the event store
    // opened once the main window has painted (the reminders, the
    // invitations, the contact card and the task editor read it, and open it
    // themselves when they need it sooner; a store that cannot be opened is
    // told then) and, ten seconds later, the other event sources started.
    void startServices() override;
    // Opens the event store now unless it is open.
    void openStore();
    // The rest of the start, on the first showing: the views built, the list
    // started with its tasks panel, the layout as the user left it.
    void startViews() override;
    void applicationIsTerminating();
    void reloadEventView();

    void allEventsActivated() { sendToSelected("allEventsActivated"); }
    void monthEventsActivated() { sendToSelected("monthEventsActivated"); }
    void weekEventsActivated() { sendToSelected("weekEventsActivated"); }
    void dayEventsActivated() { sendToSelected("dayEventsActivated"); }
    void switchShowAsMode();
    // The main menu's items while the module is shown: Show Events As asks
    // the shown source (off where no calendar can show); the rest are on.
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    // The main window's module switch, passed on to the local events pane
    // and then to the peers' calendars (each only when present).
    void willEscapeMainController();
    void willBecomeMainController();
    void didBecomeMainController();

private:
    // Runs openStore() a little after the main window's first paint: the
    // window is drawn before the store is read.
    void openStoreAfterFirstPaint();

    QVariantMap m_templates;
    bool m_viewsStarted = false;
    std::unique_ptr<WABEventPreferencePane> m_pane;
};
