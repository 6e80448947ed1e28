#include "WTKTableView.h"

#include <algorithm>
#include <vector>

#include "WTKImageTextCellDelegate.h"

#include "WTKColumnsManagement.h"
#include "WTKListAnimator.h"
#include "WTKListSupport.h"
#include "WTKListViewProperties.h"
#include "WTKTableHeaderView.h"
#include "WTKTableViewDelegate.h"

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
#include <QScrollBar>

#include <WFKColorAdditions.h>

namespace {

QHeaderView *horizontalHeaderOf(QAbstractItemView *view)
{
    return static_cast<QTableView *>(view)->horizontalHeader();
}

QObject *asObject(WTKTableViewDelegate *receiver)
{
    return dynamic_cast<QObject *>(receiver);
}

} // namespace

struct WTKTableView::Private
{
    WTKTableViewDelegate *dataSource = nullptr;
    WTKTableViewDelegate *delegate = nullptr;
    QColor bgAlternateColor;
    QColor backgroundColor = Qt::white;
    bool alternating = false;
    bool hudMode = false;
    bool verticalSeparators = false;
    bool inactiveBackground = false;
    Qt::DropActions dragOperationType = Qt::CopyAction;
    QImage dragImage;
    int lastSelectedRow = -1;
    int lastTrackedRow = -1;
    QSet<int> pulsed;
    QSet<int> progressed;
    int progressedColumn = -1;
    int pulseMode = 0;
    WTKListAnimator *animator = nullptr;
    WTKColumnsManagement *columns = nullptr;

    // The receiver of a key: the data source when it answers, else the delegate.
    template<typename Call>
    bool sourceFirst(Call call)
    {
        if (dataSource && call(dataSource))
            return true;
        return delegate && call(delegate);
    }
};

WTKTableView::WTKTableView(QWidget *parent)
    : QTableView(parent)
    , d(std::make_unique<Private>())
{
    d->animator = new WTKListAnimator(this);
    setHorizontalHeader(new WTKTableHeaderView(this));
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFrameShape(QFrame::NoFrame);
    // The table paints the selection itself, under the cells.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);

    d->columns = new WTKColumnsManagement(this, &horizontalHeaderOf, QStringLiteral("-[WTKTableView menuNeedsUpdate:]"));
    WTKColumnsManagement::Callbacks callbacks;
    callbacks.willOpenColumnsManagementMenu = [this](QMenu *menu) {
        return d->delegate && d->delegate->tableViewWillOpenColumnsManagementMenu(this, menu);
    };
    callbacks.columnShouldHide = [this](int column) -> std::optional<bool> {
        return d->delegate ? d->delegate->tableViewColumnShouldHide(this, column) : std::nullopt;
    };
    callbacks.willAddManagedTableColumn = [this](int c) { if (d->delegate) d->delegate->tableViewWillAddManagedTableColumn(this, c); };
    callbacks.didAddManagedTableColumn = [this](int c) { if (d->delegate) d->delegate->tableViewDidAddManagedTableColumn(this, c); };
    callbacks.willRemoveManagedTableColumn = [this](int c) { if (d->delegate) d->delegate->tableViewWillRemoveManagedTableColumn(this, c); };
    callbacks.didRemoveManagedTableColumn = [this](int c) { if (d->delegate) d->delegate->tableViewDidRemoveManagedTableColumn(this, c); };
    callbacks.resetTableColumnsToDefaults = [this](const QList<int> &all) -> std::optional<QList<int>> {
        return d->delegate ? d->delegate->tableViewResetTableColumnsToDefaults(this, all) : std::nullopt;
    };
    d->columns->setCallbacks(std::move(callbacks));

    connect(d->animator, &WTKListAnimator::pulseTick, this, [this] {
        for (int row : std::as_const(d->pulsed))
            viewport()->repaint(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    });
    connect(d->animator, &WTKListAnimator::progressTick, this, [this] {
        for (int row : std::as_const(d->progressed)) {
            const QRect cell = visualRect(model() ? model()->index(row, d->progressedColumn) : QModelIndex());
            const int side = qMin(cell.height(), 24);
            viewport()->repaint(QRect(cell.right() + 1 - side, cell.y(), side, cell.height()));
        }
    });
}

WTKTableView::~WTKTableView() = default;

void WTKTableView::setDataSource(WTKTableViewDelegate *dataSource) { d->dataSource = dataSource; }
void WTKTableView::setDelegate(WTKTableViewDelegate *delegate) { d->delegate = delegate; }
WTKTableViewDelegate *WTKTableView::dataSource() const { return d->dataSource; }
WTKTableViewDelegate *WTKTableView::delegate() const { return d->delegate; }

bool WTKTableView::HUDMode() const { return d->hudMode; }

void WTKTableView::setHUDMode(bool on)
{
    d->hudMode = on;
    if (on)
        d->alternating = true;
    viewport()->update();
}

bool WTKTableView::usesAlternatingRowBackgroundColors() const { return d->alternating; }
void WTKTableView::setUsesAlternatingRowBackgroundColors(bool on) { d->alternating = on; viewport()->update(); }
QColor WTKTableView::bgAlternateColor() const { return d->bgAlternateColor; }
void WTKTableView::setBgAlternateColor(const QColor &color) { d->bgAlternateColor = color; viewport()->update(); }
QColor WTKTableView::backgroundColor() const { return d->backgroundColor; }
void WTKTableView::setBackgroundColor(const QColor &color) { d->backgroundColor = color; viewport()->update(); }
void WTKTableView::setEnableBackgroundInactive(bool on) { d->inactiveBackground = on; viewport()->update(); }
bool WTKTableView::isEnabledBackgroundInactive() const { return d->inactiveBackground; }

void WTKTableView::setVerticalSeparatorEnabled(bool on)
{
    d->verticalSeparators = on;
    viewport()->update();
}

Qt::DropActions WTKTableView::dragOperationType() const { return d->dragOperationType; }
void WTKTableView::setDragOperationType(Qt::DropActions operations) { d->dragOperationType = operations; }
QImage WTKTableView::dragImage() const { return d->dragImage; }
void WTKTableView::setDragImage(const QImage &image) { d->dragImage = image; }

// The table is its own scroll view: automatic for yes, always for no.
void WTKTableView::setAutoHideHorizontalScrollbar(bool autoHide)
{
    setHorizontalScrollBarPolicy(autoHide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
}

void WTKTableView::setAutoHideVerticalScrollbar(bool autoHide)
{
    setVerticalScrollBarPolicy(autoHide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
}

void WTKTableView::setDoubleAction(const QByteArray &selector)
{
    setProperty(WTKDoubleActionProperty, selector);
}

int WTKTableView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), current.parent()))
        return current.row();
    const QModelIndexList rows = selectionModel()->selectedRows();
    int lowest = -1;
    for (const QModelIndex &index : rows)
        lowest = lowest < 0 ? index.row() : qMin(lowest, index.row());
    return lowest;
}

void WTKTableView::selectRowIndexes(const QList<int> &rows, bool extend)
{
    if (!model() || !selectionModel())
        return;
    d->lastSelectedRow = selectedRow();
    // One range per run of consecutive rows: the selection model merges its
    // ranges pairwise, so thousands of one-row ranges cost quadratic time
    // where a run of rows costs one range.
    const int rowCount = model()->rowCount(rootIndex());
    std::vector<int> valid;
    valid.reserve(size_t(rows.size()));
    for (int row : rows)
        if (row >= 0 && row < rowCount)
            valid.push_back(row);
    std::sort(valid.begin(), valid.end());
    valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
    const int lastColumn = model()->columnCount(rootIndex()) - 1;
    QItemSelection selection;
    for (size_t start = 0; start < valid.size();) {
        size_t end = start;
        while (end + 1 < valid.size() && valid[end + 1] == valid[end] + 1)
            ++end;
        selection.select(model()->index(valid[start], 0, rootIndex()), model()->index(valid[end], lastColumn, rootIndex()));
        start = end + 1;
    }
    const auto flags = (extend ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows;
    if (!rows.isEmpty() && rows.last() >= 0 && rows.last() < model()->rowCount(rootIndex()))
        selectionModel()->setCurrentIndex(model()->index(rows.last(), 0, rootIndex()), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, flags);
    viewport()->update();
}

// Clicks select through here: they remember the row selected before too.
void WTKTableView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    d->lastSelectedRow = selectedRow();
    QTableView::setSelection(rect, command);
    viewport()->update();
}

void WTKTableView::deselectRow(int row)
{
    if (!model() || !selectionModel())
        return;
    selectionModel()->select(model()->index(row, 0, rootIndex()), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    viewport()->update();
}

int WTKTableView::lastSelectedRow() const { return d->lastSelectedRow; }
int WTKTableView::lastTrackedRow() const { return d->lastTrackedRow; }

void WTKTableView::startPulseAtRow(int row)
{
    if (row < 0)
        return;
    d->pulsed.insert(row);
    d->animator->startPulse();
}

void WTKTableView::stopPulseAtRow(int row)
{
    if (row < 0)
        return;
    d->pulsed.remove(row);
    // The row is redrawn so it does not stay in its last pulse state.
    if (model())
        viewport()->update(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    if (d->pulsed.isEmpty())
        stopPulses();
}

void WTKTableView::stopPulses()
{
    d->pulsed.clear();
    d->animator->stopPulse();
    viewport()->update();
}

void WTKTableView::setPulseMode(int mode) { d->pulseMode = mode; }
int WTKTableView::pulseMode() const { return d->pulseMode; }
double WTKTableView::pulsedAlpha() const { return d->animator->pulsedAlpha(); }
QSet<int> WTKTableView::pulsedRowIndexSet() const { return d->pulsed; }

void WTKTableView::startProgressAtRow(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    d->progressed.insert(row);
    d->progressedColumn = column;
    d->animator->startProgress();
}

void WTKTableView::stopProgressAtRow(int row)
{
    if (row < 0)
        return;
    d->progressed.remove(row);
    if (model())
        viewport()->update(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    if (d->progressed.isEmpty())
        stopProgresses();
}

void WTKTableView::stopProgresses()
{
    d->progressed.clear();
    d->progressedColumn = -1;
    d->animator->stopProgress();
    viewport()->update();
}

QSet<int> WTKTableView::progressedRowIndexSet() const { return d->progressed; }
int WTKTableView::progressedColumn() const { return d->progressedColumn; }
WTKListAnimator &WTKTableView::animator() { return *d->animator; }

void WTKTableView::activateColumnsManagement(bool on, int headerStyle) { d->columns->activateColumnsManagement(on, headerStyle); }
void WTKTableView::activateNMCorner() { d->columns->activateNMCorner(); }
void WTKTableView::removeTableColumnFromMenu(int column) { d->columns->removeTableColumnFromMenu(column); }
WTKColumnsManagement &WTKTableView::columnsManagement() { return *d->columns; }
WTKTableHeaderView *WTKTableView::tableHeaderView() const { return qobject_cast<WTKTableHeaderView *>(horizontalHeader()); }

void WTKTableView::updateGeometries()
{
    QTableView::updateGeometries();
    if (d && d->columns) // not yet made while the base class sets itself up
        d->columns->layoutCorner();
}

void WTKTableView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        viewport()->update();
    QTableView::changeEvent(event);
}

void WTKTableView::paintEvent(QPaintEvent *event)
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    WTKListBackground b;
    b.kind = WTKListKind::Table;
    b.geometry.rowCount = rows;
    b.geometry.rowRect = [this](int row) {
        return QRectF(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    };
    b.geometry.step = verticalHeader()->defaultSectionSize();
    b.geometry.top = -verticalOffset();
    b.geometry.width = viewport()->width();
    b.hudMode = d->hudMode;
    b.backgroundColor = d->hudMode ? QColor(Qt::transparent) : d->backgroundColor;
    if (!d->alternating && d->inactiveBackground)
        b.backgroundColor = isActiveWindow() ? WFKColorAdditions::mailLikeBackgroundColor()
                                             : WFKColorAdditions::mailInactiveLikeBackgroundColor();
    if (d->alternating) {
        const auto answered = d->delegate ? d->delegate->alternateRowBackgroundColorsForTableView(this) : std::nullopt;
        QList<QColor> fallback;
        if (d->bgAlternateColor.isValid())
            fallback = {QColor(Qt::white), d->bgAlternateColor};
        b.stripeColors = WTKChooseStripeColors(answered, d->hudMode, fallback);
    }
    if (selectionModel()) {
        for (const QModelIndex &index : selectionModel()->selectedRows())
            b.selectedRows << index.row();
        std::sort(b.selectedRows.begin(), b.selectedRows.end());
    }
    b.focused = isActiveWindow() && hasFocus();
    b.selectionColor = b.focused || QApplication::activeWindow() == nullptr ? QColor(56, 117, 215) : QColor(202, 202, 202);
    if (d->delegate)
        b.rowColor = [this](int row) { return d->delegate->tableViewColorBackgroundAtRow(this, row); };
    b.isPulsing = [this](int row) { return d->pulsed.contains(row); };
    b.pulsedAlpha = d->animator->pulsedAlpha();
    b.pulseMode = d->pulseMode;
    {
        QPainter painter(viewport());
        WTKPaintListBackground(painter, QRectF(event->rect()), b);
    }
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    WTKPaintListPulseCovers(painter, QRectF(event->rect()), b);
    if (d->verticalSeparators)
        WTKPaintVerticalSeparators(painter, *horizontalHeader(), viewport()->height());
}

void WTKTableView::keyPressEvent(QKeyEvent *event)
{
    const WTKListKey key = WTKListKeyForEvent(event);
    if (key != WTKListKey::Other && selectedRow() >= 0) {
        bool handled = false;
        switch (key) {
        case WTKListKey::Return:
            handled = d->sourceFirst([this](WTKTableViewDelegate *r) { return r->returnKeyPressedForTableView(this); });
            break;
        case WTKListKey::Space:
            handled = d->sourceFirst([this](WTKTableViewDelegate *r) { return r->spaceKeyPressedForTableView(this); });
            break;
        case WTKListKey::Delete:
            handled = d->sourceFirst([this](WTKTableViewDelegate *r) { return r->deleteItemsForTableView(this); });
            break;
        case WTKListKey::Other:
            break;
        }
        if (handled) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void WTKTableView::deleteForward(QObject *)
{
    d->sourceFirst([this](WTKTableViewDelegate *r) { return r->deleteItemsForTableView(this); });
}

void WTKTableView::deleteBackward(QObject *)
{
    d->sourceFirst([this](WTKTableViewDelegate *r) { return r->deleteItemsForTableView(this); });
}

void WTKTableView::delete_(QObject *sender)
{
    if (!WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "delete:", sender))
        deleteBackward(sender);
}

void WTKTableView::cut(QObject *sender) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "cut:", sender); }
void WTKTableView::copy(QObject *sender) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "copy:", sender); }
void WTKTableView::paste(QObject *sender) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "paste:", sender); }
void WTKTableView::duplicate(QObject *sender) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "duplicate:", sender); }
void WTKTableView::print(QObject *sender) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "print:", sender); }
void WTKTableView::moveRight(QObject *) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "moveRight:", this); }
void WTKTableView::moveLeft(QObject *) { WTKForwardCommand(asObject(d->dataSource), asObject(d->delegate), "moveLeft:", this); }

bool WTKTableView::validateMenuItem(QAction *item)
{
    return WTKValidateListMenuItem(asObject(d->dataSource), asObject(d->delegate), item);
}

void WTKTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click on an image-text cell's buttons is the cell's own.
    if (index.isValid()) {
        QAbstractItemDelegate *cell = itemDelegateForIndex(index);
        if (qobject_cast<WTKImageTextCellDelegate *>(cell)) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            option.rect = visualRect(index);
            // The accessory's action runs inside editorEvent and may ask
            // which row it belongs to.
            d->lastTrackedRow = index.row();
            if (cell->editorEvent(event, model(), option, index)) {
                viewport()->update(visualRect(index));
                return;
            }
        }
    }
    d->lastTrackedRow = -1;
    QTableView::mousePressEvent(event);
    if (!index.isValid() && d->delegate)
        d->delegate->deselectSelectionForTableView(this);
}

void WTKTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QByteArray action = property(WTKDoubleActionProperty).toByteArray();
    if (!action.isEmpty() && indexAt(event->position().toPoint()).isValid())
        platform::ResponderChain::sendAction(action, this, this);
}

QMenu *WTKTableView::menuForEvent(const QPoint &position)
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return nullptr; // below the last row or right of the last column: no menu
    const int row = index.row();
    if (d->delegate && !d->delegate->tableViewShouldSelectRow(this, row).value_or(true))
        return nullptr;
    if (!selectionModel()->isRowSelected(row, rootIndex()))
        selectRowIndexes({row}, false);
    std::optional<QMenu *> menu;
    if (d->dataSource)
        menu = d->dataSource->tableViewMenuForTableColumn(this, index.column(), row);
    if (!menu && d->delegate)
        menu = d->delegate->tableViewMenuForTableColumn(this, index.column(), row);
    return menu.value_or(nullptr);
}

void WTKTableView::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = menuForEvent(viewport()->mapFrom(this, event->pos()))) {
        menu->popup(event->globalPos());
        event->accept();
    }
}

void WTKTableView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty() || !model())
        return;
    QMimeData *data = model()->mimeData(selectedIndexes());
    if (!data)
        return;
    QRect area;
    for (const QModelIndex &index : rows)
        area |= QRect(0, rowViewportPosition(index.row()), viewport()->width(), rowHeight(index.row()));
    const QImage picture = viewport()->grab(area).toImage();
    const QImage image = WTKListDragImage(d->dragImage, rows.size(), picture, d->hudMode);
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(image));
    drag->exec(supportedActions | WTKDraggingSourceOperationMask(true, d->dragOperationType), Qt::CopyAction);
}

void WTKTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTableView::dragLeaveEvent(event);
    d->sourceFirst([this](WTKTableViewDelegate *r) { return r->draggingExitedForTableView(this); });
}

void WTKTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (d->delegate && d->delegate->tableViewShouldInterceptTextDidEndEditing(this).value_or(false))
        return;
    QTableView::closeEditor(editor, hint);
    // Return ends editing where it is and gives the table the focus back.
    if (hint == QAbstractItemDelegate::NoHint || hint == QAbstractItemDelegate::SubmitModelCache)
        setFocus();
}
