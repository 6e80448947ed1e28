#pragma once

#include "WCLKTaskKeyNoteController.h"

#include <QPointer>

class WABMosswickController;
class WABSHCategoryController;
class WBRKTodo;

// The card of a peer's task: the task card of the calendar views with the
// peer's categories in its category pop-up, "Shared Task" as its origin
// and the task sharing controller as its document delegate (edits leave as
// change sets). A category, priority or status set outside editing is
// published to the owner at once; an occurrence keeps its category,
// priority and status until it is detached from its source.
class WABMosswickKeyNoteController : public WCLKTaskKeyNoteController
{
    Q_OBJECT
public:
    WABMosswickKeyNoteController(WBRKTodoManager *manager, WABMosswickController *controller, QObject *parent = nullptr);

    // Shows the task and sets the rows by its kind.
    void showTask(QObject *task);
    // The rows of the task shown (after the base showed another one).
    void applyTaskKind();

    // The category pop-up chose an item (its category id): set on the
    // edited task while editing, else on the shown task, which is then
    // published on the next turn of the event loop.
    void categoryChosen(const QString &categoryId);
    // The priority slider outside editing: set and published now. In edit
    // mode it waits for the save.
    void priorityActivated(int stars);
    // Shows the source of the occurrence shown in the browser.
    void openSourceActivated() override;
    // Rebuilds the category menu: the peer's categories, the task's ticked.
    void categoryMenuNeedsUpdate();
    // The categories of the shown task's peer; null for a task no
    // connected peer owns.
    WABSHCategoryController *peerCategories() const;

protected:
    // The metal edit button and actions pull-down of the task cards.
    void setupEditButton() override;
    void setupActionsButton() override;
    void editionButtonSetState(bool editing) override;
    void editSource(QObject *source) override;
    bool isQuickEdited(QObject *element) const override;

private:
    WBRKTodo *shownTask() const;
    // The shown task's peer is known and lets its tasks be changed.
    bool mayChangeCategory() const;
    void publishLater(WBRKTodo *task);

    QPointer<WABMosswickController> m_controller;
};
