// The launch panel as drawn: a rounded dark-blue card with a shadow on a
// clear background.

#include "WABSplashScreen.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>
#include "platform/testmain/GalleryHelper.h"

TEST(SplashScreen, DrawsARoundedCardWithClearCorners)
{
    WABSplashScreen splash;
    EXPECT_EQ(splash.size(), QSize(567, 341));
    const QImage image = splash.grab().toImage();
    QDir().mkpath(galleryDirectory());
    image.save(galleryDirectory() + QStringLiteral("/PelmoraSplash.png"));

    // The corners stay clear, outside the rounded card.
    EXPECT_LT(qAlpha(image.pixel(1, 1)), 40);
    // The panel casts a shadow: the margin under the card is darkened, the
    // one above it much less.
    const int below = qAlpha(image.pixel(image.width() / 2, image.height() - 3));
    const int above = qAlpha(image.pixel(image.width() / 2, 2));
    EXPECT_GT(below, 40);
    EXPECT_LT(above, below);
    // Near the bottom edge the card is its dark blue.
    const QColor low = image.pixelColor(image.width() / 2, image.height() - 20);
    EXPECT_GT(low.blue(), low.red());
    EXPECT_LT(low.lightness(), 90);
    // The title is drawn in white somewhere across the middle row.
    bool white = false;
    for (int x = 0; x < image.width() && !white; ++x) {
        const QColor c = image.pixelColor(x, image.height() / 2 - 30);
        white = c.red() > 230 && c.green() > 230 && c.blue() > 230;
    }
    EXPECT_TRUE(white);
}
