#pragma once

#include "WCLKEventKeyNoteController.h"

#include <QPointer>

class WABHalvernWindowController;

// The card window of one of a peer's shared events: its origin reads
// "Shared Event", its invitation banners are off, and its edits go to the
// peer that owns the event through the card's document delegate. The
// source of an occurrence opens for editing in a card of the same peer; an
// occurrence quick-edited in the browser's details pane is not edited here.
class WABHalvernKeyNoteController : public WCLKEventKeyNoteController
{
    Q_OBJECT

public:
    WABHalvernKeyNoteController(WBRKEventManager *manager, WABHalvernWindowController *windows,
                                QObject *parent = nullptr);

protected:
    void editSource(QObject *source) override;
    bool isQuickEdited(QObject *element) const override;

private:
    QPointer<WABHalvernWindowController> m_windows;
};
