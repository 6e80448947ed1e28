#include "WABEventFlagImages.h"

#include "platform/testmain/GalleryHelper.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// How close a pixel's hue comes to the colour: the flag's middle takes it.
bool tinted(const QColor &pixel, const QColor &color)
{
    return pixel.alpha() > 200 && qAbs(pixel.hslHue() - color.hslHue()) <= 12 && pixel.hslSaturation() > 80;
}

QImage enlarged(const QImage &image)
{
    return image.scaled(image.size() * 6, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

// Without a colour the plain flag (or, on a dark floating window, its
// shadow) comes back as it is; with one, a 12 by 10 picture whose flag takes
// the colour inside its shape only, and on the shadow when asked.
TEST(EventFlagImages, PlainColouredAndShadowedFlags)
{
    using namespace WABEventFlagImages;
    EXPECT_EQ(eventImageWithColor(QColor()), eventImage());
    EXPECT_EQ(appointmentImageWithColor(QColor()), appointmentImage());
    EXPECT_EQ(eventImageWithColor(QColor(), true), eventShadowImage());
    EXPECT_EQ(appointmentImageWithColor(QColor(), true), appointmentShadowImage());
    EXPECT_EQ(eventImage().size(), QSize(10, 8));
    EXPECT_EQ(eventShadowImage().size(), QSize(12, 10));
    EXPECT_NE(eventImage(), appointmentImage()) << "a bar for all-day events, a round mark for the others";
    // On a dark floating window an event without colour still shows its
    // light flag over the shadow, not the shadow alone.
    for (const QImage &shadowed : {eventShadowImage(), appointmentShadowImage()}) {
        const QColor middle = shadowed.pixelColor(6, 5);
        EXPECT_GT(middle.alpha(), 200);
        EXPECT_GT(middle.lightness(), 120);
    }

    const QColor green(40, 170, 60);
    const struct
    {
        const char *name;
        QImage image;
        bool shadowed;
    } cases[] = {
        {"event", eventImageWithColor(green), false},
        {"appointment", appointmentImageWithColor(green), false},
        {"event on its shadow", eventImageWithColor(green, true), true},
        {"appointment on its shadow", appointmentImageWithColor(green, true), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.image.size(), QSize(12, 10));
        EXPECT_TRUE(tinted(c.image.pixelColor(6, 6), green)) << "the flag's lower middle";
        EXPECT_EQ(c.image.pixelColor(0, 0).alpha(), 0) << "the colour stays inside the flag";
        // Below the flag only the shadow darkens the picture.
        const QColor below = c.image.pixelColor(6, 9);
        if (c.shadowed)
            EXPECT_GT(below.alpha(), 20);
        else
            EXPECT_EQ(below.alpha(), 0);
    }
    // The highlight lightens the flag's top against its bottom.
    const QImage event = eventImageWithColor(green);
    EXPECT_GT(event.pixelColor(6, 2).lightness(), event.pixelColor(6, 7).lightness());

    // An event's flag by its kind: all-day events take the event flag.
    for (const bool shadow : {false, true}) {
        for (const QColor &color : {QColor(), green}) {
            EXPECT_EQ(flagImage(true, color, shadow), eventImageWithColor(color, shadow));
            EXPECT_EQ(flagImage(false, color, shadow), appointmentImageWithColor(color, shadow));
        }
    }

    QList<QImage> flags;
    for (const QColor &color : {QColor(), QColor(220, 40, 40), green, QColor(40, 90, 220)}) {
        flags << enlarged(eventImageWithColor(color)) << enlarged(appointmentImageWithColor(color));
        flags << enlarged(eventImageWithColor(color, true)) << enlarged(appointmentImageWithColor(color, true));
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("event-flags"), galleryRow(flags)));
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("event-flags-hud"), galleryRow(flags, QColor(40, 40, 40))));
}
