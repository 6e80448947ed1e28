#include "WFKColorAdditions.h"

#include <gtest/gtest.h>

using namespace WFKColorAdditions;

namespace {

struct ReadCase {
    const char *code;
    bool valid;
    int r, g, b, a;
};

TEST(ColorAdditions, ReadsHexadecimalCodes)
{
    const ReadCase cases[] = {
        {"#FF8000", true, 255, 128, 0, 255},
        {"ff8000", true, 255, 128, 0, 255},
        {"FF8000zz", true, 255, 128, 0, 255}, // text after the digits is ignored
        {"#Ff8000", true, 255, 128, 0, 255},
        {"  FF8000", true, 255, 128, 0, 255}, // leading white space is skipped
        {"# ff8000", true, 255, 128, 0, 255},
        {"FF800080", true, 255, 128, 0, 128},
        {"#E5063D", true, 229, 6, 61, 255},
        {"#00000000", true, 0, 0, 0, 0},
        {"#FFF", false, 0, 0, 0, 0},
        {"#FF80001", false, 0, 0, 0, 0},
        {"FF800080A", false, 0, 0, 0, 0},
        {"#FF 8000", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
        {"#", false, 0, 0, 0, 0},
        {"##FF8000", false, 0, 0, 0, 0},
        {"zzFF8000", false, 0, 0, 0, 0},
        {"orange", false, 0, 0, 0, 0},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.code);
        const QColor color = colorWithHexadecimalCode(QString::fromLatin1(c.code));
        ASSERT_EQ(color.isValid(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(color.red(), c.r);
        EXPECT_EQ(color.green(), c.g);
        EXPECT_EQ(color.blue(), c.b);
        EXPECT_EQ(color.alpha(), c.a);
    }
}

TEST(ColorAdditions, CodesRoundTripInUpperCase)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"#E5063D", "#E5063D"}, {"#000000", "#000000"}, {"#FFFFFF", "#FFFFFF"},
        {"#0A0B0C", "#0A0B0C"}, {"#7f7f7f", "#7F7F7F"}, {"abcdef", "#ABCDEF"},
        {"#01020300", "#010203"}, // alpha is read but never written
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(hexadecimalCode(colorWithHexadecimalCode(QString::fromLatin1(c.in))),
                  QString::fromLatin1(c.out));
    }
}

TEST(ColorAdditions, WritesTruncatedComponents)
{
    // 0.5 × 255 = 127.5 is truncated to 7F, not rounded to 80.
    EXPECT_EQ(hexadecimalCode(QColor::fromRgbF(0.5f, 0.999f, 0.0039f)), QStringLiteral("#7FFE00"));
    // Whole steps of 1/255 stay exact.
    for (int v : {1, 6, 61, 128, 229, 254}) {
        SCOPED_TRACE(v);
        const QColor c = QColor::fromRgbF(float(v / 255.0), 0, 0);
        EXPECT_EQ(hexadecimalCode(c).mid(1, 2).toInt(nullptr, 16), v);
    }
    EXPECT_EQ(hexadecimalCode(QColor::fromHsv(0, 255, 255)), QStringLiteral("#FF0000"));
    EXPECT_EQ(hexadecimalCode(QColor()), QStringLiteral("#000000"));
}

TEST(ColorAdditions, NamedColoursHaveTheirComponentsAndAreShared)
{
    const struct {
        const char *name;
        const QColor &(*accessor)();
        const char *code;
        int alpha;
    } cases[] = {
        {"mailLikeBackgroundColor", mailLikeBackgroundColor, "#D6DDE5", 255},
        {"mailInactiveLikeBackgroundColor", mailInactiveLikeBackgroundColor, "#E8E8E8", 255},
        {"darkRedColor", darkRedColor, "#E5063D", 255},
        {"alternateRowBlueColor", alternateRowBlueColor, "#EDF3FE", 255},
        {"mailLikeBulleColor", mailLikeBulleColor, "#8096BF", 255},
        {"groupLightTextColor", groupLightTextColor, "#818C9B", 255},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hexadecimalCode(c.accessor()), QString::fromLatin1(c.code));
        EXPECT_EQ(c.accessor().alpha(), c.alpha);
        EXPECT_EQ(&c.accessor(), &c.accessor());
    }

    const struct {
        const char *name;
        const QColor &(*accessor)();
        float r, g, b;
    } fractions[] = {
        {"darkGreenColor", darkGreenColor, 0, 0.361f, 0},
        {"mediumGreenColor", mediumGreenColor, 0.373f, 0.651f, 0.239f},
        {"itunesLikeBulleColor", itunesLikeBulleColor, 0.322f, 0.373f, 0.455f},
        {"dropBlueColor", dropBlueColor, 0, 0.314f, 0.847f},
        {"dropBackgroundBlueColor", dropBackgroundBlueColor, 0.714f, 0.804f, 0.937f},
        {"groupTextColor", groupTextColor, 0.314f, 0.365f, 0.455f},
        // highlighted toward white by 0.02, shadowed toward black by 0.03
        {"lighterNotFirstResponder", lighterNotFirstResponderBlueGradientColor,
         0.631f + 0.369f * 0.02f, 0.69f + 0.31f * 0.02f, 0.812f + 0.188f * 0.02f},
        {"darkerNotFirstResponder", darkerNotFirstResponderBlueGradientColor,
         0.443f * 0.97f, 0.522f * 0.97f, 0.671f * 0.97f},
    };
    for (const auto &c : fractions) {
        SCOPED_TRACE(c.name);
        const QColor color = c.accessor().toRgb();
        EXPECT_NEAR(color.redF(), c.r, 1e-4);
        EXPECT_NEAR(color.greenF(), c.g, 1e-4);
        EXPECT_NEAR(color.blueF(), c.b, 1e-4);
        EXPECT_EQ(color.alpha(), 255);
    }

    const QList<QColor> &rows = hudAlternatingRowBackgroundColors();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(hexadecimalCode(rows[0]), QStringLiteral("#141414"));
    EXPECT_NEAR(rows[0].alphaF(), 0.8, 0.003);
    EXPECT_NEAR(rows[1].alphaF(), 0.83, 0.003);
}

TEST(ColorAdditions, GradientBluesShiftSaturationAndBrightnessOfTheSameHue)
{
    const QColor base = QColor::fromRgb(56, 117, 215).toHsv();
    const QColor lighter = lighterBlueGradientColor().toHsv();
    const QColor darker = darkerBlueGradientColor().toHsv();
    EXPECT_NEAR(lighter.hsvHueF(), base.hsvHueF(), 1e-3);
    EXPECT_NEAR(darker.hsvHueF(), base.hsvHueF(), 1e-3);
    EXPECT_NEAR(lighter.hsvSaturationF(), base.hsvSaturationF() - 0.12, 1e-3);
    EXPECT_FLOAT_EQ(lighter.valueF(), 1.0f); // 0.843 + 0.3 is capped at 1
    EXPECT_NEAR(darker.hsvSaturationF(), base.hsvSaturationF() + 0.12, 1e-3);
    EXPECT_NEAR(darker.valueF(), base.valueF() - 0.045, 1e-3);
}

TEST(ColorAdditions, HighlightAndShadowKeepAlpha)
{
    const QColor c = QColor::fromRgbF(0.2f, 0.4f, 1.0f, 0.5f);
    const QColor light = highlightWithLevel(c, 0.5);
    EXPECT_NEAR(light.redF(), 0.6, 1e-4);
    EXPECT_NEAR(light.blueF(), 1.0, 1e-4);
    EXPECT_NEAR(light.alphaF(), 0.5, 1e-4);
    const QColor dark = shadowWithLevel(c, 0.5);
    EXPECT_NEAR(dark.greenF(), 0.2, 1e-4);
    EXPECT_NEAR(dark.alphaF(), 0.5, 1e-4);
}

} // namespace
