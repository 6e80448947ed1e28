#pragma once

#include "PHWeather.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

// Asks the weather service, one request of a kind at a time (a newer one
// replaces the one running), on the GUI thread without ever blocking it.
// Answers are cut at PHWeather::maxAnswerBytes and at a time limit; an
// endpoint that is not https (or http to this machine) is never asked.
class PHWeatherService : public QObject
{
    Q_OBJECT

public:
    explicit PHWeatherService(QObject *parent = nullptr);
    ~PHWeatherService() override;

    // Empty: no service (the title then shows no temperature).
    void setEndpoint(const QUrl &endpoint) { m_endpoint = endpoint; }
    QUrl endpoint() const { return m_endpoint; }
    void setTimeoutMs(int msecs) { m_timeoutMs = msecs; }

    // False when nothing was asked (no code, no usable endpoint).
    bool requestWeather(const QString &locationCode);
    bool searchCities(const QString &typed);

Q_SIGNALS:
    void weatherReceived(const PHWeather::Reading &reading);
    void citiesFound(const QList<PHWeather::City> &cities);
    // A city lookup is over, whatever came of it (after citiesFound or failed).
    void citySearchEnded();
    void failed(const QString &why);

private:
    QNetworkReply *get(const QUrl &url, QPointer<QNetworkReply> &slot);
    // The body, or nothing (and failed emitted) when the request went wrong.
    std::optional<QByteArray> body(QNetworkReply *reply);

    QNetworkAccessManager *m_network;
    QUrl m_endpoint;
    int m_timeoutMs = 15000;
    QPointer<QNetworkReply> m_weather;
    QPointer<QNetworkReply> m_search;
};
