#include "MapServiceSettings.h"

#include "platform/foundation/UserDefaults.h"

using platform::UserDefaults;

namespace {

QString text(const char *key, const QString &fallback)
{
    const QString value = UserDefaults::standardUserDefaults().objectForKey(QString::fromLatin1(key)).toString();
    return value.isEmpty() ? fallback : value;
}

qint64 number(const char *key, qint64 fallback)
{
    const QVariant value = UserDefaults::standardUserDefaults().objectForKey(QString::fromLatin1(key));
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok && n > 0 ? n : fallback;
}

} // namespace

MapServiceSettings MapServiceSettings::current()
{
    MapServiceSettings s;
    s.googleGeocoder = QUrl(text("MapGoogleGeocoderURL", QStringLiteral("https://maps.google.com")));
    s.ukGeocoder = QUrl(text("MapUKGeocoderURL", QStringLiteral("https://geocoder.example.invalid")));
    s.yahooGeocoder = QUrl(text("MapYahooGeocoderURL", QStringLiteral("https://local.yahooapis.com")));
    s.pageServer = QUrl(text("MapPageServerURL", QStringLiteral("https://maps.pelmora.invalid")));
    s.tileServer = text("MapTileServerURL", QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));
    s.googleWebMap = QUrl(text("MapGoogleWebMapURL", QStringLiteral("https://maps.google.com")));
    s.yahooWebMap = QUrl(text("MapYahooWebMapURL", QStringLiteral("https://maps.yahoo.com")));
    s.geocodingKey = text("MapGoogleGeocodingKey", QString());
    s.applicationId = text("MapYahooApplicationId", QString());
    s.timeoutMilliseconds = int(number("MapNetworkTimeout", s.timeoutMilliseconds));
    s.sizeLimit = number("MapNetworkSizeLimit", s.sizeLimit);
    s.tileCacheLimit = number("MapTileCacheSizeLimit", s.tileCacheLimit);
    return s;
}
