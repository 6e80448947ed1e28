#include "WABAssistantEmailList.h"

#include <algorithm>

bool WABAssistantEmailList::isAcceptable(const QString &text)
{
    return text.contains(QLatin1Char('@')) && text.size() >= 3;
}

bool WABAssistantEmailList::add()
{
    if (!addresses.isEmpty() && addresses.constLast().isEmpty())
        return false;
    addresses.append(QString());
    return true;
}

void WABAssistantEmailList::removeRows(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : std::as_const(rows)) {
        if (row >= 0 && row < addresses.size())
            addresses.removeAt(row);
    }
}

WABAssistantEmailList::Set WABAssistantEmailList::setAddress(int row, const QString &text)
{
    if (row < 0 || row >= addresses.size())
        return Set::Unchanged;
    if (!isAcceptable(text))
        return Set::Refused;
    if (!addresses.contains(text)) {
        addresses[row] = text;
        return Set::Replaced;
    }
    if (addresses.constLast().isEmpty()) {
        addresses.removeAt(row);
        return Set::RowRemoved;
    }
    return Set::Unchanged;
}
