#include "WABFilterTableAnswers.h"

#include "WTKTableView.h"

WABFilterTableAnswers::WABFilterTableAnswers(WTKTableView *table, std::function<bool(int row)> shouldSelectRow)
    : QObject(table)
    , m_shouldSelectRow(std::move(shouldSelectRow))
{
    table->setDelegate(this);
}

std::optional<bool> WABFilterTableAnswers::tableViewShouldSelectRow(WTKTableView *, int row)
{
    return row >= 0 && (!m_shouldSelectRow || m_shouldSelectRow(row));
}

std::optional<QMenu *> WABFilterTableAnswers::tableViewMenuForTableColumn(WTKTableView *, int, int)
{
    return nullptr;
}

std::optional<bool> WABFilterTableAnswers::tableViewColumnShouldHide(WTKTableView *, int)
{
    return true;
}
