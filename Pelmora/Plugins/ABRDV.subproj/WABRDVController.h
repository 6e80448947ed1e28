#pragma once

#include "WABRDVExchange.h"
#include "WABRDVMenuRules.h"
#include "WABRDVPeer.h"
#include "WABRDVPeerDelegate.h"

#include "WABSHController.h"

#include "Pelmora/Controllers/WABContactSource.h"

#include <QColor>
#include <QHash>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMimeData;
class WABContactSharingWindowController;
class WABKContactDocumentProtocol;
class WABRDVBrowser;
class WABRDVGroupController;
class WABRDVPreferenceController;
class WCKAddressBook;
class WCKPerson;
class WFKNode;

// The contact sharing plug-in's principal object (see WABSHController): it
// publishes the address book (or chosen groups), shows each sharing peer's
// snapshot, keeps it current through change sets and sends edits to an
// owner that allows them.
//
// The contacts module, the menus and the drop targets find it by the name
// "WABRDVController": it is the contact source of the peers' nodes in the
// contacts source list, and answers the commands of their browser.
class WABRDVController : public WABSHController, public WABRDVPeerDelegate, public WABContactSource
{
    Q_OBJECT

public:
    static inline const QString serviceType = QStringLiteral("_nvabsharing3._tcp.");
    static inline const QString serviceNamePrefix = QStringLiteral("ZU Vidivoz Aruzova");

    // The process's one controller (made on first call).
    static WABRDVController *sharedInstance();
    // A controller of its own (tests): its peer has that id.
    explicit WABRDVController(const QString &peerUniqueId = QString(), QObject *parent = nullptr);
    ~WABRDVController() override;

    WABRDVPeer *sharingPeer() const { return static_cast<WABRDVPeer *>(peer()); }
    WABRDVExchange &exchange() { return m_exchange; }

    // The status saved at the last quit, or the older keys when none was.
    static qint64 savedSharingStatus();
    // "%1's Shared Contacts" with the owner's name
    // (WABSHPreferenceController::ownerName).
    static QString defaultServerSharedName(const WCKAddressBook *store);

    // The plug-in's pane of the "Sharing" preferences (made on first use).
    WABRDVPreferenceController *prefController();

    // Our store: its saves are published to the browsing peers.
    void observeAddressBook(WCKAddressBook *store);
    WCKAddressBook *observedAddressBook() const;

    // The node in the contacts source list, and the one the user selected.
    std::shared_ptr<WFKNode> pluginContactNode() const { return pluginNode(); }
    // Selecting a peer's node asks it for its address book unless its
    // snapshot is there or its last answer was empty. Answers the selected
    // peer (none for the group node or a peer gone meanwhile: the empty state).
    WABRDVPeerMetadataPtr pluginNodeSelectionDidChange(const std::shared_ptr<WFKNode> &node);
    // The record of the peer whose snapshot holds the contact.
    WABRDVPeerMetadataPtr peerMetadataForContact(const WCKRemotePerson *person) const;
    // Asks the owner for the picture of the only selected contact when it has
    // one that did not travel; true when asked.
    bool contactSelectionDidChange(const QList<WCKRemotePersonPtr> &selection);

    // WABContactSource: the browser of the selected peer's contacts.
    WFKNodePtr pluginNode() const override { return WABSHController::pluginNode(); }
    QWidget *displayView() override;
    QWidget *groupView() override;
    QString searchTextFieldPlaceHolderString() const override;
    bool isSearchable() const override { return true; }
    std::optional<QString> lastResearch() const override;
    void multiPluginNeedsUpdate(const WFKNodePtr &node) override;
    // The commands of the groups outline beside the browser.
    QObject *groupController() const override;
    WABRDVGroupController *groups() const { return m_groupController; }
    // The browser (made on first use).
    WABRDVBrowser *browser();
    // The cards of shared contacts, and how they (and the details pane) edit.
    WABContactSharingWindowController *windowController();
    WABKContactDocumentProtocol *documentDelegate();
    // Saves the table's columns, then what the sharing core saves at quit.
    Q_INVOKABLE void applicationIsTerminating();
    // The appearance preferences, handed to the browser.
    Q_INVOKABLE void setColorForTableView(const QColor &color);
    Q_INVOKABLE void setRowSizeForTableView(const QString &sizeCode);
    Q_INVOKABLE void setColorForDetailView(const QColor &color);
    Q_INVOKABLE void updateDetailsViewWidth();
    // The order of names changed: the peers' contacts are drawn again.
    Q_INVOKABLE void reloadContactTableView();
    // The list of the peer's contacts: where the main window's commands
    // go while nothing of it has the focus.
    Q_INVOKABLE QWidget *shownList() const;
    // The plug-in's status texts: the "Name" of the node selected in the
    // contacts source list, and no picture.
    Q_INVOKABLE QString statusContactString() const;
    Q_INVOKABLE QImage statusContactImage() const { return {}; }
    // The rows of the details pane, which the main window's mouse moves go
    // to while a peer's contacts are shown; null before the browser is built.
    Q_INVOKABLE QObject *trackingDetailsView() const;
    // The plug-in's pictures other parts show by name ("All16RDV",
    // "Group16RDV"); null for any other name.
    Q_INVOKABLE QImage imageNamed(const QString &name) const;

    // Commands of the browser and the menus (sender: the menu item or
    // button, unused unless said).
    Q_INVOKABLE void searchActivated(QObject *sender);
    Q_INVOKABLE void addContact(QObject *sender);
    Q_INVOKABLE void delete_(QObject *sender);
    Q_INVOKABLE void copyContact(QObject *sender);
    Q_INVOKABLE void edit(QObject *sender);
    Q_INVOKABLE void openInSeparateWindow(QObject *sender);
    Q_INVOKABLE void quickEdit(QObject *sender);
    // Through the phone and fax controllers, found by name; false (nothing
    // done) without them or without exactly one selected contact.
    Q_INVOKABLE bool dial(QObject *sender);
    Q_INVOKABLE bool fax(QObject *sender);
    Q_INVOKABLE bool largeTypeActivated(QObject *sender);
    // Mail to the selected contacts (their primary addresses) through the
    // program's mail routines: with the item's template (its data), in the
    // message editor ("MailActionIndex" 1) or through the mail program. The
    // submenu's own item does nothing. False when nothing was sent.
    Q_INVOKABLE bool sendMailTo(QObject *sender);
    // The same for these contacts (the groups outline's mail command).
    bool sendMailToContacts(QObject *sender, const QList<WCKPersonPtr> &people);
    // The contact print window for the selected contacts, or all those shown
    // when none is selected, over the program's print templates (found by
    // name; without them there is no template to choose); the window
    // opened, owned here.
    Q_INVOKABLE QObject *print(QObject *sender);
    // Export sheets for the selected contacts and for all of the peer's.
    Q_INVOKABLE void export_(QObject *sender);
    Q_INVOKABLE void exportAll(QObject *sender);
    // The contacts module's export of the shown group: the groups
    // outline's export of its selected entry.
    Q_INVOKABLE void exportGroup(QObject *sender);
    // Writes an export: context 0 the selected contacts, 1 the shown
    // entry's (the main window's search cleared first), 2 all of the
    // peer's (the search cleared for a vCard file only); "vcf", "tsv",
    // "txt" or "csv". A failure is told to the user; false then.
    bool exportContacts(int context, const QString &extension, const QString &path);
    // The export sheet of that context, over the window of parent, starting
    // in the home folder with that file name; the panel (deleted on close).
    class WABExportPanel *runExportPanel(int context, const QString &fileName = QString(), QWidget *parent = nullptr);
    // Clears the main window's search, which shows the whole entry again.
    void resetSearch();
    Q_INVOKABLE void copy(QObject *sender);
    // The clipboard's and a drag's contents for these contacts.
    QMimeData *copyMimeData(const QList<WCKPersonPtr> &people) const;
    QMimeData *dragMimeData(const QList<WCKPersonPtr> &people);
    // Local copies of the contacts of the last drag (read by drop targets).
    Q_INVOKABLE QList<WCKPersonPtr> draggedContacts() const { return m_draggedContacts; }
    // The item's category (its data) becomes the selected contacts' primary one.
    Q_INVOKABLE void markContactWithLabelActivated(QObject *sender);
    Q_INVOKABLE void showAsPerson(QObject *sender);
    Q_INVOKABLE void showAsEnterprise(QObject *sender);
    // Each returns how many contacts were sent to their owner; a contact
    // that could not be sent shows its old value again.
    int markContactsWithCategory(const QString &categoryId);
    int showSelectedAs(int kind);
    // The same for one contact (a card's label pop-up): false when it may not
    // be edited, its peer does not list the category, or it could not be
    // sent (its labels are put back then).
    bool markContactWithCategory(WCKRemotePerson &person, const QString &categoryId);
    // The categories of the contact's peer; none once that peer is gone.
    std::shared_ptr<WABRDVCategoryController> categoryControllerForContact(const WCKRemotePerson *person) const;
    // The label menu: the shown peer's categories by name.
    void fillCategoryMenu(QMenu *menu);
    // Command availability (the item's "action" property names the command).
    WABRDVMenuRules::ItemState validateAction(const QString &action, const QString &categoryId = QString(), int tag = -1);
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    // Drops. vCard text or vCard files dropped on the table go to the shown
    // peer as new contacts (of the shown group) when it lets its book be
    // edited; contacts dragged out of a contact list are refused there.
    // Local contacts (their local copies in `dragged`) dropped on a peer's
    // node go to it as new contacts. Each acceptance answers the number sent.
    bool validateTableDrop(const QMimeData *data) const;
    int acceptTableDrop(const QMimeData *data);
    bool validateNodeDrop(const WFKNodePtr &node, const QMimeData *data) const;
    int acceptNodeDrop(const WFKNodePtr &node, const QMimeData *data, const QList<WCKPersonPtr> &dragged);
    // The same for the contacts source list, which hands drops on a peer's
    // node to us by name. The dragged contacts are the contact list's (asked
    // by name: only those of a drag started in this process). A drop is
    // taken only when at least one of them was sent.
    Q_INVOKABLE bool outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int childIndex) const;
    Q_INVOKABLE bool outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex);

    // The table's double click: edit, open or quick edit as
    // "ContactDoubleActionIndex" says; nothing for another value.
    void doubleActionActivated();

    // The document protocol of the contact card and windows.
    bool shouldEditDocument(const WCKRemotePerson *displayed) const;
    void willEditDocument(const WCKRemotePerson *displayed);
    // Sends the edited (or new) contact to its owner; a new one joins the
    // group given. False, and the user is told, when it cannot be sent.
    bool saveDocument(const WCKRemotePerson &edited, const WCKRemoteGroupPtr &joinedGroup = nullptr);
    void unsaveDocument(const WCKRemotePerson *displayed);
    const QHash<QString, QString> &editedContactIdToPeerMetadatasId() const { return m_editedContactIdToPeerId; }

    // WABSHPeerDelegate (the calendar calls are not part of this protocol,
    // and change sets come decoded, below).
    void peerWithPeerMetadatasAsksForPeerRemoteIcsData(const WABSHPeerMetadataPtr &, QByteArray *) override {}
    void peerWithPeerMetadatasDidSendRemoteIcsData(const WABSHPeerMetadataPtr &, const QByteArray &) override {}
    void peerWithPeerMetadatasDidModify(const WABSHPeerMetadataPtr &, const WABSHRecordModification &) override {}
    // WABRDVPeerDelegate
    void peerWithPeerMetadatasDidModifyContacts(const WABRDVPeerMetadataPtr &sender, const WABRDVModification &modification) override;
    std::shared_ptr<WCKRemoteAddressBook> snapshotForPeer(const WABRDVPeerMetadataPtr &asking,
        WABRDVCategoryController::Dictionary *categories) override;
    void peerWithPeerMetadatasDidSendRemoteAddressBook(const WABRDVPeerMetadataPtr &owner,
        const std::shared_ptr<WCKRemoteAddressBook> &addressBook) override;
    QByteArray contactImageDataForPeer(const WABRDVPeerMetadataPtr &asking, const QString &contactUniqueId) override;
    void peerWithPeerMetadatasDidRespondContactImageData(const WABRDVPeerMetadataPtr &owner, const QByteArray &data,
        const QString &contactUniqueId) override;

Q_SIGNALS:
    // A peer's snapshot arrived (or its answer was empty).
    void remoteAddressBookLoaded(const WABRDVPeerMetadataPtr &peer);
    // A broadcast changed that peer's snapshot.
    void remoteAddressBookChanged(const WABRDVPeerMetadataPtr &peer);
    // A picture came for a contact of that peer.
    void contactImageArrived(const WABRDVPeerMetadataPtr &peer, const QString &contactUniqueId);
    // Ids a directed change set named outside our share (refused).
    void modificationRefused(const QStringList &uniqueIds);

protected:
    std::shared_ptr<WFKNode> nodeOfPeer(const WABSHPeerMetadataPtr &peer) const override;
    void setNodeOfPeer(const WABSHPeerMetadataPtr &peer, const std::shared_ptr<WFKNode> &node) override;
    QObject *modelOfPeer(const WABSHPeerMetadataPtr &peer) const override;
    void peerConnected(const WABSHPeerMetadataPtr &) override {}
    void dropPeerState(const WABSHPeerMetadataPtr &peer) override;
    void dropPeerStore(const WABSHPeerMetadataPtr &) override {}
    void peerServiceRemoved(const WABSHPeerMetadataPtr &peer) override;
    WABSHPreferenceController *sharingPreferences() override;
    void showSelectedPeerAgain() override;

private:
    // The peer's snapshot leaves its record (and the browser, when shown).
    void dropSnapshot(const WABRDVPeerMetadataPtr &peer);
    QList<WCKPersonPtr> contactsForExport(int context, const QString &extension);
    int sendChangedContacts(const std::function<void(WCKRemotePerson &)> &change,
        const std::function<void(WCKRemotePerson &)> &restore);
    // Sends copies of the contacts to the peer as new contacts; the number sent.
    int sendNewContacts(const WABRDVPeerMetadataPtr &peer, const QList<WCKPersonPtr> &people,
        const WCKRemoteGroupPtr &joinedGroup = nullptr);
    bool sendChangedContact(WCKRemotePerson &person, const std::function<void(WCKRemotePerson &)> &change,
        const std::function<void(WCKRemotePerson &)> &restore);

    WABRDVExchange m_exchange;
    QList<WCKPersonPtr> m_draggedContacts;
    std::unique_ptr<WABRDVPreferenceController> m_prefController;
    WABRDVBrowser *m_browser = nullptr; // child
    WABRDVGroupController *m_groupController = nullptr; // child
    std::unique_ptr<WABKContactDocumentProtocol> m_documentDelegate;
    WABContactSharingWindowController *m_windowController = nullptr; // child
    QHash<QString, QString> m_editedContactIdToPeerId;
    QPointer<WCKAddressBook> m_observedStore;
    quint64 m_storeObserver = 0;
};
