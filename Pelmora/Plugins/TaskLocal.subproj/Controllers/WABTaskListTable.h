#pragma once

#include "WABTaskStatusRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QEvent;
class QMouseEvent;
class QObject;
class QTableView;
class WABTaskLocalController;
class WBRKTodo;

// The tasks pane's list: its rows, cells and twenty columns (the shown ones
// and their widths stored at quit, the header's corner menu), the sort by a
// click on a column's header, the presses on the status box, the priority
// level and an occurrence's title button, the drags out and the drops on it.
class WABTaskListTable
{
public:
    explicit WABTaskListTable(WABTaskLocalController &pane);

    // Gives the pane's table view its model, cells, columns and gestures;
    // the pane filters the events of the table's viewport.
    void setUp();
    // At start: the stored status segment and the stored sort.
    void applyStoredStatusAndSort();
    QStringList shownColumns() const;
    void applySavedColumns();
    void saveColumns() const;
    void sortByColumn(const QString &identifier);
    void storeSortDescriptors();

    // The pane's event filter over the table's viewport: whether it took the
    // event; none for events it leaves to the pane's base.
    std::optional<bool> filter(QObject *watched, QEvent *event);
    bool statusBoxPressed(QObject *watched, const QMouseEvent *press);
    bool priorityPressed(QObject *watched, const QMouseEvent *press);

    static bool statusBoxPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                               const QList<WBRKTodo *> &tasks,
                               const std::function<void(int, WABTaskStatusRules::CellState)> &activate);
    static bool titleButtonPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                                 const QList<WBRKTodo *> &tasks, const std::function<void(int row)> &open);
    static bool priorityPress(QTableView *table, QObject *watched, const QMouseEvent *press,
                              const QList<WBRKTodo *> &tasks, const WBRKTodo *quickEdited,
                              const std::function<void(int row, int priority)> &set);

private:
    void updateSortIndicator();

    WABTaskLocalController &m_pane;
    // The column of the last press on the table: a drag from the status,
    // priority or percent-complete column does not start.
    QString m_pressedColumn;
};
