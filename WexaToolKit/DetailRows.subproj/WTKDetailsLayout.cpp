#include "WTKDetailsLayout.h"

#include <QtMath>

WTKDetailsLayoutResult wtkDetailsLayout(const QList<WTKDetailsRowInfo> &rows, bool edited, qreal contentHeight)
{
    WTKDetailsLayoutResult result;
    result.rows.resize(rows.size());
    qreal total = 0;
    qsizetype lastSeparator = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const WTKDetailsRowInfo &row = rows[i];
        WTKDetailsRowPlacement &place = result.rows[i];
        if (edited) {
            place.hidden = row.mustBeHidden || row.hiddenWhenEdited;
            if (!place.hidden)
                total += row.height;
            continue;
        }
        if (row.mustBeHidden || row.canBeHidden) {
            place.hidden = true;
        } else if (!row.isSeparator) {
            total += row.height;
            lastSeparator = -1;
        } else if (lastSeparator < 0) {
            total += row.height;
            lastSeparator = i;
        } else if (!row.showLine) {
            place.hidden = true;
            lastSeparator = i;
        } else {
            WTKDetailsRowPlacement &previous = result.rows[lastSeparator];
            if (!previous.hidden) {
                previous.hidden = true;
                total -= rows[lastSeparator].height;
            }
            total += row.height;
            lastSeparator = i;
        }
    }
    result.currentHeight = total;
    result.height = std::ceil(qMax(total, contentHeight));
    qreal y = result.height;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!result.rows[i].hidden)
            y -= rows[i].height;
        result.rows[i].y = y;
    }
    return result;
}
