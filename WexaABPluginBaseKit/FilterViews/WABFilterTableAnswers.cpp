#include "WABFilterTableAnswers.h"

#include "WTKTableView.h"

WABFilterTableAnswers::WABFilterTableAnswers(WTKTableView *table, std::function<bool(int row)> shouldSelectRow,
                                             std::function<QMenu *(int row)> menuForRow)
    : QObject(table)
    , m_shouldSelectRow(std::move(shouldSelectRow))
    , m_menuForRow(std::move(menuForRow))
{
    table->setDelegate(this);
}

std::optional<bool> WABFilterTableAnswers::tableViewShouldSelectRow(WTKTableView *, int row)
{
    return row >= 0 && (!m_shouldSelectRow || m_shouldSelectRow(row));
}

std::optional<QMenu *> WABFilterTableAnswers::tableViewMenuForTableColumn(WTKTableView *, int, int row)
{
    return m_menuForRow ? m_menuForRow(row) : nullptr;
}

std::optional<bool> WABFilterTableAnswers::tableViewColumnShouldHide(WTKTableView *, int)
{
    return true;
}
