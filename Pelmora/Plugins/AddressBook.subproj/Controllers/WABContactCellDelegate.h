#pragma once

#include <QStyledItemDelegate>

// Draws the contact table's own cells: the Type icon (person, company or
// the "me" card, with the category's colour dot), the rating stars (a
// click sets the rating on a selected row), the note mark and the presence
// image; text cells as usual.
class WABContactCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The rating a click at x (from the cell's left edge) gives: 0 left of
    // the first star, else the star under it.
    static int ratingAt(int x, int cellWidth);
    static void drawStars(QPainter *painter, const QRect &cell, int rating, bool selected);
    static void drawTypeIcon(QPainter *painter, const QRect &cell, int kind, const QColor &category);
};
