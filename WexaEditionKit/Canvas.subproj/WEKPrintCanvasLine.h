#pragma once

#include <QString>

#include <memory>

class QPainter;
class QPointF;

// A line of a print canvas column: blank space of its height. Text and image
// lines derive from it; a subclass that draws differently overrides
// drawCanvasAtPoint, the only drawing call a column makes.
//
// Lines are shared: one line may stand in several columns once a body has
// been cut, so they are held by shared pointers.
class WEKPrintCanvasLine
{
public:
    explicit WEKPrintCanvasLine(qreal height = 0);
    virtual ~WEKPrintCanvasLine();
    WEKPrintCanvasLine(const WEKPrintCanvasLine &) = delete;
    WEKPrintCanvasLine &operator=(const WEKPrintCanvasLine &) = delete;

    qreal width() const { return m_width; }
    virtual void setWidth(qreal width) { m_width = width; }
    qreal height() const { return m_height; }
    void setHeight(qreal height) { m_height = height; }

    // Computes the height from the content at the current width.
    virtual void processCalculations();
    // Draws with the top-left corner at the point.
    virtual void drawCanvasAtPoint(QPainter &painter, const QPointF &point) const;
    virtual QString verboseDescription() const;

protected:
    qreal m_width = 0;
    qreal m_height = 0;
};

using WEKPrintCanvasLinePtr = std::shared_ptr<WEKPrintCanvasLine>;
