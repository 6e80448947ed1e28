#pragma once

#include "WTKTableViewDelegate.h"

#include <QObject>

#include <functional>

class WTKTableView;

// The answers a filter list gives its table: only the rows the filter
// allows can be selected (not the headers, by click or by arrow key), the
// context menu the filter gives for a row (none without one), every column
// may be hidden. It becomes the table's delegate and lives as long as the
// table.
class WABFilterTableAnswers : public QObject, public WTKTableViewDelegate
{
    Q_OBJECT

public:
    WABFilterTableAnswers(WTKTableView *table, std::function<bool(int row)> shouldSelectRow,
                          std::function<QMenu *(int row)> menuForRow = {});

    std::optional<bool> tableViewShouldSelectRow(WTKTableView *table, int row) override;
    std::optional<QMenu *> tableViewMenuForTableColumn(WTKTableView *table, int column, int row) override;
    std::optional<bool> tableViewColumnShouldHide(WTKTableView *table, int column) override;

private:
    std::function<bool(int)> m_shouldSelectRow;
    std::function<QMenu *(int)> m_menuForRow;
};
