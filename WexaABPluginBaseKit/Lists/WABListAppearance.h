#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>

class QAbstractItemView;
class QSplitter;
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
// The cells' text size (in pixels, a point of a 72 dpi screen) and row
// height; the column titles keep the window's font.
void WABApplyListTextSize(QTableView *table, int size, int rowHeight);
// A list font of that text size (pixels, as above) in the family of base.
QFont WABListTextFont(const QFont &base, int size);
// The records lists' cell font of that size: Lucida Grande, or its installed
// stand-in; the family of base when none is installed.
QFont WABListCellFont(const QFont &base, int size);
// The source lists' rows (a module's sources, groups, categories) are in the
// lists' small size whatever size the records' rows are set to; their
// delegates draw in the view's font.
void WABApplySourceListTextSize(QAbstractItemView *list);
void WABApplyListAlternateColor(WTKTableView *table, const QColor &color);
// The same for a plain table, through its palette's alternate base.
void WABApplyPlainListAlternateColor(QTableView *table, const QColor &color);
// The alternate-row blue the lists use by default.
QColor WABListAlternateRowBlue();
// A stored alternate-row colour (an array of four numbers: red, green,
// blue, alpha) read back; fallback when absent or not four numbers.
QColor WABListDecodeRowColor(const QVariant &stored, const QColor &fallback);
// The inspector of a details pane and the scroll view around it.
void WABApplyDetailsBackground(WTKDetailsView *inspector, WTKScrollView *scroll, const QColor &color);

// The details pane's width from a "3.6_...DetailSizeIndex" value: 280, 330
// or 380 for 0, 1 or 2; 280 for anything else or nothing.
int WABDetailsPaneWidth(const QVariant &sizeIndex);

// The narrowest a details pane is made: its fields and pop-ups need it.
inline constexpr int WABDetailsPaneMinimumWidth = 240;
// The width a details pane starts with: the one a drag of its divider left
// (stored, see WABDetailsPaneWidthKey) when there is one, else the width of
// the size step; never under the minimum.
int WABDetailsPaneStartWidth(const QVariant &draggedWidth, const QVariant &sizeIndex);
// Where a module keeps the width its details pane was dragged to, beside
// its "...DetailSizeIndex" key.
QString WABDetailsPaneWidthKey(const QString &sizeIndexKey);

// Gives the second pane of a split view (a details pane) that width, and
// makes it keep the width as the window changes size while the first pane
// (the list) takes the rest; a collapsed pane keeps it for when it comes
// back.
void WABApplyDetailsPaneWidth(QSplitter *split, int width);
// The details pane of a module (the second pane of split) at its start
// width from the module's "...DetailSizeIndex" key and the width stored
// beside it; each drag of its divider is stored there from then on.
void WABKeepDetailsPaneWidth(QSplitter *split, const QString &sizeIndexKey);
// A size step chosen in the preferences: the dragged width is forgotten and
// the pane takes the step's width.
void WABResetDetailsPaneWidth(QSplitter *split, const QString &sizeIndexKey);
