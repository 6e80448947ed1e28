// The edition tabs: enterprise roles of the names page, the dates and web
// pages tabs, and how they look.

#include "EditionTabsFixture.h"
#include "platform/testmain/EventuallyChecks.h"

#include "WABKContactChat.h"
#include "WABKContactCustomFields.h"
#include "WABKContactDates.h"
#include "WABKContactMultiPhone.h"
#include "WABKContactNames.h"
#include "WABKContactURLs.h"
#include "WABKCustomLabelController.h"
#include "WABKLabelDataSource.h"
#include "WABKRelatedNames.h"
#include "WABKEditionTabArtwork.h"
#include "WABKEditionTabLogic.h"
#include "WABTableView.h"
#include "WABKEnterpriseRolesView.h"
#include "WABKMessageTableView.h"
#include "WABSourceListDelegate.h"
#include "WABSmartListDatasource.h"
#include "WTKSmartListMaker.h"
#include "WTKSmartListRowController.h"
#include "WTKTableView.h"

#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"

#include "platform/addressbook/ABLocalizedPropertyOrLabel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/HelpProvider.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/testmain/GalleryHelper.h"

#include "../../WexaContactKit/tests/WCKTestBook.h"

#include <QBuffer>
#include "WTKCalendarController.h"
#include "WTKCalendarMatrix.h"
#include "WFKCalendar.h"
#include <QComboBox>
#include <QItemSelectionModel>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QMimeData>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A contact outside the store, as the edition panel edits one.
WCKPersonPtr freeContact()
{
    static int made = 0;
    return WCKEditableCopyPerson::personWithDictionary(
        {{kABUIDProperty, QStringLiteral("edition-tab-%1:ABPerson").arg(++made)}});
}

QStringList uidsOf(const QList<WCKRecordPtr> &records)
{
    QStringList out;
    for (const auto &r : records)
        out << r->uniqueId();
    return out;
}

class EnterpriseRoles : public wcktest::SeededStore
{
protected:
    void SetUp() override
    {
        wcktest::SeededStore::SetUp();
        if (HasFatalFailure())
            return;
        // Alice is in Friends and Work (a sales role there), not in Everyone.
        workGroup = enterprises.add(group(work));
        everyoneGroup = enterprises.add(group(everyone));
        friendsGroup = enterprises.add(group(friends));
        contact = person(alice);
        ASSERT_TRUE(contact);
        workGroup->setRoleLabel(kWCKSalesRoleLabel, *contact);
        module.outline.selected = QStringLiteral("selected-group");
    }

    // The redisplay notifications posted while fn runs.
    QList<QVariantMap> redisplays(const std::function<void()> &fn)
    {
        QList<QVariantMap> posted;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(
            &context, WABKEnterpriseRoles::redisplayNotification, nullptr,
            [&](const Notification &n) {
                posted << n.userInfo;
                senders << n.sender;
            });
        fn();
        return posted;
    }

    QList<const void *> senders; // of the redisplay notifications, in order
    TestEnterpriseStore enterprises;
    TestContactsModule module;
    WCKOrganizationGroup *workGroup = nullptr, *everyoneGroup = nullptr, *friendsGroup = nullptr;
    WCKPersonPtr contact;
};

} // namespace

TEST_F(EnterpriseRoles, LoadShowsEveryGroupByNameWithMembershipAndRole)
{
    CountingDocumentDelegate delegate(true);
    WABKContactNames page;
    page.setDocumentDelegate(&delegate);
    page.loadFromContact(*contact);
    const WABKEnterpriseRoles &roles = page.roles();
    ASSERT_EQ(roles.rowCount(), 3);
    EXPECT_EQ(roles.groupName(0), "Everyone");
    EXPECT_EQ(roles.groupName(1), "Friends");
    EXPECT_EQ(roles.groupName(2), "Work");
    EXPECT_FALSE(roles.entry(0).isMember);
    EXPECT_TRUE(roles.entry(1).isMember);
    EXPECT_EQ(roles.roleTitle(1), "None");
    EXPECT_EQ(roles.roleTitle(2), WCKLocalizedPropertyOrLabel(kWCKSalesRoleLabel));
    EXPECT_FALSE(roles.roleEnabled(0));
    // The view: ticks and role pop-ups, disabled for the non-member.
    WABKEnterpriseRolesView *view = page.rolesView();
    ASSERT_NE(view->roleComboAt(0), nullptr);
    EXPECT_FALSE(view->roleComboAt(0)->isEnabled());
    EXPECT_EQ(view->roleComboAt(2)->currentText(), WCKLocalizedPropertyOrLabel(kWCKSalesRoleLabel));
    // Each group shows the picture the contacts outline gives enterprise
    // groups, not the tab's own.
    const QImage enterprise = WABSourceListDelegate::iconImage(QStringLiteral("EnterGroup16"), QColor());
    for (int row = 0; row < 3; ++row) {
        const auto icon = view->tableView()->model()->index(row, WABKEnterpriseRolesView::EnterprisesColumn)
                              .data(Qt::DecorationRole)
                              .value<QIcon>();
        EXPECT_EQ(icon.pixmap(16, 16).toImage().convertToFormat(enterprise.format()), enterprise) << row;
    }
    EXPECT_EQ(page.clientTitle(), "Alice Martin's names");
}

// The enterprise table draws its column lines; editing one of its rows
// turns the names' remove button off, as editing a name does, so a click
// meant for the groups never removes the names still selected above.
TEST_F(EnterpriseRoles, EditingAGroupRowTurnsTheNamesRemoveButtonOff)
{
    ABMutableMultiValue related;
    related.addValue(QString("Bob"), kABBrotherLabel);
    ASSERT_TRUE(contact->setValueForProperty(related.toVariant(), kABRelatedNamesProperty));
    CountingDocumentDelegate delegate(true);
    WABKContactNames page;
    page.setDocumentDelegate(&delegate);
    page.contactItemView();
    page.loadFromContact(*contact);
    WABKEnterpriseRolesView *view = page.rolesView();
    EXPECT_TRUE(view->tableView()->drawsVerticalSeparators());

    const struct
    {
        const char *what;
        std::function<void()> edit;
    } edits[] = {
        {"membership ticked", [&] { view->setMember(0, true); }},
        {"role chosen", [&] { view->chooseRoleItem(1, 2); }},
        {"custom role", [&] { view->validateCustomRole(1, QStringLiteral("Coach")); }},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.what);
        page.namesTable()->clearSelection();
        page.namesTable()->selectRow(0);
        ASSERT_TRUE(page.removeNameButton()->isEnabled());
        e.edit();
        EXPECT_FALSE(page.removeNameButton()->isEnabled());
    }
    // A new choice of names brings it back.
    page.namesTable()->clearSelection();
    page.namesTable()->selectRow(0);
    EXPECT_TRUE(page.removeNameButton()->isEnabled());
}

TEST_F(EnterpriseRoles, MembershipChangesReachTheGroupsAfterTheContact)
{
    CountingDocumentDelegate delegate(true);
    WABKContactNames page;
    page.setDocumentDelegate(&delegate);
    page.loadFromContact(*contact);
    QSignalSpy edited(&page, &WABKEditionPage::edited);
    WABKEnterpriseRolesView *view = page.rolesView();
    view->setMember(0, true);            // Everyone: ticked
    const int sales = view->roleComboAt(0)->findData(kWCKSalesRoleLabel);
    ASSERT_GT(sales, 0);
    view->chooseRoleItem(0, sales);      // ... as sales
    view->setMember(1, false);           // Friends: unticked
    EXPECT_EQ(edited.count(), 3);

    const auto posted = redisplays([&] { page.saveRolesToGroup(); });
    EXPECT_EQ(page.lastSave().result, WABKEnterpriseRoles::SaveResult::Saved);
    EXPECT_TRUE(page.lastSave().membershipChanged);
    const QStringList parents = uidsOf(person(alice)->parentGroups());
    EXPECT_TRUE(parents.contains(everyone->uniqueId()));
    EXPECT_FALSE(parents.contains(friends->uniqueId()));
    EXPECT_EQ(everyoneGroup->roleLabelForMember(*contact), kWCKSalesRoleLabel);
    EXPECT_TRUE(friendsGroup->roleLabelForMember(*contact).isEmpty());
    EXPECT_EQ(enterprises.saves, 1);
    EXPECT_EQ(delegate.saves, 1); // the contact is saved again with its groups
    EXPECT_EQ(delegate.savedContact.value<WCKPersonPtr>()->uniqueId(), alice->uniqueId());
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().value("selectedGroupNodeUid"), "selected-group");
    EXPECT_EQ(senders.value(0), &page); // the tab asks
    // The contact was not added to the store a second time.
    int copies = 0;
    for (const auto &p : store->people())
        copies += p->uniqueId() == alice->uniqueId();
    EXPECT_EQ(copies, 1);
}

TEST_F(EnterpriseRoles, RoleOnlyChangesAndNoChangesSaveTheStoreOnce)
{
    struct Case
    {
        const char *name;
        std::function<void(WABKEnterpriseRolesView *)> edit;
        QString workRole;
    };
    const QList<Case> cases{
        {"no change", [](WABKEnterpriseRolesView *) {}, kWCKSalesRoleLabel},
        {"role None", [](WABKEnterpriseRolesView *v) { v->chooseRoleItem(2, 0); }, QString()},
        {"vendor role",
         [](WABKEnterpriseRolesView *v) { v->chooseRoleItem(2, v->roleComboAt(2)->findData(kWCKVendorRoleLabel)); },
         kWCKVendorRoleLabel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        enterprises.saves = 0;
        workGroup->setRoleLabel(kWCKSalesRoleLabel, *contact);
        CountingDocumentDelegate delegate(true);
        WABKContactNames page;
        page.setDocumentDelegate(&delegate);
        page.loadFromContact(*contact);
        c.edit(page.rolesView());
        const auto posted = redisplays([&] { page.saveRolesToGroup(); });
        EXPECT_EQ(enterprises.saves, 1);
        EXPECT_EQ(delegate.saves, 0);
        EXPECT_TRUE(posted.isEmpty());
        EXPECT_EQ(workGroup->roleLabelForMember(*contact), c.workRole);
    }
}

TEST_F(EnterpriseRoles, CustomRolesAreNeverEmptyAndJoinTheGroupsMenu)
{
    CountingDocumentDelegate delegate(true);
    WABKContactNames page;
    page.setDocumentDelegate(&delegate);
    page.loadFromContact(*contact);
    WABKEnterpriseRolesView *view = page.rolesView();
    QSignalSpy sheet(view, &WABKEnterpriseRolesView::customRoleSheetRequested);
    QSignalSpy edited(&page, &WABKEditionPage::edited);
    view->chooseRoleItem(1, view->roleComboAt(1)->count() - 1); // "Custom..."
    EXPECT_EQ(sheet.count(), 1);
    EXPECT_FALSE(view->validateCustomRole(1, "   "));
    EXPECT_TRUE(view->validateCustomRole(1, "Liaison"));
    EXPECT_EQ(edited.count(), 1); // the typed role marks the window edited
    EXPECT_EQ(view->roleComboAt(1)->currentText(), "Liaison");
    // A group without entry gets one for its role.
    EXPECT_TRUE(page.roles().setCustomRole(0, "Observer"));
    EXPECT_EQ(page.roles().entry(0).role, QString("Observer"));
    EXPECT_FALSE(page.roles().entry(0).isMember);

    page.saveRolesToGroup();
    EXPECT_EQ(friendsGroup->roleLabelForMember(*contact), "Liaison");
    // The roles in use in a group are offered in its menu, by title.
    WABKContactNames again;
    again.setDocumentDelegate(&delegate);
    again.loadFromContact(*contact);
    const QStringList menu = again.roles().roleMenuLabels(1);
    EXPECT_TRUE(menu.contains("Liaison"));
    EXPECT_EQ(menu.size(), 12);
    for (int i = 1; i < menu.size(); ++i)
        EXPECT_LE(WABKeGroupCompareLocalizedRoleLabels(menu.at(i - 1), menu.at(i)), 0);
    EXPECT_LT(WABKeGroupCompareLocalizedRoleLabels(QString(), "a"), 0);
}

// The role pop-up is made anew as it opens: a role another card gave a
// member of the group since the load is offered. Choosing "Custom..." keeps
// the role shown until the sheet gives another, so a cancelled sheet loses
// nothing.
TEST_F(EnterpriseRoles, TheRolePopUpIsMadeAsItOpensAndCustomKeepsTheRole)
{
    CountingDocumentDelegate delegate(true);
    WABKContactNames page;
    page.setDocumentDelegate(&delegate);
    page.contactItemView();
    page.loadFromContact(*contact);
    QComboBox *work = page.rolesView()->roleComboAt(2);
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(work->findText("Coach"), -1);

    const WCKPersonPtr other = person(carol);
    ASSERT_TRUE(other);
    workGroup->setRoleLabel(QStringLiteral("Coach"), *other);
    work->showPopup();
    EXPECT_GT(work->findText("Coach"), 0);
    EXPECT_EQ(work->currentText(), WCKLocalizedPropertyOrLabel(kWCKSalesRoleLabel));
    work->hidePopup();

    QSignalSpy edited(&page, &WABKEditionPage::edited);
    page.rolesView()->chooseRoleItem(2, work->count() - 1); // "Custom...", the sheet is not answered
    EXPECT_EQ(page.roles().entry(2).role, kWCKSalesRoleLabel);
    EXPECT_EQ(work->currentText(), WCKLocalizedPropertyOrLabel(kWCKSalesRoleLabel));
    EXPECT_EQ(edited.count(), 0);
}

namespace {

QStringList g_rolesLog;
// The text of a logged line, after its date, program and thread.
void keepRolesLogLine(const QString &line) { g_rolesLog << line.mid(line.indexOf(QLatin1String("] ")) + 2); }

} // namespace

TEST_F(EnterpriseRoles, WithoutRolesOrWithoutTheRecordNothingIsWritten)
{
    // The sharing plug-in's delegate allows no roles.
    CountingDocumentDelegate sharing(false);
    WABKContactNames shared;
    shared.setDocumentDelegate(&sharing);
    shared.loadFromContact(*contact);
    EXPECT_EQ(shared.roles().rowCount(), 0);
    EXPECT_EQ(shared.rolesView()->tableView()->model()->rowCount(), 0);
    shared.saveRolesToGroup();
    EXPECT_EQ(shared.lastSave().result, WABKEnterpriseRoles::SaveResult::NotAllowed);
    EXPECT_EQ(enterprises.saves, 0);

    // A contact the store does not know: reported by the tab with the
    // contact's id, nothing written.
    CountingDocumentDelegate delegate(true);
    auto stranger = freeContact();
    WABKContactNames page;
    page.setDocumentDelegate(&delegate);
    page.loadFromContact(*stranger);
    page.rolesView()->setMember(1, true);
    g_rolesLog.clear();
    platform::setLogSink(&keepRolesLogLine);
    page.saveRolesToGroup();
    platform::setLogSink(nullptr);
    EXPECT_EQ(page.lastSave().result, WABKEnterpriseRoles::SaveResult::MissingRecord);
    EXPECT_EQ(g_rolesLog, QStringList{QStringLiteral("WABKContactNames,saveRolesToGroup the real WCKPerson (UID:%1) "
                                                     "can't be found in local addressbook")
                                          .arg(stranger->uniqueId())});
    EXPECT_EQ(enterprises.saves, 0);
    EXPECT_EQ(delegate.saves, 0);
}

TEST_F(EnterpriseRoles, RelatedNamesShowThePrimaryFirstThenByName)
{
    ABMutableMultiValue related;
    related.addValue(QString("Bob"), kABBrotherLabel);
    const QString zoe = related.addValue(QString("Zoe"), kABSisterLabel);
    related.addValue(QString("anna"), kABFriendLabel);
    related.setPrimaryIdentifier(zoe);
    ASSERT_TRUE(contact->setValueForProperty(related.toVariant(), kABRelatedNamesProperty));
    WABKContactNames page;
    page.contactItemView();
    page.loadFromContact(*contact);
    QStringList shown;
    for (const auto &row : page.names().rows())
        shown << row.name;
    EXPECT_EQ(shown, (QStringList{"Zoe", "anna", "Bob"}));
    EXPECT_EQ(page.names().primaryIndex(), 0);
    EXPECT_EQ(page.namesTable()->rowCount(), 3);
    // Choosing "Custom..." is a change of the row, and so is the label the
    // sheet then gives it: each marks the window edited.
    // Like any choice in the pop-up it brings back the remove button that
    // an edit of the enterprise groups turned off.
    page.namesTable()->selectRow(1);
    Q_EMIT page.rolesView()->edited();
    ASSERT_FALSE(page.removeNameButton()->isEnabled());
    QSignalSpy edited(&page, &WABKEditionPage::edited);
    WABKCustomLabelController::setResponder([] { return std::pair<QString, bool>("Godmother", false); });
    page.chooseLabel(1, int(page.names().labels().size()) + 1);
    WABKCustomLabelController::setResponder({});
    EXPECT_EQ(edited.count(), 2);
    EXPECT_TRUE(page.removeNameButton()->isEnabled());
    EXPECT_EQ(page.names().rows().at(1).label, "Godmother");
    page.saveToContact(*contact);
    const auto saved = ABMultiValue::fromVariant(contact->valueForProperty(kABRelatedNamesProperty));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->valueAtIndex(0), "Zoe");
    EXPECT_EQ(saved->valueAtIndex(2), "Bob");
    EXPECT_EQ(saved->indexForIdentifier(saved->primaryIdentifier()), 0);
    // Removing the row above keeps the mark on its name.
    page.namesTable()->selectRow(1);
    page.removeSelectedNames();
    EXPECT_EQ(page.names().primaryIndex(), 0);
}

TEST_F(EnterpriseRoles, DroppedContactsBecomeRowsFromKnownSourcesOnly)
{
    auto mime = [](const QString &type, const QByteArray &bytes) {
        auto data = std::make_unique<QMimeData>();
        WABKRelatedNames::dropMimeTypes(); // registers the types
        data->setData(platform::mimeTypeForPasteboardType(type), bytes);
        return data;
    };
    WABKContactNames page;
    page.contactItemView();
    page.loadFromContact(*contact);
    QSignalSpy edited(&page, &WABKEditionPage::edited);

    module.dragged = {person(bob), person(carol)};
    EXPECT_TRUE(page.dropMimeData(mime("WABUIDPerson", "WABAddressBookController").get()));
    ASSERT_EQ(page.names().rows().size(), 2);
    EXPECT_EQ(page.names().rows().at(0), (WABKRelatedNameRow{person(bob)->displayFullName(), kABFriendLabel}));
    EXPECT_EQ(page.names().linkOfRow(1), carol->uniqueId());
    EXPECT_TRUE(page.names().hint().contains("Dragged contacts will be linked back too when saved."));
    // The sharing plug-in not loaded: nothing answers, and the drop is refused.
    EXPECT_FALSE(page.dropMimeData(mime("WABRDVUIDPerson", "WABRDVController").get()));
    ASSERT_EQ(page.names().rows().size(), 2);
    // The sharing source answers ids: known ones become rows.
    TestSharingSource sharing;
    sharing.dragged = {dave->uniqueId(), "no-such-id"};
    EXPECT_TRUE(page.dropMimeData(mime("WABRDVUIDPerson", "WABRDVController").get()));
    ASSERT_EQ(page.names().rows().size(), 3);
    EXPECT_EQ(page.names().rows().last().name, person(dave)->displayFullName());
    page.names().remove({2});
    // Another class name, or the sharing type naming the contact list: refused.
    EXPECT_FALSE(page.dropMimeData(mime("WABUIDPerson", "QCoreApplication").get()));
    EXPECT_FALSE(page.dropMimeData(mime("WABRDVUIDPerson", "WABAddressBookController").get()));
    // A list of ids: unknown ones skipped; one that is all unknown changes nothing.
    const QVariantList ids{dave->uniqueId(), "no-such-id"};
    EXPECT_TRUE(page.dropMimeData(mime("ABPeopleUIDsPboardType", PropertyList::write(ids, PlistFormat::Xml)).get()));
    const QString daveName = person(dave)->displayFullName();
    EXPECT_EQ(page.names().rows().last().name, daveName);
    EXPECT_TRUE(page.names().hint().contains(daveName + " will be linked back too when saved."));
    // One whose ids are all unknown is taken, adds nothing and shows the
    // invitation to drop again.
    const qsizetype before = page.names().rows().size();
    EXPECT_TRUE(page.dropMimeData(
        mime("ABPeopleUIDsPboardType", PropertyList::write(QVariantList{"no-such-id"}, PlistFormat::Xml)).get()));
    EXPECT_EQ(page.names().rows().size(), before);
    EXPECT_EQ(page.names().hint(), "Drag and drop contacts to automatically back link them.");
    EXPECT_EQ(page.hintLabel()->text(), page.names().hint());
    // A vCard of a company: its name, as assistant.
    EXPECT_TRUE(page.dropMimeData(mime("Apple VCard pasteboard type",
                                       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Norvale\r\nORG:Norvale;\r\n"
                                       "X-ABShowAs:COMPANY\r\nEND:VCARD\r\n")
                                      .get()));
    EXPECT_EQ(page.names().rows().last(), (WABKRelatedNameRow{"Norvale", kABAssistantLabel}));
    EXPECT_EQ(edited.count(), 5); // the five accepted drops
}

TEST_F(EnterpriseRoles, BackLinksAreWrittenOnceAndNotForRenamedOrRemovedRows)
{
    WABKContactNames page;
    page.contactItemView();
    page.loadFromContact(*contact);
    WABKRelatedNames &names = page.names();
    names.dropContacts({person(bob), person(carol), person(dave)});
    ASSERT_EQ(names.rows().size(), 3);
    names.setName(1, "Caroline");       // renamed after the drop
    names.remove({2});                  // Dave removed
    page.saveToContact(*contact);
    page.saveToContact(*contact);       // twice: still one back link
    auto relatedOf = [&](const ABPersonPtr &p) {
        const auto mv = ABMultiValue::fromVariant(person(p)->valueForProperty(kABRelatedNamesProperty));
        QStringList out;
        for (int i = 0; mv && i < mv->count(); ++i)
            out << mv->valueAtIndex(i).toString() + "/" + mv->labelAtIndex(i);
        return out;
    };
    EXPECT_EQ(relatedOf(bob), QStringList{contact->displayFullName() + "/" + kWCKNotDefinedYetLabel});
    EXPECT_TRUE(relatedOf(carol).isEmpty());
    EXPECT_TRUE(relatedOf(dave).isEmpty());
}

TEST_F(EnterpriseRoles, TheContextMenuListsMatchingContacts)
{
    ABMutableMultiValue related;
    related.addValue(QString("Carol Durand"), kABFriendLabel);
    related.addValue(QString("Nobody Here"), kABFriendLabel);
    ASSERT_TRUE(contact->setValueForProperty(related.toVariant(), kABRelatedNamesProperty));
    WABKContactNames page;
    page.contactItemView();
    page.loadFromContact(*contact);
    const int carolRow = page.names().rows().at(0).name == "Carol Durand" ? 0 : 1;
    page.namesTable()->selectRow(carolRow);
    QMenu *menu = page.contextMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_TRUE(menu->actions().first()->text().contains("Carol"));
    // Without a picture the item shows the generic person at 24 x 24 points.
    const QImage generic = menu->actions().first()->icon().pixmap(24, 24).toImage();
    EXPECT_EQ(generic.size(), QSize(24, 24));
    EXPECT_EQ(generic.pixelColor(12, 12), wabkEditionTabImage("person", 24).pixelColor(12, 12));
    // With one, her own picture fitted into the same square.
    QImage photo(60, 60, QImage::Format_RGB32);
    photo.fill(QColor(200, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    ASSERT_TRUE(person(carol)->setImageData(png));
    menu = page.contextMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    const QImage own = menu->actions().first()->icon().pixmap(24, 24).toImage();
    EXPECT_EQ(own.pixelColor(12, 12), QColor(200, 30, 30));
    EXPECT_EQ(wabkContactMenuImage(png).size(), QSize(24, 24));
    EXPECT_EQ(wabkContactMenuImage("not a picture").pixelColor(12, 12), generic.pixelColor(12, 12));
    // Each selected name lists what it matches, even a contact another
    // selected name matches too.
    page.names().setName(1 - carolRow, "Carol");
    page.namesTable()->selectAll();
    menu = page.contextMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), menu->actions().at(1)->text());
    page.names().setName(1 - carolRow, "Nobody Here");
    page.namesTable()->clearSelection();
    page.namesTable()->selectRow(1 - carolRow);
    menu = page.contextMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), "No contact found");
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    // The items follow the rows, whatever order the rows were selected in.
    const QString carolName = person(carol)->displayFullName(), daveName = person(dave)->displayFullName();
    page.names().setName(0, carolName);
    page.names().setName(1, daveName);
    QTableWidget *table = page.namesTable();
    page.contactItemView()->resize(400, 400);
    page.contactItemView()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.contactItemView()));
    table->clearSelection();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 1)).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualRect(table->model()->index(0, 1)).center());
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 2);
    menu = page.contextMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions().at(0)->text().contains(carolName)) << menu->actions().at(0)->text().toStdString();
    EXPECT_TRUE(menu->actions().at(1)->text().contains(daveName)) << menu->actions().at(1)->text().toStdString();
}

namespace {

class EditionTabs : public wcktest::SeededStore
{
protected:
    WCKPersonPtr withDates()
    {
        auto p = freeContact();
        ABMutableMultiValue dates;
        dates.addValue(QDateTime(QDate(2001, 5, 1), QTime(12, 0)), QStringLiteral("Met"));
        const QString primary = dates.addValue(QDateTime(QDate(2010, 6, 20), QTime(12, 0)), kABAnniversaryLabel);
        dates.addValue(QDateTime(QDate(2015, 9, 3), QTime(12, 0)), QStringLiteral("Moved"));
        dates.setPrimaryIdentifier(primary);
        p->setValueForProperty(dates.toVariant(), kABOtherDatesProperty);
        return p;
    }
};

} // namespace

TEST_F(EditionTabs, DatesArePickedInTheCalendarAndEveryPickIsAnEdit)
{
    auto contact = withDates();
    WABKContactDates page;
    QSignalSpy edited(&page, &WABKEditionPage::edited);
    page.contactItemView();
    page.loadFromContact(*contact);
    EXPECT_EQ(page.clientTitle(), "Somebody's dates");
    WABKDatesEditor *editor = page.editor();
    ASSERT_EQ(editor->rowCount(), 3);
    WTKCalendarMatrix *days = editor->calendar()->dayNumbersMatrix();
    EXPECT_FALSE(days->isEnabled());
    editor->tableView()->selectRow(1);
    EXPECT_TRUE(days->isEnabled());
    EXPECT_EQ(editor->calendar()->calendarDate().toTimeZone(WFKCalendar::defaultTimeZone()).date(), QDate(2010, 6, 20));
    EXPECT_EQ(edited.count(), 0); // showing a date is no change
    // A click on the 25th of the month shown, then the next month's arrow.
    const int tag = int(days->monthRange().location) + 24;
    QTest::mouseClick(days, Qt::LeftButton, {}, days->cellFrame(tag).center());
    EXPECT_EVENTUALLY_WITH_TIMEOUT(editor->dateAtRow(1) == QDate(2010, 6, 25), 2000);
    EXPECT_EQ(edited.count(), 1);
    editor->calendar()->nextMonthActivated();
    EXPECT_EQ(editor->dateAtRow(1), QDate(2010, 7, 25));
    editor->pickDate(QDate(2011, 7, 21));
    EXPECT_EQ(edited.count(), 3);
    EXPECT_EQ(editor->dateAtRow(1), QDate(2011, 7, 21));
    // A new label keeps the row selected: the calendar still picks its date.
    editor->chooseLabelItem(1, int(editor->labelTitles().indexOf("Met")));
    EXPECT_EQ(editor->tableView()->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(editor->removeButton()->isEnabled());
    editor->pickDate(QDate(2011, 7, 22));
    EXPECT_EQ(editor->dateAtRow(1), QDate(2011, 7, 22));
    EXPECT_EQ(edited.count(), 5);
    // Removing a row above the primary keeps the mark on its date.
    editor->tableView()->selectRow(0);
    editor->remove();
    EXPECT_EQ(edited.count(), 6);
    page.saveToContact(*contact);
    const auto saved = ABMultiValue::fromVariant(contact->valueForProperty(kABOtherDatesProperty));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->count(), 2);
    EXPECT_EQ(saved->valueAtIndex(saved->indexForIdentifier(saved->primaryIdentifier())).toDateTime().date(),
              QDate(2011, 7, 22));
    // Dates are never typed.
    EXPECT_FALSE(editor->commitText(0, "tomorrow"));
}

// A label typed for a date is the user's own, even the anniversary's title,
// and applies at once (no pulse); the dates take no Edit menu command and
// tell no other editor; a dragged vCard is taken and changes nothing.
TEST_F(EditionTabs, DatesKeepTypedLabelsAsTypedAndHaveNoPasteboard)
{
    auto contact = withDates();
    WABKContactDates page;
    page.contactItemView();
    page.loadFromContact(*contact);
    WABKDatesEditor *editor = page.editor();
    QSignalSpy pulses(editor, &WABKLabelledListEditor::rowPulseStarted);
    int posted = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, QString(), nullptr,
                                                    [&](const Notification &n) {
                                                        if (n.name.contains(QStringLiteral("Date")))
                                                            ++posted;
                                                    });
    editor->validateCustomLabel(0, ABLocalizedPropertyOrLabel(kABAnniversaryLabel), false);
    EXPECT_EQ(editor->labelAtRow(0), ABLocalizedPropertyOrLabel(kABAnniversaryLabel));
    EXPECT_NE(editor->labelAtRow(0), kABAnniversaryLabel);
    editor->validateCustomLabel(1, QStringLiteral("Met"), false);
    EXPECT_EQ(editor->labelAtRow(1), QStringLiteral("Met"));
    QCoreApplication::processEvents();
    EXPECT_EQ(pulses.count(), 0);
    EXPECT_EQ(posted, 0);

    for (const char *command : {"copy:", "cut:", "paste:", "delete:"})
        EXPECT_FALSE(editor->answersCommand(command)) << command;
    EXPECT_TRUE(editor->answersCommand("selectAll:"));
    WABKContactMultiPhone phones;
    EXPECT_TRUE(phones.answersCommand("copy:"));

    // Adding selects today's date, which can be removed at once.
    editor->add();
    EXPECT_EQ(editor->dateAtRow(editor->rowCount() - 1), QDate::currentDate());
    EXPECT_TRUE(editor->removeButton()->isEnabled());

    QMimeData vCard;
    vCard.setData(QStringLiteral("text/vcard"), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:X\r\nEND:VCARD\r\n");
    const int rows = editor->rowCount();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &vCard, Qt::LeftButton, {});
    QCoreApplication::sendEvent(editor->tableView()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &vCard, Qt::LeftButton, {});
    QCoreApplication::sendEvent(editor->tableView()->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(editor->rowCount(), rows);
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(editor->tableView()->viewport(), &other);
    EXPECT_FALSE(other.isAccepted());
}

// A label chosen for a date is stored as the contact had it, a built-in one
// in its own form; the remove button is off while the label pop-up is open
// and back with the choice; removing the primary date leaves none, and a
// date added then is not made primary.
TEST_F(EditionTabs, DatesKeepChosenLabelsAndRemovingThePrimaryLeavesNone)
{
    auto contact = withDates();
    {
        auto dates = ABMultiValue::fromVariant(contact->valueForProperty(kABOtherDatesProperty))->mutableCopy();
        dates.addValue(QDateTime(QDate(2020, 2, 2), QTime(12, 0)), kABOtherLabel);
        contact->setValueForProperty(dates.toVariant(), kABOtherDatesProperty);
    }
    WABKContactDates page;
    page.contactItemView();
    page.loadFromContact(*contact);
    WABKDatesEditor *editor = page.editor();
    ASSERT_EQ(editor->rowCount(), 4);
    const int other = int(editor->labelTitles().indexOf(ABLocalizedPropertyOrLabel(kABOtherLabel)));
    ASSERT_GE(other, 0) << editor->labelTitles().join(u'|').toStdString();
    editor->chooseLabelItem(0, other);
    EXPECT_EQ(editor->labelAtRow(0), kABOtherLabel);
    editor->chooseLabelItem(3, int(editor->labelTitles().indexOf(QStringLiteral("Met"))));
    EXPECT_EQ(editor->labelAtRow(3), QStringLiteral("Met"));

    QWidget *view = page.contactItemView();
    view->resize(600, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    editor->tableView()->selectRow(3);
    ASSERT_TRUE(editor->removeButton()->isEnabled());
    editor->tableView()->edit(editor->tableView()->model()->index(3, 0));
    EXPECT_EVENTUALLY(!editor->removeButton()->isEnabled());
    editor->chooseLabelItem(3, 0);
    EXPECT_TRUE(editor->removeButton()->isEnabled());
    EXPECT_EQ(editor->labelAtRow(3), kABAnniversaryLabel);

    // Rows 1 (the primary) and 2 go: no other date takes the mark.
    editor->tableView()->clearSelection();
    editor->tableView()->selectionModel()->select(editor->tableView()->model()->index(1, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    editor->tableView()->selectionModel()->select(editor->tableView()->model()->index(2, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    editor->remove();
    ASSERT_EQ(editor->rowCount(), 2);
    EXPECT_EQ(editor->primaryFilteredIndex(), -1);
    // Nor does a date added then become the primary one.
    editor->add();
    ASSERT_EQ(editor->rowCount(), 3);
    EXPECT_EQ(editor->primaryFilteredIndex(), -1);
    page.saveToContact(*contact);
    const auto saved = ABMultiValue::fromVariant(contact->valueForProperty(kABOtherDatesProperty));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->count(), 3);
    EXPECT_TRUE(saved->primaryIdentifier().isEmpty());
    EXPECT_EQ(saved->labels(), (QStringList{kABOtherLabel, kABAnniversaryLabel, kABAnniversaryLabel}));
}

// The dates offer each label once, by the label itself: a label of the
// user's own that reads like the anniversary's title gets an item of its
// own, and each item stores its own label.
TEST_F(EditionTabs, DatesOfferEachLabelEvenWhenTitlesReadAlike)
{
    class Recorded : public WABKLabelDataSource
    {
    public:
        QStringList labelsForProperty(const QString &) const override { return {"Met", "Trip"}; }
        void addLabel(const QString &, const QString &) override {}
    } recorded;
    auto contact = withDates(); // Met, the anniversary (primary), Moved
    WABKContactDates page;
    page.setLabelDataSource(&recorded);
    page.contactItemView();
    page.loadFromContact(*contact);
    WABKDatesEditor *editor = page.editor();
    const QString anniversary = ABLocalizedPropertyOrLabel(kABAnniversaryLabel);
    EXPECT_EQ(editor->labelTitles(), (QStringList{anniversary, "Met", "Moved", "Trip"}));

    editor->validateCustomLabel(0, anniversary, false);
    EXPECT_EQ(editor->labelTitles(), (QStringList{anniversary, "Met", "Moved", "Trip", anniversary}));
    EXPECT_EQ(editor->popupItems().count(anniversary), 2);
    // Typed again, the same label is not offered twice.
    editor->validateCustomLabel(2, anniversary, false);
    EXPECT_EQ(editor->labelTitles().size(), 5);

    editor->chooseLabelItem(0, 0); // the built-in anniversary
    EXPECT_EQ(editor->labelAtRow(0), kABAnniversaryLabel);
    editor->chooseLabelItem(1, 4); // the user's own
    EXPECT_EQ(editor->labelAtRow(1), anniversary);
    page.saveToContact(*contact);
    const auto saved = ABMultiValue::fromVariant(contact->valueForProperty(kABOtherDatesProperty));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->labels(), (QStringList{kABAnniversaryLabel, anniversary, anniversary}));

    // Loaded again, the two labels that read alike keep one item each.
    WABKContactDates again;
    again.contactItemView();
    again.loadFromContact(*contact);
    EXPECT_EQ(again.editor()->labelTitles(), (QStringList{anniversary, anniversary}));
}

TEST_F(EditionTabs, TitlesComeFromTheNames)
{
    struct Case
    {
        const char *first, *last, *expected;
    };
    for (const Case &c : {Case{"Ann", "", "Ann's x"}, Case{"", "Berg", "Berg's x"}, Case{"Ann", "Berg", "Ann Berg's x"},
                          Case{"", "", "Somebody's x"}}) {
        auto p = freeContact();
        if (*c.first)
            p->setValueForProperty(QString(c.first), kABFirstNameProperty);
        if (*c.last)
            p->setValueForProperty(QString(c.last), kABLastNameProperty);
        EXPECT_EQ(wabkEditionTabTitle(*p, "%1's x"), c.expected);
        // The strings table's own form of the format.
        EXPECT_EQ(wabkEditionTabTitle(*p, "%@'s x"), c.expected);
    }
    // A name that reads like a format is put in as it is.
    auto odd = freeContact();
    odd->setValueForProperty(QString("%@ %1"), kABFirstNameProperty);
    EXPECT_EQ(wabkEditionTabTitle(*odd, "%@'s x"), "%@ %1's x");
}

TEST_F(EditionTabs, TheLegacyHomePageMovesIntoTheListAndDropsSkipFiles)
{
    auto contact = freeContact();
    contact->setValueForProperty(QString("www.legacy.example"), kABHomePageProperty);
    WABKContactURLs page;
    QSignalSpy edited(&page, &WABKEditionPage::edited);
    page.contactItemView();
    page.loadFromContact(*contact);
    WABKURLsEditor *editor = page.editor();
    ASSERT_EQ(editor->rowCount(), 1);
    EXPECT_EQ(editor->textAtRow(0), "www.legacy.example");
    EXPECT_EQ(editor->labelAtRow(0), kABHomePageLabel);

    EXPECT_FALSE(editor->dropLinks({QUrl("file:///etc/passwd"), QUrl()}));
    EXPECT_EQ(edited.count(), 0);
    EXPECT_TRUE(editor->dropLinks({QUrl("file:///tmp/x"), QUrl("https://dropped.example/")}));
    EXPECT_EQ(edited.count(), 1);
    ASSERT_EQ(editor->rowCount(), 2);
    EXPECT_EQ(editor->textAtRow(1), "https://dropped.example/");

    page.saveToContact(*contact);
    EXPECT_FALSE(contact->valueForProperty(kABHomePageProperty).isValid());
    const auto saved = ABMultiValue::fromVariant(contact->valueForProperty(kABURLsProperty));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->count(), 2);
    EXPECT_EQ(saved->valueAtIndex(saved->indexForIdentifier(saved->primaryIdentifier())), "www.legacy.example");
}

// A legacy home page is shown only when the contact has no web addresses;
// saving removes it in every case; a tab that never loaded a contact
// writes nothing, not even that removal.
TEST_F(EditionTabs, TheLegacyHomePageShowsOnlyWithoutWebAddresses)
{
    const QString legacy = QStringLiteral("www.legacy.example");
    const QString listed = QStringLiteral("https://listed.example/");
    struct Case
    {
        const char *name;
        bool withList, load;
        QStringList shown, saved;
        bool legacyKept;
    };
    const QList<Case> cases{
        {"home page only", false, true, {legacy}, {legacy}, false},
        {"home page and a list", true, true, {listed}, {listed}, false},
        {"never loaded", true, false, {}, {listed}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto contact = freeContact();
        contact->setValueForProperty(legacy, kABHomePageProperty);
        if (c.withList) {
            ABMutableMultiValue pages;
            pages.addValue(listed, kABWorkLabel);
            contact->setValueForProperty(pages.toVariant(), kABURLsProperty);
        }
        WABKContactURLs page;
        page.contactItemView();
        if (c.load)
            page.loadFromContact(*contact);
        QStringList shown;
        for (int row = 0; row < page.editor()->rowCount(); ++row)
            shown << page.editor()->textAtRow(row);
        EXPECT_EQ(shown, c.shown);
        page.saveToContact(*contact);
        const auto saved = ABMultiValue::fromVariant(contact->valueForProperty(kABURLsProperty));
        ASSERT_TRUE(saved);
        QStringList values;
        for (const QVariant &v : saved->values())
            values << v.toString();
        EXPECT_EQ(values, c.saved);
        EXPECT_EQ(contact->valueForProperty(kABHomePageProperty).isValid(), c.legacyKept);
    }
}

// The web pages of a contact without any: the first one added is the
// primary one; a typed label is kept as typed and shows at once; typing in
// a cell is already a change; no Edit menu copy; links drop between rows
// only. The custom fields make no title and keep typed names too.
TEST_F(EditionTabs, WebPagesMakeTheirFirstRowPrimaryAndKeepTypedLabels)
{
    auto contact = freeContact();
    WABKContactURLs page;
    QSignalSpy edited(&page, &WABKEditionPage::edited);
    page.contactItemView()->resize(400, 300);
    page.contactItemView()->show();
    page.loadFromContact(*contact);
    WABKURLsEditor *editor = page.editor();
    EXPECT_EQ(editor->addButton()->toolTip(), "Add an URL");
    EXPECT_EQ(editor->removeButton()->toolTip(), "Remove an URL");
    editor->add();
    QCoreApplication::processEvents();
    ASSERT_EQ(editor->rowCount(), 1);
    EXPECT_EQ(editor->primaryFilteredIndex(), 0);
    editor->tableView()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    editor->add();
    EXPECT_EQ(editor->primaryFilteredIndex(), 0) << "only the first row is made primary";

    QSignalSpy pulses(editor, &WABKLabelledListEditor::rowPulseStarted);
    editor->validateCustomLabel(1, ABLocalizedPropertyOrLabel(kABWorkLabel), false);
    EXPECT_EQ(editor->labelAtRow(1), ABLocalizedPropertyOrLabel(kABWorkLabel));
    EXPECT_NE(editor->labelAtRow(1), kABWorkLabel);
    QCoreApplication::processEvents();
    EXPECT_EQ(pulses.count(), 0);
    EXPECT_FALSE(editor->answersCommand("copy:"));

    // Typing begins: a change already.
    edited.clear();
    editor->tableView()->edit(editor->tableView()->model()->index(0, 1));
    QCoreApplication::processEvents();
    EXPECT_GE(edited.count(), 1);

    const QRect first = editor->tableView()->visualRect(editor->tableView()->model()->index(0, 1));
    EXPECT_FALSE(editor->isDropBetweenRows(first.center()));
    EXPECT_TRUE(editor->isDropBetweenRows(QPoint(first.center().x(), first.top() + 1)));

    // Disabled, nothing can be added or removed; emptied, no row is left.
    page.setEnabled(false);
    EXPECT_FALSE(editor->addButton()->isEnabled());
    EXPECT_FALSE(editor->removeButton()->isEnabled());
    EXPECT_FALSE(editor->tableView()->isEnabled());
    page.setEnabled(true);
    EXPECT_TRUE(editor->removeButton()->isEnabled());
    page.cleanInterface();
    EXPECT_EQ(editor->rowCount(), 0);
    page.setEnabled(true);
    EXPECT_FALSE(editor->removeButton()->isEnabled()) << "no row to remove";
    page.saveToContact(*contact);
    EXPECT_FALSE(contact->valueForProperty(kABURLsProperty).isValid());

    // Emptied straight after loading a contact without addresses, the tab
    // has no primary row: neither a row added next nor dropped links are
    // made primary, and the saved list has none.
    WABKContactURLs emptied;
    emptied.contactItemView();
    emptied.loadFromContact(*contact);
    emptied.cleanInterface();
    emptied.editor()->add();
    QCoreApplication::processEvents();
    ASSERT_EQ(emptied.editor()->rowCount(), 1);
    EXPECT_EQ(emptied.editor()->primaryFilteredIndex(), -1);
    EXPECT_TRUE(emptied.editor()->dropLinks({QUrl("https://dropped.example/")}));
    ASSERT_EQ(emptied.editor()->rowCount(), 2);
    EXPECT_EQ(emptied.editor()->primaryFilteredIndex(), -1);
    emptied.saveToContact(*contact);
    const auto unmarked = ABMultiValue::fromVariant(contact->valueForProperty(kABURLsProperty));
    ASSERT_TRUE(unmarked);
    EXPECT_EQ(unmarked->count(), 2);
    EXPECT_TRUE(unmarked->primaryIdentifier().isEmpty());
    contact->removeValueForProperty(kABURLsProperty);

    WABKContactCustomFields fields;
    fields.contactItemView();
    contact->setValueForProperty(QString("Ada"), kABFirstNameProperty);
    fields.loadFromContact(*contact);
    EXPECT_TRUE(fields.clientTitle().isEmpty());
    EXPECT_EQ(fields.listEditor()->addButton()->toolTip(), "Add a Custom Value");
}

// While a cell of the web pages or the custom fields is being edited, its
// row cannot be removed; a committed text or label choice gives the remove
// button back.
TEST_F(EditionTabs, TheRemoveButtonWaitsForTheCellEdit)
{
    WABKContactURLs urls;
    WABKContactCustomFields customs;
    for (WABKListEditionPage *page : {static_cast<WABKListEditionPage *>(&urls), static_cast<WABKListEditionPage *>(&customs)}) {
        SCOPED_TRACE(page->metaObject()->className());
        auto contact = freeContact();
        ABMutableMultiValue values;
        values.addValue(QString("first"), QString("pet"));
        values.addValue(QString("second"), QString("pet"));
        contact->setValueForProperty(values.toVariant(), page->listEditor()->family().property);
        QWidget *view = page->contactItemView();
        view->resize(420, 200);
        view->show();
        page->loadFromContact(*contact);
        WABKLabelledListEditor *editor = page->listEditor();
        WTKTableView *table = editor->tableView();
        QPushButton *remove = editor->removeButton();
        table->setFocus();
        table->selectRow(0);
        ASSERT_TRUE(remove->isEnabled());

        table->edit(table->model()->index(0, 1));
        QCoreApplication::processEvents();
        EXPECT_FALSE(remove->isEnabled()) << "text cell";
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClicks(field, "third");
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EVENTUALLY(remove->isEnabled());
        EXPECT_EQ(editor->textAtRow(0), "third");

        table->edit(table->model()->index(0, 0));
        QCoreApplication::processEvents();
        EXPECT_FALSE(remove->isEnabled()) << "label pop-up";
        auto *popUp = qobject_cast<QComboBox *>(QApplication::focusWidget());
        ASSERT_NE(popUp, nullptr);
        Q_EMIT popUp->activated(0);
        EXPECT_EVENTUALLY(remove->isEnabled());
        view->hide();
    }
}

namespace {

QVariant accounts(std::initializer_list<std::pair<QString, QString>> entries, int primary = -1)
{
    ABMutableMultiValue mv;
    int i = 0;
    for (const auto &[label, value] : entries) {
        const QString id = mv.addValue(value, label);
        if (i++ == primary)
            mv.setPrimaryIdentifier(id);
    }
    return mv.toVariant();
}

QStringList labelsOf(const WCKRecord &contact, const QString &property)
{
    const auto mv = ABMultiValue::fromVariant(contact.valueForProperty(property));
    return mv ? mv->labels() : QStringList();
}

// "value/label" of every entry, sorted: what a save must keep whatever the order.
QStringList entriesOf(const WCKRecord &contact, const QString &property)
{
    const auto mv = ABMultiValue::fromVariant(contact.valueForProperty(property));
    QStringList out;
    for (int i = 0; mv && i < mv->count(); ++i)
        out << mv->valueAtIndex(i).toString() + "/" + mv->labelAtIndex(i);
    out.sort();
    return out;
}

} // namespace

TEST_F(EditionTabs, ChatMergesSixServicesAndKeepsLabelsItDidNotChange)
{
    const QString workTitle = WCKLocalizedPropertyOrLabel(kABWorkLabel);
    auto contact = freeContact();
    contact->setValueForProperty(accounts({{kABHomeLabel, "icq2"}, {kABWorkLabel, "icq1"}}, 1), kABICQInstantProperty);
    // A label of the user's own that reads like the work title.
    contact->setValueForProperty(accounts({{kABAIMWorkLabel, "aim"}, {workTitle, "aim-own"}}), kABAIMInstantProperty);
    contact->setValueForProperty(accounts({{kABOtherLabel, "msn"}}), kABMSNInstantProperty);
    contact->setValueForProperty(accounts({{"Gaming", "yahoo"}}), kABYahooInstantProperty);
    contact->setValueForProperty(accounts({{kABHomeLabel, "jabber"}}), kABJabberInstantProperty);
    contact->setValueForProperty(accounts({{kABWorkLabel, "skype"}}), kWCKIMSkypeProperty);
    WABKContactChat page;
    page.contactItemView();
    page.loadFromContact(*contact);
    QStringList shown;
    for (const WABKChatRow &r : page.rows().rows())
        shown << r.account;
    EXPECT_EQ(shown, (QStringList{"aim", "aim-own", "icq1", "icq2", "jabber", "msn", "yahoo", "skype"}));
    EXPECT_TRUE(page.rows().titles().contains("Gaming"));
    EXPECT_EQ(page.table()->rowCount(), 8);

    auto saved = freeContact();
    page.saveToContact(*saved);
    for (const QString &service : WABKChatRows::services()) {
        SCOPED_TRACE(service.toStdString());
        EXPECT_EQ(entriesOf(*saved, service), entriesOf(*contact, service));
    }
    const auto icq = ABMultiValue::fromVariant(saved->valueForProperty(kABICQInstantProperty));
    ASSERT_TRUE(icq);
    EXPECT_EQ(icq->valueAtIndex(icq->indexForIdentifier(icq->primaryIdentifier())), "icq1");
}

TEST_F(EditionTabs, ChatEditsServicesPrimariesAndNames)
{
    auto contact = freeContact();
    contact->setValueForProperty(accounts({{kABHomeLabel, "a1"}, {kABWorkLabel, "a2"}}, 0), kABICQInstantProperty);
    contact->setValueForProperty(accounts({{kABHomeLabel, "m1"}}), kABMSNInstantProperty);
    WABKContactChat page;
    QSignalSpy edited(&page, &WABKEditionPage::edited);
    page.contactItemView();
    page.loadFromContact(*contact);
    WABKChatRows &rows = page.rows();
    auto rowOf = [&](const QString &account) {
        for (int i = 0; i < rows.rows().size(); ++i)
            if (rows.rows().at(i).account == account)
                return i;
        return -1;
    };
    // One primary per service.
    page.togglePrimary(rowOf("a2"));
    EXPECT_FALSE(rows.rows().at(rowOf("a1")).primary);
    EXPECT_TRUE(rows.rows().at(rowOf("a2")).primary);
    // Every cell of a primary account is bold, of the others plain.
    for (int column : {WABKContactChat::ServiceColumn, WABKContactChat::LocationColumn}) {
        EXPECT_TRUE(page.table()->cellWidget(rowOf("a2"), column)->font().bold()) << column;
        EXPECT_FALSE(page.table()->cellWidget(rowOf("a1"), column)->font().bold()) << column;
    }
    // An empty name keeps the previous one.
    rows.setAccount(rowOf("m1"), QString());
    EXPECT_GE(rowOf("m1"), 0);
    // MSN to Yahoo.
    page.chooseService(rowOf("m1"), int(WABKChatRows::services().indexOf(kABYahooInstantProperty)));
    EXPECT_EQ(rows.rows().at(rowOf("m1")).service, kABYahooInstantProperty);
    // A relabelled row saves the label its title names.
    page.chooseLocation(rowOf("a1"), int(rows.titles().indexOf(WCKLocalizedPropertyOrLabel(kABWorkLabel))));
    EXPECT_EQ(edited.count(), 3);
    // Choosing "Custom..." is an edit, and so is the label typed in the sheet.
    WABKCustomLabelController::setResponder([] { return std::pair<QString, bool>("Gaming", false); });
    page.chooseLocation(rowOf("m1"), int(rows.titles().size()) + 1); // "Custom..."
    WABKCustomLabelController::setResponder({});
    EXPECT_EQ(edited.count(), 5);
    EXPECT_EQ(rows.rows().at(rowOf("m1")).title, "Gaming");
    page.saveToContact(*contact);
    EXPECT_FALSE(contact->valueForProperty(kABMSNInstantProperty).isValid());
    EXPECT_EQ(labelsOf(*contact, kABYahooInstantProperty), QStringList{"Gaming"});
    EXPECT_EQ(labelsOf(*contact, kABICQInstantProperty), (QStringList{kABWorkLabel, kABWorkLabel}));
    // A new account takes the selected row's service, else ICQ.
    EXPECT_EQ(rows.rows().at(rows.add(-1)).service, kABICQInstantProperty);
    EXPECT_EQ(rows.rows().at(rows.add(rowOf("m1"))).service, kABYahooInstantProperty);
}

TEST(CustomFieldNavigation, KeysMoveAlongTheColumnAndWrap)
{
    using M = WABKTextMovement;
    struct Case
    {
        int row, count;
        M movement;
        int expected;
    };
    for (const Case &c : {Case{0, 3, M::Tab, 1}, Case{2, 3, M::Tab, 0}, Case{0, 3, M::Backtab, 2},
                          Case{1, 3, M::Backtab, 0}, Case{1, 3, M::Return, -1}, Case{1, 3, M::Other, -1},
                          Case{0, 1, M::Tab, 0}, Case{0, 0, M::Tab, -1}, Case{5, 3, M::Tab, -1}}) {
        SCOPED_TRACE(testing::Message() << c.row << "/" << c.count << " " << int(c.movement));
        EXPECT_EQ(wabkCustomFieldNextRow(c.row, c.count, c.movement), c.expected);
    }
}

TEST_F(EditionTabs, CustomFieldsShowThePrimaryFirstAndTabWalksTheTexts)
{
    auto contact = freeContact();
    ABMutableMultiValue fields;
    fields.addValue(QString("bee"), "b");
    fields.addValue(QString("ant"), "A");
    const QString primary = fields.addValue(QString("cat"), "c");
    fields.setPrimaryIdentifier(primary);
    ASSERT_TRUE(contact->setValueForProperty(fields.toVariant(), kWCKCustomFieldProperty));
    const QVariant before = contact->valueForProperty(kWCKCustomFieldProperty);
    WABKContactCustomFields page;
    QWidget *view = page.contactItemView();
    page.loadFromContact(*contact);
    WABKCustomFieldsEditor *editor = page.editor();
    ASSERT_EQ(editor->rowCount(), 3);
    EXPECT_EQ(editor->textAtRow(0), "cat");
    EXPECT_EQ(editor->textAtRow(1), "ant");
    EXPECT_EQ(editor->textAtRow(2), "bee");
    EXPECT_EQ(contact->valueForProperty(kWCKCustomFieldProperty), before); // viewing changes nothing
    // The pop-up offers the names in row order; a new field takes the first.
    EXPECT_EQ(editor->labelTitles(), (QStringList{"c", "A", "b"}));
    editor->add();
    EXPECT_EQ(editor->labelAtRow(3), "c");
    EXPECT_EQ(editor->textAtRow(3), "custom value");
    editor->remove();
    ASSERT_EQ(editor->rowCount(), 3);
    {
        // Without any name to offer, new fields are named "no label", which
        // the pop-up does not offer.
        WABKContactCustomFields bare;
        bare.contactItemView();
        bare.loadFromContact(*freeContact());
        bare.editor()->add();
        bare.editor()->add();
        EXPECT_EQ(bare.editor()->labelAtRow(0), "no label");
        EXPECT_EQ(bare.editor()->labelAtRow(1), "no label");
        EXPECT_FALSE(bare.editor()->popupItems().contains("no label"));
    }

    // Typing in the last text, then Tab: committed, and editing goes on in row 0.
    view->resize(420, 200);
    view->show();
    WTKTableView *table = editor->tableView();
    table->setFocus();
    table->selectRow(2);
    table->edit(table->model()->index(2, 1));
    QCoreApplication::processEvents();
    // The open cell editor (closed ones are hidden until deleted).
    auto openEditor = [table]() -> QLineEdit * {
        for (QLineEdit *e : table->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    auto *field = openEditor();
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, "wasp");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EVENTUALLY_EQ(editor->textAtRow(2), QString("wasp"));
    EXPECT_EVENTUALLY(openEditor() != nullptr && openEditor() != field);
    EXPECT_EQ(table->currentIndex().row(), 0);
    // Shift-Tab from row 0 wraps to the last row.
    auto *next = openEditor();
    ASSERT_NE(next, nullptr);
    // The next text is ready to be typed over.
    EXPECT_EQ(next->text(), "cat");
    EXPECT_EQ(next->selectedText(), next->text());
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EVENTUALLY_EQ(table->currentIndex().row(), 2);
    // Return commits and leaves editing.
    EXPECT_EVENTUALLY(openEditor() != nullptr && openEditor() != next);
    auto *last = openEditor();
    ASSERT_NE(last, nullptr);
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EVENTUALLY(openEditor() == nullptr);
    view->hide();
}

// A field name the contact gave that also names a built-in label is
// offered by its title, and choosing or adding by that title keeps the
// name as the contact spells it.
TEST_F(EditionTabs, CustomFieldsKeepTheNamesTheContactSpelled)
{
    const QString home = platform::kABHomeLabel;
    ASSERT_NE(wabkTitleForLabel(home), home) << "the case needs a name shown under another title";
    auto contact = freeContact();
    ABMutableMultiValue fields;
    fields.setPrimaryIdentifier(fields.addValue(QString("den"), home));
    fields.addValue(QString("Rex"), QString("pet"));
    ASSERT_TRUE(contact->setValueForProperty(fields.toVariant(), kWCKCustomFieldProperty));
    WABKContactCustomFields page;
    page.contactItemView();
    page.loadFromContact(*contact);
    WABKCustomFieldsEditor *editor = page.editor();
    ASSERT_EQ(editor->labelTitles(), (QStringList{wabkTitleForLabel(home), "pet"}));
    ASSERT_EQ(editor->textAtRow(1), "Rex");
    editor->chooseLabelItem(1, 0);
    EXPECT_EQ(editor->labelAtRow(1), home);
    editor->add();
    EXPECT_EQ(editor->labelAtRow(2), home);
    editor->chooseLabelItem(2, 1);
    EXPECT_EQ(editor->labelAtRow(2), "pet");
    page.saveToContact(*contact);
    const auto saved = ABMultiValue::fromVariant(contact->valueForProperty(kWCKCustomFieldProperty));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->labels(), (QStringList{home, home, "pet"}));
}

namespace {

QStringList g_logged;
void keepLogLine(const QString &line) { g_logged << line; }

} // namespace

TEST_F(EditionTabs, PagesAreRegisteredForTheirSlotsAndGiveTheirTabItems)
{
    struct Case
    {
        WABKEditionSlot slot;
        const char *identifier; // none: the page gives no tab item
        const char *label;
    };
    const Case cases[] = {
        {WABKEditionSlot::Chat, nullptr, nullptr},
        {WABKEditionSlot::URLs, "tabURLs", "URLs"},
        {WABKEditionSlot::Dates, "tabDate", "Dates"},
        {WABKEditionSlot::People, "tabNames", "Names"},
        {WABKEditionSlot::Note, nullptr, nullptr},
        {WABKEditionSlot::Custom, "tabCustoms", "Custom"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(wabkEditionSlotIdentifier(c.slot).toStdString());
        EXPECT_TRUE(WABKEditionPageRegistry::hasPage(c.slot));
        auto page = WABKEditionPageRegistry::createPage(c.slot);
        ASSERT_TRUE(page);
        EXPECT_NE(page->contactItemView(), nullptr);
        if (c.slot != WABKEditionSlot::Note)
            EXPECT_FALSE(page->contactItemImage().isNull());
        const auto item = page->contactTabViewItem();
        ASSERT_EQ(item.has_value(), c.identifier != nullptr);
        if (item) {
            EXPECT_EQ(item->identifier, QLatin1String(c.identifier));
            EXPECT_EQ(item->label, QLatin1String(c.label));
            EXPECT_EQ(item->view, page->contactItemView());
        }
        // The tool bar item is gone: asking for it logs so and gives none.
        g_logged.clear();
        platform::setLogSink(&keepLogLine);
        EXPECT_EQ(page->contactToolbarItem(), nullptr);
        platform::setLogSink(nullptr);
        ASSERT_EQ(g_logged.size(), 1);
        EXPECT_TRUE(g_logged.first().endsWith("*** contactToolbarItem API DEPRECATED, WILL RETURN NIL ***"));
    }
}

namespace {

// Pixels that are neither the window colour nor white: something was drawn.
int inkPixels(const QImage &image)
{
    const QRgb window = QPalette().color(QPalette::Window).rgb();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != window && qGray(p) < 200)
                ++ink;
        }
    return ink;
}

QImage render(QWidget *view, QSize size)
{
    view->resize(size);
    view->show();
    QCoreApplication::processEvents();
    return view->grab().toImage();
}

} // namespace

TEST_F(EnterpriseRoles, GalleryOfThePages)
{
    CountingDocumentDelegate delegate(true);
    WABKContactNames names;
    names.setDocumentDelegate(&delegate);
    QWidget *namesView = names.contactItemView();
    ABMutableMultiValue related;
    related.setPrimaryIdentifier(related.addValue(QString("Zoe"), kABSpouseLabel));
    related.addValue(QString("Bob"), kABBrotherLabel);
    ASSERT_TRUE(contact->setValueForProperty(related.toVariant(), kABRelatedNamesProperty));
    names.loadFromContact(*contact);
    const QImage namesImage = render(namesView, {460, 200});
    EXPECT_TRUE(saveGalleryImage("edition-tab-enterprise-roles", namesImage));
    EXPECT_GT(inkPixels(namesImage), 200);

    WABKContactDates dates;
    QWidget *datesView = dates.contactItemView();
    ABMutableMultiValue values;
    values.addValue(QDateTime(QDate(2010, 6, 20), QTime(12, 0)), kABAnniversaryLabel);
    values.addValue(QDateTime(QDate(2015, 9, 3), QTime(12, 0)), QStringLiteral("Moved in"));
    auto withDates = freeContact();
    withDates->setValueForProperty(values.toVariant(), kABOtherDatesProperty);
    dates.loadFromContact(*withDates);
    dates.editor()->tableView()->selectRow(0);
    const QImage datesImage = render(datesView, {640, 240});
    EXPECT_TRUE(saveGalleryImage("edition-tab-dates", datesImage));
    EXPECT_GT(inkPixels(datesImage), 400);

    WABKContactURLs urls;
    QWidget *urlsView = urls.contactItemView();
    auto withUrls = freeContact();
    ABMutableMultiValue pages;
    pages.addValue(QString("https://www.norvale.example"), kABHomePageLabel);
    pages.addValue(QString("https://blog.norvale.example"), kABWorkLabel);
    withUrls->setValueForProperty(pages.toVariant(), kABURLsProperty);
    urls.loadFromContact(*withUrls);
    const QImage urlsImage = render(urlsView, {460, 160});
    EXPECT_TRUE(saveGalleryImage("edition-tab-web-pages", urlsImage));
    EXPECT_GT(inkPixels(urlsImage), 200);

    WABKContactChat chat;
    QWidget *chatView = chat.contactItemView();
    auto withChats = freeContact();
    withChats->setValueForProperty(accounts({{kABWorkLabel, "dora.vidal"}}, 0), kABAIMInstantProperty);
    withChats->setValueForProperty(accounts({{kABHomeLabel, "doravidal"}}), kWCKIMSkypeProperty);
    chat.loadFromContact(*withChats);
    const QImage chatImage = render(chatView, {460, 160});
    EXPECT_TRUE(saveGalleryImage("edition-tab-chat", chatImage));
    EXPECT_GT(inkPixels(chatImage), 200);

    // The rule editor with several rows.
    WABSmartListDatasource source;
    source.setEditionData(ABSearchElement::searchElementForConjunction(
        kABSearchAnd, {ABPerson::searchElementForProperty(kABOrganizationProperty, {}, {}, "Norvale", 8),
                       ABPerson::searchElementForProperty(kABBirthdayProperty, {}, {}, 1209600, 18),
                       ABPerson::searchElementForProperty(kABPersonFlags, {}, {}, 1, 0)}));
    source.setSmartTitle("Partners");
    source.propertyActivated();
    const QImage editor = render(source.smartListMaker()->panel(), {640, 260});
    EXPECT_TRUE(saveGalleryImage("smart-group-rule-editor", editor));
    EXPECT_GT(inkPixels(editor), 800);
    EXPECT_EQ(source.smartListMaker()->rowsArray().size(), 3);
    source.smartListMaker()->panel()->hide();
}

namespace {

// An application delegate with help pages, as the shell's menu controller.
class HelpDelegate : public QObject, public HelpProvider
{
    Q_OBJECT
public:
    QUrl page;
    mutable QStringList asked;
    QList<QUrl> opened;
    QUrl helpURLForKey(const QString &key) const override
    {
        asked << key;
        return page;
    }
    void openHelpURL(const QUrl &url) override { opened << url; }
};

} // namespace

TEST(CustomLabelSheet, HelpButtonShowsOnlyWithAHelpPageAndOpensIt)
{
    WABKCustomLabelController::setResponder({});
    HelpDelegate delegate;
    ResponderChain::setApplicationDelegate(&delegate);
    QWidget host;
    host.show();
    WABKCustomLabelController *sheet = WABKCustomLabelController::shared();
    sheet->showPanelModalForWindow(&host, {});
    EXPECT_TRUE(sheet->customLabelHelpButton()->isHidden());
    EXPECT_EQ(delegate.asked, QStringList{"3.2_HELP_AB_CUSTOMFIELD"});
    sheet->customLabelPanel()->reject();

    delegate.page = QUrl(QStringLiteral("https://help.example/custom-labels"));
    sheet->showPanelModalForWindow(&host, {});
    EXPECT_FALSE(sheet->customLabelHelpButton()->isHidden());
    sheet->customLabelHelpButton()->click();
    EXPECT_EQ(delegate.opened, QList<QUrl>{delegate.page});
    sheet->customLabelPanel()->reject();

    // Without an application delegate there is no page and no button.
    ResponderChain::setApplicationDelegate(nullptr);
    sheet->showPanelModalForWindow(&host, {});
    EXPECT_TRUE(sheet->customLabelHelpButton()->isHidden());
    sheet->customLabelHelpButton()->click();
    EXPECT_EQ(delegate.opened.size(), 1);
    sheet->customLabelPanel()->reject();
}

TEST(RelatedNamesTable, DraggedRowsShowACardWithACountBadge)
{
    const QImage one = WABTableView::dragImageForRowCount(1);
    const QImage twelve = WABTableView::dragImageForRowCount(12);
    const QImage many = WABTableView::dragImageForRowCount(100000);
    EXPECT_EQ(one.size(), QSize(40, 40));
    EXPECT_EQ(one, many) << "six digits get no badge: the card alone";
    EXPECT_NE(one, twelve);
    // The badge is red in the upper right corner; the card alone leaves it clear.
    const QColor badge = twelve.pixelColor(38 - 11, 10);
    EXPECT_GT(badge.red(), 150);
    EXPECT_LT(badge.green(), 120);
    EXPECT_EQ(one.pixelColor(38 - 11, 10).alpha(), 0);
    // The card fills the lower-left square.
    EXPECT_GT(one.pixelColor(16, 24).alpha(), 0);
    saveGalleryImage("related-names-drag-12", twelve.scaled(120, 120));

    EXPECT_EQ(WABTableView::draggingSourceOperationMask(true), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    EXPECT_EQ(WABTableView::draggingSourceOperationMask(false), Qt::DropActions(Qt::CopyAction));

    // The names page's table drags its names out as text.
    WABKContactNames page;
    auto *table = qobject_cast<WABTableView *>(page.namesTable());
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->dragEnabled());
    ABMutableMultiValue related;
    related.setPrimaryIdentifier(related.addValue(QString("Zoe"), kABSpouseLabel));
    related.addValue(QString("anna"), kABSisterLabel);
    auto contact = freeContact();
    contact->setValueForProperty(related.toVariant(), kABRelatedNamesProperty);
    page.loadFromContact(*contact);
    EXPECT_EQ(table->draggedText({0, 1}), QStringLiteral("Zoe\nanna\n"));
}

// Contacts are dropped between rows only; beginning to type a name is a
// change; a disabled page or an emptied one offers nothing to remove.
TEST(RelatedNamesTable, DropsGoBetweenRowsAndTheButtonsFollowTheTable)
{
    struct DropCase
    {
        int y;
        bool between;
    };
    // A row of 22: bands of 4 at its edges.
    for (const DropCase c : {DropCase{0, true}, {3, true}, {4, false}, {11, false}, {17, false}, {18, true},
                             {21, true}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(WABTableView::isBetweenRows(22, c.y), c.between);
    }

    WABKContactNames page;
    auto *table = qobject_cast<WABTableView *>(page.namesTable());
    ASSERT_TRUE(table);
    ABMutableMultiValue related;
    related.setPrimaryIdentifier(related.addValue(QString("Zoe"), kABSpouseLabel));
    related.addValue(QString("anna"), kABSisterLabel);
    auto contact = freeContact();
    contact->setValueForProperty(related.toVariant(), kABRelatedNamesProperty);
    page.loadFromContact(*contact);
    page.contactItemView()->resize(400, 300);
    page.contactItemView()->show();
    EXPECT_TRUE(table->drawsVerticalSeparators());
    const QRect first = table->visualRect(table->model()->index(0, 1));
    EXPECT_FALSE(table->isDropBetweenRows(first.center()));
    EXPECT_TRUE(table->isDropBetweenRows(QPoint(first.center().x(), first.top() + 1)));
    EXPECT_TRUE(table->isDropBetweenRows(QPoint(first.center().x(), table->viewport()->height() - 2)));

    // The primary row's name and label in bold, the others' plain.
    EXPECT_TRUE(table->item(0, 1)->font().bold());
    EXPECT_TRUE(table->cellWidget(0, 2)->font().bold());
    EXPECT_FALSE(table->cellWidget(1, 2)->font().bold());
    EXPECT_EQ(table->cellWidget(1, 2)->font().pointSize(), 11);

    QSignalSpy edited(&page, &WABKEditionPage::edited);
    EXPECT_FALSE(page.removeNameButton()->isEnabled());
    table->selectRow(1);
    EXPECT_TRUE(page.removeNameButton()->isEnabled());
    table->editItem(table->item(1, 1));
    EXPECT_EQ(edited.count(), 1) << "editing a name begins a change";
    EXPECT_FALSE(page.removeNameButton()->isEnabled());
    // Saved in the middle of typing: the text typed is what is saved.
    auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(table->model()->index(1, 1)));
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("Annabel"));
    page.saveToContact(*contact);
    const auto typed = ABMultiValue::fromVariant(contact->valueForProperty(kABRelatedNamesProperty));
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->valueAtIndex(1), "Annabel");
    EXPECT_EQ(table->indexWidget(table->model()->index(1, 1)), nullptr) << "the edit ended";

    page.setEnabled(false);
    EXPECT_FALSE(page.addNameButton()->isEnabled());
    EXPECT_FALSE(page.removeNameButton()->isEnabled());
    EXPECT_FALSE(table->isEnabled());
    page.setEnabled(true);
    EXPECT_TRUE(page.addNameButton()->isEnabled());
    EXPECT_TRUE(page.removeNameButton()->isEnabled()) << "enabled with names to remove";

    page.cleanInterface();
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(page.names().primaryIndex(), -1);
    EXPECT_FALSE(page.removeNameButton()->isEnabled());
    page.setEnabled(true);
    EXPECT_FALSE(page.removeNameButton()->isEnabled()) << "no name to remove";
    page.saveToContact(*contact);
    EXPECT_FALSE(contact->valueForProperty(kABRelatedNamesProperty).isValid());
}

TEST(DatesCalendar, TheWeekStartsOnTheUsersFirstDay)
{
    const struct
    {
        qint64 stored;
        Qt::DayOfWeek day;
    } cases[] = {{0, Qt::Sunday}, {1, Qt::Monday}, {6, Qt::Saturday}, {7, Qt::Sunday}, {-1, Qt::Sunday}};
    for (const auto &c : cases)
        EXPECT_EQ(wabkFirstDayOfWeek(c.stored), c.day) << c.stored;
    UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("3_FirstDay"));
    WABKContactDates monday;
    monday.contactItemView();
    EXPECT_EQ(monday.editor()->calendar()->weekStartsOn(), 1);
    EXPECT_EQ(monday.editor()->calendar()->dayNamesMatrix()->titleOfCell(0), QStringLiteral("Mo"));
    UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3_FirstDay"));
    WABKContactDates sunday;
    EXPECT_EQ(sunday.editor()->calendar()->weekStartsOn(), 0);
}

#include "EditionTabsTest.moc"
