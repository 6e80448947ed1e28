#pragma once

#include "WABHalvernExchange.h"
#include "WABHalvernPeer.h"

#include "WABSHCalendarController.h"

#include "WFKNode.h"

#include <memory>

class QMimeData;
class QWidget;
class WABHalvernBrowserController;
class WABHalvernDocumentDelegate;
class WABHalvernPreferenceController;
class WABHalvernWindowController;

// The event sharing plug-in's principal object (see WABSHController): it
// adds the events of each peer, the exchange of events and the preferences
// pane.
//
// The events module finds it by the name "WABHalvernController".
class WABHalvernController : public WABSHCalendarController
{
    Q_OBJECT

public:
    static inline const QString serviceType = QStringLiteral("_nvhalvern3._tcp");

    // The process's one controller (made on first call).
    static WABHalvernController *sharedInstance();
    // A controller of its own (tests): its peer has that id.
    explicit WABHalvernController(const QString &peerUniqueId = QString(), QObject *parent = nullptr);
    ~WABHalvernController() override;

    WABHalvernPeer *sharingPeer() const { return static_cast<WABHalvernPeer *>(peer()); }
    WABHalvernExchange &exchange() { return m_exchange; }
    WABHalvernPreferenceController *prefController();

    // The events module asks these by name: the plug-in's top node in its
    // source list, the node selected there, the browser's views.
    Q_INVOKABLE WFKNodePtr pluginEventNode() const { return pluginNode(); }
    void updatePluginEventNode() { updatePluginNode(); }
    // Shows the peer of a selected node: its events when they arrived, or
    // asks the peer for them (the node spins until they come).
    Q_INVOKABLE void pluginEventNodeSelectionDidChange(const WFKNodePtr &node);
    WFKNodePtr selectedPluginEventNode() const { return selectedNode(); }
    Q_INVOKABLE void setDataModel(QObject *model) { Q_UNUSED(model) }
    // The model of the peer the browser shows (its windows are asked when
    // the program quits); null before a peer is shown.
    Q_INVOKABLE QObject *dataModel() const;
    // The browser's view; its first display gives the filter pane the small
    // calendar when the events module's calendar column is narrower than
    // 227 points, and hides the details pane unless it was left shown.
    Q_INVOKABLE QWidget *mainView();
    // File > New > New Event while a peer's node is shown: a new event of
    // the peer's, in a window (as the browser's "+").
    Q_INVOKABLE void addEventButtonActivated(QObject *sender);
    Q_INVOKABLE QWidget *filterView();
    Q_INVOKABLE void changeCalendarControlSize(int size);
    // The events module hands these on when it is left and shown again
    // (the browser's month view waits meanwhile).
    Q_INVOKABLE void willEscapeMainController();
    Q_INVOKABLE void willBecomeMainController();
    // The events preferences changed (the events pane applied them, or the
    // start took the system's time zone as the default): the browser, once
    // made, shows them as the own events do; one made later reads them as
    // it is built.
    Q_INVOKABLE void shouldApplyEventsPreferences(bool reload);
    // The appearance preferences, handed to the browser (kept for it until
    // it is made).
    Q_INVOKABLE void setColorForToday(const QColor &color);
    // The shared events browser, made on first use.
    WABHalvernBrowserController *browser();
    // Sends each changed event of a peer's copy to that peer, one change
    // set each (logged and kept locally when its peer is unknown).
    void sharedEventsDidChange(const QList<WBRKEvent *> &events);
    // Sends new texts, changed texts and deleted ids to the peer shown in
    // the browser; false when it is unknown or does not share.
    bool sendToShownPeer(const QStringList &inserted, const QStringList &modified, const QStringList &deleted);

    // A drag over a peer's node of the events source list: the program's
    // own events (their record URIs under "WABURIEvent") may be dropped on
    // the node of a peer that allows editing.
    Q_INVOKABLE bool validateEventDrop(const QMimeData *data, const WFKNodePtr &node) const;
    // The dropped events become new events of that peer (new unique ids,
    // display alarms only) and are sent to it; URIs that name none of our
    // events are skipped. Answers the events made.
    QList<WBRKEvent *> acceptEventDrop(const QMimeData *data, const WFKNodePtr &node);
    // The events source list hands drops on our nodes to these. A drop of
    // our events on a peer that takes them is answered as taken even when
    // none of them is found any more.
    Q_INVOKABLE bool outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int childIndex) const;
    Q_INVOKABLE bool outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex);

    // The document protocol of the cards of shared events.
    WABHalvernDocumentDelegate *documentDelegate() const { return m_documentDelegate.get(); }
    // The windows of a peer's events, working with its store, this
    // controller's document protocol and the browser's details pane.
    WABHalvernWindowController *windowControllerOf(const WABHalvernPeerMetadataPtr &peer);

    // Edits that ended while their owner was away (event unique id and
    // text, by peer id); offered to the owner when its events come again.
    struct KeptEdit
    {
        QString uniqueId;
        QString text;
    };
    void keepEdit(const WABHalvernPeerMetadataPtr &peer, const QString &uniqueId, const QString &text);
    QList<KeptEdit> keptEdits(const QString &peerUniqueId) const { return m_keptEdits.value(peerUniqueId); }
    // Asks whether to send the kept edits of a peer that is back; answers
    // whether they were sent.
    bool offerKeptEdits(const WABHalvernPeerMetadataPtr &peer);

    // WABSHPeerDelegate
    void peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABSHPeerMetadataPtr &asking, QByteArray *icsData) override;
    void peerWithPeerMetadatasDidSendRemoteIcsData(const WABSHPeerMetadataPtr &owner, const QByteArray &icsData) override;
    void peerWithPeerMetadatasDidModify(const WABSHPeerMetadataPtr &sender, const WABSHRecordModification &modification) override;

    // Watches the saves of our own event store (broadcast after each).
    void observeLocalEventManager(WBRKEventManager *store);

Q_SIGNALS:
    // The plug-in's top node changed.
    void eventNodeChanged();
    // A received calendar was loaded into that peer's store.
    void remoteEventsLoaded(const WABHalvernPeerMetadataPtr &peer);

protected:
    WABSHPeerModel *peerModelOf(const WABSHPeerMetadataPtr &peer) const override;
    void peerConnected(const WABSHPeerMetadataPtr &peer) override;
    void dropPeerState(const WABSHPeerMetadataPtr &peer) override;
    void dropPeerStore(const WABSHPeerMetadataPtr &peer) override;
    WABSHPreferenceController *sharingPreferences() override;
    WABCalendarBrowser *madeBrowser() const override;
    void showSelectedPeerAgain() override;

private:
    // When a window edits the event, brings it forward: the change is made
    // there. False when no window edits it.
    bool bringEditingWindowForward(WBRKEvent *event);
    void showSelectedPeer();
    // The browser stops showing a peer whose events went.
    void unshowPeer(const WABHalvernPeerMetadataPtr &peer);
    // The peer of a node when it allows editing and its events are here;
    // null otherwise.
    WABHalvernPeerMetadataPtr peerTakingEventDrops(const WFKNodePtr &node) const;

    WABHalvernExchange m_exchange;
    std::unique_ptr<WABHalvernPreferenceController> m_prefController;
    std::unique_ptr<WABHalvernDocumentDelegate> m_documentDelegate;
    std::unique_ptr<WABHalvernBrowserController> m_browser;
    bool m_mainViewShown = false;
    QHash<QString, QList<KeptEdit>> m_keptEdits;
};
