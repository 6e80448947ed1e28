#include "CarteplanController.h"

#include "ABPersonWCKAdditions.h"
#include "MapHttpReader.h"
#include "MapPageRequest.h"
#include "MapStrings.h"
#include "WCKAddressBook.h"
#include "WFKStringAdditions.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"

#include <QLocale>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

QString part(const QVariantMap &address, const QString &key)
{
    return address.value(key).toString();
}

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// A service URL: the configured base, a path, and a query of values each
// encoded on its own.
QUrl serviceUrl(const QUrl &base, const QString &path, const QString &query)
{
    return MapPageRequest::pageUrl(base, path, query);
}

void logUnreadable()
{
    // The URL is not logged: it carries the address and the key.
    log(QStringLiteral("Please check url or check that your are really connected\n"
                       "Description:parsing error : can not get HTML string from URL"));
}

} // namespace

CarteplanController::CarteplanController()
{
    initialise(QStringLiteral("Carteplan Plug-In"), QStringLiteral("CarteplanCache.data"));
}

CarteplanController::~CarteplanController() = default;

void CarteplanController::initialise(const QString &nameKey, const QString &cacheFileName)
{
    setName(mapString(nameKey));
    setCachePath(paths::applicationSupportFolder() + QLatin1Char('/') + cacheFileName);
}

QString CarteplanController::name() const
{
    QMutexLocker lock(&m_lock);
    return m_name;
}

void CarteplanController::setName(const QString &name)
{
    QMutexLocker lock(&m_lock);
    m_name = name;
}

QString CarteplanController::cachePath() const
{
    QMutexLocker lock(&m_lock);
    return m_cachePath;
}

void CarteplanController::setCachePath(const QString &path)
{
    QMutexLocker lock(&m_lock);
    m_cachePath = path;
    m_cache = MapCoordinateCache::cacheForPath(path);
}

std::shared_ptr<MapCoordinateCache> CarteplanController::cacheDictionary() const
{
    QMutexLocker lock(&m_lock);
    return m_cache;
}

bool CarteplanController::emptyCacheDictionary(MapFailure *failure)
{
    if (cacheDictionary()->empty())
        return true;
    const MapFailure problem{mapString(QStringLiteral("Problem when deleting cache")),
                             mapString(QStringLiteral("An error occured when deleting cache."))};
    // The pane hears of it as of any other failure of the engine.
    reportError(problem.title, problem.description, {});
    if (failure)
        *failure = problem;
    return false;
}

void CarteplanController::setServiceSettings(const MapServiceSettings &settings)
{
    QMutexLocker lock(&m_lock);
    m_settings = settings;
}

MapServiceSettings CarteplanController::serviceSettings() const
{
    QMutexLocker lock(&m_lock);
    return m_settings ? *m_settings : MapServiceSettings::current();
}

QString CarteplanController::uidWithoutSuffixe(const QString &uid)
{
    if (uid.isNull())
        return {};
    const qsizetype colon = uid.indexOf(QLatin1Char(':'));
    return colon < 0 ? uid : uid.left(colon);
}

MapFailure CarteplanController::searchFailure()
{
    return {mapString(QStringLiteral("Address cannot be found")),
            mapString(QStringLiteral("An error occured when searching the address."))};
}

QString CarteplanController::pageLanguage()
{
    return QLocale::system().language() == QLocale::French ? QStringLiteral("fr") : QStringLiteral("en");
}

QByteArray CarteplanController::read(const QUrl &url) const
{
    const MapServiceSettings settings = serviceSettings();
    const MapHttpResult result = mapHttpGet(url, settings.timeoutMilliseconds, settings.sizeLimit);
    if (!result.ok()) {
        log(QStringLiteral("CarteplanController: geocoding read failed: %1").arg(result.error));
        return {};
    }
    return result.body;
}

// ---------------------------------------------------------------------------
// Geocoding

std::optional<QStringList> CarteplanController::getGoogleLatitudeLongitudeForAddress(const QVariantMap &address,
                                                                                      MapFailure *failure)
{
    const MapServiceSettings settings = serviceSettings();
    const QString street = part(address, kABAddressStreetKey), city = part(address, kABAddressCityKey),
                  state = part(address, kABAddressStateKey), zip = part(address, kABAddressZIPKey),
                  country = part(address, kABAddressCountryKey), code = part(address, kABAddressCountryCodeKey);

    if (code.compare(QLatin1String("uk"), Qt::CaseInsensitive) == 0
        || country.contains(QLatin1String("united kingdom"), Qt::CaseInsensitive)) {
        const MapFailure ukFailure{
            mapString(QStringLiteral("United Kingdom geocoding is copyrighted!")),
            mapString(QStringLiteral("United Kingdom geocoding is restricted by the Royal Mail!")) + QStringLiteral("\n\n")
                + mapString(QStringLiteral("Please require her Majesty the Queen to allow free geocoding for UK postal addresses."))
                + QStringLiteral("\n\n")
                + mapString(QStringLiteral("Until geocoding of UK addresses becomes free, you'll have to use your web browser to get a UK map."))};
        const QString query = QStringLiteral("street=") + encoded(street) + QStringLiteral("&city=") + encoded(city)
                              + QStringLiteral("&zip=") + encoded(zip) + QStringLiteral("&country=UK");
        const QString answer = QString::fromUtf8(read(serviceUrl(settings.ukGeocoder, QStringLiteral("/"), query)));
        if (answer.isEmpty()) {
            logUnreadable();
            if (failure)
                *failure = ukFailure;
            return std::nullopt;
        }
        const QStringList parts = WFKStringAdditions::findRegexFirstString(
                                      answer, QStringLiteral("map.centerAndZoom(new GPoint(*), 4);"))
                                      .split(QLatin1Char(','));
        if (parts.size() > 1)
            return QStringList{parts.at(1).trimmed(), parts.at(0).trimmed()};
        if (failure)
            *failure = ukFailure;
        return std::nullopt;
    }

    const QString query = QStringLiteral("q=") + QStringList{encoded(street), encoded(city), encoded(state), encoded(zip),
                                                             encoded(country)}
                                                     .join(QLatin1Char('+'))
                          + QStringLiteral("&output=xml&key=") + encoded(settings.geocodingKey);
    const QString answer = QString::fromUtf8(read(serviceUrl(settings.googleGeocoder, QStringLiteral("/maps/geo"), query)));
    if (answer.isEmpty() || !answer.contains(QLatin1String("<code>200</code>"))) {
        if (failure)
            *failure = searchFailure();
        return std::nullopt;
    }
    const QStringList parts =
        WFKStringAdditions::findRegexFirstString(answer, QStringLiteral("<coordinates>*</coordinates>")).split(QLatin1Char(','));
    if (parts.size() < 2)
        return std::nullopt; // a short answer: no map, and no error of its own
    return QStringList{parts.at(1).trimmed(), parts.at(0).trimmed()};
}

std::optional<QStringList> CarteplanController::getYahooLatitudeLongitudeForAddress(const QVariantMap &address)
{
    const MapServiceSettings settings = serviceSettings();
    const QString query = QStringLiteral("appid=") + encoded(settings.applicationId) + QStringLiteral("&street=")
                          + encoded(part(address, kABAddressStreetKey)) + QStringLiteral("&city=")
                          + encoded(part(address, kABAddressCityKey)) + QStringLiteral("&state=")
                          + encoded(part(address, kABAddressStateKey)) + QStringLiteral("&zip=")
                          + encoded(part(address, kABAddressZIPKey));
    const QString answer =
        QString::fromUtf8(read(serviceUrl(settings.yahooGeocoder, QStringLiteral("/MapsService/V1/geocode"), query)));
    if (answer.isEmpty()) {
        logUnreadable();
        return std::nullopt;
    }
    const QString latitude = WFKStringAdditions::findRegexFirstString(answer, QStringLiteral("<Latitude>*</Latitude>"));
    const QString longitude = WFKStringAdditions::findRegexFirstString(answer, QStringLiteral("<Longitude>*</Longitude>"));
    if (latitude.isNull() || longitude.isNull())
        return std::nullopt;
    return QStringList{latitude.trimmed(), longitude.trimmed()};
}

std::optional<QStringList> CarteplanController::geocode(const QVariantMap &address, MapFailure *failure)
{
    return getGoogleLatitudeLongitudeForAddress(address, failure);
}

bool CarteplanController::saveInCacheDictionary(const QString &uid, const QVariantMap &address, const QString &latitude,
                                                const QString &longitude, MapFailure *failure)
{
    if (cacheDictionary()->save({uid, address}, {latitude, longitude}))
        return true;
    if (failure)
        *failure = {mapString(QStringLiteral("Problem during Cache Saving")), mapString(QStringLiteral("Internal Error"))};
    return false;
}

// ---------------------------------------------------------------------------
// Page addresses

std::optional<QUrl> CarteplanController::getURLForPerson(const ABPersonPtr &person, const QVariantMap &address, int mode,
                                                         const QSizeF &size, MapFailure *failure)
{
    return pageUrl(person, address, mode, size,
                   {QStringLiteral("/googleMapDisplay.php"), QStringLiteral("/googleMapDisplayNeighbor.php"),
                    {mapString(QStringLiteral("Display Mode Problem")),
                     mapString(QStringLiteral("Cannot find display mode to display the map"))},
                    true},
                   failure);
}

std::optional<QUrl> CarteplanController::pageUrl(const ABPersonPtr &person, const QVariantMap &address, int mode,
                                                 const QSizeF &size, const PageForm &form, MapFailure *failure)
{
    const QString uid = person ? person->uniqueId() : QString();
    QVariantMap key = address;
    key.remove(QStringLiteral("engine"));
    std::optional<MapCoordinates> coordinates = cacheDictionary()->coordinates({uid, key});
    if (!coordinates) {
        const std::optional<QStringList> found = geocode(address, failure);
        if (!found)
            return std::nullopt;
        coordinates = MapCoordinates{found->at(0), found->at(1)};
        // A cache that cannot be written costs a later look-up, not this map.
        saveInCacheDictionary(uid, key, coordinates->latitude, coordinates->longitude);
    }
    if (mode != 1 && mode != 2) {
        if (failure)
            *failure = form.modeFailure;
        return std::nullopt;
    }
    auto clean = [&](QString value) {
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (form.carriageReturnsToSpaces)
            value.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return value;
    };
    using MapPageRequest::item;
    QString query = QStringLiteral("lang=") + pageLanguage();
    query += item(QStringLiteral("sizeX"), QString::number(int(size.width())));
    query += item(QStringLiteral("sizeY"), QString::number(int(size.height())));
    query += item(QStringLiteral("latitude"), coordinates->latitude);
    query += item(QStringLiteral("longitude"), coordinates->longitude);
    query += item(QStringLiteral("uid"), uidWithoutSuffixe(uid));
    query += item(QStringLiteral("fullname"), clean(person ? ABPersonWCKAdditions::displayName(*person) : QString()));
    query += item(QStringLiteral("street"), clean(part(address, kABAddressStreetKey)));
    query += item(QStringLiteral("city"), clean(part(address, kABAddressCityKey)));
    query += item(QStringLiteral("state"), clean(part(address, kABAddressStateKey)));
    query += item(QStringLiteral("zip"), clean(part(address, kABAddressZIPKey)));
    return MapPageRequest::pageUrl(serviceSettings().pageServer, mode == 2 ? form.neighborPath : form.singlePath, query);
}

// ---------------------------------------------------------------------------
// Neighbours

namespace {

bool personHasAddress(const QString &uid, const QVariantMap &address)
{
    ABAddressBook *book = WCKAddressBook::currentABAddressBook();
    const ABRecordPtr record = book ? book->recordForUniqueId(uid) : nullptr;
    if (!record)
        return false;
    const std::optional<ABMultiValue> addresses = ABMultiValue::fromVariant(record->valueForProperty(kABAddressProperty));
    if (!addresses)
        return false;
    for (const QVariant &value : addresses->values())
        if (value.toMap() == address)
            return true;
    return false;
}

} // namespace

std::optional<QList<MapCoordinateEntry>> CarteplanController::getNeighborsForCoordinates(const QStringList &centre,
                                                                                         int distance,
                                                                                         const QString &centreUid,
                                                                                         MapFailure *failure)
{
    const float half = float(distance) / 1111.11f;
    if (half <= 0 || centre.size() < 2) {
        if (failure)
            *failure = {mapString(QStringLiteral("Problem when retrieving distance")),
                        mapString(QStringLiteral("There is an internal error when retrieving the distance between neighboors"))};
        return std::nullopt;
    }
    // Single precision, as the coordinates were always compared: a square of
    // degrees around the centre. A point on the centre's own parallel or
    // meridian never counts (the centre itself among them); nor does the
    // centre's own contact, whose cached point may come from another geocoder.
    const float centreLatitude = centre.at(0).toFloat(), centreLongitude = centre.at(1).toFloat();

    struct Candidate
    {
        MapCoordinateEntry entry;
        double distance;
    };
    QList<Candidate> found;
    QList<MapCoordinateKey> stale;
    const std::shared_ptr<MapCoordinateCache> cache = cacheDictionary();
    for (const MapCoordinateEntry &entry : cache->entries()) {
        if (entry.key.uid.isEmpty() || entry.key.uid == centreUid)
            continue;
        const float dLatitude = entry.coordinates.latitude.toFloat() - centreLatitude;
        const float dLongitude = entry.coordinates.longitude.toFloat() - centreLongitude;
        if (std::abs(dLatitude) >= half || std::abs(dLongitude) >= half || dLatitude == 0 || dLongitude == 0)
            continue;
        if (!personHasAddress(entry.key.uid, entry.key.address)) {
            stale.append(entry.key);
            continue;
        }
        found.append({entry, std::hypot(dLatitude, dLongitude)});
    }
    cache->removeKeys(stale);
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate &a, const Candidate &b) { return a.distance < b.distance; });
    QList<MapCoordinateEntry> neighbors;
    for (const Candidate &candidate : found)
        neighbors.append(candidate.entry);
    return neighbors;
}

std::optional<QUrl> CarteplanController::completeURL(const QUrl &page, const QList<MapCoordinateEntry> &neighbors,
                                                     int count)
{
    using MapPageRequest::item;
    QString query = page.query(QUrl::FullyEncoded);
    ABAddressBook *book = WCKAddressBook::currentABAddressBook();
    int written = 0;
    for (const MapCoordinateEntry &neighbor : neighbors) {
        if (written >= count)
            break;
        const QString shortId = uidWithoutSuffixe(neighbor.key.uid);
        if (shortId.isEmpty())
            return std::nullopt;
        const QString n = QString::number(++written);
        const ABRecordPtr record = book ? book->recordForUniqueId(neighbor.key.uid) : nullptr;
        const auto person = std::dynamic_pointer_cast<ABPerson>(record);
        query += item(QStringLiteral("latitude") + n, neighbor.coordinates.latitude);
        query += item(QStringLiteral("longitude") + n, neighbor.coordinates.longitude);
        query += item(QStringLiteral("uid") + n, shortId);
        query += QLatin1Char('&') + item(QStringLiteral("fullname") + n, person ? ABPersonWCKAdditions::displayName(*person) : QString());
        query += item(QStringLiteral("street") + n, part(neighbor.key.address, kABAddressStreetKey));
        query += item(QStringLiteral("city") + n, part(neighbor.key.address, kABAddressCityKey));
        query += item(QStringLiteral("state") + n, part(neighbor.key.address, kABAddressStateKey));
        query += item(QStringLiteral("zip") + n, part(neighbor.key.address, kABAddressZIPKey));
    }
    for (int n = written + 1; n <= 5; ++n)
        for (const char *name : {"latitude", "longitude", "uid", "fullname", "street", "city", "state", "zip"})
            query += item(QString::fromLatin1(name) + QString::number(n), QStringLiteral("NULL"));
    QUrl url = page;
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

// ---------------------------------------------------------------------------
// Requests

void CarteplanController::reportError(const QString &title, const QString &description, const QVariantMap &parameter)
{
    NotificationCenter::defaultCenter().postNotification(
        MapNotification::mapPluginError, static_cast<QObject *>(this), {},
        {{MapNotification::errorKey, title},
         {MapNotification::errorDescriptionKey, description},
         {MapNotification::mapDataKey, parameter.value(MapRequestKey::mapData)},
         {MapNotification::requestIdKey, parameter.value(MapRequestKey::requestId)}});
}

void CarteplanController::postFailure(const std::optional<MapFailure> &failure, const QVariantMap &parameter)
{
    const MapFailure shown = failure ? *failure : searchFailure();
    reportError(shown.title, shown.description, parameter);
}

void CarteplanController::postMap(const QUrl &request, const QVariantMap &parameter)
{
    NotificationCenter::defaultCenter().postNotification(
        MapNotification::mainMapFound, static_cast<QObject *>(this), {},
        {{MapNotification::requestKey, request},
         {MapNotification::mapDataKey, parameter.value(MapRequestKey::mapData)},
         {MapNotification::requestIdKey, parameter.value(MapRequestKey::requestId)}});
}

void CarteplanController::mapImageWithParameter(const QVariantMap &parameter)
{
    const MapDataPtr data = parameter.value(MapRequestKey::mapData).value<MapDataPtr>();
    MapFailure failure;
    std::optional<QUrl> page;
    if (data)
        page = getURLForPerson(data->person(), data->googleAddressDictionary(),
                               parameter.value(MapRequestKey::displayMode).toInt(),
                               parameter.value(MapRequestKey::displaySize).toSizeF(), &failure);
    if (page)
        postMap(*page, parameter);
    else
        postFailure(failure.title.isEmpty() ? std::nullopt : std::optional<MapFailure>(failure), parameter);
}

void CarteplanController::mapNeighborsWithParameter(const QVariantMap &parameter)
{
    const MapDataPtr data = parameter.value(MapRequestKey::mapData).value<MapDataPtr>();
    MapFailure failure;
    auto fail = [&] {
        postFailure(failure.title.isEmpty() ? std::optional<MapFailure>(MapFailure{
                                                  mapString(QStringLiteral("Neighbors cannot be found")),
                                                  mapString(QStringLiteral("The neighbors of this address cannot be shown on the map."))})
                                            : std::optional<MapFailure>(failure),
                    parameter);
    };
    if (!data)
        return fail();
    const ABPersonPtr person = data->person();
    const QString uid = person ? person->uniqueId() : QString();
    const QVariantMap address = data->googleAddressDictionary();

    // The centre of the search is the Google geocoder's point for both
    // engines, asked afresh: the cache holds the engine's own geocoder's.
    const std::optional<QStringList> centre = getGoogleLatitudeLongitudeForAddress(address, &failure);
    if (!centre || centre->size() < 2)
        return fail();
    const std::optional<QUrl> page = getURLForPerson(person, address, parameter.value(MapRequestKey::displayMode).toInt(),
                                                     parameter.value(MapRequestKey::displaySize).toSizeF(), &failure);
    if (!page)
        return fail();
    const auto neighbors =
        getNeighborsForCoordinates(*centre, parameter.value(MapRequestKey::distance).toInt(), uid, &failure);
    if (!neighbors)
        return fail();
    const std::optional<QUrl> complete =
        completeURL(*page, *neighbors, parameter.value(MapRequestKey::neighborsNumber).toInt());
    if (!complete)
        return fail();
    postMap(*complete, parameter);
}
