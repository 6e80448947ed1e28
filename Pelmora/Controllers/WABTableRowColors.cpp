#include "WABTableRowColors.h"

#include "WTKTableView.h"

#include <QAbstractItemView>

QColor WABPlainRowBackground(const QObject *table, int row)
{
    if (row % 2 == 0)
        return Qt::white;
    if (const auto *tinted = qobject_cast<const WTKTableView *>(table)) {
        const QColor tint = tinted->bgAlternateColor();
        return tinted->usesAlternatingRowBackgroundColors() && tint.isValid() ? tint : QColor(Qt::white);
    }
    const auto *view = qobject_cast<const QAbstractItemView *>(table);
    return view && view->alternatingRowColors() ? view->palette().color(QPalette::AlternateBase) : QColor(Qt::white);
}
