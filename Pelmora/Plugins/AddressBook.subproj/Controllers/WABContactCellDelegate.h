#pragma once

#include <QImage>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <optional>

// Draws the contact table's own cells: the Type icon (person, company or
// the "me" card, with the category's colour dot), the rating stars (a
// click sets the rating on a selected row), the note mark and the presence
// image; text cells as usual, with the model's second part (the
// modification time) at their right end. A click on the stars of a row
// selected before it sets the rating under the pointer; elsewhere in the
// cell it does not.
class WABContactCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The rating a click at x (from the cell's left edge) gives, by the
    // star slider cell's bar centred in the cell: 0 left of the first star,
    // 5 right of the last; none beyond the cell.
    static std::optional<int> ratingAt(int x, int cellWidth);
    // The rating drawn by the toolkit's star slider cell.
    static void drawStars(QPainter *painter, const QRect &cell, int rating, bool selected);
    // The Type icon, 16 by 16: a person, a company or the "me" card, with
    // the category's dot when the colour is valid.
    static QImage typeIcon(int kind, const QColor &category);
    static void drawTypeIcon(QPainter *painter, const QRect &cell, int kind, const QColor &category);

private:
    void paintRolePopUp(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintWithSecondPart(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                             const QString &second) const;

    // The rating cell pressed while its row was already selected.
    QPersistentModelIndex m_pressedOnSelectedRow;
};
