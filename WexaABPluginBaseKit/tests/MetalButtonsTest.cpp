#include "WABMetalArtwork.h"
#include "WABMetalButton.h"
#include "WABMetalButtonLook.h"
#include "WABMetalOnOffButton.h"
#include "WABMetalToggleButton.h"
#include "WTKPopUpButtonMetalExtensions.h"

#include "platform/testmain/GalleryHelper.h"

#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using WABMetalButtonLook::Slot;

namespace {

TEST(MetalButtonLook, SlotForEveryState)
{
    struct Case { bool enabled, dragged, pressed, on; Slot metal, toggle; };
    const Case cases[] = {
        {true, false, false, false, Slot::Normal, Slot::Normal},
        {true, false, false, true, Slot::Normal, Slot::Highlighted},
        {true, false, true, false, Slot::Down, Slot::Pressed},
        {true, false, true, true, Slot::Down, Slot::Down},
        {true, true, false, true, Slot::Normal, Slot::Pressed},
        {true, true, true, true, Slot::Down, Slot::Pressed},
        {false, false, true, false, Slot::Disabled, Slot::Disabled},
        {false, true, false, true, Slot::Disabled, Slot::DisabledOn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.dragged << c.pressed << c.on);
        EXPECT_EQ(WABMetalButtonLook::metalSlot(c.enabled, c.pressed), c.metal);
        EXPECT_EQ(WABMetalButtonLook::toggleSlot(c.enabled, c.dragged, c.pressed, c.on), c.toggle);
    }
    EXPECT_DOUBLE_EQ(WABMetalButtonLook::backgroundFraction(false), 0.6);
    EXPECT_DOUBLE_EQ(WABMetalButtonLook::faceFraction(false), 0.6);
}

TEST(MetalButtonLook, FaceIsCentredWithOddPointsRightAndAbove)
{
    struct Case { QSize button, face; QPoint origin; };
    const Case cases[] = {
        {{31, 23}, {13, 13}, {9, 5}},  // even differences
        {{31, 23}, {14, 12}, {8, 6}},  // odd: extra point right, and above (top margin 6, bottom 5)
        {{17, 16}, {17, 16}, {0, 0}},
        {{15, 15}, {20, 20}, {-3, -2}}, // larger face overhangs evenly, floor
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.face.width() << "x" << c.face.height());
        EXPECT_EQ(WABMetalButtonLook::centredFaceOrigin(c.button, c.face), c.origin);
    }
    // Height 23, face 12: bottom margin floor(11/2) = 5, top margin 6.
    const QPoint odd = WABMetalButtonLook::centredFaceOrigin({31, 23}, {14, 12});
    EXPECT_EQ(23 - (odd.y() + 12), 5);
    EXPECT_EQ(WABMetalButtonLook::bottomLeftOrigin({31, 23}, {20, 10}), QPoint(0, 13));
}

// The button as drawn, and what it must look like: the same button without
// slot images, with the expected slot image laid on its bottom-left corner at
// the inactive-window fraction.
void expectDrawsSlot(WABMetalButton &button, const QImage &slotImage)
{
    const QImage drawn = galleryGrab(button);
    auto bare = button.copy();
    bare->setNormalImage({});
    bare->setDownImage({});
    bare->setDisabledImage({});
    if (auto *toggle = qobject_cast<WABMetalToggleButton *>(bare.get())) {
        toggle->setHighlightedImage({});
        toggle->setPressedImage({});
        toggle->setLocalImage({});
        toggle->setAlternateLocalImage({});
    }
    bare->setBordered(button.isBordered());
    bare->setBezelStyle(button.bezelStyle());
    bare->setButtonType(button.buttonType());
    bare->setImage(button.image());
    bare->setEnabled(button.isEnabled());
    bare->setChecked(button.isChecked());
    bare->setDown(button.isDown());
    QImage expected = galleryGrab(*bare);
    if (!slotImage.isNull()) {
        QPainter painter(&expected);
        painter.setOpacity(0.6);
        painter.drawImage(WABMetalButtonLook::bottomLeftOrigin(button.size(), slotImage.size()), slotImage);
    }
    EXPECT_EQ(drawn, expected);
}

TEST(MetalButton, StandardButtonsStartDisabledOnATexturedBezel)
{
    auto add = WABMetalButton::addMetalButton();
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->size(), QSize(23, 20));
    EXPECT_EQ(add->image(), WABMetalArtwork::image(QStringLiteral("AddMetal")));
    EXPECT_FALSE(add->image().isNull());
    EXPECT_EQ(add->bezelStyle(), WABMetalButton::BezelStyle::TexturedRounded);
    EXPECT_EQ(WABMetalButton::emailMetalButton()->size(), QSize(27, 20));

    // Enabling it changes what is drawn; the bezel shows at its edge.
    const QImage disabled = galleryGrab(*add);
    add->setEnabled(true);
    const QImage enabled = galleryGrab(*add);
    EXPECT_NE(disabled, enabled);
    EXPECT_LT(qGray(enabled.pixel(11, 0)), 160); // the bezel's top border
}

TEST(MetalButton, QuickButtonsDrawTheirSlotImagePerState)
{
    auto task = WABMetalButton::quickTaskMetalButton();
    EXPECT_FALSE(task->isCheckable());
    expectDrawsSlot(*task, task->normalImage());
    task->setDown(true);
    EXPECT_EQ(task->currentSlot(), Slot::Down);
    expectDrawsSlot(*task, WABMetalArtwork::image(QStringLiteral("QuickTaskDown")));
    task->setDown(false);
    task->setEnabled(false);
    expectDrawsSlot(*task, WABMetalArtwork::image(QStringLiteral("QuickTaskDisabled")));

    auto event = WABMetalButton::quickEventMetalButton();
    EXPECT_TRUE(event->isCheckable());
    event->setEnabled(false);
    EXPECT_TRUE(event->imageForSlot(event->currentSlot()).isNull());
    expectDrawsSlot(*event, {}); // only what the base draws
}

// Slot images given by artwork name are the artwork's pictures, drawn when
// first asked for; an image set afterwards replaces a name not drawn yet,
// and a name set afterwards replaces an image.
TEST(MetalButton, NamedSlotImagesAreTheArtworkAndGiveWayToLaterSettings)
{
    auto toggle = WABMetalToggleButton::btMetalButton();
    const struct
    {
        Slot slot;
        const char *name;
    } named[] = {{Slot::Normal, "BTDisconnected"},   {Slot::Highlighted, "BTConnected"},
                 {Slot::Pressed, "BTConnectedHit"},  {Slot::Down, "BTDisconnectedHit"},
                 {Slot::Disabled, "BTDisabled"}};
    for (const auto &entry : named) {
        SCOPED_TRACE(entry.name);
        const QImage picture = WABMetalArtwork::image(QString::fromLatin1(entry.name));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(toggle->imageForSlot(entry.slot).cacheKey(), picture.cacheKey());
    }

    WABMetalToggleButton button;
    QImage own(4, 4, QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::red);
    button.setSlotArtwork(Slot::Highlighted, QStringLiteral("CategoryHighlighted"));
    button.setHighlightedImage(own);
    EXPECT_EQ(button.highlightedImage().cacheKey(), own.cacheKey());
    button.setNormalImage(own);
    button.setSlotArtwork(Slot::Normal, QStringLiteral("CategoryMetal"));
    EXPECT_EQ(button.normalImage().cacheKey(), WABMetalArtwork::image(QStringLiteral("CategoryMetal")).cacheKey());
    // The same image set again over a name not drawn yet still takes its place.
    button.setSlotArtwork(Slot::Normal, QStringLiteral("CategoryPressed"));
    button.setNormalImage(WABMetalArtwork::image(QStringLiteral("CategoryMetal")));
    EXPECT_EQ(button.normalImage().cacheKey(), WABMetalArtwork::image(QStringLiteral("CategoryMetal")).cacheKey());
    // A name that is not a picture gives no image.
    button.setSlotArtwork(Slot::DisabledOn, QStringLiteral("NoSuchPicture"));
    EXPECT_TRUE(button.disabledOnImage().isNull());
}

// The check toggle's pictures: a box that is off is empty, one that is on
// holds its tick (also greyed while disabled).
TEST(MetalButton, CheckBoxPicturesHoldATickOnlyWhenOn)
{
    // Inside the box's border nothing but the vertical gradient: every row
    // is one colour.
    const auto empty = [](const QImage &picture) {
        for (int y = 3; y < picture.height() - 3; ++y)
            for (int x = 4; x < picture.width() - 3; ++x)
                if (picture.pixel(x, y) != picture.pixel(3, y))
                    return false;
        return true;
    };
    const struct
    {
        const char *name;
        bool ticked;
    } pictures[] = {{"tools_checkboxOff_N", false}, {"tools_checkboxOff_P", false}, {"tools_checkboxOn_P", true},
                    {"tools_checkboxOn_N", true},   {"tools_checkboxOn_D", true}};
    for (const auto &c : pictures) {
        SCOPED_TRACE(c.name);
        const QImage picture = WABMetalArtwork::image(QString::fromLatin1(c.name));
        ASSERT_EQ(picture.size(), QSize(15, 15));
        EXPECT_EQ(empty(picture), !c.ticked);
    }
}

// The check toggle at its panel size, its text colour a red the title
// checks look for.
std::unique_ptr<WABMetalToggleButton> redTitledCheck()
{
    auto check = WABMetalToggleButton::checkMetalButton();
    check->resize(100, 20);
    QPalette palette = check->palette();
    palette.setColor(QPalette::ButtonText, QColor(200, 0, 0));
    check->setPalette(palette);
    return check;
}

// A metal button with a title draws it from its left edge in its text
// colour, under the slot image.
TEST(MetalButton, ATitleIsDrawnInTheTextColour)
{
    const auto check = redTitledCheck();
    const auto reddish = [](const QImage &image, const QRect &area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.alpha() > 0 && c.red() > 120 && c.green() < 90;
            }
        return count;
    };
    const QRect titleArea(20, 0, 80, 20);
    EXPECT_EQ(reddish(check->grab().toImage(), titleArea), 0) << "no title";
    check->setText(QStringLiteral("     Due Date:"));
    const QImage titled = check->grab().toImage();
    EXPECT_GT(reddish(titled, titleArea), 10);
    EXPECT_EQ(reddish(titled, QRect(0, 5, 15, 15)), 0) << "the spaces leave the box's room";
}

// A title's baseline offset moves it up (positive) or down (negative) by
// that many points from where it is centred.
TEST(MetalButton, ATitlesBaselineOffsetMovesItVertically)
{
    const auto check = redTitledCheck();
    check->setText(QStringLiteral("     Due Date:"));
    // The top and bottom rows holding title pixels.
    const auto titleRows = [&check] {
        const QImage image = check->grab().toImage();
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 20; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 0 && c.red() > 120 && c.green() < 90) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        return std::pair{top, bottom};
    };
    const auto centred = titleRows();
    ASSERT_GE(centred.first, 0);
    const struct
    {
        qreal offset;
        int shift;
    } cases[] = {{-1, 1}, {2, -2}, {0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        check->setTitleBaselineOffset(c.offset);
        const auto moved = titleRows();
        EXPECT_EQ(moved.first, centred.first + c.shift);
        EXPECT_EQ(moved.second, centred.second + c.shift);
    }
}

TEST(MetalButton, CopySharesSlotImagesAndNothingElse)
{
    auto task = WABMetalButton::quickTaskMetalButton();
    task->setGeometry(5, 7, 31, 23);
    int clicks = 0;
    QObject::connect(task.get(), &QAbstractButton::clicked, [&clicks] { ++clicks; });
    auto copy = task->copy();
    EXPECT_EQ(copy->geometry(), QRect(5, 7, 31, 23));
    EXPECT_EQ(copy->normalImage().cacheKey(), task->normalImage().cacheKey());
    EXPECT_EQ(copy->downImage().cacheKey(), task->downImage().cacheKey());
    EXPECT_EQ(copy->disabledImage().cacheKey(), task->disabledImage().cacheKey());
    EXPECT_TRUE(copy->isBordered()); // button settings stay the defaults
    EXPECT_EQ(copy->buttonType(), WABMetalButton::ButtonType::MomentaryPushIn);
    copy->click();
    EXPECT_EQ(clicks, 0);
}

// Read back from its archive a quick-task button has its three slot images
// under their keys; a key left out leaves its slot as it was.
TEST(MetalButton, ArchiveKeepsTheThreeSlotImages)
{
    auto task = WABMetalButton::quickTaskMetalButton();
    const QVariantMap archive = task->encodeImages();
    EXPECT_EQ(archive.keys(), (QStringList{QStringLiteral("WABMetalButtonCellDisabledImage"),
                                           QStringLiteral("WABMetalButtonCellDownImage"),
                                           QStringLiteral("WABMetalButtonCellNormalImage")}));
    const auto same = [](const QImage &a, const QImage &b) {
        return !a.isNull() && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
    };
    WABMetalButton read;
    read.decodeImages(archive);
    EXPECT_TRUE(same(read.normalImage(), WABMetalArtwork::image(QStringLiteral("QuickTaskMetal"))));
    EXPECT_TRUE(same(read.downImage(), WABMetalArtwork::image(QStringLiteral("QuickTaskDown"))));
    EXPECT_TRUE(same(read.disabledImage(), WABMetalArtwork::image(QStringLiteral("QuickTaskDisabled"))));

    WABMetalButton partly;
    const QImage kept = WABMetalArtwork::image(QStringLiteral("QuickEventDown"));
    partly.setDownImage(kept);
    partly.decodeImages({{QStringLiteral("WABMetalButtonCellNormalImage"), archive.value(QStringLiteral("WABMetalButtonCellNormalImage"))}});
    EXPECT_EQ(partly.downImage().cacheKey(), kept.cacheKey());
    EXPECT_TRUE(same(partly.normalImage(), read.normalImage()));
}

// The quick-event button flips its state on each click; the quick-task
// button keeps none.
TEST(MetalButton, TheQuickEventButtonTogglesAndTheQuickTaskButtonDoesNot)
{
    auto event = WABMetalButton::quickEventMetalButton();
    auto task = WABMetalButton::quickTaskMetalButton();
    for (const bool expected : {true, false, true}) {
        event->click();
        task->click();
        EXPECT_EQ(event->isChecked(), expected);
        EXPECT_FALSE(task->isChecked());
    }
}

TEST(MetalToggleButton, ArchiveKeepsSevenImagesButNotDisabledOnOrLock)
{
    auto category = WABMetalToggleButton::categoryMetalButton();
    category->setLocalImage(WABMetalArtwork::image(QStringLiteral("AddMetal")));
    category->setAlternateLocalImage(WABMetalArtwork::image(QStringLiteral("RemoveMetal")));
    category->setDisabledOnImage(WABMetalArtwork::image(QStringLiteral("TrashMetal")));
    category->lockMouseDown(true);

    const QVariantMap archive = category->encodeImages();
    for (const char *key : {"WABMetalToggleButtonCellDisabledImage", "WABMetalToggleButtonCellLocalImage",
                            "WABMetalToggleButtonCellAlternateLocalImage", "WABMetalToggleButtonCellPressedImage",
                            "WABMetalToggleButtonCellHighlightedImage", "WABMetalToggleButtonCellNormalImage",
                            "WABMetalToggleButtonCellDownImage", "WABMetalButtonCellNormalImage"})
        EXPECT_TRUE(archive.contains(QString::fromLatin1(key))) << key;

    WABMetalToggleButton read;
    read.decodeImages(archive);
    const auto same = [](const QImage &a, const QImage &b) {
        return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_TRUE(same(read.normalImage(), category->normalImage()));
    EXPECT_TRUE(same(read.downImage(), category->downImage()));
    EXPECT_TRUE(same(read.disabledImage(), category->disabledImage()));
    EXPECT_TRUE(same(read.highlightedImage(), category->highlightedImage()));
    EXPECT_TRUE(same(read.pressedImage(), category->pressedImage()));
    EXPECT_TRUE(same(read.localImage(), category->localImage()));
    EXPECT_TRUE(same(read.alternateLocalImage(), category->alternateLocalImage()));
    EXPECT_TRUE(read.disabledOnImage().isNull());
    EXPECT_FALSE(read.isMouseDownLocked());

    // A copy carries the faces too, but not the disabled-on image.
    auto copy = category->copy();
    auto *toggle = qobject_cast<WABMetalToggleButton *>(copy.get());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->alternateLocalImage().cacheKey(), category->alternateLocalImage().cacheKey());
    EXPECT_TRUE(toggle->disabledOnImage().isNull());
}

TEST(MetalToggleButton, ClicksFlipUnlessLockedAndTheLookFollowsTheState)
{
    auto category = WABMetalToggleButton::categoryMetalButton();
    QSignalSpy clicked(category.get(), &QAbstractButton::clicked);
    QTest::mouseClick(category.get(), Qt::LeftButton);
    EXPECT_TRUE(category->isChecked());
    EXPECT_EQ(category->currentSlot(), Slot::Highlighted);
    expectDrawsSlot(*category, category->highlightedImage());

    category->lockMouseDown(true);
    QTest::mouseClick(category.get(), Qt::LeftButton);
    EXPECT_TRUE(category->isChecked());
    EXPECT_EQ(clicked.count(), 1);
    QTest::mousePress(category.get(), Qt::LeftButton);
    EXPECT_FALSE(category->isDown()); // no pressed look either
    QTest::mouseRelease(category.get(), Qt::LeftButton);

    category->setChecked(false); // the owner still sets the state
    expectDrawsSlot(*category, category->normalImage());

    // The drag highlight draws the pressed background and a blue frame.
    category->setDragged(true);
    EXPECT_EQ(category->currentSlot(), Slot::Pressed);
    const QImage dragged = galleryGrab(*category);
    const QColor edge = dragged.pixelColor(15, 0);
    EXPECT_GT(edge.blue(), edge.red() + 40);

    // Disabled and on without a disabled-on image: no background at all.
    category->setDragged(false);
    category->setChecked(true);
    category->setEnabled(false);
    expectDrawsSlot(*category, {});
}

TEST(MetalToggleButton, FaceFollowsStateAndDimsWhenDisabled)
{
    WABMetalToggleButton button;
    button.resize(31, 23);
    button.setBordered(false);
    button.setButtonType(WABMetalButton::ButtonType::Toggle);
    QImage local(13, 13, QImage::Format_ARGB32_Premultiplied);
    local.fill(Qt::red);
    QImage alternate(13, 13, QImage::Format_ARGB32_Premultiplied);
    alternate.fill(Qt::blue);
    button.setLocalImage(local);
    EXPECT_EQ(button.currentFace(), local);
    button.setChecked(true);
    EXPECT_EQ(button.currentFace(), local); // without an alternate the face stays
    button.setAlternateLocalImage(alternate);
    EXPECT_EQ(button.currentFace(), alternate);
    EXPECT_EQ(galleryGrab(button).pixelColor(15, 11), QColor(Qt::blue));
    button.setEnabled(false);
    const QColor dimmed = galleryGrab(button).pixelColor(15, 11);
    EXPECT_NE(dimmed, QColor(Qt::blue));
    EXPECT_NEAR(dimmed.blue(), 0.6 * 255 + 0.4 * galleryGrab(button).pixelColor(1, 1).blue(), 2);
}

TEST(MetalOnOffButton, ShowsAlternateOnlyWhileOnAndKeepsStateOnClick)
{
    auto edit = WABMetalOnOffButton::editMetalButton();
    EXPECT_EQ(edit->size(), QSize(23, 20));
    QSignalSpy clicked(edit.get(), &QAbstractButton::clicked);
    const QImage off = galleryGrab(*edit);
    QTest::mouseClick(edit.get(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(edit->state());
    edit->setState(true);
    EXPECT_EQ(edit->currentFace(), WABMetalArtwork::image(QStringLiteral("EditHighlighted")));
    EXPECT_NE(galleryGrab(*edit), off);
    edit->lockMouseDown(true);
    QTest::mouseClick(edit.get(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(MetalButtonsGallery, EveryButtonInItsStates)
{
    std::vector<std::unique_ptr<QAbstractButton>> rows[3];
    const auto stateRow = [](auto make) {
        std::vector<std::unique_ptr<QAbstractButton>> row;
        for (int state = 0; state < 4; ++state) {
            auto b = make();
            if (state == 1) b->setEnabled(true);
            if (state == 2) { b->setEnabled(true); b->setDown(true); }
            if (state == 3) b->setEnabled(false);
            row.push_back(std::move(b));
        }
        return row;
    };
    for (auto make : {&WABMetalButton::addMetalButton, &WABMetalButton::removeMetalButton,
                      &WABMetalButton::emailMetalButton, &WABMetalButton::refreshMetalButton,
                      &WABMetalButton::importMetalButton, &WABMetalButton::prefMetalButton,
                      &WABMetalButton::trashMetalButton, &WABMetalButton::quickTaskMetalButton,
                      &WABMetalButton::quickEventMetalButton})
        for (auto &b : stateRow(make))
            rows[0].push_back(std::move(b));
    for (auto make : {&WABMetalToggleButton::categoryMetalButton, &WABMetalToggleButton::pickerMetalButton,
                      &WABMetalToggleButton::emailManagerMetalButton, &WABMetalToggleButton::sunslateMetalButton,
                      &WABMetalToggleButton::btMetalButton, &WABMetalToggleButton::checkMetalButton,
                      &WABMetalToggleButton::coverMetalButton, &WABMetalToggleButton::tableMetalButton,
                      &WABMetalToggleButton::calendarMetalButton}) {
        for (int state = 0; state < 4; ++state) {
            auto b = make();
            b->setChecked(state == 1 || state == 2);
            b->setDown(state == 2);
            b->setEnabled(state != 3);
            rows[1].push_back(std::move(b));
        }
    }
    for (auto make : {&WABMetalOnOffButton::editMetalButton, &WABMetalOnOffButton::quickEditMetalButton,
                      &WABMetalOnOffButton::notificationMetalButton, &WABMetalOnOffButton::listMetalButton,
                      &WABMetalOnOffButton::taskForEventMetalButton, &WABMetalOnOffButton::showTabsMetalButton}) {
        for (int state = 0; state < 2; ++state) {
            auto b = make();
            b->setState(state == 1);
            rows[2].push_back(std::move(b));
        }
    }
    QImage sheet = galleryCanvas({36 * 36 + 8, 3 * 30 + 8});
    QPainter painter(&sheet);
    for (int r = 0; r < 3; ++r) {
        int x = 4;
        for (auto &b : rows[r]) {
            painter.drawImage(x, 4 + r * 30, galleryGrab(*b));
            x += 36;
        }
    }
    painter.end();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("browserbase-metal-buttons"), sheet));
    QImage zoomed = sheet.scaled(sheet.size() * 2);
    saveGalleryImage(QStringLiteral("browserbase-metal-buttons@2x"), zoomed);
}

// The metal pull-downs: their sizes and pictures, the large add pull-down's
// pressed and disabled plates, and an empty menu but for the pull-down's
// hidden title. Drawn, the pictures show on the bar.
TEST(MetalPullDowns, SizesPicturesAndMenus)
{
    namespace X = WTKPopUpButtonMetalExtensions;
    // The two small pull-downs of the bars: one picture pressed or not, on
    // the small textured bezel, without the pop-up's own arrow.
    const struct
    {
        std::unique_ptr<WTKPopUpButton> button;
        const char *picture;
    } small[] = {{X::actionsMetalButton(), "ActionsMetal"}, {X::addMetalWithMenuButton(), "AddWithArrowMetal"}};
    for (const auto &c : small) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(c.button->size(), QSize(26, 20));
        EXPECT_TRUE(c.button->pullsDown());
        EXPECT_FALSE(c.button->localImage().isNull());
        EXPECT_EQ(c.button->localImage(), WABMetalArtwork::image(QString::fromLatin1(c.picture)));
        EXPECT_EQ(c.button->localAlternateImage(), c.button->localImage());
        EXPECT_TRUE(c.button->disabledImage().isNull());
        EXPECT_TRUE(c.button->cell().metalBackground());
        EXPECT_EQ(c.button->cell().bezelStyle(), WTKPopUpButtonCell::BezelStyle::TexturedRounded);
        EXPECT_FALSE(c.button->cell().showsArrow());
        EXPECT_EQ(c.button->cell().controlSize(), WTKControlSize::Small);
        EXPECT_EQ(c.button->menu()->actions().size(), 1);
    }
    const auto add = X::addMetalWithMenuButton();

    const auto large = X::addMenuMetalWithMenuButton();
    EXPECT_EQ(large->size(), QSize(31, 23));
    const struct
    {
        QImage image;
        const char *name;
    } pictures[] = {{large->localImage(), "AddMenuWithArrowMetal"},
                    {large->localAlternateImage(), "AddMenuWithArrowDown"},
                    {large->disabledImage(), "AddMenuWithArrowDisabled"}};
    for (const auto &p : pictures) {
        EXPECT_FALSE(p.image.isNull()) << p.name;
        EXPECT_EQ(p.image.size(), QSize(31, 23)) << p.name;
        EXPECT_EQ(p.image, WABMetalArtwork::image(QString::fromLatin1(p.name))) << p.name;
    }
    EXPECT_NE(large->localImage(), large->localAlternateImage());
    EXPECT_NE(large->localImage(), large->disabledImage());

    QList<QImage> sheet;
    for (WTKPopUpButton *button : {X::actionsMetalButton().release(), add.get(), large.get()}) {
        const QImage drawn = galleryGrab(*button);
        int ink = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                ink += qGray(drawn.pixel(x, y)) < 180 ? 1 : 0; // drawn at 0.6 while inactive
        EXPECT_GT(ink, 8) << button->width();
        sheet << drawn.scaled(drawn.size() * 2);
        if (button != add.get() && button != large.get())
            delete button;
    }
    large->setEnabled(false);
    sheet << galleryGrab(*large).scaled(QSize(62, 46));
    saveGalleryImage(QStringLiteral("browserbase-metal-pulldowns"), galleryRow(sheet));
}

} // namespace
