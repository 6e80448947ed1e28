#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the task source list: the section headings by their
// order, the row images (label dots in the category's colour), the badges.
class WABTaskSourceListRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
