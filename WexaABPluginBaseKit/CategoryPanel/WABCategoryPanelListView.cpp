#include "WABCategoryPanelListView.h"

#include "WTKOutlineViewDelegate.h"
#include "WTKTableViewDelegate.h"

#include "WABCategoryPanelController.h"

#include <QFocusEvent>
#include <QItemSelectionModel>

template <typename View>
void WABCategoryPanelListView<View>::setSelectionModel(QItemSelectionModel *selectionModel)
{
    View::setSelectionModel(selectionModel);
    if (!selectionModel)
        return;
    // The panel shows the new selection of the list it follows (later, for
    // a long list, once a quick series of changes has settled).
    QObject::connect(selectionModel, &QItemSelectionModel::selectionChanged, this, [this] {
        const int rows = this->model() ? this->model()->rowCount(this->rootIndex()) : 0;
        WABCategoryPanelController::sharedInstance()->selectedObjectsDidChange(this, rows);
    });
}

template <typename View>
void WABCategoryPanelListView<View>::focusInEvent(QFocusEvent *event)
{
    listDidGainFocus(this);
    View::focusInEvent(event);
}

template <typename View>
void WABCategoryPanelListView<View>::focusOutEvent(QFocusEvent *event)
{
    // A window going to the background keeps its list in the panel.
    listDidLoseFocus(event->reason());
    View::focusOutEvent(event);
}

template <typename View>
QObject *WABCategoryPanelListView<View>::panelResponder() const
{
    return const_cast<WABCategoryPanelListView *>(this);
}

template <typename View>
WABCategoryPanelResponderDelegate *WABCategoryPanelListView<View>::panelDelegate() const
{
    return dynamic_cast<WABCategoryPanelResponderDelegate *>(this->delegate());
}

template <typename View>
WABCategoryPanelResponderDelegate *WABCategoryPanelListView<View>::panelDataSource() const
{
    return dynamic_cast<WABCategoryPanelResponderDelegate *>(this->dataSource());
}

template class WABCategoryPanelListView<WTKTableView>;
template class WABCategoryPanelListView<WTKOutlineView>;
