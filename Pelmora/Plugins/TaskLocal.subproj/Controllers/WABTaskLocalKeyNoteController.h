#pragma once

#include "WCLKTaskKeyNoteController.h"

// The card window of one of the user's own tasks: its origin reads "Local
// Task" ("Subscribed Task" for a task of a calendar subscription, which
// cannot be edited and shows neither category nor status controls nor
// invitation banners); a priority or a category set outside editing is
// saved at once; the source of an occurrence opens in a card of its own;
// printing offers the program's task print templates.
class WABTaskLocalKeyNoteController : public WCLKTaskKeyNoteController
{
    Q_OBJECT
public:
    explicit WABTaskLocalKeyNoteController(WBRKTodoManager *manager = nullptr, QObject *parent = nullptr);

    // Shows the task and sets the rows by its kind.
    void showTask(QObject *task);
    // The rows of the task shown (after the base showed another one).
    void applyTaskKind();

    // The priority control outside editing: stored and saved now.
    void priorityActivated(int stars);
    // Opens the source of the occurrence shown.
    void openSourceActivated();

    // The category pop-up: the store's task categories with their colours,
    // the shown task's categories ticked (the first item when none is) and
    // the primary one (the edited one while editing) selected.
    void categoryMenuNeedsUpdate();
    // A category chosen in the pop-up becomes the primary one of the task
    // (of the edited copy while editing); the store is saved and the
    // category panel shows the card's task.
    void categoryChosen(const QString &categoryId);

protected:
    void editSource(QObject *source) override;
    bool isQuickEdited(QObject *element) const override;
};
