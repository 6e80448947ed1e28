#pragma once

#include <QRect>

#include <optional>

// The layouts of the browsers' small container views, as plain functions
// (y down, the container's own coordinates).
namespace WABContainerLayout {

// Panes of an adjustable view; a width of -1 takes the rest, 0 hides the
// pane. A frame left out stays as it was.
struct AdjustedPanes
{
    std::optional<QRect> left;
    std::optional<QRect> right;
};
// Nothing at all below a width of 10.
AdjustedPanes adjustablePanes(const QSize &size, double leftWidth, double rightWidth);
// The dark fill behind the panes: everything above the lowest 26 points.
QRect adjustableDarkArea(const QSize &size);

// Frames of a tile view's first and second view: the one shown fills the
// container, the other is parked just outside it.
struct TileFrames
{
    QRect first;
    QRect second;
};
TileFrames tileFrames(const QSize &size, bool showSecondView);

// Frames of an import view's bar (its first view, 32 points high along the
// bottom) and content (its second view, above the bar); nothing for a view
// 32 points high or less, whose views stay where they are.
struct ImportFrames
{
    QRect bar;
    QRect content;
};
std::optional<ImportFrames> importFrames(const QSize &size);

} // namespace WABContainerLayout
