// The commands of the contact list on its selection and how its menus are
// validated.

#include "ContactsModuleFixture.h"
#include "RegisteredProjectStore.h"

#include "WABContactListMenus.h"
#include "WABGroupTree.h"
#include "WABKExternalActions.h"
#include "WCKGroup.h"

#include "platform/addressbook/ABGlobals.h"
#include "FakeContactTrash.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/ResponderChain.h"

#include <QTest>
#include <QPushButton>
#include <QLineEdit>
#include <QInputDialog>
#include <QDialogButtonBox>
#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QTableView>

namespace {

using WABContactListMenus::Selection;

// A phone or print deposit component found by class name: records what it is handed.
class ComponentRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList numbers;
    QList<QList<WCKPersonPtr>> deposits;
    Q_INVOKABLE void displayPhoneNumber(const QString &number) { numbers << number; }
    Q_INVOKABLE void addContacts(const QList<WCKPersonPtr> &people) { deposits << people; }
};


TEST(ContactListMenus, TheSelectionDecidesWhichCommandsApplyAndWhichItemsAreTicked)
{
    struct Case
    {
        const char *selector;
        int tag;
        Selection selection;
        bool enabled;
        std::optional<bool> checked;
    };
    Selection none;
    Selection two{2};
    Selection twoOneMailed{2, true};
    Selection one{1};
    Selection onePhoned{1, false, true};
    Selection rated3{1};
    rated3.rating = 3;
    Selection company{1};
    company.showAs = 1;
    Selection hidden{1};
    hidden.detailsShown = false;
    Selection otherSource{1};
    otherSource.localSource = false;
    otherSource.hasItemCategory = true;
    Selection tagged{1};
    tagged.hasItemCategory = true;
    Selection clipboardCards;
    clipboardCards.clipboardHoldsCards = true;
    Selection listedOnly;
    listedOnly.listed = 3;
    const Case cases[] = {
        {"copy:", 0, none, false, {}},
        {"cut:", 0, none, false, {}},
        {"paste:", 0, two, false, {}},
        {"paste:", 0, clipboardCards, true, {}},
        {"multipleEditContactMenuItemActivated:", 0, none, false, {}},
        {"multipleEditContactMenuItemActivated:", 0, listedOnly, true, {}},
        {"export:", 0, none, false, {}},
        {"exportAll:", 0, none, true, {}},
        {"markContactWithLabelActivated:", 0, none, false, false},
        {"sendMailTo:", 0, two, false, {}},
        {"sendMailTo:", 0, twoOneMailed, true, {}},
        {"quickEdit:", 0, two, false, {}},
        {"changeRating:", 4, two, true, false},
        {"delete:", 0, two, true, {}},
        {"dial:", 0, one, false, {}},
        {"dial:", 0, onePhoned, true, {}},
        {"editManyContact:", 0, one, false, {}},
        {"changeRating:", 3, rated3, true, true},
        {"changeRating:", 2, rated3, true, false},
        {"showAsEnterprise:", 0, company, true, true},
        {"showAsPerson:", 0, company, true, false},
        // Any other show-as item of one contact is unticked, and several
        // contacts untick both kinds.
        {"showAsGroup:", 0, company, true, false},
        {"showAsEnterprise:", 0, two, true, false},
        {"showContactsAsMenuItemActivated:", 0, none, true, {}},
        {"quickEdit:", 0, hidden, false, {}},
        {"markContactWithLabelActivated:", 0, otherSource, false, false},
        {"markContactWithLabelActivated:", 0, tagged, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.selector << " with " << c.selection.count << " selected, tag " << c.tag);
        const WABContactListMenus::Verdict verdict = WABContactListMenus::validate(c.selector, c.tag, c.selection);
        EXPECT_EQ(verdict.enabled, c.enabled);
        EXPECT_EQ(verdict.checked, c.checked);
    }
}

TEST(ContactListMenus, ShowingAsACompanyReplacesTheKindAndKeepsTheOtherFlags)
{
    EXPECT_EQ(WABContactListMenus::flagsWithShowAs(2, 1), 1);
    EXPECT_EQ(WABContactListMenus::flagsWithShowAs(0x31, 0), 0x30);
    EXPECT_EQ(WABContactListMenus::flagsWithShowAs(0x32, 1), 0x31);
}

class ContactsModuleActions : public ContactsModuleTest
{
protected:
    void answerWith(int button)
    {
        platform::Alert::setResponder([this, button](const platform::AlertRequest &request) {
            asked << request;
            return platform::AlertAnswer{button, false};
        });
    }
    void showGroup(const QString &uid)
    {
        const WFKNodePtr node = list->groups()->findNodeForUid(uid);
        ASSERT_TRUE(node);
        list->groups()->selectNode(node, true);
    }
    bool inStore(const platform::ABPersonPtr &p) const { return store->recordForUniqueId(p->uniqueId()) != nullptr; }
    bool isMember(const platform::ABGroupPtr &g, const platform::ABPersonPtr &p) const
    {
        for (const WCKPersonPtr &member : group(g)->members())
            if (member->uniqueId() == p->uniqueId())
                return true;
        return false;
    }

    QList<platform::AlertRequest> asked;
};

TEST_F(ContactsModuleActions, DeleteInAllContactsAsksUnlessATrashKeepsTheCards)
{
    startList();
    // No trash: nothing could bring the card back, so the deletion asks.
    answerWith(1); // Cancel
    list->selectContacts({person(eve)});
    // The Edit menu's "Delete" reaches the list through its table.
    ASSERT_TRUE(platform::ResponderChain::sendAction("delete:", nullptr, list->contactTableView()));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().messageText, "Are you sure you want to delete the selected contact?");
    EXPECT_TRUE(inStore(eve));
    answerWith(0); // Delete
    list->selectContacts({person(eve)});
    ASSERT_TRUE(platform::ResponderChain::sendAction("delete:", nullptr, list->contactTableView()));
    EXPECT_FALSE(inStore(eve));
    EXPECT_TRUE(inStore(dave));

    // A trash: the cards go to it at once, the trash saved once after them.
    FakeContactTrash trash;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTrashController"), [&trash] { return &trash; });
    asked.clear();
    const QString daveId = person(dave)->uniqueId();
    list->selectContacts({person(dave)});
    list->delete_(nullptr);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABTrashController"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(trash.trashed, QStringList{daveId});
    EXPECT_EQ(trash.saves, 1);
    EXPECT_FALSE(inStore(dave));
    // The list follows the store's change notice.
    const QString gone = eve->uniqueId();
    EXPECT_TRUE(QTest::qWaitFor([this, gone] {
        return std::none_of(list->displayedContacts().cbegin(), list->displayedContacts().cend(),
                            [&](const WCKPersonPtr &p) { return p->uniqueId() == gone; });
    }));
}

TEST_F(ContactsModuleActions, DeleteInAGroupAsksAndEachAnswerDoesItsOwnThing)
{
    startList();
    showGroup(friends->uniqueId());

    answerWith(1); // Cancel
    list->selectContacts({person(bob)});
    list->delete_(nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().messageText,
              "Are you sure you want to delete the selected contact or only remove it from the group \"Friends\"?");
    EXPECT_TRUE(inStore(bob));
    EXPECT_TRUE(isMember(friends, bob));

    answerWith(0); // Remove from Group
    list->selectContacts({person(bob)});
    list->delete_(nullptr);
    EXPECT_TRUE(inStore(bob));
    EXPECT_FALSE(isMember(friends, bob));

    answerWith(2); // Delete
    list->selectContacts({person(alice)});
    list->delete_(nullptr);
    EXPECT_FALSE(inStore(alice));
}

// Last Import only forgets the contacts removed from it: its count follows,
// the question names it, and the contacts stay in the book.
TEST_F(ContactsModuleActions, RemovingFromLastImportForgetsTheContactsAndKeepsThemInTheBook)
{
    startList();
    const QList<WCKPersonPtr> added = list->addRecordToImportedGroup(WCKPerson::peopleFromVCardData(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann;;;\r\nFN:Ann Smith\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Jones;Tom;;;\r\nFN:Tom Jones\r\nEND:VCARD\r\n"));
    ASSERT_EQ(added.size(), 2);
    showGroup(WABGroupTree::importGroupUid);
    answerWith(0); // Remove from Group
    list->selectContacts({added.first()});
    list->delete_(nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().messageText,
              "Are you sure you want to delete the selected contact or only remove it from the group \"Last Import\"?");
    EXPECT_EQ(asked.first().buttons, (QStringList{"Remove from Group", "Cancel", "Delete"}));
    EXPECT_TRUE(store->recordForUniqueId(added.first()->uniqueId()));
    EXPECT_EQ(list->importArray(), QList<WCKPersonPtr>{added.last()});
    EXPECT_EQ(WABGroupTree::dataOf(*list->groups()->importNode()).value("Number").toString(), "1");
}

TEST_F(ContactsModuleActions, RatingKindAndMenuTicksFollowTheSelection)
{
    startList();
    list->selectContacts({person(carol)});
    QAction three;
    three.setData(3);
    platform::ResponderChain::bindAction(&three, "changeRating:");
    list->changeRating(&three);
    EXPECT_EQ(person(carol)->rating().toInt(), 3);
    EXPECT_TRUE(list->validateMenuItem(&three));
    EXPECT_TRUE(three.isChecked());

    list->showAsEnterprise(nullptr);
    EXPECT_EQ(person(carol)->valueForProperty(platform::kABPersonFlags).toLongLong() & 7, 1);
    QAction company;
    platform::ResponderChain::bindAction(&company, "showAsEnterprise:");
    EXPECT_TRUE(list->validateMenuItem(&company));
    EXPECT_TRUE(company.isChecked());

    // Carol has no phone number: calling is off for her.
    QAction call;
    platform::ResponderChain::bindAction(&call, "dial:");
    EXPECT_FALSE(list->validateMenuItem(&call));

    // The context menu holds the commands.
    const std::optional<QMenu *> menu = list->tableViewMenuForTableColumn(list->contactTableView(), 0, 0);
    ASSERT_TRUE(menu && *menu);
    QStringList selectors;
    for (QAction *item : (*menu)->actions())
        selectors << QString::fromLatin1(platform::ResponderChain::selectorOfAction(item));
    EXPECT_TRUE(selectors.contains("delete:"));
    EXPECT_TRUE(selectors.contains("edit:"));
}

TEST_F(ContactsModuleActions, TheProjectMenuOffersOpenProjectsAndAddsTheSelectionToTheChosenStep)
{
    QTemporaryDir dir;
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    WABProject *kitchen = projects.project(QStringLiteral("kitchen"));
    WABProjectStep *plan = projects.step(kitchen, QStringLiteral("Plan"));
    WABProjectStep *unnamed = projects.step(kitchen, QString());
    WABProject *garden = projects.project(QStringLiteral("Garden"));
    projects.project(QStringLiteral("Archived"), 1);
    ASSERT_TRUE(projects.save());
    startList();

    const std::optional<QMenu *> menu = list->tableViewMenuForTableColumn(list->contactTableView(), 0, 0);
    ASSERT_TRUE(menu && *menu);
    QMenu *projectMenu = list->projectMenu();
    ASSERT_NE(projectMenu, nullptr);
    EXPECT_TRUE((*menu)->actions().contains(projectMenu->menuAction()));
    Q_EMIT projectMenu->aboutToShow();
    const auto titles = [](const QMenu *m) {
        QStringList out;
        for (const QAction *item : m->actions())
            out << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return out;
    };
    // The archived project is left out; case does not decide the order.
    ASSERT_EQ(titles(projectMenu), (QStringList{"Garden", "kitchen"}));
    QAction *gardenItem = projectMenu->actions().at(0);
    EXPECT_EQ(gardenItem->menu(), nullptr) << "a project without steps has no submenu";
    QMenu *steps = projectMenu->actions().at(1)->menu();
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(titles(steps), (QStringList{"Entire Process", "-", "Plan", "Step 2"}));
    EXPECT_EQ(steps->actions().at(3)->data().value<QObject *>(), unnamed);

    // Two contacts to the second step, one to the garden's whole process.
    list->selectContacts({person(bob), person(carol)});
    steps->actions().at(3)->trigger();
    EXPECT_EQ(unnamed->resourcesForKey(QStringLiteral("contacts")).size(), 2);
    EXPECT_TRUE(plan->resourcesForKey(QStringLiteral("contacts")).isEmpty());
    EXPECT_FALSE(projects.context()->hasChanges()) << "the project is saved";
    list->selectContacts({person(eve)});
    gardenItem->trigger();
    EXPECT_EQ(garden->entireProcessStep()->resourcesForKey(QStringLiteral("contacts")).size(), 1);
    // Adding the same contact again adds nothing; nothing selected, nothing happens.
    gardenItem->trigger();
    EXPECT_EQ(garden->entireProcessStep()->resourcesForKey(QStringLiteral("contacts")).size(), 1);
    list->selectContacts({});
    EXPECT_FALSE(list->addAsProjectResource(plan));
    EXPECT_TRUE(plan->resourcesForKey(QStringLiteral("contacts")).isEmpty());
}

TEST_F(ContactsModuleActions, MailGoesToThePrimaryAddressesOfThoseWhoHaveOne)
{
    startList();
    platform::UserDefaults::standardUserDefaults().setInteger(0, QStringLiteral("MailActionIndex"));
    person(bob)->setValueForProperty(abtest::multi({{platform::kABHomeLabel, QStringLiteral("bob@home.example")},
                                                    {platform::kABWorkLabel, QStringLiteral("bob@work.example")}},
                                                   1),
                                     platform::kABEmailProperty);
    QList<QStringList> sent;
    WABKExternalActions::setMailSender([&sent](const QStringList &addresses, bool openEditor) {
        EXPECT_FALSE(openEditor);
        sent << addresses;
        return true;
    });
    list->selectContacts({person(bob), person(dave)});
    list->sendMailTo(nullptr);
    WABKExternalActions::setMailSender({});
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("MailActionIndex"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first(), QStringList{"bob@work.example"});
}

TEST_F(ContactsModuleActions, LargeTypePrintDepositAndTemplateMailReachTheirComponents)
{
    startList();
    person(bob)->setValueForProperty(abtest::multi({{platform::kABHomeLabel, QStringLiteral("01 11 11 11 11")},
                                                    {platform::kABWorkLabel, QStringLiteral("02 22 22 22 22")}},
                                                   1),
                                     platform::kABPhoneProperty);
    person(bob)->setValueForProperty(abtest::multi({{platform::kABWorkLabel, QStringLiteral("bob@work.example")}}, 0),
                                     platform::kABEmailProperty);
    // Absent components: nothing happens, nothing breaks.
    list->selectContacts({person(bob)});
    list->_largeTypeActivated(nullptr);
    list->sendContactToPaperwell(nullptr);

    ComponentRecorder recorder;
    for (const char *name : {"WABPhoneController", "WABPDController"})
        platform::ClassRegistry::registerClass(QString::fromLatin1(name), [&recorder] { return &recorder; });
    const auto restore = qScopeGuard([] {
        for (const char *name : {"WABPhoneController", "WABPDController"})
            platform::ClassRegistry::unregisterClass(QString::fromLatin1(name));
    });
    list->_largeTypeActivated(nullptr);
    EXPECT_EQ(recorder.numbers, QStringList{"02 22 22 22 22"}) << "the primary number";
    list->selectContacts({person(bob), person(dave)});
    list->_largeTypeActivated(nullptr);
    EXPECT_EQ(recorder.numbers.size(), 1) << "large type shows one contact's number";
    list->sendContactToPaperwell(nullptr);
    ASSERT_EQ(recorder.deposits.size(), 1);
    EXPECT_EQ(names(recorder.deposits[0]), names({person(bob), person(dave)}));

    // A mail template item: a message from the template to the contacts
    // themselves, so each one's values fill the merge keys of its message.
    QList<WABKExternalActions::TemplateMail> mails;
    WABKExternalActions::setTemplateMailSender([&mails](const WABKExternalActions::TemplateMail &mail) {
        mails << mail;
        return true;
    });
    QObject mailTemplate;
    mailTemplate.setProperty("uniqueId", QStringLiteral("T-42"));
    QAction item;
    item.setData(QVariant::fromValue<QObject *>(&mailTemplate));
    list->sendMailTo(&item);
    WABKExternalActions::setTemplateMailSender({});
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].templateUniqueId, "T-42");
    EXPECT_EQ(names(mails[0].people), names({person(bob), person(dave)}));
    EXPECT_FALSE(mails[0].person);
}

// A contact put back joins the list of all contacts, in its sorted place;
// with a group shown, All contacts is shown, holding it.
TEST_F(ContactsModuleActions, ARestoredContactJoinsTheListOfAllContacts)
{
    startList();
    // Put back into the book first, as a restore does.
    const auto restored = [this](const QString &first, const QString &last) {
        WCKPersonPtr person = WCKPerson::create();
        EXPECT_TRUE(store->addRecord(person));
        person->setValueForProperty(first, platform::kABFirstNameProperty);
        person->setValueForProperty(last, platform::kABLastNameProperty);
        return person;
    };
    const WCKPersonPtr aaron = restored(QStringLiteral("Aaron"), QStringLiteral("Abel"));
    list->addRestoredContact(aaron);
    ASSERT_TRUE(list->displayedContacts().contains(aaron));
    EXPECT_EQ(list->displayedContacts().indexOf(aaron), 0) << "sorted by name, before Alice";

    showGroup(friends->uniqueId());
    const WCKPersonPtr zoe = restored(QStringLiteral("Zoé"), QStringLiteral("Zola"));
    list->addRestoredContact(zoe);
    EXPECT_EQ(list->groups()->selectedGroupNode(), list->groups()->ABNode());
    EXPECT_TRUE(list->displayedContacts().contains(zoe));
    EXPECT_TRUE(list->displayedContacts().contains(aaron));
}

TEST_F(ContactsModuleActions, MyCardMakesTheSelectedContactTheMeRecord)
{
    startList();
    list->selectContacts({person(dave)});
    list->myCard(nullptr);
    ASSERT_TRUE(store->me());
    EXPECT_EQ(store->me()->uniqueId(), dave->uniqueId());
}

} // namespace

#include "WABContactTableModel.h"
#include "WABEnterpriseGroupController.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKOrganizationGroup.h"

namespace {

class ContactsModuleRoles : public ContactsModuleActions
{
protected:
    void SetUp() override
    {
        ContactsModuleActions::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(enterpriseDir.isValid());
        WABEnterpriseGroupController::setSharedInstance(
            std::make_unique<WABEnterpriseGroupController>(enterpriseDir.path()));
        platform::ClassRegistry::registerClass(QStringLiteral("WABEnterpriseGroupController"),
                                               [] { return WABEnterpriseGroupController::sharedInstance(); });
        auto record = std::make_unique<WCKOrganizationGroup>();
        record->setGroupRef(group(work));
        record->setRoleLabel(kWCKSalesRoleLabel, *person(alice));
        record->setRoleLabel(QStringLiteral("Night watch"), *person(carol));
        ASSERT_TRUE(WABEnterpriseGroupController::sharedInstance()->addEnterpriseGroup(std::move(record)));
    }
    void TearDown() override
    {
        ContactsModuleActions::TearDown();
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABEnterpriseGroupController"));
        WABEnterpriseGroupController::setSharedInstance(nullptr);
    }
    // The list with enterprise groups shown in the outline.
    void startEnterpriseList()
    {
        startList();
        list->groups()->addFilter(WABGroupTree::EnterpriseGroups);
        list->groups()->buildNodes();
    }
    WCKOrganizationGroup *enterprise() const
    {
        return WABEnterpriseGroupController::sharedInstance()->entGroupWithGroupUid(work->uniqueId());
    }
    QString roleShownFor(const platform::ABPersonPtr &p) const
    {
        const int column = list->tableModel()->columnForIdentifier(QStringLiteral("EnterpriseGroupRole"));
        const int row = int(list->displayedContacts().indexOf(person(p)));
        return list->tableModel()->index(row, column).data().toString();
    }
    // The enterprise group shown in a window, Alice without a role.
    void showRoleTable()
    {
        startEnterpriseList();
        showGroup(work->uniqueId());
        ASSERT_TRUE(list->setRoleOfMember(person(alice), QString()));
        roleTable = list->contactTableView();
        ASSERT_TRUE(roleTable);
        roleTable->window()->resize(900, 500);
        roleTable->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(roleTable->window()));
        roleColumn = list->tableModel()->columnForIdentifier(QStringLiteral("EnterpriseGroupRole"));
        ASSERT_GE(roleColumn, 0);
    }
    QTemporaryDir enterpriseDir;
    QTableView *roleTable = nullptr;
    int roleColumn = -1;
};

TEST_F(ContactsModuleRoles, AnEnterpriseGroupShowsEachMembersRoleAndOtherGroupsDoNot)
{
    startEnterpriseList();
    showGroup(work->uniqueId());
    ASSERT_TRUE(list->hasEnterpriseGroupRoleColumn());
    EXPECT_EQ(roleShownFor(alice), WCKLocalizedPropertyOrLabel(kWCKSalesRoleLabel));
    EXPECT_EQ(roleShownFor(carol), "Night watch");
    const QStringList menu = list->enterpriseRoleMenuTitles();
    ASSERT_GE(menu.size(), 14);
    EXPECT_EQ(menu.first(), "None");
    EXPECT_TRUE(menu.contains("Night watch"));
    EXPECT_EQ(menu.mid(menu.size() - 2), QStringList({"-", "Custom..."}));

    showGroup(friends->uniqueId());
    EXPECT_FALSE(list->hasEnterpriseGroupRoleColumn());

    // Quitting while the enterprise group is shown: the role column is taken
    // away first, so the stored columns are those of the list itself.
    showGroup(work->uniqueId());
    ASSERT_TRUE(list->hasEnterpriseGroupRoleColumn());
    list->applicationIsTerminating();
    EXPECT_FALSE(list->hasEnterpriseGroupRoleColumn());
    const QVariantList stored =
        platform::UserDefaults::standardUserDefaults().arrayForKey(QStringLiteral("3.0_ContactTableViewColumns"));
    EXPECT_FALSE(stored.contains(QStringLiteral("EnterpriseGroupRole")));
    EXPECT_TRUE(stored.contains(QStringLiteral("displayName")));
}

TEST_F(ContactsModuleRoles, ACustomRoleGoesToTheLastSelectedMemberAndJoinsTheMenu)
{
    startEnterpriseList();
    showGroup(work->uniqueId());
    list->setCustomRolePrompt([] { return std::optional<QString>(QStringLiteral("Chief of snacks")); });
    list->selectContacts({person(alice), person(carol)});
    const QList<WCKPersonPtr> selected = list->selectedObjects();
    ASSERT_EQ(selected.size(), 2);
    list->changeContactRole(nullptr);
    EXPECT_EQ(enterprise()->roleLabelForMember(*selected.last()), "Chief of snacks");
    EXPECT_NE(enterprise()->roleLabelForMember(*selected.first()), "Chief of snacks");
    EXPECT_TRUE(list->enterpriseRoleMenuTitles().contains("Chief of snacks"));

    // "None" clears a role; so does a custom role left empty.
    ASSERT_TRUE(list->setRoleOfMember(person(alice), QString()));
    EXPECT_TRUE(enterprise()->roleLabelForMember(*person(alice)).isEmpty());
    EXPECT_TRUE(roleShownFor(alice).isEmpty());
    list->setCustomRolePrompt([] { return std::optional<QString>(QString()); });
    list->selectContacts({person(alice), person(carol)});
    ASSERT_EQ(list->selectedObjects().last()->uniqueId(), selected.last()->uniqueId());
    list->changeContactRole(nullptr);
    EXPECT_TRUE(enterprise()->roleLabelForMember(*selected.last()).isEmpty());
}

// A role stored on the enterprise card elsewhere (another program, the
// enterprise card's editing) joins the shown group's menu at the store's
// next change notice.
TEST_F(ContactsModuleRoles, ARoleStoredElsewhereJoinsTheMenuAtTheNextChangeNotice)
{
    startEnterpriseList();
    showGroup(work->uniqueId());
    ASSERT_FALSE(list->enterpriseRoleMenuTitles().contains("Harbour pilot"));
    enterprise()->setRoleLabel(QStringLiteral("Harbour pilot"), *person(bob));
    // Adding the column while it is there changes nothing, not even its menu.
    const QStringList before = list->enterpriseRoleMenuTitles();
    list->addEnterpriseGroupRoleColumn();
    EXPECT_EQ(list->enterpriseRoleMenuTitles(), before);
    platform::NotificationCenter::defaultCenter().postNotification(kWCKDatabaseChangedExternallyNotification,
                                                                   store);
    EXPECT_TRUE(list->enterpriseRoleMenuTitles().contains("Harbour pilot"));
    EXPECT_TRUE(list->hasEnterpriseGroupRoleColumn());
}

// The panel of a custom role takes OK only once a role is typed.
TEST_F(ContactsModuleRoles, TheCustomRolePanelTakesOKOnlyWithARoleTyped)
{
    const std::unique_ptr<QInputDialog> dialog = WABAddressBookController::customRoleDialog(nullptr);
    dialog->show();
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    auto *field = dialog->findChild<QLineEdit *>();
    ASSERT_TRUE(ok && field);
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(field, QStringLiteral("Chief"));
    EXPECT_TRUE(ok->isEnabled());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(ok->isEnabled());
    dialog->reject();
}

// The role cell is a borderless pop-up: the member's role, or "None", with
// the pop-up's arrows at its right end.
TEST_F(ContactsModuleRoles, TheRoleCellShowsNoneAndThePopUpsArrows)
{
    ASSERT_NO_FATAL_FAILURE(showRoleTable());
    QTableView *table = roleTable;
    const int column = roleColumn;
    const int row = int(list->displayedContacts().indexOf(person(alice)));
    ASSERT_GE(row, 0);
    table->setColumnWidth(column, 120);
    table->clearSelection();
    const QRect cell = table->visualRect(list->tableModel()->index(row, column));
    const QImage image = table->viewport()->grab(cell).toImage();
    saveGalleryImage(QStringLiteral("ContactsModuleRoleCell"), image);
    const auto darkIn = [&image](int from, int to) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = std::max(0, from); x < std::min(int(image.width()), to); ++x)
                dark += qGray(image.pixel(x, y)) < 110;
        return dark;
    };
    EXPECT_GT(darkIn(0, 40), 8) << "the title \"None\"";
    EXPECT_GT(darkIn(image.width() - 14, image.width()), 4) << "the arrows";
    EXPECT_EQ(darkIn(50, image.width() - 16), 0) << "nothing between";
}

// A click on a role cell opens the menu on the member's role, as a pop-up
// opens on its value: that item alone is marked, "None" for a member without
// one, and "Custom..." never is.
TEST_F(ContactsModuleRoles, TheRoleMenuOpensMarkingTheMembersRole)
{
    ASSERT_NO_FATAL_FAILURE(showRoleTable());
    QTableView *table = roleTable;
    const int column = roleColumn;
    const auto markedOnClick = [&](const platform::ABPersonPtr &member) {
        const int row = int(list->displayedContacts().indexOf(person(member)));
        const QRect cell = table->visualRect(list->tableModel()->index(row, column));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QStringList marked;
        QMenu *menu = list->enterpriseRoleMenu();
        if (!menu || !menu->isVisible())
            return QStringList{QStringLiteral("(no menu)")};
        saveGalleryImage(QStringLiteral("ContactsModuleRoleMenu"), menu->grab().toImage());
        for (QAction *item : menu->actions()) {
            if (item->isChecked())
                marked << item->text();
            if (item->text() == QLatin1String("Custom..."))
                EXPECT_FALSE(item->isCheckable());
        }
        menu->hide();
        return marked;
    };
    EXPECT_EQ(markedOnClick(carol), QStringList{QStringLiteral("Night watch")});
    EXPECT_EQ(markedOnClick(alice), QStringList{QStringLiteral("None")});
    ASSERT_TRUE(list->setRoleOfMember(person(alice), kWCKSalesRoleLabel));
    EXPECT_EQ(markedOnClick(alice), QStringList{WCKLocalizedPropertyOrLabel(kWCKSalesRoleLabel)});
}

} // namespace

#include "ContactsModuleActionsTest.moc"
