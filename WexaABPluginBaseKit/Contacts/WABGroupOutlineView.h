#pragma once

#include "WABCategoryPanelListClient.h"
#include "WTKOutlineView.h"

// The outline of groups: always takes part in the category panel and
// passes the group commands on to its data source.
class WABGroupOutlineView : public WTKOutlineView, public WABCategoryPanelListClient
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
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QObject *panelResponder() const override;
    WABCategoryPanelResponderDelegate *panelDelegate() const override;
    WABCategoryPanelResponderDelegate *panelDataSource() const override;
};
