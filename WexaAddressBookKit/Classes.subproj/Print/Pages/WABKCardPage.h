#pragma once

#include "WEKPage.h"

#include <QFont>
#include <QList>
#include <QString>

// One printed page of contact cards: a stack of lines laid out from the top.
// A card starts on a page of its own and continues on following pages.
class WABKCardPage : public WEKPage
{
public:
    struct Line
    {
        enum Kind { Name, Subtitle, Heading, Entry, Spacer };
        Kind kind = Entry;
        QString label, value;   // left column
        QString label2, value2; // right column (two-column entries)
        bool primary = false;
        bool primary2 = false;
        bool twoColumns = false;
        bool lineAbove = false; // a rule above a heading
    };
    struct Fonts
    {
        QFont name, subtitle, heading, label, value, mainValue;
        static Fonts forSize(bool large);
    };

    WABKCardPage(const QSizeF &size, const Fonts &fonts, const QList<Line> &lines);

    QRectF frame() const override { return QRectF(QPointF(0, 0), m_size); }
    void drawPage(QPainter &painter) const override;
    const QList<Line> &lines() const { return m_lines; }

    // The height a line takes on a page of that width.
    static qreal lineHeight(const Line &line, const Fonts &fonts, qreal width);

private:
    QSizeF m_size;
    Fonts m_fonts;
    QList<Line> m_lines;
};
