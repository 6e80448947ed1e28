#include "WABTableColumnMenu.h"

#include "WTKColumnsManagement.h"
#include "WTKTableView.h"
#include "WTKTableViewDelegate.h"

namespace WABTableColumnMenu {

void install(QTableView *table, const QStringList &identifiers,
             std::function<bool(const QString &identifier)> columnShouldHide,
             std::function<QStringList(const QStringList &identifiers)> resetToDefaults,
             std::function<void()> columnsChosen)
{
    auto *managed = qobject_cast<WTKTableView *>(table);
    if (!managed)
        return;
    WTKColumnsManagement::Callbacks callbacks;
    if (columnShouldHide)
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
    // The list's delegate still hears of the columns the user adds and
    // removes (a browser scrolls an added column into view).
    const auto tell = [managed](void (WTKTableViewDelegate::*told)(WTKTableView *, int)) {
        return [managed, told](int column) {
            if (WTKTableViewDelegate *delegate = managed->delegate())
                (delegate->*told)(managed, column);
        };
    };
    callbacks.willAddManagedTableColumn = tell(&WTKTableViewDelegate::tableViewWillAddManagedTableColumn);
    callbacks.didAddManagedTableColumn = tell(&WTKTableViewDelegate::tableViewDidAddManagedTableColumn);
    callbacks.willRemoveManagedTableColumn = tell(&WTKTableViewDelegate::tableViewWillRemoveManagedTableColumn);
    callbacks.didRemoveManagedTableColumn = tell(&WTKTableViewDelegate::tableViewDidRemoveManagedTableColumn);
    callbacks.columnsChosen = std::move(columnsChosen);
    managed->columnsManagement().setCallbacks(std::move(callbacks));
    managed->activateColumnsManagement(true, 1);
}

} // namespace WABTableColumnMenu
