#pragma once

// The contact list's layout kept between runs: what the stored values say
// at start. Plain functions over the stored values, so that the decisions
// can be checked without building the views.

#include <QVariant>

namespace WABContactListLayout {

// The key of the list shown as cover flow, stored at quit; the key an
// earlier version stored is read when the current one is absent, so that a
// user's choice survives the change.
inline constexpr const char *coverFlowKey = "3.6_DisplayContactCoverFlow";
inline constexpr const char *legacyCoverFlowKey = "WABContactCoverFlowShown";
bool coverFlowAtStart(const QVariant &stored, const QVariant &legacy);

// The details pane: shown unless the stored value says it was closed.
inline constexpr const char *detailsShownKey = "3.2_ContactLocalShowDetailsView";
bool detailsShownAtStart(const QVariant &stored);

// The details pane's narrowest: in a window too narrow for the list, the
// pane and their usual widths, the list gives up its room first.
inline constexpr int detailsMinimumWidth = 180;

// The related panes under the list ("3_ContactHorizontalSplitViewPosition",
// their height at quit; 0 when they were closed). Nothing stored (a first
// start): open at 150, tall enough to show what a tab lists. A height that
// does not leave 100 points of window (no window: none does) opens them at
// 150 too and says so (reset).
inline constexpr const char *relatedPanesKey = "3_ContactHorizontalSplitViewPosition";
struct RelatedPanes
{
    bool open = true;
    int height = 150;
    bool reset = false;
};
RelatedPanes relatedPanesAtStart(const QVariant &stored, int windowHeight);

// The list's height while the divider over the related panes is dragged
// (total: the list and the panes together): at least 200; within 150 points
// of the bottom the panes are pushed closed and the list takes it all.
int constrainedListHeight(int proposed, int total);

} // namespace WABContactListLayout
