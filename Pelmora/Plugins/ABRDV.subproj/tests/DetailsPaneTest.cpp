// The details pane's quick edit of a shared contact: a copy goes to the
// owner as a change set; a change that cannot go is reported and the pane
// shows the contact as it was; a read-only peer refuses the edit. Cards open
// read-only for such a peer.

#include "ContactSharingBrowserFixture.h"

#include "WABGroupView.h"

#include "WABContactSharingWindowController.h"
#include "WABKDetailsView.h"
#include "WABSHDetailsViewController.h"
#include "WCKGlobals.h"
#include "WTKRowView.h"

#include "WABContactKeynote.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/Alert.h"

#include <QScopeGuard>

namespace {

QString lastName(const WCKPersonPtr &person)
{
    return person ? person->valueForProperty(kABLastNameProperty).toString() : QString();
}

// Stands in for the program's contact template controller.
class FakeContactTemplate : public QObject
{
    Q_OBJECT
public:
    QStringList attributes;
    Q_INVOKABLE QStringList localAttributes() const { return attributes; }
};

} // namespace

// The pane shows a peer's contact through the user's contact template, read
// at each contact shown, as the local pane does. A quick edit offers every
// row, those the template leaves out too; its end leaves them out again.
TEST_F(ContactSharingBrowser, ThePaneShowsASharedContactThroughTheUsersTemplate)
{
    testDefaults().setBool(true, QStringLiteral("3.2_ContactSharingShowDetailsView"));
    FakeContactTemplate contactTemplate;
    contactTemplate.attributes = {QStringLiteral("withEmail")};
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactTemplateController"),
                                           [&contactTemplate] { return &contactTemplate; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactTemplateController")); });
    WABSHDetailsViewController *details = showRowInPane(1);
    ASSERT_TRUE(details);
    ASSERT_TRUE(details->owner());
    EXPECT_EQ(details->contactDetailsView()->templateAttributes(), std::optional<QStringList>(contactTemplate.attributes));
    auto *rating = qobject_cast<WTKRowView *>(details->contactDetailsView()->rowForKey(kWCKRatingProperty));
    ASSERT_TRUE(rating);
    EXPECT_TRUE(rating->mustBeHidden());
    browsing()->quickEdit(nullptr);
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_FALSE(rating->mustBeHidden());
    details->finishEditing();
    ASSERT_FALSE(details->isQuickEditing());
    EXPECT_TRUE(rating->mustBeHidden());

    contactTemplate.attributes = {QStringLiteral("withPhones"), QStringLiteral("withAddresses")};
    selectRows({0});
    EXPECT_EQ(details->contactDetailsView()->templateAttributes(), std::optional<QStringList>(contactTemplate.attributes));

    // Its card, opened from the list, shows it through the same template.
    browsing()->openInSeparateWindow(nullptr);
    WABContactKeynote *card = browsing()->windowController()->windowControllerForContact(browser()->selectedObjects().value(0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->detailsView()->templateAttributes(), std::optional<QStringList>(contactTemplate.attributes));
    browsing()->windowController()->forceClosingAllWindows();
}

TEST_F(ContactSharingBrowser, AQuickEditGoesToTheOwnerAsAChangeSet)
{
    testDefaults().setBool(true, QStringLiteral("3.2_ContactSharingShowDetailsView"));
    WABSHDetailsViewController *details = showRowInPane(1); // Ben, without e-mail or phone
    ASSERT_TRUE(details);
    ASSERT_EQ(lastName(details->owner()), QStringLiteral("Baker"));

    browser()->search(QStringLiteral("baker"));
    ASSERT_EQ(browser()->displayedContacts().size(), 1);
    selectRows({0});
    browsing()->quickEdit(nullptr);
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_TRUE(details->detailsBox()->isEdited()) << "the pane's edited look";
    EXPECT_EQ(details->detailsBox()->title(), QStringLiteral("Quick Edit"));
    const WCKPersonPtr edited = details->editedOwner();
    ASSERT_TRUE(edited);
    EXPECT_NE(edited, details->owner()) << "the edit works on a copy";
    EXPECT_TRUE(platform::ABMultiValue::fromVariant(edited->valueForProperty(kABEmailProperty))) << "an empty list to fill";
    edited->setValueForProperty(QStringLiteral("Brown"), kABLastNameProperty);
    EXPECT_EQ(lastName(details->owner()), QStringLiteral("Baker")) << "the shown contact waits for the owner";
    details->finishEditing();
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_FALSE(details->detailsBox()->isEdited());
    EXPECT_EQ(details->detailsBox()->title(), QStringLiteral("Details"));

    EXPECT_TRUE(QTest::qWaitFor([&] { return lastName(ben) == QStringLiteral("Brown"); }, kSharingWaitMs));
    EXPECT_FALSE(platform::ABMultiValue::fromVariant(ben->valueForProperty(kABEmailProperty)).has_value()
        && platform::ABMultiValue::fromVariant(ben->valueForProperty(kABEmailProperty))->count() == 0)
        << "empty lists do not reach the owner";
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastName(clientPerson(ben)) == QStringLiteral("Brown"); }, kSharingWaitMs))
        << "the owner's change comes back";
    // Searches read the contacts as they are now.
    browser()->search(QStringLiteral("baker"));
    EXPECT_TRUE(browser()->displayedContacts().isEmpty());
    browser()->search(QStringLiteral("brown"));
    EXPECT_EQ(browser()->displayedContacts().size(), 1);
}

TEST_F(ContactSharingBrowser, AQuickEditThatCannotBeSentIsReportedAndPutBack)
{
    WABSHDetailsViewController *details = showRowInPane(2); // Cid
    ASSERT_TRUE(details);
    browsing()->quickEdit(nullptr);
    ASSERT_TRUE(details->isQuickEditing());
    details->editedOwner()->setValueForProperty(QStringLiteral("Cross"), kABLastNameProperty);
    ownerAtClient()->setSharingStatus(0); // the owner stopped sharing meanwhile
    auto told = std::make_shared<QStringList>();
    platform::Alert::setResponder([told](const platform::AlertRequest &request) {
        told->append(request.messageText);
        return platform::AlertAnswer{0, false};
    });
    details->finishEditing();
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told->isEmpty(); }, 5000));
    platform::Alert::setResponder({});
    EXPECT_EQ(lastName(details->owner()), QStringLiteral("Cole"));
    EXPECT_EQ(lastName(clientPerson(cid)), QStringLiteral("Cole"));
    // Nothing comes back within the wait to undo the edit.
    QTest::qWait(200);
    EXPECT_EQ(lastName(cid), QStringLiteral("Cole"));
}

// An owner that goes away ends the edits of its contacts unsaved: the
// pane's quick edit, and the card being edited, which closes.
TEST_F(ContactSharingBrowser, AnOwnerGoneEndsThePanesQuickEditAndClosesItsEditedCards)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    browser()->setDetailsViewDisplayed(true);
    selectRows({2}); // Cid, in a card being edited
    browsing()->edit(nullptr);
    const WCKPersonPtr carded = browser()->selectedObjects().value(0);
    ASSERT_TRUE(carded);
    ASSERT_NE(browsing()->windowController()->windowControllerForContact(carded), nullptr);
    selectRows({1}); // Ben, in the pane
    WABSHDetailsViewController *details = browser()->detailsViewController();
    browsing()->quickEdit(nullptr);
    ASSERT_TRUE(details->isQuickEditing());

    owner->peer()->stopPeer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !details->isQuickEditing(); }, kSharingWaitMs));
    EXPECT_EQ(browsing()->windowController()->windowControllerForContact(carded), nullptr);
    EXPECT_TRUE(browser()->displayedContacts().isEmpty());
    browsing()->windowController()->forceClosingAllWindows();
}

TEST_F(ContactSharingBrowser, AReadOnlyPeerRefusesEditsAndOpensReadOnlyCards)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    ownerAtClient()->setRemoteAddressBookIsEditable(false);
    browser()->setDetailsViewDisplayed(true);
    selectRows({0});
    browsing()->quickEdit(nullptr);
    EXPECT_FALSE(browser()->detailsViewController()->isQuickEditing());
    EXPECT_FALSE(browsing()->validateAction(QStringLiteral("edit:")).enabled);
    EXPECT_TRUE(browsing()->validateAction(QStringLiteral("openInSeparateWindow:")).enabled);
    browsing()->edit(nullptr);
    WABContactKeynote *card = browsing()->windowController()->windowControllerForContact(browser()->selectedObjects().first());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isReadOnly());
    browsing()->windowController()->forceClosingAllWindows();
}

TEST_F(ContactSharingBrowser, ACardOpenedForEditingEndsThePanesQuickEditFirst)
{
    WABSHDetailsViewController *details = showRowInPane(1); // Ben
    ASSERT_TRUE(details);
    browsing()->quickEdit(nullptr);
    ASSERT_TRUE(details->isQuickEditing());
    browsing()->edit(nullptr);
    EXPECT_FALSE(details->isQuickEditing()) << "one editor per contact";
    WABContactKeynote *card = browsing()->windowController()->windowControllerForContact(details->owner());
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->isReadOnly());
    // While the card edits Ben, the pane does not start a second edit.
    ASSERT_TRUE(browsing()->windowController()->editedContact(details->owner()));
    browsing()->quickEdit(nullptr);
    EXPECT_FALSE(details->isQuickEditing());
    browsing()->windowController()->forceClosingAllWindows();
}

TEST_F(ContactSharingBrowser, TheDetailsColourSentBeforeTheBrowserIsKeptForIt)
{
    // The appearance reaches the plug-in by name at start-up; the browser
    // may be made later.
    ASSERT_TRUE(QMetaObject::invokeMethod(browsing(), "setColorForDetailView", Qt::DirectConnection,
                                          Q_ARG(QColor, QColor(250, 245, 225))));
    browser()->displayView();
    ASSERT_NE(browser()->detailsViewController(), nullptr);
    WABKDetailsView *details = browser()->detailsViewController()->contactDetailsView();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->contactDetailsView()->backgroundColor(), QColor(250, 245, 225));
    ASSERT_TRUE(QMetaObject::invokeMethod(browsing(), "setColorForDetailView", Qt::DirectConnection,
                                          Q_ARG(QColor, QColor())));
    EXPECT_EQ(details->contactDetailsView()->backgroundColor(), QColor(Qt::white));
    for (const char *operation : {"setColorForTableView(QColor)", "setRowSizeForTableView(QString)",
                                  "updateDetailsViewWidth()"})
        EXPECT_GE(browsing()->metaObject()->indexOfMethod(operation), 0) << operation;
}

// The main window asks the shown source by name for the view its mouse
// moves go to: while a peer's contacts are shown, the rows of their pane.
TEST_F(ContactSharingBrowser, TheMainWindowsMouseMovesGoToThePanesRows)
{
    const auto asked = [this] {
        QObject *view = reinterpret_cast<QObject *>(1);
        EXPECT_TRUE(QMetaObject::invokeMethod(browsing(), "trackingDetailsView", Qt::DirectConnection,
                                              Q_RETURN_ARG(QObject *, view)));
        return view;
    };
    EXPECT_EQ(asked(), nullptr);
    browser()->displayView();
    WABKDetailsView *details = browser()->detailsViewController()->contactDetailsView();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(asked(), details->contactDetailsView());
}

#include "DetailsPaneTest.moc"
