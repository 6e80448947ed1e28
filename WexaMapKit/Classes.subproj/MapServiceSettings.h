#pragma once

// The outside services of the maps, all user settings: the three geocoders,
// the map page server, the tile server, the web map sites, the geocoding key
// and application id, and the limits of every read. The key and id are never
// logged.

#include <QString>
#include <QUrl>

struct MapServiceSettings
{
    QUrl googleGeocoder;     // "MapGoogleGeocoderURL": "/maps/geo" below it
    QUrl ukGeocoder;         // "MapUKGeocoderURL"
    QUrl yahooGeocoder;      // "MapYahooGeocoderURL": "/MapsService/V1/geocode" below it
    QUrl pageServer;         // "MapPageServerURL": the map pages below it
    QString tileServer;      // "MapTileServerURL": a template with {z}, {x} and {y}
    QUrl googleWebMap;       // "MapGoogleWebMapURL": the browser's map site
    QUrl yahooWebMap;        // "MapYahooWebMapURL"
    QString geocodingKey;    // "MapGoogleGeocodingKey"
    QString applicationId;   // "MapYahooApplicationId"
    int timeoutMilliseconds = 15000;       // "MapNetworkTimeout"
    qint64 sizeLimit = 2 * 1024 * 1024;    // "MapNetworkSizeLimit": bytes of one answer
    qint64 tileCacheLimit = 64 * 1024 * 1024; // "MapTileCacheSizeLimit": bytes on disk

    // The settings as the user defaults hold them now.
    static MapServiceSettings current();
};
