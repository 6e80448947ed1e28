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

// An answer that breaks off or is malformed after its first element is
// read as far as it goes, as a tidying parser would mend it: it counts as
// parsed, `repaired` says so and `error` says what broke. One that gives
// no element at all, declares a DTD or is too large is refused.
struct Reading
{
    bool parsed = false;
    bool repaired = false;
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
// Empty (and *error set) when the answer is refused; *repaired tells an
// answer read only as far as it goes (as for the weather).
QList<City> parseCities(const QByteArray &xml, QString *error = nullptr, bool *repaired = nullptr);

// The whole number a text of the service begins with, after any white
// space and sign ("72.5" is 72); none when it begins with no digit.
std::optional<qint64> leadingInteger(const QString &text);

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
