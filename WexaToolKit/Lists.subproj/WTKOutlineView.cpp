#include "WTKOutlineView.h"

#include "WTKListAnimator.h"
#include "WTKListGeometry.h"
#include "WTKListHost_p.h"
#include "WTKListSupport.h"
#include "WTKOutlineViewDelegate.h"
#include "WTKOutlineViewTreeDelegate.h"
#include "WTKTableHeaderView.h"
#include "WTKTriangleButtonCell.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

#include <cmath>

namespace {

QHeaderView *headerOf(QAbstractItemView *view)
{
    return static_cast<QTreeView *>(view)->header();
}

} // namespace

struct WTKOutlineView::Private final : WTKListHost
{
    explicit Private(WTKOutlineView *outline) : q(outline) {}

    WTKOutlineView *q;
    WTKOutlineViewDelegate *dataSource = nullptr;
    WTKOutlineViewDelegate *delegate = nullptr;
    bool modelIsDelegate = false;
    WFKNodeList expandedNodes; // across a reload of a tree delegate
    QList<QPersistentModelIndex> pulsed;
    QList<QPersistentModelIndex> progressed;
    // The triangle cells, when used, and the row whose triangle is pressed.
    std::unique_ptr<WTKTriangleButtonCell> outlineCell;
    std::unique_ptr<WTKTriangleButtonCell> trackingOutlineCell;
    QPersistentModelIndex trackedDisclosure;

    WTKOutlineViewDelegate *receiver(Receiver which) const { return which == Receiver::DataSource ? dataSource : delegate; }

    WTK_LIST_HOST_OVERRIDES
};

WTKOutlineView::WTKOutlineView(QWidget *parent)
    : QTreeView(parent)
    , WTKListBehaviour(this)
    , d(std::make_unique<Private>(this))
{
    setHeader(new WTKTableHeaderView(this));
    header()->setStretchLastSection(true);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    setUpList(d.get(), &headerOf, QStringLiteral("-[WTKOutlineView menuNeedsUpdate:]"));
    // An outline is in the source-list style: on the source-list ground
    // until its owner gives it a colour (the source list gives it white).
    setSourceListStyle(true);

    // Expansion and collapse are told to the data source first, to the
    // delegate when the data source does not answer.
    connect(this, &QTreeView::expanded, this, [this] {
        if (!(d->dataSource && d->dataSource->itemReallyDidExpandForOutlineView(this)) && d->delegate)
            d->delegate->itemReallyDidExpandForOutlineView(this);
    });
    connect(this, &QTreeView::collapsed, this, [this] {
        if (!(d->dataSource && d->dataSource->itemReallyDidCollapseForOutlineView(this)) && d->delegate)
            d->delegate->itemReallyDidCollapseForOutlineView(this);
    });
    connect(&animator(), &WTKListAnimator::pulseTick, this, [this] {
        for (const QPersistentModelIndex &item : std::as_const(d->pulsed)) {
            const int row = rowForItem(item);
            if (row >= 0)
                viewport()->repaint(rectOfRow(row));
        }
    });
    connect(&animator(), &WTKListAnimator::progressTick, this, [this] {
        for (const QPersistentModelIndex &item : std::as_const(d->progressed)) {
            if (rowForItem(item) < 0)
                continue;
            const QRect cell = visualRect(item.sibling(item.row(), progressedColumn()));
            viewport()->repaint(WTKProgressSquareRect(cell));
        }
    });
}

WTKOutlineView::~WTKOutlineView() = default;

void WTKOutlineView::setModel(QAbstractItemModel *model)
{
    if (d->modelIsDelegate) {
        d->dataSource = d->delegate = nullptr;
        d->modelIsDelegate = false;
    }
    QTreeView::setModel(model);
    if (auto *tree = qobject_cast<WTKOutlineViewTreeDelegate *>(model)) {
        if (!d->dataSource && !d->delegate) {
            d->dataSource = d->delegate = tree;
            d->modelIsDelegate = true;
        }
        connect(tree, &WTKOutlineViewTreeDelegate::didPerformDrop, this,
                [this](const QModelIndexList &items) { selectItems(items, false); });
        // A reload keeps the expanded nodes expanded, as they were before it.
        connect(tree, &QAbstractItemModel::modelAboutToBeReset, this, [this, tree] {
            // Walks the model, not the rows: the tree view may have dropped its rows already.
            d->expandedNodes.clear();
            QModelIndexList pending{tree->index(0, 0)};
            while (!pending.isEmpty()) {
                const QModelIndex index = pending.takeFirst();
                if (!index.isValid() || !isExpanded(index))
                    continue;
                d->expandedNodes.append(tree->nodeForIndex(index));
                for (int row = 0; row < tree->rowCount(index); ++row)
                    pending.append(tree->index(row, 0, index));
            }
        });
        connect(tree, &QAbstractItemModel::modelReset, this, [this, tree] {
            for (const WFKNodePtr &node : std::as_const(d->expandedNodes))
                expand(tree->indexForNode(node));
            d->expandedNodes.clear();
        });
    }
}

void WTKOutlineView::setDataSource(WTKOutlineViewDelegate *dataSource) { d->dataSource = dataSource; d->modelIsDelegate = false; }
void WTKOutlineView::setDelegate(WTKOutlineViewDelegate *delegate) { d->delegate = delegate; d->modelIsDelegate = false; }
WTKOutlineViewDelegate *WTKOutlineView::dataSource() const { return d->dataSource; }
WTKOutlineViewDelegate *WTKOutlineView::delegate() const { return d->delegate; }

int WTKOutlineView::numberOfRows() const
{
    int rows = 0;
    if (!model())
        return 0;
    for (QModelIndex index = model()->index(0, 0, rootIndex()); index.isValid(); index = indexBelow(index))
        ++rows;
    return rows;
}

QModelIndex WTKOutlineView::itemAtRow(int row) const
{
    if (!model() || row < 0)
        return {};
    QModelIndex index = model()->index(0, 0, rootIndex());
    for (int i = 0; i < row && index.isValid(); ++i)
        index = indexBelow(index);
    return index;
}

int WTKOutlineView::rowForItem(const QModelIndex &item) const
{
    if (!model() || !item.isValid())
        return -1;
    const QModelIndex target = item.sibling(item.row(), 0);
    int row = 0;
    for (QModelIndex index = model()->index(0, 0, rootIndex()); index.isValid(); index = indexBelow(index), ++row) {
        if (index == target)
            return row;
    }
    return -1;
}

QRect WTKOutlineView::rectOfRow(int row) const
{
    const QRect item = visualRect(itemAtRow(row));
    return QRect(0, item.y(), viewport()->width(), item.height());
}

QModelIndex WTKOutlineView::selectedItem() const
{
    const QModelIndexList items = allSelectedItems();
    const QModelIndex current = currentIndex().sibling(currentIndex().row(), 0);
    if (items.contains(current))
        return current;
    return items.isEmpty() ? QModelIndex() : items.first();
}

QModelIndexList WTKOutlineView::allSelectedItems() const
{
    QModelIndexList items;
    if (!selectionModel())
        return items;
    QList<std::pair<int, QModelIndex>> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        const int row = rowForItem(index);
        if (row >= 0)
            rows.append({row, index});
    }
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &entry : rows)
        items.append(entry.second);
    return items;
}

void WTKOutlineView::selectItems(const QModelIndexList &items, bool extend)
{
    if (!selectionModel())
        return;
    if (!extend)
        selectionModel()->clearSelection();
    for (const QModelIndex &item : items) {
        if (rowForItem(item) < 0)
            continue; // not shown
        selectionModel()->select(item, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selectionModel()->setCurrentIndex(item, QItemSelectionModel::NoUpdate);
    }
    viewport()->update();
}

int WTKOutlineView::selectedRow() const
{
    return rowForItem(selectedItem());
}

void WTKOutlineView::startPulseForItem(const QModelIndex &item)
{
    if (!item.isValid())
        return;
    const QPersistentModelIndex key(item.sibling(item.row(), 0));
    if (!d->pulsed.contains(key))
        d->pulsed.append(key);
    animator().startPulse();
}

namespace {

// Removes the item, and the items that have left the model (a reload took
// them away): those no longer animate, so the timer stops with the last
// item still there.
void removeItem(QList<QPersistentModelIndex> &items, const QModelIndex &item)
{
    items.removeAll(QPersistentModelIndex(item.sibling(item.row(), 0)));
    items.removeIf([](const QPersistentModelIndex &index) { return !index.isValid(); });
}

} // namespace

void WTKOutlineView::stopPulseForItem(const QModelIndex &item)
{
    removeItem(d->pulsed, item);
    if (d->pulsed.isEmpty())
        stopPulses();
    else
        viewport()->update();
}

void WTKOutlineView::stopPulses()
{
    d->pulsed.clear();
    animator().stopPulse();
    viewport()->update();
}


bool WTKOutlineView::isItemPulsing(const QModelIndex &item) const
{
    return item.isValid() && d->pulsed.contains(QPersistentModelIndex(item.sibling(item.row(), 0)));
}

void WTKOutlineView::startProgressForItem(const QModelIndex &item, int column)
{
    if (column < 0 || !item.isValid())
        return;
    const QPersistentModelIndex key(item.sibling(item.row(), 0));
    if (!d->progressed.contains(key))
        d->progressed.append(key);
    setProgressedColumn(column);
    animator().startProgress();
}

void WTKOutlineView::stopProgressForItem(const QModelIndex &item)
{
    removeItem(d->progressed, item);
    if (d->progressed.isEmpty())
        stopProgresses();
    else
        viewport()->update();
}

void WTKOutlineView::stopProgresses()
{
    d->progressed.clear();
    setProgressedColumn(-1);
    animator().stopProgress();
    viewport()->update();
}

namespace {

std::unique_ptr<WTKTriangleButtonCell> makeTriangleCell(qint64 theme)
{
    auto cell = std::make_unique<WTKTriangleButtonCell>();
    cell->setAllowsMixedState(true);
    cell->setTheme(theme);
    return cell;
}

} // namespace

void WTKOutlineView::useTriangleCells(qint64 theme)
{
    d->outlineCell = makeTriangleCell(theme);
    d->trackingOutlineCell = makeTriangleCell(theme);
    d->trackingOutlineCell->setHighlighted(true);
    viewport()->update();
}

bool WTKOutlineView::usesTriangleCells() const { return d->outlineCell != nullptr; }
WTKTriangleButtonCell *WTKOutlineView::outlineCell() const { return d->outlineCell.get(); }
WTKTriangleButtonCell *WTKOutlineView::trackingOutlineCell() const { return d->trackingOutlineCell.get(); }
QModelIndex WTKOutlineView::trackedDisclosureIndex() const { return d->trackedDisclosure; }

QRectF WTKOutlineView::disclosureTriangleRect(const QRect &branchRect)
{
    // A 10-point square at the right end of the branch area, centred vertically.
    const qreal side = 10;
    // Whole points, so the cell's picture lands on pixels.
    return QRectF(branchRect.right() + 1 - side - 3, std::floor(branchRect.center().y() + 0.5 - side / 2), side, side);
}

QRectF WTKOutlineView::disclosureTriangleRectAt(const QModelIndex &index) const
{
    const QRect item = visualRect(index);
    return disclosureTriangleRect(QRect(0, item.y(), item.left(), item.height()));
}

void WTKOutlineView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    // The triangles are drawn once the row's cells are (drawRow).
    if (!usesTriangleCells())
        QTreeView::drawBranches(painter, rect, index);
}

void WTKOutlineView::drawTriangle(QPainter *painter, const QModelIndex &index) const
{
    if (!model() || !model()->hasChildren(index))
        return;
    const bool tracked = d->trackedDisclosure.isValid() && QModelIndex(d->trackedDisclosure) == index;
    WTKTriangleButtonCell &cell = tracked ? *d->trackingOutlineCell : *d->outlineCell;
    cell.setState(isExpanded(index) ? WTKOnState : WTKOffState);
    cell.setSelected(selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent()));
    cell.drawInterior(*painter, disclosureTriangleRectAt(index));
}

void WTKOutlineView::updateGeometries()
{
    QTreeView::updateGeometries();
    layoutColumnsCorner();
}

// Clicks select through here. Unlike the table, the outline keeps no memory
// of the row selected before: its lastSelectedRow stays -1.
QItemSelectionModel::SelectionFlags WTKOutlineView::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    return keepingSelection(index, QTreeView::selectionCommand(index, event));
}

void WTKOutlineView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const int first = rowForItem(indexAt(rect.topLeft()));
    const int last = rowForItem(indexAt(rect.bottomLeft()));
    if (d->clickRefused(first, last))
        return;
    QTreeView::setSelection(rect, command);
    d->deselectRefusedRows(this, first, last);
    viewport()->update();
}

void WTKOutlineView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QTreeView::initViewItemOption(option);
    // The cells' text on the selection band the list paints under them.
    option->palette.setColor(QPalette::HighlightedText, selectionColors().text);
}

void WTKOutlineView::paintEvent(QPaintEvent *event)
{
    QList<int> rowTops;
    QList<int> rowHeights;
    QList<QModelIndex> items;
    if (model()) {
        for (QModelIndex index = model()->index(0, 0, rootIndex()); index.isValid(); index = indexBelow(index)) {
            const QRect rect = visualRect(index);
            items << index;
            rowTops << rect.y();
            rowHeights << rect.height();
        }
    }
    WTKListBackground b;
    b.kind = WTKListKind::Outline;
    b.geometry.rowCount = int(items.size());
    b.geometry.rowRect = [&rowTops, &rowHeights, this](int row) {
        return QRectF(0, rowTops[row], viewport()->width(), rowHeights[row]);
    };
    b.geometry.step = items.isEmpty() ? fontMetrics().height() + 6 : rowHeights.first();
    b.geometry.top = 0;
    b.geometry.width = viewport()->width();
    fillBackground(b);
    if (selectionModel()) {
        for (int row = 0; row < items.size(); ++row)
            if (selectionModel()->isRowSelected(items[row].row(), items[row].parent()))
                b.selectedRows << row;
    }
    b.isPulsing = [&items, this](int row) { return d->pulsed.contains(QPersistentModelIndex(items[row])); };
    {
        QPainter painter(viewport());
        WTKPaintListBackground(painter, QRectF(event->rect()), b);
    }
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    WTKPaintListPulseOutlines(painter, QRectF(event->rect()), b);
    if (drawsVerticalSeparators())
        WTKPaintVerticalSeparators(painter, *header(), viewport()->height());
}

void WTKOutlineView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // In pulse modes other than 0 and 1 a pulsing row's content is not drawn.
    if (pulseMode() != 0 && pulseMode() != 1 && isItemPulsing(index))
        return;
    QTreeView::drawRow(painter, option, index);
    // Over the cells: a selected cell's band runs from the outline's left
    // edge, under the triangle.
    if (usesTriangleCells())
        drawTriangle(painter, index);
}

void WTKOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (d->stepOverRefusedRows(this, event, currentIndex().isValid() ? rowForItem(currentIndex()) : selectedRow()))
        return;
    const int row = selectedRow();
    const bool deleting = WTKListKeyForEvent(event) == WTKListKey::Delete;
    if (!sendKey(event)) {
        QTreeView::keyPressEvent(event);
        return;
    }
    if (deleting) {
        // The row of the selection stays selected, or the last row when the
        // list has become shorter than that.
        viewport()->update();
        const int rows = numberOfRows();
        if (rows > 0)
            selectItems({itemAtRow(qMin(row, rows - 1))}, false);
    }
}

bool WTKOutlineView::forwardArrowCommand(const QByteArray &selector)
{
    return forwardCommand(selector.constData(), this);
}

void WTKOutlineView::deleteForward(QObject *) { deleteCommand(); }
void WTKOutlineView::deleteBackward(QObject *) { deleteCommand(); }

void WTKOutlineView::delete_(QObject *sender)
{
    if (!forwardCommand("delete:", sender))
        deleteBackward(sender);
}

void WTKOutlineView::cut(QObject *sender) { forwardCommand("cut:", sender); }
void WTKOutlineView::copy(QObject *sender) { forwardCommand("copy:", sender); }
void WTKOutlineView::paste(QObject *sender) { forwardCommand("paste:", sender); }
void WTKOutlineView::duplicate(QObject *sender) { forwardCommand("duplicate:", sender); }
void WTKOutlineView::print(QObject *sender) { forwardCommand("print:", sender); }
bool WTKOutlineView::validateMenuItem(QAction *item) { return validateListMenuItem(item); }

void WTKOutlineView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (usesTriangleCells() && event->button() == Qt::LeftButton && index.isValid() && model()->hasChildren(index)
        && disclosureTriangleRectAt(index).adjusted(-2, -2, 2, 2).contains(event->position())) {
        // The pressed look shows until the button comes up.
        d->trackedDisclosure = index;
        viewport()->update();
    }
    if (!pressCellButton(event))
        QTreeView::mousePressEvent(event);
}

void WTKOutlineView::mouseReleaseEvent(QMouseEvent *event)
{
    if (d->trackedDisclosure.isValid()) {
        d->trackedDisclosure = QPersistentModelIndex();
        viewport()->update();
    }
    if (!releaseCellButton(event))
        QTreeView::mouseReleaseEvent(event);
}

void WTKOutlineView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    sendDoubleAction(event);
}

void WTKOutlineView::contextMenuEvent(QContextMenuEvent *event) { showContextMenu(event); }

void WTKOutlineView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList items = allSelectedItems();
    if (items.isEmpty() || !model())
        return;
    QMimeData *data = model()->mimeData(items);
    if (auto *nodes = qobject_cast<WTKOutlineViewMimeData *>(data))
        nodes->setSourceView(this);
    // The outline drags the platform's picture as it is, in HUD mode too.
    dragRows(supportedActions, items, data, false);
}

void WTKOutlineView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeView::dragLeaveEvent(event);
    sendDraggingExited();
}

void WTKOutlineView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (endEditingIntercepted(editor, hint))
        return;
    QTreeView::closeEditor(editor, hint);
    // Return ends editing where it is and gives the outline the focus back.
    if (hint == QAbstractItemDelegate::NoHint || hint == QAbstractItemDelegate::SubmitModelCache)
        setFocus();
}

void WTKOutlineView::superTextDidEndEditing()
{
    QAbstractItemDelegate::EndEditHint hint;
    if (QWidget *editor = takeInterceptedEditing(&hint))
        QTreeView::closeEditor(editor, hint);
}

// The outline's host: the shown rows of the tree, and the outline's own
// delegate interface (a receiver answers a key with the items first, then
// without).
int WTKOutlineView::Private::shownRowOf(const QModelIndex &index) const { return q->rowForItem(index); }
QModelIndex WTKOutlineView::Private::itemAtShownRow(int row) const { return q->itemAtRow(row); }
QRect WTKOutlineView::Private::shownRowRect(int row) const { return row < 0 ? QRect() : q->rectOfRow(row); }
QModelIndexList WTKOutlineView::Private::selectedItems() const { return q->allSelectedItems(); }
void WTKOutlineView::Private::selectItemAlone(const QModelIndex &item) { q->selectItems({item}, false); }
QObject *WTKOutlineView::Private::receiverObject(Receiver which) const { return dynamic_cast<QObject *>(receiver(which)); }
bool WTKOutlineView::Private::hasReceiver(Receiver which) const { return receiver(which) != nullptr; }

// Return goes to the data source with the items and then to the delegate
// too; Space to the delegate alone; a delete key with the items to the data
// source, else the delegate.
bool WTKOutlineView::Private::keyPressed(WTKListKey key, const QModelIndexList &items)
{
    switch (key) {
    case WTKListKey::Return: {
        const bool activated = dataSource && dataSource->outlineViewActivatedItems(q, items);
        const bool returned = delegate && delegate->returnKeyPressedForOutlineView(q);
        return activated || returned;
    }
    case WTKListKey::Space: return delegate && delegate->spaceKeyPressedForOutlineView(q);
    case WTKListKey::Delete:
        return (dataSource && dataSource->outlineViewDeleteItems(q, items)) || (delegate && delegate->outlineViewDeleteItems(q, items));
    case WTKListKey::Other: break;
    }
    return false;
}

// The delete commands are the delegate's alone.
bool WTKOutlineView::Private::deleteCommandSent() { return delegate && delegate->deleteItemsForOutlineView(q); }

bool WTKOutlineView::Private::draggingExited(Receiver which) { return receiver(which)->draggingExitedForOutlineView(q); }

std::optional<QMenu *> WTKOutlineView::Private::menuFor(Receiver which, int column, int row)
{
    return receiver(which)->outlineViewMenuForTableColumn(q, column, row);
}

std::optional<bool> WTKOutlineView::Private::shouldSelect(const QModelIndex &item) { return delegate->outlineViewShouldSelectItem(q, item); }
std::optional<QColor> WTKOutlineView::Private::rowColor(int row) { return delegate->outlineViewColorBackgroundAtRow(q, row); }
std::optional<QList<QColor>> WTKOutlineView::Private::stripeColors() { return delegate->alternateRowBackgroundColorsForOutlineView(q); }
std::optional<bool> WTKOutlineView::Private::interceptsEndEditing() { return delegate->outlineViewShouldInterceptTextDidEndEditing(q); }
bool WTKOutlineView::Private::willOpenColumnsMenu(QMenu *menu) { return delegate && delegate->outlineViewWillOpenColumnsManagementMenu(q, menu); }

std::optional<bool> WTKOutlineView::Private::columnShouldHide(int column)
{
    return delegate ? delegate->outlineViewColumnShouldHide(q, column) : std::nullopt;
}

void WTKOutlineView::Private::columnChanged(ColumnChange change, int column)
{
    if (!delegate)
        return;
    switch (change) {
    case ColumnChange::WillAdd: delegate->outlineViewWillAddManagedTableColumn(q, column); break;
    case ColumnChange::DidAdd: delegate->outlineViewDidAddManagedTableColumn(q, column); break;
    case ColumnChange::WillRemove: delegate->outlineViewWillRemoveManagedTableColumn(q, column); break;
    case ColumnChange::DidRemove: delegate->outlineViewDidRemoveManagedTableColumn(q, column); break;
    }
}

std::optional<QList<int>> WTKOutlineView::Private::resetColumnsToDefaults(const QList<int> &all)
{
    return delegate ? delegate->outlineViewResetTableColumnsToDefaults(q, all) : std::nullopt;
}
