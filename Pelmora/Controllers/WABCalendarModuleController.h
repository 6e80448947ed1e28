#pragma once

#include "WPKPreferenceClient.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QStackedWidget;
class QWidget;
class WABCalendarBrowser;
class WABSourceOutlineController;
class WTKSplitView;

// What the tasks and events modules share as the main window sees them: the
// module's view tree (the sources outline over the selected source's filter
// view on the left, the source's main view on the right), the source shown
// and the main window's search field set up for it, the commands passed to
// the selected or the shown source, and the width of the left column, which
// follows the regular or the small calendar.
//
// The task and event module controllers are small adapters over this core:
// they name their outline, their sources and their keys, say how their local
// list is made, and start and stop their sources.
//
// The local list is made on first need (the first showing, a command, a
// contact card) through localList(). The services of the start run at every
// start; the list is started once they have run: a list made before is
// started with them (the start's appearance reaches it afterwards), one made
// after is started as it is made and given its share of the stored look.
//
// The views are built on first need (the module's view asked for, a layout
// restored): a module not shown at start costs nothing of its interface
// until it is shown or a command needs its views.
class WABCalendarModuleController : public WPKPreferenceClient
{
    Q_OBJECT

public:
    ~WABCalendarModuleController() override;

    WTKSplitView *horizSplitView() const;
    QStackedWidget *filterTabView() const;
    QStackedWidget *mainTabView() const;
    // Whether the views were built (nothing builds them).
    bool viewsBuilt() const;
    // Whether the views took the stored layout (restoreLayout ran).
    bool laidOut() const { return m_layoutRestored; }
    double currentCalendarWidth() const { return m_currentCalendarWidth; }
    // The left column's width as laid out.
    int leftColumnWidth() const;
    int sourcesOutlineHeight() const;

    // Delays of the start (seconds): the delayed sources, the outline reload.
    void setStartDelayScale(double scale) { m_delayScale = scale; }

    // The local list, made on first need; started when made after the
    // services started.
    WABCalendarBrowser *localList();
    // The local list if it was made, without making it.
    WABCalendarBrowser *madeLocalList() const;

    // While the module named `moduleClass` is the main window's active
    // module and shows `pane`, its search field shows `search` (a save may
    // have reset the field; the pane's search still filters its list).
    static void showSearchOfPane(const QString &moduleClass, const QObject *pane, const QString &search);

public Q_SLOTS:
    // The start in two halves, which each kind runs its own way: the
    // services, at every start, and the views, on the first showing.
    virtual void startServices() = 0;
    virtual void startViews() = 0;
    // Both halves, as at a start that shows the module.
    void applicationIsStarting();

    // The source the outline selects; before the views are built, the local
    // source, which the outline selects first.
    QObject *activeSubController() const;
    // The window title the selected source gives ("WindowTitle" of its
    // node); empty when it gives none.
    QString shownWindowTitle() const;
    // Views not built yet are left alone.
    void lockSplitViews();
    void unlockSplitViews();
    // Shows the source whose controller this is.
    void displayWithController(QObject *controller);
    void switchCalendarControlSize();
    void changeCalendarControlSize(int size);
    // The main divider dragged to `proposed`: where it goes.
    double constrainMainDivider(double proposed);

    // The calendar's moves, to the source selected; the search and the
    // exports, to the source shown.
    void nextYear(QObject *sender = nullptr);
    void previousYear(QObject *sender = nullptr);
    void nextMonth(QObject *sender = nullptr);
    void previousMonth(QObject *sender = nullptr);
    void todayActivated(QObject *sender = nullptr);
    void searchActivated(QObject *sender = nullptr);
    void export_(QObject *sender = nullptr);
    void exportAll(QObject *sender = nullptr);

protected:
    // False when the source shown (a peer's node) does not serve that menu
    // bar item: the source says so through validateModuleMenuItem.
    bool activeSourceServes(QAction *item) const;

    struct Kind
    {
        QString mainViewName;        // the object name of the module's view
        QString localSourceClass;    // the local source's controller
        QString sharingSourceClass;  // the sharing plug-in's controller
        QString calendarWidthKey;    // the left column's width
        QString splitterPositionKey; // the sources outline's height
        const char *positionResetWarning;
        // Makes (once) the local list, the browser of the local source.
        std::function<WABCalendarBrowser *()> makeLocalList;
    };
    WABCalendarModuleController(Kind kind, WABSourceOutlineController *outline, QObject *parent);

    QWidget *moduleView() const;
    WABSourceOutlineController *outline() const { return m_outline; }
    QObject *shownController() const { return m_shownController.data(); }
    // The search field of the main window for the source shown: its
    // placeholder, whether it takes a search and the source's last search.
    void reloadShownView();
    // Runs `call` after `seconds` (scaled by the start delay scale).
    void later(double seconds, std::function<void()> call);
    // The start's layout: the stored outline height and column width, the
    // small calendar when the column is narrow; then the outline reloads
    // its data 11 seconds later.
    void restoreLayout(const QString &nodeChangedNotification);
    // Quitting: the column width (unless odd) and the outline height kept;
    // a layout never restored leaves the stored keys as they were.
    void storeLayout();
    void sendToSources(const char *operation, int size);
    // The operation to the local source, then to the sharing source.
    void sendToLocalAndSharing(const char *operation);
    void sendToActive(const char *operation, QObject *sender);
    // The operation, without an argument, to the source selected.
    void sendToSelected(const char *operation);
    void sendToShown(const char *operation, QObject *sender);

    // The start's services: beginServices() answers false when they ran
    // already; the kind runs its own, then servicesStarted() starts a list
    // made before them.
    bool beginServices();
    void servicesStarted();
    bool areServicesStarted() const { return m_servicesStarted; }

private:
    // The list's own start, once per list.
    void startLocalList(bool applyStoredLook);

    // Builds the views once: the split views, the outline loaded with the
    // local source, selected and shown.
    void buildViews() const;
    void layOutLeftColumn(double width);
    void layOutSourcesOutline(double height);

    Kind m_kind;
    WABSourceOutlineController *m_outline;
    mutable QPointer<WTKSplitView> m_mainView;
    mutable WTKSplitView *m_horizSplitView = nullptr;
    mutable QStackedWidget *m_filterTabView = nullptr;
    mutable QStackedWidget *m_mainTabView = nullptr;
    bool m_layoutRestored = false;
    QHash<QString, QWidget *> m_filterTabs;
    QHash<QString, QWidget *> m_mainTabs;
    QPointer<QObject> m_shownController;
    double m_currentCalendarWidth = 248;
    double m_delayScale = 1.0;
    QPointer<WABCalendarBrowser> m_list;
    QPointer<WABCalendarBrowser> m_startedList;
    bool m_servicesStarted = false;
};

// The core as a kind sees it: the kind's module controller, made once, and
// its local list by its own class. (A template between the core and the
// kind's controller, which carries the meta-object.)
template <class Module, class List>
class WABCalendarModuleOf : public WABCalendarModuleController
{
public:
    static Module *sharedInstance()
    {
        static Module *const instance = new Module;
        return instance;
    }
    // The list, made on first need; see localList().
    List *listController() { return qobject_cast<List *>(localList()); }
    // The list if it was made, without making it.
    List *madeListController() const { return qobject_cast<List *>(madeLocalList()); }

protected:
    using WABCalendarModuleController::WABCalendarModuleController;
};
