#include "WEKText.h"

#include "WEKTextLayout.h"

#include <QFontMetricsF>
#include <QPainter>

namespace WEKText {

namespace {
const QString kSansFamily = QStringLiteral("Liberation Sans");
}

QFont layoutFont(const QFont &font)
{
    QFont out(font);
    out.setHintingPreference(QFont::PreferNoHinting);
    return out;
}

QFont printFont(const QString &name, int size)
{
    QFont font(kSansFamily);
    font.setPixelSize(std::max(1, size));
    font.setBold(name.contains(QLatin1String("Bold")));
    font.setItalic(name.contains(QLatin1String("Oblique")) || name.contains(QLatin1String("Italic")));
    return layoutFont(font);
}

QFont systemFont(int size) { return printFont(QStringLiteral("Helvetica"), size); }
QFont boldSystemFont(int size) { return printFont(QStringLiteral("Helvetica-Bold"), size); }

qreal heightForWidth(const QString &text, const QFont &font, qreal width)
{
    return WEKTextLayout(text, font, width).height();
}

namespace {

// Whether the text stays on one line and every character of it is in the
// font itself: only then is a laid-out line as high as the font's metrics
// say (a fallback font can make the line taller).
bool isOneLineInFont(const QString &text, const QFont &font)
{
    // Without merging the metrics answer for the font alone, not for the
    // fallbacks a layout would take glyphs from.
    QFont alone(font);
    alone.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetricsF metrics(alone);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
        char32_t ucs4 = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ucs4 = QChar::surrogateToUcs4(c, text.at(++i));
        if (!metrics.inFontUcs4(ucs4))
            return false;
    }
    return true;
}

// The height QTextLine gives one line of the font, leading included: it
// rounds the line up to a whole unit.
qreal lineHeight(const QFontMetricsF &metrics)
{
    return std::ceil(metrics.ascent() + metrics.descent() + std::max<qreal>(metrics.leading(), 0));
}

} // namespace

QSizeF size(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    const QFont laidOut = layoutFont(font);
    const QFontMetricsF metrics(laidOut);
    if (isOneLineInFont(text, laidOut))
        return QSizeF(std::ceil(metrics.horizontalAdvance(text)), lineHeight(metrics));
    const WEKTextLayout layout(text, font, 1e6);
    qreal widest = 0;
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return QSizeF(std::ceil(widest), layout.height());
}

qreal height(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return 0;
    const QFont laidOut = layoutFont(font);
    if (isOneLineInFont(text, laidOut))
        return lineHeight(QFontMetricsF(laidOut));
    return WEKTextLayout(text, font, 1e6).height();
}

void drawInRect(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                const QColor &color, int alignment)
{
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    WEKTextLayout(text, font, rect.width(), alignment).draw(painter, rect.topLeft(), color, rect.height());
}

} // namespace WEKText
