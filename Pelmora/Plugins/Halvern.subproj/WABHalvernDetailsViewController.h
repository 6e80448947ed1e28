#pragma once

#include "WABEventDetailsViewController.h"

#include "WABHalvernPeerMetadata.h"


#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

class WABSHCategoryController;
class WBRKEvent;
class WTKDetailsPopUpButton;
class WTKDetailsView;

// The details pane of the shared events browser. A quick edit works on a
// copy of the shown event in a private in-memory store; the peer's copy is
// untouched until the edit ends, when the copy is loaded back into it and
// sent to the peer that owns it. Invitations cannot be edited, occurrences
// and series ask first, attendees are only shown. In-place edits (status,
// category) go to the owner at once.
//
// When the owner goes away during a quick edit, the edit goes on; its end
// hands the edited text to `keep` so that it can be offered to the owner
// once it is back.
class WABHalvernDetailsViewController : public WABEventDetailsViewController
{
    Q_OBJECT

public:
    // What the pane asks the browser it belongs to.
    struct Hooks
    {
        // Whether the event's owner is connected, its events arrived and
        // it allows editing.
        std::function<bool(WBRKEvent *event)> mayEdit;
        // Whether a window of its peer edits the event; that window is
        // brought forward then.
        std::function<bool(WBRKEvent *event)> editedInWindow;
        // An edit of the event starts: its owner is recorded and answered
        // (null when none).
        std::function<WABHalvernPeerMetadataPtr(WBRKEvent *event)> startEdit;
        // Whether the edit of the event (of that unique id) is still
        // recorded and its owner still there (it did not go away
        // meanwhile), and the edit's end.
        std::function<bool(WBRKEvent *event, const QString &uniqueId)> isStillEdited;
        std::function<void(const QString &uniqueId)> endEdit;
        // Sends changed events to their owners.
        std::function<void(const QList<WBRKEvent *> &events)> publish;
        // Opens the event (a series) for editing in a window of its peer.
        std::function<void(WBRKEvent *event)> editInWindow;
        // Shows the event (a series) in a window of its peer.
        std::function<void(WBRKEvent *event)> showInWindow;
        // Whether the browser keeps a value set in a control of the pane
        // outside a quick edit.
        std::function<bool(QWidget *control, const QVariant &value)> isValidObject;
        // An edit ended while its owner was away: the edited text for the
        // event of that unique id.
        std::function<void(const WABHalvernPeerMetadataPtr &peer, const QString &uniqueId, const QString &text)> keep;
    };

    explicit WABHalvernDetailsViewController(QObject *parent = nullptr);
    ~WABHalvernDetailsViewController() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The categories of the shown peer: the category row lists them, not
    // ours.
    void setPeerCategories(std::function<WABSHCategoryController *()> categories) { m_categories = std::move(categories); }

    // The private store of the copy and the copy's owner; null outside a
    // quick edit.
    WBRKEventManager *editionStore() const { return m_editionStore.get(); }
    WABHalvernPeerMetadataPtr editedOwnerPeerMetadata() const { return m_editedPeer; }
    // The unique id of the event being quick-edited; empty outside one.
    QString quickEditedUniqueId() const { return m_editedUniqueId; }
    // Ends a quick edit without saving anything, its private copy dropped.
    void abortEditing() override;
    // A value set in a control of the pane: kept during a quick edit (the
    // copy takes it); otherwise as the browser answers.
    bool control(QWidget *control, const QVariant &value) override;

    // The dates a quick edit ends with: an all-day event spans from the
    // earlier to the later of its days; a timed event whose end is not
    // after its start ends one length of the unedited event after it
    // (`ownerLength`, in seconds; an hour when the unedited event had no
    // length).
    struct Span
    {
        QDateTime start;
        QDateTime end;
    };
    static Span endedSpan(bool allDay, const QDateTime &start, const QDateTime &end, qint64 ownerLength);
    // The picture beside the title of a shown event: "InvitFlag" for an
    // invitation, "RecurFlag" for an occurrence; none for any other event.
    static QString kindFlagName(const WBRKEvent *event);

Q_SIGNALS:
    // A quick edit started or ended.
    void quickEditChanged();

public:
    bool shouldEditDetailsView(WTKDetailsView *view) override;
    bool shouldUneditDetailsView(WTKDetailsView *) override { return true; }
    void detailsViewWillStartEditing(WTKDetailsView *view) override;
    void detailsViewDidStartEditing(WTKDetailsView *view) override;
    void detailsViewWillEndEditing(WTKDetailsView *view) override;
    void detailsViewDidEndEditing(WTKDetailsView *view) override;

    // Binds with the invitation banners off and the attendees read-only
    // (the shown event's kind may make them editable again).
    void bindDetailsViewToObject(WBRKCalendarElement *object) override;

protected:
    bool saveInPlaceEdit(WBRKCalendarElement *record) override;
    // A status chosen for an event a window edits changes there: the window
    // comes forward and the pane keeps showing the status the event has.
    void statusChosenInPlace(WBRKCalendarElement *shown, int status) override;
    // The marker of the series row: the series of the shown occurrence.
    void openSourceActivated() override;
    void applyRowStates(const WABDetailsRowStates &states) override;

private:
    WBRKEvent *makeCopy(WBRKEvent *event);
    void fixDates(WBRKEvent *copy) const;
    void loadBack(WBRKEvent *copy, WBRKEvent *event);
    void clearEdition();
    void showKindFlag(const WBRKEvent *event);

    void peerCategoryMenuNeedsUpdate();
    // Enables the row's pop-up and gives the row the edited look, or neither.
    void setRowEditable(WTKDetailsPopUpButton *popUp, const QString &key, bool editable);

    Hooks m_hooks;
    std::function<WABSHCategoryController *()> m_categories;
    std::unique_ptr<WBRKEventManager> m_editionStore;
    WABHalvernPeerMetadataPtr m_editedPeer;
    QString m_editedUniqueId;
    // The unedited event's length, for an end set before the start.
    qint64 m_ownerLength = -1;
    // The edit made a stored occurrence of a generated one.
    bool m_detached = false;
};
