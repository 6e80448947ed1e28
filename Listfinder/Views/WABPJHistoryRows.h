#pragma once

// What a row of the search history shows, apart from drawing: heights,
// titles, the line below, the figure, and where its progress bar sits.

#include <QRect>
#include <QString>

class PJHistoryManagedObject;

namespace WABPJHistoryRows {

struct Row
{
    QString title;
    QString subtitle;
    QString figure;      // empty: none
    bool line = false;   // the separator
    bool closeButton = false;
};

int rowHeight(int row);
Row rowFor(int row, const PJHistoryManagedObject *entry);
// The progress bar of a running search inside its row (top-down coordinates).
QRect progressBarRect(const QRect &rowRect);

} // namespace WABPJHistoryRows
