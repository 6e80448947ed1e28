#include "WTKListBehaviour.h"

#include "platform/ui/DeferredIconStyle.h"
#include "platform/ui/PaletteColors.h"
#include "WTKListHost_p.h"

#include "WTKImageTextCellDelegate.h"

#include <QPointer>

#include "WTKColumnsManagement.h"
#include "WTKListAnimator.h"
#include "WTKListSupport.h"
#include "WTKListViewProperties.h"
#include "WTKTableHeaderView.h"
#include "WTKWindowAdditions.h"

#include "platform/ui/ResponderChain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <WFKColorAdditions.h>

namespace {

// initViewItemOption is protected in the views; a cell's option is all the
// list needs of it, so it is reached through this subclass.
struct OptionAccess : QAbstractItemView
{
    static QStyleOptionViewItem optionFor(QAbstractItemView *view, const QModelIndex &index)
    {
        QStyleOptionViewItem option;
        (view->*(&OptionAccess::initViewItemOption))(&option);
        option.rect = view->visualRect(index);
        return option;
    }
};

} // namespace

struct WTKListBehaviour::Private
{
    QAbstractItemView *view = nullptr;
    QHeaderView *(*header)(QAbstractItemView *) = nullptr;
    WTKListHost *host = nullptr;
    QColor bgAlternateColor;
    // Invalid until set: white, or the platform's source-list background
    // for a list in the source-list style (read from the palette as drawn).
    QColor backgroundColor;
    bool sourceListStyle = false;
    bool alternating = false;
    bool hudMode = false;
    bool hudModeTurnsStripesOn = false;
    bool verticalSeparators = false;
    bool inactiveBackground = false;
    bool doNotDrawSelection = false;
    bool menusOnUnselectableRows = false;
    bool allowsEmptySelection = true;
    Qt::DropActions dragOperationType = Qt::CopyAction;
    QImage dragImage;
    int lastSelectedRow = -1;
    bool rememberingAroundKey = false;
    int lastTrackedRow = -1;
    // The cell that took the last press, and where.
    QPointer<QAbstractItemDelegate> pressedCell;
    QPersistentModelIndex pressedIndex;
    // The editing whose end the delegate was last asked to take over.
    QPointer<QWidget> endingEditor;
    QAbstractItemDelegate::EndEditHint endingHint = QAbstractItemDelegate::NoHint;
    int pulseMode = 0;
    int progressedColumn = -1;
    WTKListAnimator *animator = nullptr;
    WTKColumnsManagement *columns = nullptr;

    void update() const { view->viewport()->update(); }
};

WTKListBehaviour::WTKListBehaviour(QAbstractItemView *view)
    : d(std::make_unique<Private>())
{
    d->view = view;
    d->animator = new WTKListAnimator(view);
}

WTKListBehaviour::~WTKListBehaviour() = default;

void WTKListBehaviour::setUpList(WTKListHost *host, QHeaderView *(*header)(QAbstractItemView *), const QString &menuLogName)
{
    QAbstractItemView *view = d->view;
    d->host = host;
    d->header = header;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);
    // No focus ring, around the list or its current cell: the band of the
    // selection shows the focus (blue with it, grey without).
    view->setProperty(platform::NoItemFocusFrameProperty, true);
    view->setFrameShape(QFrame::NoFrame);
    // The list paints the selection itself, under the cells.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    view->setPalette(palette);
    view->viewport()->setAutoFillBackground(false);

    d->columns = new WTKColumnsManagement(view, header, menuLogName);
    WTKColumnsManagement::Callbacks callbacks;
    callbacks.willOpenColumnsManagementMenu = [host](QMenu *menu) { return host->willOpenColumnsMenu(menu); };
    callbacks.columnShouldHide = [host](int column) { return host->columnShouldHide(column); };
    callbacks.willAddManagedTableColumn = [host](int c) { host->columnChanged(WTKListHost::ColumnChange::WillAdd, c); };
    callbacks.didAddManagedTableColumn = [host](int c) { host->columnChanged(WTKListHost::ColumnChange::DidAdd, c); };
    callbacks.willRemoveManagedTableColumn = [host](int c) { host->columnChanged(WTKListHost::ColumnChange::WillRemove, c); };
    callbacks.didRemoveManagedTableColumn = [host](int c) { host->columnChanged(WTKListHost::ColumnChange::DidRemove, c); };
    callbacks.resetTableColumnsToDefaults = [host](const QList<int> &all) { return host->resetColumnsToDefaults(all); };
    d->columns->setCallbacks(std::move(callbacks));
}

bool WTKListBehaviour::HUDMode() const { return d->hudMode; }

void WTKListBehaviour::setHUDMode(bool on)
{
    d->hudMode = on;
    if (on && d->hudModeTurnsStripesOn)
        d->alternating = true;
    d->update();
}

void WTKListBehaviour::setHUDModeTurnsStripesOn(bool on) { d->hudModeTurnsStripesOn = on; }

bool WTKListBehaviour::usesAlternatingRowBackgroundColors() const { return d->alternating; }
void WTKListBehaviour::setUsesAlternatingRowBackgroundColors(bool on) { d->alternating = on; d->update(); }
QColor WTKListBehaviour::bgAlternateColor() const { return d->bgAlternateColor; }
void WTKListBehaviour::setBgAlternateColor(const QColor &color) { d->bgAlternateColor = color; d->update(); }
QColor WTKListBehaviour::backgroundColor() const
{
    if (d->backgroundColor.isValid())
        return d->backgroundColor;
    return d->sourceListStyle ? platform::sourceListBackground(d->view->palette()) : QColor(Qt::white);
}

void WTKListBehaviour::setSourceListStyle(bool on) { d->sourceListStyle = on; d->update(); }
void WTKListBehaviour::setBackgroundColor(const QColor &color) { d->backgroundColor = color; d->update(); }
void WTKListBehaviour::setEnableBackgroundInactive(bool on) { d->inactiveBackground = on; d->update(); }
bool WTKListBehaviour::isEnabledBackgroundInactive() const { return d->inactiveBackground; }
void WTKListBehaviour::setDoNotDrawSelection(bool on) { d->doNotDrawSelection = on; d->update(); }
void WTKListBehaviour::setMenusOnUnselectableRows(bool on) { d->menusOnUnselectableRows = on; }
void WTKListBehaviour::setAllowsEmptySelection(bool on) { d->allowsEmptySelection = on; }
bool WTKListBehaviour::allowsEmptySelection() const { return d->allowsEmptySelection; }

QItemSelectionModel::SelectionFlags WTKListBehaviour::keepingSelection(const QModelIndex &index,
                                                                       QItemSelectionModel::SelectionFlags command) const
{
    using Flag = QItemSelectionModel;
    QItemSelectionModel *selection = d->view->selectionModel();
    if (d->allowsEmptySelection || !selection || !selection->hasSelection()
        || !(command & (Flag::Clear | Flag::Deselect | Flag::Toggle)))
        return command;
    const bool selectable = index.isValid() && (index.flags() & Qt::ItemIsSelectable)
                            && !d->host->refusesShownRow(d->host->shownRowOf(index));
    const bool indexSelected = index.isValid() && selection->isSelected(index);
    // Something stays selected when the index becomes selected, or when
    // another row than the index's keeps its selection.
    if (selectable && ((command & Flag::Select) || ((command & Flag::Toggle) && !indexSelected)))
        return command;
    if (!(command & Flag::Clear)) {
        for (const QModelIndex &other : selection->selectedIndexes())
            if (other.row() != index.row() || other.parent() != index.parent())
                return command;
    }
    return Flag::NoUpdate;
}
void WTKListBehaviour::setVerticalSeparatorEnabled(bool on) { d->verticalSeparators = on; d->update(); }
Qt::DropActions WTKListBehaviour::dragOperationType() const { return d->dragOperationType; }
void WTKListBehaviour::setDragOperationType(Qt::DropActions operations) { d->dragOperationType = operations; }
QImage WTKListBehaviour::dragImage() const { return d->dragImage; }
void WTKListBehaviour::setDragImage(const QImage &image) { d->dragImage = image; }
void WTKListBehaviour::setDoubleAction(const QByteArray &selector) { d->view->setProperty(WTKDoubleActionProperty, selector); }
int WTKListBehaviour::lastSelectedRow() const { return d->lastSelectedRow; }
int WTKListBehaviour::lastTrackedRow() const { return d->lastTrackedRow; }
void WTKListBehaviour::setPulseMode(int mode) { d->pulseMode = mode; }
int WTKListBehaviour::pulseMode() const { return d->pulseMode; }
double WTKListBehaviour::pulsedAlpha() const { return d->animator->pulsedAlpha(); }
int WTKListBehaviour::progressedColumn() const { return d->progressedColumn; }
WTKListAnimator &WTKListBehaviour::animator() { return *d->animator; }

void WTKListBehaviour::activateColumnsManagement(bool on, int headerStyle) { d->columns->activateColumnsManagement(on, headerStyle); }
void WTKListBehaviour::activateNMCorner() { d->columns->activateNMCorner(); }
void WTKListBehaviour::setCornerView(QWidget *corner) { d->columns->setCornerView(corner); }
void WTKListBehaviour::removeTableColumnFromMenu(int column) { d->columns->removeTableColumnFromMenu(column); }
WTKColumnsManagement &WTKListBehaviour::columnsManagement() { return *d->columns; }

WTKTableHeaderView *WTKListBehaviour::tableHeaderView() const
{
    return d->header ? qobject_cast<WTKTableHeaderView *>(d->header(d->view)) : nullptr;
}

void WTKListBehaviour::layoutColumnsCorner()
{
    if (d->columns)
        d->columns->layoutCorner();
}

void WTKListBehaviour::rememberSelectedRow(int row)
{
    if (!d->rememberingAroundKey)
        d->lastSelectedRow = row;
}

void WTKListBehaviour::rememberSelectedRowAround(int selectedRow, const std::function<void()> &keyHandling)
{
    const QItemSelectionModel *selection = d->view->selectionModel();
    const int kept = d->lastSelectedRow;
    const QItemSelection before = selection ? selection->selection() : QItemSelection();
    d->lastSelectedRow = selectedRow;
    // The view's own selecting below would remember a row already moved to.
    d->rememberingAroundKey = true;
    keyHandling();
    d->rememberingAroundKey = false;
    selection = d->view->selectionModel();
    if (!selection || selection->selection() == before)
        d->lastSelectedRow = kept;
}

void WTKListBehaviour::setProgressedColumn(int column) { d->progressedColumn = column; }

bool WTKListBehaviour::drawsSelection() const { return !d->doNotDrawSelection; }
bool WTKListBehaviour::drawsVerticalSeparators() const { return d->verticalSeparators; }

void WTKListBehaviour::fillBackground(WTKListBackground &b)
{
    QAbstractItemView *view = d->view;
    b.hudMode = d->hudMode;
    b.backgroundColor = d->hudMode ? QColor(Qt::transparent) : backgroundColor();
    if (!d->alternating && d->inactiveBackground)
        b.backgroundColor = WTKWindowAdditions::windowHasActiveAppearance(view)
            ? WFKColorAdditions::mailLikeBackgroundColor()
            : WFKColorAdditions::mailInactiveLikeBackgroundColor();
    if (d->alternating) {
        QList<QColor> fallback;
        if (d->bgAlternateColor.isValid())
            fallback = {QColor(Qt::white), d->bgAlternateColor};
        b.stripeColors = WTKChooseStripeColors(d->host->hasReceiver(WTKListHost::Receiver::Delegate) ? d->host->stripeColors() : std::nullopt,
                                               d->hudMode, fallback);
    }
    // A dark palette keeps the list dark: its own light background and
    // stripes give way to the palette's base and alternate base.
    if (!d->hudMode && platform::isDarkPalette(view->palette())) {
        const QPalette &palette = view->palette();
        if (b.backgroundColor.alpha() > 0 && b.backgroundColor.lightness() > 160)
            b.backgroundColor = palette.color(QPalette::Base);
        if (!b.stripeColors.isEmpty())
            b.stripeColors = {palette.color(QPalette::Base), palette.color(QPalette::AlternateBase)};
    }
    b.drawSelection = !d->doNotDrawSelection;
    b.focused = view->isActiveWindow() && view->hasFocus();
    b.selectionColor = selectionColors().band;
    if (d->host->hasReceiver(WTKListHost::Receiver::Delegate))
        b.rowColor = [this](int row) { return d->host->rowColor(row); };
    b.pulsedAlpha = d->animator->pulsedAlpha();
    b.pulseMode = d->pulseMode;
}

WTKSelectionColors WTKListBehaviour::selectionColors() const
{
    const QAbstractItemView *view = d->view;
    // The application's palette for lists: a list's own may clear its
    // highlight so that its cells draw none over the band.
    return WTKListSelectionColors((view->isActiveWindow() && view->hasFocus()) || QApplication::activeWindow() == nullptr,
                                  QApplication::palette(view));
}

bool WTKListBehaviour::sendKey(WTKListKey key)
{
    if (key == WTKListKey::Other)
        return false;
    return d->host->keyPressed(key, d->host->selectedItems());
}

bool WTKListBehaviour::sendKey(QKeyEvent *event)
{
    const WTKListKey key = WTKListKeyForEvent(event);
    // Keys are passed on only with a selection; without one they are the platform's.
    if (key == WTKListKey::Other || d->host->selectedItems().isEmpty())
        return false;
    // Return unanswered opens the selection as a double click on it does;
    // not the Return that ends the editing of a cell (it reaches the list
    // from the cell's editor, which still has the keys).
    const QWidget *focus = QApplication::focusWidget();
    const bool fromEditor = focus && focus != d->view && d->view->isAncestorOf(focus);
    if (!sendKey(key) && !(key == WTKListKey::Return && !fromEditor && sendDoubleActionForSelection()))
        return false;
    event->accept();
    return true;
}

bool WTKListBehaviour::sendDoubleActionForSelection()
{
    QAbstractItemView *view = d->view;
    if (d->host->selectedItems().isEmpty())
        return false;
    const QByteArray action = view->property(WTKDoubleActionProperty).toByteArray();
    if (!action.isEmpty()) {
        platform::ResponderChain::sendAction(action, view, view);
        return true;
    }
    // Owners that open a row on its double click hear one on the current
    // row, on a cell not edited in place where the row has one (a double
    // click on such a cell edits it instead).
    QModelIndex current = view->currentIndex();
    if (!current.isValid() || !view->model())
        return false;
    for (int column = 0; column < view->model()->columnCount(current.parent()); ++column) {
        const QModelIndex cell = current.siblingAtColumn(column);
        if (!(cell.flags() & Qt::ItemIsEditable)) {
            current = cell;
            break;
        }
    }
    Q_EMIT view->activated(current);
    Q_EMIT view->doubleClicked(current);
    return true;
}

void WTKListBehaviour::deleteCommand()
{
    d->host->deleteCommandSent();
}

bool WTKListBehaviour::forwardCommand(const char *selector, QObject *argument)
{
    return WTKForwardCommand(d->host->receiverObject(WTKListHost::Receiver::DataSource), d->host->receiverObject(WTKListHost::Receiver::Delegate), selector, argument);
}

bool WTKListBehaviour::validateListMenuItem(QAction *item) const
{
    return WTKValidateListMenuItem(d->host->receiverObject(WTKListHost::Receiver::DataSource), d->host->receiverObject(WTKListHost::Receiver::Delegate), item);
}

bool WTKListBehaviour::answersListCommand(const QByteArray &selector) const
{
    return WTKListAnswersCommand(d->host->receiverObject(WTKListHost::Receiver::DataSource),
                                 d->host->receiverObject(WTKListHost::Receiver::Delegate), selector);
}

bool WTKListBehaviour::pressCellButton(QMouseEvent *event)
{
    // A release that never came (a menu took it) ends nothing later.
    d->pressedCell = nullptr;
    d->pressedIndex = QPersistentModelIndex();
    QAbstractItemView *view = d->view;
    const QModelIndex index = view->indexAt(event->position().toPoint());
    if (index.isValid()) {
        QAbstractItemDelegate *cell = view->itemDelegateForIndex(index);
        if (qobject_cast<WTKImageTextCellDelegate *>(cell)) {
            // The accessory's action runs inside editorEvent and may ask
            // which row it belongs to.
            d->lastTrackedRow = d->host->shownRowOf(index);
            if (cell->editorEvent(event, view->model(), OptionAccess::optionFor(view, index), index)) {
                view->viewport()->update(view->visualRect(index));
                d->pressedCell = cell;
                d->pressedIndex = index;
                return true;
            }
        }
    }
    d->lastTrackedRow = -1;
    return false;
}

bool WTKListBehaviour::releaseCellButton(QMouseEvent *event)
{
    QAbstractItemDelegate *cell = d->pressedCell;
    const QPersistentModelIndex index = d->pressedIndex;
    d->pressedCell = nullptr;
    d->pressedIndex = QPersistentModelIndex();
    if (!cell || !index.isValid() || event->button() != Qt::LeftButton)
        return false;
    QAbstractItemView *view = d->view;
    cell->editorEvent(event, view->model(), OptionAccess::optionFor(view, index), index);
    view->viewport()->update(view->visualRect(index));
    return true;
}

void WTKListBehaviour::sendDoubleAction(QMouseEvent *event)
{
    QAbstractItemView *view = d->view;
    const QByteArray action = view->property(WTKDoubleActionProperty).toByteArray();
    if (!action.isEmpty() && view->indexAt(event->position().toPoint()).isValid())
        platform::ResponderChain::sendAction(action, view, view);
}

QMenu *WTKListBehaviour::menuForEvent(const QPoint &position)
{
    QAbstractItemView *view = d->view;
    const QModelIndex index = view->indexAt(position);
    if (!index.isValid())
        return nullptr; // below the last row or right of the last column: no menu
    const QModelIndex item = index.sibling(index.row(), 0);
    const bool selectable =
        !d->host->hasReceiver(WTKListHost::Receiver::Delegate) || d->host->shouldSelect(item).value_or(true);
    if (!selectable && !d->menusOnUnselectableRows)
        return nullptr;
    if (selectable && !view->selectionModel()->isRowSelected(item.row(), item.parent()))
        d->host->selectItemAlone(item);
    const int row = d->host->shownRowOf(item);
    std::optional<QMenu *> menu;
    for (WTKListHost::Receiver receiver : {WTKListHost::Receiver::DataSource, WTKListHost::Receiver::Delegate}) {
        if (!menu && d->host->hasReceiver(receiver))
            menu = d->host->menuFor(receiver, index.column(), row);
    }
    return menu.value_or(nullptr);
}

void WTKListBehaviour::showContextMenu(QContextMenuEvent *event)
{
    QAbstractItemView *view = d->view;
    // A mouse's request arrives through the viewport (its coordinates), a
    // key's at the view itself: the global point places both.
    if (QMenu *menu = menuForEvent(view->viewport()->mapFromGlobal(event->globalPos()))) {
        menu->popup(event->globalPos());
        event->accept();
    }
}

void WTKListBehaviour::dragRows(Qt::DropActions supportedActions, const QModelIndexList &items, QMimeData *data,
                                bool darkBackingInHUDMode)
{
    QAbstractItemView *view = d->view;
    if (items.isEmpty() || !data) {
        delete data;
        return;
    }
    QRect area;
    for (const QModelIndex &item : items)
        area |= d->host->shownRowRect(d->host->shownRowOf(item));
    const QImage picture = view->viewport()->grab(area).toImage();
    auto *drag = new QDrag(view);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(WTKListDragImage(d->dragImage, items.size(), picture, d->hudMode && darkBackingInHUDMode)));
    // The model moves rows itself: the drag never removes rows here.
    drag->exec(supportedActions | WTKDraggingSourceOperationMask(true, d->dragOperationType), Qt::CopyAction);
}

void WTKListBehaviour::sendDraggingExited()
{
    for (WTKListHost::Receiver receiver : {WTKListHost::Receiver::DataSource, WTKListHost::Receiver::Delegate}) {
        if (d->host->hasReceiver(receiver) && d->host->draggingExited(receiver))
            return;
    }
}

bool WTKListBehaviour::endEditingIntercepted(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    d->endingEditor = editor;
    d->endingHint = hint;
    if (d->host->hasReceiver(WTKListHost::Receiver::Delegate) && d->host->interceptsEndEditing().value_or(false))
        return true;
    d->endingEditor = nullptr;
    return false;
}

QWidget *WTKListBehaviour::takeInterceptedEditing(QAbstractItemDelegate::EndEditHint *hint)
{
    QWidget *editor = d->endingEditor;
    d->endingEditor = nullptr;
    *hint = d->endingHint;
    // An editor the list has closed since is hidden or gone.
    if (!editor || editor->parentWidget() != d->view->viewport() || editor->isHidden())
        return nullptr;
    return editor;
}

bool WTKListHost::refusesShownRow(int row)
{
    const QModelIndex item = itemAtShownRow(row);
    return item.isValid() && hasReceiver(Receiver::Delegate) && !shouldSelect(item).value_or(true);
}

bool WTKListHost::clickRefused(int first, int last)
{
    return first >= 0 && first == last && refusesShownRow(first);
}

void WTKListHost::deselectRefusedRows(QAbstractItemView *view, int first, int last)
{
    if (first < 0 || !hasReceiver(Receiver::Delegate) || !view->selectionModel())
        return;
    for (int row = first; last < 0 || row <= last; ++row) {
        const QModelIndex item = itemAtShownRow(row);
        if (!item.isValid())
            break;
        if (refusesShownRow(row))
            view->selectionModel()->select(item, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

bool WTKListHost::stepOverRefusedRows(QAbstractItemView *view, QKeyEvent *event, int currentRow)
{
    if ((event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) || currentRow < 0 || !hasReceiver(Receiver::Delegate))
        return false;
    const int step = event->key() == Qt::Key_Up ? -1 : 1;
    if (!itemAtShownRow(currentRow + step).isValid() || !refusesShownRow(currentRow + step))
        return false;
    int row = currentRow + step;
    while (itemAtShownRow(row).isValid() && refusesShownRow(row))
        row += step;
    const QModelIndex item = itemAtShownRow(row);
    if (item.isValid()) {
        selectItemAlone(item);
        view->scrollTo(item);
    }
    event->accept();
    return true;
}
