#pragma once

// The map pane: a host (contact card, contacts module, zoomed map window)
// makes one controller, embeds its view and hands it one MapData per postal
// address. The controller loads the map engines ("*.mapplugin" Qt plug-ins
// of a folder), runs each request inside the chosen engine on a pool thread
// and draws the map page the engine answers with; its action menu opens the
// map in the browser, saves, prints and mails it.
//
// Requests: one runs at a time. A request asked for while one runs waits, and
// a newer one replaces a waiting one; an answer that is not for the running
// request is dropped. Each request ends with a map or an error page.

#include "MapControllerDelegate.h"
#include "MapData.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QUrl>

#include <memory>

class MapPluginProtocol;
class QAction;
class QPrinter;
class QPushButton;
class QToolButton;
class QWidget;

class MapController : public QObject
{
    Q_OBJECT
public:
    enum DisplayMode { SingleMap = 1, MapWithNeighbors = 2 };

    // Loads the engines of the installation's map plug-in folder.
    explicit MapController(QObject *parent = nullptr);
    // Loads the engines of a folder.
    explicit MapController(const QString &bundlePath, QObject *parent = nullptr);
    ~MapController() override;

    // The installation's folder of map engines (lib/pelmora/mapplugins).
    static QString defaultPluginFolder();

    // The three layouts; a host loads exactly one.
    void loadContactInterface();
    void loadContactNMInterface();
    void loadZoomNMInterface();
    QWidget *mapView() const;

    // Addresses.
    void setMapData(const MapDataPtr &mapData);
    MapDataPtr mapData() const;
    void cleanMapData();
    void clear();
    void highlightMapWithAddress(const QString &oneLineAddress);
    void highlightMapAtIndex(int row);
    int addressCount() const;

    // Starts a request for the current address.
    void mappify();

    // Host hooks.
    void replaceMapActionButton(QToolButton *button);
    // The same with a push button of the host's bars (its menu is the map's).
    void replaceMapActionButton(QPushButton *button);
    void addMenuItem(QAction *item);
    // The host (not owned; followed when it is a QObject) gives the offset;
    // without one it is empty.
    void setDelegate(MapControllerDelegate *delegate);
    MapControllerDelegate *delegate() const;
    QRectF offset() const;

    int neighborsNumber() const;
    void setNeighborsNumber(int number);
    int distance() const;
    void setDistance(int distance);
    int displaySize() const;
    void setDisplaySize(int code);
    int displayMode() const;
    void setDisplayMode(int mode);
    bool URLfound() const;
    void setURLfound(bool found);
    bool isSearching() const;
    int hightlightedMapIndex() const;
    bool zoomMode() const;

    // Engines.
    QList<MapPluginProtocol *> mapPluginsArray() const;
    QList<MapPluginProtocol *> listOfPlugins() const { return mapPluginsArray(); }
    MapPluginProtocol *selectedPlugIn() const;
    void setSelectedPlugIn(MapPluginProtocol *plugin);
    MapPluginProtocol *pluginForName(const QString &name) const;
    // An engine built into the program rather than loaded (its object
    // implements MapPluginProtocol and outlives the controller).
    void addEngine(QObject *engine);

    // The map as a picture: the drawn map in web mode, the picture handed in otherwise.
    QImage mapImage() const;
    void setMapImage(const QImage &image);

    void displayLoadingPage();
    void reloadWebView();
    void enableMap() {}
    void disableMap() {}

    // Actions of the menus and controls.
    void showMapWithWebBrowserActivated();
    void saveMapActivated();
    void saveDocument() { saveMapActivated(); }
    void print();
    void sendEmailWithMap();
    void flushCache();
    void displaySizePulldownActivated(int code);
    void neighborsDistancePulldownActivated(int distance);
    void neighborsNumberPulldownActivated(int number);
    void filterSegmentedControlActivated(int segment);

    // The work of the actions, without their dialogs. Each failure is told
    // to the user and answered false.
    bool saveMapToFile(const QString &path);
    bool printMap(QPrinter &printer);
    // Writes "map.jpg" (JPEG) in the private temporary folder and answers
    // its path, empty on failure.
    QString writeMailAttachment();
    // The browser's map link of the current address.
    QUrl browserUrl() const;
    // Opens a link of a page: only http, https and mailto.
    static bool openPageLink(const QUrl &url);

    // What the pane shows now.
    bool isShowingMap() const;
    QString pageHtml() const;
    QSizeF requestDisplaySize() const;

Q_SIGNALS:
    // A request ended (map, error, or an answer dropped); the pane is idle
    // unless a waiting request started.
    void requestFinished();
    void engineLoadFailed(const QString &path);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
