#pragma once

#include "WCLKTaskKeyNoteController.h"

// The card window of one of the user's own tasks, an icon window of the
// browsers (it takes part in the category panel) with the metal edit
// button and actions pull-down in its bottom bar. Its origin reads "Local
// Task" ("Subscribed Task" for a task of a calendar subscription, which
// cannot be edited and shows neither category nor status controls nor
// invitation banners); a priority or a category set outside editing is
// saved at once; the source of an occurrence opens in a card of its own;
// printing offers the program's task print templates.
//
// The card shows the invitation banners of a task it may change (none while
// editing): they and the attendees' menus send through the card's own
// invitation delegate, for the task shown, with the task templates of
// invitations when the list enables them.
class WABLocalInvitations;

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
    void openSourceActivated() override;

    // The templates the inspector's banners offer.
    bool enableTaskInvitationTemplates() const override { return true; }
    QStringList taskInvitationTemplates() const override;
    QStringList taskInvitationUpdateTemplates() const override;
    QStringList taskAttendeeRepliesTemplates() const override;
    WABLocalInvitations *invitations() const { return m_invitations; }

    // The category pop-up: the store's task categories with their colours,
    // the shown task's categories ticked (the first item when none is) and
    // the primary one (the edited one while editing) selected.
    void categoryMenuNeedsUpdate();
    // A category chosen in the pop-up becomes the primary one of the task
    // (of the edited copy while editing); the store is saved and the
    // category panel shows the card's task.
    void categoryChosen(const QString &categoryId);
    // The card's label command: a category item becomes the task's primary
    // category as above; an item without one acts by its tag (0 a new
    // category, 1 the category inspector). Labels are then told changed.
    void labelMenuItemActivated(const QString &categoryId, int tag);

protected:
    WTKIconWindow *allocAndInitWindowWithContentRect(const QRect &rect) override;
    void setupEditButton() override;
    void setupActionsButton() override;
    void editSource(QObject *source) override;
    bool isQuickEdited(QObject *element) const override;
    void editionButtonSetState(bool editing) override;

private:
    WABLocalInvitations *m_invitations = nullptr; // a child
};
