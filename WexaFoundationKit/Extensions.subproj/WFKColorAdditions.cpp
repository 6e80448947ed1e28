#include "WFKColorAdditions.h"

#include "platform/foundation/HexColor.h"

#include <algorithm>

namespace WFKColorAdditions {

namespace {

QColor rgb255(int r, int g, int b, qreal alpha = 1.0)
{
    QColor c = QColor::fromRgb(r, g, b);
    c.setAlphaF(float(alpha));
    return c;
}

QColor rgbF(qreal r, qreal g, qreal b, qreal alpha = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(alpha));
}

// The blue both gradient colours derive from.
QColor baseGradientBlue()
{
    return rgb255(56, 117, 215);
}

} // namespace

QString hexadecimalCode(const QColor &color)
{
    return platform::hexadecimalCode(color);
}

QColor colorWithHexadecimalCode(QStringView code)
{
    return platform::colorWithHexadecimalCode(code);
}

QColor highlightWithLevel(const QColor &color, qreal level)
{
    const QColor c = color.toRgb();
    auto blend = [level](float v) { return float(v + (1.0 - v) * level); };
    return QColor::fromRgbF(blend(c.redF()), blend(c.greenF()), blend(c.blueF()), c.alphaF());
}

QColor shadowWithLevel(const QColor &color, qreal level)
{
    const QColor c = color.toRgb();
    auto blend = [level](float v) { return float(v * (1.0 - level)); };
    return QColor::fromRgbF(blend(c.redF()), blend(c.greenF()), blend(c.blueF()), c.alphaF());
}

qreal whiteComponent(const QColor &color)
{
    const QColor c = color.toRgb();
    return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
}

const QColor &mailLikeBackgroundColor()
{
    static const QColor c = rgb255(214, 221, 229);
    return c;
}

const QColor &mailInactiveLikeBackgroundColor()
{
    static const QColor c = rgb255(232, 232, 232);
    return c;
}

const QColor &lighterBlueGradientColor()
{
    static const QColor c = [] {
        const QColor base = baseGradientBlue().toHsv();
        return QColor::fromHsvF(base.hsvHueF(),
                                std::max(0.0f, base.hsvSaturationF() - 0.12f),
                                std::min(1.0f, base.valueF() + 0.3f),
                                base.alphaF());
    }();
    return c;
}

const QColor &darkerBlueGradientColor()
{
    static const QColor c = [] {
        const QColor base = baseGradientBlue().toHsv();
        const float s = base.hsvSaturationF();
        return QColor::fromHsvF(base.hsvHueF(),
                                s > 0.04f ? std::min(1.0f, s + 0.12f) : 0.0f,
                                std::max(0.0f, base.valueF() - 0.045f),
                                base.alphaF());
    }();
    return c;
}

const QColor &darkRedColor()
{
    static const QColor c = colorWithHexadecimalCode(u"#E5063D");
    return c;
}

const QColor &darkGreenColor()
{
    static const QColor c = rgbF(0, 0.361, 0);
    return c;
}

const QColor &mediumGreenColor()
{
    static const QColor c = rgbF(0.373, 0.651, 0.239);
    return c;
}

const QColor &lighterNotFirstResponderBlueGradientColor()
{
    static const QColor c = highlightWithLevel(rgbF(0.631, 0.69, 0.812), 0.02);
    return c;
}

const QColor &darkerNotFirstResponderBlueGradientColor()
{
    static const QColor c = shadowWithLevel(rgbF(0.443, 0.522, 0.671), 0.03);
    return c;
}

const QColor &alternateRowBlueColor()
{
    static const QColor c = rgb255(237, 243, 254);
    return c;
}

const QColor &mailLikeBulleColor()
{
    static const QColor c = rgb255(128, 150, 191);
    return c;
}

const QColor &itunesLikeBulleColor()
{
    static const QColor c = rgbF(0.322, 0.373, 0.455);
    return c;
}

const QColor &dropBlueColor()
{
    static const QColor c = rgbF(0, 0.314, 0.847);
    return c;
}

const QColor &dropBackgroundBlueColor()
{
    static const QColor c = rgbF(0.714, 0.804, 0.937);
    return c;
}

const QColor &groupTextColor()
{
    static const QColor c = rgbF(0.314, 0.365, 0.455);
    return c;
}

const QColor &groupLightTextColor()
{
    static const QColor c = rgb255(129, 140, 155);
    return c;
}

const QList<QColor> &hudAlternatingRowBackgroundColors()
{
    static const QList<QColor> colors{rgb255(20, 20, 20, 0.8), rgb255(20, 20, 20, 0.83)};
    return colors;
}

} // namespace WFKColorAdditions
