// The map engines against a test HTTP server: geocoder answers of every
// form, the page requests they build, the neighbour search and the shared
// coordinate cache.

#include "ABPersonWCKAdditions.h"
#include "MapEngineFixture.h"
#include "MapPageRequest.h"
#include "TerraplanController.h"

#include "platform/testmain/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace maptest;

namespace {

MapTestReply xml(const QByteArray &body, int status = 200)
{
    MapTestReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

QUrlQuery queryOf(const QByteArray &target)
{
    return QUrlQuery(QUrl::fromEncoded("http://x" + target));
}

} // namespace

TEST(CarteplanGeocoding, GoogleAnswersOfEveryForm)
{
    struct Case
    {
        const char *what;
        MapTestReply reply;
        std::optional<QStringList> coordinates;
        bool reportsError;
    };
    MapTestReply silence;
    silence.silent = true;
    const QList<Case> cases = {
        {"code 200", xml("<kml><code>200</code><coordinates>2.3522,48.8566,0</coordinates></kml>"),
         QStringList{"48.8566", "2.3522"}, false},
        {"no code 200", xml("<kml><code>602</code><coordinates>2.35,48.85,0</coordinates></kml>"), std::nullopt, true},
        {"one coordinate", xml("<kml><code>200</code><coordinates>2.35</coordinates></kml>"), std::nullopt, false},
        {"garbage", xml(QByteArray("\x01\x02<<code>2", 10)), std::nullopt, true},
        {"server error", xml("", 500), std::nullopt, true},
        {"oversize", xml("<code>200</code><coordinates>2.35,48.85</coordinates>" + QByteArray(100 * 1024, ' ')),
         std::nullopt, true},
        {"silence", silence, std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineOnServer<CarteplanController> setup([&](const QByteArray &) { return c.reply; });
        MapServiceSettings settings = setup.engine.serviceSettings();
        settings.timeoutMilliseconds = 400;
        setup.engine.setServiceSettings(settings);
        MapFailure failure;
        const auto result = setup.engine.getGoogleLatitudeLongitudeForAddress(
            address("10 Downing Road", "Paris", "75001", "France", "fr"), &failure);
        EXPECT_EQ(result, c.coordinates);
        EXPECT_EQ(!failure.title.isEmpty(), c.reportsError);
        if (c.reportsError) {
            EXPECT_EQ(failure.title, QStringLiteral("Address cannot be found"));
        }
    }
}

TEST(CarteplanGeocoding, GoogleQueryCarriesEachValueWhole)
{
    EngineOnServer<CarteplanController> setup(
        [](const QByteArray &) { return xml("<code>200</code><coordinates>2,48</coordinates>"); });
    setup.engine.getGoogleLatitudeLongitudeForAddress(address("1 Rue A&B=C", "Paris", "75001", "France", "fr"));
    ASSERT_EQ(setup.server.targets().size(), 1);
    const QByteArray target = setup.server.targets().first();
    EXPECT_TRUE(target.startsWith("/maps/geo?"));
    const QUrlQuery query = queryOf(target);
    EXPECT_EQ(query.queryItemValue("output"), QStringLiteral("xml"));
    EXPECT_EQ(query.queryItemValue("key"), QStringLiteral("SECRETKEY_abc123"));
    EXPECT_FALSE(query.hasQueryItem("B"));
    EXPECT_EQ(query.queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("1 Rue A&B=C+Paris++75001+France"));
}

TEST(CarteplanGeocoding, UnitedKingdomUsesItsOwnServiceOnly)
{
    struct Case
    {
        const char *what;
        QVariantMap address;
        QByteArray answer;
        std::optional<QStringList> coordinates;
    };
    const QList<Case> cases = {
        {"code uk", address("10 Downing Street", "London", "SW1A 2AA", "England", "uk"),
         "<script>map.centerAndZoom(new GPoint(-0.1276,51.5034), 4);</script>", QStringList{"51.5034", "-0.1276"}},
        {"country name", address("10 Downing Street", "London", "SW1A 2AA", "United Kingdom", "gb"),
         "map.centerAndZoom(new GPoint(-0.1,51.5), 4);", QStringList{"51.5", "-0.1"}},
        {"garbage", address("1 High St", "Leeds", "LS1", "UK", "uk"), "<html>nothing</html>", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineOnServer<CarteplanController> setup([&](const QByteArray &) { return xml(c.answer); });
        MapFailure failure;
        EXPECT_EQ(setup.engine.getGoogleLatitudeLongitudeForAddress(c.address, &failure), c.coordinates);
        ASSERT_EQ(setup.server.targets().size(), 1);
        const QByteArray target = setup.server.targets().first();
        EXPECT_TRUE(target.startsWith("/?street=")) << target.constData();
        EXPECT_EQ(queryOf(target).queryItemValue("country"), QStringLiteral("UK"));
        EXPECT_EQ(failure.title.isEmpty(), c.coordinates.has_value());
        if (!c.coordinates) {
            EXPECT_EQ(failure.title, QStringLiteral("United Kingdom geocoding is copyrighted!"));
        }
    }
}

TEST(CarteplanGeocoding, YahooForm)
{
    EngineOnServer<TerraplanController> setup([](const QByteArray &target) {
        return target.contains("street=Nowhere") ? xml("<ResultSet></ResultSet>")
                                                 : xml("<Result><Latitude>37.41</Latitude><Longitude>-122.02</Longitude></Result>");
    });
    EXPECT_EQ(setup.engine.getYahooLatitudeLongitudeForAddress(address("701 First Ave", "Sunnyvale")),
              (QStringList{"37.41", "-122.02"}));
    EXPECT_EQ(setup.engine.getYahooLatitudeLongitudeForAddress(address("Nowhere", "Sunnyvale")), std::nullopt);
    const QByteArray first = setup.server.targets().first();
    EXPECT_TRUE(first.startsWith("/MapsService/V1/geocode?"));
    EXPECT_EQ(queryOf(first).queryItemValue("appid"), QStringLiteral("APPID_xyz789"));
    EXPECT_EQ(queryOf(first).queryItemValue("street", QUrl::FullyDecoded), QStringLiteral("701 First Ave"));
}

TEST(CarteplanPage, AmpersandAndEqualsInAValueChangeNoOtherValue)
{
    EngineOnServer<CarteplanController> setup(
        [](const QByteArray &) { return xml("<code>200</code><coordinates>2.35,48.85</coordinates>"); });
    const auto person = addContact(QStringLiteral("Tom &uid=EVIL"), QStringLiteral("Jerry=1"), {});
    const QVariantMap home = address("1 Rue A&latitude=0&B=C\nCour", "Paris", "75001", "France", "fr");
    const auto page = setup.engine.getURLForPerson(person, home, 1, QSizeF(370.6, 263.2));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->path(), QStringLiteral("/googleMapDisplay.php"));
    const MapPageDescription shown = MapPageRequest::describe(*page);
    ASSERT_TRUE(shown.valid);
    EXPECT_EQ(shown.centre.latitude, 48.85);
    EXPECT_EQ(shown.centre.longitude, 2.35);
    EXPECT_EQ(shown.size, QSize(370, 263));
    EXPECT_EQ(shown.centre.street, QStringLiteral("1 Rue A&latitude=0&B=C Cour"));
    EXPECT_EQ(shown.centre.fullName, ABPersonWCKAdditions::displayName(*person));
    EXPECT_TRUE(shown.centre.fullName.contains(QLatin1String("Tom &uid=EVIL")));
    EXPECT_EQ(shown.centre.uid, CarteplanController::uidWithoutSuffixe(person->uniqueId()));
    const QUrlQuery query(*page);
    EXPECT_EQ(query.allQueryItemValues("latitude").size(), 1);
    EXPECT_FALSE(query.hasQueryItem("B"));

    // The second look-up comes from the cache.
    ASSERT_TRUE(setup.engine.getURLForPerson(person, home, 2, QSizeF(100, 100)));
    EXPECT_EQ(setup.server.targets().size(), 1);
}

TEST(CarteplanPage, UnknownModeIsReported)
{
    EngineOnServer<TerraplanController> setup(
        [](const QByteArray &) { return xml("<Latitude>1</Latitude><Longitude>2</Longitude>"); });
    MapFailure failure;
    EXPECT_FALSE(setup.engine.getURLForPerson(nullptr, address("a", "b"), 3, QSizeF(10, 10), &failure));
    EXPECT_EQ(failure.title, QStringLiteral("Display mode problem"));
    const auto page = setup.engine.getURLForPerson(nullptr, address("a", "b"), 2, QSizeF(10, 10), &failure);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->path(), QStringLiteral("/yahooMapDisplayNeighbor.php"));
}

TEST(CarteplanCache, OneCacheForEveryInstanceOfAnEngine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shared.data"));
    CarteplanController first, second;
    first.setCachePath(path);
    second.setCachePath(path);
    ASSERT_TRUE(first.saveInCacheDictionary(QStringLiteral("A:ABPerson"), address("x", "y"), "1.5", "2.5"));
    ASSERT_TRUE(second.saveInCacheDictionary(QStringLiteral("B:ABPerson"), address("z", "w"), "3.5", QString()));
    EXPECT_EQ(first.cacheDictionary()->entries().size(), 2);
    // Read back from the file by a fresh cache: nothing lost, missing parts "0".
    MapCoordinateCache reread(path);
    ASSERT_EQ(reread.entries().size(), 2);
    EXPECT_EQ(reread.coordinates({QStringLiteral("B:ABPerson"), address("z", "w")})->longitude, QStringLiteral("0"));
    TerraplanController other;
    EXPECT_NE(other.cachePath(), first.cachePath());
}

// Emptying the cache deletes its file and starts an empty cache; a file
// that cannot be deleted is reported to the pane as the engine's error.
TEST(CarteplanCache, EmptyingDeletesTheFileOrReportsWhyNot)
{
    QTemporaryDir folder;
    const struct
    {
        const char *what;
        bool fileIsAFolder;
        bool emptied;
    } cases[] = {{"a file", false, true}, {"a folder in its place", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.filePath(QString::fromLatin1(c.what));
        CarteplanController engine;
        engine.setCachePath(path);
        ASSERT_TRUE(engine.saveInCacheDictionary(QStringLiteral("A:ABPerson"), address("x", "y"), "1", "2"));
        if (c.fileIsAFolder) {
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
        }
        NotificationRecorder recorder(&engine);
        MapFailure failure;
        EXPECT_EQ(engine.emptyCacheDictionary(&failure), c.emptied);
        EXPECT_TRUE(engine.cacheDictionary()->entries().isEmpty());
        EXPECT_FALSE(engine.cacheDictionary()->coordinates({QStringLiteral("A:ABPerson"), address("x", "y")}));
        if (c.emptied) {
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_TRUE(recorder.posted.isEmpty());
            continue;
        }
        EXPECT_EQ(failure.title, QStringLiteral("Problem when deleting cache"));
        ASSERT_EQ(recorder.posted.size(), 1);
        EXPECT_EQ(recorder.posted.first().name, MapNotification::mapPluginError);
        EXPECT_EQ(recorder.posted.first().userInfo.value(MapNotification::errorKey).toString(),
                  QStringLiteral("Problem when deleting cache"));
        EXPECT_EQ(recorder.posted.first().userInfo.value(MapNotification::errorDescriptionKey).toString(),
                  QStringLiteral("An error occured when deleting cache."));
    }
}

TEST(CarteplanLogging, NoAddressNameOrKeyIsLogged)
{
    LogCapture log;
    EngineOnServer<CarteplanController> setup([](const QByteArray &) { return xml("", 404); });
    const auto person = addContact(QStringLiteral("Privatus"), QStringLiteral("Personne"), {});
    NotificationRecorder recorder(&setup.engine);
    setup.engine.mapImageWithParameter({{MapRequestKey::mapData, QVariant::fromValue([&] {
                                             auto data = MapData::create();
                                             data->setPerson(person);
                                             data->setGoogleAddressDictionary(address("77 Secret Lane", "Hiddenville"));
                                             return data;
                                         }())},
                                        {MapRequestKey::displayMode, 1},
                                        {MapRequestKey::displaySize, QSizeF(100, 100)}});
    ASSERT_EQ(recorder.posted.size(), 1);
    EXPECT_FALSE(LogCapture::lines().isEmpty());
    for (const QString &line : LogCapture::lines())
        for (const char *secret : {"Secret", "Hiddenville", "Privatus", "SECRETKEY", "127.0.0.1"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
}

TEST(CarteplanCache, KeysAreContactAndAddressWithoutEngine)
{
    EngineOnServer<CarteplanController> setup(
        [](const QByteArray &) { return xml("<code>200</code><coordinates>5,45</coordinates>"); });
    const auto person = addContact(QStringLiteral("Key"), QStringLiteral("Holder"), {});
    QVariantMap home = address("2 Rue Longue", "Lyon");
    QVariantMap withEngine = home;
    withEngine.insert(QStringLiteral("engine"), QStringLiteral("Carteplan"));
    struct Case
    {
        const char *what;
        platform::ABPersonPtr person;
        QVariantMap address;
        int requestsAfter;
    };
    const QList<Case> cases = {
        {"first look-up", person, withEngine, 1},
        {"same contact, no engine key", person, home, 1},
        {"no contact", nullptr, home, 2},
        {"no contact again", nullptr, withEngine, 2},
        {"another address", person, address("2 Rue Courte", "Lyon"), 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(setup.engine.getURLForPerson(c.person, c.address, 1, QSizeF(10, 10)));
        EXPECT_EQ(setup.server.targets().size(), c.requestsAfter);
    }
    const QList<MapCoordinateEntry> entries = setup.engine.cacheDictionary()->entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].key.uid, person->uniqueId());
    EXPECT_EQ(entries[0].key.address, home);
    EXPECT_TRUE(entries[1].key.uid.isEmpty());
    EXPECT_EQ(entries[0].coordinates.latitude, QStringLiteral("45"));
}
