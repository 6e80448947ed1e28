#pragma once

#include <QRect>

// What the link table draws over its rows, as plain geometry: the drop
// invitation when the list is empty, or a message when there is nothing or
// too much selected.
namespace WABLinkTableDrawing {

enum class Overlay { None, Linkable, NotLinkable };

struct Flags
{
    bool drawEmptyMessage = false;
    bool drawNoSelectionMessage = false;
    bool drawMultipleSelectionMessage = false;
    bool isAnimating = false;          // the table's own flag
    bool indicatorAnimating = false;   // the drop indicator runs
};

struct Plan
{
    Overlay overlay = Overlay::None;
    int gradientTop = 0;    // grey levels of the vertical background gradient
    int gradientBottom = 0;
    bool dashedSquare = false; // the idle drop area and its link picture
    QRect dropArea;            // 63 by 63
    QRect textRect;
    bool whiteText = false;
};

inline constexpr int dropSide = 63;
inline constexpr int indicatorSide = 65;
// Below or at this height the table has no room for the drop area.
inline constexpr int tallHeight = 100;

Plan plan(const QRect &bounds, const Flags &flags);

// Where the drop indicator goes, in the table's coordinates: over the drop
// area. Null when the table is too low to show it.
QRect indicatorRect(const QRect &bounds);

} // namespace WABLinkTableDrawing
