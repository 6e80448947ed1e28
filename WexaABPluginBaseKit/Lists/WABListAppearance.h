#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

class QTableView;
class WTKDetailsView;
class WTKSplitView;
class WTKScrollView;
class WTKTableView;

// The appearance preferences of the lists and details panes of the modules,
// applied to their widgets: the text size and row height of "0", "1" or any
// other setting, the alternating row colour (none: rows do not alternate),
// the details pane's background (none: white) and its width.
void WABApplyListRowSize(QTableView *table, const QString &setting);
void WABApplyListAlternateColor(WTKTableView *table, const QColor &color);
// The same for a plain table, through its palette's alternate base.
void WABApplyPlainListAlternateColor(QTableView *table, const QColor &color);
// The inspector of a details pane and the scroll view around it.
void WABApplyDetailsBackground(WTKDetailsView *inspector, WTKScrollView *scroll, const QColor &color);

// The details pane's width from a "3.6_...DetailSizeIndex" value: 280, 330
// or 380 for 0, 1 or 2; 280 for anything else or nothing.
int WABDetailsPaneWidth(const QVariant &sizeIndex);

// Gives the second pane of a split view (a details pane) that width; a
// collapsed pane keeps it for when it comes back.
void WABApplyDetailsPaneWidth(WTKSplitView *split, int width);
