#pragma once

#include "WCLKEventKeyNoteController.h"


// The card window of one of the user's own events: its origin reads "Local
// Event" ("Subscribed Event" for an event of a calendar subscription, which
// cannot be edited and shows neither label nor status controls nor
// invitation banners); an occurrence's label pop-up is disabled; a label
// chosen outside editing is saved at once; the source of an occurrence
// opens in a card of its own; printing offers the program's event print
// templates.
//
// The card shows the invitation banners of an event it may change (none
// while editing): they and the attendees' menus send through the card's own
// invitation delegate, for the event shown, with the event templates when
// the events pane enables them.
class WABLocalInvitations;

class WABEventLocalKeyNoteController : public WCLKEventKeyNoteController
{
    Q_OBJECT
public:
    explicit WABEventLocalKeyNoteController(WBRKEventManager *manager = nullptr, QObject *parent = nullptr);

    // Shows the event and sets the rows by its kind.
    void showEvent(QObject *event);
    // The rows of the event shown (after the base showed another one).
    void applyEventKind();

    // A label chosen in the card's pop-up: the category becomes the event's
    // primary category (of the edited copy while editing) and, outside
    // editing, the store is saved and the category panel shows the card's
    // event.
    void labelActivated(const QString &categoryId);
    // An item of the label menu that stands for no category: tag 1 opens the
    // category inspector, tag 0 starts a new category. Every item tells the
    // program the labels changed.
    void labelMenuItemActivated(const QString &categoryId, int tag);
    // The label pop-up: the stored event categories with their colours, the
    // shown event's categories ticked (the first item when none is) and the
    // primary one (the edited copy's while editing) selected.
    void categoryMenuNeedsUpdate();

    // Opens the source of the occurrence shown.
    void openSourceActivated() override;

    WABLocalInvitations *invitations() const { return m_invitations; }

protected:
    // The card's window takes part in the category panel.
    WTKIconWindow *allocAndInitWindowWithContentRect(const QRect &rect) override;
    void editSource(QObject *source) override;
    bool isQuickEdited(QObject *element) const override;
    void editionButtonSetState(bool editing) override;
    // The application's metal edit button and actions pull-down.
    void setupEditButton() override;
    void setupActionsButton() override;

private:
    WABLocalInvitations *m_invitations = nullptr; // a child
};
