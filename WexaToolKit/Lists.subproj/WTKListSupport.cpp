#include "WTKListSupport.h"

#include <QPalette>

#include "platform/ui/PaletteColors.h"

#include "platform/ui/DragImage.h"
#include "platform/ui/Painting.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QModelIndex>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPainterPath>

#include <WFKBezierPathAdditions.h>
#include <WFKColorAdditions.h>

#include <algorithm>

namespace {

QRectF rowRectOf(const WTKStripeGeometry &g, int row)
{
    return g.rowRect(row);
}

// The rows that may meet the clip: a long list need not have each of its
// rows measured to draw the few shown.
QList<int> rowsToLookAt(const WTKStripeGeometry &g, const QRectF &clip)
{
    QList<int> rows;
    if (g.rowsMeeting) {
        for (const int row : g.rowsMeeting(clip))
            if (row >= 0 && row < g.rowCount)
                rows << row;
        return rows;
    }
    rows.reserve(g.rowCount);
    for (int row = 0; row < g.rowCount; ++row)
        rows << row;
    return rows;
}

void fillRounded(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color)
{
    painter.fillPath(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(rect, radius), color);
}

} // namespace

WTKSelectionColors WTKListSelectionColors(bool focusedInActiveWindow, const QPalette &palette)
{
    // The list's blue while it has the keys, a grey otherwise; in a dark
    // palette its highlight and a grey between its window and its text.
    // Either is made dark or light enough for its text to read at 4.5:1.
    const bool dark = platform::isDarkPalette(palette);
    if (focusedInActiveWindow) {
        const QColor text = dark ? palette.color(QPalette::Active, QPalette::HighlightedText) : QColor(Qt::white);
        const QColor band = dark ? palette.color(QPalette::Active, QPalette::Highlight) : QColor(56, 117, 215);
        return {platform::withContrast(band, text), text};
    }
    const QColor text = dark ? palette.color(QPalette::Active, QPalette::Text) : QColor(Qt::black);
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor grey = dark ? QColor::fromRgbF(float(window.redF() * 0.78 + text.redF() * 0.22),
                                                float(window.greenF() * 0.78 + text.greenF() * 0.22),
                                                float(window.blueF() * 0.78 + text.blueF() * 0.22))
                             : QColor(202, 202, 202);
    return {platform::withContrast(grey, text), text};
}

QList<QColor> WTKChooseStripeColors(const std::optional<QList<QColor>> &delegateColors, bool hudMode,
                                    const QList<QColor> &fallback)
{
    // The platform's alternating colours.
    const QList<QColor> platformColors{QColor(Qt::white), QColor(237, 243, 254)};
    if (delegateColors)
        return delegateColors->isEmpty() ? platformColors : *delegateColors;
    if (hudMode)
        return WFKColorAdditions::hudAlternatingRowBackgroundColors();
    return fallback.isEmpty() ? platformColors : fallback;
}

void WTKPaintListBackground(QPainter &painter, const QRectF &clip, const WTKListBackground &b)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // 1. Background and stripes (into the virtual rows below the last row).
    if (!b.hudMode || b.backgroundColor.alpha() > 0)
        painter.fillRect(clip, b.backgroundColor);
    if (!b.stripeColors.isEmpty()) {
        const auto rects = WTKStripeRects(b.geometry, clip, int(b.stripeColors.size()));
        for (int i = 0; i < rects.size(); ++i)
            for (const QRectF &rect : rects[i])
                painter.fillRect(rect, b.stripeColors[i]);
    }
    // 2. Selection: the platform's highlight, and in HUD mode a gradient per
    // run of consecutive selected rows.
    if (b.drawSelection) {
        for (int row : b.selectedRows)
            if (row < b.geometry.rowCount)
                painter.fillRect(rowRectOf(b.geometry, row), b.selectionColor);
        if (b.hudMode) {
            for (int i = 0; i < b.selectedRows.size();) {
                int j = i;
                while (j + 1 < b.selectedRows.size() && b.selectedRows[j + 1] == b.selectedRows[j] + 1)
                    ++j;
                const QRectF run = rowRectOf(b.geometry, b.selectedRows[i]).united(rowRectOf(b.geometry, b.selectedRows[j]));
                if (b.focused)
                    platform::fillVerticalGradient(painter, run, Qt::white, platform::grayColor(0.8));
                else
                    platform::fillVerticalGradient(painter, run, platform::grayColor(0.8), platform::grayColor(2.0 / 3.0));
                i = j + 1;
            }
        }
    }
    // 3. Row colours and pulses, of the rows the clip meets.
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const int row : rowsToLookAt(b.geometry, clip)) {
        const QRectF rect = rowRectOf(b.geometry, row);
        if (rect.bottom() < clip.top() || rect.top() > clip.bottom())
            continue;
        const bool selected = b.selectedRows.contains(row);
        if (b.isPulsing && b.isPulsing(row)) {
            const WTKPulseShape shape = WTKPulseRect(rect, b.pulseMode, b.kind);
            if (shape.rect.isEmpty())
                continue;
            // A selected row of mode 1 gets its white outline over its cells
            // (WTKPaintListPulseOutlines).
            if (b.pulseMode == 1 && selected)
                continue;
            const QPainterPath path = WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(shape.rect, shape.radius);
            QColor fill = QColor(181, 213, 255); // the selected-text background
            fill.setAlphaF(float(b.pulsedAlpha));
            painter.fillPath(path, fill);
            painter.strokePath(path, WFKBezierPathAdditions::borderPen(QColor(56, 117, 215), 2));
            continue;
        }
        // Tables give no row colour to selected rows; outlines do.
        if (b.rowColor && !(selected && b.kind == WTKListKind::Table)) {
            const std::optional<QColor> color = b.rowColor(row);
            if (color && color->isValid()) {
                const QRectF colorRect = WTKRowColorRect(rect, b.kind);
                fillRounded(painter, colorRect, WTKRowColorRadius(colorRect, b.kind), *color);
            }
        }
    }
    painter.restore();
}

void WTKPaintListPulseOutlines(QPainter &painter, const QRectF &clip, const WTKListBackground &b)
{
    if (!b.isPulsing || b.pulseMode != 1 || b.selectedRows.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor white(Qt::white);
    white.setAlphaF(float(b.pulsedAlpha));
    for (const int row : b.selectedRows) {
        if (row >= b.geometry.rowCount || !b.isPulsing(row))
            continue;
        const QRectF rect = rowRectOf(b.geometry, row);
        if (rect.bottom() < clip.top() || rect.top() > clip.bottom())
            continue;
        const WTKPulseShape shape = WTKPulseRect(rect, b.pulseMode, b.kind);
        painter.strokePath(WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(shape.rect, shape.radius),
                           WFKBezierPathAdditions::borderPen(white, 2));
    }
    painter.restore();
}

void WTKPaintListPulseCovers(QPainter &painter, const QRectF &clip, const WTKListBackground &b)
{
    if (!b.isPulsing || b.pulseMode == 0 || b.pulseMode == 1)
        return;
    for (const int row : rowsToLookAt(b.geometry, clip)) {
        if (!b.isPulsing(row))
            continue;
        const QRectF rect = rowRectOf(b.geometry, row).intersected(clip);
        if (rect.isEmpty())
            continue;
        QColor color = b.backgroundColor;
        if (!b.stripeColors.isEmpty())
            color = b.stripeColors[row % b.stripeColors.size()];
        painter.fillRect(rect, color);
    }
}

void WTKPaintVerticalSeparators(QPainter &painter, const QHeaderView &header, int height)
{
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (header.isSectionHidden(column))
            continue;
        const int x = header.sectionViewportPosition(column) + header.sectionSize(column) - 1;
        painter.fillRect(QRect(x, 0, 1, height), platform::backgroundFor(QColor(192, 192, 192), header.palette()));
    }
}

QList<int> WTKSelectedRows(const QItemSelectionModel *selection, const QModelIndex &parent)
{
    QList<int> rows;
    const QAbstractItemModel *model = selection ? selection->model() : nullptr;
    if (!model)
        return rows;
    const int lastColumn = model->columnCount(parent) - 1;
    const QItemSelection ranges = selection->selection();
    qsizetype covered = 0;
    for (const QItemSelectionRange &range : ranges)
        if (range.parent() == parent)
            covered += range.height();
    rows.reserve(covered);
    for (const QItemSelectionRange &range : ranges)
        if (range.parent() == parent)
            for (int row = range.top(); row <= range.bottom(); ++row)
                rows << row;
    // Usually one range, or ranges in order: already sorted, no sort made.
    if (!std::is_sorted(rows.cbegin(), rows.cend()))
        std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Rows spanned whole by one range need only their first item's flag.
    QList<bool> whole(rows.size(), false);
    for (const QItemSelectionRange &range : ranges) {
        if (range.parent() != parent || range.left() != 0 || range.right() < lastColumn)
            continue;
        const auto first = std::lower_bound(rows.cbegin(), rows.cend(), range.top());
        for (auto it = first; it != rows.cend() && *it <= range.bottom(); ++it)
            whole[it - rows.cbegin()] = true;
    }
    QList<int> selected;
    selected.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int row = rows.at(i);
        const bool held = whole.at(i) && (model->index(row, 0, parent).flags() & Qt::ItemIsSelectable)
            ? true
            : selection->isRowSelected(row, parent);
        if (held)
            selected << row;
    }
    return selected;
}

bool WTKForwardCommand(QObject *dataSource, QObject *delegate, const QByteArray &selector, QObject *argument)
{
    if (platform::respondsToSelector(dataSource, selector))
        return platform::sendSelector(dataSource, selector, argument);
    if (platform::respondsToSelector(delegate, selector))
        return platform::sendSelector(delegate, selector, argument);
    return false;
}

bool WTKListAnswersCommand(QObject *dataSource, QObject *delegate, const QByteArray &selector)
{
    static const QList<QByteArray> handedOn{"cut:", "copy:", "paste:", "duplicate:", "print:"};
    if (!handedOn.contains(selector))
        return true;
    return platform::respondsToSelector(dataSource, selector) || platform::respondsToSelector(delegate, selector);
}

bool WTKValidateListMenuItem(QObject *dataSource, QObject *delegate, QAction *item)
{
    if (!item)
        return false;
    const QByteArray selector = platform::ResponderChain::selectorOfAction(item);
    if (selector == "selectAll:" || selector == "deselectAll:")
        return true;
    if (!platform::respondsToSelector(dataSource, selector) && !platform::respondsToSelector(delegate, selector))
        return false;
    if (platform::answersValidateMenuItem(delegate))
        return platform::askValidateMenuItem(delegate, item);
    if (platform::answersValidateMenuItem(dataSource))
        return platform::askValidateMenuItem(dataSource, item);
    return true;
}

QImage WTKListDragImage(const QImage &dragImage, qint64 rowCount, const QImage &rowsPicture, bool darkBacking)
{
    if (!dragImage.isNull() && rowCount != 1)
        return platform::countBadgeDragImage(dragImage, rowCount);
    return darkBacking ? platform::darkBackedDragImage(rowsPicture) : rowsPicture;
}

Qt::DropActions WTKDraggingSourceOperationMask(bool local, Qt::DropActions outside)
{
    return local ? Qt::DropActions(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) : outside;
}

QList<int> WTKSortedDistinctRows(const QList<QModelIndex> &indexes)
{
    QList<int> rows;
    rows.reserve(indexes.size());
    for (const QModelIndex &index : indexes)
        if (index.isValid())
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
