#pragma once

#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QObject;
class WABEventLocalController;
class WABProjectStep;

// The menus of the events pane and what enables their items: the list's
// actions menu (the actions button's pull-down, also the list's context
// menu) with its label and project submenus filled as they open, the
// context menu of an event in the calendar views, the calendar views'
// editing actions, and the menu bar's items the pane validates.
class WABEventPaneMenus
{
public:
    explicit WABEventPaneMenus(WABEventLocalController &pane);

    // Sets up the actions pull-down; the pane's list takes it as its menu.
    void makeActionsMenu();
    QMenu *actionsMenu() const;
    QMenu *categoryMenu() const { return m_categoryMenu; }
    QMenu *projectMenu() const { return m_projectMenu; }
    void categoryMenuNeedsUpdate();
    void projectMenuNeedsUpdate();
    // The selected events (a generated occurrence standing for its source)
    // take the category as their primary one; saved.
    void markWithLabel(const QString &categoryId);
    // The same for the category a menu item stands for.
    void markWithLabelOfItem(QObject *item);
    // Clicks inside one calendar view move no focus: the category panel is
    // told of the view's selection.
    static void showCategoriesOfSelection(QObject *view);
    bool addAsProjectResource(WABProjectStep *step);

    QMenu *calendarEventMenu();
    bool answersAction(const QString &action) const;
    bool validateAction(const QString &action) const;
    void performAction(const QString &action);
    bool validateMenuItem(QAction *item) const;
    bool validateModuleMenuItem(QAction *item) const;

private:
    void validateActionsMenu(QMenu *menu) const;

    WABEventLocalController &m_pane;
    QMenu *m_categoryMenu = nullptr;
    QMenu *m_projectMenu = nullptr;
    QPointer<QMenu> m_calendarMenu;
};
