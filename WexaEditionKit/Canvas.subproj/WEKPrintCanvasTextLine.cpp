#include "WEKPrintCanvasTextLine.h"

#include "WEKPrintCanvasDebug_p.h"
#include "WEKTextLayout.h"
#include "WTKImage.h"

#include <QHash>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// One badge image per colour for the whole process: a printer stores an
// image once however often the same image is drawn, but a new image each
// time (a printout of thousands of lines) is embedded and compressed anew.
QImage badgeImage(const QColor &color)
{
    static std::mutex lock;
    static QHash<QRgb, QImage> made;
    const std::lock_guard guard(lock);
    auto found = made.constFind(color.rgba());
    if (found == made.constEnd())
        found = made.insert(color.rgba(), WTKImage::largeImageWithColor(color));
    return *found;
}

// Spaces alone (the gap between a label and its value, a spacer line)
// leave no ink unless the font draws lines of its own: nothing to draw.
bool leavesNoInk(const QString &text, const QFont &font)
{
    if (font.underline() || font.overline() || font.strikeOut())
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

} // namespace

WEKPrintCanvasTextLine::WEKPrintCanvasTextLine(const QString &string, const QFont &font, const QColor &color)
    : m_displayString(string), m_displayFont(font), m_displayColor(color)
{
}

WEKPrintCanvasTextLine::WEKPrintCanvasTextLine(const QString &string, const QFont &font, const QColor &color,
                                               const QColor &categoryColor)
    : WEKPrintCanvasTextLine(string, font, color)
{
    m_categoryColor = categoryColor;
}

WEKPrintCanvasTextLine::~WEKPrintCanvasTextLine() = default;

WEKPrintCanvasTextLinePtr WEKPrintCanvasTextLine::textLineWithString(const QString &string, const QFont &font,
                                                                      const QColor &color)
{
    return textLineWithString(string, font, color, QColor(), 0);
}

WEKPrintCanvasTextLinePtr WEKPrintCanvasTextLine::textLineWithString(const QString &string, const QFont &font,
                                                                      const QColor &color,
                                                                      const QColor &categoryColor,
                                                                      quint64 textAlignment)
{
    auto line = std::make_shared<WEKPrintCanvasTextLine>(string, font, color, categoryColor);
    line->setTextAlignment(textAlignment);
    return line;
}

void WEKPrintCanvasTextLine::setTextAlignment(quint64 alignment)
{
    m_lineTextAlignment = alignment;
    m_layout.reset();
}

int WEKPrintCanvasTextLine::paragraphStyle() const
{
    return (m_lineTextAlignment == 1 || m_lineTextAlignment == 2) ? int(m_lineTextAlignment) : 0;
}

void WEKPrintCanvasTextLine::setDisplayString(const QString &string)
{
    m_displayString = string;
    m_layout.reset();
}

void WEKPrintCanvasTextLine::setDisplayFont(const QFont &font)
{
    m_displayFont = font;
    m_layout.reset();
}

void WEKPrintCanvasTextLine::setCategoryColor(const QColor &color)
{
    m_categoryColor = color;
    m_layout.reset();
}

qreal WEKPrintCanvasTextLine::textWidth() const
{
    return m_categoryColor.isValid() ? std::max<qreal>(m_width - badgeIndent, 0) : m_width;
}

void WEKPrintCanvasTextLine::setWidth(qreal width)
{
    if (width != m_width)
        m_layout.reset();
    WEKPrintCanvasLine::setWidth(width);
}

const WEKTextLayout &WEKPrintCanvasTextLine::layout() const
{
    if (!m_layout)
        m_layout = std::make_unique<WEKTextLayout>(m_displayString, m_displayFont, textWidth(), paragraphStyle());
    return *m_layout;
}

void WEKPrintCanvasTextLine::processCalculations()
{
    // Measured at the width the text is drawn in, so a badge never pushes a
    // last wrapped line out of the line's height.
    m_height = m_displayString.isEmpty() ? 0 : layout().height();
}

void WEKPrintCanvasTextLine::drawDebugBox(QPainter &painter, const QPointF &point) const
{
    if (!WEKPrintCanvasDebug::enabled())
        return;
    const qreal x = point.x(), y = point.y(), w = m_width, h = m_height;
    painter.save();
    for (const QRectF &r : {QRectF(x + 1, y + 1, 1, h - 2), QRectF(x + 1, y + 1, w - 2, 1),
                            QRectF(x + w - 1, y + 1, 1, h - 2), QRectF(x + 1, y + h - 1, w - 2, 1)})
        painter.fillRect(r, Qt::blue);
    painter.restore();
}

void WEKPrintCanvasTextLine::drawCanvasAtPoint(QPainter &painter, const QPointF &point) const
{
    const qreal x = point.x(), y = point.y(), w = m_width, h = m_height;
    drawDebugBox(painter, point);
    qreal textX = x;
    if (m_categoryColor.isValid()) {
        // The badge's bottom-left corner sits 3 points above the line's foot.
        const QImage badge = badgeImage(m_categoryColor);
        painter.drawImage(QPointF(std::floor(x), std::floor(y) + h - 3.0 - badge.deviceIndependentSize().height()), badge);
        textX = x + badgeIndent;
    }
    if (!leavesNoInk(m_displayString, m_displayFont))
        layout().draw(painter, QPointF(textX, y), m_displayColor, h);
    if (m_drawTopLine)
        painter.fillRect(QRectF(x, y, w, 1.0), m_displayColor);
    if (m_drawBottomLine)
        painter.fillRect(QRectF(x, y + h - 1.0, w, 1.0), m_displayColor);
}

QString WEKPrintCanvasTextLine::verboseDescription() const
{
    return QStringLiteral("TEXT  : %1\nwidth %2 height %3")
        .arg(m_displayString, QString::asprintf("%f", m_width), QString::asprintf("%f", m_height));
}

QList<WEKPrintCanvasTextLinePtr> WEKPrintCanvasTextLine::cutWithHeight(qreal height, bool force) const
{
    const QString space = QStringLiteral(" ");
    if (!m_displayString.contains(space)) {
        auto first = std::make_shared<WEKPrintCanvasTextLine>(force ? m_displayString : QString(), m_displayFont,
                                                              m_displayColor);
        auto second = std::make_shared<WEKPrintCanvasTextLine>(force ? QString() : m_displayString,
                                                               m_displayFont, m_displayColor);
        (force ? first : second)->setTextAlignment(m_lineTextAlignment);
        return {first, second};
    }
    const QStringList words = m_displayString.split(space);
    // The pieces are measured at the width they will wrap in: the line's
    // own width, as they carry no badge. More words never take less height,
    // so the number of words that fit is found by halving: a few
    // measurements instead of one per word.
    const qreal width = m_width;
    auto fits = [&](qsizetype count) {
        return WEKTextLayout(QStringList(words.mid(0, count)).join(space), m_displayFont, width).height() <= height;
    };
    qsizetype low = force ? 1 : 0, high = words.size(); // low words fit (or are forced)
    if (!force && !fits(1))
        high = 0;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    QString firstText, secondText;
    for (qsizetype i = 0; i < words.size(); ++i)
        (i < low ? firstText : secondText) += words[i] + space;
    auto first = std::make_shared<WEKPrintCanvasTextLine>(firstText, m_displayFont, m_displayColor);
    auto second = std::make_shared<WEKPrintCanvasTextLine>(secondText, m_displayFont, m_displayColor);
    first->setTextAlignment(m_lineTextAlignment);
    second->setTextAlignment(m_lineTextAlignment);
    return {first, second};
}
