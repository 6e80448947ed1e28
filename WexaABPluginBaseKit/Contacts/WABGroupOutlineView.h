#pragma once

#include "WABCategoryPanelListView.h"

// The outline of groups: always takes part in the category panel and
// passes the group commands on to its data source.
class WABGroupOutlineView : public WABCategoryPanelListView<WTKOutlineView>
{
    Q_OBJECT

public:
    explicit WABGroupOutlineView(QWidget *parent = nullptr);
    ~WABGroupOutlineView() override;

    bool isCompatibleWithCategoryPanel() const override { return true; }

public Q_SLOTS:
    void markGroupWithLabelActivated(QObject *sender);
    void openInSeparateWindow(QObject *sender);

protected:
    WABCategoryPanelResponderDelegate *panelDataSource() const override;
};
