#include "WTKTableHeaderView.h"

#include "WTKListViewProperties.h"
#include "WTKTableHeaderCell.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <map>

struct WTKTableHeaderView::Private
{
    std::map<int, std::unique_ptr<WTKTableHeaderCell>> cells;
    QPointer<QMenu> menu;
    // The section the left button went down on, drawn pressed until it goes
    // up (the platform's header look shows it in the plain styles).
    int pressedSection = -1;
};

WTKTableHeaderView::WTKTableHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , d(std::make_unique<Private>())
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

WTKTableHeaderView::~WTKTableHeaderView() = default;

WTKTableHeaderCell *WTKTableHeaderView::headerCell(int logicalIndex) const
{
    const auto found = d->cells.find(logicalIndex);
    return found == d->cells.end() ? nullptr : found->second.get();
}

void WTKTableHeaderView::setHeaderCell(int logicalIndex, std::unique_ptr<WTKTableHeaderCell> cell)
{
    if (cell)
        d->cells[logicalIndex] = std::move(cell);
    else
        d->cells.erase(logicalIndex);
    viewport()->update();
}

void WTKTableHeaderView::setHeaderStyle(int style)
{
    for (int section = 0; section < count(); ++section) {
        if (!headerCell(section))
            d->cells[section] = std::make_unique<WTKTableHeaderCell>();
        d->cells[section]->setHeaderStyle(style);
    }
    viewport()->update();
}

void WTKTableHeaderView::setColumnsMenu(QMenu *menu)
{
    d->menu = menu;
}

QMenu *WTKTableHeaderView::menuForEvent() const
{
    return d->menu;
}

void WTKTableHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    WTKTableHeaderCell *cell = headerCell(logicalIndex);
    if (!cell) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const QAbstractItemModel *headerModel = model();
    if (headerModel) {
        const QVariant title = headerModel->headerData(logicalIndex, orientation(), Qt::DisplayRole);
        if (title.isValid())
            cell->setTitle(title.toString());
        const QVariant alignment = headerModel->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        if (alignment.isValid())
            cell->setAlignment(Qt::Alignment(alignment.toInt()));
    }
    WTKTableHeaderCell::DrawContext context;
    context.view = const_cast<WTKTableHeaderView *>(this);
    context.inTableHeaderView = true;
    context.isLastColumn = count() > 0 && logicalIndex == this->logicalIndex(count() - 1);
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        context.sortAscending = sortIndicatorOrder() == Qt::AscendingOrder;
    context.pressed = sectionsClickable() && d->pressedSection == logicalIndex;
    painter->save();
    painter->setClipRect(rect);
    cell->drawWithFrame(*painter, QRectF(rect), context);
    painter->restore();
}

bool WTKTableHeaderView::doubleClickActsAsSingleClick() const
{
    const auto *list = qobject_cast<const QAbstractItemView *>(parentWidget());
    if (!list || !list->selectionModel() || !list->selectionModel()->hasSelection())
        return false;
    return !list->property(WTKDoubleActionProperty).toByteArray().isEmpty();
}

void WTKTableHeaderView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        if (d->menu)
            d->menu->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        d->pressedSection = logicalIndexAt(event->position().toPoint());
        viewport()->update();
    }
    QHeaderView::mousePressEvent(event);
}

void WTKTableHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && d->pressedSection >= 0) {
        d->pressedSection = -1;
        viewport()->update();
    }
    QHeaderView::mouseReleaseEvent(event);
}

void WTKTableHeaderView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (doubleClickActsAsSingleClick()) {
        QMouseEvent single(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                           event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                           event->pointingDevice());
        single.setTimestamp(event->timestamp());
        mousePressEvent(&single);
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void WTKTableHeaderView::contextMenuEvent(QContextMenuEvent *event)
{
    if (d->menu) {
        d->menu->popup(event->globalPos());
        event->accept();
        return;
    }
    QHeaderView::contextMenuEvent(event);
}
