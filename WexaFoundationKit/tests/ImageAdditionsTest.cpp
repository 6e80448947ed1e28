#include "WFKImageAdditions.h"
#include "WFKImageCache.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace WFKImageAdditions;

namespace {

QImage solid(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Top half red, bottom half blue: shows which way up a picture was drawn.
QImage redOverBlue(int w, int h)
{
    QImage image = solid(w, h, Qt::blue);
    QPainter(&image).fillRect(0, 0, w, h / 2, Qt::red);
    return image;
}

bool isColour(const QImage &image, int x, int y, QColor expected, int tolerance = 8)
{
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.red() - expected.red()) <= tolerance
           && std::abs(c.green() - expected.green()) <= tolerance
           && std::abs(c.blue() - expected.blue()) <= tolerance
           && std::abs(c.alpha() - expected.alpha()) <= tolerance;
}

TEST(ImageAdditions, ResizeFitsInsideAndKeepsProportions)
{
    const struct {
        QSize source;
        QSizeF target;
        QSize expected;
    } cases[] = {
        {{200, 100}, {100, 100}, {100, 50}},
        {{200, 100}, {300, 60}, {120, 60}},
        {{200, 100}, {200, 200}, {200, 100}},
        {{100, 200}, {50, 50}, {25, 50}},
        {{200, 100}, {400, 200}, {400, 200}}, // enlarging too
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.target.width()).arg(c.target.height()).toStdString());
        const QImage source = redOverBlue(c.source.width(), c.source.height());
        const QImage copy = source.copy();
        const QImage resized = resizeImageWithSize(source, c.target);
        EXPECT_EQ(resized.size(), c.expected);
        EXPECT_EQ(source, copy); // the receiver is left as it was
        EXPECT_TRUE(isColour(resized, resized.width() / 2, 1, Qt::red));
        EXPECT_TRUE(isColour(resized, resized.width() / 2, resized.height() - 2, Qt::blue));
    }
    EXPECT_TRUE(resizeImageWithSize(QImage(), QSizeF(10, 10)).isNull());
}

TEST(ImageAdditions, ResizeToExactSizeStretchesMirrorsOrKeepsRatio)
{
    const QImage source = redOverBlue(200, 100);
    EXPECT_EQ(resizeImageWithSize(source, {50, 999}, 0).size(), QSize(50, 999));
    EXPECT_EQ(resizeImageWithSizeQualityLevelKeepRatio(source, {50, 999}, 0, true).size(), QSize(50, 25));
    EXPECT_EQ(resizeImageWithSizeQualityLevelKeepRatio(source, {50, 999}, 0, false).size(), QSize(50, 999));

    const QImage upright = resizeImageWithSize(source, {20, 20}, ImageInterpolationNone);
    EXPECT_TRUE(isColour(upright, 10, 0, Qt::red, 0));
    EXPECT_TRUE(isColour(upright, 10, 19, Qt::blue, 0));
    const QImage mirrored = resizeImageWithSizeQualityLevelMirrorRendering(source, {20, 20}, 0, true);
    EXPECT_TRUE(isColour(mirrored, 10, 0, Qt::blue));
    EXPECT_TRUE(isColour(mirrored, 10, 19, Qt::red));
    const QImage both = resizeImageWithSize(source, {20, 0}, 0, true, true);
    EXPECT_EQ(both.size(), QSize(20, 10));
    EXPECT_TRUE(isColour(both, 10, 0, Qt::blue));
}

TEST(ImageAdditions, TintKeepsTheShapeAndItsTransparency)
{
    QImage shape = solid(10, 10, Qt::transparent);
    {
        QPainter painter(&shape);
        painter.fillRect(0, 0, 5, 10, Qt::black);
        painter.fillRect(5, 0, 3, 10, QColor(255, 255, 255, 128));
    }
    const QImage tinted = colorWithColor(shape, Qt::green);
    EXPECT_EQ(tinted.size(), shape.size());
    EXPECT_TRUE(isColour(tinted, 2, 5, Qt::green, 0));
    EXPECT_TRUE(isColour(tinted, 6, 5, QColor(0, 255, 0, 128), 2));
    EXPECT_EQ(tinted.pixelColor(9, 5).alpha(), 0);
    EXPECT_EQ(colorWithColor(shape, QColor()), shape);
}

TEST(ImageAdditions, MergePlacesImagesSideBySideOnTheBottomEdge)
{
    const QImage merged = mergeHorizontalImages({solid(10, 10, Qt::red), solid(20, 5, Qt::green)}, 3);
    // Wide enough for both images, whatever the last one's width.
    ASSERT_EQ(merged.size(), QSize(33, 10));
    EXPECT_TRUE(isColour(merged, 5, 5, Qt::red, 0));
    EXPECT_EQ(merged.pixelColor(11, 5).alpha(), 0); // the spacing
    EXPECT_TRUE(isColour(merged, 32, 9, Qt::green, 0));
    EXPECT_EQ(merged.pixelColor(20, 2).alpha(), 0); // above the shorter image
    EXPECT_TRUE(mergeHorizontalImages({}, 3).isNull());
}

TEST(ImageAdditions, ReflectionShowsTheBottomUpsideDownAndFades)
{
    const QImage reflection = reflectedImageWithAmountReflected(redOverBlue(10, 20), 0.5);
    ASSERT_EQ(reflection.size(), QSize(10, 10));
    const QColor top = reflection.pixelColor(5, 0);
    EXPECT_GT(top.blue(), 200); // the picture's bottom row comes first
    EXPECT_LT(top.red(), 30);
    EXPECT_NEAR(top.alpha(), 64, 6); // alpha 0.25 at the top ...
    EXPECT_LT(reflection.pixelColor(5, 9).alpha(), 10); // ... fading to clear
    EXPECT_TRUE(reflectedImageWithAmountReflected(QImage(), 0.5).isNull());
    EXPECT_TRUE(reflectedImageWithAmountReflected(solid(0, 0, Qt::red), 0.5).isNull());
}

TEST(ImageAdditions, TilesRepeatTheImageAndCutTheLastCopy)
{
    QImage tile = solid(10, 10, Qt::green);
    QPainter(&tile).fillRect(0, 0, 1, 10, Qt::red); // a marker on the first column
    const QImage wide = duplicateImageByWidthToSize(tile, 25);
    ASSERT_EQ(wide.size(), QSize(25, 10));
    for (int x : {0, 10, 20})
        EXPECT_TRUE(isColour(wide, x, 5, Qt::red, 0)) << x;
    EXPECT_TRUE(isColour(wide, 24, 5, Qt::green, 0));

    QImage row = solid(10, 10, Qt::green);
    QPainter(&row).fillRect(0, 9, 10, 1, Qt::red); // a marker on the bottom row
    const QImage tall = duplicateImageByHeightToSize(row, 25);
    ASSERT_EQ(tall.size(), QSize(10, 25));
    for (int y : {24, 14, 4}) // upward from the bottom edge
        EXPECT_TRUE(isColour(tall, 5, y, Qt::red, 0)) << y;
    EXPECT_TRUE(isColour(tall, 5, 0, Qt::green, 0));

    // An empty tile cannot advance: it ends at once with no picture.
    EXPECT_TRUE(duplicateImageByWidthToSize(solid(0, 10, Qt::red), 25).isNull());
    EXPECT_TRUE(duplicateImageByHeightToSize(QImage(), 25).isNull());
    EXPECT_TRUE(duplicateImageByWidthToSize(tile, -1).isNull());
}

class ImageBundle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(solid(4, 4, Qt::red).save(dir.filePath(QStringLiteral("badge.png"))));
        ASSERT_TRUE(solid(3, 3, Qt::blue).save(dir.filePath(QStringLiteral("Field.tiff"))));
    }
    QTemporaryDir dir;
};

TEST_F(ImageBundle, LooksNamesUpInTheBundleBeforeNamedImages)
{
    setNamedImage(QStringLiteral("badge"), solid(2, 2, Qt::green));
    const QImage fromBundle = imageNamed(QStringLiteral("badge"), dir.path());
    EXPECT_EQ(fromBundle.size(), QSize(4, 4));
    EXPECT_TRUE(isColour(fromBundle, 0, 0, Qt::red, 0));
    EXPECT_EQ(imageNamed(QStringLiteral("Field.tiff"), dir.path()).size(), QSize(3, 3));

    // A picture loaded from a bundle is known by name afterwards.
    const QImage elsewhere = imageNamed(QStringLiteral("badge"), QDir::tempPath() + QStringLiteral("/no-such-bundle"));
    EXPECT_EQ(elsewhere.size(), QSize(4, 4));

    setNamedImage(QStringLiteral("onlyNamed"), solid(2, 2, Qt::green));
    EXPECT_EQ(imageNamed(QStringLiteral("onlyNamed"), dir.path()).size(), QSize(2, 2));
    EXPECT_TRUE(imageNamed(QStringLiteral("missing"), dir.path()).isNull());
    setNamedImage(QStringLiteral("onlyNamed"), QImage());
    EXPECT_TRUE(imageNamed(QStringLiteral("onlyNamed"), dir.path()).isNull());
}

TEST_F(ImageBundle, ABundleFolderMadeAfterALookupIsSearched)
{
    // The first lookup finds no folder and answers with the registered
    // picture; the absence is not remembered once the folder is there.
    const QString later = dir.filePath(QStringLiteral("later"));
    setNamedImage(QStringLiteral("lateBadge"), solid(2, 2, Qt::green));
    EXPECT_EQ(imageNamed(QStringLiteral("lateBadge"), later).size(), QSize(2, 2));
    ASSERT_TRUE(QDir().mkpath(later));
    ASSERT_TRUE(solid(7, 7, Qt::red).save(later + QStringLiteral("/lateBadge.png")));
    EXPECT_EQ(imageNamed(QStringLiteral("lateBadge"), later).size(), QSize(7, 7));
    // A file standing where the folder is named holds no pictures.
    EXPECT_TRUE(imageNamed(QStringLiteral("x"), dir.filePath(QStringLiteral("badge.png"))).isNull());
    setNamedImage(QStringLiteral("lateBadge"), QImage());
}

TEST_F(ImageBundle, CacheKeepsLookupsUntilANamedImageIsRegistered)
{
    WFKImageCache cache(dir.path());
    EXPECT_EQ(cache.image(QStringLiteral("badge")).size(), QSize(4, 4));
    EXPECT_TRUE(cache.image(QStringLiteral("cachedLater")).isNull());

    // The bundle is not looked at again while nothing is registered.
    ASSERT_TRUE(solid(6, 6, Qt::red).save(dir.filePath(QStringLiteral("badge.png"))));
    EXPECT_EQ(cache.image(QStringLiteral("badge")).size(), QSize(4, 4));

    // A picture registered after a lookup of its name is the one given next,
    // and so is any other registration's.
    setNamedImage(QStringLiteral("cachedLater"), solid(2, 2, Qt::green));
    EXPECT_EQ(cache.image(QStringLiteral("cachedLater")).size(), QSize(2, 2));
    setNamedImage(QStringLiteral("cachedLater"), solid(5, 5, Qt::blue));
    EXPECT_EQ(cache.image(QStringLiteral("cachedLater")).size(), QSize(5, 5));
    setNamedImage(QStringLiteral("cachedLater"), QImage());
    EXPECT_TRUE(cache.image(QStringLiteral("cachedLater")).isNull());
}

TEST_F(ImageBundle, ADrawnNamedImageIsDrawnAtItsFirstLookupOnly)
{
    int drawn = 0;
    const auto draw = [&drawn](QColor color) {
        return [&drawn, color] {
            ++drawn;
            return solid(3, 3, color);
        };
    };
    // Registering draws nothing; a cache that looked the name up before
    // sees the picture, drawn once for every later lookup.
    WFKImageCache cache(dir.path());
    EXPECT_TRUE(cache.image(QStringLiteral("drawnLater")).isNull());
    setNamedImageMaker(QStringLiteral("drawnLater"), draw(Qt::green));
    EXPECT_EQ(drawn, 0);
    const QImage first = cache.image(QStringLiteral("drawnLater"));
    EXPECT_EQ(first.size(), QSize(3, 3));
    EXPECT_TRUE(isColour(first, 1, 1, Qt::green, 0));
    EXPECT_TRUE(namedImage(QStringLiteral("drawnLater")) == first);
    EXPECT_EQ(imageNamed(QStringLiteral("drawnLater"), dir.path()).size(), QSize(3, 3));
    EXPECT_EQ(drawn, 1);

    // A picture set before the first lookup replaces the drawing, which is
    // never made; the bundle's file still comes first.
    setNamedImageMaker(QStringLiteral("drawnLater"), draw(Qt::red));
    setNamedImage(QStringLiteral("drawnLater"), solid(2, 2, Qt::blue));
    EXPECT_EQ(namedImage(QStringLiteral("drawnLater")).size(), QSize(2, 2));
    setNamedImageMaker(QStringLiteral("badge"), draw(Qt::red));
    EXPECT_EQ(imageNamed(QStringLiteral("badge"), dir.path()).size(), QSize(4, 4));
    EXPECT_EQ(drawn, 1);
    // Removed, it is drawn no more.
    setNamedImageMaker(QStringLiteral("drawnLater"), draw(Qt::red));
    setNamedImage(QStringLiteral("drawnLater"), QImage());
    EXPECT_TRUE(namedImage(QStringLiteral("drawnLater")).isNull());
    EXPECT_EQ(drawn, 1);
    setNamedImage(QStringLiteral("badge"), QImage());
}

TEST(ImageAdditions, ClassesFindTheirLibraryFolder)
{
    const struct {
        const char *className;
        const char *bundle;
    } cases[] = {
        {"WTKOutlineView", ":/WexaToolKit"},     {"WFKNode", ":/WexaFoundationKit"},
        {"WABKPersonView", ":/WexaAddressBookKit"}, {"WABController", ":/Pelmora"},
        {"WBRKTodo", ":/WexaCalDataKit"},        {"WCKPerson", ":/WexaContactKit"},
        {"WCMKMessage", ":/WexaComKit"},         {"Unprefixed", ":/Pelmora"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bundleForClass(QString::fromLatin1(c.className)), QString::fromLatin1(c.bundle)) << c.className;
}

QStringList logged;
void collectLog(const QString &line)
{
    logged.append(line);
}

TEST_F(ImageBundle, SavesInEachFormatAndRefusesNullImages)
{
    const struct {
        const char *name;
        bool (*save)(const QImage &, const QString &);
        const char *file;
        QByteArray format;
    } cases[] = {
        {"jpeg", saveToFile, "out.jpeg", "jpeg"},
        {"tiff", saveToTiffFile, "out.tiff", "tiff"},
        {"png", saveToPNGFile, "out.png", "png"},
    };
    const QImage picture = solid(8, 8, QColor(200, 30, 40));
    platform::setLogSink(collectLog);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(c.save(picture, path));
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), c.format);
        EXPECT_TRUE(isColour(reader.read(), 4, 4, QColor(200, 30, 40), 6));

        // A null image writes nothing and leaves the earlier file alone.
        logged.clear();
        EXPECT_FALSE(c.save(QImage(), path));
        EXPECT_TRUE(QImageReader(path).canRead());
        EXPECT_EQ(logged.size(), 1);
        EXPECT_FALSE(c.save(picture, dir.filePath(QStringLiteral("no/such/folder/") + QLatin1String(c.file))));
    }
    platform::setLogSink(nullptr);
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_TRUE(logged.first().contains(QStringLiteral("*** cannot save image because image rep is nil ***")));
}

} // namespace
