#include "WABKCardPage.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr qreal kLabelWidth = 80;
constexpr qreal kGap = 8;

// Label, gap and value widths of one half (two columns) or of the page.
qreal valueWidth(qreal width, bool twoColumns)
{
    return twoColumns ? std::floor(width) * 0.5 - 90 : width - 90;
}

qreal textHeight(const QFont &font, const QString &text, qreal width)
{
    if (text.isEmpty())
        return QFontMetricsF(font).height();
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max<qreal>(1, width), 1e6), Qt::TextWordWrap, text).height();
}

} // namespace

WABKCardPage::Fonts WABKCardPage::Fonts::forSize(bool large)
{
    const int delta = large ? 2 : 0;
    Fonts f;
    f.name = QFont(QStringLiteral("Helvetica"), 14 + delta, QFont::Bold);
    f.subtitle = QFont(QStringLiteral("Helvetica"), 10 + delta);
    f.heading = QFont(QStringLiteral("Helvetica"), 10 + delta, QFont::Bold);
    f.label = QFont(QStringLiteral("Helvetica"), 9 + delta);
    f.value = QFont(QStringLiteral("Helvetica"), 9 + delta);
    f.mainValue = QFont(QStringLiteral("Helvetica"), 11 + delta, QFont::Bold);
    return f;
}

WABKCardPage::WABKCardPage(const QSizeF &size, const Fonts &fonts, const QList<Line> &lines)
    : m_size(size), m_fonts(fonts), m_lines(lines)
{
}

qreal WABKCardPage::lineHeight(const Line &line, const Fonts &fonts, qreal width)
{
    switch (line.kind) {
    case Line::Name:
        return textHeight(fonts.name, line.value, width) + 2;
    case Line::Subtitle:
        return textHeight(fonts.subtitle, line.value, width);
    case Line::Heading:
        return textHeight(fonts.heading, line.value, width) + 4;
    case Line::Spacer:
        return 8;
    case Line::Entry: {
        const qreal vw = valueWidth(width, line.twoColumns);
        qreal h = textHeight(line.primary ? fonts.mainValue : fonts.value, line.value, vw);
        if (line.twoColumns)
            h = std::max(h, textHeight(line.primary2 ? fonts.mainValue : fonts.value, line.value2, vw));
        return h + 2;
    }
    }
    return 0;
}

void WABKCardPage::drawPage(QPainter &painter) const
{
    painter.save();
    const qreal width = m_size.width();
    qreal y = 0;
    auto entry = [&](qreal x, const QString &label, const QString &value, bool primary, qreal vw, qreal h) {
        painter.setFont(m_fonts.label);
        painter.setPen(Qt::darkGray);
        painter.drawText(QRectF(x, y, kLabelWidth, h), Qt::AlignRight | Qt::AlignTop, label);
        painter.setFont(primary ? m_fonts.mainValue : m_fonts.value);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + kLabelWidth + kGap, y, vw, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value);
    };
    for (const Line &line : m_lines) {
        const qreal h = lineHeight(line, m_fonts, width);
        switch (line.kind) {
        case Line::Name:
            painter.setFont(m_fonts.name);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, y, width, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line.value);
            break;
        case Line::Subtitle:
            painter.setFont(m_fonts.subtitle);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, y, width, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line.value);
            break;
        case Line::Heading:
            if (line.lineAbove) {
                painter.setPen(QPen(Qt::gray, 0.5));
                painter.drawLine(QPointF(0, y + 0.5), QPointF(width, y + 0.5));
            }
            painter.setFont(m_fonts.heading);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, y + 2, width, h - 2), Qt::AlignLeft | Qt::AlignTop, line.value);
            break;
        case Line::Entry: {
            const qreal vw = valueWidth(width, line.twoColumns);
            entry(0, line.label, line.value, line.primary, vw, h);
            if (line.twoColumns && !(line.label2.isEmpty() && line.value2.isEmpty()))
                entry(std::floor(width) * 0.5, line.label2, line.value2, line.primary2, vw, h);
            break;
        }
        case Line::Spacer:
            break;
        }
        y += h;
    }
    painter.restore();
}
