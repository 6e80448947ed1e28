#pragma once

#include "WEKPrintCanvasLine.h"

#include <QColor>
#include <QFont>
#include <QList>

class WEKTextLayout;

// A line of text wrapped at the line's width, optionally with a category
// colour badge at its left (the text then starts 16 points in) and 1-point
// rules along its top and bottom in the text colour.
//
// The fields are protected: calendar printing derives title and task lines
// that read them while drawing.
class WEKPrintCanvasTextLine : public WEKPrintCanvasLine
{
public:
    static constexpr qreal badgeIndent = 16.0;

    WEKPrintCanvasTextLine(const QString &string, const QFont &font, const QColor &color);
    WEKPrintCanvasTextLine(const QString &string, const QFont &font, const QColor &color,
                           const QColor &categoryColor);
    ~WEKPrintCanvasTextLine() override;

    static std::shared_ptr<WEKPrintCanvasTextLine> textLineWithString(const QString &string, const QFont &font,
                                                                      const QColor &color);
    static std::shared_ptr<WEKPrintCanvasTextLine>
    textLineWithString(const QString &string, const QFont &font, const QColor &color, const QColor &categoryColor,
                       quint64 textAlignment);

    // 0 left, 1 right, 2 centred; any other value draws left-aligned.
    quint64 textAlignment() const { return m_lineTextAlignment; }
    void setTextAlignment(quint64 alignment);
    // The alignment as drawn: 1 and 2 as they are, everything else left (0).
    int paragraphStyle() const;

    QString displayString() const { return m_displayString; }
    void setDisplayString(const QString &string);
    QFont displayFont() const { return m_displayFont; }
    void setDisplayFont(const QFont &font);
    QColor displayColor() const { return m_displayColor; }
    void setDisplayColor(const QColor &color) { m_displayColor = color; }
    // An invalid colour is no category colour.
    QColor categoryColor() const { return m_categoryColor; }
    void setCategoryColor(const QColor &color);

    bool drawTopLine() const { return m_drawTopLine; }
    void setDrawTopLine(bool draw) { m_drawTopLine = draw; }
    bool drawBottomLine() const { return m_drawBottomLine; }
    void setDrawBottomLine(bool draw) { m_drawBottomLine = draw; }
    // Stored only: no rule is drawn for them.
    bool drawLeftLine() const { return m_drawLeftLine; }
    void setDrawLeftLine(bool draw) { m_drawLeftLine = draw; }
    bool drawRightLine() const { return m_drawRightLine; }
    void setDrawRightLine(bool draw) { m_drawRightLine = draw; }

    // The width the text wraps in: the line width, less the badge indent
    // when there is a category colour.
    qreal textWidth() const;

    void setWidth(qreal width) override;
    void processCalculations() override;
    void drawCanvasAtPoint(QPainter &painter, const QPointF &point) const override;
    QString verboseDescription() const override;

    // Splits the text between words so that the first piece fits in height:
    // always two new plain text lines, the first with the words that fit,
    // the second with the rest (each word followed by one space). A text
    // without a space goes whole to the second piece. With force the first
    // piece takes at least the first word (the whole text when it has no
    // space), so a page that starts with it always moves on.
    QList<std::shared_ptr<WEKPrintCanvasTextLine>> cutWithHeight(qreal height, bool force = false) const;

protected:
    // With the canvas's debug switch on, four blue 1-point bars just inside
    // the line's box; subclasses that draw themselves call it first.
    void drawDebugBox(QPainter &painter, const QPointF &point) const;

    QString m_displayString;
    QFont m_displayFont;
    QColor m_displayColor;
    QColor m_categoryColor;
    quint64 m_lineTextAlignment = 0;
    bool m_drawTopLine = false;
    bool m_drawBottomLine = false;
    bool m_drawLeftLine = false;
    bool m_drawRightLine = false;

private:
    const WEKTextLayout &layout() const;
    mutable std::unique_ptr<WEKTextLayout> m_layout; // the text at textWidth(), made when measured
};

using WEKPrintCanvasTextLinePtr = std::shared_ptr<WEKPrintCanvasTextLine>;
