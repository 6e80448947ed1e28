#pragma once

#include <QAbstractItemDelegate>
#include <QColor>
#include <QImage>
#include <QItemSelectionModel>
#include <QList>
#include <QModelIndex>

#include "WTKListGeometry.h"

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QAction;
class QContextMenuEvent;
class QHeaderView;
class QKeyEvent;
class QMimeData;
class QMenu;
class QMouseEvent;
class QObject;
class QPainter;
class QRect;
class QRectF;
class WTKColumnsManagement;
class WTKListAnimator;
class WTKListHost;
class WTKTableHeaderView;
struct WTKListBackground;
struct WTKSelectionColors;

// What the toolkit's table and outline share: the look (stripes, HUD mode,
// backgrounds, separators), the selection memory, the animator, column
// management, drag images, and the way keys, commands, menus and drags reach
// the data source and the delegate. WTKTableView and WTKOutlineView each
// derive from it beside their Qt view and keep only their own geometry (which
// rows are shown where) and their own delegate interface, which a small
// host of each view answers (WTKListHost_p.h).
//
// Keys and commands go to the data source first and to the delegate when the
// data source does not answer; one answer ends them.
class WTKListBehaviour
{
public:
    virtual ~WTKListBehaviour();

    bool HUDMode() const;
    // In a table, turning it on also turns the alternating row colours on;
    // an outline's stripes stay as they were set.
    void setHUDMode(bool on);
    bool usesAlternatingRowBackgroundColors() const;
    void setUsesAlternatingRowBackgroundColors(bool on);
    // The second stripe colour when the delegate gives none (white first).
    QColor bgAlternateColor() const;
    void setBgAlternateColor(const QColor &color);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    void setEnableBackgroundInactive(bool on);
    bool isEnabledBackgroundInactive() const;
    void setDoNotDrawSelection(bool on);
    // Whether a row the delegate does not let the user select still asks
    // for its context menu (it stays unselected); off by default.
    void setMenusOnUnselectableRows(bool on);
    void setVerticalSeparatorEnabled(bool on);
    bool drawsVerticalSeparators() const;
    Qt::DropActions dragOperationType() const;
    void setDragOperationType(Qt::DropActions operations);
    QImage dragImage() const;
    void setDragImage(const QImage &image);
    // Whether the user may leave no row selected (on by default). When off,
    // a click or key that would leave nothing selected (a Control-click on
    // the one selected row, a click on a row the delegate or model does not
    // let be selected, a click below the rows) keeps the selection; a
    // selection the program changes is not affected.
    void setAllowsEmptySelection(bool on);
    bool allowsEmptySelection() const;
    // The selector sent along the responder chain on a double click (none by default).
    void setDoubleAction(const QByteArray &selector);

    // The row selected before the last change of selection (the table's;
    // an outline keeps -1), and the row of the cell button last clicked
    // (-1: none).
    int lastSelectedRow() const;
    int lastTrackedRow() const;

    void setPulseMode(int mode);
    int pulseMode() const;
    double pulsedAlpha() const;
    int progressedColumn() const;
    WTKListAnimator &animator();

    // Column management (see WTKColumnsManagement).
    void activateColumnsManagement(bool on, int headerStyle = 0);
    void activateNMCorner();
    // The list's own corner view (taken over), without a menu.
    void setCornerView(QWidget *corner);
    void removeTableColumnFromMenu(int column);
    WTKColumnsManagement &columnsManagement();
    WTKTableHeaderView *tableHeaderView() const;

    // The context menu for a point of the viewport (nullptr: none): the row
    // under it is selected first unless the delegate refuses it.
    QMenu *menuForEvent(const QPoint &viewportPosition);

protected:
    explicit WTKListBehaviour(QAbstractItemView *view);
    // Called by the view once its header is in place; the host (not owned)
    // answers for the view's geometry and delegate interface.
    void setUpList(WTKListHost *host, QHeaderView *(*header)(QAbstractItemView *), const QString &menuLogName);
    // Whether switching HUD mode on turns the alternating row colours on
    // (the table's way; off by default).
    void setHUDModeTurnsStripesOn(bool on);
    // The source-list style (the outline's): until a background colour is
    // set, the list's ground is the platform's source-list background.
    void setSourceListStyle(bool on);

    // The view's selection command for a user's click or key on index,
    // with the empty-selection rule applied.
    QItemSelectionModel::SelectionFlags keepingSelection(const QModelIndex &index,
                                                         QItemSelectionModel::SelectionFlags command) const;

    // For the view's event handlers.
    bool sendKey(WTKListKey key);
    // A key event with a selection: true (and accepted) when a receiver
    // answered, or for Return the double action opened the selection.
    bool sendKey(QKeyEvent *event);
    // The delete commands: the Delete key's receivers, whatever the selection.
    void deleteCommand();
    bool forwardCommand(const char *selector, QObject *argument);
    bool validateListMenuItem(QAction *item) const;
    bool answersListCommand(const QByteArray &selector) const;
    // A click on an image-text cell's own buttons: true when the cell took it.
    bool pressCellButton(QMouseEvent *event);
    // The release that ends a click the cell took: the cell is told it is
    // no longer tracked; true when it was such a release.
    bool releaseCellButton(QMouseEvent *event);
    void sendDoubleAction(QMouseEvent *event);
    // The double action sent for the selection, or a double click told on
    // the current row; false without a selection.
    bool sendDoubleActionForSelection();
    void showContextMenu(QContextMenuEvent *event);
    // Drags the data of the items (column 0, from the top) with a picture of
    // their rows; the data is the model's. In HUD mode a view that backs its
    // drag pictures (the table) puts the rows' picture on a dark backing.
    void dragRows(Qt::DropActions supportedActions, const QModelIndexList &items, QMimeData *data,
                  bool darkBackingInHUDMode = true);
    void sendDraggingExited();
    // True when the delegate ends the editing itself. The editing is kept
    // (before the delegate is asked, so that it may end the editing the
    // list's way from inside its answer) until takeInterceptedEditing.
    bool endEditingIntercepted(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);
    // The editing the delegate took over last, while its editor is still
    // open (null otherwise), with the hint it ended with; forgotten once taken.
    QWidget *takeInterceptedEditing(QAbstractItemDelegate::EndEditHint *hint);
    void rememberSelectedRow(int row);
    // Runs a key's own handling (the arrows, Home, End, Page keys) so that a
    // selection it moves remembers the row selected before, as every other
    // change of selection does, already while the change's callbacks run; a
    // key that leaves the selection as it was leaves the memory too.
    void rememberSelectedRowAround(int selectedRow, const std::function<void()> &keyHandling);
    void setProgressedColumn(int column);
    void layoutColumnsCorner();
    // The background of the rows as the look and the delegate want it; the
    // view adds the row geometry and the selected rows.
    void fillBackground(WTKListBackground &background);
    // The selection's band and text as the list's focus wants them now.
    WTKSelectionColors selectionColors() const;
    bool drawsSelection() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
