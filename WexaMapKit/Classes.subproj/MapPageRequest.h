#pragma once

// The map page request that engines build and the pane draws: a page of the
// map page server whose query names the size, the contact's point and the
// neighbours' points ("latitude1" ... "zip5", "NULL" for an unused place).
// Every value is percent-encoded on its own, so a "&" or "=" inside a name or
// street stays inside its value.

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

struct MapMarker
{
    double latitude = 0;
    double longitude = 0;
    QString uid;
    QString fullName;
    QString street;
    QString city;
    QString state;
    QString zip;
};

struct MapPageDescription
{
    bool valid = false;
    QString language;
    QSize size;
    MapMarker centre;
    QList<MapMarker> neighbours;
};

namespace MapPageRequest {

// "&" + name + "=" + the value percent-encoded (all but unreserved characters).
QString item(const QString &name, const QString &value);
// The page path below the server, with the query text as it stands.
QUrl pageUrl(const QUrl &server, const QString &path, const QString &query);
// What a page request shows; not valid without a readable centre.
MapPageDescription describe(const QUrl &request);

} // namespace MapPageRequest
