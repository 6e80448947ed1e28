#pragma once

#include "WEKTemplateBlock.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QVariantMap>

#include <optional>

// The list block of a templated page: a small table in a rectangle, a row of
// column headers over lines of cells, optional end lines (totals) at its foot,
// background tints and rule lines in one of a set of display styles.
//
// Given its block dictionary the block keeps the lines that fit and answers a
// dictionary of the lines it has no room for, which the page layout hands to
// a block of the same geometry on the next page. Lines and end lines it
// leaves out are logged.
class WEKListView : public WEKTemplateBlock
{
public:
    explicit WEKListView(const QRectF &frame);

    // Configures the block; answers what goes to the next page, or nothing
    // when everything was placed (or nothing can be).
    std::optional<QVariantMap> setListDataDictionary(const QVariantMap &block);

    // Display styles 12 to 23 draw a grey band behind the header line.
    static bool styleDrawsHeaders(qint64 style);
    // The rule lines a display style asks for.
    struct Rules {
        bool upperHeader = false, lowerHeader = false, columns = false, lines = false, outline = false;
    };
    static Rules rulesForStyle(qint64 style);

    // Draws at the frame; the origin does not move it.
    void drawFromOriginPoint(QPainter &painter, const QPointF &origin) const override;

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }
    QFont textFont() const { return m_textFont; }
    QColor fontColor() const { return m_fontColor; }
    QColor separatorColor() const { return m_separatorColor; }
    QColor pairLinesColor() const { return m_pairLinesColor; }
    QColor evenLinesColor() const { return m_evenLinesColor; }
    QVariantList columnsArray() const { return m_columnsArray; }
    QVariantList dataArray() const { return m_dataArray; }
    QVariantList endColumnsArray() const { return m_endColumnsArray; }
    QVariantList endDataArray() const { return m_endDataArray; }
    qint64 numberOfLinesMax() const { return m_numberOfLinesMax; }
    qreal numberOfLines() const { return m_numberOfLines; }
    qreal lineHeight() const { return m_lineHeight; }
    qint64 backgroundStyle() const { return m_backgroundStyle; }
    qint64 displayStyle() const { return m_displayStyle; }

    // Worked out on first drawing (or on asking).
    QList<qreal> normalLineHeightsArray() const;
    QList<qreal> normalColumnWidthsInPixelsArray() const;
    QList<qreal> endLineHeightsArray() const;
    QList<qreal> endColumnWidthsInPixelsArray() const;

    // Height of a line of cells in text lines (at least 1, at most the
    // maximum per entry).
    qint64 findHeightForLineData(const QVariantMap &line) const;

private:
    void processCalculations() const;
    QList<qreal> columnWidths(const QVariantList &columns) const;
    void drawCells(QPainter &painter, const QVariantList &lines, const QVariantList &columns,
                   const QList<qreal> &widths, const QList<qreal> &heights, qsizetype firstHeight, qreal top) const;

    QRectF m_frame;
    QFont m_textFont;
    QColor m_fontColor, m_separatorColor, m_pairLinesColor, m_evenLinesColor;
    QVariantList m_columnsArray, m_dataArray, m_endColumnsArray, m_endDataArray;
    QList<qint64> m_placedLineHeights; // text lines of each placed line, clipped to the block
    qint64 m_numberOfLinesMax = 1;
    qreal m_numberOfLines = 0;
    qreal m_lineHeight = 0;
    qint64 m_backgroundStyle = 0;
    qint64 m_displayStyle = 0;

    mutable bool m_calculationsProcessed = false;
    mutable QList<qreal> m_normalLineHeights, m_normalColumnWidths, m_endLineHeights, m_endColumnWidths;
};
