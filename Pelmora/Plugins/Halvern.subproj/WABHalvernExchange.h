#pragma once

#include "WABHalvernModification.h"
#include "WABHalvernPeerMetadata.h"
#include "WABSHCategoryController.h"
#include "WABSHShareRules.h"

#include "WBRKDayWindows.h"

#include "platform/objectstore/ContextNotification.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class WABHalvernPeer;
class WBRKEvent;
class WBRKEventManager;

// An editor's view of the shared event it shows (the document of the
// inspectors and editors).
struct WABHalvernDocument
{
    WBRKEvent *displayedEvent = nullptr;
    WBRKEvent *editedEvent = nullptr;
    bool isNewEvent = false;
    QString eventUID;
};

// The exchange of shared events between running copies: answering a peer
// that asks for our calendar, loading the calendar a peer sends, sending our
// edits of a peer's events to their owner, applying the change sets peers
// send, and broadcasting the changes of our own store after each save.
//
// Everything runs on the main thread; the network work goes through the peer.
class WABHalvernExchange
{
public:
    using Category = WABSHCategoryController::Definition;

    // What the application provides; a part left empty does nothing.
    struct Sources
    {
        // The application's own event store (the owner's store).
        std::function<WBRKEventManager *()> localEventManager;
        // The application's event categories, in order.
        std::function<QList<Category>()> eventCategories;
        QString noneCategoryId = QStringLiteral("0");
        // The live choices of the preference pane: the period in days from
        // today (-1 for none) and the shared categories (none: all).
        std::function<int()> sharedEventPeriod;
        std::function<std::optional<QSet<QString>>()> sharedEventCategoryIds;
        // The node the events list shows ("UID" of the top node).
        std::function<QString()> shownPeerUniqueId;
        // The period the shared-events browser shows (the occurrences of
        // peers' events are made there) and the one the events module shows
        // (for our own events).
        std::function<WBRKDayWindows()> filterWindows;
        std::function<WBRKDayWindows()> localFilterWindows;
        // Our own events a peer deletes, or whose occurrences it makes
        // again: their windows close without saving; answers whether one
        // was being edited.
        std::function<bool(const QList<WBRKEvent *> &events)> closeLocalWindows;
        // The unique id of the peer's event the shared events' details pane
        // quick-edits (empty for none), and the end of that edit unsaved.
        std::function<QString()> quickEditedUniqueId;
        std::function<void()> abortQuickEdit;
        // Our own events a peer deleted, for the program's event trash.
        std::function<void(const QList<WBRKEvent *> &events)> trashLocalEvents;
        // The current time (tests pass their clock).
        std::function<QDateTime()> now;
    };

    explicit WABHalvernExchange(WABHalvernPeer *peer);

    Sources &sources() { return m_sources; }

    // A: our shared calendar, filtered by the sharing settings; empty when
    // there is nothing to answer with.
    QByteArray sharedCalendarData() const;
    static QStringList categoryLines(const QList<Category> &categories);
    // Whether one of our events goes to peers under the current settings.
    bool isShared(const WBRKEvent *event) const;

    // B: loads the calendar an owner sent into its in-memory store (once per
    // connection); false when it was ignored or did not load.
    bool loadReceivedCalendar(const WABHalvernPeerMetadataPtr &owner, const QByteArray &data);

    // C: the document protocol of editors of shared events.
    WABHalvernPeerMetadataPtr ownerOfEvent(const WBRKEvent *event, bool mustBeValid) const;
    bool shouldEditDocument(const WABHalvernDocument &document) const;
    void willEditDocument(const WABHalvernDocument &document);
    // Sends the edited event to its owner; false when it cannot be sent.
    bool saveDocument(const WABHalvernDocument &document);
    void unsaveDocument(const WABHalvernDocument &document);
    // Whether an edit of the event of that unique id is recorded (until it
    // is saved or dropped, or its owner goes away); forgetting it.
    bool isEditing(const QString &eventId) const { return m_editedEventIdToPeerId.contains(eventId); }
    void forgetEdit(const QString &eventId) { m_editedEventIdToPeerId.remove(eventId); }
    const QHash<QString, QString> &editedEventIdToPeerMetadatasId() const { return m_editedEventIdToPeerId; }
    void forgetEditsOfPeer(const QString &peerUniqueId);

    // D: applies a change set a peer sent.
    void applyModification(const WABHalvernPeerMetadataPtr &sender, const WABHalvernModification &modification);

    // E: broadcasts what a save of our own store changed. Answers the change
    // set sent, if any.
    std::optional<WABHalvernModification> localStoreDidSave(const platform::ContextNotification &notification);
    // Remembers the ids of our events as they are deleted: a saved deletion
    // no longer has them.
    void localStoreObjectsDidChange(const platform::ContextNotification &notification);

private:
    // The sharing settings as they stand now.
    WABSHShareRules shareRules() const;
    bool isShared(const WBRKEvent *event, const WABSHShareRules &rules) const;
    bool applyTexts(WBRKEventManager *target, const QStringList &texts, QSet<WBRKEvent *> *touchedSources,
        const WABHalvernPeerMetadataPtr &clientSender);
    void deleteEvents(WBRKEventManager *target, const QStringList &ids, const WABHalvernPeerMetadataPtr &clientSender,
        QSet<WBRKEvent *> *touchedSources);
    // Closes the windows of our events before a change set takes them away,
    // telling the user when one was being edited.
    void closeLocalWindows(const QList<WBRKEvent *> &events) const;
    // Events a change set takes away (deleted, or occurrences made again):
    // a quick edit of one ends, their windows close unsaved, and the user
    // is told when an edit is lost. Our own store's when clientSender is
    // null, else that peer's copy.
    void endEditsOf(const QList<WBRKEvent *> &events, const WABHalvernPeerMetadataPtr &clientSender) const;
    QDateTime now() const;

    WABHalvernPeer *m_peer;
    Sources m_sources;
    QHash<QString, QString> m_editedEventIdToPeerId;
    // Change sets applied to our store since the last broadcast; the next
    // broadcast names them so that their senders let go of them.
    QStringList m_appliedModificationIds;
    QHash<platform::ManagedObjectID, QString> m_deletedEventIds;
};
