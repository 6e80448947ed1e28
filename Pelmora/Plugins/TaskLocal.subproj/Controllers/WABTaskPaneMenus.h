#pragma once

#include "WABTaskMenuValidation.h"

#include <QPointer>

class QAction;
class QMenu;
class QObject;
class WABTaskLocalController;

// The menus of the tasks pane and what enables their items: the actions
// pull-down (also the list's context menu) with its label and project
// submenus filled and validated each time they open, and the menu bar's
// task commands by the list's rules.
class WABTaskPaneMenus
{
public:
    explicit WABTaskPaneMenus(WABTaskLocalController &pane);

    void makeActionsMenu();
    QMenu *categoryMenu() const { return m_categoryMenu; }
    QMenu *projectMenu() const { return m_projectMenu; }
    void categoryMenuNeedsUpdate();
    void projectMenuNeedsUpdate();
    WABTaskMenuValidation::ListState menuState() const;
    WABTaskMenuValidation::ItemState validate(const WABTaskMenuValidation::MenuItem &item) const;
    bool validateMenuItem(QAction *item) const;
    bool validateModuleMenuItem(QAction *item) const;
    // The category a menu item stands for (its "representedObject").
    static QString categoryIdOfItem(QObject *item);

private:
    WABTaskLocalController &m_pane;
    QPointer<QMenu> m_categoryMenu;
    QPointer<QMenu> m_projectMenu;
};
