#include "WABHeaderArtwork.h"

#include "WFKImageAdditions.h"

#include "platform/testmain/GalleryHelper.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

const char *const kHeaderPictureNames[] = {"flagged_header",  "warning_header",    "hasnote_header",
                                           "reminder_header", "recurrence_header", "person_header"};

// The pixels a picture covers.
int inkedPixels(const QImage &image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    return inked;
}

} // namespace

// One picture per name, whichever spelling, at the size asked; each its
// own; nothing for another name.
TEST(HeaderArtwork, EachNameHasItsOwnPictureWithOrWithoutItsEnding)
{
    QList<QImage> seen;
    QImage strip(20 * int(std::size(kHeaderPictureNames)), 20, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    int at = 0;
    for (const char *name : kHeaderPictureNames) {
        SCOPED_TRACE(name);
        const QImage picture = WABHeaderArtwork::image(QLatin1String(name));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(16, 16));
        EXPECT_EQ(WABHeaderArtwork::image(QLatin1String(name) + QLatin1String(".tiff")), picture);
        EXPECT_EQ(WABHeaderArtwork::image(QLatin1String(name), 14).size(), QSize(14, 14));
        EXPECT_GT(inkedPixels(picture), 20) << "drawn, not blank";
        EXPECT_FALSE(seen.contains(picture)) << "a picture of its own";
        seen << picture;
        painter.drawImage(QPoint(2 + 20 * at++, 2), picture);
    }
    painter.end();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("list-header-pictures"), strip));
    for (const char *other : {"", "header", "flagged", "note_header.tiff", "flagged_header.png"})
        EXPECT_TRUE(WABHeaderArtwork::image(QLatin1String(other)).isNull()) << other;
    EXPECT_TRUE(WABHeaderArtwork::image(QStringLiteral("flagged_header"), 0).isNull());
}

// A picture the application installs under a header picture's name, with
// or without its ending, is the one the lists show.
TEST(HeaderArtwork, AnInstalledPictureOfTheNameIsShownInstead)
{
    for (const char *installedAs : {"reminder_header.tiff", "reminder_header"}) {
        SCOPED_TRACE(installedAs);
        QImage installed(16, 16, QImage::Format_ARGB32_Premultiplied);
        installed.fill(Qt::red);
        WFKImageAdditions::setNamedImage(QLatin1String(installedAs), installed);
        EXPECT_EQ(WABHeaderArtwork::image(QStringLiteral("reminder_header.tiff")), installed);
        EXPECT_EQ(WABHeaderArtwork::image(QStringLiteral("reminder_header")).pixelColor(8, 8), QColor(Qt::red));
        WFKImageAdditions::setNamedImage(QLatin1String(installedAs), QImage());
    }
    EXPECT_NE(WABHeaderArtwork::image(QStringLiteral("reminder_header")).pixelColor(8, 8), QColor(Qt::red));
}
