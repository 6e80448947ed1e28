#pragma once

#include <QVariant>

#include <optional>

// The decisions of the left column of the tasks and the events modules,
// as plain functions: the calendar sizes and widths, the stored width and splitter position read
// back at start, and where the two dividers may go.
namespace WABCalendarModuleLayout {

inline constexpr double regularWidth = 248;
inline constexpr double smallWidth = 206;
inline constexpr double designHeight = 528;
inline constexpr double resetSplitterPosition = 200;

// 0 regular calendar, 1 small; any size other than 1 counts as 0.
double widthForSize(int size);
// The size a switch goes to: small from exactly the regular width, else regular.
int toggledSize(double currentWidth);
// The width read at start: none gives the regular width; others are
// clamped to the two widths.
double startWidth(const QVariant &stored);
// The calendar size a start width shows.
int sizeForStartWidth(double width);
// The sources outline's height read at start: none keeps the built layout,
// a value outside (0, 528) is replaced by 200 (`*wasReset` tells).
std::optional<double> startSplitterPosition(const QVariant &stored, bool *wasReset = nullptr);
// Whether the left column's width is stored at quit (the two sizes are
// stored when chosen).
bool storesWidthAtQuit(double width);

// Dragging the main divider to p with the current calendar size.
struct MainDividerMove
{
    double position = 0;
    std::optional<int> newSize; // the calendar size to switch to
    bool storeProposed = false; // p goes to the stored width
};
MainDividerMove constrainMainDivider(double proposed, int currentSize);

// Dragging the left column's divider: the filter view keeps 290 points,
// the outline 90.
double constrainLeftDivider(double proposed, double height);

} // namespace WABCalendarModuleLayout
