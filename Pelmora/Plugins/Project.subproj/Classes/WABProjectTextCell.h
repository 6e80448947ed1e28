#pragma once

#include <QRect>
#include <QStyledItemDelegate>

// Draws the project list's cells: the summary on two lines in a 32-point row
// (the title, then the process description in a smaller grey font), the
// status check box, the overdue mark, the priority stars and the category
// swatch. Other row heights draw the summary on one line.
class WABProjectTextCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WABProjectTextCell(QObject *parent = nullptr);

    // Where the two lines go in a cell of 32 points: the title centred in the
    // top 16 points, the subtitle in the bottom 16, 3 points in from the sides.
    static QRect titleRect(const QRect &cell, int lineHeight);
    static QRect subTitleRect(const QRect &cell, int lineHeight);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The editors of cells edited in place: a date with its calendar for the
    // start date, 0 to 100 for the percentage, a line of text for the others.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
