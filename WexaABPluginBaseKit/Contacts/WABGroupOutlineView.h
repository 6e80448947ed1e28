#pragma once

#include "WABCategoryPanelListView.h"

#include <QPointer>

// The outline of groups: draws the toolkit's disclosure triangles (the
// source lists' pictures, the selected look on the selected row), always takes part in the category panel and
// passes the group commands on to its command target (its data source when
// it has none), and printing to its print target.
class WABGroupOutlineView : public WABCategoryPanelListView<WTKOutlineView>
{
    Q_OBJECT

public:
    explicit WABGroupOutlineView(QWidget *parent = nullptr);
    ~WABGroupOutlineView() override;

    bool isCompatibleWithCategoryPanel() const override { return true; }

    // The controller of the groups, which also enables their commands, and
    // the one that prints for the outline (neither owned).
    void setCommandTarget(QObject *target) { m_commandTarget = target; }
    void setPrintTarget(QObject *target) { m_printTarget = target; }

public Q_SLOTS:
    void markGroupWithLabelActivated(QObject *sender);
    void openInSeparateWindow(QObject *sender);
    void print(QObject *sender);
    bool validateMenuItem(QAction *item);

protected:
    WABCategoryPanelResponderDelegate *panelDataSource() const override;

private:
    QObject *groupTarget() const;

    QPointer<QObject> m_commandTarget;
    QPointer<QObject> m_printTarget;
};
