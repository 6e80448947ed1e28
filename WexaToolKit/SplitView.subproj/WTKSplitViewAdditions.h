#pragma once

#include <QList>
#include <QString>

#include <optional>

class QSplitter;
namespace platform { class UserDefaults; }

// The pane arithmetic every split view of the system shares: the extents of
// two or three panes from given lengths (a negative length is not given and
// is derived from the others), and hiding, showing and resizing one pane of
// a pair, at once or in a stepped animation.
//
// Lengths are in points along the split axis: widths when the panes stand
// side by side (a "vertical" divider, Qt::Horizontal orientation), heights
// otherwise. t is the divider thickness.

// Two neighbouring panes, i and i + 1, along the split axis.
struct WTKPanePair {
    double first = 0;
    double second = 0;
    friend bool operator==(const WTKPanePair &, const WTKPanePair &) = default;
};

// The moves of one pane of a pair; "top" is pane i (the upper or left
// one), "bottom" pane i + 1.
enum class WTKPaneMove { HideTop, HideBottom, ShowTop, ShowBottom, GoTop, GoBottom };

namespace WTKSplitViewAdditions {

// ---- Pure arithmetic ------------------------------------------------------

// extent - t - a
double computeDistanceByTwo(double extent, double thickness, double a);
// extent - 2t - a - b
double computeDistance(double extent, double thickness, double a, double b);

// The extents of panes 0 and 1, or nothing when the platform's own layout
// should run instead: both lengths missing, or two given lengths that do
// not add up with the divider to the extent.
std::optional<QList<double>> twoSubviewLengths(double extent, double thickness, double first, double second);

// The extents of panes 0, 1 and 2, in pane order, or nothing for the
// platform's layout. Two missing lengths: the first of them gets half of
// what the given one leaves, the other the rest; one missing length gets
// all the rest.
std::optional<QList<double>> threeSubviewLengths(double extent, double thickness,
                                                 double first, double second, double third);

// The pair after an immediate move. Hide and show take no length from
// "length" except ShowTop/ShowBottom (the amount added) and GoTop/GoBottom
// (the size the pane is given).
WTKPanePair movedPanes(WTKPaneMove move, WTKPanePair pair, double length);

// Every state an animated move passes through, the last one final. The
// step is a fifth of the moving pane's starting extent (of the length for
// the show forms); the animated show forms grow the pane *to* the length.
QList<WTKPanePair> animatedPaneSteps(WTKPaneMove move, WTKPanePair pair, double length);

// ---- On a splitter ---------------------------------------------------------

// True when the panes stand side by side.
bool isVertical(const QSplitter &splitView);
// Width when vertical, height otherwise.
double extent(const QSplitter &splitView);
// The divider thickness the arithmetic uses.
double dividerThickness(const QSplitter &splitView);
// The extent of pane i along the split axis; 0 for a missing pane.
double paneExtent(const QSplitter &splitView, int index);

// Sets panes i and i + 1 to the pair (rounded to whole points, never
// below 0), keeping the other panes. Missing panes: nothing happens.
void setPanePair(QSplitter &splitView, int index, WTKPanePair pair);

// The lengths last given to the panes (0 for a collapsed one), which the
// platform's layout follows. What the panes show may be less while the
// splitter is not yet laid out at its size (a view not shown is 100 by 30).
QList<int> givenLengths(const QSplitter &splitView);

// The platform's layout: the panes scaled to fill the splitter.
void adjustSubviews(QSplitter &splitView);

void adjustTwoSubviewsWithFirst(QSplitter &splitView, double first, double second);
void adjustThreeSubviewsWithFirst(QSplitter &splitView, double first, double second, double third);
// adjustTwoSubviewsWithFirst(first, -1) once the split view has its size:
// at once when it is laid out and wide enough, else at its first resize
// that makes it so (a view in a window not shown yet is 100 by 30).
void adjustFirstSubviewWhenLaidOut(QSplitter &splitView, double first);

// Immediate forms act at once; animated forms return at once and step the
// panes every 0.05 s on the main thread until the move is done.
void hideTopViewAt(QSplitter &splitView, int index, bool animate);
void hideBottomViewAt(QSplitter &splitView, int index, bool animate);
void showTopViewAt(QSplitter &splitView, int index, double height, bool animate);
void showBottomViewAt(QSplitter &splitView, int index, double height, bool animate);
void goTopViewAt(QSplitter &splitView, int index, bool animate, double size);
void goBottomViewAt(QSplitter &splitView, int index, bool animate, double size);
// Kept for callers that still send it; it does nothing.
void moveTag(QSplitter &splitView, int tag, double position);

// Runs a move on the splitter, immediate or stepped (the common worker of
// the forms above).
void performPaneMove(QSplitter &splitView, int index, WTKPaneMove move, double length, bool animate);

// ---- Saved positions ----------------------------------------------------------

// The split view never saves its panes by itself; a window that keeps them
// between launches stores the pane extents under its own key.
void saveLengths(const QSplitter &splitView, const QString &key, platform::UserDefaults &defaults);
// Applies the saved extents when there is one non-negative number per pane;
// answers whether anything was applied.
bool restoreLengths(QSplitter &splitView, const QString &key, const platform::UserDefaults &defaults);

} // namespace WTKSplitViewAdditions
