#include "WEKPrintCanvasLine.h"

WEKPrintCanvasLine::WEKPrintCanvasLine(qreal height)
    : m_height(height)
{
}

WEKPrintCanvasLine::~WEKPrintCanvasLine() = default;

void WEKPrintCanvasLine::processCalculations() {}

void WEKPrintCanvasLine::drawCanvasAtPoint(QPainter &, const QPointF &) const {}

QString WEKPrintCanvasLine::verboseDescription() const
{
    return QString::asprintf("EMPTY height : %f", m_height);
}
