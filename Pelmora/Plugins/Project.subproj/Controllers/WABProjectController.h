#pragma once

#include "WABProjectLocalModel.h"

#include "WPKPreferenceClient.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class WTKSplitView;
class QStackedWidget;
class QWidget;
class WABProjectLocalController;
class WABProjectPluginController;
class WABProjectProcessTemplatePane;
class WPKIconbarPrefItem;

// The projects module as the main window sees it: the sources outline and
// the filter column on the left, the selected source's list on the right;
// it forwards search, export and menu validation to the list, keeps the two
// divider positions across launches, and stops the start when the project
// store cannot be opened. Its preference pane, "Projects", keeps the
// process templates.
class WABProjectController : public WPKPreferenceClient
{
    Q_OBJECT

public:
    // A module over the model and its list (not owned).
    WABProjectController(WABProjectLocalModel *model, WABProjectLocalController *list, QObject *parent = nullptr);
    ~WABProjectController() override;

    static WABProjectController *sharedInstance();

    WABProjectPluginController *pluginController() const { return m_plugins.get(); }
    // The list, made (and started, once the services are) on first need.
    WABProjectLocalController *listController() const;
    // The list if it was made, without making it.
    WABProjectLocalController *madeListController() const { return m_list; }
    // The module's views, built on first need.
    WTKSplitView *mainSplitView() const;
    WTKSplitView *horizSplitView() const;

    // The width of the left column for a stored position: below 80 (or none)
    // 200, above 250 250, else as stored.
    static int leftColumnWidth(double stored);
    // The height of the sources outline: a stored height above 0 and below
    // the window's height less 100, else 200.
    static int sourcesHeight(double stored, int windowHeight);
    static bool sourcesHeightIsKept(double stored, int windowHeight);
    // Divider limits while dragging.
    static int constrainVertical(int proposed);
    static int constrainHorizontal(int proposed, int windowHeight);

    // What stops the program when the store cannot be opened; the default
    // ends the event loop with status 1 (tests replace it).
    using StartStopper = std::function<void(const QString &message)>;
    static void setStartStopper(StartStopper stopper);

    Q_INVOKABLE QWidget *projectMainView() const;
    Q_INVOKABLE QObject *activeSubController() const;
    // The list's answer.
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

    // The preference pane of the process templates.
    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void loadPreferences() {}
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *) override { savePreferences(); }
    void savePreferences() override;
    WABProjectProcessTemplatePane *templatePane() const { return m_templatePane.get(); }

public Q_SLOTS:
    // The start of a module shown at start: its services, then its views.
    void applicationIsStarting();
    // What runs at start whether the module shows or not: the store checked
    // (a store that cannot be opened stops the start, with an alert).
    // False when it stopped.
    bool startServices();
    // The rest of the start, on the first showing: the sources outline
    // filled, the list started and the dividers as the user left them.
    void startViews();
    void applicationIsTerminating();
    void reloadProjectView();
    void displayWithController(QObject *controller);
    void searchActivated(QObject *sender);
    void export_(QObject *sender);
    void exportAll(QObject *sender);
    void lockSplitViews();
    void unlockSplitViews();
    void willEscapeMainController() {}
    void willBecomeMainController() {}
    void didBecomeMainController() {}

private:
    void buildViews() const;
    bool listAvailable() const;

    QPointer<WABProjectLocalModel> m_model;
    mutable QPointer<WABProjectLocalController> m_list;
    // Makes the list on first need (the shared module); empty once made.
    mutable std::function<WABProjectLocalController *()> m_makeList;
    std::unique_ptr<WABProjectPluginController> m_plugins;
    mutable std::unique_ptr<WTKSplitView> m_mainOwner;
    mutable WTKSplitView *m_main = nullptr;
    mutable WTKSplitView *m_horiz = nullptr;
    mutable QStackedWidget *m_filterTabView = nullptr;
    mutable QStackedWidget *m_mainTabView = nullptr;
    bool m_servicesStarted = false;
    bool m_viewsStarted = false;
    bool m_stopped = false;
    std::unique_ptr<WPKIconbarPrefItem> m_prefItem;
    std::unique_ptr<WABProjectProcessTemplatePane> m_templatePane;
};
