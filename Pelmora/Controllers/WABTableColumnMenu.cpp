#include "WABTableColumnMenu.h"

#include "WTKColumnsManagement.h"
#include "WTKTableView.h"

namespace WABTableColumnMenu {

void install(QTableView *table, const QStringList &identifiers,
             std::function<bool(const QString &identifier)> columnShouldHide,
             std::function<QStringList(const QStringList &identifiers)> resetToDefaults)
{
    auto *managed = qobject_cast<WTKTableView *>(table);
    if (!managed)
        return;
    WTKColumnsManagement::Callbacks callbacks;
    callbacks.columnShouldHide = [identifiers, columnShouldHide](int column) -> std::optional<bool> {
        return columnShouldHide(identifiers.value(column));
    };
    callbacks.resetTableColumnsToDefaults = [identifiers,
                                             resetToDefaults](const QList<int> &all) -> std::optional<QList<int>> {
        QStringList given;
        for (int column : all)
            given << identifiers.value(column);
        QList<int> kept;
        for (const QString &identifier : resetToDefaults(given))
            kept << int(identifiers.indexOf(identifier));
        return kept;
    };
    managed->columnsManagement().setCallbacks(std::move(callbacks));
    managed->activateColumnsManagement(true, 1);
}

} // namespace WABTableColumnMenu
