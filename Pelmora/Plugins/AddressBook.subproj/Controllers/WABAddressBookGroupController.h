#pragma once

#include "WABGroupTree.h"

#include "WFKNode.h"
#include "WCKRecord.h"
#include "WABGroupOutlineView.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include "platform/ui/Alert.h"

#include "WTKSmartListDatasource.h"

#include <optional>

#include <functional>
#include <memory>

namespace platform {
class ManagedObjectContext;
}

class WABGroupNameSheet;
class QAbstractButton;
class QAction;
class QMenu;
class QMimeData;
class QWidget;
class WABGroupOvDelegate;
class WABProjectStep;
class WABSmartListDatasource;

// The group outline of the contacts module: builds the tree of groups,
// categories, smart groups and projects from the stores, keeps the selected
// node, the section filters ("WABGroupViewFilter") and the display mode
// ("WABGroupViewDisplayMode"), and brings the selection back after every
// rebuild (All contacts when the selected node is gone).
class WABAddressBookGroupController : public QObject, public WTKSmartListDelegate
{
    Q_OBJECT

public:
    explicit WABAddressBookGroupController(QObject *parent = nullptr);
    ~WABAddressBookGroupController() override;

    // The contact list's contacts, all of them sorted and those of the last
    // import: the contacts of the query nodes and of Last Import.
    void setContactListSource(std::function<QList<WCKPersonPtr>()> allSorted,
                              std::function<QList<WCKPersonPtr>()> imported);
    // The projects with contacts (none until the projects module gives them).
    void setProjectSource(std::function<QList<WABGroupTree::Project>()> source);
    // Rebuilds the outline after each save of that project store that
    // changes its projects or their contacts (one store at a time).
    void observeProjectContext(platform::ManagedObjectContext *context);
    void setEnterpriseTest(std::function<bool(const QString &)> test);

    QWidget *groupView();
    WABGroupOutlineView *groupOutlineView();
    // The pane's "+" and "-" (the latter only while "3.8_RemoveButtonEnabled"
    // is on when the pane is built; null otherwise), enabled as their
    // commands apply to the selected node.
    QAbstractButton *addGroupButton() const;
    QAbstractButton *removeGroupButton() const;
    void updateButtons();
    // The modifier keys held while "+" is enabled choose what it adds:
    // Option and Shift an enterprise group, Option a smart group (and the
    // groups and categories of the contacts selected in the list are drawn
    // highlighted), none a plain group. "+" shows what it adds ("AddMetal",
    // "SmartMetal", "EnterpriseMetal") and says it in its tool tip. Follows
    // the program's modifier-key notification while the pane's window is
    // active. Adding a smart or enterprise group puts "+" back to groups.
    enum class AddKind { Group, SmartGroup, EnterpriseGroup };
    void alternateKeyPressed(Qt::KeyboardModifiers modifiers);
    AddKind addButtonKind() const { return m_addKind; }
    WABGroupOvDelegate *outlineModel() const { return m_model.get(); }

    const WFKNodeList &ABArray() const { return m_ABArray; }
    WFKNodePtr ABNode() const { return m_ABNode; }
    WFKNodePtr contactsNode() const { return m_contactsNode; }
    WFKNodePtr importNode() const { return m_importNode; }
    void setImportNode(const WFKNodePtr &node) { m_importNode = node; }
    WFKNodePtr selectedGroupNode() const { return m_selectedGroupNode; }
    void setSelectedGroupNode(const WFKNodePtr &node) { m_selectedGroupNode = node; }
    // Invokable: the contact edition panel asks for it by name.
    Q_INVOKABLE QString selectedGroupUID() const;

    qint64 filters() const { return m_filters; }
    bool containsFilter(qint64 mask) const { return (m_filters & mask) == mask; }
    void addFilter(qint64 mask);
    void removeFilter(qint64 mask);
    qint64 displayMode() const;
    void setDisplayMode(qint64 mode);
    // Toggles a filter bit or sets the mode, rebuilds and reselects.
    void modifyGroupViewFilter(qint64 bit);
    void modifyGroupViewMode(qint64 mode);

    void applicationIsStarting();
    void buildNodes();
    // nullptr for an empty uid gives All contacts; else the first top-level
    // subtree holding the uid.
    WFKNodePtr findNodeForUid(const QString &uid) const;
    // Rebuild keeping the selection: the node of the same uid, or All contacts.
    // notify re-sends the selection when the row did not change.
    void rebuildAndReselect(bool expand, bool notify);
    void selectNode(const WFKNodePtr &node, bool notify);
    // Opens the node's top-level row and every row under it.
    void expandRootOfNode(const WFKNodePtr &node);
    void updateNumberOfMembersOfNode(const WFKNodePtr &node);
    void contactStoreChanged();

    // The unique ids drawn highlighted (groups and categories of the selected contacts).
    QSet<QString> highlightedContactGroups() const { return m_highlighted; }
    void setHighlightedContactGroups(const QSet<QString> &ids);

    // Editing (WABAddressBookGroupEditing.cpp).
    // The contacts selected in the list (members of a new group).
    void setSelectedContactsSource(std::function<QList<WCKPersonPtr>()> source);
    // The contact list this outline belongs to (its category changes count
    // as the outline's own).
    void setContactList(QObject *list) { m_contactList = list; }
    // A new group with the name, the selected contacts as members, inside the
    // selected group (top level with All contacts or no group selected),
    // with the category when given; saved and selected. nullptr when the
    // store refuses it or the name is empty.
    WCKGroupPtr addGroupToAddressBook(const QString &name, const QString &categoryId = {});
    // Renames the selected group (saved only when the name changes) and sets
    // its primary category (empty: none). False when no group is selected.
    bool renameSelectedGroup(const QString &name, const QString &categoryId);
    // The new-group sheet and the rename sheet (owned by the caller's
    // window, deleted on close); their OK creates, respectively renames.
    WABGroupNameSheet *showGroupPanelAsSheet(QWidget *parent = nullptr);
    WABGroupNameSheet *showRenameGroupPanelAsSheet(QWidget *parent = nullptr);
    // Editing the selected node: an enterprise group opens in its card for
    // editing, a plain group gets the rename sheet, other nodes a beep.
    void editSelectedGroup(QWidget *parent = nullptr);

public Q_SLOTS:
    // The menus' "New Group" and "Edit Group" (sender ignored).
    void addGroup(QObject *sender);
    void editGroup(QObject *sender);
    // "New Enterprise Group": a new enterprise group opens in its card for
    // editing (nothing while a smart group is selected). The group is
    // stored when the card saves it.
    void addEnterpriseGroup(QObject *sender);
    // "New Smart Group": the rule editor opens for a new smart group on the
    // outline's window; confirming it with at least one rule stores the group.
    void addSmartGroup(QObject *sender);
    // The selected project (or the project of the selected step) or
    // enterprise group in a window of its own; nothing for other nodes.
    void openInSeparateWindow(QObject *sender);
    // The multiple edition of every contact of the selected node: the
    // contact list clears its search, selects all its rows and, after its
    // question, opens the panel.
    void editGroupContacts(QObject *sender);
    // A message to the contacts of the selected node: on the template the
    // item carries, else without one (see WABKExternalActions).
    void sendMailTo(QObject *sender);
    // The category of the item (its data the category's unique id) becomes
    // the selected group's primary one; the outline passes it on from the
    // category panel too.
    void markGroupWithLabelActivated(QObject *sender);

public:
    // The outline's context menu for the selected node: edit, delete and
    // export it, open it in its own window, new groups, the sections shown
    // and the group layout; items that do not apply are disabled. The caller
    // owns it.
    QMenu *actionMenu(QWidget *parent);
    // The action menu's items (edit, delete, export, mail, categories and
    // projects, new groups, the view), validated for the selected node.
    void fillActionMenu(QMenu *menu);
    // The contacts of the selected node (see contactsOfNode).
    QList<WCKPersonPtr> contactsOfSelectedNode() const;
    // Gives the selected group the category as its primary one (empty or
    // "0": none), saves and redraws; false when no group is selected.
    bool markGroupWithCategory(const QString &categoryId);
    // The contacts of the selected node become resources of the step; the
    // project is saved (a failure shown on the outline's window).
    bool addSelectedNodeAsProjectResource(WABProjectStep *step);
    // The people become resources of the step's project, which is saved
    // (a failure shown on the window); false without people or project.
    static bool addContactsAsProjectResource(const QList<WCKPersonPtr> &people, WABProjectStep *step, QWidget *window);
    // The rule editor's answer: the search element of the confirmed rules. A
    // new smart group is added with it, or the edited one takes it and the
    // editor's title; the book is saved and the group's node selected.
    void smartPanelClosedWithData(const QVariant &data) override;
    // The editor open for a new or an edited smart group (null when none).
    WABSmartListDatasource *smartList() const { return m_smartList.get(); }
    // The unique id of the smart group in the editor (empty for a new one).
    QString editedSmartGroupUid() const { return m_editedSmartGroupUid; }

public:
    // Stores the address book group of a new enterprise group, which its
    // card then registers, shows and selects; false when the book refused it.
    Q_INVOKABLE bool addGroupFromEGroupToAddressBook(const WCKRecordPtr &group);

public:
    // The question put before deleting the selected node; nothing for nodes
    // that cannot be deleted (All contacts, categories, projects, steps).
    std::optional<platform::AlertRequest> removeGroupQuestion() const;
    // Asks and deletes the selected node; false when nothing was deleted.
    // Also the menus' "Delete Group", sent by name with no window (the
    // outline's window then carries the question).
    Q_INVOKABLE bool removeGroup(QWidget *parent = nullptr);
    // The answers of the deletion question with subgroups.
    enum RemoveChoice { KeepSubgroups = 0, CancelRemove = 1, DeleteAll = 2 };
    // Deletes a group node: KeepSubgroups moves its subgroups to its parent
    // (or the top level); DeleteAll deletes them too, deepest first.
    bool removeGroupNode(const WFKNodePtr &node, RemoveChoice choice);
    // The Last Import node counting count persons, replacing an earlier one.
    void showImportNode(int count);
    void removeImportNode();

    // Group drag and drop (WABAddressBookGroupDrop.cpp).
    enum DropOperation { DropNone = 0, DropGeneric = 4, DropMove = 16 };
    static inline const QString groupDragType = QStringLiteral("WABUIDGroup");
    static inline const QString groupsUIDsType = QStringLiteral("ABGroupsUIDsPboardType");
    static inline const QString peopleUIDsType = QStringLiteral("ABPeopleUIDsPboardType");
    // Writes a dragged node: a group (its uid, its members' uids and the
    // promised vCard file) or a smart group (no "WABUIDGroup": it cannot move).
    bool writeGroupDrag(const WFKNodePtr &node, QMimeData &data);
    // The operation a drop of the dragged node on target (childIndex -1: on it) gets.
    DropOperation validateGroupDrop(const WFKNodePtr &target, int childIndex) const;
    // Moves the dragged group under target (nullptr or All contacts: top
    // level); false when it would stay where it is.
    bool acceptGroupDrop(const QString &draggedUid, const WFKNodePtr &target, int childIndex);
    WFKNodePtr draggedItemNode() const { return m_draggedItemNode; }

    // Action menu titles (tags 6, 8, 9) for the selected node.
    struct ActionTitles { QString edit, remove, exportGroup; };
    ActionTitles actionTitles() const;
    // Whether an action of the outline's menus applies to the selected node.
    bool validateAction(const QString &action) const;
    // The same for a menu item by its command (the main menu's group
    // commands reach it through the contacts module).
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    // A category item: enabled for a group, checked when the group has it.
    bool validateCategoryItem(QAction *item) const;
    // What the outline's print command prints (the contact list; not owned).
    void setPrintTarget(QObject *target);

    // Node kinds.
    static bool isGroupNode(const WFKNodePtr &node);
    bool isEnterpriseNode(const WFKNodePtr &node) const;
    // The contacts of a node (mail, project resources, export): Last Import
    // gives the import array, queries their result, a group its members,
    // All contacts everyone.
    QList<WCKPersonPtr> contactsOfNode(const WFKNodePtr &node, const QList<WCKPersonPtr> &allSorted,
                                       const QList<WCKPersonPtr> &importArray) const;

Q_SIGNALS:
    // A node was chosen in the outline (the list shows it).
    void nodeSelected(const WFKNodePtr &node);
    // The action menu's export item: the contact list exports the shown group.
    void exportGroupRequested();

private:
    WABGroupTree::Input input() const;
    void buildView();
    // The action menu's mail, category and project submenus for the selected node.
    void fillNodeSubmenus(QMenu *menu);

    WFKNodeList m_ABArray;
    WFKNodePtr m_contactsNode;
    WFKNodePtr m_ABNode;
    WFKNodePtr m_importNode;
    WFKNodePtr m_selectedGroupNode;
    qint64 m_filters = 0;
    QSet<QString> m_highlighted;
    std::function<QList<WABGroupTree::Project>()> m_projects;
    QPointer<platform::ManagedObjectContext> m_projectContext;
    QMetaObject::Connection m_projectSaves;
    std::function<bool(const QString &)> m_isEnterprise;
    std::unique_ptr<WABGroupOvDelegate> m_model;
    QPointer<QWidget> m_groupView;
    QPointer<WABGroupOutlineView> m_outline;
    QPointer<QObject> m_printTarget;
    QPointer<QAbstractButton> m_addGroupButton;
    QPointer<QAbstractButton> m_removeGroupButton;
    AddKind m_addKind = AddKind::Group;
    void setAddButtonKind(AddKind kind);
    bool m_selecting = false;
    std::function<QList<WCKPersonPtr>()> m_selectedContacts;
    QPointer<QObject> m_contactList;
    std::function<QList<WCKPersonPtr>()> m_allSortedContacts;
    std::function<QList<WCKPersonPtr>()> m_importedContacts;
    WFKNodePtr m_draggedItemNode;
    std::unique_ptr<WABSmartListDatasource> m_smartList;
    QString m_editedSmartGroupUid;
};
