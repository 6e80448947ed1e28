#include "WABAddGroupButton.h"

#include "platform/testmain/GalleryHelper.h"

#include <gtest/gtest.h>

namespace {

class ActiveLookingButton : public WABAddGroupButton
{
public:
    bool active = true;

protected:
    bool windowLooksActive() const override { return active; }
};

TEST(AddGroupButton, DimsItselfWhileTheWindowLooksInactive)
{
    ActiveLookingButton button;
    button.resize(30, 20);
    QImage image(10, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    button.setImage(image);

    const QImage active = galleryGrab(button);
    EXPECT_NE(active.pixelColor(0, 19), QColor(Qt::black)); // the bezel, image centred
    EXPECT_EQ(active.pixelColor(15, 10), QColor(Qt::black));

    button.active = false;
    const QImage inactive = galleryGrab(button);
    EXPECT_EQ(inactive.pixelColor(29, 0), WABAddGroupButton::inactiveFill());
    // Black at 0.6 over 207 grey, on the bottom-left corner.
    const QColor dimmed = inactive.pixelColor(1, 18);
    EXPECT_NEAR(dimmed.red(), qRound(207 * 0.4), 2);
    EXPECT_EQ(inactive.pixelColor(1, 11), WABAddGroupButton::inactiveFill()); // above the image
    EXPECT_EQ(inactive.pixelColor(15, 10), WABAddGroupButton::inactiveFill());
}

} // namespace
