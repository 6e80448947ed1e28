#pragma once

#include "WABTaskPreferences.h"

#include "WABCalendarModuleController.h"

#include <QPointer>

#include <memory>

class WABTaskLocalController;
class WABTaskPreferenceView;
class WPKIconbarPrefItem;

// The tasks module as the main window sees it: the module's view tree (the
// sources outline over the selected source's filter view on the left, the
// source's main view on the right), the source shown, the commands passed
// to the source's controller, and the width of the left column, which
// follows the regular or the small calendar.
//
// Found by the class name "WABTaskController"; it finds the sources by the
// class names their nodes give.
class WABTaskController : public WABCalendarModuleOf<WABTaskController, WABTaskLocalController>
{
    Q_OBJECT

public:
    static inline const QString calendarWidthKey = QStringLiteral("3_TaskCalendarWidth");
    static inline const QString splitterPositionKey = QStringLiteral("3.0_TaskHorizSplitViewPosition");
    static inline const QString nodeChangedNotification = QStringLiteral("WABTaskNodeChangedNotification");

    // A controller of its own (tests).
    explicit WABTaskController(QObject *parent = nullptr);
    ~WABTaskController() override;

    Q_INVOKABLE QWidget *taskMainView() const;
    // The menu bar's items the source shown does not serve are disabled.
    Q_INVOKABLE bool validateMenuItem(QAction *item) { return !item || activeSourceServes(item); }

    // The preference pane.
    Q_INVOKABLE void setupPreferences();
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    WABTaskPreferenceView *preferenceView() const { return m_prefView.get(); }
    void defaultsActivated(QObject *sender) override;
    Q_INVOKABLE void savePreferences() override;
    Q_INVOKABLE void loadPreferences();
    const WABTaskPreferences &preferences() const { return m_preferences; }

    // The start, in two halves. The services run at every start: the
    // preferences, the local tasks' services (quick entries, "Remember as
    // Task", the badge, the maintenance), the other sources and the sync.
    // The views are built, laid out as stored and their list started when
    // the module is first shown; a list made before (by a command that
    // needs it) is started at once, in the stored look.
    Q_INVOKABLE void startServices() override;
    Q_INVOKABLE void startViews() override;

public Q_SLOTS:
    void applicationIsTerminating();
    void reloadTaskView();

    void allTasksActivated() { sendToSelected("allTasksActivated"); }
    void monthTasksActivated() { sendToSelected("monthTasksActivated"); }
    void weekTasksActivated() { sendToSelected("weekTasksActivated"); }
    void dayTasksActivated() { sendToSelected("dayTasksActivated"); }
    void willEscapeMainController() {}
    void willBecomeMainController() {}
    void didBecomeMainController() {}

private:
    void storeImmediatePreferences();

    WABTaskPreferences m_preferences;
    std::unique_ptr<WABTaskPreferenceView> m_prefView;
    std::unique_ptr<WPKIconbarPrefItem> m_prefItem;
};
