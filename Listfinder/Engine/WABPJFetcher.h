#pragma once

// Fetching one document of the directory service, on the calling thread
// (a search's worker thread), waiting for the answer. Only http and https
// addresses are fetched; redirects are followed, never from https to http;
// TLS is verified (extra trusted certificates may be
// given, never a way around the check). An answer larger than the cap, a
// time-out, a refused or broken connection all give no text; an answer with
// an HTTP error status gives its text.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <optional>

struct WABPJFetchOptions
{
    int timeoutMs = 60 * 1000;
    qint64 maxBytes = 8 * 1024 * 1024;
    // Certificates trusted besides the system's (a test service's own).
    QList<QSslCertificate> extraCaCertificates;
};

namespace WABPJFetcher {

// The text of the document, or nothing (the reason goes to error).
std::optional<QString> fetch(const QUrl &url, const WABPJFetchOptions &options, QString *error = nullptr);

// The text of an answer: by the character set that the Content-Type header
// declares, else the one of the XML declaration, else UTF-8 when the bytes
// are valid UTF-8, else Latin-1.
QString decode(const QByteArray &body, const QByteArray &contentType);

} // namespace WABPJFetcher
