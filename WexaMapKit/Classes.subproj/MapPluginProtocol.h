#pragma once

// What a map engine's principal class answers to the map pane. An engine is a
// Qt plug-in (a module named "<engine>.mapplugin") whose root object
// implements this interface.
//
// The pane calls mapImageWithParameter / mapNeighborsWithParameter on a thread
// of its pool; the engine answers by posting "mainMapFound" or
// "mapPluginError" on the default notification centre with itself (its root
// QObject) as sender. Every request ends with exactly one of the two.

#include "MapData.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtPlugin>

class QWidget;

// Keys of a request's parameter dictionary.
namespace MapRequestKey {
inline const QString mapData = QStringLiteral("mapData");                 // MapDataPtr
inline const QString displaySize = QStringLiteral("displaySize");         // QSizeF, points
inline const QString distance = QStringLiteral("distance");               // int
inline const QString displayMode = QStringLiteral("displayMode");         // int, 1 or 2
inline const QString neighborsNumber = QStringLiteral("neighborsNumber"); // int
// The pane's number for the request; the engine hands it back in its answer.
inline const QString requestId = QStringLiteral("requestId");             // qint64
} // namespace MapRequestKey

// Notification names and their user-info keys.
namespace MapNotification {
inline const QString mainMapFound = QStringLiteral("mainMapFound");
inline const QString mapPluginError = QStringLiteral("mapPluginError");
inline const QString requestKey = QStringLiteral("request");   // QUrl of the map page
inline const QString mapDataKey = QStringLiteral("mapData");   // MapDataPtr
inline const QString errorKey = QStringLiteral("mapPluginError");
inline const QString errorDescriptionKey = QStringLiteral("mapPluginErrorDescription");
inline const QString requestIdKey = MapRequestKey::requestId;
} // namespace MapNotification

class MapPluginProtocol
{
public:
    virtual ~MapPluginProtocol() = default;

    virtual QString name() const = 0;
    virtual void setName(const QString &name) = 0;
    // 1: the engine answers with a map page request; anything else is the
    // picture mode, which the pane does not drive.
    virtual int searchMode() const = 0;
    virtual bool shouldContinue() const = 0;
    virtual void setShouldContinue(bool value) = 0;
    virtual bool useCache() const = 0;
    virtual void setUseCache(bool value) = 0;
    virtual bool shouldGetAllMaps() const = 0;
    virtual void setShouldGetAllMaps(bool value) = 0;
    // Both run on a pool thread and end with one notification.
    virtual void mapImageWithParameter(const QVariantMap &parameter) = 0;
    virtual void mapNeighborsWithParameter(const QVariantMap &parameter) = 0;
    // Posts "mapPluginError" for the request of the parameter dictionary.
    virtual void reportError(const QString &title, const QString &description, const QVariantMap &parameter) = 0;
    virtual QWidget *specificView() const = 0;
    virtual int maxZoomValue() const = 0;
    virtual int minZoomValue() const = 0;
    virtual int defaultZoomValue() const = 0;
};

#define MapPluginProtocol_iid "com.norvale.Pelmora.MapPluginProtocol/1.0"
Q_DECLARE_INTERFACE(MapPluginProtocol, MapPluginProtocol_iid)
