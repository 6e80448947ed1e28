#include "WEKPrintCanvasColumn.h"

#include "WEKPrintCanvasImageLine.h"
#include "WEKPrintCanvasTextLine.h"

#include <QPointF>

WEKPrintCanvasColumn::WEKPrintCanvasColumn(const QList<WEKPrintCanvasLinePtr> &rows)
    : m_canvasLines(rows)
{
}

WEKPrintCanvasColumnPtr WEKPrintCanvasColumn::canvasColumnWithRows(const QList<WEKPrintCanvasLinePtr> &rows)
{
    return std::make_shared<WEKPrintCanvasColumn>(rows);
}

void WEKPrintCanvasColumn::setWidth(qreal width)
{
    m_width = width;
    for (const WEKPrintCanvasLinePtr &line : std::as_const(m_canvasLines))
        if (line)
            line->setWidth(width);
}

void WEKPrintCanvasColumn::processCalculations()
{
    qreal height = 0;
    for (const WEKPrintCanvasLinePtr &line : std::as_const(m_canvasLines)) {
        if (!line)
            continue;
        line->processCalculations();
        height += line->height();
    }
    m_height = height;
}

void WEKPrintCanvasColumn::drawCanvasAtPoint(QPainter &painter, const QPointF &point) const
{
    qreal y = point.y();
    for (const WEKPrintCanvasLinePtr &line : m_canvasLines) {
        if (!line)
            continue;
        line->drawCanvasAtPoint(painter, QPointF(point.x(), y));
        y += line->height();
    }
}

QString WEKPrintCanvasColumn::verboseDescription() const
{
    QString out = QStringLiteral("COLUMN\n");
    for (const WEKPrintCanvasLinePtr &line : m_canvasLines)
        if (line)
            out += line->verboseDescription() + QLatin1Char('\n');
    return out;
}

bool WEKPrintCanvasColumn::beginsWithImageBiggerThan(qreal height) const
{
    if (m_canvasLines.isEmpty())
        return false;
    const auto *image = dynamic_cast<const WEKPrintCanvasImageLine *>(m_canvasLines.first().get());
    return image && image->height() > height;
}

WEKPrintCanvasColumn::Cut WEKPrintCanvasColumn::cut(qreal height, bool force) const
{
    Cut result;
    // Kept whole unless the page is empty: a column taller than a whole page
    // would otherwise move on from page to page without end.
    if (!m_canBeCut && !force) {
        // Kept whole: an empty column holds its place (and width) on this page.
        result.first = std::make_shared<WEKPrintCanvasColumn>(QList<WEKPrintCanvasLinePtr>());
        result.rest = std::make_shared<WEKPrintCanvasColumn>(m_canvasLines);
        result.rest->setCanBeCut(false);
        return result;
    }
    QList<WEKPrintCanvasLinePtr> first;
    QList<WEKPrintCanvasLinePtr> second = m_canvasLines;
    qreal left = height;
    for (qsizetype i = 0; i < m_canvasLines.size(); ++i) {
        const WEKPrintCanvasLinePtr &line = m_canvasLines[i];
        const qreal lh = line ? line->height() : 0;
        if (left > lh) {
            first.append(line);
            second.removeFirst();
            left -= lh;
            continue;
        }
        const bool forcing = force && first.isEmpty();
        if (const auto *text = dynamic_cast<const WEKPrintCanvasTextLine *>(line.get())) {
            const QList<WEKPrintCanvasTextLinePtr> pieces = text->cutWithHeight(left, forcing);
            if (!pieces.first()->displayString().isEmpty())
                result.progress = true;
            first.append(pieces.first());
            second.first() = pieces.last();
        } else if (forcing) {
            // Taller than the whole page: it stands here alone, clipped.
            first.append(line);
            second.removeFirst();
        }
        // An image, a blank line or another kind of line that does not fit
        // ends the filling: what follows it stays after it.
        break;
    }
    bool placedLine = false;
    for (const WEKPrintCanvasLinePtr &line : std::as_const(first)) {
        const auto *text = dynamic_cast<const WEKPrintCanvasTextLine *>(line.get());
        placedLine = placedLine || !text || !text->displayString().isEmpty();
    }
    result.progress = result.progress || placedLine;
    result.first = std::make_shared<WEKPrintCanvasColumn>(first);
    result.rest = std::make_shared<WEKPrintCanvasColumn>(second);
    return result;
}

QList<WEKPrintCanvasColumnPtr> WEKPrintCanvasColumn::cutWithHeight(qreal height)
{
    if (!m_canBeCut)
        return {shared_from_this()};
    const Cut pieces = cut(height);
    return {pieces.first, pieces.rest};
}
