#include "HelperTestSupport.h"

#include "PHSunslateController.h"
#include "PHSunslateWindow.h"

#include "PHTimeZoneMenu.h"
#include "PHWeather.h"
#include "PHWeatherService.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

using namespace PHWeather;

namespace {

QByteArray weatherXml(const QByteArray &temperature, const QByteArray &icon)
{
    return "<?xml version=\"1.0\"?><adc_Database><CurrentConditions><Temperature>\n " + temperature
        + " \n</Temperature><WeatherIcon>" + icon + "</WeatherIcon></CurrentConditions></adc_Database>";
}

// A small HTTP server on this machine answering every request with one body,
// remembering the request lines.
class LocalServer : public QObject
{
public:
    QByteArray body;
    QList<QByteArray> requests;

    LocalServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    requests.append(request.left(request.indexOf("\r\n")));
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())); }

private:
    QTcpServer server;
};

} // namespace

TEST(Weather, FahrenheitToCelsiusInTheTitle)
{
    struct Case
    {
        qint64 fahrenheit;
        qint64 celsius;
    };
    for (const Case c : {Case{50, 10}, Case{33, 0}, Case{20, -6}, Case{32, 0}, Case{-40, -40}})
        EXPECT_EQ(celsiusFromFahrenheit(c.fahrenheit), c.celsius) << c.fahrenheit;
    const QDate today(2026, 12, 14);
    EXPECT_TRUE(titleLine(QStringLiteral("Lyon"), 50, 0, 1, today).contains(QStringLiteral("10")));
    EXPECT_FALSE(titleLine(QStringLiteral("Lyon"), 50, 0, 1, today).contains(QStringLiteral(" - ")));
    EXPECT_TRUE(titleLine(QStringLiteral("Lyon"), 50, 1, 0, today).contains(QStringLiteral("50")));
    EXPECT_TRUE(titleLine(QStringLiteral("Lyon"), 50, 1, 0, today).contains(QStringLiteral(" - ")));
    // Without a city only the default text, whatever the weather.
    EXPECT_EQ(titleLine({}, 50, 0, 0, today), titleLine({}, std::nullopt, 1, 1, today));
}

TEST(Weather, IconTable)
{
    struct Case
    {
        int code;
        const char *image;
    };
    const Case cases[] = {{1, "sun.png"}, {30, "sun.png"}, {31, "sun.png"}, {6, "sun-cloud.png"},
                          {13, "cloud-rain.png"}, {17, "lightning.png"}, {29, "snow-rain.png"},
                          {34, "clearmoon.png"}, {37, "hazemoon.png"}, {9, ""}, {10, ""}, {27, ""},
                          {28, ""}, {38, ""}, {0, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(iconForCode(c.code), QString::fromLatin1(c.image)) << c.code;
}

TEST(Weather, AnswersAreReadOrRefused)
{
    const Reading good = parseWeather(weatherXml("50", "33"));
    ASSERT_TRUE(good.parsed);
    EXPECT_EQ(good.temperature, 50);
    EXPECT_EQ(good.iconCode, 33);

    const Reading missing = parseWeather("<adc_Database><CurrentConditions/></adc_Database>");
    EXPECT_TRUE(missing.parsed);
    EXPECT_FALSE(missing.temperature.has_value());
    EXPECT_EQ(missing.iconCode, 0);

    const QByteArray withDtd = "<?xml version=\"1.0\"?><!DOCTYPE adc_Database [<!ENTITY x \"50\">]>"
                               "<adc_Database><CurrentConditions><Temperature>&x;</Temperature>"
                               "</CurrentConditions></adc_Database>";
    EXPECT_FALSE(parseWeather(withDtd).parsed);
    EXPECT_FALSE(parseWeather(weatherXml(QByteArray(maxAnswerBytes, '5'), "1")).parsed);
    EXPECT_FALSE(parseWeather("not an answer").parsed) << "no element at all";
    EXPECT_FALSE(parseWeather("").parsed);
}

// The numbers are read as whole numbers from the start of their text; a
// temperature that is no number is no temperature, an icon code 0.
TEST(Weather, NumbersAreReadFromTheStartOfTheirText)
{
    struct Case
    {
        QByteArray text;
        std::optional<qint64> temperature;
        int icon;
    };
    const Case cases[] = {{"72", 72, 72}, {"72.5", 72, 72}, {"-4", -4, -4}, {"+5", 5, 5},
                          {"31F", 31, 31}, {"N/A", std::nullopt, 0}, {"", std::nullopt, 0}};
    for (const Case &c : cases) {
        const Reading reading = parseWeather(weatherXml(c.text, c.text));
        ASSERT_TRUE(reading.parsed) << c.text.constData();
        EXPECT_EQ(reading.temperature, c.temperature) << c.text.constData();
        EXPECT_EQ(reading.iconCode, c.icon) << c.text.constData();
    }
}

// An answer that breaks off is read as far as it goes, and says so; the
// last temperature element read counts.
TEST(Weather, ABrokenAnswerIsReadAsFarAsItGoes)
{
    const Reading cut = parseWeather("<adc_Database><CurrentConditions><Temperature>41</Temperature>"
                                     "<Temperature>43</Temperature><WeatherIcon>7</WeatherIcon><Wind");
    ASSERT_TRUE(cut.parsed);
    EXPECT_TRUE(cut.repaired);
    EXPECT_FALSE(cut.error.isEmpty());
    EXPECT_EQ(cut.temperature, 43);
    EXPECT_EQ(cut.iconCode, 7);
    const Reading whole = parseWeather(weatherXml("50", "33"));
    EXPECT_FALSE(whole.repaired);
    // Broken before any temperature: parsed, and none is known.
    const Reading none = parseWeather("<adc_Database><CurrentConditions>");
    EXPECT_TRUE(none.parsed);
    EXPECT_FALSE(none.temperature.has_value());

    bool repaired = false;
    const QList<City> cities = parseCities("<adc_Database><CityList><location city=\"Lyon\" state=\"France\" "
                                           "postal=\"EUR|FR|FR012|LYON\"/><location city=",
                                           nullptr, &repaired);
    EXPECT_TRUE(repaired);
    ASSERT_EQ(cities.size(), 1);
    EXPECT_EQ(cities.first().postal, QStringLiteral("EUR|FR|FR012|LYON"));
}

TEST(Weather, EndpointsAndRequests)
{
    EXPECT_TRUE(isAllowedEndpoint(QUrl(QStringLiteral("https://weather.example.org"))));
    EXPECT_TRUE(isAllowedEndpoint(QUrl(QStringLiteral("http://127.0.0.1:8080"))));
    EXPECT_FALSE(isAllowedEndpoint(QUrl(QStringLiteral("http://weather.example.org"))));
    EXPECT_FALSE(isAllowedEndpoint(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(isAllowedEndpoint(QUrl()));
    const QUrl search = citySearchUrl(QUrl(QStringLiteral("https://w.example")), QStringLiteral("New York"));
    EXPECT_EQ(search.path(), QStringLiteral("/adcbin/apple/Apple_find_city.asp"));
    EXPECT_EQ(search.query(QUrl::FullyEncoded), QStringLiteral("location=New+York"));
    // A city typed is escaped in ISO Latin 1 where it can be, else in UTF-8;
    // a location code always in UTF-8.
    struct Case
    {
        const char16_t *typed;
        const char *query;
    };
    for (const Case &c : {Case{u"Zürich", "location=Z%FCrich"}, Case{u"Łódź", "location=%C5%81%C3%B3d%C5%BA"}})
        EXPECT_EQ(citySearchUrl(QUrl(QStringLiteral("https://w.example")), QString::fromUtf16(c.typed)).query(QUrl::FullyEncoded),
                  QLatin1String(c.query));
    EXPECT_EQ(weatherUrl(QUrl(QStringLiteral("https://w.example")), QStringLiteral("Zürich")).query(QUrl::FullyEncoded),
              QStringLiteral("zipcode=Z%C3%BCrich"));
    // A typed "&" stays inside the value.
    EXPECT_EQ(weatherUrl(QUrl(QStringLiteral("https://w.example")), QStringLiteral("a&b=c")).query(QUrl::FullyEncoded),
              QStringLiteral("zipcode=a%26b%3Dc"));
}

TEST(Weather, ServiceReadsALocalServerOnTheGuiThread)
{
    LocalServer server;
    PHWeatherService service;
    service.setEndpoint(server.url());
    QList<Reading> readings;
    QList<QString> failures;
    QObject::connect(&service, &PHWeatherService::weatherReceived, [&](const Reading &r) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        readings.append(r);
    });
    QObject::connect(&service, &PHWeatherService::failed, [&](const QString &why) { failures.append(why); });

    server.body = weatherXml("20", "14");
    ASSERT_TRUE(service.requestWeather(QStringLiteral("EUR|FR|69000|LYON")));
    ASSERT_TRUE(waitFor([&] { return !readings.isEmpty() || !failures.isEmpty(); }));
    ASSERT_EQ(readings.size(), 1);
    EXPECT_EQ(celsiusFromFahrenheit(*readings.first().temperature), -6);
    EXPECT_EQ(iconForCode(readings.first().iconCode), QStringLiteral("sun-rain.png"));
    EXPECT_TRUE(server.requests.first().startsWith("GET /adcbin/apple/Apple_Weather_Data.asp?zipcode=EUR%7CFR"));

    server.body = QByteArray(maxAnswerBytes + 10, ' ');
    ASSERT_TRUE(service.requestWeather(QStringLiteral("X")));
    ASSERT_TRUE(waitFor([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(readings.size(), 1);

    server.body = "<adc_Database><CityList><location city=\"Paris\" state=\"France\" postal=\"EUR|FR|75000|PARIS\"/>"
                  "</CityList></adc_Database>";
    QList<City> cities;
    QObject::connect(&service, &PHWeatherService::citiesFound, [&](const QList<City> &found) { cities = found; });
    int searchesEnded = 0;
    QObject::connect(&service, &PHWeatherService::citySearchEnded, [&] { ++searchesEnded; });
    ASSERT_TRUE(service.searchCities(QStringLiteral("Paris")));
    ASSERT_TRUE(waitFor([&] { return searchesEnded == 1; }));
    ASSERT_FALSE(cities.isEmpty()) << "the cities come before the end";
    EXPECT_EQ(cities.first().postal, QStringLiteral("EUR|FR|75000|PARIS"));
    // A refused answer ends the lookup too.
    server.body = "not an answer";
    const qsizetype failed = failures.size();
    ASSERT_TRUE(service.searchCities(QStringLiteral("Lyon")));
    ASSERT_TRUE(waitFor([&] { return searchesEnded == 2; }));
    EXPECT_EQ(failures.size(), failed + 1);

    service.setEndpoint(QUrl(QStringLiteral("http://weather.example.org")));
    EXPECT_FALSE(service.requestWeather(QStringLiteral("X")));
}

// Each time the board is shown it asks for the city's weather at once. The
// title keeps the last temperature through an answer it cannot read, and
// loses it to an answer that gives none.
TEST(Weather, EachShowOfTheBoardAsksAtOnceAndTheTitleKeepsWhatItKnows)
{
    LocalServer server;
    PHWeatherService service;
    service.setEndpoint(server.url());
    QTemporaryDir folder;
    platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora.Helper"), folder.path());
    defaults.setObject(QStringLiteral("Lyon"), QStringLiteral("3.2_SunslateCityName"));
    defaults.setObject(QStringLiteral("EUR|FR|69000|LYON"), QStringLiteral("3.2_SunslateCityZip"));
    defaults.setInteger(1, QStringLiteral("3.2_SunslateClockSize")); // no date in the title
    PHSunslateController controller(defaults);
    controller.setWeatherService(&service);
    int answers = 0;
    QObject::connect(&service, &PHWeatherService::weatherReceived, [&] { ++answers; });
    QObject::connect(&service, &PHWeatherService::failed, [&] { ++answers; });
    const auto title = [&] { return controller.window()->titleLabel()->text(); };

    server.body = weatherXml("50", "1");
    controller.toggleSunslateWindow();
    ASSERT_TRUE(waitFor([&] { return answers == 1; }));
    EXPECT_EQ(title(), QStringLiteral("Lyon 10°C"));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests.first().contains("zipcode=EUR%7CFR%7C69000%7CLYON")) << server.requests.first().constData();

    controller.toggleSunslateWindow(); // hidden: nothing asked
    server.body = "not an answer";
    controller.toggleSunslateWindow();
    ASSERT_TRUE(waitFor([&] { return answers == 2; }));
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(title(), QStringLiteral("Lyon 10°C")) << "an unreadable answer keeps what was known";

    controller.toggleSunslateWindow();
    server.body = "<adc_Database><CurrentConditions><WeatherIcon>3</WeatherIcon></CurrentConditions></adc_Database>";
    controller.toggleSunslateWindow();
    ASSERT_TRUE(waitFor([&] { return answers == 3; }));
    EXPECT_EQ(title(), QStringLiteral("Lyon")) << "an answer without temperature";
}

// The clock's menu: the two zones of the machine, then six regions of
// cities under their headers; a header, or a name the system lacks, chooses
// no zone (the clock keeps its own).
TEST(TimeZoneMenu, RegionsCitiesAndTheirZones)
{
    const QList<PHTimeZoneMenu::Item> items = PHTimeZoneMenu::items();
    ASSERT_EQ(items.size(), 2 + 6 + 138);
    EXPECT_EQ(items[0].zone, QLatin1String(PHTimeZoneMenu::computerZone));
    EXPECT_EQ(items[1].zone, QLatin1String(PHTimeZoneMenu::pelmoraZone));
    QStringList headers;
    QHash<QString, QString> zones;
    for (const PHTimeZoneMenu::Item &item : items) {
        if (item.zone.isEmpty())
            headers << item.title;
        else
            zones.insert(item.title, item.zone);
    }
    EXPECT_EQ(headers, (QStringList{QStringLiteral("-- America --"), QStringLiteral("-- Europe --"),
                                    QStringLiteral("-- Pacific --"), QStringLiteral("-- Atlantic --"),
                                    QStringLiteral("-- Africa --"), QStringLiteral("-- North/America --")}));
    const QList<std::pair<const char *, const char *>> cities{
        {"Honolulu", "Pacific/Honolulu"},   {"Roma (Rome)", "Europe/Rome"}, {"Cape Town", "Africa/Johannesburg"},
        {"Washington, D.C.", "US/Eastern"}, {"San Juan", "America/Puerto_Rico"}, {"Nouméa", "Pacific/Noumea"},
        {"Buenos Aires", "America/Buenos_Aires"}};
    for (const auto &[city, zone] : cities)
        EXPECT_EQ(zones.value(QString::fromUtf8(city)), QLatin1String(zone)) << city;

    EXPECT_FALSE(PHTimeZoneMenu::zoneFor(QString()).has_value()) << "a header";
    EXPECT_FALSE(PHTimeZoneMenu::zoneFor(QStringLiteral("Nowhere/Atlantis")).has_value());
    EXPECT_EQ(PHTimeZoneMenu::zoneFor(QStringLiteral("Pacific/Honolulu"))->id(), QByteArray("Pacific/Honolulu"));
    EXPECT_EQ(*PHTimeZoneMenu::zoneFor(QLatin1String(PHTimeZoneMenu::pelmoraZone)), QTimeZone::systemTimeZone());
    EXPECT_TRUE(PHTimeZoneMenu::zoneFor(QLatin1String(PHTimeZoneMenu::computerZone))->isValid());
}
