#include "WTKOutlineView.h"

#include "WTKImageTextCellDelegate.h"

#include "WTKColumnsManagement.h"
#include "WTKListAnimator.h"
#include "WTKListSupport.h"
#include "WTKListViewProperties.h"
#include "WTKOutlineViewDelegate.h"
#include "WTKOutlineViewTreeDelegate.h"
#include "WTKTableHeaderView.h"

#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <WFKColorAdditions.h>

namespace {

QHeaderView *headerOf(QAbstractItemView *view)
{
    return static_cast<QTreeView *>(view)->header();
}

QObject *asObject(WTKOutlineViewDelegate *receiver)
{
    return dynamic_cast<QObject *>(receiver);
}

} // namespace

struct WTKOutlineView::Private
{
    WTKOutlineViewDelegate *dataSource = nullptr;
    WTKOutlineViewDelegate *delegate = nullptr;
    bool modelIsDelegate = false;
    WFKNodeList expandedNodes; // across a reload of a tree delegate
    QColor backgroundColor = Qt::white;
    bool alternating = false;
    bool hudMode = false;
    bool verticalSeparators = false;
    bool inactiveBackground = false;
    bool doNotDrawSelection = false;
    QImage dragImage;
    int lastTrackedRow = -1;
    QList<QPersistentModelIndex> pulsed;
    QList<QPersistentModelIndex> progressed;
    int progressedColumn = -1;
    int pulseMode = 0;
    WTKListAnimator *animator = nullptr;
    WTKColumnsManagement *columns = nullptr;

    template<typename Call>
    bool sourceFirst(Call call)
    {
        if (dataSource && call(dataSource))
            return true;
        return delegate && call(delegate);
    }
};

WTKOutlineView::WTKOutlineView(QWidget *parent)
    : QTreeView(parent)
    , d(std::make_unique<Private>())
{
    d->animator = new WTKListAnimator(this);
    setHeader(new WTKTableHeaderView(this));
    header()->setStretchLastSection(true);
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFrameShape(QFrame::NoFrame);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);

    d->columns = new WTKColumnsManagement(this, &headerOf, QStringLiteral("-[WTKOutlineView menuNeedsUpdate:]"));
    WTKColumnsManagement::Callbacks callbacks;
    callbacks.willOpenColumnsManagementMenu = [this](QMenu *menu) {
        return d->delegate && d->delegate->outlineViewWillOpenColumnsManagementMenu(this, menu);
    };
    callbacks.columnShouldHide = [this](int column) -> std::optional<bool> {
        return d->delegate ? d->delegate->outlineViewColumnShouldHide(this, column) : std::nullopt;
    };
    callbacks.willAddManagedTableColumn = [this](int c) { if (d->delegate) d->delegate->outlineViewWillAddManagedTableColumn(this, c); };
    callbacks.didAddManagedTableColumn = [this](int c) { if (d->delegate) d->delegate->outlineViewDidAddManagedTableColumn(this, c); };
    callbacks.willRemoveManagedTableColumn = [this](int c) { if (d->delegate) d->delegate->outlineViewWillRemoveManagedTableColumn(this, c); };
    callbacks.didRemoveManagedTableColumn = [this](int c) { if (d->delegate) d->delegate->outlineViewDidRemoveManagedTableColumn(this, c); };
    callbacks.resetTableColumnsToDefaults = [this](const QList<int> &all) -> std::optional<QList<int>> {
        return d->delegate ? d->delegate->outlineViewResetTableColumnsToDefaults(this, all) : std::nullopt;
    };
    d->columns->setCallbacks(std::move(callbacks));

    connect(this, &QTreeView::expanded, this, [this] {
        d->sourceFirst([this](WTKOutlineViewDelegate *r) { return r->itemReallyDidExpandForOutlineView(this); });
    });
    connect(this, &QTreeView::collapsed, this, [this] {
        d->sourceFirst([this](WTKOutlineViewDelegate *r) { return r->itemReallyDidCollapseForOutlineView(this); });
    });
    connect(d->animator, &WTKListAnimator::pulseTick, this, [this] {
        for (const QPersistentModelIndex &item : std::as_const(d->pulsed)) {
            const int row = rowForItem(item);
            if (row >= 0)
                viewport()->repaint(rectOfRow(row));
        }
    });
    connect(d->animator, &WTKListAnimator::progressTick, this, [this] {
        for (const QPersistentModelIndex &item : std::as_const(d->progressed)) {
            if (rowForItem(item) < 0)
                continue;
            const QRect cell = visualRect(item.sibling(item.row(), d->progressedColumn));
            const int side = qMin(cell.height(), 24);
            viewport()->repaint(QRect(cell.right() + 1 - side, cell.y(), side, cell.height()));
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

bool WTKOutlineView::HUDMode() const { return d->hudMode; }
void WTKOutlineView::setHUDMode(bool on) { d->hudMode = on; viewport()->update(); }
bool WTKOutlineView::usesAlternatingRowBackgroundColors() const { return d->alternating; }
void WTKOutlineView::setUsesAlternatingRowBackgroundColors(bool on) { d->alternating = on; viewport()->update(); }
QColor WTKOutlineView::backgroundColor() const { return d->backgroundColor; }
void WTKOutlineView::setBackgroundColor(const QColor &color) { d->backgroundColor = color; viewport()->update(); }
void WTKOutlineView::setEnableBackgroundInactive(bool on) { d->inactiveBackground = on; viewport()->update(); }
bool WTKOutlineView::isEnabledBackgroundInactive() const { return d->inactiveBackground; }
void WTKOutlineView::setDoNotDrawSelection(bool on) { d->doNotDrawSelection = on; viewport()->update(); }
QImage WTKOutlineView::dragImage() const { return d->dragImage; }
void WTKOutlineView::setDragImage(const QImage &image) { d->dragImage = image; }
void WTKOutlineView::setDoubleAction(const QByteArray &selector) { setProperty(WTKDoubleActionProperty, selector); }
int WTKOutlineView::lastSelectedRow() const { return -1; }
int WTKOutlineView::lastTrackedRow() const { return d->lastTrackedRow; }

void WTKOutlineView::setVerticalSeparatorEnabled(bool on)
{
    d->verticalSeparators = on;
    viewport()->update();
}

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
    d->animator->startPulse();
}

void WTKOutlineView::stopPulseForItem(const QModelIndex &item)
{
    d->pulsed.removeAll(QPersistentModelIndex(item.sibling(item.row(), 0)));
    if (d->pulsed.isEmpty())
        stopPulses();
    else
        viewport()->update();
}

void WTKOutlineView::stopPulses()
{
    d->pulsed.clear();
    d->animator->stopPulse();
    viewport()->update();
}

void WTKOutlineView::setPulseMode(int mode) { d->pulseMode = mode; }
int WTKOutlineView::pulseMode() const { return d->pulseMode; }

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
    d->progressedColumn = column;
    d->animator->startProgress();
}

void WTKOutlineView::stopProgressForItem(const QModelIndex &item)
{
    d->progressed.removeAll(QPersistentModelIndex(item.sibling(item.row(), 0)));
    if (d->progressed.isEmpty())
        stopProgresses();
    else
        viewport()->update();
}

void WTKOutlineView::stopProgresses()
{
    d->progressed.clear();
    d->progressedColumn = -1;
    d->animator->stopProgress();
    viewport()->update();
}

int WTKOutlineView::progressedColumn() const { return d->progressedColumn; }
WTKListAnimator &WTKOutlineView::animator() { return *d->animator; }

void WTKOutlineView::activateColumnsManagement(bool on, int headerStyle) { d->columns->activateColumnsManagement(on, headerStyle); }
void WTKOutlineView::activateNMCorner() { d->columns->activateNMCorner(); }
void WTKOutlineView::removeTableColumnFromMenu(int column) { d->columns->removeTableColumnFromMenu(column); }
WTKColumnsManagement &WTKOutlineView::columnsManagement() { return *d->columns; }
WTKTableHeaderView *WTKOutlineView::tableHeaderView() const { return qobject_cast<WTKTableHeaderView *>(header()); }

void WTKOutlineView::updateGeometries()
{
    QTreeView::updateGeometries();
    if (d && d->columns) // not yet made while the base class sets itself up
        d->columns->layoutCorner();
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
    b.hudMode = d->hudMode;
    b.backgroundColor = d->hudMode ? QColor(Qt::transparent) : d->backgroundColor;
    if (!d->alternating && d->inactiveBackground)
        b.backgroundColor = isActiveWindow() ? WFKColorAdditions::mailLikeBackgroundColor()
                                             : WFKColorAdditions::mailInactiveLikeBackgroundColor();
    if (d->alternating) {
        const auto answered = d->delegate ? d->delegate->alternateRowBackgroundColorsForOutlineView(this) : std::nullopt;
        b.stripeColors = WTKChooseStripeColors(answered, d->hudMode, {});
    }
    b.drawSelection = !d->doNotDrawSelection;
    if (selectionModel()) {
        for (int row = 0; row < items.size(); ++row)
            if (selectionModel()->isRowSelected(items[row].row(), items[row].parent()))
                b.selectedRows << row;
    }
    b.focused = isActiveWindow() && hasFocus();
    b.selectionColor = b.focused || QApplication::activeWindow() == nullptr ? QColor(56, 117, 215) : QColor(202, 202, 202);
    if (d->delegate)
        b.rowColor = [this](int row) { return d->delegate->outlineViewColorBackgroundAtRow(this, row); };
    b.isPulsing = [&items, this](int row) { return d->pulsed.contains(QPersistentModelIndex(items[row])); };
    b.pulsedAlpha = d->animator->pulsedAlpha();
    b.pulseMode = d->pulseMode;
    {
        QPainter painter(viewport());
        WTKPaintListBackground(painter, QRectF(event->rect()), b);
    }
    QTreeView::paintEvent(event);
    if (d->verticalSeparators) {
        QPainter painter(viewport());
        WTKPaintVerticalSeparators(painter, *header(), viewport()->height());
    }
}

void WTKOutlineView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // In pulse modes other than 0 and 1 a pulsing row's content is not drawn.
    if (d->pulseMode != 0 && d->pulseMode != 1 && isItemPulsing(index))
        return;
    QTreeView::drawRow(painter, option, index);
}

void WTKOutlineView::keyPressEvent(QKeyEvent *event)
{
    const WTKListKey key = WTKListKeyForEvent(event);
    const bool hasSelection = selectedRow() >= 0;
    bool handled = false;
    if (hasSelection && key == WTKListKey::Return) {
        if (d->dataSource && d->dataSource->outlineViewActivatedItems(this, allSelectedItems()))
            handled = true;
        if (d->delegate && d->delegate->returnKeyPressedForOutlineView(this))
            handled = true;
    } else if (hasSelection && key == WTKListKey::Delete) {
        const int row = selectedRow();
        const QModelIndexList items = allSelectedItems();
        handled = d->sourceFirst([this, &items](WTKOutlineViewDelegate *r) { return r->outlineViewDeleteItems(this, items); });
        if (handled) {
            // The row of the selection stays selected, or the last row when
            // the list has become shorter than that.
            viewport()->update();
            const int rows = numberOfRows();
            if (rows > 0)
                selectItems({itemAtRow(qMin(row, rows - 1))}, false);
        }
    } else if (hasSelection && key == WTKListKey::Space) {
        handled = d->delegate && d->delegate->spaceKeyPressedForOutlineView(this);
    }
    if (handled) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool WTKOutlineView::forwardArrowCommand(const QByteArray &selector)
{
    return WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), selector, this);
}

void WTKOutlineView::deleteForward(QObject *)
{
    if (d->delegate)
        d->delegate->deleteItemsForOutlineView(this);
}

void WTKOutlineView::deleteBackward(QObject *sender)
{
    deleteForward(sender);
}

void WTKOutlineView::delete_(QObject *sender)
{
    if (!WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "delete:", sender))
        deleteBackward(sender);
}

void WTKOutlineView::cut(QObject *sender) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "cut:", sender); }
void WTKOutlineView::copy(QObject *sender) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "copy:", sender); }
void WTKOutlineView::paste(QObject *sender) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "paste:", sender); }
void WTKOutlineView::duplicate(QObject *sender) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "duplicate:", sender); }
void WTKOutlineView::print(QObject *sender) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "print:", sender); }

bool WTKOutlineView::validateMenuItem(QAction *item)
{
    return WTKValidateListMenuItem(asObject(d->dataSource), asObject(d->delegate), item);
}

void WTKOutlineView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        QAbstractItemDelegate *cell = itemDelegateForIndex(index);
        if (qobject_cast<WTKImageTextCellDelegate *>(cell)) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            option.rect = visualRect(index);
            if (cell->editorEvent(event, model(), option, index)) {
                d->lastTrackedRow = rowForItem(index);
                viewport()->update(visualRect(index));
                return;
            }
        }
    }
    d->lastTrackedRow = -1;
    QTreeView::mousePressEvent(event);
}

void WTKOutlineView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QByteArray action = property(WTKDoubleActionProperty).toByteArray();
    if (!action.isEmpty() && indexAt(event->position().toPoint()).isValid())
        platform::ResponderChain::sendAction(action, this, this);
}

QMenu *WTKOutlineView::menuForEvent(const QPoint &position)
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return nullptr; // below the last row or right of the last column: no menu
    const QModelIndex item = index.sibling(index.row(), 0);
    if (d->delegate && !d->delegate->outlineViewShouldSelectItem(this, item).value_or(true))
        return nullptr;
    if (!selectionModel()->isRowSelected(item.row(), item.parent()))
        selectItems({item}, false);
    const int row = rowForItem(item);
    std::optional<QMenu *> menu;
    if (d->dataSource)
        menu = d->dataSource->outlineViewMenuForTableColumn(this, index.column(), row);
    if (!menu && d->delegate)
        menu = d->delegate->outlineViewMenuForTableColumn(this, index.column(), row);
    return menu.value_or(nullptr);
}

void WTKOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = menuForEvent(viewport()->mapFrom(this, event->pos()))) {
        menu->popup(event->globalPos());
        event->accept();
    }
}

void WTKOutlineView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList items = allSelectedItems();
    if (items.isEmpty() || !model())
        return;
    QMimeData *data = model()->mimeData(items);
    if (!data)
        return;
    if (auto *nodes = qobject_cast<WTKOutlineViewMimeData *>(data))
        nodes->setSourceView(this);
    QRect area;
    for (const QModelIndex &item : items)
        area |= rectOfRow(rowForItem(item));
    const QImage picture = viewport()->grab(area).toImage();
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(WTKListDragImage(d->dragImage, items.size(), picture, false)));
    // The model moves the nodes itself: the drag never removes rows here.
    drag->exec(supportedActions | WTKDraggingSourceOperationMask(true, Qt::CopyAction), Qt::CopyAction);
}

void WTKOutlineView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeView::dragLeaveEvent(event);
    d->sourceFirst([this](WTKOutlineViewDelegate *r) { return r->draggingExitedForOutlineView(this); });
}

void WTKOutlineView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (d->delegate && d->delegate->outlineViewShouldInterceptTextDidEndEditing(this).value_or(false))
        return;
    QTreeView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::NoHint || hint == QAbstractItemDelegate::SubmitModelCache)
        setFocus();
}
