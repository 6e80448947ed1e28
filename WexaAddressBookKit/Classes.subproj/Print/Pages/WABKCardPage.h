#pragma once

#include "WEKPage.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

// One printed page of contact cards: a stack of lines laid out from the top,
// card-wide. A card starts on a page of its own and continues on following
// pages.
class WABKCardPage : public WEKPage
{
public:
    // The columns of a card of width w: label 80, gap 8, value w - 90 (each
    // half of a two-column row likewise); a note's label is 40 wide.
    static constexpr qreal LabelWidth = 80;
    static constexpr qreal Gap = 8;
    static constexpr qreal NoteLabelWidth = 40;
    // The photo column of the header is as wide as a label.
    static constexpr qreal PhotoWidth = LabelWidth;
    // The space every line takes below itself.
    static constexpr qreal IntercellSpace = 5;

    struct HeaderRow
    {
        enum Role { Name, Nickname, Company };
        Role role = Company;
        QString text;
        QColor badge; // a category colour drawn before the text, or invalid
    };

    struct Line
    {
        enum Kind { Header, Heading, Entry, Note, Spacer };
        Kind kind = Entry;
        QString label, value;   // left column (a heading's text in value)
        QString label2, value2; // right column (two-column entries)
        bool primary = false;
        bool primary2 = false;
        bool twoColumns = false;
        bool lineAbove = false; // a rule above a heading
        // A line too long for what is left of a page is split there; the
        // rows of a section move whole to the next page instead, unless
        // even a page of their own cannot hold them.
        bool canBeCut = true;
        // The column between label and value: an empty line of the 13-point
        // system font in single rows and notes, so none is lower than that;
        // a section's rows hold an empty line of their own type there.
        bool systemGap = true;
        QColor badge, badge2;   // category colours before the values
        QList<HeaderRow> header; // the name block of a Header line
        QImage photo;            // the picture column of a Header line
    };
    struct Fonts
    {
        QFont name, nickname, company, label, normal, mainAttribute;
        static Fonts forSize(bool large);
    };

    WABKCardPage(const QSizeF &size, const Fonts &fonts, const QList<Line> &lines);

    QRectF frame() const override { return QRectF(QPointF(0, 0), m_size); }
    void drawPage(QPainter &painter) const override;
    const QList<Line> &lines() const { return m_lines; }
    const Fonts &fonts() const { return m_fonts; }
    // The card's width on this page: the page's less 10 points.
    qreal cardWidth() const { return cardWidth(m_size.width()); }
    static qreal cardWidth(qreal pageWidth) { return std::max<qreal>(1, pageWidth - 10); }
    // The extent the lines take from the top left (what centring places).
    QSizeF contentSize() const;

    // The height a line takes on a card of that width.
    static qreal lineHeight(const Line &line, const Fonts &fonts, qreal width);
    // A one-column entry or a note split so that its first piece takes at
    // most `available` on a card of that width: the piece and the rest (the
    // rest without its label). Nothing when not one text line fits, or the
    // whole line does, or the line is of another kind.
    static std::optional<std::pair<Line, Line>> cut(const Line &line, const Fonts &fonts, qreal width, qreal available);
    // The photo's size in its column: its own, scaled down to PhotoWidth
    // when it is wider.
    static QSizeF photoSize(const QImage &photo);

private:
    qreal lineWidth(const Line &line, qreal width) const;

    QSizeF m_size;
    Fonts m_fonts;
    QList<Line> m_lines;
};
