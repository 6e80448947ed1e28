#pragma once

#include "WABMosswickExchange.h"
#include "WABMosswickPeer.h"

#include "WABSHCalendarController.h"

#include "WFKNode.h"

#include <QPointer>

#include <memory>

class WABMosswickBrowserController;
class WABMosswickDocumentDelegate;
class WABMosswickWindowController;
class WABMosswickPreferenceController;
class QMenu;
class QMimeData;
class WFKNode;

// The task sharing plug-in's principal object (see WABSHController): it
// adds the tasks of each peer, the exchange of tasks, the selection of a
// peer's node and the sending of edits.
//
// The tasks module, the menus and the restorer find it by the name
// "WABMosswickController".
class WABMosswickController : public WABSHCalendarController
{
    Q_OBJECT

public:
    static inline const QString serviceType = QStringLiteral("_nvmosswick3._tcp");

    // The process's one controller (made on first call).
    static WABMosswickController *sharedInstance();
    // A controller of its own (tests): its peer has that id.
    explicit WABMosswickController(const QString &peerUniqueId = QString(), QObject *parent = nullptr);
    ~WABMosswickController() override;

    WABMosswickPeer *sharingPeer() const { return static_cast<WABMosswickPeer *>(peer()); }
    WABMosswickExchange &exchange() { return m_exchange; }
    // The plug-in's pane of the "Sharing" preferences (made on first use).
    WABMosswickPreferenceController *prefController();

    // The node shown in the tasks source list.
    // The tasks module's source list asks these by name.
    Q_INVOKABLE WFKNodePtr pluginTaskNode() const { return pluginNode(); }
    // The node the user selected (a peer's node or the group node) and the
    // model it shows.
    std::shared_ptr<WFKNode> selectedPluginTaskNode() const { return selectedNode(); }
    Q_INVOKABLE QObject *dataModel() const;
    // Selecting a peer's node shows its tasks in the browser and asks the
    // peer for them unless they are loaded; the group node asks nobody.
    // Answers the peer asked, if any.
    Q_INVOKABLE WABMosswickPeerMetadataPtr pluginTaskNodeSelectionDidChange(const WFKNodePtr &node);

    // The browser of the shared tasks (made on first use) and its views,
    // which the tasks module shows for the controller's nodes.
    WABMosswickBrowserController *browser();
    // The browser when it was made, else null.
    WABMosswickBrowserController *existingBrowser() const { return m_browser.get(); }
    Q_INVOKABLE QWidget *mainView();
    // File > New > New Task while a peer's node is shown: a new task of the
    // peer's (as the browser's "+").
    Q_INVOKABLE void addTaskButtonActivated(QObject *sender);
    Q_INVOKABLE QWidget *filterView();
    Q_INVOKABLE void changeCalendarControlSize(int size);

    // Each changed task goes to its owner as an edit.
    void sharedTodosDidChange(const QList<WBRKTodo *> &tasks);
    // A change set of new, changed and deleted tasks to the peer shown;
    // false when it is unknown, does not share or the set could not go.
    bool sendToShownPeer(const QStringList &inserted, const QStringList &modified, const QStringList &deleted);
    // The record of the task's owner, when the task is a peer's.
    WABMosswickPeerMetadataPtr peerMetadataForTask(const WBRKTodo *task) const;

    // The document delegate of the cards of peers' tasks (a
    // WCLKDocumentProtocol).
    QObject *documentDelegate() const;
    // The card windows of the task's peer (made on first use); null for a
    // task no connected peer owns.
    WABMosswickWindowController *windowControllerForTask(const WBRKTodo *task);
    WABMosswickWindowController *windowControllerOfPeer(const WABMosswickPeerMetadataPtr &peer);
    // Opens the task of a peer in its card, in view mode.
    void showTask(WBRKTodo *task);

    // Sends an edit to the owner; an edit that cannot be sent is reported
    // and the owner's tasks are loaded again.
    bool saveDocument(const WABMosswickDocument &document);

    // Pastes (or drops) tasks into a peer's tasks and sends them to the
    // peer; false, and nothing changes, when the peer allows no editing or
    // its tasks are not loaded. Answers through *pasted the new tasks.
    bool pasteTasksIntoPeer(const WABMosswickPeerMetadataPtr &peer, const QStringList &icsTexts, QList<WBRKTodo *> *pasted = nullptr);

    // Our own tasks dragged from a task list of the program (their object
    // URIs) onto a peer's node of the tasks source list: taken when that
    // peer allows editing, and copied to it as new tasks.
    Q_INVOKABLE bool outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int childIndex) const;
    Q_INVOKABLE bool outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex);
    // The peer's tasks of the last drag out of its list ("WABRDVUIDTask"
    // names this class): what a drop on the local source copies.
    Q_INVOKABLE QVariantList draggedTasks() const;

    // Completes (or uncompletes) the tasks of a peer that allows editing and
    // sends them to it; a task that may not be completed is left as it is.
    // Answers how many changed.
    int completeTasks(const QList<WBRKTodo *> &tasks, bool threeStateMode, const QString &quickEditedTaskId = QString());

    // WABSHPeerDelegate
    void peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABSHPeerMetadataPtr &asking, QByteArray *icsData) override;
    void peerWithPeerMetadatasDidSendRemoteIcsData(const WABSHPeerMetadataPtr &owner, const QByteArray &icsData) override;
    void peerWithPeerMetadatasDidModify(const WABSHPeerMetadataPtr &sender, const WABSHRecordModification &modification) override;

    // Watches the saves of our own task store (broadcast after each).
    void observeLocalTodoManager(WBRKTodoManager *store);

Q_SIGNALS:
    // A received task list was loaded into that peer's store.
    void remoteTasksLoaded(const WABMosswickPeerMetadataPtr &peer);
    // A broadcast changed that peer's store.
    void remoteTasksChanged(const WABMosswickPeerMetadataPtr &peer);

protected:
    WABSHPeerModel *peerModelOf(const WABSHPeerMetadataPtr &peer) const override;
    void peerConnected(const WABSHPeerMetadataPtr &peer) override;
    void dropPeerState(const WABSHPeerMetadataPtr &peer) override;
    void dropPeerStore(const WABSHPeerMetadataPtr &peer) override;
    WABSHPreferenceController *sharingPreferences() override;
    WABCalendarBrowser *madeBrowser() const override;
    void showSelectedPeerAgain() override;

private:
    void reloadPeer(const WABMosswickPeerMetadataPtr &peer);
    // Shows the selected peer's tasks in the browser, when it is made.
    void showSelectedPeer();
    // The browser lets go of the peer's tasks before its store is emptied
    // or dropped.
    void unshowPeer(const WABMosswickPeerMetadataPtr &peer);

    WABMosswickExchange m_exchange;
    std::unique_ptr<WABMosswickPreferenceController> m_prefController;
    std::unique_ptr<WABMosswickBrowserController> m_browser;
    WABMosswickDocumentDelegate *m_documentDelegate = nullptr;
    bool m_mainViewShown = false;
};
