#include "PHWeatherService.h"

#include "platform/foundation/Log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

PHWeatherService::PHWeatherService(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

PHWeatherService::~PHWeatherService() = default;

QNetworkReply *PHWeatherService::get(const QUrl &url, QPointer<QNetworkReply> &slot)
{
    if (slot) {
        slot->disconnect(this);
        slot->abort();
        slot->deleteLater();
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    // A redirect may not leave for plain http elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    reply->setReadBufferSize(PHWeather::maxAnswerBytes + 1);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > PHWeather::maxAnswerBytes || total > PHWeather::maxAnswerBytes)
            reply->abort();
    });
    slot = reply;
    return reply;
}

std::optional<QByteArray> PHWeatherService::body(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        const QString why = reply->error() == QNetworkReply::OperationCanceledError
            ? QStringLiteral("the answer was too large or too slow")
            : reply->errorString();
        platform::log(QStringLiteral("Sunslate: weather service: %1").arg(why));
        Q_EMIT failed(why);
        return std::nullopt;
    }
    const QByteArray data = reply->read(PHWeather::maxAnswerBytes + 1);
    return data;
}

bool PHWeatherService::requestWeather(const QString &locationCode)
{
    if (locationCode.isEmpty()) {
        platform::log(QStringLiteral("*** Cannot get meteo from unknown city: %1 ***").arg(locationCode));
        return false;
    }
    if (!PHWeather::isAllowedEndpoint(m_endpoint)) {
        platform::log(QStringLiteral("Can't create an URL from file %1.").arg(locationCode));
        return false;
    }
    QNetworkReply *reply = get(PHWeather::weatherUrl(m_endpoint, locationCode), m_weather);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const std::optional<QByteArray> data = body(reply);
        if (!data)
            return;
        const PHWeather::Reading reading = PHWeather::parseWeather(*data);
        if (!reading.parsed) {
            platform::log(QStringLiteral("PHWeatherService,requestWeather an error occured while creating document "
                                         "parser context:%1")
                              .arg(reading.error));
            Q_EMIT failed(reading.error);
            return;
        }
        if (reading.repaired)
            platform::log(QStringLiteral("PHWeatherService,requestWeather an error occured while importing xml file "
                                         "context:%1")
                              .arg(reading.error));
        Q_EMIT weatherReceived(reading);
    });
    return true;
}

bool PHWeatherService::searchCities(const QString &typed)
{
    if (typed.trimmed().isEmpty() || !PHWeather::isAllowedEndpoint(m_endpoint))
        return false;
    QNetworkReply *reply = get(PHWeather::citySearchUrl(m_endpoint, typed), m_search);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const std::optional<QByteArray> data = body(reply);
        if (!data) {
            Q_EMIT citySearchEnded();
            return;
        }
        QString error;
        bool repaired = false;
        const QList<PHWeather::City> cities = PHWeather::parseCities(*data, &error, &repaired);
        if (!error.isEmpty()) {
            platform::log(
                QStringLiteral("PHWeatherService,searchCities an error occured while creating xml document parser :%1").arg(error));
            Q_EMIT failed(error);
            Q_EMIT citySearchEnded();
            return;
        }
        if (repaired)
            platform::log(QStringLiteral("PHWeatherService,searchCities an error occured while importing xml file context"));
        Q_EMIT citiesFound(cities);
        Q_EMIT citySearchEnded();
    });
    return true;
}
