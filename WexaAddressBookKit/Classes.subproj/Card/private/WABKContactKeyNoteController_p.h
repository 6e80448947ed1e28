#pragma once

#include <functional>

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaAddressBookKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaAddressBookKit itself and its own tests can include it.
//

#include "WABKContactKeyNoteController.h"

#include <QPointer>

class WTKSpinningIndicator;
#include <QRect>

class QStackedWidget;
class QTreeView;
class WABKActivitiesOutlineView;
class WABKAdjustView;
class WABKAIMDetailsServiceController;
class WABKContactPrintController;
class WABKLiveResizeWatcher;
class WABKSLOutlineViewTreeDelegate;
class WTKBorderView;
class WTKSplitView;
class WTKTRNavigationBar;

struct WABKContactKeyNoteController::Private
{
    explicit Private(WABKContactKeyNoteController *q) : q(q) {}

    void buildWindow();
    void buildLoadingView();
    void buildDescriptionView();
    void buildActivitiesPage();
    void buildMapsPage();
    void layoutContent();
    void showPaneItem(const QString &lower, int button);
    void enterEditMode();
    void leaveEditMode();
    void setWindowEdited(bool flag);
    // Animates the window to frame (fixed: it keeps that size), then runs
    // settled; at once when the window is not shown.
    void moveWindow(const QRect &frame, bool fixed, std::function<void()> settled = {});
    // Counts the window's frame changes: a change overtaken by a later one
    // does not run its settled step.
    int frameChanges = 0;
    void finishClose(bool save);
    void reloadMaps();

    WABKContactKeyNoteController *q;
    QPointer<WTKIconWindow> window;
    QWidget *content = nullptr;       // the window's content view
    QWidget *mainView = nullptr;      // panes and navigation bar
    QStackedWidget *tabView = nullptr; // "card" and "description"
    WABKAdjustView *adjustView = nullptr;
    WABKDetailsView *details = nullptr;
    WABKAIMDetailsServiceController *presence = nullptr; // the presence strip's controller
    WTKTRNavigationBar *navigationBar = nullptr;
    QAbstractButton *editButton = nullptr;
    QAbstractButton *actionButton = nullptr;
    QMenu *menu = nullptr;
    // A host's own buttons keep their size; the plain ones get the bar's.
    bool hostEditButton = false;
    bool hostActionButton = false;
    QLabel *originField = nullptr;
    WTKBorderView *loadingView = nullptr;

    // The "description" item: the identity strip over the lower panes.
    WTKSplitView *descriptionView = nullptr;
    WABKDetailsView *miniDetails = nullptr;
    QStackedWidget *elementsTabView = nullptr;
    WABKActivitiesOutlineView *outline = nullptr;
    QWidget *activitiesPage = nullptr;
    QWidget *activitiesLoadingPage = nullptr;
    WTKSpinningIndicator *activitiesSpinner = nullptr;
    WABKSLOutlineViewTreeDelegate *treeDelegate = nullptr;
    WFKNodePtr tasksNode, eventsNode, filesNode, comNode, projectsNode;
    QObject *mapController = nullptr;
    QWidget *mapsPage = nullptr;

    WCKPersonPtr displayed;
    // The observer that keeps the window's title on the displayed contact's
    // name (0: none).
    int titleObserver = 0;
    void observeTitle(const WCKPersonPtr &contact);
    WCKPersonPtr edited;
    bool readOnly = false;
    bool editing = false;
    WABKContactDocumentProtocol *delegate = nullptr;
    WABKLabelDataSource *labelSource = nullptr;
    std::unique_ptr<WABKContactEditionController> edition;
    QRect oldFrame;
    QString bundlePath;
    QString origin;
    QPointer<WABKContactPrintController> printController;
    QPointer<QObject> attachMgr;
    QPointer<QObject> attachmentDelegate;
    QMenu *birthdayMenu = nullptr;
    bool closeDecided = false;
    WABKLiveResizeWatcher *liveResize = nullptr; // tells when the window keeps its size again
};

// Where the panes sit in the content view (y down): the main view above
// the bottom bar, the navigation bar along the main view's bottom edge.
namespace WABKCardGeometry {
inline constexpr int kBottomBar = 26;
inline constexpr int kNavigationBarHeight = 20;
} // namespace WABKCardGeometry
