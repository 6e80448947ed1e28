#include "WEKPrintCanvasBody.h"

#include "WEKPrintCanvasDebug_p.h"
#include "platform/foundation/Log.h"

#include <QPainter>

WEKPrintCanvasBody::WEKPrintCanvasBody(const QList<WEKPrintCanvasColumnPtr> &columns,
                                       const std::optional<QList<qreal>> &sizes, bool relative, qreal width)
    : m_columnsArray(columns), m_width(width), m_isRelative(relative)
{
    m_columnsSizes = columnFractions(columns.size(), sizes, relative, width);
    processSizes();
}

WEKPrintCanvasBodyPtr WEKPrintCanvasBody::canvasBodyWithColumns(const QList<WEKPrintCanvasColumnPtr> &columns,
                                                                 const std::optional<QList<qreal>> &sizes,
                                                                 bool relative, qreal width)
{
    return std::make_shared<WEKPrintCanvasBody>(columns, sizes, relative, width);
}

WEKPrintCanvasBodyPtr WEKPrintCanvasBody::canvasEmptyBodyWithWidth(qreal width, qreal height)
{
    auto blank = std::make_shared<WEKPrintCanvasLine>(height - 5.0);
    auto column = WEKPrintCanvasColumn::canvasColumnWithRows({blank});
    // Its only column is the last one, which takes the whole width.
    return canvasBodyWithColumns({column}, QList<qreal>{1.0}, false, width);
}

QList<float> WEKPrintCanvasBody::columnFractions(qsizetype n, const std::optional<QList<qreal>> &sizes,
                                                 bool relative, qreal width)
{
    QList<float> fractions;
    if (sizes && sizes->size() == n && relative) {
        for (qreal size : *sizes)
            fractions.append(float(size));
        return fractions;
    }
    if (sizes && sizes->size() == n) {
        // Absolute widths: each becomes its share while the shares stay
        // below 1; the last column takes what is left.
        float sum = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const float v = float(sizes->at(i));
            float fraction;
            if (sum >= 1.0f)
                fraction = 0.0f;
            else if (i == n - 1)
                fraction = 1.0f - sum;
            else {
                const float f = width != 0 ? float(v / width) : 0.0f;
                fraction = sum + f > 1.0f ? 1.0f - sum : f;
            }
            fractions.append(fraction);
            sum += fraction;
        }
        return fractions;
    }
    for (qsizetype i = 0; i < n; ++i)
        fractions.append(1.0f / float(n));
    return fractions;
}

void WEKPrintCanvasBody::setIntercellSpace(qreal space)
{
    m_intercellSpace = space;
    processSizes();
}

void WEKPrintCanvasBody::processSizes()
{
    for (qsizetype i = 0; i < m_columnsSizes.size() && i < m_columnsArray.size(); ++i)
        if (m_columnsArray[i])
            m_columnsArray[i]->setWidth(qreal(m_columnsSizes[i]) * m_width - 2 * m_intercellSpace);
}

void WEKPrintCanvasBody::processCalculations()
{
    for (const WEKPrintCanvasColumnPtr &column : std::as_const(m_columnsArray)) {
        if (!column)
            continue;
        column->processCalculations();
        m_height = std::max(m_height, column->height());
    }
}

void WEKPrintCanvasBody::drawBodyAtPoint(QPainter &painter, const QPointF &point) const
{
    const qreal x = point.x(), y = point.y();
    if (WEKPrintCanvasDebug::enabled()) {
        for (const QRectF &r : {QRectF(x, y, 1, m_height), QRectF(x, y, m_width, 1), QRectF(x + m_width, y, 1, m_height),
                                QRectF(x, y + m_height, m_width, 1)})
            painter.fillRect(r, Qt::black);
    }
    qreal cx = x;
    for (qsizetype i = 0; i < m_columnsArray.size(); ++i) {
        if (m_columnsArray[i])
            m_columnsArray[i]->drawCanvasAtPoint(painter, QPointF(cx, y));
        cx += (i < m_columnsSizes.size() ? qreal(m_columnsSizes[i]) : 0) * m_width;
    }
}

QString WEKPrintCanvasBody::verboseDescription() const
{
    QString out;
    for (const WEKPrintCanvasColumnPtr &column : m_columnsArray)
        if (column)
            out += column->verboseDescription() + QStringLiteral("\n\n");
    return out;
}

std::optional<WEKPrintCanvasBody::Cut> WEKPrintCanvasBody::cut(qreal height, bool force)
{
    WEKPrintCanvasDebug::logWhen(WEKPrintCanvasDebug::enabled(),
        [&] { return QStringLiteral("--- cutBlocWithHeight required %1 ---").arg(int(m_canBeCut)); });
    if (!m_canBeCut)
        return std::nullopt;
    QList<qreal> relativeSizes;
    for (float f : std::as_const(m_columnsSizes))
        relativeSizes.append(qreal(f));

    Cut result;
    if (!force) {
        for (const WEKPrintCanvasColumnPtr &column : std::as_const(m_columnsArray)) {
            if (!column || !column->beginsWithImageBiggerThan(height))
                continue;
            // The image moves whole to the next page with the rest of the
            // body; blank space fills this one.
            WEKPrintCanvasDebug::logWhen(WEKPrintCanvasDebug::enabled(), [&] {
                return QStringLiteral("--- hadATooBigImageAtBeginning required %1 ---")
                    .arg(column->verboseDescription());
            });
            result.first = canvasEmptyBodyWithWidth(m_width, height - 5.0);
            result.rest = canvasBodyWithColumns(m_columnsArray, relativeSizes, true, m_width);
            result.rest->setIntercellSpace(m_intercellSpace);
            result.rest->setCanBeCut(m_canBeCut);
            WEKPrintCanvasDebug::logWhen(WEKPrintCanvasDebug::enabled(), [&] {
                return QStringLiteral("--- hadATooBigImageAtBeginning firstBody/secondBody %1 %2 ---")
                    .arg(result.first->verboseDescription(), result.rest->verboseDescription());
            });
            return result;
        }
    }
    WEKPrintCanvasDebug::logWhen(WEKPrintCanvasDebug::enabled(),
        [&] { return QStringLiteral("--- otherwise we treat it column by column ---"); });
    QList<WEKPrintCanvasColumnPtr> firstColumns, secondColumns;
    for (const WEKPrintCanvasColumnPtr &column : std::as_const(m_columnsArray)) {
        if (!column) {
            firstColumns.append(nullptr);
            secondColumns.append(nullptr);
            continue;
        }
        const WEKPrintCanvasColumn::Cut pieces = column->cut(height, force);
        firstColumns.append(pieces.first);
        secondColumns.append(pieces.rest);
        result.progress = result.progress || pieces.progress;
    }
    result.first = canvasBodyWithColumns(firstColumns, relativeSizes, true, m_width);
    result.first->setIntercellSpace(m_intercellSpace);
    result.rest = canvasBodyWithColumns(secondColumns, relativeSizes, true, m_width);
    result.rest->setIntercellSpace(m_intercellSpace);
    WEKPrintCanvasDebug::logWhen(WEKPrintCanvasDebug::enabled(),
        [&] { return QStringLiteral("*** Cut is ok we return2 new bodies ****"); });
    return result;
}

QList<WEKPrintCanvasBodyPtr> WEKPrintCanvasBody::cutBlocWithHeight(qreal height)
{
    const std::optional<Cut> pieces = cut(height);
    if (!pieces)
        return {shared_from_this()};
    return {pieces->first, pieces->rest};
}
