#include "MapPageRequest.h"

#include <QUrlQuery>

namespace MapPageRequest {

QString item(const QString &name, const QString &value)
{
    return QLatin1Char('&') + name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl pageUrl(const QUrl &server, const QString &path, const QString &query)
{
    QUrl url = server;
    QString base = url.path();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

namespace {

bool readMarker(const QUrlQuery &query, const QString &suffix, MapMarker &marker)
{
    auto value = [&](const char *name) {
        return query.queryItemValue(QString::fromLatin1(name) + suffix, QUrl::FullyDecoded);
    };
    bool latitudeOk = false, longitudeOk = false;
    marker.latitude = value("latitude").toDouble(&latitudeOk);
    marker.longitude = value("longitude").toDouble(&longitudeOk);
    marker.uid = value("uid");
    marker.fullName = value("fullname");
    marker.street = value("street");
    marker.city = value("city");
    marker.state = value("state");
    marker.zip = value("zip");
    return latitudeOk && longitudeOk;
}

} // namespace

MapPageDescription describe(const QUrl &request)
{
    MapPageDescription page;
    const QUrlQuery query(request);
    page.language = query.queryItemValue(QStringLiteral("lang"));
    page.size = QSize(query.queryItemValue(QStringLiteral("sizeX")).toInt(),
                      query.queryItemValue(QStringLiteral("sizeY")).toInt());
    page.valid = readMarker(query, QString(), page.centre);
    for (int n = 1; query.hasQueryItem(QStringLiteral("latitude%1").arg(n)); ++n) {
        MapMarker marker;
        if (readMarker(query, QString::number(n), marker))
            page.neighbours.append(marker);
    }
    return page;
}

} // namespace MapPageRequest
