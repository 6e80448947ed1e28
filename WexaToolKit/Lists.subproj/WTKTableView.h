#pragma once

#include <QImage>
#include <QList>
#include <QSet>
#include <QTableView>

#include "WTKListBehaviour.h"

#include <memory>

class QMenu;
class WTKColumnsManagement;
class WTKListAnimator;
class WTKTableHeaderView;
class WTKTableViewDelegate;

// The table of the system: rows over our own models, with stripes that run
// on below the last row, a HUD look, pulsing rows and progress squares,
// counted drag images, row colours and menus from the data source or
// delegate, key and command forwarding, and column management in the header
// corner (WTKListBehaviour); here, rows by number.
class WTKTableView : public QTableView, public WTKListBehaviour
{
    Q_OBJECT
public:
    explicit WTKTableView(QWidget *parent = nullptr);
    ~WTKTableView() override;

    // Neither is owned. Keys and commands go to the data source first.
    void setDataSource(WTKTableViewDelegate *dataSource);
    void setDelegate(WTKTableViewDelegate *delegate);
    WTKTableViewDelegate *dataSource() const;
    WTKTableViewDelegate *delegate() const;

    // Selection.
    int selectedRow() const;
    void selectRowIndexes(const QList<int> &rows, bool extend);
    void deselectRow(int row);

    // Pulse and progress by row.
    void startPulseAtRow(int row);
    void stopPulseAtRow(int row);
    void stopPulses();
    QSet<int> pulsedRowIndexSet() const;
    void startProgressAtRow(int row, int column);
    void stopProgressAtRow(int row);
    void stopProgresses();
    QSet<int> progressedRowIndexSet() const;

    // Type-select: the data source, else the delegate, answers the row the
    // keys typed in quick succession select; neither answering, the plain
    // table's search runs.
    void keyboardSearch(const QString &search) override;

    void setAutoHideHorizontalScrollbar(bool autoHide);
    void setAutoHideVerticalScrollbar(bool autoHide);

    // For a delegate that intercepts the end of a cell's editing: the
    // table's own end of the editing it intercepted last (the editor
    // closes); nothing when that editing is over already. It may be called
    // from inside the intercepting callback too.
    void superTextDidEndEditing();

public slots:
    void delete_(QObject *sender);
    void cut(QObject *sender);
    void copy(QObject *sender);
    void paste(QObject *sender);
    void duplicate(QObject *sender);
    void print(QObject *sender);
    void moveRight(QObject *sender);
    void moveLeft(QObject *sender);
    void deleteForward(QObject *sender);
    void deleteBackward(QObject *sender);
    bool validateMenuItem(QAction *item);
    // The edit commands nobody behind the list takes go on along the
    // responder chain (the window prints what it shows).
    bool answersCommand(const QByteArray &selector) const { return answersListCommand(selector); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void changeEvent(QEvent *event) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
