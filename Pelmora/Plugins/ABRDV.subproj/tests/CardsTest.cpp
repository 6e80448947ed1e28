// Shared contacts' cards and the details pane's label and birthday rows:
// the label pop-up lists the peer's categories through the category
// transformer, a label chosen on a card reaches the owner (or is put back),
// a read-only peer leaves the rows and the category items off, the pane's
// birthday item goes to the events model by name, and a quick edit in the
// pane holds the card's edit button.

#include "ContactSharingBrowserFixture.h"

#include "WABContactSharingCategoryValueTransformer.h"
#include "WABContactSharingKeyNoteController.h"
#include "WABContactSharingWindowController.h"
#include "WABSHDetailsViewController.h"

#include "WABContactKeynote.h"
#include "WABKContactDocumentProtocol.h"
#include "WABKContactEditionController.h"
#include "WABKDetailsView.h"
#include "WCKGlobals.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"
#include "WTKStarSlider.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {

std::shared_ptr<WABRDVCategoryController> twoCategories()
{
    auto categories = std::make_shared<WABRDVCategoryController>();
    categories->resetArrayControllerWithDictionary(
        {{QStringLiteral("c1"), std::make_shared<WABCategoryShared>(QStringLiteral("c1"), QStringLiteral("Friends"), Qt::red)},
            {QStringLiteral("c2"), std::make_shared<WABCategoryShared>(QStringLiteral("c2"), QStringLiteral("Work"), Qt::blue)}});
    return categories;
}

WTKDetailsPopUpButton *labelPopUp(WABKDetailsView *view)
{
    return qobject_cast<WTKDetailsPopUpButton *>(view->view(kWCKLabelProperty));
}

bool labelRowHidden(WABKDetailsView *view)
{
    auto *row = qobject_cast<WTKRowView *>(labelPopUp(view)->parentWidget());
    return !row || row->mustBeHidden();
}

QStringList titles(QMenu *menu)
{
    QStringList out;
    for (QAction *item : menu->actions())
        out << item->text();
    return out;
}

// The sharing card of the contact selected in the browser, opened in its window.
WABContactSharingKeyNoteController *openSelectedCard(WABRDVController *controller)
{
    controller->openInSeparateWindow(nullptr);
    WABContactKeynote *keynote
        = controller->windowController()->windowControllerForContact(controller->browser()->selectedObjects().value(0));
    return keynote ? qobject_cast<WABContactSharingKeyNoteController *>(keynote->card()) : nullptr;
}

// Stands in for the program's events model.
class FakeEventsModel : public QObject
{
    Q_OBJECT
public:
    QStringList birthdays;
    Q_INVOKABLE void addBirthdayForContactPerson(const WCKPersonPtr &contact) { birthdays << contact->uniqueId(); }
};

} // namespace

TEST(ContactSharingCategoryTransformer, RowsFollowTheControllersOrder)
{
    const WABContactSharingCategoryValueTransformer transformer(twoCategories());
    // "No Category" first, then the others by name.
    const struct {
        const char *id;
        int row;
    } forward[] = {{"c1", 1}, {"c2", 2}, {"0", 0}, {"", 0}, {"unknown", 0}};
    for (const auto &c : forward)
        EXPECT_EQ(transformer.transformedValue(QString::fromLatin1(c.id)).toInt(), c.row) << c.id;
    EXPECT_EQ(transformer.categoryIdAt(0), QStringLiteral("0"));
    EXPECT_EQ(transformer.categoryIdAt(2), QStringLiteral("c2"));
    EXPECT_TRUE(transformer.categoryIdAt(3).isEmpty()) << "a row past the list names nothing";
    EXPECT_TRUE(transformer.categoryIdAt(-1).isEmpty());

    WTKDetailsPopUpButton popUp(QRect(0, 0, 120, 16));
    transformer.fillPopUp(&popUp, QStringLiteral("c2"));
    EXPECT_EQ(titles(popUp.menu()), (QStringList{QStringLiteral("No Category"), QStringLiteral("Friends"), QStringLiteral("Work")}));
    EXPECT_EQ(popUp.indexOfSelectedItem(), 2);
    QAction *first = popUp.menu()->actions().first();
    transformer.fillPopUp(&popUp, QStringLiteral("c1"));
    EXPECT_EQ(popUp.menu()->actions().first(), first) << "the same list keeps its items";
    EXPECT_EQ(popUp.indexOfSelectedItem(), 1);
}

TEST(ContactSharingMenuRules, CardCategoryItems)
{
    using WABRDVMenuRules::cardCategoryItem;
    using WABRDVMenuRules::ItemState;
    EXPECT_EQ(cardCategoryItem(false, true, true, true), (ItemState{false, false})) << "no list: off";
    EXPECT_EQ(cardCategoryItem(true, true, true, true), (ItemState{true, true}));
    EXPECT_EQ(cardCategoryItem(true, false, false, true), (ItemState{false, false})) << "not the peer's";
    EXPECT_EQ(cardCategoryItem(true, true, true, false), (ItemState{false, true})) << "read-only: shown, not changed";
}

TEST_F(ContactSharingBrowser, ACardsLabelRowListsThePeersCategoriesAndSendsTheChoice)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    selectRows({1}); // Ben
    browsing()->openInSeparateWindow(nullptr);
    const WCKPersonPtr shownBen = browser()->selectedObjects().value(0);
    WABContactKeynote *keynote = browsing()->windowController()->windowControllerForContact(shownBen);
    ASSERT_TRUE(keynote);
    auto *card = qobject_cast<WABContactSharingKeyNoteController *>(keynote->card());
    ASSERT_TRUE(card) << "shared contacts open in the sharing card";
    WABKDetailsView *view = card->contactDetailsView();
    EXPECT_FALSE(labelRowHidden(view));
    EXPECT_EQ(titles(labelPopUp(view)->menu()), (QStringList{QStringLiteral("No Category"), QStringLiteral("Friends")}));
    EXPECT_TRUE(labelPopUp(view)->isReallyEnabled());
    EXPECT_EQ(card->categoryItemState(QStringLiteral("c1")), (WABRDVMenuRules::ItemState{true, false}));
    EXPECT_EQ(card->categoryItemState(QStringLiteral("0")), (WABRDVMenuRules::ItemState{true, true}))
        << "no label: No Category is ticked";
    EXPECT_FALSE(card->categoryItemState(QStringLiteral("elsewhere")).enabled);

    card->labelChosen(1); // Friends
    EXPECT_EQ(shownBen->primaryCategoryId(), QStringLiteral("c1")) << "shown at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ben->primaryCategoryId() == QStringLiteral("c1"); }, kSharingWaitMs));
    EXPECT_EQ(labelPopUp(view)->indexOfSelectedItem(), 1);
    EXPECT_EQ(card->categoryItemState(QStringLiteral("c1")), (WABRDVMenuRules::ItemState{true, true}));
    keynote->window()->resize(420, 460);
    saveGalleryImage(QStringLiteral("contactsharing-card"), keynote->window()->grab().toImage());
    // The pop-up shows the chosen category's red dot.
    const QImage popUp = labelPopUp(view)->grab().toImage();
    bool red = false;
    for (int y = 0; y < popUp.height() && !red; ++y)
        for (int x = 0; x < popUp.width() && !red; ++x) {
            const QColor pixel = popUp.pixelColor(x, y);
            red = pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
        }
    EXPECT_TRUE(red);

    // Once the owner no longer shares, the choice cannot go: the old label comes back.
    ownerAtClient()->setSharingStatus(0);
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
    card->labelChosen(0);
    platform::Alert::setResponder({});
    EXPECT_EQ(shownBen->primaryCategoryId(), QStringLiteral("c1"));
    EXPECT_EQ(labelPopUp(view)->indexOfSelectedItem(), 1);
    browsing()->windowController()->forceClosingAllWindows();
}

// Editing a shared contact in its card offers the owner's categories in the
// edition panel, and the printed card names them from the same list.
TEST_F(ContactSharingBrowser, TheEditionPanelOfASharedCardOffersTheOwnersCategories)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    selectRows({1}); // Ben
    WABContactSharingKeyNoteController *card = openSelectedCard(browsing());
    ASSERT_TRUE(card);
    card->edit();
    ASSERT_TRUE(card->contactEdition());
    EXPECT_EQ(card->contactEdition()->categoryIds(), (QStringList{QStringLiteral("0"), QStringLiteral("c1")}));
    WABKContactDocumentProtocol *delegate = browsing()->documentDelegate();
    QObject *categories = delegate->categoryControllerForDocument(card);
    ASSERT_TRUE(categories);
    QObject *friends = nullptr;
    QMetaObject::invokeMethod(categories, "categoryObjectForUniqueId", Qt::DirectConnection, Q_RETURN_ARG(QObject *, friends),
                              Q_ARG(QString, QStringLiteral("c1")));
    ASSERT_TRUE(friends);
    EXPECT_EQ(friends->property("name").toString(), QStringLiteral("Friends"));
    EXPECT_EQ(categories, delegate->categoryController()) << "the peer shown owns the card's contact";
    browsing()->windowController()->forceClosingAllWindows();
}

TEST_F(ContactSharingBrowser, AReadOnlyPeerLeavesTheLabelAndRatingRowsAndCategoryItemsOff)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    ownerAtClient()->setRemoteAddressBookIsEditable(false);
    browser()->setDetailsViewDisplayed(true);
    selectRows({0});
    WABKDetailsView *pane = browser()->detailsViewController()->contactDetailsView();
    EXPECT_FALSE(labelRowHidden(pane)) << "the peer's categories still show";
    EXPECT_FALSE(labelPopUp(pane)->isReallyEnabled());
    auto *stars = qobject_cast<WTKStarSlider *>(pane->view(kWCKRatingProperty));
    ASSERT_TRUE(stars);
    EXPECT_FALSE(stars->reallyEnabled());

    browsing()->openInSeparateWindow(nullptr);
    auto *card = qobject_cast<WABContactSharingKeyNoteController *>(
        browsing()->windowController()->windowControllerForContact(browser()->selectedObjects().value(0))->card());
    ASSERT_TRUE(card);
    EXPECT_FALSE(labelPopUp(card->contactDetailsView())->isReallyEnabled());
    QAction item(QStringLiteral("Friends"));
    item.setProperty("action", QStringLiteral("markContactWithLabelActivated:"));
    item.setData(QStringLiteral("c1"));
    EXPECT_FALSE(card->validateMenuItem(&item));
    EXPECT_FALSE(item.isEnabled());

    // A peer gone: no list, the row hides.
    const WCKPersonPtr shown = browser()->selectedObjects().value(0);
    ownerAtClient()->setRemoteAddressBook(nullptr, nullptr);
    card->setDisplayedContact(shown);
    EXPECT_TRUE(labelRowHidden(card->contactDetailsView()));
    EXPECT_FALSE(card->categoryItemState(QStringLiteral("c1")).enabled);
    browsing()->windowController()->forceClosingAllWindows();
}

// Even where the peer allows editing, a shared contact's rating is not
// offered on its card outside editing: the stars stay the owner's.
TEST_F(ContactSharingBrowser, AnEditablePeersCardKeepsTheRatingOff)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    ASSERT_TRUE(ownerAtClient()->remoteAddressBookIsEditable());
    selectRows({0});
    browsing()->openInSeparateWindow(nullptr);
    WABContactKeynote *keynote = browsing()->windowController()->windowControllerForContact(browser()->selectedObjects().value(0));
    ASSERT_TRUE(keynote && keynote->card());
    auto *card = qobject_cast<WABContactSharingKeyNoteController *>(keynote->card());
    ASSERT_TRUE(card);
    auto *stars = qobject_cast<WTKStarSlider *>(card->contactDetailsView()->view(kWCKRatingProperty));
    ASSERT_TRUE(stars);
    EXPECT_FALSE(stars->reallyEnabled());
    browsing()->windowController()->forceClosingAllWindows();
}

TEST_F(ContactSharingBrowser, ThePanesBirthdayItemAndQuickEditHoldTheCard)
{
    WABSHDetailsViewController *details = showRowInPane(1); // Ben
    ASSERT_TRUE(details);

    QMenu *birthday = details->birthdayMenu();
    ASSERT_FALSE(birthday->actions().isEmpty());
    EXPECT_EQ(birthday->actions().first()->text(), QStringLiteral("Remember as Repeating Event"));
    birthday->actions().first()->trigger(); // no events model: nothing happens
    FakeEventsModel events;
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventLocalModel"), [&events] { return &events; });
    birthday->actions().first()->trigger();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventLocalModel"));
    EXPECT_EQ(events.birthdays, QStringList{ben->uniqueId()});

    // The card of the contact quick-edited in the pane cannot start its own edit.
    browsing()->openInSeparateWindow(nullptr);
    WABContactKeynote *keynote = browsing()->windowController()->windowControllerForContact(details->owner());
    ASSERT_TRUE(keynote && keynote->card());
    ASSERT_TRUE(keynote->card()->editionButton()->isEnabled());
    browsing()->quickEdit(nullptr);
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_FALSE(keynote->card()->editionButton()->isEnabled());
    EXPECT_EQ(details->contactDetailsView()->contactDetailsView()->focusWidgetToEdit(),
        details->contactDetailsView()->firstPersonIdentityKeyView());
    // The label chosen while quick editing goes with the edit.
    details->labelChosen(1);
    EXPECT_EQ(details->editedOwner()->primaryCategoryId(), QStringLiteral("c1"));
    EXPECT_NE(details->owner()->primaryCategoryId(), QStringLiteral("c1"));
    details->finishEditing();
    EXPECT_TRUE(keynote->card()->editionButton()->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ben->primaryCategoryId() == QStringLiteral("c1"); }, kSharingWaitMs));
    EXPECT_EQ(details->contactDetailsView()->contactDetailsView()->focusWidgetToEdit(), nullptr);

    // A contact shown as a company starts with the company field.
    details->owner()->setValueForProperty(1, kABPersonFlags);
    browsing()->windowController()->forceClosingAllWindows();
    browsing()->quickEdit(nullptr);
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_EQ(details->contactDetailsView()->contactDetailsView()->focusWidgetToEdit(),
        details->contactDetailsView()->firstCompanyIdentityKeyView());
    details->abortEditing();
}

// The owner stops: the quick edit of its contact in the pane ends unsaved,
// its rows are deselected, the card editing another of its contacts
// closes, and its book is dropped; the card of a contact only viewed stays.
TEST_F(ContactSharingBrowser, AnOwnerThatStopsEndsItsQuickEditAndClosesTheCardsEditingItsContacts)
{
    WABSHDetailsViewController *details = showRowInPane(0);
    ASSERT_TRUE(details);
    WABContactSharingKeyNoteController *edited = openSelectedCard(browsing());
    ASSERT_TRUE(edited);
    edited->edit();
    ASSERT_TRUE(edited->contactEdition());
    const WCKPersonPtr editedContact = browser()->selectedObjects().value(0);
    selectRows({2});
    ASSERT_TRUE(openSelectedCard(browsing()));
    const WCKPersonPtr viewedContact = browser()->selectedObjects().value(0);
    selectRows({1});
    const WCKPersonPtr quickEdited = details->owner();
    ASSERT_TRUE(quickEdited);
    ASSERT_NE(quickEdited, editedContact);
    browsing()->quickEdit(nullptr);
    ASSERT_TRUE(details->isQuickEditing());
    ASSERT_TRUE(browsing()->windowController()->windowControllerForContact(editedContact));

    owner->peer()->stopPeer();
    // The node goes last, once the rest is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browsing()->pluginContactNode(); }, kSharingWaitMs));
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_TRUE(browser()->selectedObjects().isEmpty()) << "the shown peer's rows are deselected";
    EXPECT_FALSE(browsing()->windowController()->windowControllerForContact(editedContact));
    EXPECT_FALSE(browsing()->windowController()->editedContact(editedContact));
    EXPECT_TRUE(browsing()->windowController()->windowControllerForContact(viewedContact));
    EXPECT_FALSE(std::static_pointer_cast<WCKRemotePerson>(quickEdited)->attachedRemoteAB());
    browsing()->windowController()->forceClosingAllWindows();
}

// Outside a quick edit, the pane's label row sends the shown contact's new
// label to its owner at once, and the row shows it.
TEST_F(ContactSharingBrowser, ThePanesLabelRowOutsideAQuickEditGoesToTheOwner)
{
    WABSHDetailsViewController *details = showRowInPane(1); // Ben
    ASSERT_TRUE(details);
    ASSERT_FALSE(details->isQuickEditing());
    const WCKPersonPtr shown = details->owner();
    ASSERT_TRUE(shown);
    WABKDetailsView *pane = details->contactDetailsView();
    ASSERT_TRUE(labelPopUp(pane)->isReallyEnabled());
    details->labelChosen(1); // Friends
    EXPECT_EQ(shown->primaryCategoryId(), QStringLiteral("c1")) << "shown at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ben->primaryCategoryId() == QStringLiteral("c1"); }, kSharingWaitMs));
    EXPECT_EQ(labelPopUp(details->contactDetailsView())->indexOfSelectedItem(), 1);
}

#include "CardsTest.moc"
