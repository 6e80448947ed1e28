#pragma once

#include <QList>

// What the inspector's layout reads of one row.
struct WTKDetailsRowInfo
{
    qreal height = 20;
    bool mustBeHidden = false;
    bool canBeHidden = false;
    bool hiddenWhenEdited = false;
    bool isSeparator = false;
    bool showLine = false;
};

struct WTKDetailsRowPlacement
{
    bool hidden = false;
    // The row's bottom edge, measured from the inspector's bottom.
    qreal y = 0;
};

struct WTKDetailsLayoutResult
{
    QList<WTKDetailsRowPlacement> rows;
    // Sum of the heights of the rows left visible.
    qreal currentHeight = 0;
    // The inspector's height: the row total, at least the scroll view's
    // content height.
    qreal height = 0;
};

// The inspector's stacking rule, from the bottom left. Edit mode shows every
// row that is neither forced hidden nor hidden when edited. Read mode also
// hides the rows that can be hidden, and drops a separator that follows only
// hidden rows since the previous separator, unless it draws a line, in which
// case it replaces the previous one. Visible rows hang from the top edge in
// order; a hidden row sits at the bottom edge of the last visible row above.
WTKDetailsLayoutResult wtkDetailsLayout(const QList<WTKDetailsRowInfo> &rows, bool edited, qreal contentHeight);
