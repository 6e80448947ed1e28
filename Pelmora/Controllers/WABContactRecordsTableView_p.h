#pragma once

#include <QTableView>

class QAction;
class QDragMoveEvent;
class QDropEvent;
class WABContactRecordsTab;
class WTKColumnsManagement;

// The table of a records tab under the contact list: rows dragged out,
// records dropped in, the keys of the kind's commands, and the menu bar's
// Print, Export and Delete while it has the focus (they act on the tab's
// records, not on the contacts above it). Lines are drawn between its
// columns; its vertical scroller is always shown, the horizontal one only
// when the columns are wider than the view.
class WABContactRecordsTableView : public QTableView
{
    Q_OBJECT

public:
    WABContactRecordsTableView(WABContactRecordsTab *tab, QWidget *parent);

    // The header's corner pull-down that shows and hides columns.
    void manageColumns();
    // The column of the last press the table took (-1 before any): where a
    // drag of rows begins.
    int pressedColumn() const { return m_pressedColumn; }

    // The category type of the records the export commands write: the File
    // menu titles its Export items after it.
    Q_INVOKABLE int exportedCategoryType() const;

public Q_SLOTS:
    void print(QObject *sender);
    void delete_(QObject *sender);
    void export_(QObject *sender);
    void exportAll(QObject *sender);
    // The menu bar's Categories items; only those of the tab's kind.
    void markTaskWithLabelActivated(QObject *sender);
    void markEventWithLabelActivated(QObject *sender);
    bool validateMenuItem(QAction *item);
    Q_INVOKABLE bool answersCommand(const QByteArray &selector) const;

protected:
    void startDrag(Qt::DropActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override { answerDrag(event); }
    void dragMoveEvent(QDragMoveEvent *event) override { answerDrag(event); }
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void updateGeometries() override;
    // The rows, then the toolkit's lines between the columns.
    void paintEvent(QPaintEvent *event) override;

private:
    void answerDrag(QDragMoveEvent *event);
    static void acceptAsCopy(QDropEvent *event);

    WABContactRecordsTab *m_tab;
    WTKColumnsManagement *m_columns = nullptr;
    int m_pressedColumn = -1;
};
