#include "WexaCalendarKit.h"

#include "WCLKCardImages.h"

#include "WFKImageAdditions.h"

#include "platform/testmain/GalleryHelper.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    }
    return count;
}

} // namespace

// Other libraries ask for these pictures by name, with or without ".tiff",
// from the resources of whichever calendar class they hold.
TEST(CardImagesTest, CallersFindEveryPictureByName)
{
    WexaCalendarKitInitialize();
    const QList<std::pair<const char *, const char *>> lookups = {
        {"TaskCard.tiff", "WCLKDetailsView"},
        {"TaskCard", "WCLKDetailsView"},
        {"EventCard.tiff", "WCLKDetailsView"},
        {"ComCard.tiff", "WCLKDetailsView"},
        {"InvitTaskFlag", "WCLKDetailsView"},
        {"InvitEventFlag", "WCLKDetailsView"},
        {"InvitFlag", "WCLKDetailsView"},
        {"RecurFlag", "WCLKDetailsView"},
        {"NewTimeStampBlank.tiff", "WCLKTaskPicker"},
        {"NewTimeStampBlankPressed.tiff", "WCLKDetailsView"},
        {"unknownPerson.tiff", "WCLKReminderController"},
        {"unknownPerson.tiff", "WCLKDetailsView"},
    };
    for (const auto &[name, className] : lookups) {
        const QImage found = WFKImageAdditions::imageNamedInBundleForClass(QLatin1String(name), QLatin1String(className));
        ASSERT_FALSE(found.isNull()) << name;
        EXPECT_EQ(found, WCLKCardImages::image(QLatin1String(name))) << name;
        // Drawn, and not a filled square: some of it is see-through.
        const int opaque = opaquePixels(found);
        EXPECT_GT(opaque, found.width() * found.height() / 8) << name;
        EXPECT_LT(opaque, found.width() * found.height()) << name;
    }
    EXPECT_TRUE(WCLKCardImages::image(QStringLiteral("NoSuchPicture")).isNull());
}

TEST(CardImagesTest, PicturesTellTheirKindApart)
{
    const auto image = [](const char *name) { return WCLKCardImages::image(QLatin1String(name)); };
    // The event card carries a red calendar leaf, the task card a green tick.
    const QImage event = image("EventCard"), task = image("TaskCard");
    EXPECT_GT(event.pixelColor(7, 10).red(), 180);
    EXPECT_LT(event.pixelColor(7, 10).green(), 90);
    EXPECT_NE(event, task);
    // The communication card carries a blue speech bubble.
    const QImage com = image("ComCard");
    EXPECT_NE(com, task);
    EXPECT_NE(com, event);
    EXPECT_GT(com.pixelColor(7, 12).blue(), 200);
    EXPECT_LT(com.pixelColor(7, 12).red(), 220);
    bool green = false;
    for (int y = 8; y < 17; ++y) {
        for (int x = 4; x < 13; ++x) {
            const QColor c = task.pixelColor(x, y);
            green = green || (c.green() > 110 && c.red() < 90);
        }
    }
    EXPECT_TRUE(green);
    // Pressed, the stamp button's face is darker.
    EXPECT_LT(image("NewTimeStampBlankPressed").pixelColor(6, 10).lightness(),
              image("NewTimeStampBlank").pixelColor(6, 10).lightness());
    // Invitation flags are an envelope, the recurrence flag an arrow.
    EXPECT_EQ(image("InvitTaskFlag"), image("InvitFlag"));
    EXPECT_NE(image("InvitFlag"), image("RecurFlag"));

    // A sheet of every picture, for people to look at.
    const QStringList names = WCLKCardImages::names();
    QImage sheet(names.size() * 40, 40, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < names.size(); ++i) {
        const QImage picture = WCLKCardImages::image(names.at(i)).scaled(32, 32, Qt::KeepAspectRatio);
        painter.drawImage(i * 40 + 4, 4, picture);
    }
    painter.end();
    saveGalleryImage(QStringLiteral("calendar-card-pictures"), sheet);
}
