#include "platform/ui/PaletteColors.h"

#include <QApplication>
#include <QListView>
#include <QPalette>

#include <gtest/gtest.h>

using namespace platform;

TEST(PaletteColors, ContrastIsTheRatioOfWcag)
{
    const struct
    {
        QColor a, b;
        qreal ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0xF2, 0xF2, 0xF2), QColor(0xCA, 0xCA, 0xCA), 1.45}, // the grey on grey that does not read
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},                 // the lightest grey that reads on white
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.02) << c.a.name().toStdString() << " " << c.b.name().toStdString();
        EXPECT_NEAR(contrastRatio(c.b, c.a), c.ratio, 0.02);
    }
}

TEST(PaletteColors, ABackgroundIsMadeReadableUnderItsText)
{
    const struct
    {
        QColor background, text;
    } cases[] = {
        {QColor(0xCA, 0xCA, 0xCA), QColor(0xF2, 0xF2, 0xF2)}, // light text: the band darkens
        {QColor(0x30, 0x8C, 0xC6), Qt::white},
        {QColor(0x40, 0x40, 0x40), QColor(0x20, 0x20, 0x20)}, // dark text: the band lightens
        {QColor(0x38, 0x75, 0xD7), Qt::white},
    };
    for (const auto &c : cases) {
        const QColor made = withContrast(c.background, c.text);
        EXPECT_GE(contrastRatio(made, c.text), 4.5) << c.background.name().toStdString();
        // The hue stays.
        if (c.background.saturation() > 40)
            EXPECT_NEAR(made.hsvHue(), c.background.hsvHue(), 6) << c.background.name().toStdString();
    }
    // A readable one is left as it is.
    EXPECT_EQ(withContrast(Qt::white, Qt::black), QColor(Qt::white));
}

TEST(PaletteColors, SourceListsFollowTheLightnessOfThePalette)
{
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark(QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    EXPECT_FALSE(isDarkPalette(light));
    EXPECT_TRUE(isDarkPalette(dark));
    EXPECT_EQ(sourceListBackground(light), QColor(231, 237, 246));
    EXPECT_LT(sourceListBackground(dark).lightness(), 70);

    QListView list;
    list.setPalette(dark);
    applySourceListLook(&list);
    EXPECT_EQ(list.palette().color(QPalette::Inactive, QPalette::Base), sourceListBackground(dark));
    EXPECT_GE(contrastRatio(list.palette().color(QPalette::Base), list.palette().color(QPalette::Text)), 4.5);
}

// The desktop turning dark while the program runs tints a source list again.
TEST(PaletteColors, ASourceListFollowsAPaletteChangedWhileItIsShown)
{
    const QPalette was = QApplication::palette();
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    QPalette dark(QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(light);
    QWidget window;
    QListView list(&window);
    applySourceListLook(&list);
    window.show();
    EXPECT_EQ(list.palette().color(QPalette::Active, QPalette::Base), sourceListBackground(light));

    QApplication::setPalette(dark);
    EXPECT_EQ(list.palette().color(QPalette::Active, QPalette::Base), sourceListBackground(dark));
    EXPECT_GE(contrastRatio(list.palette().color(QPalette::Base), list.palette().color(QPalette::Text)), 4.5);
    QApplication::setPalette(was);
}
