#pragma once

#include "WEKPrintCanvasColumn.h"

#include <QList>

#include <optional>

class WEKPrintCanvasBody;
using WEKPrintCanvasBodyPtr = std::shared_ptr<WEKPrintCanvasBody>;

// A row of columns side by side, the unit a print canvas page stacks. Each
// column takes a share of the body's width; the body is as tall as its
// tallest column. One body may appear several times in a printout (a spacer
// between records), so bodies are shared.
class WEKPrintCanvasBody : public std::enable_shared_from_this<WEKPrintCanvasBody>
{
public:
    // sizes: one per column, fractions of the width when relative, else
    // widths in points (the last column takes what is left); nothing, or a
    // list of another length, gives every column an equal share.
    WEKPrintCanvasBody(const QList<WEKPrintCanvasColumnPtr> &columns, const std::optional<QList<qreal>> &sizes,
                       bool relative, qreal width);
    static WEKPrintCanvasBodyPtr canvasBodyWithColumns(const QList<WEKPrintCanvasColumnPtr> &columns,
                                                       const std::optional<QList<qreal>> &sizes, bool relative,
                                                       qreal width);
    // A blank spacer: one column holding one blank line of height − 5.
    static WEKPrintCanvasBodyPtr canvasEmptyBodyWithWidth(qreal width, qreal height);

    // The shares of the width, as derived from the sizes given.
    static QList<float> columnFractions(qsizetype columnCount, const std::optional<QList<qreal>> &sizes,
                                        bool relative, qreal width);

    QList<WEKPrintCanvasColumnPtr> columnsArray() const { return m_columnsArray; }
    void setColumnsArray(const QList<WEKPrintCanvasColumnPtr> &columns) { m_columnsArray = columns; }
    QList<float> columnsSizes() const { return m_columnsSizes; }
    void setColumnsSizes(const QList<float> &sizes) { m_columnsSizes = sizes; }
    qreal height() const { return m_height; }
    void setHeight(qreal height) { m_height = height; }
    qreal width() const { return m_width; }
    // Stores the width only: the columns keep theirs.
    void setWidth(qreal width) { m_width = width; }
    qreal intercellSpace() const { return m_intercellSpace; }
    // Stores the space and derives the column widths again.
    void setIntercellSpace(qreal space);
    bool isRelative() const { return m_isRelative; }
    bool canBeCut() const { return m_canBeCut; }
    void setCanBeCut(bool canBeCut) { m_canBeCut = canBeCut; }
    // Kept for callers; the kit neither sets nor reads it.
    WEKPrintCanvasBodyPtr nextBody() const { return m_nextBody; }
    void setNextBody(const WEKPrintCanvasBodyPtr &body) { m_nextBody = body; }

    // Measures the columns; the height is the tallest one's and never shrinks.
    void processCalculations();
    void drawBodyAtPoint(QPainter &painter, const QPointF &point) const;
    QString verboseDescription() const;
    // Sets each column's width from its share.
    void processSizes();

    struct Cut {
        WEKPrintCanvasBodyPtr first; // fills the height
        WEKPrintCanvasBodyPtr rest;  // goes to the next page
        bool progress = false;       // the first part holds some content
    };
    // Cuts the body at the height: nothing when it may not be cut; a blank
    // filler and a whole copy when a column opens with an image taller than
    // the height; otherwise column by column. With force (a page that holds
    // nothing yet) each column places at least its first line or word.
    std::optional<Cut> cut(qreal height, bool force = false);
    // The same as an array: the body alone, or the two parts.
    QList<WEKPrintCanvasBodyPtr> cutBlocWithHeight(qreal height);

private:
    QList<WEKPrintCanvasColumnPtr> m_columnsArray;
    QList<float> m_columnsSizes;
    qreal m_height = 0;
    qreal m_width = 0;
    qreal m_intercellSpace = 0;
    WEKPrintCanvasBodyPtr m_nextBody;
    bool m_isRelative = false;
    bool m_canBeCut = true;
};
