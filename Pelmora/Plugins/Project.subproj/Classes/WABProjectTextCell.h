#pragma once

#include <QPersistentModelIndex>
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

    // The status check box's picture in its cell: 14 points, centred.
    static QRect statusBoxRect(const QRect &cell);
    // The picture of a check state (WABProjectListRules::CheckState) as
    // drawn: pressed while the mouse is down on it, dimmed when disabled.
    static QImage statusImage(int flag, bool pressed, bool enabled);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The editors of cells edited in place: a date with its calendar for the
    // start date, 0 to 100 for the percentage, a pop-up of "No Category" and
    // the project categories (each with its colour) for the category, a line
    // of text for the others. The pop-up gives back the chosen category's id.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A click on the status check box of an enabled row: drawn pressed while
    // the button is down, and released on the box it sets the box's next
    // state (the list applies the status); the row's selection stays.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    QModelIndex pressedIndex() const { return m_pressed; }

private:
    QPersistentModelIndex m_pressed;
};
