// The pane's plain decisions: sizes, segments, browser links, tiles.

#include "MapGeometry.h"
#include "MapTileCache.h"

#include "platform/addressbook/ABGlobals.h"

#include <QBuffer>
#include <QUrlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

TEST(MapGeometry, DisplaySizes)
{
    const QSizeF view(500, 400);
    const QList<std::pair<int, QSizeF>> cases = {{145, {145, 145}}, {180, {180, 220}}, {370, {370, 263}},
                                                 {586, {586, 380}}, {740, {740, 526}}, {890, {890, 684}},
                                                 {-1, {482, 382}},  {12, {482, 382}}};
    for (const auto &[code, size] : cases)
        EXPECT_EQ(MapGeometry::displaySize(code, view), size) << code;
    EXPECT_EQ(MapGeometry::displaySize(-1, QSizeF()), QSizeF(-18, -18));
    for (int segment : {0, 1, 2, 3})
        EXPECT_EQ(MapGeometry::segmentForSizeCode(MapGeometry::sizeCodeForSegment(segment)), segment);
    EXPECT_EQ(MapGeometry::segmentForSizeCode(890), 0);
}

TEST(MapGeometry, BrowserLinks)
{
    const QVariantMap springfield{{kABAddressStreetKey, "1 Main St"}, {kABAddressZIPKey, "12345"},
                                  {kABAddressCityKey, "Springfield"}, {kABAddressStateKey, "IL"},
                                  {kABAddressCountryKey, "USA"}};
    EXPECT_EQ(MapGeometry::browserMapText(springfield), QStringLiteral("1+Main+St+++12345+Springfield+IL+USA"));
    const QUrl google = MapGeometry::browserMapUrl(springfield, QStringLiteral("Carteplan (Google)"),
                                                   QUrl("https://maps.example"), QUrl("https://yahoo.example"));
    EXPECT_EQ(google.toString(QUrl::FullyEncoded),
              QStringLiteral("https://maps.example/maps?f=q&hl=en&q=1+Main+St+++12345+Springfield+IL+USA"));
    const QUrl yahoo = MapGeometry::browserMapUrl(springfield, QStringLiteral("Terraplan (Yahoo)"),
                                                  QUrl("https://maps.example"), QUrl("https://yahoo.example"));
    EXPECT_EQ(yahoo.toString(QUrl::FullyEncoded),
              QStringLiteral("https://yahoo.example/beta/index.php#maxp=search&mvt=m&q1=1+Main+St+++12345+Springfield+IL+USA"));

    // An "&" or "#" of the address stays inside the search text.
    const QUrl tricky = MapGeometry::browserMapUrl({{kABAddressStreetKey, "A&B #2"}}, QStringLiteral("Google"),
                                                   QUrl("https://m.example"), QUrl());
    EXPECT_EQ(QUrlQuery(tricky).allQueryItemValues("q").size(), 1);
    EXPECT_FALSE(tricky.hasFragment());
    EXPECT_TRUE(MapGeometry::browserMapUrl({}, QStringLiteral("Google"), QUrl("https://m.example"), QUrl()).isEmpty());

    for (const char *ok : {"http://a.example/x", "https://a.example", "mailto:me@example.com"})
        EXPECT_TRUE(MapGeometry::isOpenableLink(QUrl(ok))) << ok;
    for (const char *refused : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "ftp://a", ""})
        EXPECT_FALSE(MapGeometry::isOpenableLink(QUrl(refused))) << refused;
}

TEST(MapGeometry, TilesCoverTheMapAroundTheCentre)
{
    MapPageDescription page;
    page.valid = true;
    page.centre.latitude = 0;
    page.centre.longitude = 0;
    // At zoom 1 the world is 512 points: four tiles meeting at the centre.
    const QList<MapGeometry::Tile> tiles = MapGeometry::tilesFor(page, 1, QSizeF(100, 100));
    EXPECT_EQ(tiles.size(), 4);
    EXPECT_EQ(MapGeometry::mapPoint(0, 0, page, 1, QSizeF(100, 100)), QPointF(50, 50));
    EXPECT_EQ(MapGeometry::zoomToFit(page, QSizeF(300, 300)), 15);
    MapMarker far;
    far.latitude = 0.5;
    far.longitude = 0.5;
    page.neighbours.append(far);
    const int zoom = MapGeometry::zoomToFit(page, QSizeF(300, 300));
    const QPointF p = MapGeometry::mapPoint(0.5, 0.5, page, zoom, QSizeF(300, 300));
    EXPECT_TRUE(QRectF(24, 24, 252, 252).contains(p));
    EXPECT_FALSE(QRectF(24, 24, 252, 252).contains(MapGeometry::mapPoint(0.5, 0.5, page, zoom + 1, QSizeF(300, 300))));
}

TEST(MapTileCache, BoundedOnDisk)
{
    QTemporaryDir folder;
    QImage tile(256, 256, QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.fill(Qt::white);
    tile.setPixel(3, 3, qRgb(1, 2, 3)); // some content, to give the file a size
    tile.save(&buffer, "PNG");
    MapTileCache cache(folder.path(), png.size() * 2 + 10);
    EXPECT_FALSE(cache.storeTile(1, 0, 0, "not a picture"));
    ASSERT_TRUE(cache.storeTile(1, 0, 0, png));
    ASSERT_TRUE(cache.storeTile(1, 1, 0, png));
    ASSERT_TRUE(cache.storeTile(1, 0, 1, png));
    EXPECT_LE(cache.totalSize(), png.size() * 2 + 10);
    EXPECT_TRUE(cache.contains(1, 0, 1));
    EXPECT_EQ(cache.tile(1, 0, 1).pixel(3, 3), qRgb(1, 2, 3));
}
