#pragma once

#include "WCLKEventKeyNoteController.h"

#include <QPointer>

class WABHalvernWindowController;

// The card window of one of a peer's shared events: its origin reads
// "Shared Event", its invitation banners are off, and its edits go to the
// peer that owns the event through the card's document delegate. The
// source of an occurrence opens for editing in a card of the same peer; an
// occurrence quick-edited in the browser's details pane is not edited here.
// Its category pop-up lists the peer's categories; a category chosen outside
// editing goes to the peer at once.
class WABHalvernKeyNoteController : public WCLKEventKeyNoteController
{
    Q_OBJECT

public:
    WABHalvernKeyNoteController(WBRKEventManager *manager, WABHalvernWindowController *windows,
                                QObject *parent = nullptr);

    // Shows the event: the category row (enabled unless the event is an
    // occurrence) and its pop-up.
    void applyEventKind();
    // The category pop-up: the peer's categories with their colours, the
    // event's categories and primary one ticked (the first item when none
    // is) and the primary one (the edited copy's while editing) selected.
    void categoryMenuNeedsUpdate();
    // A category chosen in the pop-up becomes the primary one (of the edited
    // copy while editing); outside editing the event goes to its peer, when
    // the peer lets its events be edited.
    void categoryChosen(const QString &categoryId);

protected:
    // The metal edit button ("Edit Event") and actions pull-down of the
    // event cards.
    void setupEditButton() override;
    void setupActionsButton() override;
    void editionButtonSetState(bool editing) override;
    // The marker of the series row: the series in a card of its peer.
    void openSourceActivated() override;
    void editSource(QObject *source) override;
    bool isQuickEdited(QObject *element) const override;

private:
    QPointer<WABHalvernWindowController> m_windows;
};
