#pragma once

#include "WABTaskSourceListRowDelegate.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <QTableView>

// The heading texts a shared browser's filter list draws, top to bottom.
inline QStringList drawnHeadings(QTableView *list)
{
    QStringList headings;
    auto *rows = qobject_cast<WABTaskSourceListRowDelegate *>(list->itemDelegate());
    if (!rows)
        return headings;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (const WABTaskSourceRows::Display display = rows->displayAt(list->model()->index(row, 0)); display.heading)
            headings << display.text;
    return headings;
}
