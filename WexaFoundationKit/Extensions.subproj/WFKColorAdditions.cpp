#include "WFKColorAdditions.h"

#include <QRgba64>

#include <algorithm>

namespace WFKColorAdditions {

namespace {

// A 16-bit component as a byte, truncated toward zero. Working on the
// integer value keeps whole steps of 1/255 exact (229/255 gives 229, not 228).
int truncatedByte(quint16 component)
{
    return int(quint32(component) * 255u / 65535u);
}

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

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
    if (!color.isValid())
        return QStringLiteral("#000000");
    const QRgba64 rgba = color.toRgb().rgba64();
    return QStringLiteral("#%1%2%3")
        .arg(truncatedByte(rgba.red()), 2, 16, QLatin1Char('0'))
        .arg(truncatedByte(rgba.green()), 2, 16, QLatin1Char('0'))
        .arg(truncatedByte(rgba.blue()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QColor colorWithHexadecimalCode(QStringView code)
{
    if (code.startsWith(u'#'))
        code = code.mid(1);
    qsizetype start = 0;
    while (start < code.size() && code.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < code.size() && hexDigitValue(code.at(end)) >= 0)
        ++end;
    const qsizetype digits = end - start;
    if (digits != 6 && digits != 8)
        return {};

    int bytes[4] = {0, 0, 0, 255};
    for (qsizetype i = 0; i < digits / 2; ++i) {
        bytes[i] = hexDigitValue(code.at(start + 2 * i)) * 16
                   + hexDigitValue(code.at(start + 2 * i + 1));
    }
    return QColor::fromRgb(bytes[0], bytes[1], bytes[2], bytes[3]);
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
