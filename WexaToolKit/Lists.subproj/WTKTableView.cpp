#include "WTKTableView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "WTKListAnimator.h"
#include "WTKListGeometry.h"
#include "WTKListHost_p.h"
#include "WTKListSupport.h"
#include "WTKScrollView.h"
#include "WTKTableHeaderView.h"
#include "WTKTableViewDelegate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>


namespace {

QHeaderView *horizontalHeaderOf(QAbstractItemView *view)
{
    return static_cast<QTableView *>(view)->horizontalHeader();
}

// The toolkit's scroll view the table sits in, when the nearest scroll area
// around it is one.
WTKScrollView *enclosingToolkitScrollView(const QWidget *table)
{
    for (QWidget *parent = table->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *scrollView = qobject_cast<WTKScrollView *>(parent))
            return scrollView;
        if (qobject_cast<QAbstractScrollArea *>(parent))
            return nullptr;
    }
    return nullptr;
}

} // namespace

struct WTKTableView::Private final : WTKListHost
{
    explicit Private(WTKTableView *table) : q(table) {}

    WTKTableView *q;
    WTKTableViewDelegate *dataSource = nullptr;
    WTKTableViewDelegate *delegate = nullptr;
    // The text typed for type-select, and when its last key came.
    QString typed;
    QElapsedTimer lastTyped;
    QSet<int> pulsed;
    QSet<int> progressed;

    WTKTableViewDelegate *receiver(Receiver which) const { return which == Receiver::DataSource ? dataSource : delegate; }

    WTK_LIST_HOST_OVERRIDES
};

WTKTableView::WTKTableView(QWidget *parent)
    : QTableView(parent)
    , WTKListBehaviour(this)
    , d(std::make_unique<Private>(this))
{
    setHorizontalHeader(new WTKTableHeaderView(this));
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    // A list takes the arrows; Tab goes on to the next control.
    setTabKeyNavigation(false);
    setUpList(d.get(), &horizontalHeaderOf, QStringLiteral("-[WTKTableView menuNeedsUpdate:]"));
    setHUDModeTurnsStripesOn(true);

    connect(&animator(), &WTKListAnimator::pulseTick, this, [this] {
        for (int row : std::as_const(d->pulsed))
            viewport()->repaint(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    });
    connect(&animator(), &WTKListAnimator::progressTick, this, [this] {
        for (int row : std::as_const(d->progressed)) {
            const QRect cell = visualRect(model() ? model()->index(row, progressedColumn()) : QModelIndex());
            viewport()->repaint(WTKProgressSquareRect(cell));
        }
    });
}

WTKTableView::~WTKTableView() = default;

void WTKTableView::setDataSource(WTKTableViewDelegate *dataSource) { d->dataSource = dataSource; }
void WTKTableView::setDelegate(WTKTableViewDelegate *delegate) { d->delegate = delegate; }
WTKTableViewDelegate *WTKTableView::dataSource() const { return d->dataSource; }
WTKTableViewDelegate *WTKTableView::delegate() const { return d->delegate; }

// Automatic for yes, always for no: the modes of the toolkit's scroll view
// the table sits in, else the table's own scroll bars (a table scrolls
// itself).
void WTKTableView::setAutoHideHorizontalScrollbar(bool autoHide)
{
    if (WTKScrollView *scrollView = enclosingToolkitScrollView(this))
        scrollView->setHorizontalScrollingMode(autoHide ? WTKScrollingAutomatic : WTKScrollingAlways);
    else
        setHorizontalScrollBarPolicy(autoHide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
}

void WTKTableView::setAutoHideVerticalScrollbar(bool autoHide)
{
    if (WTKScrollView *scrollView = enclosingToolkitScrollView(this))
        scrollView->setVerticalScrollingMode(autoHide ? WTKScrollingAutomatic : WTKScrollingAlways);
    else
        setVerticalScrollBarPolicy(autoHide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
}

int WTKTableView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), current.parent()))
        return current.row();
    const QList<int> rows = WTKSelectedRows(selectionModel(), rootIndex());
    return rows.isEmpty() ? -1 : rows.first();
}

void WTKTableView::selectRowIndexes(const QList<int> &rows, bool extend)
{
    if (!model() || !selectionModel())
        return;
    rememberSelectedRow(selectedRow());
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
    // The ranges span whole rows already: with Rows the selection model
    // would widen each range again, merging it into the others one by one,
    // which costs quadratic time for a few hundred runs (an import's cards
    // among namesakes).
    const auto flags = extend ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
    if (!rows.isEmpty() && rows.last() >= 0 && rows.last() < model()->rowCount(rootIndex()))
        selectionModel()->setCurrentIndex(model()->index(rows.last(), 0, rootIndex()), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, flags);
    viewport()->update();
}

// Clicks select through here: they remember the row selected before too.
QItemSelectionModel::SelectionFlags WTKTableView::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    return keepingSelection(index, QTableView::selectionCommand(index, event));
}

void WTKTableView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const int first = rowAt(rect.top());
    const int last = rowAt(rect.bottom());
    if (d->clickRefused(first, last))
        return;
    rememberSelectedRow(selectedRow());
    QTableView::setSelection(rect, command);
    d->deselectRefusedRows(this, first, last);
    viewport()->update();
}

void WTKTableView::deselectRow(int row)
{
    if (!model() || !selectionModel())
        return;
    selectionModel()->select(model()->index(row, 0, rootIndex()), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    viewport()->update();
}

void WTKTableView::startPulseAtRow(int row)
{
    if (row < 0)
        return;
    d->pulsed.insert(row);
    animator().startPulse();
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
    animator().stopPulse();
    viewport()->update();
}

QSet<int> WTKTableView::pulsedRowIndexSet() const { return d->pulsed; }

void WTKTableView::startProgressAtRow(int row, int column)
{
    if (row < 0 || column < 0)
        return;
    d->progressed.insert(row);
    setProgressedColumn(column);
    animator().startProgress();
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
    setProgressedColumn(-1);
    animator().stopProgress();
    viewport()->update();
}

QSet<int> WTKTableView::progressedRowIndexSet() const { return d->progressed; }
void WTKTableView::updateGeometries()
{
    QTableView::updateGeometries();
    layoutColumnsCorner();
}

void WTKTableView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        viewport()->update();
    QTableView::changeEvent(event);
}

void WTKTableView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QTableView::initViewItemOption(option);
    // The cells' text on the selection band the list paints under them.
    option->palette.setColor(QPalette::HighlightedText, selectionColors().text);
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
    // The rows shown in a band, in the order the header shows them (a moved
    // row is found where it is drawn).
    b.geometry.rowsMeeting = [this, rows](const QRectF &band) {
        const QHeaderView *header = verticalHeader();
        int first = header->visualIndexAt(int(std::floor(band.top())));
        int last = header->visualIndexAt(int(std::ceil(band.bottom())));
        // Below the last row: none; otherwise from the first row, or to the last.
        if (first < 0 && band.top() >= header->length() - header->offset())
            return QList<int>();
        if (first < 0)
            first = 0;
        if (last < 0)
            last = rows - 1;
        QList<int> shown;
        for (int visual = first; visual <= last; ++visual)
            shown << header->logicalIndex(visual);
        return shown;
    };
    b.geometry.step = verticalHeader()->defaultSectionSize();
    b.geometry.top = -verticalOffset();
    b.geometry.width = viewport()->width();
    fillBackground(b);
    b.selectedRows = WTKSelectedRows(selectionModel(), rootIndex());
    b.isPulsing = [this](int row) { return d->pulsed.contains(row); };
    {
        QPainter painter(viewport());
        WTKPaintListBackground(painter, QRectF(event->rect()), b);
    }
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    WTKPaintListPulseCovers(painter, QRectF(event->rect()), b);
    WTKPaintListPulseOutlines(painter, QRectF(event->rect()), b);
    if (drawsVerticalSeparators())
        WTKPaintVerticalSeparators(painter, *horizontalHeader(), viewport()->height());
}

void WTKTableView::keyPressEvent(QKeyEvent *event)
{
    // The plain Right and Left arrows are the arrow commands: they go to
    // the data source or the delegate, and otherwise do nothing (the table
    // has no current column of its own to move).
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
        if (event->key() == Qt::Key_Right)
            moveRight(this);
        else
            moveLeft(this);
        event->accept();
        return;
    }
    if (d->stepOverRefusedRows(this, event, currentIndex().isValid() ? currentIndex().row() : selectedRow()))
        return;
    if (!sendKey(event))
        rememberSelectedRowAround(selectedRow(), [this, event] { QTableView::keyPressEvent(event); });
}

void WTKTableView::keyboardSearch(const QString &search)
{
    if (search.isEmpty())
        return;
    if (!d->lastTyped.isValid() || d->lastTyped.elapsed() > QApplication::keyboardInputInterval())
        d->typed.clear();
    d->typed += search;
    d->lastTyped.start();
    std::optional<int> row;
    for (WTKTableViewDelegate *answerer : {d->dataSource, d->delegate})
        if (answerer && !row)
            row = answerer->tableViewNextTypeSelectMatch(this, d->typed);
    if (!row) {
        QTableView::keyboardSearch(search);
        return;
    }
    if (*row < 0 || !model() || *row >= model()->rowCount(rootIndex()))
        return;
    const QModelIndex index = model()->index(*row, std::max(0, currentIndex().column()), rootIndex());
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void WTKTableView::deleteForward(QObject *) { deleteCommand(); }
void WTKTableView::deleteBackward(QObject *) { deleteCommand(); }

void WTKTableView::delete_(QObject *sender)
{
    if (!forwardCommand("delete:", sender))
        deleteBackward(sender);
}

void WTKTableView::cut(QObject *sender) { forwardCommand("cut:", sender); }
void WTKTableView::copy(QObject *sender) { forwardCommand("copy:", sender); }
void WTKTableView::paste(QObject *sender) { forwardCommand("paste:", sender); }
void WTKTableView::duplicate(QObject *sender) { forwardCommand("duplicate:", sender); }
void WTKTableView::print(QObject *sender) { forwardCommand("print:", sender); }
void WTKTableView::moveRight(QObject *) { forwardCommand("moveRight:", this); }
void WTKTableView::moveLeft(QObject *) { forwardCommand("moveLeft:", this); }
bool WTKTableView::validateMenuItem(QAction *item) { return validateListMenuItem(item); }

void WTKTableView::mousePressEvent(QMouseEvent *event)
{
    if (pressCellButton(event))
        return;
    const bool onRow = rowAt(event->position().toPoint().y()) >= 0;
    QTableView::mousePressEvent(event);
    if (!onRow && d->delegate)
        d->delegate->deselectSelectionForTableView(this);
}

void WTKTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!releaseCellButton(event))
        QTableView::mouseReleaseEvent(event);
}

void WTKTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    sendDoubleAction(event);
}

void WTKTableView::contextMenuEvent(QContextMenuEvent *event) { showContextMenu(event); }

void WTKTableView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList rows = d->selectedItems();
    if (!rows.isEmpty() && model())
        dragRows(supportedActions, rows, model()->mimeData(selectedIndexes()));
}

void WTKTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTableView::dragLeaveEvent(event);
    sendDraggingExited();
}

void WTKTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (endEditingIntercepted(editor, hint))
        return;
    QTableView::closeEditor(editor, hint);
    // Return ends editing where it is and gives the table the focus back.
    if (hint == QAbstractItemDelegate::NoHint || hint == QAbstractItemDelegate::SubmitModelCache)
        setFocus();
}

void WTKTableView::superTextDidEndEditing()
{
    QAbstractItemDelegate::EndEditHint hint;
    if (QWidget *editor = takeInterceptedEditing(&hint))
        QTableView::closeEditor(editor, hint);
}

// The table's host: rows by number, and the table's own delegate interface.
int WTKTableView::Private::shownRowOf(const QModelIndex &index) const { return index.isValid() ? index.row() : -1; }

QModelIndex WTKTableView::Private::itemAtShownRow(int row) const
{
    return q->model() && row >= 0 ? q->model()->index(row, 0, q->rootIndex()) : QModelIndex();
}

QRect WTKTableView::Private::shownRowRect(int row) const
{
    return row < 0 ? QRect() : QRect(0, q->rowViewportPosition(row), q->viewport()->width(), q->rowHeight(row));
}

QModelIndexList WTKTableView::Private::selectedItems() const
{
    QModelIndexList items;
    if (!q->selectionModel() || !q->model())
        return items;
    for (int row : WTKSelectedRows(q->selectionModel(), q->rootIndex()))
        items << q->model()->index(row, 0, q->rootIndex());
    return items;
}

void WTKTableView::Private::selectItemAlone(const QModelIndex &item) { q->selectRowIndexes({item.row()}, false); }
QObject *WTKTableView::Private::receiverObject(Receiver which) const { return dynamic_cast<QObject *>(receiver(which)); }
bool WTKTableView::Private::hasReceiver(Receiver which) const { return receiver(which) != nullptr; }

// Each key goes to exactly one receiver: the data source when it answers,
// else the delegate.
bool WTKTableView::Private::keyPressed(WTKListKey key, const QModelIndexList &)
{
    for (WTKTableViewDelegate *r : {dataSource, delegate}) {
        if (!r)
            continue;
        switch (key) {
        case WTKListKey::Return: if (r->returnKeyPressedForTableView(q)) return true; break;
        case WTKListKey::Space: if (r->spaceKeyPressedForTableView(q)) return true; break;
        case WTKListKey::Delete: if (r->deleteItemsForTableView(q)) return true; break;
        case WTKListKey::Other: return false;
        }
    }
    return false;
}

bool WTKTableView::Private::deleteCommandSent() { return keyPressed(WTKListKey::Delete, {}); }

bool WTKTableView::Private::draggingExited(Receiver which) { return receiver(which)->draggingExitedForTableView(q); }

std::optional<QMenu *> WTKTableView::Private::menuFor(Receiver which, int column, int row)
{
    return receiver(which)->tableViewMenuForTableColumn(q, column, row);
}

std::optional<bool> WTKTableView::Private::shouldSelect(const QModelIndex &item) { return delegate->tableViewShouldSelectRow(q, item.row()); }
std::optional<QColor> WTKTableView::Private::rowColor(int row) { return delegate->tableViewColorBackgroundAtRow(q, row); }
std::optional<QList<QColor>> WTKTableView::Private::stripeColors() { return delegate->alternateRowBackgroundColorsForTableView(q); }
std::optional<bool> WTKTableView::Private::interceptsEndEditing() { return delegate->tableViewShouldInterceptTextDidEndEditing(q); }
bool WTKTableView::Private::willOpenColumnsMenu(QMenu *menu) { return delegate && delegate->tableViewWillOpenColumnsManagementMenu(q, menu); }

std::optional<bool> WTKTableView::Private::columnShouldHide(int column)
{
    return delegate ? delegate->tableViewColumnShouldHide(q, column) : std::nullopt;
}

void WTKTableView::Private::columnChanged(ColumnChange change, int column)
{
    if (!delegate)
        return;
    switch (change) {
    case ColumnChange::WillAdd: delegate->tableViewWillAddManagedTableColumn(q, column); break;
    case ColumnChange::DidAdd: delegate->tableViewDidAddManagedTableColumn(q, column); break;
    case ColumnChange::WillRemove: delegate->tableViewWillRemoveManagedTableColumn(q, column); break;
    case ColumnChange::DidRemove: delegate->tableViewDidRemoveManagedTableColumn(q, column); break;
    }
}

std::optional<QList<int>> WTKTableView::Private::resetColumnsToDefaults(const QList<int> &all)
{
    return delegate ? delegate->tableViewResetTableColumnsToDefaults(q, all) : std::nullopt;
}
