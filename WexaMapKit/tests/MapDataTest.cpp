// Addresses to map: normalisation, the country table, the map-path table
// and the item cache.

#include "MapCache.h"
#include "MapCacheData.h"
#include "MapCountryTable.h"
#include "MapData.h"
#include "MappingRequest.h"

#include "platform/testmain/LogCapture.h"
#include "platform/addressbook/ABGlobals.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

TEST(MapData, Normalisation)
{
    struct Case
    {
        const char *what;
        QVariantMap address;
        QVariantMap normalised;
    };
    const QVariantMap empties{{kABAddressZIPKey, ""}, {kABAddressCountryCodeKey, ""}};
    auto with = [](QVariantMap base, const QVariantMap &more) {
        base.insert(more);
        return base;
    };
    const QList<Case> cases = {
        {"runs of spaces", {{kABAddressStreetKey, "12  rue   de la    Paix"}, {kABAddressCityKey, "Paris"}},
         with(empties, {{kABAddressStreetKey, "12+rue+de+la+Paix"}, {kABAddressCityKey, "Paris"}, {kABAddressStateKey, ""}})},
        {"no ZIP, no code", {{kABAddressCityKey, "Saint  Malo"}, {kABAddressCountryKey, "France"}},
         with(empties, {{kABAddressStreetKey, ""}, {kABAddressCityKey, "Saint+Malo"}, {kABAddressStateKey, ""}})},
        {"code corrected by the table",
         {{kABAddressCityKey, "Lagos"}, {kABAddressCountryKey, "Federal Republic of Nigeria"}, {kABAddressCountryCodeKey, "ne"}},
         {{kABAddressStreetKey, ""}, {kABAddressCityKey, "Lagos"}, {kABAddressStateKey, ""}, {kABAddressZIPKey, ""},
          {kABAddressCountryCodeKey, "ng"}}},
        {"own code kept when the table has none",
         {{kABAddressCityKey, "Atlantis"}, {kABAddressCountryKey, "Atlantis"}, {kABAddressCountryCodeKey, "xx"},
          {kABAddressZIPKey, "999"}},
         {{kABAddressStreetKey, ""}, {kABAddressCityKey, "Atlantis"}, {kABAddressStateKey, ""}, {kABAddressZIPKey, "999"},
          {kABAddressCountryCodeKey, "xx"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MapData data;
        data.setAddressDictionary(c.address);
        EXPECT_EQ(data.formatedAddressDictionary(), c.normalised);
        EXPECT_EQ(data.addressDictionary(), c.address);
    }
    MapData none;
    none.setAddressDictionary({});
    EXPECT_TRUE(none.formatedAddressDictionary().isEmpty());
}

TEST(MapCountryTable, ExactNameFirstThenLongestContained)
{
    const QList<std::pair<const char *, const char *>> cases = {
        {"Niger", "ne"},           {"NIGERIA", "ng"},        {"Republic of Niger", "ne"},
        {"Nigeria (Lagos)", "ng"}, {"Guinea", "gn"},         {"Papua New Guinea", "pg"},
        {"Guinée-Bissau", "gw"},   {"South Korea", "kr"},    {"North Korea", "kp"},
        {"Sudan", "sd"},           {"South Sudan", "ss"},    {"Dominican Republic", "do"},
        {"Nowhere", ""},           {"", ""},
    };
    for (const auto &[country, code] : cases)
        EXPECT_EQ(MapCountryTable::codeForCountry(QString::fromUtf8(country)), QString::fromLatin1(code)) << country;
}

TEST(MapCacheData, KeysAndFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mapCache.data"));
    MapCacheData table(path);
    const QVariantMap paris{{kABAddressStreetKey, "1 Rue X"}, {kABAddressCityKey, "PARIS"}};
    const QVariantMap lower{{kABAddressStreetKey, "1 rue x"}, {kABAddressCityKey, "paris"}};
    EXPECT_EQ(MapCacheData::addressKey(paris), MapCacheData::addressKey(lower));
    EXPECT_EQ(MapCacheData::addressKey(paris), MapCacheData::addressKey(paris).toLower());
    ASSERT_TRUE(table.addAddressMapDictionary({{MapData::mapKey(2, "E"), "/maps/a.png"}}, paris));

    // Read back by a new table over the same file, under either spelling.
    MapCacheData reread(path);
    EXPECT_EQ(reread.addressMapsFromAddress(lower).value("2-E").toString(), QStringLiteral("/maps/a.png"));
    ASSERT_TRUE(reread.removeAddressMapDictionaryForAddress(paris));
    EXPECT_TRUE(MapCacheData(path).addressMapsFromAddress(paris).isEmpty());
}

TEST(MapCacheData, AFailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mapCache.data"));
    MapCacheData table(path);
    const QVariantMap home{{kABAddressCityKey, "Lyon"}};
    ASSERT_TRUE(table.addAddressMapDictionary({{"0-E", "/a"}}, home));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // A value with no property-list form makes the write fail half-way.
    LogCapture log;
    EXPECT_FALSE(table.addAddressMapDictionary({{"0-E", "/b"}, {"1-E", QUrl("file:///c")}}, home));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(log.contains(QStringLiteral("MapCacheData")));
    EXPECT_EQ(MapCacheData(path).addressMapsFromAddress(home).value("0-E").toString(), QStringLiteral("/a"));
}

TEST(MapData, MapPathsGoThroughTheSharedTable)
{
    auto data = MapData::create();
    data->setAddressDictionary({{kABAddressStreetKey, "5 Quai Est"}, {kABAddressCityKey, "Nantes"}});
    data->addMap(QStringLiteral("/tmp/m.png"), 2, QStringLiteral("E"));
    EXPECT_EQ(data->mapDictionary().keys(), QStringList{"2-E"});
    EXPECT_EQ(data->mapPathAtIndex(2, "E"), QStringLiteral("/tmp/m.png"));
    EXPECT_TRUE(data->mapPathAtIndex(1, "E").isEmpty());

    // Another MapData of the same address finds the map.
    MapData again;
    again.setAddressDictionary({{kABAddressStreetKey, "5  Quai Est"}, {kABAddressCityKey, "Nantes"}});
    EXPECT_EQ(again.mapPathAtIndex(2, "E"), QStringLiteral("/tmp/m.png"));
    data->removeMapAtIndex(2, "E");
    MapData later;
    later.setAddressDictionary({{kABAddressStreetKey, "5 Quai Est"}, {kABAddressCityKey, "Nantes"}});
    EXPECT_TRUE(later.mapPathAtIndex(2, "E").isEmpty());
}

TEST(MapCache, ItemsByLowerCaseName)
{
    QTemporaryDir folder;
    LogCapture log;
    {
        MapCache cache(folder.filePath(QStringLiteral("MapCache")));
        cache.setItem(QStringLiteral("first"), QStringLiteral("Paris"));
        EXPECT_FALSE(log.contains(QStringLiteral("already exists")));
        cache.setItem(QStringLiteral("second"), QStringLiteral("PARIS"));
        EXPECT_TRUE(log.contains(QStringLiteral("this name (paris) already exists")));
        EXPECT_EQ(cache.itemForName(QStringLiteral("pArIs")).toString(), QStringLiteral("second"));

        const MappingRequest request(QStringLiteral("Lyon Map"), QUrl(), nullptr);
        EXPECT_EQ(request.mapCacheHumanReadableKey(), QStringLiteral("lyon map"));
        cache.setItem(QVariant(), request);
        EXPECT_TRUE(log.contains(QStringLiteral("aItem is nil")));
        cache.setItem(42, request);
        EXPECT_EQ(cache.itemForMappingRequest(&request).toInt(), 42);
        EXPECT_FALSE(cache.itemForMappingRequest(nullptr).isValid());
        EXPECT_FALSE(cache.itemForName(QString()).isValid());
        EXPECT_TRUE(log.contains(QStringLiteral("anItemName is nil")));
        ASSERT_TRUE(cache.synchronize());
    }
    MapCache reread(folder.filePath(QStringLiteral("MapCache")));
    EXPECT_EQ(reread.itemForName(QStringLiteral("LYON MAP")).toInt(), 42);
    reread.flush();
    EXPECT_FALSE(reread.itemForName(QStringLiteral("paris")).isValid());
    EXPECT_TRUE(QDir(reread.cacheDirectoryPath()).exists());
}
