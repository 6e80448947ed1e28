#pragma once

#include "WABContactSource.h"
#include "WABContactSorting.h"

#include "WCKPerson.h"
#include "WFKNode.h"

#include "WABContactListMenus.h"
#include "WABContactTableView.h"
#include "WABCategoryPanelListClient.h"
#include "WTKTableViewDelegate.h"

#include "platform/ui/ImageFlowView.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QToolButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>

#include <functional>
#include <future>
#include <memory>
#include <optional>

class WTKColumnFitter;
class QAbstractButton;
class WABContactButtonBar;
class WABContactListHeader;
class WABContactRelatedTabs;
class WABAddressBookDetailsViewController;
class WABContactAttachmentController;
class WABAddressBookMultipleEditionController;
class WABExportPanel;
class WABAddressBookGroupController;
class WABContactTableModel;
class WABDelayedCalls;
class WABKPersonTextCache;
class QAction;
class QInputDialog;
class WABProjectStep;
class WCKOrganizationGroup;
class MapController;
class WABMetalButton;
class WABMetalOnOffButton;
class WABMetalToggleButton;
class WABNMGroupView;
class WTKPopUpButton;
class WTKSplitView;

// The local address book source of the contacts module: the list of
// contacts (a table or a cover flow) of the node selected in the group
// outline, the search over it, its sorting, the refresh after changes of
// the contact store, and the details pane with quick edit at its right.
//
// Both lists live on the main thread only: the start-up sort works on a
// copy on a worker thread and the sorted copy is swapped in here.
class WABAddressBookController : public QObject,
                                 public WABContactSource,
                                 public WTKTableViewDelegate,
                                 public WABCategoryPanelResponderDelegate
{
    Q_OBJECT

public:
    // The panel asking for a custom role: its OK stays off while the field is empty.
    static std::unique_ptr<QInputDialog> customRoleDialog(QWidget *parent);
    static WABAddressBookController *sharedInstance();
    // Drops the shared controller (tests); the next call makes a new one.
    static void resetSharedInstance();

    explicit WABAddressBookController(QObject *parent = nullptr);
    ~WABAddressBookController() override;

    // WABContactSource
    Q_INVOKABLE WFKNodePtr pluginNode() const override { return m_pluginNode; }
    QWidget *displayView() override;
    QWidget *groupView() override;
    QString searchTextFieldPlaceHolderString() const override;
    bool isSearchable() const override { return true; }
    std::optional<QString> lastResearch() const override;
    // Invokable: the main menu reaches the outline through it by name.
    Q_INVOKABLE QObject *groupController() const override;

    WABAddressBookGroupController *groups() const { return m_groupController.get(); }
    const QList<WCKPersonPtr> &allSortedContacts() const { return m_allSortedContacts; }
    const QList<WCKPersonPtr> &displayedContacts() const { return m_displayedContacts; }
    void setImportArray(const QList<WCKPersonPtr> &people) { m_importArray = people; }
    const QList<WCKPersonPtr> &importArray() const { return m_importArray; }
    QString sortingProperty() const { return m_sortingProperty; }
    qint64 sortingOrder() const { return m_sortingOrder; }
    void setSortingProperty(const QString &property) { m_sortingProperty = property; }
    void setSortingOrder(qint64 order) { m_sortingOrder = order; }

    // The clock of the delayed selection handling (the main loop's by default; not owned).
    void setDelayedCalls(WABDelayedCalls *calls);
    // The enterprise group of a group uid (none by default, until the
    // enterprise group store is there).
    void setEnterpriseGroupLookup(std::function<const WCKOrganizationGroup *(const QString &)> lookup);

    // Listing (members of a node).
    QList<WCKPersonPtr> sortedMembersForGroupUID(const QString &uid) const;
    void updateDisplayViewWithItem(const WFKNodePtr &node, bool keepSelection = true);
    // The persons of the selected rows, in row order.
    QList<WCKPersonPtr> selectedObjects() const;
    // Their unique ids: what a communication editor in another library asks.
    Q_INVOKABLE QStringList selectedContactUniqueIds() const;
    void selectContacts(const QList<WCKPersonPtr> &people, bool scroll = true);

    // Search.
    QString searchFoundText() const;
    void search(const QString &text);

    // Sorting.
    WABContactSorting::Comparison comparisonFor(const QString &property) const;
    void sortContactsByProperty(const QString &property, qint64 order);
    // Queued sort: a copy is sorted on a worker thread, then swapped in here.
    void sortContactsInBackground(const QString &property, qint64 order);
    // A queued sort has not been swapped in yet.
    bool isSorting() const { return m_sortPending; }
    // The book's contacts sorted on a worker as the controller is made, by
    // the column the user left, for the list the start shows; taken once.
    // Answers nothing unless that sort is done and was of `people`, in that
    // order, by the current column and direction.
    std::optional<QList<WCKPersonPtr>> takeSortAhead(const QList<WCKPersonPtr> &people);
    // The order of names changed: both lists sorted again by the current
    // column, the views reloaded and the selected contacts selected again.
    void nameOrderDidChange();
    // The contact table's header click on a column.
    void didClickTableColumn(const QString &identifier);

    // Refresh after a change of the contact store; external marks a change
    // made by another program (the source node pulses).
    void contactStoreChanged(const QVariantMap &userInfo, bool external);
    void updateContacts();
    // Everything the list holds read again from the contact store: the
    // separate contact windows close, the lists, the outline and the counts
    // are made anew. Offered to other components by name.
    Q_INVOKABLE void suicideReload();

    // Saving an edited contact (quick edit or a contact window). The edited
    // copy is copied back into the stored contact, or a new contact is
    // added (to the selected group too) and listed first. Answers the saved
    // contact.
    WCKPersonPtr saveEditedContact(const WCKPersonPtr &edited, const WCKPersonPtr &displayed);
    // Removes entries with empty values from the contact's multi-value
    // properties (and properties left with no entry).
    static void cleanMultiValues(WCKPerson &person);
    // The multi-value properties an edit cleans (and a quick edit offers empty).
    static const QStringList &multiValueProperties();

    // The sample company of a first start (WABAddressBookSampleCard.cpp):
    // an enterprise group of that name with its organisation card and one
    // company card as member, unless the book has a group of that name
    // already. Answers whether they were added and saved.
    static QString sampleCompanyName();
    bool addNVGroupAndCardIfAbsent();

    // Import, export and clipboard (WABAddressBookClipboard.cpp).
    // Adds a copy of each person to the store (and to the selected group),
    // lists the added ones under Last Import and answers them. Nothing
    // happens for an empty list.
    Q_INVOKABLE QList<WCKPersonPtr> addRecordToImportedGroup(const QList<WCKPersonPtr> &people);
    // Reads each vCard file (regular files only, each within the vCard size
    // limit) and imports its cards as addContacts does; answers the cards
    // added. A file that gives no card is named in an alert.
    Q_INVOKABLE QList<WCKPersonPtr> importVCardFiles(const QStringList &paths);
    // Files the program is asked to open (vCard files), imported as above.
    Q_INVOKABLE void _importContactsWithFilenames(const QStringList &paths) { importVCardFiles(paths); }
    // The import panel of vCard files with its "Encoding:" pop-up; the
    // encoding chosen stays in force for later imports of files, also of
    // files dropped or opened without the panel (none: "Automatic").
    Q_INVOKABLE void import(QObject *sender = nullptr);
    void setEncodingNumber(std::optional<int> encoding) { m_encodingNumber = encoding; }
    std::optional<int> encodingNumber() const { return m_encodingNumber; }
    // An import of contacts from elsewhere (a paste, a drop, a directory
    // lookup's results, vCard files): each card is checked against the book
    // for namesakes and the user confirms: "OK"/"Add" adds copies of all
    // under Last Import (the originals stay as they are), "Review
    // Importing..." hands the cards and their namesakes to the import
    // review, "Cancel" adds nothing. Answers the copies added at once.
    Q_INVOKABLE QList<WCKPersonPtr> addContacts(const QList<WCKPersonPtr> &people);
    // A new contact made elsewhere (from a sender's address): it opens for
    // editing, and saving its window adds it.
    Q_INVOKABLE void addContactWithContact(const WCKPersonPtr &contact);
    // A contact put back into the book (a restore): it joins the sorted
    // list; shown while All contacts is, else All contacts is shown, whose
    // list then holds it.
    Q_INVOKABLE void addRestoredContact(const WCKPersonPtr &contact);
    // The contacts of an export: 0 the selected rows, 1 the shown group's
    // (the search reset), 2 every contact.
    QList<WCKPersonPtr> contactsForExportScope(int scope);
    // Writes them as type ("vcf", "txt", "tsv", "csv") to path; a failure is
    // told to the user.
    bool exportContacts(int scope, const QString &type, const QString &path);
    // Clipboard: copy puts the selected contacts on it (vCard, text, ids);
    // paste adds the vCards it holds under Last Import: through the
    // duplicate question as addContacts does, or at once, the added rows
    // selected, while the clipboard still holds this list's own copy.
    bool copySelection();
    QList<WCKPersonPtr> paste();
    // The clipboard holds the copy this list made last.
    bool clipboardHoldsOwnCopy() const;

    // Contact drag and drop (WABAddressBookContactDrop.cpp).
    enum DropOperation { DropNone = 0, DropCopy = 1, DropMove = 16 };
    // The contacts of the last drag out of the list.
    Q_INVOKABLE QList<WCKPersonPtr> draggedContacts() const { return m_draggedContacts; }
    // A drag of people out of the list: their ids, their vCard text and
    // their vCard files in folder (one file, or one each), and the name of
    // this list, which counts only within this process.
    std::unique_ptr<QMimeData> writeContactDrag(const QList<WCKPersonPtr> &people, const QString &folder, bool oneFile);
    // Marks a drag as started in this process (contact lists of plug-ins
    // mark theirs so that a drop reads their contacts).
    static void markDragOrigin(QMimeData &data);
    // The same, asked by name by plug-ins that do not link the module.
    Q_INVOKABLE void markContactDrag(QMimeData *data) const
    {
        if (data)
            markDragOrigin(*data);
    }
    // The folder of dragged vCard files ("/tmp/<user>-<process>/Pelmora"), made when missing.
    static QString dragFolder();
    // A group dragged out of the outline carries its members' vCards as one
    // file "vcards.vcf" of the drag folder (nothing for a group without members).
    static void writeGroupDragFile(const WFKNodePtr &node, QMimeData &data);
    // The contacts a drag names: the list whose class the drag names, when
    // the drag started in this process and the class is one of ours.
    QList<WCKPersonPtr> contactsOfDrag(const QMimeData *data) const;
    // The same, asked by name by plug-ins that do not link the module.
    Q_INVOKABLE QList<WCKPersonPtr> contactsOfContactDrag(QMimeData *data) const { return contactsOfDrag(data); }
    // Drops on a node of the contacts outlines.
    DropOperation validateNodeDrop(const QMimeData *data, const WFKNodePtr &node, int childIndex, bool commandHeld) const;
    bool acceptNodeDrop(const QMimeData *data, const WFKNodePtr &node, int childIndex, bool commandHeld);
    // The same for the outlines that hand a drop on a node to the controller
    // the node names (the contact sources outline and the group outline):
    // Command (Control here) held as the drop is asked about or made.
    Q_INVOKABLE bool outlineViewValidateDrop(QMimeData *data, WFKNodePtr node, int childIndex) const;
    Q_INVOKABLE bool outlineViewAcceptDrop(QMimeData *data, WFKNodePtr node, int childIndex);
    // Drops on the contact list: vCard files or vCard text.
    DropOperation validateListDrop(const QMimeData *data) const;
    bool acceptListDrop(const QMimeData *data);

    // Views.
    WABContactTableView *contactTableView() const { return m_tableView; }
    WABContactTableModel *tableModel() const { return m_model.get(); }
    WABAddressBookDetailsViewController *detailsViewController() const { return m_details.get(); }
    // The rows of the details pane, which the main window's mouse moves
    // are for (null before the views are built).
    Q_INVOKABLE QObject *trackingDetailsView() const;
    // Shows a contact again in the details pane when it is the one shown
    // there (for modules that changed it behind the pane's back).
    Q_INVOKABLE void displayOwnerIfNecessary(const WCKPersonPtr &contact);
    platform::ImageFlowView *coverFlowView() const { return m_coverFlow; }
    // The header over the list (an enterprise group's or a project's).
    WABContactListHeader *headerView() const;
    // Its button: the group or project shown opens in its own window.
    void headerShowDetailsButtonActivated();
    bool isCoverFlowShown() const;
    // The list, or the view shown in its place: where the main window's
    // commands go while nothing of it has the focus.
    Q_INVOKABLE QWidget *shownList() const;
    void showCoverFlow(bool on);
    // The table and cover toggles follow the view shown: it is on and locked.
    void showListToggles();
    // The user's choice of the covers or the list: shown and stored.
    void chooseCoverFlow(bool on);
    // The details pane at the right: closed and opened by the list's
    // button; the choice is stored at once and restored at start.
    bool isDetailsViewShown() const;
    void setDetailsViewShown(bool shown);
    // A double click on a row or a cover: "ContactDoubleActionIndex" 0
    // edits, 1 opens in a window, 2 quick-edits; another value does nothing.
    // Once the Actions pane has set an action ("edit", "openInSeparateWindow"
    // or "quickEdit"), that one is done instead: the pane sets the action of
    // the item it shows, which is edit when the stored value names no item.
    void performDoubleAction();
    Q_INVOKABLE void setDoubleAction(const QString &action);
    // The menus' "Show as List" / "Show as Cover Flow View": the other display.
    Q_INVOKABLE void switchShowAsMode() { chooseCoverFlow(!isCoverFlowShown()); }
    void reloadViews();
    // The list's button bar: add, remove (only while "3.8_RemoveButtonEnabled"
    // is on when the views are built; null otherwise), the actions pop-up
    // (the list's context menu) and the button that shows and hides the
    // related panes. Add and remove start disabled; remove follows the
    // selection, add the node shown (the group outline switches it).
    WABMetalButton *addContactButton() const;
    WABMetalButton *removeContactButton() const;
    WTKPopUpButton *actionsContactButton() const;
    WABMetalOnOffButton *showTabsButton() const;
    Q_INVOKABLE void addContactButtonEnabled();
    Q_INVOKABLE void addContactButtonDisabled();
    // addContact: and delete: act only while their bar button, when the
    // bar has one, is enabled.
    static bool barButtonAllows(const QAbstractButton *button);
    // The related panes under the list (WABAddressBookSplitViews.cpp). The
    // show/hide button closes or reopens them 0.1 s later (animated when a
    // sender is given); their height is kept for the reopening. While they
    // are closed a selection does not reach them (no selection still
    // empties them); reopened, they show the selection at once.
    WTKSplitView *horizSplitView() const;
    bool tabsAreDisplayed() const { return m_tabsAreDisplayed; }
    void showHideTabsActivated(QObject *sender);
    // The split view closed or reopened a pane (its button, a double
    // click on the divider, a drag to the bottom).
    void collapseSplitView(WTKSplitView *splitView);
    void collapseByDraggingSplitView(WTKSplitView *splitView);
    // The end of a resize of the related panes (their divider dragged, the
    // window resized): the map pane, when it is the pane shown, draws its
    // map again at the new size.
    void didStopResizingSplitView(WTKSplitView *splitView);
    // The details and status line of the selection, at once with at most
    // two rows, else 0.2 s after the last of a series of changes.
    void tableViewSelectionDidChange();
    void delayedTableViewSelectionDidChange();
    int selectionUpdates() const { return m_selectionUpdates; }
    QString statusText() const;
    // The visible column identifiers in order, and their widths.
    QStringList visibleColumns() const;
    QList<int> visibleColumnWidths() const;
    void restoreColumns();
    void saveColumns();

    // Contact list commands (WABAddressBookActions.cpp). Deleting sends the
    // contacts to the trash component and removes them from the store;
    // removing from a group keeps them in the book.
    void deleteSelectedContacts();
    void removeSelectedFromGroup();
    // The facts the menus are validated on; the item's category (a menu
    // item's data) decides the category tick.
    WABContactListMenus::Selection menuSelection(const QVariant &itemCategory = {}) const;

    // The role column, shown while an enterprise group is
    // (WABEnterpriseRoleColumn.cpp).
    bool hasEnterpriseGroupRoleColumn() const;
    void addEnterpriseGroupRoleColumn();
    void removeEnterpriseGroupRoleColumn();
    void updateEnterpriseRoleColumn();
    void updateEnterpriseRoleMenuForGroup(WCKOrganizationGroup *group);
    // The role menu's titles ("-" for the separator).
    QStringList enterpriseRoleMenuTitles() const;
    QMenu *enterpriseRoleMenu() const { return m_roleMenu; }
    // Sets the member's role in the shown enterprise group and saves it.
    bool setRoleOfMember(const WCKPersonPtr &person, const QString &label);
    void showRoleMenuForRow(int row, const QPoint &globalPosition);
    // An enterprise group's card saved it: the outline and the list follow.
    Q_INVOKABLE void enterpriseGroupDidSave(const QString &uid);
    // What asks for a custom role (a text dialog unless set; tests).
    void setCustomRolePrompt(std::function<std::optional<QString>()> prompt) { m_customRolePrompt = std::move(prompt); }

    // The contact's file attachments, a pane under the list beside the
    // other modules' tabs (WABAddressBookAttachmentTab.cpp): made on its
    // first activation and kept; the identifier of the pane shown is stored
    // under "ContactTabIdentifier".
    WABContactAttachmentController *attachmentController() const { return m_attachmentController; }
    void filesButtonActivated();
    // The map of the postal addresses of the one selected contact, a pane
    // beside the attachments ("Map" under "ContactTabIdentifier"): made on
    // its first activation; no selection empties it, several leave it as it was.
    MapController *contactMapController() const;
    void mapsButtonActivated();
    void displayMap();

    // WTKTableViewDelegate: the context menu of the list and its delete key.
    std::optional<QMenu *> tableViewMenuForTableColumn(WTKTableView *table, int column, int row) override;
    bool deleteItemsForTableView(WTKTableView *table) override;
    // The header's column menu: every column but Type can be hidden; the
    // custom fields named since the views were built get their columns as
    // the menu opens (shown at the end); a shown column is scrolled to;
    // "Reset To Default" keeps the registered columns.
    std::optional<bool> tableViewColumnShouldHide(WTKTableView *table, int column) override;
    bool tableViewWillOpenColumnsManagementMenu(WTKTableView *table, QMenu *menu) override;
    void tableViewDidAddManagedTableColumn(WTKTableView *table, int column) override;
    std::optional<QList<int>> tableViewResetTableColumnsToDefaults(WTKTableView *table, const QList<int> &all) override;
    // Typing in the list selects by the text of the sort column (none for
    // the icon, category and rating columns): from the selected row on.
    std::optional<int> tableViewNextTypeSelectMatch(WTKTableView *table, const QString &typed) override;

public Q_SLOTS:
    // Commands of the main menu and the list's context menu, passed on by
    // the contact table (the selection is the list's).
    void delete_(QObject *sender);
    // The new-contact action (called by name with a null sender too).
    void addContact(QObject *sender);
    void edit(QObject *sender);
    void quickEdit(QObject *sender);
    void openInSeparateWindow(QObject *sender);
    void showActivities(QObject *sender);
    void myCard(QObject *sender);
    // Shows the "me" card in All contacts, selected.
    void selectMyCard();
    // The multiple edition of the selected contacts (of every listed one
    // when none is selected or the group outline asks), after a question
    // the user may turn off ("AskBeforeMultipleEdit"); editGroupContacts
    // edits every contact of the shown group.
    void editManyContact(QObject *sender);
    void editGroupContacts(QObject *sender);
    // The export panels (WABAddressBookExportPanel.cpp): the selection, the
    // whole book, the shown group.
    void export_(QObject *sender);
    void exportAll(QObject *sender);
    void exportGroup(QObject *sender);
    void showAsPerson(QObject *sender);
    void showAsEnterprise(QObject *sender);
    // The sender's data: the rating, respectively the category.
    void changeRating(QObject *sender);
    void markContactWithLabelActivated(QObject *sender);
    // Makes the category (an object or map with a "uniqueId") the primary
    // category of every selected contact.
    void markSelectedContactsWithCategory(const QVariant &category);
    // Without a template (sender without data) as the "MailActionIndex"
    // default says; with a mail template (the sender's data) a new message
    // from it to the selected contacts.
    void sendMailTo(QObject *sender);
    void mergeDocument(QObject *sender);
    void dial(QObject *sender);
    void fax(QObject *sender);
    // The primary phone number of the one selected contact in large type
    // (the phone component when it shows numbers, else the program's large
    // type window).
    void _largeTypeActivated(QObject *sender);
    // The selected contacts to the print deposit component, when present.
    void sendContactToPaperwell(QObject *sender);
    // The print window over the selected contacts (every listed one when
    // none is selected), with the program's print model ("WABContactPrintModel")
    // as data source and the category store; answers it (null: nobody listed).
    QObject *printElements();
    void print(QObject *) { printElements(); }
    void copy(QObject *sender);
    void paste(QObject *sender);
    // Copies the selected contacts, then deletes them as delete: does.
    void cut(QObject *sender);
    // A custom role for the last selected member.
    void changeContactRole(QObject *sender);
    // The project menu's items: the selected contacts become resources of
    // the step the item carries (its data), and the project is saved.
    void addAsProjectResourceActivated(QObject *sender);
    bool validateMenuItem(QAction *item);

public:
    // Opens the multiple-edition sheet for the people; beeps while one is open.
    bool startEditManyContacts(const QList<WCKPersonPtr> &people);
    // Shows the save panel of an export scope (0 selection, 1 shown group,
    // 2 every contact); choosing a file writes it in the chosen format.
    WABExportPanel *exportPanel(int scope, const QString &fileName);
    WABAddressBookMultipleEditionController *multipleEditionController() const;
    // The context menu's "Add to Project" submenu, filled each time it opens
    // with the projects of the project store.
    QMenu *projectMenu() const { return m_projectMenu; }
    void projectMenuNeedsUpdate();
    // Adds the selected contacts to the step's project as resources of that
    // step and saves the project (a failure is shown and logged); false when
    // nothing was selected, there is no step or the save failed.
    bool addAsProjectResource(WABProjectStep *step);

public Q_SLOTS:

    QWidget *displayViewObject() { return displayView(); }
    QWidget *groupViewObject() { return groupView(); }
    void applicationIsStarting();
    void startTabViews();
    WABContactRelatedTabs *relatedTabs() const;
    void applicationIsTerminating();
    void searchActivated(QObject *sender);
    void saveAddressBook();
    // Empties the status line under the list (and forgets the search count).
    Q_INVOKABLE void clearStatusTextField();
    // Reloads the table, and the cover flow when shown; the category
    // migrations reach it by name once they have rewritten the records.
    Q_INVOKABLE void reloadContactTableViewKeepingSelection(bool keepSelection);
    void reloadContactTableViewAfterLabelActivated();
    // The category panel shows, and changes, the contacts selected in the
    // list; its changes are saved and recolour the list.
    QList<WABCategoryPanelRecordPtr> categoryPanelRecordsForResponder(QObject *responder) override;
    void categoryPanelDidChangeRecordsOfResponder(QObject *responder) override;
    void reloadContactTableViewAfterRatingActivated();
    // After a re-sort by categories or ratings: the persons selected before
    // are selected again at their new rows, the first of them in view.
    void reselectAfterResort(const QList<WCKPersonPtr> &selected, bool coverFlowToo);
    void reloadCoverFlowView();
    // What the cover flow's images show: 0 pictures, 1 cards (the
    // appearance preferences set it before reloadCoverFlowView).
    void setCoverDisplayMode(int mode);
    // The appearance preferences, sent by class name: the contact table's
    // alternate-row tint (an invalid colour stops it) and row size ("0",
    // "1" or other: 11, 13 or 15 points on rows of 18, 20 or 24), the
    // details pane's background (invalid: white) and its width from
    // "3.6_ContactDetailSizeIndex", a hidden pane shown first.
    void setColorForTableView(const QColor &color);
    void setRowSizeForTableView(const QString &sizeCode);
    void setColorForDetailView(const QColor &color);
    void updateDetailsViewWidth();
    // The details pane's width from "3.6_ContactDetailSizeIndex" (280, 330, 380).
    void applyDetailsViewWidth();
    // The "Communications" tab's controller (null without the communication
    // center), for the appearance preferences.
    QObject *com4ContactController() const;
    // Rows in their category's colours, as the appearance settings say.
    void applyCategoryColoring();
    // The status line of the source: "<name>'s AddressBook" after the own
    // card (its organization when it shows as a company), else the account's
    // full name; the source has no status picture.
    QString statusContactString() const;
    QImage statusContactImage() const { return {}; }

Q_SIGNALS:
    void displayedContactsChanged();
    // vCard files to import (dropped on the list or a group).
    void importFilesRequested(const QStringList &paths);

private:
    // Logs and shows the drag's vCard files that could not be written.
    void reportUnwrittenDragFiles(const QList<WCKPersonPtr> &people, bool oneFile, const QString &folder,
                                  const QStringList &written);
    void buildViews();
    void buildPluginNode();
    void setShowAs(int showAs);
    // Drops people from the Last Import group and updates its count.
    void forgetImported(const QList<WCKPersonPtr> &people);
    // Empties the main window's search field and the list's own search.
    void resetMainSearch();
    void swapInSorted(const QList<WCKPersonPtr> &sorted, quint64 generation);
    void refillDisplayedForSelectedNode();
    QList<WCKPersonPtr> fullListOfSelectedNode() const;
    // The persons with the values a sort by property reads (the display
    // name from the kept texts); main thread only.
    QList<WCKPersonSortItem> sortItems(const QList<WCKPersonPtr> &people, const QString &property,
                                       const WCKPersonSortValue &value) const;
    void addOwnTabs();
    void updateHeader();
    // The custom field labels of the label store and of every person.
    QStringList customFieldLabels() const;
    // The same for the list's first columns, the people's part gathered on
    // a worker since the controller was made (while the views are built).
    QStringList customFieldLabelsAtStart();
    void updateAttachmentTab(const QList<WCKPersonPtr> &selected);
    QWidget *buildButtonBar(QWidget *parent);
    void installSplitViewLimits();
    void setTabsDisplayed(bool displayed);
    bool eventFilter(QObject *watched, QEvent *event) override;

    WFKNodePtr m_pluginNode;
    std::unique_ptr<WABAddressBookGroupController> m_groupController;
    QList<WCKPersonPtr> m_allSortedContacts;
    QList<WCKPersonPtr> m_displayedContacts;
    QList<WCKPersonPtr> m_importArray;
    std::optional<int> m_encodingNumber;
    QList<WCKPersonPtr> m_draggedContacts;
    QPointer<const QMimeData> m_copiedData;
    // The contacts of that copy as they were copied, whole: pasted back here
    // they keep what the clipboard's vCard text leaves out (notes).
    QList<WCKPersonPtr> m_copiedPeople;
    QString m_sortingProperty;
    qint64 m_sortingOrder = -1;
    quint64 m_sortGeneration = 0;
    bool m_sortPending = false;
    struct SortAhead;
    std::shared_ptr<SortAhead> m_sortAhead;
    void sortAhead();
    // The people the worker gathers the custom field labels of, and its answer.
    QList<WCKPersonPtr> m_labelsAheadPeople;
    std::future<QSet<QString>> m_labelsAhead;
    QString m_searchFound;
    // The persons' display names and search texts, kept until a person changes.
    std::unique_ptr<WABKPersonTextCache> m_texts;
    std::function<const WCKOrganizationGroup *(const QString &)> m_enterpriseLookup;

    std::unique_ptr<WABContactTableModel> m_model;
    std::unique_ptr<WABAddressBookDetailsViewController> m_details;
    QPointer<QSplitter> m_contactView;
    QPointer<WTKSplitView> m_horizSplitView;
    QPointer<QStackedWidget> m_contactTopTabView;
    QPointer<WABContactTableView> m_tableView;
    // Shares the list's spare width among its columns.
    WTKColumnFitter *m_columnFitter = nullptr;
    QPointer<platform::ImageFlowView> m_coverFlow;
    QPointer<QLabel> m_searchFoundField;
    // The list's titled pane: the table/cover toggles at the left of its
    // title row, the details toggle at its right.
    QPointer<WABNMGroupView> m_listGroupView;
    // The uid of the group node shown last (empty: one without); none before the first.
    std::optional<QString> m_shownGroupUid;
    QPointer<WABMetalToggleButton> m_tableButton;
    QPointer<WABMetalToggleButton> m_coverButton;
    QPointer<QToolButton> m_hideDetailsButton;
    // The double action set by the Actions pane; none before it sets one.
    std::optional<QString> m_doubleAction;
    QPointer<WABContactButtonBar> m_buttonBar;
    QPointer<WABMetalButton> m_addContactButton;
    QPointer<WABMetalButton> m_removeContactButton;
    QPointer<WTKPopUpButton> m_actionsContactButton;
    QPointer<WABMetalOnOffButton> m_showTabsButton;
    bool m_tabsAreDisplayed = true;
    // The details were open when the covers hid them.
    bool m_detailsViewWasDisplayed = false;
    quint64 m_pendingShowHideTabs = 0;
    quint64 m_pendingWindowResize = 0;
    QPointer<WABContactListHeader> m_headerView;
    int m_attachmentTabIndex = -1;
    WABContactAttachmentController *m_attachmentController = nullptr; // a child, made with its tab
    int m_mapTabIndex = -1;
    QPointer<MapController> m_contactMapController; // a child, made with its tab
    QPointer<WABAddressBookMultipleEditionController> m_multipleEdition;
    QPointer<QMenu> m_contactMenu;
    QPointer<QMenu> m_contactCategoryMenu;
    QPointer<QMenu> m_sendMailMenu;
    QPointer<QMenu> m_projectMenu;
    QPointer<QMenu> m_roleMenu;
    QMetaObject::Connection m_roleChoice;
    QString m_roleColumnUid; // the enterprise group the role column was made for
    std::function<std::optional<QString>()> m_customRolePrompt;
    WABDelayedCalls *m_calls = nullptr;
    quint64 m_pendingSelection = 0;
    int m_selectionUpdates = 0;
    QString m_status;
    bool m_started = false;
    bool m_tabViewsStarted = false;
    // The tasks and events of the selected contacts, under the list.
    QPointer<WABContactRelatedTabs> m_relatedTabs;
};
