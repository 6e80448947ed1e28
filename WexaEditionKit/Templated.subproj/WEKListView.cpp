#include "WEKListView.h"

#include "WEKTemplateValues_p.h"
#include "WEKText.h"
#include "platform/foundation/Log.h"

#include <QPainter>

#include <cmath>

namespace {

const QString kConfiguration = QStringLiteral("blockListConfiguration");
const QString kColumns = QStringLiteral("blockListColumns");
const QString kData = QStringLiteral("blockListData");
const QString kEndColumns = QStringLiteral("blockListEndColumns");
const QString kEndData = QStringLiteral("blockListEndData");
const QString kPercent = QStringLiteral("blockListColumnSizeInPercent");
const QString kAlign = QStringLiteral("blockListColumnHeaderAlign");
const QString kEntries = QStringLiteral("WEKkListLineDataEntries");
const QString kValue = QStringLiteral("WEKkListLineDataEntryvalue");

int columnAlign(const QVariantMap &column)
{
    return int(WEKTemplateValues::integer(column, kAlign, 2));
}

QString entryValue(const QVariantList &entries, qsizetype i)
{
    return i < entries.size() ? entries[i].toMap().value(kValue).toString() : QString();
}

} // namespace

WEKListView::WEKListView(const QRectF &frame)
    : m_frame(frame), m_textFont(WEKText::printFont(QStringLiteral("Arial"), 11))
{
}

bool WEKListView::styleDrawsHeaders(qint64 style)
{
    return style >= 12 && style <= 23;
}

WEKListView::Rules WEKListView::rulesForStyle(qint64 style)
{
    if (style < 0 || style > 23)
        return {};
    //                    upper  lower  columns lines  outline
    static const Rules table[12] = {
        {false, true, false, false, false}, {true, true, false, false, false},
        {false, true, true, false, false},  {true, true, true, false, false},
        {false, false, false, true, false}, {true, false, false, true, false},
        {false, false, true, true, false},  {true, false, true, true, false},
        {false, true, false, false, true},  {false, true, true, false, true},
        {false, true, false, true, true},   {false, true, true, true, true},
    };
    return table[style % 12];
}

qint64 WEKListView::findHeightForLineData(const QVariantMap &line) const
{
    const QVariantList entries = line.value(kEntries).toList();
    qreal budget = 100;
    qint64 result = 1;
    for (qsizetype i = 0; i < std::min(entries.size(), m_columnsArray.size()); ++i) {
        const QVariantMap column = m_columnsArray[i].toMap();
        if (!column.contains(kPercent))
            continue;
        const qreal p = std::min(budget, column.value(kPercent).toDouble());
        const QString value = entryValue(entries, i);
        // A cell with no room left in the block's width is never drawn, so
        // it does not make its line taller (measured in no width, its text
        // would stand a character to a line).
        const qreal cellWidth = p / 100 * m_frame.width() - 4;
        if (!value.isEmpty() && m_lineHeight - 4 > 0 && cellWidth > 0) {
            const qreal measured = WEKText::heightForWidth(value, m_textFont, cellWidth);
            const qint64 k = std::min<qint64>(m_numberOfLinesMax, qint64(std::floor(measured / (m_lineHeight - 4))));
            result = std::max(result, k);
        }
        budget -= p;
    }
    return result;
}

std::optional<QVariantMap> WEKListView::setListDataDictionary(const QVariantMap &block)
{
    using namespace WEKTemplateValues;
    m_calculationsProcessed = false;
    // What the block shows follows from this dictionary alone.
    m_columnsArray.clear();
    m_endColumnsArray.clear();
    m_dataArray.clear();
    m_endDataArray.clear();
    m_placedLineHeights.clear();
    const QVariantMap config = block.value(kConfiguration).toMap();
    m_textFont = font(config, QStringLiteral("blockfont"), WEKText::systemFont());
    m_fontColor = color(config, QStringLiteral("blockfontColor"), Qt::black);
    m_separatorColor = color(config, QStringLiteral("blockListSeparatorColor"), Qt::black);
    m_evenLinesColor = color(config, QStringLiteral("blockListBackgroundColor1"), Qt::white);
    m_pairLinesColor = color(config, QStringLiteral("blockListBackgroundColor2"), Qt::white);
    m_numberOfLinesMax = integer(config, QStringLiteral("blockListMaxLinesPerEntry"), 1);
    m_backgroundStyle = integer(config, QStringLiteral("blockListBGStyle"), 0);
    m_displayStyle = integer(config, QStringLiteral("blockListDisplayStyle"), 0);

    const QVariantList C = block.value(kColumns).toList(), D = block.value(kData).toList();
    const QVariantList EC = block.value(kEndColumns).toList(), ED = block.value(kEndData).toList();
    const qreal h = m_frame.height();
    m_lineHeight = WEKText::heightForWidth(QStringLiteral("A"), m_textFont, 500) + 4;
    if (m_numberOfLinesMax * m_lineHeight > h || m_lineHeight < 2 || m_numberOfLinesMax < 1) {
        if (!D.isEmpty() || !ED.isEmpty())
            platform::log(QStringLiteral("List block: no line fits in a block %1 points high; %2 lines and %3 end lines are not printed")
                              .arg(h).arg(D.size()).arg(ED.size()));
        return std::nullopt;
    }
    m_numberOfLines = std::floor(float(h / m_lineHeight));
    const qint64 capacity = qint64(m_numberOfLines);
    if (capacity < 2) {
        // Room for the column-header line alone: no line could ever be
        // placed, here or on any following page.
        if (!D.isEmpty() || !ED.isEmpty())
            platform::log(QStringLiteral("List block: no line fits below the headers of a block %1 points high; %2 lines and %3 end lines are not printed")
                              .arg(h).arg(D.size()).arg(ED.size()));
        return std::nullopt;
    }

    if (!C.isEmpty() && !D.isEmpty()) {
        m_columnsArray = C;
        m_endColumnsArray = EC;
        qint64 used = 1; // the column-header line
        QVariantList carried;
        for (const QVariant &line : D) {
            qint64 t = findHeightForLineData(line.toMap());
            if (carried.isEmpty() && m_dataArray.isEmpty() && capacity - 1 <= t) {
                // Taller than an empty block: it could never be placed, so it
                // goes here cut to the block rather than on every next page.
                if (capacity - 1 < t)
                    platform::log(QStringLiteral("List block: a line of %1 text lines is cut to the %2 of its block")
                                      .arg(t).arg(capacity - 1));
                t = capacity - 1;
                m_dataArray.append(line);
                m_placedLineHeights.append(t);
            } else if (carried.isEmpty() && capacity - used > t) {
                m_dataArray.append(line);
                m_placedLineHeights.append(t);
            } else {
                carried.append(line);
            }
            used += t;
        }
        QVariantList carriedEnd;
        if (!carried.isEmpty())
            carriedEnd = ED;
        else if (!ED.isEmpty() && ED.size() > capacity - used)
            carriedEnd = ED;
        else
            m_endDataArray = ED;
        if (carried.isEmpty() && carriedEnd.isEmpty())
            return std::nullopt;
        QVariantMap rest = block;
        rest.insert(kData, carried);
        rest.insert(kEndData, carriedEnd);
        return rest;
    }
    // A block of end lines only (the lines went on earlier pages): the
    // headers stand over them when they fit.
    if (!EC.isEmpty() && !ED.isEmpty() && ED.size() <= capacity - 1) {
        m_columnsArray = C;
        m_endColumnsArray = EC;
        m_endDataArray = ED;
    } else if (!ED.isEmpty()) {
        platform::log(QStringLiteral("List block: %1 end lines do not fit in a block of %2 lines; they are not printed")
                          .arg(ED.size()).arg(capacity));
    }
    return std::nullopt;
}

QList<qreal> WEKListView::columnWidths(const QVariantList &columns) const
{
    // Each column keeps its own place: one without a size gets no width
    // (and draws nothing) instead of taking the next column's.
    QList<qreal> widths;
    qreal budget = 100;
    for (const QVariant &value : columns) {
        const QVariantMap column = value.toMap();
        if (budget <= 0)
            break;
        if (!column.contains(kPercent)) {
            widths.append(0);
            continue;
        }
        const qreal p = std::min(budget, column.value(kPercent).toDouble());
        widths.append(m_frame.width() * p / 100);
        budget -= p;
    }
    return widths;
}

void WEKListView::processCalculations() const
{
    if (m_calculationsProcessed)
        return;
    m_normalColumnWidths = columnWidths(m_columnsArray);
    m_endColumnWidths = columnWidths(m_endColumnsArray);
    const qreal lh = m_lineHeight;
    m_normalLineHeights = {lh};
    for (qint64 t : m_placedLineHeights)
        m_normalLineHeights.append(t * lh);
    m_endLineHeights.clear();
    for (qsizetype j = 0; j < m_endDataArray.size(); ++j)
        m_endLineHeights.append(lh);
    qreal endTotal = 0, normalTotal = 0;
    for (qreal e : std::as_const(m_endLineHeights))
        endTotal += e;
    for (qreal n : std::as_const(m_normalLineHeights))
        normalTotal += n;
    const qreal room = (lh > 0 ? lh * std::floor(m_frame.height() / lh) : 0) - endTotal;
    while (room - normalTotal > 0.1) {
        m_normalLineHeights.append(lh);
        normalTotal += lh;
    }
    m_calculationsProcessed = true;
}

QList<qreal> WEKListView::normalLineHeightsArray() const { processCalculations(); return m_normalLineHeights; }
QList<qreal> WEKListView::normalColumnWidthsInPixelsArray() const { processCalculations(); return m_normalColumnWidths; }
QList<qreal> WEKListView::endLineHeightsArray() const { processCalculations(); return m_endLineHeights; }
QList<qreal> WEKListView::endColumnWidthsInPixelsArray() const { processCalculations(); return m_endColumnWidths; }

void WEKListView::drawCells(QPainter &painter, const QVariantList &lines, const QVariantList &columns,
                            const QList<qreal> &widths, const QList<qreal> &heights, qsizetype firstHeight,
                            qreal top) const
{
    const qreal x = m_frame.x(), y = m_frame.y();
    for (qsizetype i = 0; i < lines.size() && firstHeight + i < heights.size(); ++i) {
        const QVariantMap line = lines[i].toMap();
        const qreal lineHeight = heights[firstHeight + i];
        const QColor textColor = WEKTemplateValues::color(line, QStringLiteral("blockListLineSpecificColor"),
                                                          m_fontColor.isValid() ? m_fontColor : QColor(Qt::black));
        const QVariantList entries = line.value(kEntries).toList();
        qreal a = 0;
        for (qsizetype j = 0; j < widths.size() && j < entries.size(); ++j) {
            const QString value = entryValue(entries, j);
            const int align = j < columns.size() ? columnAlign(columns[j].toMap()) : 2;
            if (!value.isEmpty())
                WEKText::drawInRect(painter, QRectF(x + a + 2, y + top + 2, widths[j] - 4, lineHeight - 4), value,
                                    m_textFont, textColor, align);
            a += widths[j];
        }
        top += lineHeight;
    }
}

void WEKListView::drawFromOriginPoint(QPainter &painter, const QPointF &) const
{
    processCalculations();
    const qreal x = m_frame.x(), y = m_frame.y(), w = m_frame.width(), h = m_frame.height();
    const qreal lh = m_lineHeight;
    const QList<qreal> &nh = m_normalLineHeights, &eh = m_endLineHeights;
    const QList<qreal> &widths = m_normalColumnWidths, &endWidths = m_endColumnWidths;
    const qsizetype n = nh.size();
    qreal endTotal = 0;
    for (qreal e : eh)
        endTotal += e;
    const qreal H2 = eh.isEmpty() ? h : h - endTotal;
    painter.save();

    if (styleDrawsHeaders(m_displayStyle))
        painter.fillRect(QRectF(x + 1, y + 1, w - 2, lh), QColor::fromRgbF(0.9, 0.9, 0.9));
    switch (m_backgroundStyle) {
    case 1:
        if (m_evenLinesColor.isValid())
            painter.fillRect(QRectF(x + 1, y + lh + 1, w - 2, h - (lh + 2)), m_evenLinesColor);
        break;
    case 2:
        if (m_evenLinesColor.isValid() && m_pairLinesColor.isValid()) {
            qreal top = lh;
            for (qsizetype k = 0; k + 1 < n; ++k) {
                painter.fillRect(QRectF(x + 1, y + top, w - 2, nh[k + 1]), k % 2 == 0 ? m_evenLinesColor : m_pairLinesColor);
                top += nh[k + 1];
            }
            for (qsizetype j = 0; j < eh.size(); ++j) {
                painter.fillRect(QRectF(x + 1, y + top, w - 2, eh[j]),
                                 (n - 1 + j) % 2 == 0 ? m_evenLinesColor : m_pairLinesColor);
                top += eh[j];
            }
        }
        break;
    case 3:
        if (m_evenLinesColor.isValid() && m_pairLinesColor.isValid()) {
            qreal a = 0;
            for (qsizetype i = 0; i < widths.size(); ++i) {
                painter.fillRect(QRectF(x + a, y + lh + 1, widths[i], H2 - 5), i % 2 == 0 ? m_evenLinesColor : m_pairLinesColor);
                a += widths[i];
            }
            if (!eh.isEmpty()) {
                a = 0;
                for (qsizetype j = 0; j < endWidths.size(); ++j) {
                    painter.fillRect(QRectF(x + a, y + H2 - 3, endWidths[j], h - H2),
                                     (widths.size() + j) % 2 == 0 ? m_evenLinesColor : m_pairLinesColor);
                    a += endWidths[j];
                }
            }
        }
        break;
    default:
        break;
    }

    // Column headers, in black.
    qreal a = 0;
    for (qsizetype i = 0; i < std::min(widths.size(), m_columnsArray.size()); ++i) {
        const QVariantMap column = m_columnsArray[i].toMap();
        const QString name = column.value(QStringLiteral("blockListColumnName")).toString();
        if (!name.isEmpty())
            WEKText::drawInRect(painter, QRectF(x + a + 1, y + 2, widths[i] - 2, lh - 4), name, m_textFont, Qt::black,
                                columnAlign(column));
        a += widths[i];
    }
    drawCells(painter, m_dataArray, m_columnsArray, widths, nh, 1, lh);
    qreal endTop = 0;
    for (qreal v : nh)
        endTop += v;
    drawCells(painter, m_endDataArray, m_endColumnsArray, endWidths, eh, 0, endTop);

    const Rules rules = rulesForStyle(m_displayStyle);
    const QColor rule = m_separatorColor.isValid() ? m_separatorColor : QColor(Qt::black);
    if (rules.upperHeader)
        painter.fillRect(QRectF(x + 1, y + 1, w - 2, 1), rule);
    if (rules.lowerHeader)
        painter.fillRect(QRectF(x + 1, y + lh + 1, w - 2, 1), rule);
    if (rules.columns) {
        qreal sum = 0;
        for (qsizetype i = 0; i + 1 < widths.size(); ++i) {
            sum += widths[i];
            painter.fillRect(QRectF(x + sum, y + 1, 1, H2 - 4), rule);
        }
        if (!eh.isEmpty()) {
            sum = 0;
            for (qsizetype j = 0; j + 1 < endWidths.size(); ++j) {
                sum += endWidths[j];
                painter.fillRect(QRectF(x + sum, y + H2 - 2, 1, h - H2), rule);
            }
        }
    }
    if (rules.lines) {
        qreal top = lh;
        for (qsizetype i = 1; i + 1 < n; ++i) {
            painter.fillRect(QRectF(x + 1, y + top + nh[i], w - 2, 1), rule);
            top += nh[i];
        }
        for (qreal e : eh) {
            painter.fillRect(QRectF(x + 1, y + top + e, w - 2, 1), rule);
            top += e;
        }
    }
    if (rules.outline) {
        painter.fillRect(QRectF(x + 1, y + 1, w - 2, 1), rule);
        painter.fillRect(QRectF(x + 1, y + 1, 1, h - 2), rule);
        painter.fillRect(QRectF(x + 1, y + h - 1, w - 2, 1), rule);
        painter.fillRect(QRectF(x + w - 1, y + 1, 1, h - 1), rule);
    }
    painter.restore();
}
