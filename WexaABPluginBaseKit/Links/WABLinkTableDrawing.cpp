#include "WABLinkTableDrawing.h"

namespace WABLinkTableDrawing {

namespace {

// Half of v rounded down, also below zero (a table narrower or lower than
// what it centres).
int floorHalf(int v)
{
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

QRect dropAreaIn(const QRect &bounds)
{
    QRect area(bounds.x() + floorHalf(bounds.width() - dropSide), bounds.y() + floorHalf(bounds.height() - dropSide),
               dropSide, dropSide);
    if (bounds.height() > tallHeight)
        area.translate(0, -20);
    return area;
}

// One line of text across the table, 5 points in from each side.
QRect lineAt(const QRect &bounds, int y)
{
    return QRect(bounds.x() + 5, y, bounds.width() - 10, 20);
}

} // namespace

Plan plan(const QRect &bounds, const Flags &flags)
{
    Plan result;
    if (flags.drawEmptyMessage) {
        result.overlay = Overlay::Linkable;
        result.gradientTop = flags.indicatorAnimating ? 189 : 249;
        result.gradientBottom = flags.indicatorAnimating ? 172 : 232;
        result.dropArea = dropAreaIn(bounds);
        if (bounds.height() > tallHeight) {
            result.dashedSquare = !flags.indicatorAnimating;
            result.textRect = lineAt(bounds, result.dropArea.y() + 72);
            result.whiteText = flags.indicatorAnimating;
        } else {
            result.textRect = lineAt(bounds, bounds.y() + floorHalf(bounds.height() - 20));
            result.whiteText = flags.isAnimating;
        }
    } else if (flags.drawNoSelectionMessage || flags.drawMultipleSelectionMessage) {
        result.overlay = Overlay::NotLinkable;
        result.gradientTop = 249;
        result.gradientBottom = 232;
        result.textRect = lineAt(bounds, bounds.y() + floorHalf(bounds.height() - 20));
    }
    return result;
}

QRect indicatorRect(const QRect &bounds)
{
    if (bounds.height() <= tallHeight)
        return {};
    const QRect area = dropAreaIn(bounds);
    return QRect(area.center().x() - indicatorSide / 2, area.center().y() - indicatorSide / 2, indicatorSide,
                 indicatorSide);
}

} // namespace WABLinkTableDrawing
