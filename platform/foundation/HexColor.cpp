#include "platform/foundation/HexColor.h"

#include <QRgba64>

namespace platform {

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
        bytes[i] = hexDigitValue(code.at(start + 2 * i)) * 16 + hexDigitValue(code.at(start + 2 * i + 1));
    }
    return QColor::fromRgb(bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace platform
