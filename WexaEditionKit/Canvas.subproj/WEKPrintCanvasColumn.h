#pragma once

#include "WEKPrintCanvasLine.h"

#include <QList>

class WEKPrintCanvasColumn;
using WEKPrintCanvasColumnPtr = std::shared_ptr<WEKPrintCanvasColumn>;

// A vertical stack of lines, top to bottom.
class WEKPrintCanvasColumn : public std::enable_shared_from_this<WEKPrintCanvasColumn>
{
public:
    explicit WEKPrintCanvasColumn(const QList<WEKPrintCanvasLinePtr> &rows);

    static WEKPrintCanvasColumnPtr canvasColumnWithRows(const QList<WEKPrintCanvasLinePtr> &rows);

    QList<WEKPrintCanvasLinePtr> canvasLines() const { return m_canvasLines; }
    void setCanvasLines(const QList<WEKPrintCanvasLinePtr> &lines) { m_canvasLines = lines; }
    qreal height() const { return m_height; }
    void setHeight(qreal height) { m_height = height; }
    qreal width() const { return m_width; }
    // Stores the width and gives it to every line.
    void setWidth(qreal width);
    bool canBeCut() const { return m_canBeCut; }
    void setCanBeCut(bool canBeCut) { m_canBeCut = canBeCut; }

    // Measures every line; the height is their sum.
    void processCalculations();
    void drawCanvasAtPoint(QPainter &painter, const QPointF &point) const;
    QString verboseDescription() const;

    // Whether the first line is an image taller than height.
    bool beginsWithImageBiggerThan(qreal height) const;

    struct Cut {
        WEKPrintCanvasColumnPtr first; // what fits in the height
        WEKPrintCanvasColumnPtr rest;
        bool progress = false;         // the first piece holds some of the content
    };
    // Splits the column between its lines so that the first piece fits in
    // height; a text line that crosses the boundary is cut between words.
    // An image, a blank line or a line of another kind that does not fit
    // ends the filling. A column that may not be cut goes whole to the
    // rest, except with force (a page that holds nothing yet): then it is
    // cut like the others. With force a column that places nothing places
    // its first line (or first word) anyway, clipped.
    Cut cut(qreal height, bool force = false) const;
    // The same as an array: the column alone when it may not be cut, else
    // the two pieces.
    QList<WEKPrintCanvasColumnPtr> cutWithHeight(qreal height);

private:
    QList<WEKPrintCanvasLinePtr> m_canvasLines;
    qreal m_height = 0;
    qreal m_width = 0;
    bool m_canBeCut = true;
};
