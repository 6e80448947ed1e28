#pragma once

#include "WABRDVContactTable.h"
#include "WABRDVPeerMetadata.h"

#include "WCKPerson.h"
#include "WCKRemoteGroup.h"
#include "WFKNode.h"
#include "WTKTableViewDelegate.h"

#include "WABCategoryPanelListClient.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QModelIndex;
class QStandardItemModel;
class QTreeView;
class WABSHDetailsViewController;
class WABContactTableView;
class WABNMGroupView;
class WABRDVContactTableModel;
class WABRDVController;
class WTKPopUpButton;
class WTKSplitView;

// The browser of one peer's shared contacts beside the contacts module's
// source list: the groups outline in the group area, and in the display
// area a bar (add, remove and import buttons, the actions pop-up, the
// status line) over the "Shared Contacts" table, with the contact details
// pane at its right. It shows one entry of one peer at a time and reads
// only that peer's snapshot, never the local address book.
class WABRDVBrowser : public QObject, public WTKTableViewDelegate, public WABCategoryPanelResponderDelegate
{
    Q_OBJECT

public:
    explicit WABRDVBrowser(WABRDVController *controller);
    ~WABRDVBrowser() override;

    // Built on first call.
    QWidget *displayView();
    QWidget *groupView();

    // A peer's node was selected: its snapshot (or the empty state, asking
    // for the book once) with the entry last shown for it.
    void showPeerNode(const WFKNodePtr &node);
    WFKNodePtr shownNode() const { return m_node; }
    // The "Name" of the node shown (the origin line of cards).
    QString shownNodeName() const;
    // The group of the shown entry; null for another kind of entry.
    WCKRemoteGroupPtr shownGroup() const;
    // The peer shown; null when none (a peer gone meanwhile, no selection).
    WABRDVPeerMetadataPtr shownPeer() const;
    // The peer's snapshot arrived or changed: shown again, the entry, the
    // search and the selected contacts kept.
    void peerDidChange(const WABRDVPeerMetadataPtr &peer);
    // A peer went away: its groups (these trees) open closed when it comes back.
    void removeGroupsFromExpandedGroups(const QList<WCKRemoteGroupPtr> &groups);
    // A new book of the peer arrived (or it went): its entries are new and
    // hold no search.
    void forgetSearchesOfPeer(const WABRDVPeerMetadataPtr &peer);
    // A picture arrived: the details show it when its contact is selected.
    void contactImageDidArrive(const WABRDVPeerMetadataPtr &peer, const QString &contactUniqueId);

    // Shows the outline entry (row of the outline model; invalid: nothing).
    void showEntry(const QModelIndex &entry);
    QModelIndex shownEntry() const;
    // The contacts of the shown entry (all of the peer's for "All
    // Contacts"), whatever its search shows.
    QList<WCKPersonPtr> contactsOfShownEntry() const;
    // Searches the shown entry; remembered per entry.
    void search(const QString &text);
    QString searchOfShownEntry() const;

    const QList<WCKPersonPtr> &allSortedContacts() const { return m_allSorted; }
    const QList<WCKPersonPtr> &displayedContacts() const { return m_displayed; }
    // The displayed contacts at the selected rows, in row order.
    QList<WCKPersonPtr> selectedObjects() const;
    void selectContacts(const QStringList &uniqueIds);

    // The sort; a click on a column header.
    WABRDVContactTable::Sort sort() const { return m_sort; }
    void clickColumn(const QString &identifier);
    // Re-sorts both arrays (after a change of a sorted value) and redraws.
    void resort();
    // The shown columns (identifiers, in order) and their widths.
    QStringList visibleColumns() const;
    QList<int> visibleColumnWidths() const;
    // Writes columns, widths and order (at quit).
    void saveColumns() const;

    // The details pane.
    WABSHDetailsViewController *detailsViewController() const { return m_details.get(); }
    bool detailsViewIsDisplayed() const { return m_detailsShown; }
    void setDetailsViewDisplayed(bool shown);
    void updateDetailsViewWidth();
    // Appearance: "0", "1" or another size; the alternate row colour (none: plain).
    void setRowSizeForTableView(const QString &size);
    void setColorForTableView(const QColor &color);
    // The details pane's background (none: white).
    void setColorForDetailView(const QColor &color);

    // The selection update (run at once; a table of more than 2 rows waits
    // 0.2 s after the last change).
    void delayedTableViewSelectionDidChange();
    QString statusLine() const;

    // The table's delegate: the Delete key, type select in the sort column (not in the
    // picture, category and rating columns), a column the user adds
    // scrolled into view. The peer's contacts take no part in the category
    // panel: their categories are the peer's.
    std::optional<int> tableViewNextTypeSelectMatch(WTKTableView *table, const QString &typed) override;
    void tableViewDidAddManagedTableColumn(WTKTableView *table, int column) override;
    // The Delete key asks the owner to delete the selected contacts.
    bool deleteItemsForTableView(WTKTableView *table) override;
    std::optional<bool> responderIsCompatibleWithCategoryPanel(QObject *) override { return false; }
    // The table hands the standard copy command to its delegate: the
    // selected contacts go to the clipboard through the owner, which also
    // decides when the command is offered.
    Q_INVOKABLE void copy(QObject *sender);
    Q_INVOKABLE bool validateMenuItem(QAction *item);

    WABContactTableView *tableView() const { return m_table; }
    WABRDVContactTableModel *tableModel() const { return m_model; }
    QTreeView *outlineView() const { return m_outline; }
    QStandardItemModel *outlineModel() const { return m_outlineModel; }
    // The groups bar: add and remove (always off) and the actions pop-up.
    QAbstractButton *addGroupButton() const { return m_addGroupButton; }
    QAbstractButton *removeGroupButton() const { return m_removeGroupButton; }
    WTKPopUpButton *groupActionsButton() const { return m_groupActionsButton; }
    QAbstractButton *addButton() const { return m_addButton; }
    QAbstractButton *removeButton() const { return m_removeButton; }
    QAbstractButton *importButton() const { return m_importButton; }
    QAbstractButton *hideDetailsButton() const { return m_hideDetailsButton; }
    WTKPopUpButton *actionsButton() const { return m_actionsButton; }
    WABNMGroupView *tableFrame() const { return m_frame; }

private:
    void buildDisplayView();
    void buildGroupView();
    // The bar's pop-up, also the table's context menu: each item names its
    // command in its "action" property and is validated before it opens.
    void fillActionsMenu(QMenu *menu);
    void restoreColumns();
    void reloadOutline(const QString &keepKey);
    // Every entry's magnifier follows the search stored for it.
    void updateSearchMarks();
    void showContacts(const QList<WCKPersonPtr> &contacts);
    void tableViewSelectionDidChange();
    void updateMainSearchField() const;
    QString entryKey(const QModelIndex &entry) const;
    QModelIndex entryForKey(const QString &key) const;
    std::shared_ptr<const WABRDVCategoryController> categories() const;

    WABRDVController *m_controller;
    WFKNodePtr m_node;
    std::weak_ptr<WABRDVPeerMetadata> m_peer;
    QList<WCKPersonPtr> m_allSorted;
    QList<WCKPersonPtr> m_displayed;
    WABRDVContactTable::Sort m_sort;
    // The search text of each entry of the shown peer, by entry key.
    QHash<QString, QString> m_searches;
    // Those of the other peers shown before, by peer id: a peer shown again
    // finds the searches of its book's entries where it left them.
    QHash<QString, QHash<QString, QString>> m_searchesOfOtherPeers;
    // The shown peer's contacts as searches read them.
    WABRDVContactTable::SearchTexts m_searchTexts;
    QString m_shownKey;
    // The outline entries the user expanded, kept across rebuilds and peers.
    QSet<QString> m_expandedKeys;
    bool m_detailsShown = true;
    // The actions menu is open as the table's context menu.
    bool m_menuFromTable = false;
    QTimer m_selectionTimer;

    QPointer<WTKSplitView> m_split;
    QPointer<QWidget> m_groupView;
    WABContactTableView *m_table = nullptr;
    WABRDVContactTableModel *m_model = nullptr;
    WABNMGroupView *m_frame = nullptr;
    QLabel *m_status = nullptr;
    QAbstractButton *m_addButton = nullptr;
    QAbstractButton *m_removeButton = nullptr;
    QAbstractButton *m_importButton = nullptr;
    QAbstractButton *m_hideDetailsButton = nullptr;
    WTKPopUpButton *m_actionsButton = nullptr;
    std::unique_ptr<WABSHDetailsViewController> m_details;
    std::optional<QColor> m_detailsColor;
    QTreeView *m_outline = nullptr;
    QStandardItemModel *m_outlineModel = nullptr;
    QAbstractButton *m_addGroupButton = nullptr;
    QAbstractButton *m_removeGroupButton = nullptr;
    WTKPopUpButton *m_groupActionsButton = nullptr;
};
