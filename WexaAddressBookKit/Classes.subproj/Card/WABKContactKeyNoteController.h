#pragma once

#include <QVariantMap>

// The contact card: one window per shown contact with three panes (Card,
// Activities, Maps) under a navigation bar, an edit button and an action
// pull-down in the bottom bar, and an origin line saying where the card
// comes from.
//
// The card never writes a contact itself. Its document delegate (the host:
// the contacts module, the sharing plug-in) decides whether editing may
// start, makes the editable copy (it sets the card's "editedContact" in
// willEditDocument) and saves it. Every delegate call gets the card, which
// answers the properties "displayedContact" and "editedContact".
//
// Editing swaps the panes for the edition panel (WABKContactEditionController)
// and resizes the window to it, keeping the top edge; leaving edit mode saves
// when the panel changed something, then restores the size.
//
// Hosts subclass it to fill the Activities outline: override
// reloadSpotLightView() (fill the group nodes, then call the base) and
// hideLoadingView().

#include "WABKCardLogic.h"
#include "WCKPerson.h"
#include "WFKNode.h"
#include "WTKDetailsViewDelegate.h"

#include <QImage>
#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

class MapController;
Q_MOC_INCLUDE(<QAction>)

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QAbstractButton;
class QStackedWidget;
class QTreeView;
class WTKSpinningIndicator;
class WABKContactDocumentProtocol;
class WABKContactEditionController;
class WABKDetailsView;
class WABKLabelDataSource;
class WTKDetailsView;
class WTKIconWindow;

class WABKContactKeyNoteController : public QObject, public WTKDetailsViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(WCKPersonPtr displayedContact READ displayedContact)
    Q_PROPERTY(WCKPersonPtr editedContact READ editedContact WRITE setEditedContact)
public:
    // The user default that makes closing a changed card save silently.
    static const QString kDontWarnAgainKey;
    // The panes, as the navigation bar orders them.
    enum class Pane { Card = 0, Activities = 1, Maps = 2 };

    // bundlePath: the folder searched for map plug-ins (empty: the build's
    // own). A read-only card has its edit button and Activities button off.
    explicit WABKContactKeyNoteController(const QString &bundlePath = {}, bool readOnly = false,
                                          QObject *parent = nullptr);
    ~WABKContactKeyNoteController() override;

    // The card window, owned by the card: closing hides it; hosts delete the
    // card once it closed (windowWillClose).
    WTKIconWindow *contactWindow() const;
    WABKDetailsView *contactDetailsView() const;
    // The identity strip above the Activities and Maps panes; null until
    // one of those panes was first shown.
    WABKDetailsView *miniContactDetailsView() const;
    // The edition panel while editing, else null.
    WABKContactEditionController *contactEdition() const;
    // The Maps pane's controller (a MapController), null until first shown.
    QObject *contactMapController() const;
    QAbstractButton *editionButton() const;
    QAbstractButton *actionButton() const;
    QMenu *contactMenu() const;
    // A host's own buttons in the bottom bar in the place of the plain ones
    // (which go): the edit button, checked while the card edits, whose look
    // for that state `showState` sets; and the actions pull-down showing
    // `menu`, which takes the card's items after what it holds. Each stands
    // 3 points above the bar's lower edge, the edit button 48 and the
    // pull-down 78 points from the right edge, as the window grows.
    void setEditionButton(QAbstractButton *button, std::function<void(bool editing)> showState);
    void setActionButton(QAbstractButton *button, QMenu *menu);
    QLabel *cardOriginTextField() const;
    // The "Loading..." page that holds the place of the view going away
    // while the window changes size; nullptr until first needed.
    QWidget *loadingView() const;
    // The last print window opened from the card (a WABKContactPrintController).
    QObject *contactPrintController() const;
    // The submenu of a contact-template item of the action menu: none, the
    // card has no such item.
    QMenu *templateMenu() const { return nullptr; }
    // An attachment manager and its delegate a host keeps with its card; the
    // card itself does not use them. Not owned: the host keeps them alive.
    QObject *attachMgr() const;
    void setAttachMgr(QObject *manager);
    QObject *attachmentDelegate() const;
    void setAttachmentDelegate(QObject *delegate);

    // Not owned.
    void setDocumentDelegate(WABKContactDocumentProtocol *delegate);
    WABKContactDocumentProtocol *documentDelegate() const;
    void setLabelDataSource(WABKLabelDataSource *source);

    // Binds the card to the contact; null only unbinds.
    virtual void setDisplayedContact(const WCKPersonPtr &contact);
    WCKPersonPtr displayedContact() const;
    WCKPersonPtr editedContact() const;
    void setEditedContact(const WCKPersonPtr &contact);
    // The contact the commands act on: the edited copy in edit mode, else the
    // displayed contact.
    WCKPersonPtr currentContact() const;
    // Empty without a contact, else the current contact.
    QList<WCKPersonPtr> selectedObjects() const;

    // The origin line's text and the title bar's icon; each ignored when null.
    void setOriginString(const QString &text, const QImage &picture = {});
    QString originString() const;

    bool isReadOnly() const;
    bool isEdited() const;
    // Whether the edition panel marked the window as changed.
    bool isDocumentEdited() const;

    // The edit button: enters edit mode (when the delegate agrees) or leaves
    // it, saving the changes.
    void editionButtonActivated();
    void editContact() { editionButtonActivated(); }
    void edit() { editionButtonActivated(); }
    // In edit mode: saves and leaves edit mode.
    void saveDocument();
    void editionButtonSetState(int state);
    void editButtonSetEnabled(bool enabled);
    void quickEdit();

    // Panes.
    Pane currentPane() const;
    void showCardPane();
    virtual void showActivities();
    void displayMapPane();
    // Shows the Maps pane and maps that address of the person shown: the
    // pane's row for it when its list holds one (the address clicked on a
    // card is one of the person's), else a new row for it.
    void displayMapAddress(const QVariantMap &address);
    // The "description" item: the identity strip over the lower panes, a
    // locked split view (nullptr until Activities or Maps first shows).
    QSplitter *contactDescriptionView() const;
    // The end of a live resize of the window (it kept its size for a
    // moment): outside edit mode the map is drawn again when it shows.
    void windowDidEndLiveResize();
    // Keeps the divider of a split view of two side-by-side panes (a
    // subclass's) at least 300 points from its left edge and 240 from its
    // right edge.
    static void applyDividerLimits(QSplitter *splitView);
    // Hands the map every postal address of the person (emptied first) and
    // highlights the primary one; the contacts module's map pane uses it too.
    static void showAddressesOnMap(MapController *maps, const WCKPerson &person);
    // Selects the map's row of the address, adding one for the address (and
    // the person, when given) when the list has none, and asks for its map.
    static void mapAddress(MapController *maps, const QVariantMap &address, const WCKPerson *person);

    // Activities: the five group nodes (tasks, events, files,
    // communications, projects), created when the pane is first built.
    WFKNodePtr tasksNode() const;
    WFKNodePtr eventsNode() const;
    WFKNodePtr filesNode() const;
    WFKNodePtr comNode() const;
    WFKNodePtr projectsNode() const;
    QTreeView *spotLightOutlineView() const;
    // The spinner of the Activities loading page; nullptr until the page is built.
    WTKSpinningIndicator *activitiesProgressIndicator() const;
    // Reloads the outline from the group nodes.
    virtual void reloadSpotLightView();
    // Shows the loading page of the Activities pane.
    void showLoadingView();
    // Switches back from the loading page; the base card does nothing.
    virtual void hideLoadingView();

    void unbindAllWidgets();

    // Actions. Each hands the work to its class, found by name in
    // platform::ClassRegistry (an absent class: nothing happens), with the
    // current contact; the birthday actions take the displayed contact.
    // "Call Contact...": the phone controller's call panel.
    void callActivated();
    // The card is its window's controller in the responder chain, so the
    // program's menus reach these commands while the card is active.
    Q_INVOKABLE void dial();
    // "Print Contact...": the contact printing window in card mode.
    Q_INVOKABLE void print();
    Q_INVOKABLE void mergeDocument();
    // A message to the contact; with a template file (a property list of an
    // e-mail) a composition window from it. An unreadable or refused file
    // is reported ("Problem with template file") and opens nothing.
    // The composition window is told the template the message came from.
    void sendMailTo(const QString &templatePath = {});
    // A send-mail menu item: its data a template of the program's store
    // (the composition window opens on that template for the contact), a
    // template file path (as above), or nothing (a message without template).
    Q_INVOKABLE void sendMailTo(QObject *sender);
    // Makes the category (a label item's represented object; a null one is
    // ignored) the contact's primary one; outside edit mode it is saved at
    // once through the delegate.
    void markContactWithLabelActivated(const QVariant &category);
    // A label menu item (its data the category) or a pop-up button (its
    // selected item's data).
    Q_INVOKABLE void markContactWithLabelActivated(QObject *sender);
    // The birthday row's menu (built on first use) and its actions.
    QMenu *birthdayMenu();
    void birthdayActivated();
    void largeTypeDateActivated();
    void copyDateIntoPasteboardActivated();
    // A plain click on the birthday: the action of the "DateActionIndex"
    // default (negative: remember as event; else that menu item).
    void launchActionActivated();
    // A host's contact-template item: toggles it and sends the ticked
    // items' attributes for the displayed contact.
    void templateButtonActivated(QAction *item);
    // Menu validation of the card's commands.
    bool validateCommand(WABKCardLogic::CardCommand command) const;
    // A menu item of a host whose command reaches the card: the command's
    // rule (validateCommand); a label item is also ticked when its category
    // is one of the contact's.
    Q_INVOKABLE virtual bool validateMenuItem(QAction *item) const;
    // Label menus: whether a category is one of the contact's, and the ticks
    // and images of a menu whose items represent categories.
    bool isLabelTicked(const QVariant &category) const;
    void menuNeedsUpdate(QMenu *labelMenu);

    // Whether the window may close now; false when it asks first (the
    // answer closes it later) or the user cancelled.
    bool windowShouldClose();
    // Closes without asking, dropping unsaved changes.
    void closeWithoutAsking();

    // The details views never edit in place on a card.
    bool shouldEditDetailsView(WTKDetailsView *) override { return false; }

Q_SIGNALS:
    // The card window is about to close (its close was accepted).
    void windowWillClose();
    // The user cancelled the save question of a close: the card stays open.
    void windowCloseCancelled();
    // Edit mode started or ended.
    void editingChanged(bool editing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Where the print window of the card finds its print templates; none
    // for the library's own card.
    virtual QObject *printTemplateSource() const { return nullptr; }

private:
    struct Private;
    std::unique_ptr<Private> d;
    friend struct Private;
};
