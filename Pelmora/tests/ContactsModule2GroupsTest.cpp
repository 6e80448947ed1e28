// Editing groups of the contacts outline: new groups, deletion with
// subgroups, Last Import, moving groups by drag and drop, the action menu.

#include "ContactsModuleFixture.h"

#include "WABCategoryPanelController.h"
#include "WCKContactExport.h"
#include "WABGroupOvDelegate.h"
#include "WABGroupNameSheet.h"
#include "WABGroupTree.h"
#include "WABSmartGroup.h"
#include "WABSmartListDatasource.h"
#include "WTKSmartListMaker.h"

#include "WCKGroup.h"
#include "WCKOrganizationGroup.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/ui/ResponderChain.h"

#include <QComboBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>

class ContactsModule2GroupsTest : public ContactsModuleTest
{
protected:
    WFKNodePtr node(const QString &uid) { return list->groups()->findNodeForUid(uid); }
    WABAddressBookGroupController &groups() { return *list->groups(); }
    // The index of a node among the outline's top-level rows (-1: not there).
    int topIndex(const QString &uid)
    {
        const WFKNodeList &top = groups().ABArray();
        for (qsizetype i = 0; i < top.size(); ++i)
            if (WABGroupTree::uidOf(*top[i]) == uid)
                return int(i);
        return -1;
    }

    // The names of the groups a group sits in, and of its subgroups.
    using ContactsModuleTest::names;
    static QStringList groupNames(const QList<WCKRecordPtr> &records)
    {
        QStringList out;
        for (const WCKRecordPtr &record : records)
            out << record->valueForProperty(platform::kABGroupNameProperty).toString();
        out.sort();
        return out;
    }
    WCKGroupPtr groupNamed(const QString &name)
    {
        for (const WCKRecordPtr &record : store->groups())
            if (record->valueForProperty(platform::kABGroupNameProperty).toString() == name)
                return std::dynamic_pointer_cast<WCKGroup>(record);
        return nullptr;
    }

    // Answers every question with the given button and keeps the questions.
    void answerWith(int button)
    {
        platform::Alert::setResponder([this, button](const platform::AlertRequest &request) {
            asked << request;
            return platform::AlertAnswer{button, false};
        });
    }
    QList<platform::AlertRequest> asked;

    // Two cards to import: Ann Smith and Tom Jones.
    static QList<WCKPersonPtr> twoCards()
    {
        return WCKPerson::peopleFromVCardData(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann;;;\r\nFN:Ann Smith\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Jones;Tom;;;\r\nFN:Tom Jones\r\nEND:VCARD\r\n");
    }
};

TEST_F(ContactsModule2GroupsTest, NewGroupInsideTheSelectedGroupGetsTheSelectedContacts)
{
    startList();
    groups().groupView();
    groups().selectNode(node(everyone->uniqueId()), true);
    list->selectContacts({person(dave)});
    const WCKGroupPtr team = groups().addGroupToAddressBook(QStringLiteral("Team"), QStringLiteral("5"));
    ASSERT_TRUE(team);
    EXPECT_EQ(groupNames(team->parentGroups()), QStringList{"Everyone"});
    QStringList members;
    for (const WCKPersonPtr &member : team->members())
        members << member->displayName();
    members.sort();
    EXPECT_EQ(members, QStringList{"Dave Petit"});
    EXPECT_TRUE(team->categoryIds().contains(QStringLiteral("5")));
    EXPECT_EQ(groups().selectedGroupUID(), team->uniqueId());
    EXPECT_EQ(groups().selectedGroupNode()->nodeParent(), node(everyone->uniqueId()));

    // With All contacts selected the group goes to the top level; an empty name makes none.
    groups().selectNode(groups().ABNode(), true);
    list->selectContacts({});
    const WCKGroupPtr top = groups().addGroupToAddressBook(QStringLiteral("Club"));
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->parentGroups().isEmpty());
    EXPECT_TRUE(top->members().isEmpty());
    EXPECT_FALSE(groups().addGroupToAddressBook(QString()));
}

TEST_F(ContactsModule2GroupsTest, RenameChangesNameAndCategory)
{
    startList();
    groups().selectNode(node(work->uniqueId()), true);
    ASSERT_TRUE(groups().renameSelectedGroup(QStringLiteral("Office"), QStringLiteral("5")));
    EXPECT_EQ(group(work)->valueForProperty(platform::kABGroupNameProperty).toString(), "Office");
    EXPECT_EQ(group(work)->primaryCategoryId(), "5");
    // "No Category" leaves no primary category.
    ASSERT_TRUE(groups().renameSelectedGroup(QStringLiteral("Office"), QString()));
    EXPECT_TRUE(group(work)->primaryCategoryId().isEmpty() || group(work)->primaryCategoryId() == "0");
    groups().selectNode(groups().ABNode(), true);
    EXPECT_FALSE(groups().renameSelectedGroup(QStringLiteral("All"), QString()));
}

struct DeleteCase
{
    const char *name;
    bool subgroupsInside; // a "Sub" group inside Friends
    int button;
    bool deleted;
    QStringList groupsLeft; // besides Work and the smart group
    QStringList parentsOfSub;
    const char *question;
    int buttons;
};

class ContactsModule2GroupDeleteTest : public ContactsModule2GroupsTest, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(ContactsModule2GroupDeleteTest, DeletesAsAnswered)
{
    const DeleteCase &c = GetParam();
    if (c.subgroupsInside) {
        auto sub = std::make_shared<WCKGroup>();
        ASSERT_TRUE(store->addRecord(sub));
        sub->setValueForProperty(QStringLiteral("Sub"), platform::kABGroupNameProperty);
        ASSERT_TRUE(group(friends)->addSubgroup(*sub));
        ASSERT_TRUE(store->save());
    }
    startList();
    groups().selectNode(node(friends->uniqueId()), true);
    answerWith(c.button);
    EXPECT_EQ(groups().removeGroup(), c.deleted);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().buttons.size(), c.buttons);
    if (c.question) {
        EXPECT_EQ(asked.first().messageText, QString::fromUtf8(c.question));
    }
    QStringList left;
    for (const WCKRecordPtr &record : store->groups()) {
        const QString name = record->valueForProperty(platform::kABGroupNameProperty).toString();
        if (name != QLatin1String("Work") && name != QLatin1String("Mar*"))
            left << name;
    }
    left.sort();
    EXPECT_EQ(left, c.groupsLeft);
    if (const WCKGroupPtr sub = groupNamed(QStringLiteral("Sub"))) {
        EXPECT_EQ(groupNames(sub->parentGroups()), c.parentsOfSub);
    }
    // Contacts stay in the book whatever happens to the groups.
    EXPECT_EQ(store->people().size(), 5);
    if (c.deleted) {
        EXPECT_EQ(groups().selectedGroupNode(), groups().ABNode());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContactsModule2GroupDeleteTest,
    ::testing::Values(
        DeleteCase{"plain_delete", false, 0, true, {"Everyone"}, {}, "Are you sure you want to delete the group \"Friends\"?", 2},
        DeleteCase{"plain_keep", false, 1, false, {"Everyone", "Friends"}, {}, nullptr, 2},
        DeleteCase{"subgroups_kept", true, 0, true, {"Everyone", "Sub"}, {"Everyone"},
                   "Are you sure you want to delete the group \"Friends\" and its 1 subgroup(s)?", 3},
        DeleteCase{"cancel", true, 1, false, {"Everyone", "Friends", "Sub"}, {"Friends"}, nullptr, 3},
        DeleteCase{"delete_all", true, 2, true, {"Everyone"}, {}, nullptr, 3}),
    [](const ::testing::TestParamInfo<DeleteCase> &info) { return std::string(info.param.name); });

TEST_F(ContactsModule2GroupsTest, NodesThatCannotBeDeletedAskNothing)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setInteger(1 | 4, QStringLiteral("WABGroupViewFilter"));
    person(dave)->addCategoriesIds({QStringLiteral("1")});
    ASSERT_TRUE(store->save());
    startList();
    answerWith(0);
    groups().selectNode(groups().ABNode(), true);
    EXPECT_FALSE(groups().removeGroup());
    groups().selectNode(node(QStringLiteral("1")), true); // a category
    ASSERT_TRUE(std::dynamic_pointer_cast<WABSmartGroup>(groups().selectedGroupNode()));
    EXPECT_FALSE(groups().removeGroup());
    EXPECT_TRUE(asked.isEmpty());
    // A smart group can be deleted.
    groups().selectNode(node(smart->uniqueId()), true);
    EXPECT_TRUE(groups().removeGroup());
    EXPECT_FALSE(store->recordForUniqueId(smart->uniqueId()));
}

TEST_F(ContactsModule2GroupsTest, DeleteKeyInTheOutlineAsksFirst)
{
    startList();
    WABGroupOutlineView *outline = groups().groupOutlineView();
    QWidget *window = outline->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    outline->setFocus();
    groups().selectNode(node(work->uniqueId()), true);
    answerWith(1); // "Don't Delete Group"
    QTest::keyClick(outline, Qt::Key_Delete);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().messageText, "Are you sure you want to delete the group \"Work\"?");
    EXPECT_TRUE(store->recordForUniqueId(work->uniqueId()));
    answerWith(0);
    QTest::keyClick(outline, Qt::Key_Backspace);
    EXPECT_FALSE(store->recordForUniqueId(work->uniqueId()));
}

TEST_F(ContactsModule2GroupsTest, LastImportListsTheAddedCopies)
{
    startList();
    groups().selectNode(node(work->uniqueId()), true);
    const QList<WCKPersonPtr> cards = twoCards();
    ASSERT_EQ(cards.size(), 2);
    const QList<WCKPersonPtr> added = list->addRecordToImportedGroup(cards);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(store->people().size(), 7);
    EXPECT_EQ(names(added), (QStringList{"Ann Smith", "Tom Jones"}));
    // Imported while a group is shown: they join it.
    EXPECT_EQ(group(work)->members().size(), 4);
    const WFKNodePtr import = groups().importNode();
    ASSERT_TRUE(import);
    EXPECT_EQ(WABGroupTree::dataOf(*import).value("Number").toString(), "2");
    EXPECT_EQ(groups().ABArray().indexOf(import), groups().ABArray().indexOf(groups().ABNode()) + 1);

    // A second import replaces the node; its count is the second import's.
    groups().selectNode(import, true);
    list->addRecordToImportedGroup({cards.first()});
    ASSERT_NE(groups().importNode(), import);
    EXPECT_EQ(WABGroupTree::dataOf(*groups().importNode()).value("Number").toString(), "1");
    EXPECT_EQ(groups().selectedGroupNode(), groups().importNode());
    EXPECT_EQ(shown(), QStringList{"Ann Smith"});

    // An empty import makes no new node; the one shown stays and lists nobody.
    const WFKNodePtr before = groups().importNode();
    EXPECT_TRUE(list->addRecordToImportedGroup({}).isEmpty());
    EXPECT_EQ(groups().importNode(), before);
    EXPECT_EQ(WABGroupTree::dataOf(*before).value("Number").toString(), "0");
    EXPECT_TRUE(list->importArray().isEmpty());
    EXPECT_EQ(shown(), QStringList());
    EXPECT_EQ(store->people().size(), 8);

    // Removing Last Import asks, and keeps the contacts.
    answerWith(0);
    EXPECT_TRUE(groups().removeGroup());
    EXPECT_EQ(asked.first().messageText, "Are you sure you want to remove \"Last Import\" group?");
    EXPECT_FALSE(groups().importNode());
    EXPECT_EQ(store->people().size(), 8);
}

// The counts after an import follow where it was made: a group shown takes
// the new cards and counts them, a category keeps its own count, and All
// contacts always counts the whole book.
struct ImportCountCase
{
    const char *name;
    const char *selected; // "work", "category" or "all"
    const char *selectedNumber;
    int workMembers;
};

class ContactsModule2ImportCountTest : public ContactsModule2GroupsTest,
                                       public ::testing::WithParamInterface<ImportCountCase>
{
};

TEST_P(ContactsModule2ImportCountTest, CountsFollowTheSelectedNode)
{
    const ImportCountCase &c = GetParam();
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("WABGroupViewFilter"));
    person(dave)->addCategoriesIds({QStringLiteral("1")});
    ASSERT_TRUE(store->save());
    startList();
    const QString uid = qstrcmp(c.selected, "work") == 0 ? work->uniqueId()
                        : qstrcmp(c.selected, "category") == 0 ? QStringLiteral("1") : QString();
    groups().selectNode(uid.isEmpty() ? groups().ABNode() : node(uid), true);
    ASSERT_EQ(WABGroupTree::uidOf(*groups().selectedGroupNode()), uid);
    const QList<WCKPersonPtr> cards = twoCards();
    ASSERT_EQ(list->addRecordToImportedGroup(cards).size(), 2);
    const WFKNodePtr selected = groups().selectedGroupNode();
    ASSERT_TRUE(selected);
    EXPECT_EQ(WABGroupTree::uidOf(*selected), uid) << "the same node stays selected";
    EXPECT_EQ(WABGroupTree::dataOf(*selected).value("Number").toString(), QLatin1String(c.selectedNumber));
    EXPECT_EQ(WABGroupTree::dataOf(*groups().ABNode()).value("Number").toString(), "7");
    EXPECT_EQ(WABGroupTree::dataOf(*groups().importNode()).value("Number").toString(), "2");
    EXPECT_EQ(group(work)->members().size(), c.workMembers);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactsModule2ImportCountTest,
                         ::testing::Values(ImportCountCase{"group", "work", "4", 4},
                                           ImportCountCase{"category", "category", "1", 2},
                                           ImportCountCase{"all", "all", "7", 2}),
                         [](const ::testing::TestParamInfo<ImportCountCase> &info) { return std::string(info.param.name); });

// A card of the last import that another program deletes leaves the
// "Last Import" group at the change notice that tells of it; the other
// imported card stays listed there.
TEST_F(ContactsModule2GroupsTest, ACardDeletedElsewhereLeavesLastImport)
{
    startList();
    const QList<WCKPersonPtr> added = list->addRecordToImportedGroup(WCKPerson::peopleFromVCardData(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann;;;\r\nFN:Ann Smith\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Jones;Tom;;;\r\nFN:Tom Jones\r\nEND:VCARD\r\n"));
    ASSERT_EQ(added.size(), 2);
    groups().selectNode(groups().importNode(), true);
    ASSERT_EQ(shown(), (QStringList{"Ann Smith", "Tom Jones"}));

    const QString gone = added.first()->uniqueId();
    ASSERT_TRUE(book->removeRecord(book->recordForUniqueId(gone)));
    ASSERT_TRUE(book->save());
    Q_EMIT book->databaseChangedExternally({{platform::kABDeletedRecords, QStringList{gone}}});

    EXPECT_EQ(names(list->importArray()), QStringList{"Tom Jones"});
    EXPECT_EQ(shown(), QStringList{"Tom Jones"});
    EXPECT_EQ(WABGroupTree::dataOf(*groups().importNode()).value("Number").toString(), "1");
    EXPECT_FALSE(store->recordForUniqueId(gone));
}

TEST_F(ContactsModule2GroupsTest, GroupDropTable)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setInteger(4, QStringLiteral("WABGroupViewFilter"));
    startList();
    QMimeData data;
    ASSERT_TRUE(groups().writeGroupDrag(node(friends->uniqueId()), data));
    EXPECT_EQ(data.data("application/x-WABUIDGroup"), friends->uniqueId().toUtf8());
    const WFKNodePtr everyoneNode = node(everyone->uniqueId());
    struct Case { const char *name; WFKNodePtr target; int index; int operation; };
    const Case cases[] = {
        {"on its own parent", everyoneNode, -1, WABAddressBookGroupController::DropNone},
        {"between its siblings", everyoneNode, 0, WABAddressBookGroupController::DropMove},
        {"on itself", node(friends->uniqueId()), -1, WABAddressBookGroupController::DropNone},
        {"on a smart group", node(smart->uniqueId()), -1, WABAddressBookGroupController::DropNone},
        {"on another group", node(work->uniqueId()), -1, WABAddressBookGroupController::DropGeneric},
        {"on All contacts", groups().ABNode(), -1, WABAddressBookGroupController::DropMove},
        // Between top-level rows: only just before a group.
        {"before the CONTACTS header", nullptr, 0, WABAddressBookGroupController::DropNone},
        {"on the empty area", nullptr, -1, WABAddressBookGroupController::DropNone},
        {"before the SMART GROUPS header", nullptr, 2, WABAddressBookGroupController::DropNone},
        {"before a top-level group", nullptr, topIndex(everyone->uniqueId()), WABAddressBookGroupController::DropMove},
        {"past the last row", nullptr, int(groups().ABArray().size()), WABAddressBookGroupController::DropNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(groups().validateGroupDrop(c.target, c.index), c.operation);
    }
    // A parent cannot go inside its own child.
    QMimeData parentDrag;
    ASSERT_TRUE(groups().writeGroupDrag(everyoneNode, parentDrag));
    EXPECT_EQ(groups().validateGroupDrop(node(friends->uniqueId()), -1), WABAddressBookGroupController::DropNone);
    EXPECT_FALSE(groups().acceptGroupDrop(everyone->uniqueId(), node(friends->uniqueId()), -1));
    // Nothing moves in the flat display.
    settings.setInteger(1, QStringLiteral("WABGroupViewDisplayMode"));
    EXPECT_EQ(groups().validateGroupDrop(node(work->uniqueId()), -1), WABAddressBookGroupController::DropNone);
    EXPECT_EQ(groups().validateGroupDrop(nullptr, topIndex(everyone->uniqueId())), WABAddressBookGroupController::DropNone);
}

TEST_F(ContactsModule2GroupsTest, DroppedGroupLeavesTheParentItWasShownUnder)
{
    // Friends sits in Everyone and in Club.
    auto club = std::make_shared<WCKGroup>();
    ASSERT_TRUE(store->addRecord(club));
    club->setValueForProperty(QStringLiteral("Club"), platform::kABGroupNameProperty);
    ASSERT_TRUE(club->addSubgroup(*group(friends)));
    ASSERT_TRUE(store->save());
    startList();
    QMimeData data;
    // The outline shows it under one of them.
    const WFKNodePtr shownUnder = node(friends->uniqueId());
    ASSERT_TRUE(shownUnder && shownUnder->nodeParent());
    const QString shownParent = WABGroupTree::dataOf(*shownUnder->nodeParent()).value("Name").toString();
    ASSERT_TRUE(shownParent == "Everyone" || shownParent == "Club");
    const QString otherParent = shownParent == "Club" ? QStringLiteral("Everyone") : QStringLiteral("Club");
    ASSERT_TRUE(groups().writeGroupDrag(shownUnder, data));
    EXPECT_TRUE(groups().acceptGroupDrop(friends->uniqueId(), node(work->uniqueId()), -1));
    QStringList expected{otherParent, "Work"};
    expected.sort();
    EXPECT_EQ(groupNames(group(friends)->parentGroups()), expected);
    EXPECT_EQ(groups().selectedGroupUID(), friends->uniqueId());

    // Back on the same parent: nothing changes.
    QMimeData again;
    ASSERT_TRUE(groups().writeGroupDrag(groups().selectedGroupNode(), again));
    EXPECT_FALSE(groups().acceptGroupDrop(friends->uniqueId(), groups().selectedGroupNode()->nodeParent(), 0));

    // Onto All contacts: it leaves the parent it is now shown under only.
    const QString nowUnder = WABGroupTree::dataOf(*groups().selectedGroupNode()->nodeParent()).value("Name").toString();
    expected.removeOne(nowUnder);
    ASSERT_EQ(expected.size(), 1);
    EXPECT_TRUE(groups().acceptGroupDrop(friends->uniqueId(), groups().ABNode(), -1));
    EXPECT_EQ(groupNames(group(friends)->parentGroups()), expected);

    // A group id from a drag this outline did not start moves nothing.
    EXPECT_FALSE(groups().acceptGroupDrop(work->uniqueId(), node(everyone->uniqueId()), -1));
    EXPECT_TRUE(group(work)->parentGroups().isEmpty());
}

// A group dropped among its own siblings (the outline orders them by name)
// or on All contacts while at the top level is taken and selected, and the
// store keeps it where it was; on its own place the drop is refused.
TEST_F(ContactsModule2GroupsTest, ADropAmongItsOwnSiblingsIsTakenAndChangesNoParent)
{
    startList();
    ASSERT_TRUE(group(work)->parentGroups().isEmpty());
    const int own = topIndex(work->uniqueId());
    const int sibling = topIndex(everyone->uniqueId());
    ASSERT_NE(sibling, own);
    ASSERT_NE(sibling, own + 1);
    struct Case { const char *name; WFKNodePtr target; int index; bool taken; };
    const Case cases[] = {
        {"on its own place", nullptr, own, false},
        {"before a sibling", nullptr, sibling, true},
        {"on All contacts", groups().ABNode(), -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        groups().selectNode(groups().ABNode(), false);
        QMimeData data;
        ASSERT_TRUE(groups().writeGroupDrag(node(work->uniqueId()), data));
        EXPECT_EQ(groups().acceptGroupDrop(work->uniqueId(), c.target, c.index), c.taken);
        EXPECT_TRUE(group(work)->parentGroups().isEmpty());
        EXPECT_EQ(groups().selectedGroupUID(), c.taken ? work->uniqueId() : QString());
    }
}

// The outline hands a category item on to the groups' controller: the
// selected group takes the item's category, and the item is checked for it
// from then on; All contacts takes none.
TEST_F(ContactsModule2GroupsTest, TheOutlinePassesACategoryItemToTheSelectedGroup)
{
    startList();
    groups().groupView();
    groups().selectNode(node(friends->uniqueId()), false);
    QAction item;
    platform::ResponderChain::bindAction(&item, "markGroupWithLabelActivated:");
    item.setData(QStringLiteral("1"));
    EXPECT_TRUE(groups().validateMenuItem(&item));
    EXPECT_FALSE(item.isChecked());
    groups().groupOutlineView()->markGroupWithLabelActivated(&item);
    EXPECT_EQ(group(friends)->primaryCategoryId(), "1");
    groups().selectNode(node(friends->uniqueId()), false);
    EXPECT_TRUE(groups().validateMenuItem(&item));
    EXPECT_TRUE(item.isChecked());

    groups().selectNode(groups().ABNode(), false);
    EXPECT_FALSE(groups().validateMenuItem(&item));
    EXPECT_FALSE(item.isChecked());
    groups().groupOutlineView()->markGroupWithLabelActivated(&item);
    EXPECT_EQ(group(friends)->primaryCategoryId(), "1");
}

TEST_F(ContactsModule2GroupsTest, ActionMenuFollowsTheSelectedNode)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setInteger(1 | 4, QStringLiteral("WABGroupViewFilter"));
    person(dave)->addCategoriesIds({QStringLiteral("1")});
    ASSERT_TRUE(store->save());
    startList();
    WCKOrganizationGroup marker;
    list->setEnterpriseGroupLookup([this, &marker](const QString &uid) -> const WCKOrganizationGroup * {
        return uid == work->uniqueId() ? &marker : nullptr;
    });
    struct Case { const char *name; WFKNodePtr node; const char *edit; bool canRemove; bool canOpen; bool canEditContacts; };
    const Case cases[] = {
        {"group", node(friends->uniqueId()), "Edit Group...", true, false, true},
        {"enterprise", node(work->uniqueId()), "Edit Enterprise Group...", true, true, true},
        {"smart", node(smart->uniqueId()), "Edit Smart Group...", true, false, false},
        {"category", node(QStringLiteral("1")), "Edit Group...", false, false, false},
        {"all contacts", groups().ABNode(), "Edit Group...", false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.node);
        groups().selectNode(c.node, false);
        EXPECT_EQ(groups().actionTitles().edit, QString::fromUtf8(c.edit));
        EXPECT_EQ(groups().validateAction(QStringLiteral("removeGroup:")), c.canRemove);
        EXPECT_EQ(groups().validateAction(QStringLiteral("openInSeparateWindow:")), c.canOpen);
        EXPECT_EQ(groups().validateAction(QStringLiteral("editGroupContacts:")), c.canEditContacts);
    }
}

TEST_F(ContactsModule2GroupsTest, TheNewGroupAndRenameSheetsNeedANameAndDoTheirEdit)
{
    startList();
    groups().groupView();
    groups().selectNode(node(everyone->uniqueId()), true);
    list->selectContacts({person(dave)});
    WABGroupNameSheet *sheet = groups().showGroupPanelAsSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->okButton()->isEnabled()) << "no name yet";
    sheet->nameField()->setText(QStringLiteral("Neighbours"));
    ASSERT_TRUE(sheet->okButton()->isEnabled());
    sheet->okButton()->click();
    const WCKGroupPtr made = groupNamed(QStringLiteral("Neighbours"));
    ASSERT_TRUE(made);
    EXPECT_EQ(groupNames(made->parentGroups()), QStringList{"Everyone"});
    EXPECT_EQ(names(made->members()), QStringList{person(dave)->displayName()});

    groups().selectNode(node(made->uniqueId()), true);
    WABGroupNameSheet *rename = groups().showRenameGroupPanelAsSheet();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->nameField()->text(), "Neighbours");
    EXPECT_EQ(rename->categoryId(), QString()) << "\"No Category\" comes first and is chosen";
    const auto *popup = rename->findChild<QComboBox *>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->itemIcon(0).isNull()) << "\"No Category\" shows the no-category picture";
    rename->nameField()->clear();
    EXPECT_FALSE(rename->okButton()->isEnabled());
    rename->nameField()->setText(QStringLiteral("Street"));
    rename->okButton()->click();
    EXPECT_TRUE(groupNamed(QStringLiteral("Street")));
    EXPECT_FALSE(groupNamed(QStringLiteral("Neighbours")));

    // "Edit" on the All contacts node only beeps; on a group it is the rename sheet.
    groups().selectNode(groups().ABNode(), true);
    groups().editGroup(nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The menus reach both commands by name.
    EXPECT_TRUE(QMetaObject::invokeMethod(&groups(), "editGroup", Q_ARG(QObject *, nullptr)));
    const int before = groups().metaObject()->indexOfSlot("addGroup(QObject*)");
    EXPECT_GE(before, 0);
}

// "New Smart Group" opens the rule editor; its confirmed rules and title
// become a new smart group of the book, selected in the outline. "Edit
// Group" on that group opens the editor with its rules and name and changes
// the same group. An editor closed without rules stores nothing.
TEST_F(ContactsModule2GroupsTest, SmartGroupsAreMadeAndChangedThroughTheRuleEditor)
{
    using platform::ABPerson;
    // The outline lists the smart groups.
    platform::UserDefaults::standardUserDefaults().setInteger(WABGroupTree::SmartGroups,
                                                              QStringLiteral("WABGroupViewFilter"));
    startList();
    groups().groupView();
    const auto smartGroupsNamed = [](const QString &name) {
        QList<std::shared_ptr<WCKSmartGroup>> found;
        for (const WCKRecordPtr &record : WCKSmartGroup::smartGroups())
            if (record->valueForProperty(platform::kABGroupNameProperty).toString() == name)
                found << std::dynamic_pointer_cast<WCKSmartGroup>(record);
        return found;
    };
    const qsizetype before = WCKSmartGroup::smartGroups().size();

    groups().addSmartGroup(nullptr);
    ASSERT_NE(groups().smartList(), nullptr);
    EXPECT_TRUE(groups().smartList()->smartListMaker()->panel()->isVisible());
    EXPECT_TRUE(groups().editedSmartGroupUid().isEmpty());
    groups().smartList()->setSmartTitle(QStringLiteral("Petits"));
    groups().smartPanelClosedWithData(QVariant());
    EXPECT_EQ(WCKSmartGroup::smartGroups().size(), before);

    const platform::ABSearchElement petits = ABPerson::searchElementForProperty(
        platform::kABLastNameProperty, QString(), QString(), QStringLiteral("Petit"), platform::kABEqualCaseInsensitive);
    groups().smartPanelClosedWithData(QVariant::fromValue(petits));
    const auto made = smartGroupsNamed(QStringLiteral("Petits"));
    ASSERT_EQ(made.size(), 1);
    ASSERT_TRUE(made.first());
    EXPECT_EQ(made.first()->searchElement().toMap(), petits.toMap());
    EXPECT_EQ(WCKSmartGroup::smartGroups().size(), before + 1);
    EXPECT_EQ(groups().selectedGroupUID(), made.first()->uniqueId());
    EXPECT_EQ(groups().smartList(), nullptr);

    const platform::ABSearchElement martins = ABPerson::searchElementForProperty(
        platform::kABLastNameProperty, QString(), QString(), QStringLiteral("Martin"), platform::kABEqualCaseInsensitive);
    groups().editGroup(nullptr);
    ASSERT_NE(groups().smartList(), nullptr);
    EXPECT_EQ(groups().editedSmartGroupUid(), made.first()->uniqueId());
    EXPECT_EQ(groups().smartList()->smartTitle(), QStringLiteral("Petits"));
    groups().smartList()->setSmartTitle(QStringLiteral("Martins"));
    groups().smartPanelClosedWithData(QVariant::fromValue(martins));
    EXPECT_TRUE(smartGroupsNamed(QStringLiteral("Petits")).isEmpty());
    const auto changed = smartGroupsNamed(QStringLiteral("Martins"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first()->uniqueId(), made.first()->uniqueId());
    EXPECT_EQ(changed.first()->searchElement().toMap(), martins.toMap());
    EXPECT_EQ(WCKSmartGroup::smartGroups().size(), before + 1);
}

TEST_F(ContactsModule2GroupsTest, CategoryPanelShowsAndChangesTheGroupsSelectedInTheOutline)
{
    startList();
    WABGroupOutlineView *outline = groups().groupOutlineView();
    group(work)->addCategoriesIds({QStringLiteral("1")});
    ASSERT_TRUE(store->save());
    WABCategoryPanelController panel([](qint16) {
        return QList<WABCategoryPanelModel::Category>{
            {"0", "No Category", Qt::black}, {"1", "Work", Qt::blue}, {"2", "Home", Qt::red}};
    });
    panel.categoryPanel();

    // Two groups and All contacts selected: only the groups reach the panel.
    QItemSelectionModel *selection = outline->selectionModel();
    selection->clearSelection();
    for (const WFKNodePtr &selected : {node(work->uniqueId()), node(friends->uniqueId()), groups().ABNode()})
        selection->select(groups().outlineModel()->indexForNode(selected),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    panel.reloadWithSelectedObjectsFromResponder(outline);
    ASSERT_EQ(panel.currentResponder(), outline);
    EXPECT_EQ(panel.model().categoryType(), 2);
    ASSERT_EQ(panel.model().records().size(), 2);
    QTableWidget *table = panel.categoriesTableView();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(1, 0)->checkState(), Qt::PartiallyChecked) << "only Work carries Work";

    // A category checked in the panel goes on both groups and is saved.
    panel.setCheckedAtRow(2, true);
    EXPECT_TRUE(group(work)->categoryIds().contains(QStringLiteral("2")));
    EXPECT_TRUE(group(friends)->categoryIds().contains(QStringLiteral("2")));
    EXPECT_FALSE(store->hasUnsavedChanges());
    EXPECT_EQ(table->item(2, 0)->checkState(), Qt::Checked);

    // Nothing but All contacts selected: the panel has no records.
    selection->clearSelection();
    selection->select(groups().outlineModel()->indexForNode(groups().ABNode()),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    panel.reloadWithSelectedObjectsFromResponder(outline);
    EXPECT_TRUE(panel.model().records().isEmpty());

    // A category row shows its own category, which the panel cannot change.
    person(alice)->addCategoriesIds({QStringLiteral("1")});
    ASSERT_TRUE(store->save());
    groups().addFilter(WABGroupTree::Categories);
    groups().buildNodes();
    const WFKNodePtr categoryRow = node(QStringLiteral("1"));
    ASSERT_TRUE(categoryRow);
    selection->clearSelection();
    selection->select(groups().outlineModel()->indexForNode(categoryRow),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    panel.reloadWithSelectedObjectsFromResponder(outline);
    ASSERT_EQ(panel.model().records().size(), 1);
    EXPECT_EQ(panel.model().categoryType(), 1);
    EXPECT_EQ(table->item(1, 0)->checkState(), Qt::Checked);
    EXPECT_FALSE(panel.model().records().first()->canChangeCategories());
}
