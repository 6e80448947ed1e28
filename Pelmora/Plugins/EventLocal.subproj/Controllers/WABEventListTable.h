#pragma once

#include <QString>

class WABEventLocalController;

// The events pane's list: its rows, cells and columns (the shown ones and
// their widths stored at quit, the header's corner menu), the sort by a
// click on a column's header (reversed by a second click, kept for the
// next start), the double click, the drags out and the drops on it.
class WABEventListTable
{
public:
    explicit WABEventListTable(WABEventLocalController &pane);

    // Gives the pane's table view its model, cells, columns and gestures.
    void setUp();
    // At start: the stored status segment and the stored sort.
    void applyStoredStatusAndSort();
    void applySavedColumns();
    void saveColumns() const;
    void sortByColumn(const QString &identifier);
    void storeSortDescriptors() const;

private:
    void updateSortIndicator();

    WABEventLocalController &m_pane;
};
