#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <climits>

class QTableView;

// A column of a table as the table's spare width is shared out: the width
// it has of its own (its title's, the one stored, the one the user dragged),
// the width the rows shown need, and the most it may take.
struct WTKColumnFit
{
    int width = 0;
    int wanted = 0;
    int maxWidth = INT_MAX;
};

// The widths of a table's columns (in the order shown) in a viewport
// `available` points wide. While the columns leave room, the columns that
// cut their text grow first, each towards what it needs and evenly while
// the room lasts; what is left goes to the last column, and what that one
// cannot take stays empty (none grows past its most).
// Columns wider than the viewport are left as
// they are: the table scrolls.
QList<int> WTKFitColumnWidths(const QList<WTKColumnFit> &columns, int available);

// Shares a table's spare width among its columns as WTKFitColumnWidths
// does, each time the table is resized or its rows come or go (not when a
// row's values change: columns do not move under a click), in place of the
// header's stretched last section (which gave all the room to the last
// column, a rating's stars, while names were cut). What the fitter added
// to a column it takes back first when the table narrows; a column the user
// resizes keeps the width given, and the others share what room is left.
class WTKColumnFitter : public QObject
{
    Q_OBJECT

public:
    explicit WTKColumnFitter(QTableView *table);

    // The most a column (a logical index of the model) may take.
    void setMaximumWidth(int column, int width);
    // Shares the width out now (a table also does on its next pass of the
    // event loop after each change).
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleFit();

    QPointer<QTableView> m_table;
    QHash<int, int> m_maxWidths;
    // What fit() added to each column beyond its own width.
    QHash<int, int> m_granted;
    // The columns the user resized: their width is theirs.
    QSet<int> m_userSized;
    bool m_fitting = false;
    bool m_scheduled = false;
};
