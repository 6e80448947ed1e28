#pragma once

#include <QImage>
#include <QList>
#include <QPersistentModelIndex>
#include <QTreeView>

#include "WTKListBehaviour.h"

#include <memory>

class QMenu;
class WTKColumnsManagement;
class WTKTriangleButtonCell;
class WTKListAnimator;
class WTKOutlineViewDelegate;
class WTKTableHeaderView;

// The outline of the system: the same list behaviour as WTKTableView
// (WTKListBehaviour) over the visible rows of a tree, with pulses and
// progress per item, plus the outline helpers selectedItem, allSelectedItems
// and selectItems.
class WTKOutlineView : public QTreeView, public WTKListBehaviour
{
    Q_OBJECT
public:
    explicit WTKOutlineView(QWidget *parent = nullptr);
    ~WTKOutlineView() override;

    void setModel(QAbstractItemModel *model) override;

    // Neither is owned. A tree delegate model (WTKOutlineViewTreeDelegate)
    // becomes both when set as the model, unless others were set.
    void setDataSource(WTKOutlineViewDelegate *dataSource);
    void setDelegate(WTKOutlineViewDelegate *delegate);
    WTKOutlineViewDelegate *dataSource() const;
    WTKOutlineViewDelegate *delegate() const;

    // Visible rows (the outline's "rows") and their items.
    int numberOfRows() const;
    QModelIndex itemAtRow(int row) const;
    int rowForItem(const QModelIndex &item) const; // -1 when not shown
    QRect rectOfRow(int row) const;

    // Outline helpers.
    QModelIndex selectedItem() const;
    QModelIndexList allSelectedItems() const; // ascending row order
    void selectItems(const QModelIndexList &items, bool extend);
    int selectedRow() const;

    // Pulse and progress per item.
    void startPulseForItem(const QModelIndex &item);
    void stopPulseForItem(const QModelIndex &item);
    void stopPulses();
    bool isItemPulsing(const QModelIndex &item) const;
    void startProgressForItem(const QModelIndex &item, int column);
    void stopProgressForItem(const QModelIndex &item);
    void stopProgresses();

    // The toolkit's disclosure triangles in place of the style's branch
    // arrows (off until asked for): two cells of the theme given (1 the HUD
    // pictures, 0 the source-list ones), the normal one and the one of the
    // row whose triangle is being pressed. The selected row's triangle
    // takes the selected look.
    void useTriangleCells(qint64 theme);
    bool usesTriangleCells() const;
    // Null until the triangles are used.
    WTKTriangleButtonCell *outlineCell() const;
    WTKTriangleButtonCell *trackingOutlineCell() const;
    // The row whose triangle is pressed, invalid when none.
    QModelIndex trackedDisclosureIndex() const;
    // The frame of a row's triangle in its branch area, and in the viewport.
    static QRectF disclosureTriangleRect(const QRect &branchRect);
    QRectF disclosureTriangleRectAt(const QModelIndex &index) const;

    // For a delegate that intercepts the end of a cell's editing (the only
    // way it has to end it): the outline's own end of the editing it
    // intercepted last (the editor closes); nothing when that editing is
    // over already. It may be called from inside the intercepting callback.
    void superTextDidEndEditing();

public slots:
    void delete_(QObject *sender);
    void cut(QObject *sender);
    void copy(QObject *sender);
    void paste(QObject *sender);
    void duplicate(QObject *sender);
    void print(QObject *sender);
    void deleteForward(QObject *sender);
    void deleteBackward(QObject *sender);
    bool validateMenuItem(QAction *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

    // The delegate receiving the keys, for subclasses.
    bool forwardArrowCommand(const QByteArray &selector);

private:
    void drawTriangle(QPainter *painter, const QModelIndex &index) const;

    struct Private;
    std::unique_ptr<Private> d;
};
