#pragma once

#include "WTKTableView.h"

#include <QList>
#include <QPointer>

class QPainter;

// A cell that shows a real view in a table row: drawing it places the view
// over the cell's frame and makes it a child of the table's viewport. The
// view belongs to the table's data source, not to the cell.
class WTKSubviewCell
{
public:
    void addSubview(QWidget *view) { m_subview = view; }
    QWidget *view() const { return m_subview; }

    // Places the view over the frame in the control view (a table's
    // viewport, or any widget) and shows it there.
    void draw(QPainter &painter, const QRectF &frame, QWidget *controlView);

private:
    QPointer<QWidget> m_subview;
};

// A table whose cells may host views. Before a reload or a re-sort it takes
// every view out of its rows, those its cells placed and those other code
// put there alike, so the next drawing places the cells' views anew.
class WTKSubviewTableView : public WTKTableView
{
    Q_OBJECT
public:
    explicit WTKSubviewTableView(QWidget *parent = nullptr);
    ~WTKSubviewTableView() override;

    void reloadData();
    void setSortDescriptors(int column, Qt::SortOrder order);

    // Called by a cell that placed a view in this table.
    void noteHostedView(QWidget *view);
    QList<QWidget *> hostedViews() const;
    // Takes every view out of the table's rows, last to first, without
    // asking for a redisplay. The item view's own editors stay: the view
    // closes those itself.
    void removeCellViews();

private:
    bool isItemViewEditor(QWidget *view) const;

    QList<QPointer<QWidget>> m_hostedViews;
};
