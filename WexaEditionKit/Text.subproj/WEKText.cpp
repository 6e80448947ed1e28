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

QSizeF size(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    const QFontMetricsF metrics(layoutFont(font));
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        // One line: the height of a laid-out line without building a layout.
        return QSizeF(std::ceil(metrics.horizontalAdvance(text)),
                      metrics.ascent() + metrics.descent() + std::max<qreal>(metrics.leading(), 0));
    }
    const WEKTextLayout layout(text, font, 1e6);
    qreal widest = 0;
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return QSizeF(std::ceil(widest), layout.height());
}

void drawInRect(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                const QColor &color, int alignment)
{
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    WEKTextLayout(text, font, rect.width(), alignment).draw(painter, rect.topLeft(), color, rect.height());
}

} // namespace WEKText
