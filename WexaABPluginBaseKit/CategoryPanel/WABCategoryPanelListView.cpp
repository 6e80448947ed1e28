#include "WABCategoryPanelListView.h"

#include "WTKOutlineViewDelegate.h"
#include "WTKTableViewDelegate.h"

#include <QFocusEvent>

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
