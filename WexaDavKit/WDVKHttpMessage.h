#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <utility>

// One HTTP request as the library sends it.
struct WDVKHttpRequest
{
    QUrl url;
    QByteArray method;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The whole exchange (redirects and challenges included) ends within
    // this time, however the answer trickles in; 0: no such limit.
    int deadlineMs = 0;

    void setHeader(const QByteArray &name, const QByteArray &value);
    QByteArray header(const QByteArray &name) const;
    // "PROPFIND http://host/path" (never with user information).
    QString summary() const;
};

// The header of an answer.
struct WDVKHttpResponse
{
    int statusCode = 0;
    QUrl url;
    // Field name as the server wrote it -> value (repeated fields joined with ", ").
    QVariantMap headerFields;
};

// The DAV header of header fields: the value under "Dav", else "DAV", else
// "dav", else under any other spelling of the name (field names are not case
// sensitive); nothing when absent.
QVariant davValue(const QVariantMap &headerFields);
