#include "PHWeather.h"

#include "PHStrings.h"

#include <algorithm>

#include <QHostAddress>
#include <QLocale>
#include <QStringList>
#include <QUrlQuery>
#include <QXmlStreamReader>

namespace PHWeather {

namespace {

enum class Walked { Whole, Repaired, Refused };

// Walks the document, calling visit with the path of every element start
// (visit answers whether it read the element through its end); refuses
// DTDs, entity references and oversize input. Malformed XML after the first
// element is read as far as it goes (Repaired); before it, it is refused.
template<typename Visit>
Walked walk(const QByteArray &xml, QString *error, Visit visit)
{
    if (xml.size() > maxAnswerBytes) {
        *error = QStringLiteral("answer larger than %1 bytes").arg(maxAnswerBytes);
        return Walked::Refused;
    }
    bool sawElement = false;
    QXmlStreamReader reader(xml);
    QStringList path;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            *error = QStringLiteral("document type declarations are not accepted");
            return Walked::Refused;
        case QXmlStreamReader::EntityReference:
            *error = QStringLiteral("entity references are not accepted");
            return Walked::Refused;
        case QXmlStreamReader::StartElement:
            sawElement = true;
            path.append(reader.name().toString());
            // A visitor that read the element's text has consumed its end too.
            if (visit(path.join(QLatin1Char('/')), reader))
                path.removeLast();
            break;
        case QXmlStreamReader::EndElement:
            if (!path.isEmpty())
                path.removeLast();
            break;
        default: break;
        }
    }
    if (reader.hasError()) {
        *error = reader.errorString();
        return sawElement ? Walked::Repaired : Walked::Refused;
    }
    return Walked::Whole;
}

} // namespace

std::optional<qint64> leadingInteger(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    const qsizetype signAt = at;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        ++at;
    const qsizetype digitsAt = at;
    // At most 18 digits: any whole number of them fits in 64 bits.
    while (at < text.size() && at - digitsAt < 18 && text.at(at) >= u'0' && text.at(at) <= u'9')
        ++at;
    if (at == digitsAt)
        return std::nullopt;
    return text.mid(signAt, at - signAt).toLongLong();
}

Reading parseWeather(const QByteArray &xml)
{
    Reading reading;
    QString temperature;
    bool haveTemperature = false;
    QString icon;
    const Walked walked = walk(xml, &reading.error, [&](const QString &path, QXmlStreamReader &reader) {
        if (path == QLatin1String("adc_Database/CurrentConditions/Temperature")) {
            temperature = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            haveTemperature = true;
        } else if (path == QLatin1String("adc_Database/CurrentConditions/WeatherIcon")) {
            icon = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else {
            return false;
        }
        return true;
    });
    reading.parsed = walked != Walked::Refused;
    reading.repaired = walked == Walked::Repaired;
    if (!reading.parsed)
        return reading;
    // A temperature that is no number at all ("N/A") is no temperature,
    // not 0 degrees.
    if (haveTemperature)
        reading.temperature = leadingInteger(temperature);
    reading.iconCode = int(leadingInteger(icon).value_or(0));
    return reading;
}

QList<City> parseCities(const QByteArray &xml, QString *error, bool *repaired)
{
    QList<City> cities;
    QString problem;
    const Walked walked = walk(xml, &problem, [&](const QString &path, QXmlStreamReader &reader) {
        if (path != QLatin1String("adc_Database/CityList/location"))
            return false;
        const QXmlStreamAttributes attributes = reader.attributes();
        cities.append({attributes.value(QStringLiteral("city")).toString(),
                       attributes.value(QStringLiteral("state")).toString(),
                       attributes.value(QStringLiteral("postal")).toString()});
        return false;
    });
    if (repaired)
        *repaired = walked == Walked::Repaired;
    if (walked == Walked::Refused) {
        if (error)
            *error = problem;
        return {};
    }
    return cities;
}

QString iconForCode(int code)
{
    switch (code) {
    case 1: case 2: case 30: case 31: return QStringLiteral("sun.png");
    case 3: case 4: case 6: return QStringLiteral("sun-cloud.png");
    case 5: return QStringLiteral("sun-haze.png");
    case 7: case 8: return QStringLiteral("clouds.png");
    case 11: return QStringLiteral("fog.png");
    case 12: case 18: return QStringLiteral("rain.png");
    case 13: return QStringLiteral("cloud-rain.png");
    case 14: return QStringLiteral("sun-rain.png");
    case 15: case 16: case 17: return QStringLiteral("lightning.png");
    case 19: case 20: case 21: return QStringLiteral("flurries.png");
    case 22: case 23: return QStringLiteral("snow.png");
    case 24: return QStringLiteral("ice.png");
    case 25: case 26: return QStringLiteral("hail.png");
    case 29: return QStringLiteral("snow-rain.png");
    case 32: return QStringLiteral("wind.png");
    case 33: case 34: return QStringLiteral("clearmoon.png");
    case 35: case 36: return QStringLiteral("cloudmoon.png");
    case 37: return QStringLiteral("hazemoon.png");
    default: return {};
    }
}

qint64 celsiusFromFahrenheit(qint64 fahrenheit)
{
    return (fahrenheit - 32) * 5 / 9;
}

QString titleLine(const QString &cityName, std::optional<qint64> temperature, int tempIndex, int clockSize,
                  const QDate &today)
{
    if (cityName.isEmpty())
        return PHLocalized("DEFAULT_CITY_NAME", "Choose your city");
    QString title = cityName;
    if (temperature) {
        if (tempIndex != 0)
            title += PHLocalized("FAHRENHEIT", " %d°F").replace(QStringLiteral("%d"), QString::number(*temperature));
        else
            title += PHLocalized("CELSIUS", " %d°C")
                         .replace(QStringLiteral("%d"), QString::number(celsiusFromFahrenheit(*temperature)));
    }
    if (clockSize == 0)
        title += QStringLiteral(" - ") + QLocale().toString(today, QLocale::LongFormat);
    return title;
}

bool isAllowedEndpoint(const QUrl &endpoint)
{
    if (!endpoint.isValid() || endpoint.host().isEmpty())
        return false;
    if (endpoint.scheme() == QLatin1String("https"))
        return true;
    if (endpoint.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress address(endpoint.host());
    return endpoint.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
}

// The value's bytes percent-escaped: in ISO Latin 1 when latin1 asks for it
// and every character has a place there, else in UTF-8.
static QUrl withPath(const QUrl &endpoint, const char *path, const QString &key, const QString &value, bool latin1 = false)
{
    QUrl url = endpoint;
    url.setPath(QString::fromLatin1(path));
    const bool inLatin1 = latin1 && std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 256; });
    QUrlQuery query;
    query.addQueryItem(key, QString::fromLatin1((inLatin1 ? value.toLatin1() : value.toUtf8()).toPercentEncoding("+")));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QUrl weatherUrl(const QUrl &endpoint, const QString &locationCode)
{
    return withPath(endpoint, weatherPath, QStringLiteral("zipcode"), locationCode);
}

QUrl citySearchUrl(const QUrl &endpoint, const QString &typed)
{
    QString text = typed.trimmed();
    text.replace(QLatin1Char(' '), QLatin1Char('+'));
    return withPath(endpoint, citySearchPath, QStringLiteral("location"), text, true);
}

} // namespace PHWeather
