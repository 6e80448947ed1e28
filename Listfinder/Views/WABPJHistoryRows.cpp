#include "WABPJHistoryRows.h"

#include "PJHistoryManagedObject.h"
#include "WABPJStrings.h"

#include <QLocale>

#include <cmath>

namespace WABPJHistoryRows {

int rowHeight(int row)
{
    if (row == 0)
        return 24;
    if (row == 1)
        return 17;
    return 36;
}

Row rowFor(int row, const PJHistoryManagedObject *entry)
{
    Row out;
    if (row == 1) {
        out.line = true;
        return out;
    }
    if (row == 0 || !entry) {
        out.title = yp("Search");
        return out;
    }
    if (entry->status() == PJHistoryManagedObject::Searching) {
        out.title = yp("Searching... %@").replace(QStringLiteral("%@"), entry->displayName());
        out.subtitle = QStringLiteral("  ");
        return out;
    }
    out.closeButton = true;
    out.title = yp("Search of %@").replace(QStringLiteral("%@"), entry->displayName());
    const QDateTime date = entry->searchdate();
    out.subtitle = date.isValid() ? QLocale().toString(date.toLocalTime(), QLocale::ShortFormat) : QString();
    if (entry->numberresults() >= 1) {
        if (!entry->contacts().isEmpty())
            out.figure = QString::number(entry->contacts().size());
        else
            out.subtitle += yp(" - %d contact(s) found(s)").replace(QStringLiteral("%d"),
                                                                     QString::number(entry->numberresults()));
    }
    return out;
}

QRect progressBarRect(const QRect &rowRect)
{
    const int y = rowRect.top() + int(std::ceil((rowRect.height() - 14) / 2.0)) + 9;
    return QRect(rowRect.left() + 30, y, rowRect.width() - 42, 10);
}

} // namespace WABPJHistoryRows
