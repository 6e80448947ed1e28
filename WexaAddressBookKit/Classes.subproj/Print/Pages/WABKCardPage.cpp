#include "WABKCardPage.h"

#include "WABKContactPrintPages.h"
#include "WEKPrintCanvasTextLine.h"
#include "WTKImage.h"
#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// A category colour before a text takes what it takes on the kit's lines.
constexpr qreal kBadgeSpace = WEKPrintCanvasTextLine::badgeIndent;

qreal valueWidth(qreal width, bool twoColumns)
{
    return std::max<qreal>(1, twoColumns ? std::floor(width) * 0.5 - 90 : width - 90);
}

qreal noteValueWidth(qreal width) { return std::max<qreal>(1, width - 50); }

// The gap between a row's label and value holds an empty line of the
// system font at its usual 13 points: no row is lower than that line.
qreal gapHeight()
{
    QFont font;
    font.setPointSizeF(13);
    return QFontMetricsF(WABKContactPrintPages::printedFont(font)).height();
}

qreal textHeight(const QFont &font, const QString &text, qreal width)
{
    if (text.isEmpty())
        return QFontMetricsF(font).height();
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max<qreal>(1, width), 1e6), Qt::TextWordWrap, text).height();
}

// The width a text takes, at most the room it has.
qreal textWidth(const QFont &font, const QString &text, qreal room)
{
    if (text.isEmpty())
        return 0;
    const QRectF r = QFontMetricsF(font).boundingRect(QRectF(0, 0, std::max<qreal>(1, room), 1e6), Qt::TextWordWrap, text);
    return std::min(r.width(), room);
}

const QFont &headerFont(const WABKCardPage::Fonts &fonts, WABKCardPage::HeaderRow::Role role)
{
    switch (role) {
    case WABKCardPage::HeaderRow::Name:
        return fonts.name;
    case WABKCardPage::HeaderRow::Nickname:
        return fonts.nickname;
    case WABKCardPage::HeaderRow::Company:
        break;
    }
    return fonts.company;
}

qreal headerTextLeft(const WABKCardPage::Line &line)
{
    return line.photo.isNull() ? 0 : WABKCardPage::PhotoWidth + WABKCardPage::Gap;
}

// The category dot before a text of that height, its foot 3 points above
// the text's, as the print canvas draws it.
void drawBadge(QPainter &painter, const QPointF &topLeft, qreal textHeight, const QColor &colour)
{
    const QImage badge = WTKImage::largeImageWithColor(colour);
    painter.drawImage(QPointF(std::floor(topLeft.x()), std::floor(topLeft.y()) + textHeight - 3.0 - badge.height()), badge);
}

} // namespace

WABKCardPage::Fonts WABKCardPage::Fonts::forSize(bool large)
{
    auto font = [](int regular, int bigger, bool large, bool bold, bool oblique) {
        // Measured as they print: the rows are laid out with these fonts.
        return WABKContactPrintPages::printedFont(
            QFont(QStringLiteral("Helvetica"), large ? bigger : regular, bold ? QFont::Bold : QFont::Normal, oblique));
    };
    Fonts f;
    f.name = font(16, 18, large, true, false);
    f.nickname = font(13, 14, large, false, true);
    f.company = font(13, 14, large, false, false);
    f.label = font(11, 13, large, true, false);
    f.normal = font(11, 13, large, false, false);
    f.mainAttribute = font(11, 13, large, true, false);
    return f;
}

WABKCardPage::WABKCardPage(const QSizeF &size, const Fonts &fonts, const QList<Line> &lines)
    : m_size(size), m_fonts(fonts), m_lines(lines)
{
}

QSizeF WABKCardPage::photoSize(const QImage &photo)
{
    if (photo.isNull() || photo.width() <= 0 || photo.height() <= 0)
        return {};
    // A point a pixel; one wider than its column is scaled down to it.
    const QSizeF size(photo.size());
    return size.width() > PhotoWidth ? QSizeF(PhotoWidth, size.height() * PhotoWidth / size.width()) : size;
}

qreal WABKCardPage::lineHeight(const Line &line, const Fonts &fonts, qreal width)
{
    switch (line.kind) {
    case Line::Header: {
        const qreal room = width - headerTextLeft(line);
        qreal h = 0;
        for (const HeaderRow &row : line.header)
            h += textHeight(headerFont(fonts, row.role), row.text, room - (row.badge.isValid() ? kBadgeSpace : 0));
        return std::max(h, photoSize(line.photo).height()) + IntercellSpace;
    }
    case Line::Heading:
        // Room for the rule above the text.
        return textHeight(fonts.label, line.value, width) + 2 + IntercellSpace;
    case Line::Spacer:
        return IntercellSpace;
    case Line::Note:
        // As tall as its tallest column: label, gap or note.
        return std::max({textHeight(fonts.normal, line.value, noteValueWidth(width)),
                         textHeight(fonts.normal, line.label, NoteLabelWidth), gapHeight()})
               + IntercellSpace;
    case Line::Entry: {
        const qreal vw = valueWidth(width, line.twoColumns) - (line.badge.isValid() ? kBadgeSpace : 0);
        qreal h = std::max({textHeight(line.primary ? fonts.mainAttribute : fonts.normal, line.value, vw),
                            textHeight(line.primary ? fonts.mainAttribute : fonts.normal, line.label, LabelWidth),
                            line.systemGap ? gapHeight() : QFontMetricsF(fonts.normal).height()});
        if (line.twoColumns)
            h = std::max({h, textHeight(line.primary2 ? fonts.mainAttribute : fonts.normal, line.value2, vw),
                          textHeight(line.primary2 ? fonts.mainAttribute : fonts.normal, line.label2, LabelWidth)});
        return h + IntercellSpace;
    }
    }
    return 0;
}

std::optional<std::pair<WABKCardPage::Line, WABKCardPage::Line>> WABKCardPage::cut(const Line &line, const Fonts &fonts,
                                                                                  qreal width, qreal available)
{
    if ((line.kind != Line::Entry && line.kind != Line::Note) || line.twoColumns)
        return std::nullopt;
    if (lineHeight(line, fonts, width) <= available)
        return std::nullopt;
    const QFont &font = line.kind == Line::Note ? fonts.normal : line.primary ? fonts.mainAttribute : fonts.normal;
    const qreal room = line.kind == Line::Note ? noteValueWidth(width)
                                               : valueWidth(width, false) - (line.badge.isValid() ? kBadgeSpace : 0);
    // The value's lines as they wrap, each with what follows it: a line
    // feed where its paragraph ends.
    QStringList pieces;
    const QStringList paragraphs = line.value.split(QLatin1Char('\n'));
    for (int p = 0; p < paragraphs.size(); ++p) {
        QTextLayout layout(paragraphs.at(p), font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(std::max<qreal>(1, room));
            lines << paragraphs.at(p).mid(l.textStart(), l.textLength());
        }
        layout.endLayout();
        if (lines.isEmpty())
            lines << QString();
        if (p + 1 < paragraphs.size())
            lines.last() += QLatin1Char('\n');
        pieces << lines;
    }
    // The most lines whose text still fits.
    qsizetype fitting = 0;
    for (qsizetype n = 1; n < pieces.size(); ++n) {
        Line first = line;
        first.value = pieces.mid(0, n).join(QString()).trimmed();
        if (lineHeight(first, fonts, width) > available)
            break;
        fitting = n;
    }
    if (fitting == 0)
        return std::nullopt;
    Line first = line, rest = line;
    first.value = pieces.mid(0, fitting).join(QString()).trimmed();
    rest.value = pieces.mid(fitting).join(QString());
    rest.label.clear();
    return std::pair{first, rest};
}

qreal WABKCardPage::lineWidth(const Line &line, qreal width) const
{
    switch (line.kind) {
    case Line::Header: {
        const qreal left = headerTextLeft(line);
        qreal w = line.photo.isNull() ? 0 : photoSize(line.photo).width();
        for (const HeaderRow &row : line.header) {
            const qreal badge = row.badge.isValid() ? kBadgeSpace : 0;
            w = std::max(w, left + badge + textWidth(headerFont(m_fonts, row.role), row.text, width - left - badge));
        }
        return w;
    }
    case Line::Heading:
        return line.lineAbove ? width : textWidth(m_fonts.label, line.value, width);
    case Line::Spacer:
        return 0;
    case Line::Note:
        return NoteLabelWidth + Gap + textWidth(m_fonts.normal, line.value, width - 50);
    case Line::Entry: {
        const qreal vw = valueWidth(width, line.twoColumns);
        const qreal badge = line.badge.isValid() ? kBadgeSpace : 0;
        if (line.twoColumns && !(line.label2.isEmpty() && line.value2.isEmpty()))
            return std::floor(width) * 0.5 + LabelWidth + Gap
                   + textWidth(line.primary2 ? m_fonts.mainAttribute : m_fonts.normal, line.value2, vw);
        return LabelWidth + Gap + badge + textWidth(line.primary ? m_fonts.mainAttribute : m_fonts.normal, line.value, vw);
    }
    }
    return 0;
}

QSizeF WABKCardPage::contentSize() const
{
    const qreal width = cardWidth();
    QSizeF size;
    for (const Line &line : m_lines) {
        size.rheight() += lineHeight(line, m_fonts, width);
        size.setWidth(std::max(size.width(), lineWidth(line, width)));
    }
    return size;
}

void WABKCardPage::drawPage(QPainter &painter) const
{
    painter.save();
    const qreal width = cardWidth();
    qreal y = 0;
    auto entry = [&](qreal x, qreal labelWidth, const QString &label, const QString &value, const QFont &font,
                     const QColor &badge, qreal vw, qreal h) {
        painter.setFont(font);
        painter.setPen(platform::namedGray());
        // A long label wraps within its column.
        painter.drawText(QRectF(x, y, labelWidth, h), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, label);
        qreal left = x + labelWidth + Gap;
        if (badge.isValid()) {
            left += kBadgeSpace;
            vw -= kBadgeSpace;
            drawBadge(painter, QPointF(left - kBadgeSpace, y), textHeight(font, value, vw), badge);
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(left, y, vw, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, value);
    };
    for (const Line &line : m_lines) {
        const qreal h = lineHeight(line, m_fonts, width);
        switch (line.kind) {
        case Line::Header: {
            if (!line.photo.isNull())
                painter.drawImage(QRectF(QPointF(0, y), photoSize(line.photo)), line.photo);
            const qreal left = headerTextLeft(line);
            qreal rowY = y;
            for (const HeaderRow &row : line.header) {
                const QFont &font = headerFont(m_fonts, row.role);
                qreal x = left;
                if (row.badge.isValid())
                    x += kBadgeSpace;
                const qreal rh = textHeight(font, row.text, width - x);
                if (row.badge.isValid())
                    drawBadge(painter, QPointF(left, rowY), rh, row.badge);
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(QRectF(x, rowY, width - x, rh), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row.text);
                rowY += rh;
            }
            break;
        }
        case Line::Heading:
            // The rule is a point of the heading's own black across the card.
            if (line.lineAbove)
                painter.fillRect(QRectF(0, y, width, 1), Qt::black);
            painter.setFont(m_fonts.label);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, y + 2, width, h - 2), Qt::AlignLeft | Qt::AlignTop, line.value);
            break;
        case Line::Note:
            entry(0, NoteLabelWidth, line.label, line.value, m_fonts.normal, QColor(), noteValueWidth(width), h);
            break;
        case Line::Entry: {
            const qreal vw = valueWidth(width, line.twoColumns);
            entry(0, LabelWidth, line.label, line.value, line.primary ? m_fonts.mainAttribute : m_fonts.normal, line.badge,
                  vw, h);
            if (line.twoColumns && !(line.label2.isEmpty() && line.value2.isEmpty()))
                entry(std::floor(width) * 0.5, LabelWidth, line.label2, line.value2,
                      line.primary2 ? m_fonts.mainAttribute : m_fonts.normal, line.badge2, vw, h);
            break;
        }
        case Line::Spacer:
            break;
        }
        y += h;
    }
    painter.restore();
}
