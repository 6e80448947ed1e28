#include "WABContactOverview.h"

#include "platform/foundation/LocalizedString.h"

namespace WABContactOverview {

int visibleRowCount(int children, bool showAll)
{
    if (children <= 0)
        return 0;
    if (showAll)
        return children;
    const int items = children - 1;
    return items < foldedItems + 2 ? items : foldedItems + 1;
}

int childIndexForRow(int row, int children, bool showAll)
{
    if (!showAll && row >= foldedItems)
        return children - 1;
    return row;
}

QString linkText(int children, bool showAll)
{
    if (showAll)
        return platform::localizedString(QStringLiteral("Show top %d"), QStringLiteral("ABStrings"))
            .replace(QStringLiteral("%d"), QString::number(foldedItems));
    return platform::localizedString(QStringLiteral("%d more..."), QStringLiteral("ABStrings"))
        .replace(QStringLiteral("%d"), QString::number(children - 1 - foldedItems));
}

bool isTaskStruckThrough(int status, bool strikeCompleted, bool strikeCancelled)
{
    return (status == 10031 && strikeCompleted) || (status == 10033 && strikeCancelled);
}

} // namespace WABContactOverview
