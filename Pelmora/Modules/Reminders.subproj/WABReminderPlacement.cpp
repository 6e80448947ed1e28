#include "WABReminderPlacement.h"

#include "WTKInfoWindow.h"

#include <QApplication>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace WABReminderPlacement {

Grid gridFor(const QSizeF &screen, const QList<QSizeF> &windowSizes)
{
    Grid grid;
    double width = 250;
    double height = 200;
    for (const QSizeF &size : windowSizes) {
        width = std::max(width, size.width());
        height = std::max(height, size.height());
    }
    grid.cellWidth = width + 10;
    grid.cellHeight = height + 10;
    grid.columns = int(std::floor(screen.width() / grid.cellWidth));
    grid.rows = int(std::floor(screen.height() / grid.cellHeight));
    grid.rowStep = grid.cellHeight;
    if (grid.rows > 0 && grid.cellHeight + 20 > screen.height() / grid.rows) {
        grid.rowStep = grid.cellHeight + 20;
        grid.rows -= 1;
    }
    return grid;
}

QPair<int, int> cellOf(const Grid &grid, const QSizeF &screen, const QPointF &origin)
{
    if (grid.columns <= 0 || grid.rows <= 0 || origin.x() < 0 || origin.y() < 0 || origin.x() >= screen.width()
        || origin.y() >= screen.height())
        return {-1, -1};
    const int column = std::min(int(std::floor(origin.x() / grid.cellWidth)), grid.columns - 1);
    const int row = std::min(int(std::floor(origin.y() / grid.rowStep)), grid.rows - 1);
    return {column, row};
}

QSizeF deltaFor(int position, const Grid &grid, const QSizeF &screen, const QList<QPointF> &windowOrigins)
{
    const QSizeF none(0, 0);
    if (position < 0 || position > 3 || grid.columns <= 0 || grid.rows <= 0)
        return none;
    QVector<bool> occupied(grid.columns * grid.rows, false);
    for (const QPointF &origin : windowOrigins) {
        const auto [column, row] = cellOf(grid, screen, origin);
        if (column >= 0)
            occupied[column * grid.rows + row] = true;
    }
    const bool left = position == 0 || position == 2;
    const bool top = position == 0 || position == 1;
    const int columns = grid.columns;
    const int rows = grid.rows;
    // A left corner fills columns from the left, so the scan starts at the
    // rightmost one holding a window; a top corner fills rows downwards, so
    // a column's scan starts at the bottom.
    for (int i = 0; i < columns; ++i) {
        const int c = left ? columns - 1 - i : i;
        for (int j = 0; j < rows; ++j) {
            const int r = top ? j : rows - 1 - j;
            if (!occupied[c * rows + r])
                continue;
            const double fromSide = left ? grid.cellWidth * c : grid.cellWidth * (columns - 1 - c);
            const bool columnIsFull = top ? r == 0 : r == rows - 1;
            if (columnIsFull)
                return QSizeF(fromSide + grid.cellWidth, 0);
            return QSizeF(fromSide, grid.rowStep * (top ? rows - r : r + 1));
        }
    }
    return none;
}

QPointF bottomLeftOrigin(const QRect &frame, const QRect &screen)
{
    return QPointF(frame.x() - screen.x(), (screen.y() + screen.height()) - (frame.y() + frame.height()));
}

QSizeF deltaAmongShownWindows(int position, const QRect &screen)
{
    QList<QSizeF> sizes;
    QList<QPointF> origins;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<WTKInfoWindow *>(widget);
        if (!window || !window->isVisible() || window->isFading())
            continue;
        sizes << window->realSize();
        origins << bottomLeftOrigin(window->geometry(), screen);
    }
    const Grid grid = gridFor(screen.size(), sizes);
    return deltaFor(position, grid, screen.size(), origins);
}

} // namespace WABReminderPlacement
