#pragma once

#include <QString>

// How the Activities outline of a contact card folds its groups. Every
// group holds its items followed by one link row. A folded group shows at
// most five items and, when it has more, the link ("N more..."); an
// unfolded one shows every item and the link ("Show top 5").
namespace WABContactOverview {

inline constexpr int foldedItems = 5;

// Rows shown for a group of `children` nodes (items plus the link).
int visibleRowCount(int children, bool showAll);
// The child shown at a row: the link (the last child) in the sixth row of a
// folded group, else the child at that row.
int childIndexForRow(int row, int children, bool showAll);
// The link row's text.
QString linkText(int children, bool showAll);

// Whether a task row is struck through: completed (10031) while completed
// tasks are struck, cancelled (10033) while cancelled ones are.
bool isTaskStruckThrough(int status, bool strikeCompleted, bool strikeCancelled);

} // namespace WABContactOverview
