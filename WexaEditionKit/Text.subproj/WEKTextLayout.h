#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextLayout>

class QPainter;
class QPointF;

// One text laid out at one width: measured once, drawn as often as needed.
class WEKTextLayout
{
public:
    // alignment is one of WEKText::Alignment.
    WEKTextLayout(const QString &text, const QFont &font, qreal width, int alignment = 0);

    qreal width() const { return m_width; }
    // 0 for an empty text.
    qreal height() const { return m_height; }
    // Every line, the top of the first at the point, in the colour; clipped
    // to maxHeight when it is not negative.
    void draw(QPainter &painter, const QPointF &topLeft, const QColor &color, qreal maxHeight = -1) const;

private:
    QTextLayout m_layout;
    qreal m_width = 0;
    qreal m_height = 0;
};
