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

    // The frame is stored unchanged; the line count follows from the next
    // setListDataDictionary.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }

    // Plain accessors; setting a field leaves the worked-out widths and
    // heights as they are until the next setListDataDictionary.
    // "Arial" at 11 points until a block dictionary gives the font.
    QFont textFont() const { return m_textFont; }
    void setTextFont(const QFont &font) { m_textFont = font; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color) { m_fontColor = color; }
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color) { m_separatorColor = color; }
    QColor pairLinesColor() const { return m_pairLinesColor; }
    void setPairLinesColor(const QColor &color) { m_pairLinesColor = color; }
    QColor evenLinesColor() const { return m_evenLinesColor; }
    void setEvenLinesColor(const QColor &color) { m_evenLinesColor = color; }
    QVariantList columnsArray() const { return m_columnsArray; }
    void setColumnsArray(const QVariantList &columns) { m_columnsArray = columns; }
    QVariantList dataArray() const { return m_dataArray; }
    void setDataArray(const QVariantList &lines) { m_dataArray = lines; }
    QVariantList endColumnsArray() const { return m_endColumnsArray; }
    void setEndColumnsArray(const QVariantList &columns) { m_endColumnsArray = columns; }
    QVariantList endDataArray() const { return m_endDataArray; }
    void setEndDataArray(const QVariantList &lines) { m_endDataArray = lines; }
    qint64 numberOfLinesMax() const { return m_numberOfLinesMax; }
    void setNumberOfLinesMax(qint64 lines) { m_numberOfLinesMax = lines; }
    qreal numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(qreal lines) { m_numberOfLines = lines; }
    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal height) { m_lineHeight = height; }
    qint64 backgroundStyle() const { return m_backgroundStyle; }
    void setBackgroundStyle(qint64 style) { m_backgroundStyle = style; }
    qint64 displayStyle() const { return m_displayStyle; }
    void setDisplayStyle(qint64 style) { m_displayStyle = style; }

    // Worked out on first drawing (or on asking).
    QList<qreal> normalLineHeightsArray() const;
    QList<qreal> normalColumnWidthsInPixelsArray() const;
    QList<qreal> endLineHeightsArray() const;
    QList<qreal> endColumnWidthsInPixelsArray() const;
    // Given widths and heights are drawn as they are once worked out, and
    // replaced when the block works them out again.
    void setNormalLineHeightsArray(const QList<qreal> &heights) { m_normalLineHeights = heights; }
    void setNormalColumnWidthsInPixelsArray(const QList<qreal> &widths) { m_normalColumnWidths = widths; }
    void setEndLineHeightsArray(const QList<qreal> &heights) { m_endLineHeights = heights; }
    void setEndColumnWidthsInPixelsArray(const QList<qreal> &widths) { m_endColumnWidths = widths; }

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
