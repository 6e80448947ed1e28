#pragma once

#include "WABFilterRows.h"

#include "WTKImageTextCellDelegate.h"

#include <QImage>

#include <functional>

class WBRKCalendarElementGroup;

// What one row of a filter list shows: its look and its icon.
struct WABFilterRowDrawing
{
    WABFilterRowLook look;
    QImage image;
};

// Draws the rows of a filter list (task, event or project filters) with
// the image-text cell: the header in the group look (bold, grey, set
// lower), the other rows indented after their icon, the Find button on
// rows that hold a search and the small button on contact rows. Both
// buttons send clickActionActivated: to the filter controller (of a task
// or event filter only the small one). Rows are 20 points high, a header
// below the first row 24.
class WABFilterRowDelegate : public WTKImageTextCellDelegate
{
    Q_OBJECT

public:
    // The drawing of the row at that index, given its object.
    using DrawingFor = std::function<WABFilterRowDrawing(int row, QObject *object)>;

    WABFilterRowDelegate(DrawingFor drawingFor, QObject *actionTarget, QObject *parent = nullptr);
    // Rows that are not objects of an arranged list (the nodes of a tree):
    // the drawing of the row at that index.
    using DrawingAt = std::function<WABFilterRowDrawing(const QModelIndex &index)>;
    WABFilterRowDelegate(DrawingAt drawing, QObject *actionTarget, QObject *parent = nullptr);
    // The task and event filters: rows are calendar element groups, the
    // all row shows the image of that name (none when empty).
    WABFilterRowDelegate(WABFilterKind kind, std::function<QString()> allImageName, QObject *actionTarget,
                         QObject *parent = nullptr);

    // What the list reads of a group row.
    static WABFilterRow rowOf(const WBRKCalendarElementGroup *group);
    // The icon of that name: the application's named image, else the
    // library's own picture; none for an empty or unknown name.
    static QImage image(const QString &name);
    // Resets the cell to a plain row, then gives it the row's look.
    static void applyDrawing(WTKImageTextCell &cell, const WABFilterRowDrawing &drawing);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    WABFilterRowDrawing drawingAt(const QModelIndex &index) const;

private:
    DrawingAt m_drawingAt;
};
