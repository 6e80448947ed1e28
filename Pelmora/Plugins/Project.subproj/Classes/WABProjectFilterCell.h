#pragma once

#include "WABFilterRowDelegate.h"

#include <QImage>
#include <QStyledItemDelegate>

#include <functional>

class WABProjectGroup;

// Draws the rows of the project filter sidebar in the look the filter
// controller gives each row (its drawing: headings in bold capitals of the
// group text colour, set lower below the first row; the icon of "All
// Projects", of a smart filter or of a contact; the Find mark of a row that
// holds a search; the button of person and company rows), and adds the
// sidebar's own: a category's colour dot (an empty ring for "No Category")
// before the name and the count of "All Projects" at the right.
class WABProjectFilterCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WABProjectFilterCell(QObject *parent = nullptr);

    // The look of a row, as the filter controller decides it.
    using Drawing = std::function<WABFilterRowDrawing(int row, const WABProjectGroup *group)>;
    void setDrawing(Drawing drawing) { m_drawing = std::move(drawing); }
    WABFilterRowDrawing drawingAt(const QModelIndex &index) const;

    // What a click on a row's button (a contact row's button, or the Find
    // mark of a row that holds a search) does with the row.
    void setRowButtonAction(std::function<void(WABProjectGroup *)> action) { m_rowButtonAction = std::move(action); }

    // The projects' 16-point picture: the "All Projects" row's icon and the
    // ground of the category rows' pictures.
    static QImage allProjectsImage();

    // Where a row's picture shows its mark (a category's dot, a contact's
    // figure), in a row of that rectangle.
    static QRect dotRect(const QRect &row);
    // The 16-point picture of a category row: the projects' picture with
    // the category's dot, or the no-category picture.
    static QImage categoryImage(const QColor &color, bool noCategory);
    // The contact button of a row of that rectangle.
    static QRect buttonRect(const QRect &row);
    // The Find mark of a row of that rectangle: at the right, or left of
    // the contact button when the row shows one.
    static QRect findRect(const QRect &row, bool besideRowButton);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    Drawing m_drawing;
    std::function<void(WABProjectGroup *)> m_rowButtonAction;
};
