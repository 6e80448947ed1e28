#pragma once

// A table of the edition tabs (related names, chat accounts): it reports
// the start of a cell edit, the Delete keys and a double click below the
// rows; a right click on a selected row keeps the selection. Rows dragged out of it (where dragging is enabled: the related
// names) carry their names as text and show as a contact card, with a count
// badge when several rows go.
// A drag offers every operation: Qt gives one set of operations for a drag
// wherever it ends, so the copy that other programs should take is made the
// drag's default operation instead of its only one.

#include <QImage>
#include <QPersistentModelIndex>
#include <QTableWidget>

class WABTableView : public QTableWidget
{
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

    // 40 x 40: the card, and for 2 to 99,999 rows the badge with the count.
    static QImage dragImageForRowCount(qint64 rows);
    // Every operation inside the application, a copy for another program.
    static Qt::DropActions draggingSourceOperationMask(bool local);
    // The text a drag of the rows carries: the names of the column, one a line.
    QString draggedText(const QList<int> &rows) const;
    // Whether a drop at pos (in the viewport) falls between two rows, or
    // below the last one, rather than on a row.
    bool isDropBetweenRows(QPoint pos) const;
    // The same for a row of that height, pos.y() measured from its top.
    static bool isBetweenRows(int rowHeight, int y);
    // Ends the edit of the cell being typed in, keeping its text as if the
    // user had pressed Return; nothing when no cell is being edited.
    void commitOpenEdit();
    // Lines between the columns only, in place of the grid (off by default).
    void setVerticalSeparatorEnabled(bool on);
    bool drawsVerticalSeparators() const { return m_verticalSeparators; }

Q_SIGNALS:
    // A cell has begun editing.
    void editingStarted();
    // Delete or Backspace outside any cell edit.
    void deleteRequested();
    // A double click below the rows.
    void emptySpaceDoubleClicked();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_verticalSeparators = false;
    QPersistentModelIndex m_editing; // the cell whose edit began last
};
