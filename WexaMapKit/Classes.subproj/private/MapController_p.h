#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaMapKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaMapKit itself and its own tests can include it.
//

#include "MapController.h"
#include "WTKDelegatePointer.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QTextBrowser>
#include <QVariantMap>

#include <optional>

class MapAddressListModel;
class MapCanvas;
class MapRelatedView;
class MapToolBarView;
class QButtonGroup;
class QComboBox;
class QMenu;
class QPluginLoader;
class QStackedWidget;
class WTKTableView;

// Shows the status pages, with the warning picture drawn by the program; a
// link is underlined while the pointer is over it.
class MapPageBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit MapPageBrowser(QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;

private:
    // Underlines the links to that address and no other (none for an empty one).
    void underlineLink(const QUrl &link);
};

struct MapController::Private
{
    MapController *q = nullptr;

    // Engines in load order.
    QList<QObject *> engineObjects;
    QList<MapPluginProtocol *> engines;
    QHash<QString, MapPluginProtocol *> nameToPlugin;
    MapPluginProtocol *selected = nullptr;

    // State.
    int neighborsNumber = 0;
    int distance = 10;
    int displaySize = -1;
    int displayMode = SingleMap;
    bool urlFound = false;
    bool zoomMode = false;
    bool searching = false;
    int indexOfMap = 0;
    MapDataPtr currentMapData;
    QImage picture;
    WTKDelegatePointer<MapControllerDelegate> delegate;

    // Requests: the running one and the one waiting for it.
    qint64 lastRequestId = 0;
    qint64 runningRequestId = 0;
    MapDataPtr runningMapData;
    std::optional<QVariantMap> waitingRequest;

    // Views (the pane's top view belongs to the host once embedded).
    QPointer<QWidget> view;
    MapRelatedView *frame = nullptr;
    MapToolBarView *bar = nullptr;
    QAbstractButton *actionButton = nullptr;
    QMenu *actionMenu = nullptr;
    QMenu *engineMenu = nullptr;
    QAction *browserAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *printAction = nullptr;
    QAction *mailAction = nullptr;
    QComboBox *sizePulldown = nullptr;
    QComboBox *numberPulldown = nullptr;
    QComboBox *distancePulldown = nullptr;
    QButtonGroup *segments = nullptr;
    WTKTableView *list = nullptr;
    MapAddressListModel *model = nullptr;
    QStackedWidget *stack = nullptr;
    MapPageBrowser *pages = nullptr;
    MapCanvas *canvas = nullptr;

    void loadEngines(const QString &folder);
    void addEngine(QObject *engine);
    void buildView(bool withList, bool withSegments);
    void fillPulldowns();
    void updateControls();
    void updateInterface();
    // Puts a host's button where the actions button stands, with its menu.
    void replaceActionButton(QAbstractButton *button);
    void showPage(const QString &html);
    void showEmptyPage();
    int selectedRow() const;
    MapDataPtr requestMapData() const;
    void start(const QVariantMap &parameter);
    void finishRequest();
    void mainMapFound(const QVariantMap &userInfo);
    void displayError(const QVariantMap &userInfo);
    void engineActivated(MapPluginProtocol *engine);
    bool isWebMode() const;
    void tellFailure(const QString &message, const QString &detail) const;
};
