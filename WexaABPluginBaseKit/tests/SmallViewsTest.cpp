#include "HUDCornerView.h"
#include "WABBombedBox.h"
#include "WABContainerLayout.h"
#include "WABHideDetailsButton.h"
#include "WABImportView.h"
#include "WTKTableHeaderCell.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Painting.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(ImportView, BarAlongTheBottomContentAboveOnlyWhenTallerThanTheBar)
{
    struct Case
    {
        QSize size;
        std::optional<WABContainerLayout::ImportFrames> frames;
    } cases[] = {
        {{300, 32}, std::nullopt},
        {{300, 10}, std::nullopt},
        {{300, 33}, WABContainerLayout::ImportFrames{QRect(0, 1, 300, 32), QRect(0, 0, 300, 1)}},
        {{200, 240}, WABContainerLayout::ImportFrames{QRect(0, 208, 200, 32), QRect(0, 0, 200, 208)}},
    };
    for (const Case &c : cases) {
        const auto frames = WABContainerLayout::importFrames(c.size);
        ASSERT_EQ(frames.has_value(), c.frames.has_value()) << c.size.height();
        if (frames) {
            EXPECT_EQ(frames->bar, c.frames->bar);
            EXPECT_EQ(frames->content, c.frames->content);
        }
    }

    WABImportView view;
    auto *bar = new QWidget(&view);
    auto *content = new QWidget(&view);
    bar->setGeometry(5, 5, 10, 10);
    content->setGeometry(20, 5, 10, 10);
    view.resize(300, 30);
    view.layoutViews();
    EXPECT_EQ(bar->geometry(), QRect(5, 5, 10, 10)) << "a low view keeps its views";
    view.resize(300, 200);
    view.layoutViews();
    EXPECT_EQ(bar->geometry(), QRect(0, 168, 300, 32));
    EXPECT_EQ(content->geometry(), QRect(0, 0, 300, 168));
}

class LookingBombedBox : public WABBombedBox
{
public:
    bool active = true;

protected:
    bool windowLooksActive() const override { return active; }
};

TEST(BombedBox, DarkBackgroundOnlyInAnActiveWindow)
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::magenta);
    window.setPalette(palette);
    auto *box = new LookingBombedBox;
    box->setParent(&window);
    box->setGeometry(0, 0, 120, 40);
    window.resize(120, 40);

    const QImage active = galleryGrab(window);
    EXPECT_EQ(active.pixelColor(60, 0), platform::namedDarkGray());
    EXPECT_EQ(active.pixelColor(60, 1), QColor(224, 224, 224));
    EXPECT_NEAR(qGray(active.pixel(60, 39)), 151, 2);
    EXPECT_GT(qGray(active.pixel(60, 3)), qGray(active.pixel(60, 39))) << "lighter at the top";

    box->active = false;
    const QImage inactive = galleryGrab(window);
    EXPECT_EQ(inactive.pixelColor(60, 20), QColor(Qt::magenta)) << "the window's own background shows";
    saveGalleryImage(QStringLiteral("bombed-box"), galleryRow({active, inactive}));
}

// The details toggle of a list's title row draws its picture for the title
// row's palette: light in a light palette, turned over in a dark one, and
// back when the palette changes again.
TEST(HideDetailsButton, ItsPictureFollowsThePalette)
{
    QWidget row;
    QToolButton *button = WABHideDetailsButton::make(&row);
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    const auto middle = [&] { return button->grab().toImage().pixelColor(8, 8).lightness(); };
    EXPECT_GT(middle(), 200);
    const QPalette dark = galleryDarkPalette(row.palette());
    row.setPalette(dark);
    EXPECT_LT(middle(), 60);
    row.setPalette(QPalette());
    EXPECT_GT(middle(), 200);
}

TEST(HUDCornerView, DarkAndDeafToClicks)
{
    QWidget window;
    auto *corner = new HUDCornerView(&window);
    corner->setGeometry(0, 0, 16, 22);
    window.resize(16, 22);
    int pressesSeen = 0;
    struct Counter : QObject
    {
        int *count;
        explicit Counter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            *count += event->type() == QEvent::MouseButtonPress;
            return false;
        }
    } counter(&pressesSeen);
    window.installEventFilter(&counter);
    QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(pressesSeen, 0) << "the click does not reach the table under the corner";

    const QImage image = galleryGrab(*corner);
    EXPECT_LT(qGray(image.pixel(8, 11)), 100) << "the dark HUD strip";
    EXPECT_TRUE(corner->cell()->title().isEmpty());
    saveGalleryImage(QStringLiteral("hud-corner"), image);
}

} // namespace
