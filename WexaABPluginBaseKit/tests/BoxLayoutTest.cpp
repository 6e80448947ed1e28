#include "WABBoxLayout.h"
#include "WABHBox.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Painting.h"

#include <QPalette>

#include <gtest/gtest.h>

using WABBoxLayout::Item;

namespace {

TEST(BoxLayout, HBoxTable)
{
    // Only the stretching field: x 6, width W - 14. The field runs to
    // W - x - 10 wide from x + 2.
    EXPECT_EQ(WABBoxLayout::hboxFrames({{QRect(0, 3, 50, 20)}}, 300), QList<QRect>({QRect(6, 3, 286, 20)}));
    // Two buttons and a field; then the first button hidden.
    const QList<Item> items = {{QRect(0, 2, 23, 20)}, {QRect(0, 2, 27, 20)}, {QRect(0, 1, 80, 22)}};
    EXPECT_EQ(WABBoxLayout::hboxFrames(items, 300),
              QList<QRect>({QRect(8, 2, 23, 20), QRect(35, 2, 27, 20), QRect(64, 1, 228, 22)}));
    QList<Item> hidden = items;
    hidden[0].hidden = true;
    hidden[0].frame = QRect(100, 2, 23, 20);
    EXPECT_EQ(WABBoxLayout::hboxFrames(hidden, 300),
              QList<QRect>({QRect(100, 2, 23, 20), QRect(8, 2, 27, 20), QRect(37, 1, 255, 22)}));
}

TEST(BoxLayout, SuperHBoxTable)
{
    const QList<Item> items = {{QRect(0, 2, 23, 20), true}, {QRect(0, 1, 80, 22)}, {QRect(0, 2, 30, 20)}};
    // A hidden leading view still takes its room; the last sits after the
    // stretching one and ends 10 points from the right.
    EXPECT_EQ(WABBoxLayout::superHBoxFrames(items, 300),
              QList<QRect>({QRect(8, 2, 23, 20), QRect(33, 1, 227, 22), QRect(260, 1, 30, 20)}));
    QList<Item> lastHidden = items;
    lastHidden[2].hidden = true;
    EXPECT_EQ(WABBoxLayout::superHBoxFrames(lastHidden, 300),
              QList<QRect>({QRect(8, 2, 23, 20), QRect(33, 1, 259, 22), QRect(0, 2, 30, 20)}));
    // Fewer than two views: nothing stretches and nothing fails.
    EXPECT_EQ(WABBoxLayout::superHBoxFrames({{QRect(5, 5, 10, 10)}}, 300), QList<QRect>({QRect(5, 5, 10, 10)}));
    EXPECT_TRUE(WABBoxLayout::superHBoxFrames({}, 300).isEmpty());
}

TEST(BoxLayout, BarsLayOutTheirChildViews)
{
    WABSuperHBox bar;
    bar.resize(300, 26);
    auto *field = new QWidget(&bar);
    field->setGeometry(0, 2, 80, 22);
    bar.layoutViews(); // one view: left alone
    EXPECT_EQ(field->geometry(), QRect(0, 2, 80, 22));
    auto *button = new QWidget(&bar);
    button->setGeometry(0, 3, 30, 20);
    bar.layoutViews();
    EXPECT_EQ(field->geometry(), QRect(6, 2, 254, 22));
    EXPECT_EQ(button->geometry(), QRect(260, 2, 30, 20));
}

// A plain bar with a button added after its status field: the button keeps
// its size at the right end once it is the trailing view (else it took the
// stretch and the field kept a sliver), and the field's right-aligned text
// stops short of it instead of touching it.
TEST(BoxLayout, ATrailingButtonKeepsItsSizeAndTheFieldStretches)
{
    WABHBox bar;
    bar.resize(300, 26);
    auto *add = new QWidget(&bar);
    add->setGeometry(0, 2, 23, 20);
    auto *field = new QWidget(&bar);
    field->setGeometry(0, 1, 80, 20);
    auto *button = new QWidget(&bar);
    button->setGeometry(0, 2, 26, 20);
    bar.setTrailingView(button);
    EXPECT_EQ(button->size(), QSize(26, 20));
    EXPECT_EQ(button->geometry().right() + 1, 300 - 10);
    EXPECT_EQ(field->geometry().left(), add->geometry().right() + 1 + 2);
    EXPECT_GE(button->geometry().left() - (field->geometry().right() + 1), 4)
        << "the field's right-aligned text would touch the button";
    // Hidden, the button leaves the field its room.
    button->hide();
    bar.layoutViews();
    EXPECT_EQ(field->geometry().right() + 1, 300 - 8);
}

// A bar whose window looks active or not, as the test says.
template <typename Bar>
class LookingBar : public Bar
{
public:
    bool active = true;

protected:
    bool windowLooksActive() const override { return active; }
};

struct BarBackground {
    QImage active;
    QImage inactive;
    QImage withoutBackground;
};

// The bar over a magenta window, 120 by 24: painted in an active window,
// in an inactive one, and active with its background switched off.
template <typename Bar>
BarBackground paintBar()
{
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::magenta);
    window.setPalette(palette);
    auto *bar = new LookingBar<Bar>;
    bar->setParent(&window);
    bar->setGeometry(0, 0, 120, 24);
    bar->setDrawBackground(true);
    window.resize(120, 24);
    BarBackground result;
    result.active = galleryGrab(window);
    bar->active = false;
    result.inactive = galleryGrab(window);
    bar->active = true;
    bar->setDrawBackground(false);
    result.withoutBackground = galleryGrab(window);
    return result;
}

TEST(BoxBackground, EachBarPaintsItsOwnGradientOnlyWhenAskedAndActive)
{
    const struct {
        const char *name;
        BarBackground images;
        QColor topRow;
        QColor secondRow; // invalid: part of the gradient
        int bottomGrey;
        int topGrey; // the gradient's grey just under the lines
    } cases[] = {
        {"light bar", paintBar<WABHBox>(), QColor(224, 224, 224), QColor(), 153, 185},
        {"other bar", paintBar<WABOtherHBox>(), platform::namedDarkGray(), QColor(224, 224, 224), 151, 195},
        {"super bar", paintBar<WABSuperHBox>(), QColor(224, 224, 224), QColor(), 151, 195},
    };
    for (const auto &c : cases) {
        const QImage &active = c.images.active;
        EXPECT_EQ(active.pixelColor(60, 0), c.topRow) << c.name;
        if (c.secondRow.isValid())
            EXPECT_EQ(active.pixelColor(60, 1), c.secondRow) << c.name;
        const int firstGradientRow = c.secondRow.isValid() ? 2 : 1;
        EXPECT_NEAR(qGray(active.pixel(60, 23)), c.bottomGrey, 3) << c.name << ": darker at the bottom";
        EXPECT_NEAR(qGray(active.pixel(60, firstGradientRow)), c.topGrey, 5) << c.name << ": lighter at the top";
        EXPECT_EQ(c.images.inactive.pixelColor(60, 12), QColor(Qt::magenta)) << c.name << ": inactive window";
        EXPECT_EQ(c.images.withoutBackground.pixelColor(60, 12), QColor(Qt::magenta)) << c.name << ": no background";
    }
    saveGalleryImage(QStringLiteral("box-bars"),
                     galleryRow({cases[0].images.active, cases[1].images.active, cases[2].images.active}));
}

} // namespace
