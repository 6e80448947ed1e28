#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The weather of the Sunslate's title line and what the weather service's
// XML answers mean. The answers are read without any DTD (a document that
// declares one is refused) and only up to maxAnswerBytes.
namespace PHWeather {

inline constexpr qint64 maxAnswerBytes = 64 * 1024;
inline constexpr const char *weatherPath = "/adcbin/apple/Apple_Weather_Data.asp";
inline constexpr const char *citySearchPath = "/adcbin/apple/Apple_find_city.asp";

struct Reading
{
    bool parsed = false;
    QString error;
    std::optional<qint64> temperature; // degrees Fahrenheit, as sent
    int iconCode = 0;
};
Reading parseWeather(const QByteArray &xml);

struct City
{
    QString city;
    QString state;
    QString postal; // the location code of weather requests
};
// Empty (and *error set) when the answer is refused.
QList<City> parseCities(const QByteArray &xml, QString *error = nullptr);

// The image of an icon code ("sun.png" ...), empty for a code without one.
QString iconForCode(int code);
// Whole degrees Celsius, truncated toward zero.
qint64 celsiusFromFahrenheit(qint64 fahrenheit);

// The title line: the city, its temperature in the unit chosen (tempIndex 0
// Celsius), and with the large clock (clockSize 0) " - " and the long date.
// Without a city, the default city text alone.
QString titleLine(const QString &cityName, std::optional<qint64> temperature, int tempIndex, int clockSize,
                  const QDate &today);

// Where requests may go: https anywhere, plain http to this machine only.
bool isAllowedEndpoint(const QUrl &endpoint);
QUrl weatherUrl(const QUrl &endpoint, const QString &locationCode);
// Spaces become "+" as the service expects.
QUrl citySearchUrl(const QUrl &endpoint, const QString &typed);

} // namespace PHWeather
