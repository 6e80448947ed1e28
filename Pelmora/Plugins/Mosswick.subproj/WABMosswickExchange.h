#pragma once

#include "WABMosswickModification.h"
#include "WABMosswickPeerMetadata.h"

#include "WABSHCategoryController.h"
#include "WABSHShareRules.h"

#include "WBRKTodoManager.h"

#include "platform/objectstore/ContextNotification.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class WABMosswickPeer;
class WBRKTodo;

// An editor's view of the shared task it shows (the document of the task
// windows and inspectors).
struct WABMosswickDocument
{
    WBRKTodo *displayedTask = nullptr;
    WBRKTodo *editedTask = nullptr;
    bool isNewTask = false;
    QString taskUID;
};

// Why an edit of a peer's task did not leave.
enum class WABMosswickSendResult { Sent, NoText, UnknownOwner, NotSent };

// The exchange of shared tasks between running copies: answering a peer
// that asks for our tasks, loading the tasks a peer sends, sending our edits
// of a peer's tasks to their owner, applying the change sets peers send, and
// broadcasting the changes of our own store after each save.
//
// Everything runs on the main thread; the network work goes through the peer.
class WABMosswickExchange
{
public:
    using Category = WABSHCategoryController::Definition;

    // What the application provides; a part left empty does nothing.
    struct Sources
    {
        // The application's own task store (the owner's store).
        std::function<WBRKTodoManager *()> localTodoManager;
        // The application's task categories, in order.
        std::function<QList<Category>()> taskCategories;
        QString noneCategoryId = QStringLiteral("0");
        // The live choices of the preference pane: the day in days from
        // today (negative: none) and the shared categories (none: all).
        std::function<int()> sharedTaskPeriod;
        std::function<std::optional<QSet<QString>>()> sharedTaskCategoryIds;
        // The node the task list shows ("UID" of the top node).
        std::function<QString()> shownPeerUniqueId;
        // The date range the shared task list shows (occurrences of a
        // peer's tasks are made there).
        std::function<QList<WBRKDateWindow>()> filterWindows;
        // The date range the program's own task list shows (occurrences of
        // our tasks that a peer changes are made there).
        std::function<QList<WBRKDateWindow>()> localFilterWindows;
        // The current time (tests pass their clock).
        std::function<QDateTime()> now;
        // A task about to be deleted by a change set: its quick edit in the
        // details pane ends and a window editing it closes, both unsaved.
        // Answers whether anything was editing it. (ownerSide: one of our
        // own tasks, edited in the program's windows.)
        std::function<bool(WBRKTodo *task, bool ownerSide)> endEditsOfDeletedTask;
    };

    explicit WABMosswickExchange(WABMosswickPeer *peer);

    Sources &sources() { return m_sources; }

    // Our shared tasks, filtered by the sharing settings, as one calendar;
    // empty when there is nothing to answer with.
    QByteArray sharedTasksData() const;
    // Whether one of our tasks goes to peers under the current settings.
    bool isShared(const WBRKTodo *task) const;

    // Loads the tasks an owner sent into its in-memory store (once per
    // connection); false when it was ignored or did not load.
    bool loadReceivedTasks(const WABMosswickPeerMetadataPtr &owner, const QByteArray &data);

    // The document protocol of editors of shared tasks.
    WABMosswickPeerMetadataPtr ownerOfTask(const WBRKTodo *task, bool mustBeValid) const;
    bool shouldEditDocument(const WABMosswickDocument &document) const;
    void willEditDocument(const WABMosswickDocument &document);
    // Sends the edited task to its owner.
    WABMosswickSendResult saveDocument(const WABMosswickDocument &document);
    void unsaveDocument(const WABMosswickDocument &document);
    const QHash<QString, QString> &editedTaskIdToPeerMetadatasId() const { return m_editedTaskIdToPeerId; }
    void forgetEditsOfPeer(const QString &peerUniqueId);

    // Applies a change set a peer sent: one addressed to us to our own
    // store (when we allow editing and only to what we share), a broadcast
    // to the sender's copy.
    void applyModification(const WABMosswickPeerMetadataPtr &sender, const WABMosswickModification &modification);

    // Broadcasts what a save of our own store changed. Answers the change
    // set sent, if any.
    std::optional<WABMosswickModification> localStoreDidSave(const platform::ContextNotification &notification);
    // Remembers the ids of our tasks as they are deleted: a saved deletion
    // no longer has them.
    void localStoreObjectsDidChange(const platform::ContextNotification &notification);

    // Where occurrences of repeating tasks are made: the coming week and
    // the period shown, by the browser for a peer's store, by the program's
    // task list for our own.
    QList<WBRKDateWindow> occurrenceWindows(bool ownStore = false) const;

private:
    // Ends the edits of tasks about to be deleted and tells the user once
    // when any was edited.
    void endEditsOfGoingTasks(const QList<WBRKTodo *> &tasks, bool ownerSide, bool edited);
    // The sharing settings as they stand now.
    WABSHShareRules shareRules() const;
    bool isShared(const WBRKTodo *task, const WABSHShareRules &rules) const;
    void applyTexts(WBRKTodoManager *target, const QStringList &texts, bool asInserted, QSet<WBRKTodo *> *touchedSources,
        const WABMosswickPeerMetadataPtr &clientSender);
    void deleteTasks(WBRKTodoManager *target, const QStringList &ids, bool ownerSide, QSet<WBRKTodo *> *touchedSources);
    // Broadcasts the refused ids and the applied change sets alone.
    void publishAnswers();
    QDateTime now() const;

    WABMosswickPeer *m_peer;
    Sources m_sources;
    QHash<QString, QString> m_editedTaskIdToPeerId;
    // Change sets applied to our store since the last broadcast; the next
    // broadcast names them so that their senders let go of them.
    QStringList m_appliedModificationIds;
    // Ids a peer asked to change that we no longer share or have: the next
    // broadcast tells the peers they are gone.
    QStringList m_refusedTaskIds;
    QHash<platform::ManagedObjectID, QString> m_deletedTaskIds;
};
