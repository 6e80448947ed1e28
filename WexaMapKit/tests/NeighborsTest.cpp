// Neighbours among the cached contacts: the search square, the same
// parallel, stale keys, and the numbered page values with their "NULL" places.

#include "ABPersonWCKAdditions.h"
#include "MapEngineFixture.h"
#include "MapPageRequest.h"
#include "TerraplanController.h"

#include <QMutex>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cmath>

using namespace maptest;

namespace {

struct NeighborhoodFixture : ::testing::Test
{
    QTemporaryDir folder;
    CarteplanController engine;
    void SetUp() override { engine.setCachePath(folder.filePath(QStringLiteral("near.data"))); }

    // A contact at a point, cached.
    platform::ABPersonPtr place(const QString &name, double latitude, double longitude)
    {
        const QVariantMap home = address(name + QStringLiteral(" Street"), QStringLiteral("Town"));
        auto person = addContact(name, QStringLiteral("Near"), {home});
        engine.saveInCacheDictionary(person->uniqueId(), home, QString::number(latitude, 'f', 6),
                                     QString::number(longitude, 'f', 6));
        return person;
    }
    QStringList found(const QStringList &centre, int distance, const QString &centreUid = QString())
    {
        QStringList names;
        const auto neighbors = engine.getNeighborsForCoordinates(centre, distance, centreUid);
        for (const MapCoordinateEntry &entry : neighbors.value_or(QList<MapCoordinateEntry>()))
            names << entry.key.address.value(kABAddressStreetKey).toString().section(QLatin1Char(' '), 0, 0);
        return names;
    }
};

} // namespace

TEST_F(NeighborhoodFixture, SquareOfDegreesOffTheCentresParallelAndMeridian)
{
    // Distance 10: a half-width of 0.009 degrees every way, whatever the
    // latitude. Points on the centre's parallel or meridian are never
    // neighbours, even well inside the square; nor is the centre's contact,
    // cached here at a point another geocoder gave.
    const double lat = 60.0, lon = 10.0;
    const auto self = place(QStringLiteral("Self"), lat + 0.002, lon + 0.002);
    place(QStringLiteral("Close"), lat + 0.001, lon - 0.001);
    place(QStringLiteral("NorthEast"), lat + 0.005, lon + 0.008);
    place(QStringLiteral("SouthWest"), lat - 0.0085, lon - 0.0085);
    place(QStringLiteral("North"), lat + 0.005, lon);      // same meridian
    place(QStringLiteral("East"), lat, lon + 0.001);       // same parallel
    place(QStringLiteral("Twin"), lat, lon);               // the centre's very point
    place(QStringLiteral("FarEast"), lat + 0.001, lon + 0.0095);
    place(QStringLiteral("FarNorth"), lat + 0.02, lon + 0.001);
    const QStringList centre{QString::number(lat), QString::number(lon)};
    EXPECT_EQ(found(centre, 10, self->uniqueId()), (QStringList{"Close", "NorthEast", "SouthWest"}));
    // Without the centre's contact given, its own entry counts like any other.
    EXPECT_EQ(found(centre, 10), (QStringList{"Close", "Self", "NorthEast", "SouthWest"}));
}

TEST_F(NeighborhoodFixture, StaleKeysLeaveTheCache)
{
    const auto moved = place(QStringLiteral("Moved"), 45.0, 5.0);
    const auto gone = place(QStringLiteral("Gone"), 45.001, 5.0);
    place(QStringLiteral("Stays"), 45.002, 5.0);
    moved->setValueForProperty(platform::ABMultiValue::fromParts({"A0"}, {kABHomeLabel},
                                                                  {address("New Street", "Town")}, "A0")
                                   ->toVariant(),
                               kABAddressProperty);
    platform::ABAddressBook::sharedAddressBook()->removeRecord(gone);
    EXPECT_EQ(found({"45.0005", "5.0003"}, 10), (QStringList{"Stays"}));
    EXPECT_EQ(engine.cacheDictionary()->entries().size(), 1);
}

TEST_F(NeighborhoodFixture, ZeroDistanceIsReported)
{
    MapFailure failure;
    EXPECT_FALSE(engine.getNeighborsForCoordinates({"1", "2"}, 0, QString(), &failure));
    EXPECT_EQ(failure.title, QStringLiteral("Problem when retrieving distance"));
}

TEST_F(NeighborhoodFixture, NumberedValuesWithNullPlacesUpToFive)
{
    QList<MapCoordinateEntry> seven;
    QList<platform::ABPersonPtr> people;
    for (int i = 0; i < 7; ++i) {
        people << place(QStringLiteral("N%1").arg(i), 10 + i * 0.001, 20);
        seven.append(*engine.cacheDictionary()->entries().rbegin());
    }
    const QUrl page(QStringLiteral("http://pages/googleMapDisplayNeighbor.php?lang=en&latitude=10&longitude=20"));
    struct Case
    {
        int neighbors, count, numbered;
        bool fillers;
    };
    for (const Case c : {Case{2, 3, 2, true}, Case{7, 7, 7, false}, Case{7, 3, 3, true}, Case{0, 5, 0, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 neighbours, count %2").arg(c.neighbors).arg(c.count).toStdString());
        const auto complete = engine.completeURL(page, seven.mid(0, c.neighbors), c.count);
        ASSERT_TRUE(complete);
        const QUrlQuery query(*complete);
        const MapPageDescription shown = MapPageRequest::describe(*complete);
        EXPECT_EQ(shown.neighbours.size(), c.numbered);
        for (int n = c.numbered + 1; n <= 5; ++n)
            for (const char *name : {"latitude", "longitude", "uid", "fullname", "street", "city", "state", "zip"})
                EXPECT_EQ(query.queryItemValue(QString::fromLatin1(name) + QString::number(n)), QStringLiteral("NULL"));
        EXPECT_EQ(query.hasQueryItem(QStringLiteral("latitude%1").arg(std::max(c.numbered, 5) + 1)), false);
        if (c.numbered > 0) {
            EXPECT_TRUE(complete->query().contains(QLatin1String("&&fullname1=")));
            EXPECT_EQ(shown.neighbours.first().fullName, ABPersonWCKAdditions::displayName(*people.first()));
        }
    }
    // A neighbour without a contact id ends with nothing.
    QList<MapCoordinateEntry> anonymous{{{QString(), address("a", "b")}, {"1", "2"}}};
    EXPECT_FALSE(engine.completeURL(page, anonymous, 1));
}

TEST(NeighborRequest, EndsWithAMapOrAnError)
{
    EngineOnServer<CarteplanController> setup(
        [](const QByteArray &) { return MapTestReply{200, "<code>200</code><coordinates>20,10</coordinates>"}; });
    const QVariantMap home = address("Centre Street", "Town");
    auto self = addContact(QStringLiteral("Centre"), QStringLiteral("Person"), {home});
    auto near = addContact(QStringLiteral("Close"), QStringLiteral("By"), {address("Close Street", "Town")});
    setup.engine.saveInCacheDictionary(near->uniqueId(), address("Close Street", "Town"), "10.001", "20.001");
    auto data = MapData::create();
    data->setPerson(self);
    data->setGoogleAddressDictionary(home);
    NotificationRecorder recorder(&setup.engine);
    QVariantMap parameter{{MapRequestKey::mapData, QVariant::fromValue(data)},
                          {MapRequestKey::displayMode, 2},
                          {MapRequestKey::displaySize, QSizeF(300, 200)},
                          {MapRequestKey::distance, 10},
                          {MapRequestKey::neighborsNumber, 3},
                          {MapRequestKey::requestId, 41}};
    setup.engine.mapNeighborsWithParameter(parameter);
    parameter.insert(MapRequestKey::distance, 0);
    parameter.insert(MapRequestKey::requestId, 42);
    setup.engine.mapNeighborsWithParameter(parameter);
    parameter.insert(MapRequestKey::mapData, QVariant());
    parameter.insert(MapRequestKey::requestId, 43);
    setup.engine.mapNeighborsWithParameter(parameter);

    ASSERT_EQ(recorder.posted.size(), 3);
    EXPECT_EQ(recorder.posted[0].name, MapNotification::mainMapFound);
    EXPECT_EQ(recorder.posted[0].userInfo.value(MapRequestKey::requestId).toInt(), 41);
    const MapPageDescription shown = MapPageRequest::describe(recorder.posted[0].userInfo.value("request").toUrl());
    ASSERT_EQ(shown.neighbours.size(), 1);
    EXPECT_EQ(shown.neighbours.first().fullName, ABPersonWCKAdditions::displayName(*near));
    EXPECT_EQ(recorder.posted[1].name, MapNotification::mapPluginError);
    EXPECT_EQ(recorder.posted[1].userInfo.value(MapRequestKey::requestId).toInt(), 42);
    EXPECT_EQ(recorder.posted[2].name, MapNotification::mapPluginError);
    EXPECT_EQ(recorder.posted[2].userInfo.value(MapRequestKey::requestId).toInt(), 43);
}

TEST(NeighborRequest, CentreIsTheGooglePointForBothEngines)
{
    // Google places the centre at (10, 20), Yahoo at (30, 40); the centre's
    // own Yahoo point is already cached by the Yahoo engine.
    QMutex lock;
    QList<QByteArray> asked; // on the server's thread
    EngineOnServer<TerraplanController> setup([&](const QByteArray &target) {
        QMutexLocker locked(&lock);
        asked << target;
        if (target.startsWith("/maps/geo"))
            return MapTestReply{200, "<code>200</code><coordinates>20,10</coordinates>"};
        return MapTestReply{200, "<Latitude>30</Latitude><Longitude>40</Longitude>"};
    });
    const QVariantMap home = address("Centre Street", "Town");
    auto self = addContact(QStringLiteral("Centre"), QStringLiteral("Person"), {home});
    auto byGoogle = addContact(QStringLiteral("Google"), QStringLiteral("Side"), {address("G Street", "Town")});
    auto byYahoo = addContact(QStringLiteral("Yahoo"), QStringLiteral("Side"), {address("Y Street", "Town")});
    setup.engine.saveInCacheDictionary(self->uniqueId(), home, "30", "40");
    setup.engine.saveInCacheDictionary(byGoogle->uniqueId(), address("G Street", "Town"), "10.001", "20.001");
    setup.engine.saveInCacheDictionary(byYahoo->uniqueId(), address("Y Street", "Town"), "30.001", "40.001");
    auto data = MapData::create();
    data->setPerson(self);
    data->setGoogleAddressDictionary(home);
    NotificationRecorder recorder(&setup.engine);
    setup.engine.mapNeighborsWithParameter({{MapRequestKey::mapData, QVariant::fromValue(data)},
                                            {MapRequestKey::displayMode, 2},
                                            {MapRequestKey::displaySize, QSizeF(300, 200)},
                                            {MapRequestKey::distance, 10},
                                            {MapRequestKey::neighborsNumber, 3},
                                            {MapRequestKey::requestId, 7}});

    ASSERT_EQ(recorder.posted.size(), 1);
    ASSERT_EQ(recorder.posted[0].name, MapNotification::mainMapFound);
    const QUrl request = recorder.posted[0].userInfo.value("request").toUrl();
    EXPECT_EQ(request.path(), QStringLiteral("/yahooMapDisplayNeighbor.php"));
    const MapPageDescription shown = MapPageRequest::describe(request);
    ASSERT_EQ(shown.neighbours.size(), 1);
    EXPECT_EQ(shown.neighbours.first().fullName, ABPersonWCKAdditions::displayName(*byGoogle));
    // The page itself shows the engine's own cached point, without asking Yahoo.
    EXPECT_EQ(QUrlQuery(request).queryItemValue(QStringLiteral("latitude")), QStringLiteral("30"));
    QMutexLocker locked(&lock);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith("/maps/geo"));
}
