#pragma once

// The Google-geocoding map engine: geocodes a contact's address (the Google
// service, or the separate one for United Kingdom addresses), keeps the
// coordinates in the engine's cache, finds neighbours among the cached
// contacts and answers the pane with a page request of the map page server.
// Terraplan derives from it and replaces the initialiser and the page
// addresses.
//
// Requests run on the pane's pool threads; the cache is shared and locked.

#include "MapCoordinateCache.h"
#include "MapPluginProtocol.h"
#include "MapServiceSettings.h"

#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

// A failure the user is told of, with its title and description.
struct MapFailure
{
    QString title;
    QString description;
};

class CarteplanController : public QObject, public MapPluginProtocol
{
    Q_OBJECT
    Q_INTERFACES(MapPluginProtocol)
public:
    CarteplanController();
    ~CarteplanController() override;

    // MapPluginProtocol
    QString name() const override;
    void setName(const QString &name) override;
    int searchMode() const override { return 1; }
    bool shouldContinue() const override { return m_shouldContinue; }
    void setShouldContinue(bool value) override { m_shouldContinue = value; }
    bool useCache() const override { return m_useCache; }
    void setUseCache(bool value) override { m_useCache = value; }
    bool shouldGetAllMaps() const override { return m_shouldGetAllMaps; }
    void setShouldGetAllMaps(bool value) override { m_shouldGetAllMaps = value; }
    void mapImageWithParameter(const QVariantMap &parameter) override;
    void mapNeighborsWithParameter(const QVariantMap &parameter) override;
    void reportError(const QString &title, const QString &description, const QVariantMap &parameter) override;
    QWidget *specificView() const override { return nullptr; }
    int maxZoomValue() const override { return 0; }
    int minZoomValue() const override { return 0; }
    int defaultZoomValue() const override { return 0; }

    // The coordinate cache.
    QString cachePath() const;
    void setCachePath(const QString &path);
    std::shared_ptr<MapCoordinateCache> cacheDictionary() const;
    // Drops the cache and its file; false, with "mapPluginError" posted,
    // when the file could not be deleted.
    bool emptyCacheDictionary(MapFailure *failure = nullptr);

    // The outside services (the user's settings unless set).
    void setServiceSettings(const MapServiceSettings &settings);
    MapServiceSettings serviceSettings() const;

    static QString uidWithoutSuffixe(const QString &uid);

    // Geocoding: (latitude, longitude) or nothing. A failure the user must
    // hear of is set in *failure; some ends set none.
    std::optional<QStringList> getGoogleLatitudeLongitudeForAddress(const QVariantMap &address,
                                                                    MapFailure *failure = nullptr);
    std::optional<QStringList> getYahooLatitudeLongitudeForAddress(const QVariantMap &address);
    // Stores the coordinates and writes the cache file; false (and
    // "Problem during Cache Saving") when the file could not be written.
    bool saveInCacheDictionary(const QString &uid, const QVariantMap &address, const QString &latitude,
                               const QString &longitude, MapFailure *failure = nullptr);

    // The page request of a contact's address (mode 1: single map, 2: with
    // neighbours), or nothing.
    virtual std::optional<QUrl> getURLForPerson(const platform::ABPersonPtr &person, const QVariantMap &address,
                                                int mode, const QSizeF &size, MapFailure *failure = nullptr);
    // Cached contacts around a centre (latitude, longitude), nearest first:
    // within distance / 1111.11 degrees north, south, east and west, neither
    // on the centre's parallel nor on its meridian, the centre's own contact
    // left out. Entries whose contact or address is gone are dropped from
    // the cache.
    std::optional<QList<MapCoordinateEntry>> getNeighborsForCoordinates(const QStringList &centre, int distance,
                                                                        const QString &centreUid,
                                                                        MapFailure *failure = nullptr);
    // The page request with the first count neighbours, and "NULL" places
    // up to the fifth. Nothing when a neighbour has no contact id.
    std::optional<QUrl> completeURL(const QUrl &page, const QList<MapCoordinateEntry> &neighbors, int count);

    // The search error of a request that found no map.
    static MapFailure searchFailure();

protected:
    // The language of the pages: "fr" for a French system, else "en".
    static QString pageLanguage();
    // The geocoder of the engine's own page addresses.
    virtual std::optional<QStringList> geocode(const QVariantMap &address, MapFailure *failure);
    // The page address both engines build, on their own page paths.
    struct PageForm
    {
        QString singlePath;
        QString neighborPath;
        MapFailure modeFailure;
        bool carriageReturnsToSpaces = true;
    };
    std::optional<QUrl> pageUrl(const platform::ABPersonPtr &person, const QVariantMap &address, int mode,
                                const QSizeF &size, const PageForm &form, MapFailure *failure);
    void initialise(const QString &nameKey, const QString &cacheFileName);
    void postMap(const QUrl &request, const QVariantMap &parameter);
    void postFailure(const std::optional<MapFailure> &failure, const QVariantMap &parameter);

private:
    QByteArray read(const QUrl &url) const;

    mutable QMutex m_lock;
    QString m_name;
    QString m_cachePath;
    std::shared_ptr<MapCoordinateCache> m_cache;
    std::optional<MapServiceSettings> m_settings;
    std::atomic_bool m_shouldContinue = false;
    std::atomic_bool m_useCache = false;
    std::atomic_bool m_shouldGetAllMaps = false;
};
