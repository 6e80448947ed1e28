#include "WEKTextLayout.h"

#include "WEKText.h"

#include <QPainter>
#include <QTextLine>
#include <QTextOption>

namespace {

// Left and right are the paper's sides; natural is the side the text's own
// script starts from (the right for Hebrew or Arabic).
Qt::Alignment qtAlignment(int alignment, const QString &text)
{
    switch (alignment) {
    case WEKText::Right: return Qt::AlignRight;
    case WEKText::Center: return Qt::AlignHCenter;
    case WEKText::Justified: return Qt::AlignJustify;
    case WEKText::Natural: return text.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    default: return Qt::AlignLeft;
    }
}

QString withLineSeparators(QString text)
{
    // QTextLayout breaks lines only at the Unicode line separator.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

} // namespace

WEKTextLayout::WEKTextLayout(const QString &text, const QFont &font, qreal width, int alignment)
    : m_layout(withLineSeparators(text), WEKText::layoutFont(font)), m_width(std::max<qreal>(width, 0))
{
    if (text.isEmpty())
        return;
    QTextOption option(qtAlignment(alignment, text));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    // The shaped glyphs are kept past endLayout(): a measured text is drawn
    // later, and without them drawing would shape every line again.
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(m_width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout.endLayout();
    m_height = y;
}

void WEKTextLayout::draw(QPainter &painter, const QPointF &topLeft, const QColor &color, qreal maxHeight) const
{
    if (m_height <= 0)
        return;
    painter.save();
    // Text wraps inside its width, so only a text taller than the room needs
    // a clip (a clip costs path operations on a printer).
    if (maxHeight >= 0 && m_height > maxHeight + 0.01)
        painter.setClipRect(QRectF(topLeft, QSizeF(std::max<qreal>(m_width, 1), maxHeight)), Qt::IntersectClip);
    painter.setPen(color);
    m_layout.draw(&painter, topLeft);
    painter.restore();
}
