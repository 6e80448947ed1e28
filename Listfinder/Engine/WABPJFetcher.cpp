#include "WABPJFetcher.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>

namespace WABPJFetcher {

namespace {

QByteArray charsetOfContentType(const QByteArray &contentType)
{
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray trimmed = part.trimmed();
        if (trimmed.toLower().startsWith("charset=")) {
            QByteArray value = trimmed.mid(8).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

QByteArray charsetOfXmlDeclaration(const QByteArray &body)
{
    if (!body.startsWith("<?xml"))
        return {};
    const qsizetype end = body.indexOf("?>");
    if (end < 0)
        return {};
    const QByteArray declaration = body.left(end);
    const qsizetype at = declaration.indexOf("encoding=");
    if (at < 0 || at + 10 > declaration.size())
        return {};
    const char quote = declaration.at(at + 9);
    if (quote != '"' && quote != '\'')
        return {};
    const qsizetype close = declaration.indexOf(quote, at + 10);
    return close < 0 ? QByteArray() : declaration.mid(at + 10, close - at - 10);
}

std::optional<QString> decodeWith(const QByteArray &body, const QByteArray &charset)
{
    if (charset.isEmpty())
        return std::nullopt;
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The service answered in full with an HTTP error status: its text is
// still the answer (a transport failure, a refused redirect or a broken
// connection is not).
bool answeredWithErrorStatus(const QNetworkReply &reply)
{
    const int error = reply.error();
    const bool statusError = (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    return statusError && reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

} // namespace

QString decode(const QByteArray &body, const QByteArray &contentType)
{
    if (auto text = decodeWith(body, charsetOfContentType(contentType)))
        return *text;
    if (auto text = decodeWith(body, charsetOfXmlDeclaration(body)))
        return *text;
    if (auto text = decodeWith(body, "UTF-8"))
        return *text;
    return QString::fromLatin1(body);
}

std::optional<QString> fetch(const QUrl &url, const WABPJFetchOptions &options, QString *error)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        if (error)
            *error = QStringLiteral("not an http or https address");
        return std::nullopt;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(options.timeoutMs);
    // A service that moved is followed to its new address (to http or
    // https only), but never from https down to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    if (!options.extraCaCertificates.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(options.extraCaCertificates);
        request.setSslConfiguration(ssl);
    }
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > options.maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QByteArray body = tooLarge ? QByteArray() : reply->readAll();
    const bool failed = tooLarge || (reply->error() != QNetworkReply::NoError && !answeredWithErrorStatus(*reply));
    if (failed && error)
        *error = tooLarge ? QStringLiteral("answer larger than %1 bytes").arg(options.maxBytes) : reply->errorString();
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    delete reply;
    if (failed)
        return std::nullopt;
    return decode(body, contentType);
}

} // namespace WABPJFetcher
