#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the project filter sidebar: headings in small grey
// capitals, a category's colour dot (an empty ring for "No Category") or a
// contact's mark before the name, and the count of "All Projects" at the right.
class WABProjectFilterCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WABProjectFilterCell(QObject *parent = nullptr);

    // The dot of a category row, in a row of that rectangle.
    static QRect dotRect(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
