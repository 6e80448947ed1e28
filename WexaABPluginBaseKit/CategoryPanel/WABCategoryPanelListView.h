#pragma once

#include "WABCategoryPanelListClient.h"
#include "WTKOutlineView.h"
#include "WTKTableView.h"

// A list of the browsers (View: WTKTableView or WTKOutlineView) that takes
// part in the category panel: the panel shows its selection while it has
// the focus, follows the changes of that selection, and its delegate, then
// its data source, answer for it.
// Subclasses add Q_OBJECT and their commands.
template <typename View>
class WABCategoryPanelListView : public View, public WABCategoryPanelListClient
{
public:
    using View::View;
    void setSelectionModel(QItemSelectionModel *selectionModel) override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QObject *panelResponder() const override;
    WABCategoryPanelResponderDelegate *panelDelegate() const override;
    WABCategoryPanelResponderDelegate *panelDataSource() const override;
};

extern template class WABCategoryPanelListView<WTKTableView>;
extern template class WABCategoryPanelListView<WTKOutlineView>;
