// Dropping contacts, vCard text and files on the nodes of the contacts
// outline and on the list; dragging contacts out of the list.

#include "ContactsModuleFixture.h"
#include "platform/testmain/FileDrop.h"
#include "platform/testmain/EventuallyChecks.h"

#include "WABContactImportCheck.h"
#include "WABContactPluginController.h"
#include "WABContactTableModel.h"
#include "WABGroupOvDelegate.h"
#include "WABGroupTree.h"

#include "WCKGroup.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Alert.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <unistd.h>

namespace {

// A plug-in's contact list (the directory lookup's results).
class DirectoryResults : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QList<WCKPersonPtr> draggedContacts() const { return people; }
    QList<WCKPersonPtr> people;
};

} // namespace

class ContactsModule2DropTest : public ContactsModuleTest
{
protected:
    WFKNodePtr node(const QString &uid) { return list->groups()->findNodeForUid(uid); }
    QStringList members(const platform::ABGroupPtr &g)
    {
        QStringList out;
        for (const WCKPersonPtr &person : group(g)->members())
            out << person->displayName();
        out.sort();
        return out;
    }
    // A drag of people out of the list, as the list writes it.
    std::unique_ptr<QMimeData> dragOf(const QList<WCKPersonPtr> &people)
    {
        return list->writeContactDrag(people, moduleDir.path(), true);
    }
    static std::unique_ptr<QMimeData> filesDrag(const QStringList &paths) { return fileDrop(paths); }
};

TEST_F(ContactsModule2DropTest, DropsOnNodes)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setInteger(1 | 4, QStringLiteral("WABGroupViewFilter"));
    person(dave)->addCategoriesIds({QStringLiteral("1")});
    ASSERT_TRUE(store->save());
    startList();
    auto &groups = *list->groups();
    using Op = WABAddressBookController::DropOperation;

    // Shown: All contacts. Carol dropped on Friends is added (a copy, even with Command).
    auto drag = dragOf({person(carol)});
    EXPECT_EQ(list->validateNodeDrop(drag.get(), node(friends->uniqueId()), -1, true), Op::DropCopy);
    EXPECT_EQ(list->validateNodeDrop(drag.get(), node(friends->uniqueId()), 0, false), Op::DropNone);
    ASSERT_TRUE(list->acceptNodeDrop(drag.get(), node(friends->uniqueId()), -1, false));
    EXPECT_EQ(members(friends), (QStringList{"Alice Martin", "Bob marchand", "Carol Durand"}));
    EXPECT_EQ(members(work), (QStringList{"Alice Martin", "Carol Durand"}));

    // Refused: Last Import, a category, a smart group.
    list->addRecordToImportedGroup({person(eve)});
    groups.selectNode(groups.ABNode(), true);
    for (const WFKNodePtr &target : {groups.importNode(), node(QStringLiteral("1")), node(smart->uniqueId())}) {
        ASSERT_TRUE(target);
        EXPECT_EQ(list->validateNodeDrop(drag.get(), target, -1, false), Op::DropNone);
        EXPECT_FALSE(list->acceptNodeDrop(drag.get(), target, -1, false));
    }

    // Shown: Work. Command moves Carol to Everyone: she leaves Work and the list.
    groups.selectNode(node(work->uniqueId()), true);
    drag = dragOf({person(carol)});
    EXPECT_EQ(list->validateNodeDrop(drag.get(), node(everyone->uniqueId()), -1, true), Op::DropMove);
    EXPECT_EQ(list->validateNodeDrop(drag.get(), node(everyone->uniqueId()), -1, false), Op::DropCopy);
    ASSERT_TRUE(list->acceptNodeDrop(drag.get(), node(everyone->uniqueId()), -1, true));
    EXPECT_EQ(members(work), QStringList{"Alice Martin"});
    EXPECT_TRUE(members(everyone).contains("Carol Durand"));
    EXPECT_EQ(shown(), QStringList{"Alice Martin"});

    // Onto a node without a uid other than All contacts (a section's title): nothing.
    const auto title = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), QStringLiteral("GROUPS")}});
    drag = dragOf({person(alice)});
    EXPECT_FALSE(list->acceptNodeDrop(drag.get(), title, -1, true));
    EXPECT_EQ(members(work), QStringList{"Alice Martin"});
    EXPECT_EQ(shown(), QStringList{"Alice Martin"});

    // Onto All contacts: Alice leaves the shown group, not the book.
    drag = dragOf({person(alice)});
    EXPECT_EQ(list->validateNodeDrop(drag.get(), groups.ABNode(), -1, false), Op::DropMove);
    ASSERT_TRUE(list->acceptNodeDrop(drag.get(), groups.ABNode(), -1, false));
    EXPECT_TRUE(members(work).isEmpty());
    EXPECT_EQ(store->people().size(), 6);
}

// Command makes a move only where the drop says it does: from a group shown
// in the list. From a smart group, a category or Last Import it stays a copy,
// so the contacts keep their place in the list shown and in its query.
TEST_F(ContactsModule2DropTest, ACommandDropFromAListThatIsNoGroupCopies)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setInteger(1 | 4, QStringLiteral("WABGroupViewFilter"));
    person(bob)->addCategoriesIds({QStringLiteral("1")});
    ASSERT_TRUE(store->save());
    startList();
    auto &groups = *list->groups();
    list->addRecordToImportedGroup({person(eve)});
    using Op = WABAddressBookController::DropOperation;
    for (const WFKNodePtr &shownNode : {node(smart->uniqueId()), node(QStringLiteral("1")), groups.importNode()}) {
        ASSERT_TRUE(shownNode);
        groups.selectNode(shownNode, true);
        // One of the list's contacts that is not in Work yet.
        WCKPersonPtr dragged;
        for (const WCKPersonPtr &listed : list->displayedContacts())
            if (!members(work).contains(listed->displayName()))
                dragged = listed;
        ASSERT_TRUE(dragged) << shownNode->nodeData().toMap().value(QStringLiteral("Name")).toString().toStdString();
        const QStringList listed = shown();
        const auto drag = dragOf({dragged});
        EXPECT_EQ(list->validateNodeDrop(drag.get(), node(work->uniqueId()), -1, true), Op::DropCopy);
        ASSERT_TRUE(list->acceptNodeDrop(drag.get(), node(work->uniqueId()), -1, true));
        EXPECT_TRUE(members(work).contains(dragged->displayName()));
        EXPECT_EQ(shown(), listed) << "a copy leaves the list shown as it was";
        ASSERT_TRUE(group(work)->removeMember(*dragged));
        ASSERT_TRUE(store->save());
    }
    EXPECT_TRUE(members(friends).contains(QStringLiteral("Bob marchand")));
}

TEST_F(ContactsModule2DropTest, ContactsOfOtherListsAndOtherProcesses)
{
    startList();
    auto &groups = *list->groups();
    // A plug-in's contacts, not in the book, dropped on a group: added to both.
    DirectoryResults results;
    results.people = WCKPerson::peopleFromVCardData("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Jean;;;\r\nFN:Jean Roux\r\nEND:VCARD\r\n");
    ASSERT_EQ(results.people.size(), 1);
    platform::ClassRegistry::registerClass(QStringLiteral("WABPJController"), [&results] { return &results; });
    QMimeData plugin;
    plugin.setData(QStringLiteral("application/x-WABPJUIDPerson"), "WABPJController");
    WABAddressBookController::markDragOrigin(plugin);
    EXPECT_EQ(list->validateNodeDrop(&plugin, list->pluginNode(), -1, false), WABAddressBookController::DropCopy);
    ASSERT_TRUE(list->acceptNodeDrop(&plugin, node(work->uniqueId()), -1, false));
    EXPECT_TRUE(members(work).contains("Jean Roux"));
    EXPECT_EQ(store->people().size(), 6);
    // On the source node they are imported as copies, through the duplicate
    // check: Jean Roux is in the book now, so the sheet says so; Cancel adds
    // nothing, Add a copy under Last Import.
    QStringList titles;
    int button = 2; // Cancel
    platform::Alert::setResponder([&titles, &button](const platform::AlertRequest &request) {
        titles << request.messageText + QLatin1Char('|') + request.informativeText;
        return platform::AlertAnswer{button, false};
    });
    ASSERT_TRUE(list->acceptNodeDrop(&plugin, list->pluginNode(), -1, false));
    EXPECT_EVENTUALLY_EQ(titles.size(), 1);
    EXPECT_EQ(titles.value(0), QStringLiteral("Importation of 1 contact|1 card is a duplicate and will be added"));
    EXPECT_EQ(store->people().size(), 6);
    button = WABContactImportCheck::AddAll;
    ASSERT_TRUE(list->acceptNodeDrop(&plugin, list->pluginNode(), -1, false));
    EXPECT_EVENTUALLY_EQ(store->people().size(), 7);
    ASSERT_TRUE(groups.importNode());
    EXPECT_EQ(list->importArray().size(), 1);
    EXPECT_NE(list->importArray().value(0), results.people.first()) << "a copy, not the plug-in's own contact";
    platform::Alert::setResponder({});
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABPJController"));

    // The same names without this process's mark, or a class the type does not allow: no contacts.
    QMimeData foreign;
    foreign.setData(QStringLiteral("application/x-WABPJUIDPerson"), "WABPJController");
    EXPECT_TRUE(list->contactsOfDrag(&foreign).isEmpty());
    QMimeData wrongClass;
    wrongClass.setData(QStringLiteral("application/x-WABUIDPerson"), "WABPJController");
    WABAddressBookController::markDragOrigin(wrongClass);
    EXPECT_TRUE(list->contactsOfDrag(&wrongClass).isEmpty());
    const QStringList before = members(friends);
    EXPECT_TRUE(list->acceptNodeDrop(&foreign, node(friends->uniqueId()), -1, false));
    EXPECT_EQ(members(friends), before);
    // A group drag from elsewhere moves nothing.
    QMimeData groupDrag;
    groupDrag.setData(QStringLiteral("application/x-WABUIDGroup"), work->uniqueId().toUtf8());
    EXPECT_EQ(list->validateNodeDrop(&groupDrag, node(everyone->uniqueId()), -1, false), WABAddressBookController::DropNone);
}

// The contact sources outline hands a drop on the local source node to the
// controller the node names: a directory lookup's contacts dropped there are
// imported, anything else is refused, as on the group outline.
TEST_F(ContactsModule2DropTest, TheSourcesOutlinePassesDropsOnTheLocalSourceToTheList)
{
    startList();
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"), [this] { return list.get(); });
    DirectoryResults results;
    results.people = WCKPerson::peopleFromVCardData("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Jean;;;\r\nFN:Jean Roux\r\nEND:VCARD\r\n");
    platform::ClassRegistry::registerClass(QStringLiteral("WABPJController"), [&results] { return &results; });
    platform::Alert::setResponder(
        [](const platform::AlertRequest &) { return platform::AlertAnswer{WABContactImportCheck::AddAll, false}; });
    QMimeData plugin;
    plugin.setData(QStringLiteral("application/x-WABPJUIDPerson"), "WABPJController");
    WABAddressBookController::markDragOrigin(plugin);
    const auto ownRows = dragOf({person(carol)});
    const WFKNodePtr source = list->pluginNode();
    struct Case
    {
        const char *what;
        const QMimeData *data;
        int childIndex;
        bool taken;
    };
    const Case cases[] = {
        {"the list's own rows", ownRows.get(), -1, false},
        {"between nodes", &plugin, 0, false},
        {"a directory lookup's contacts", &plugin, -1, true},
    };
    const qsizetype before = store->people().size();
    for (const Case &c : cases) {
        EXPECT_EQ(WABContactPluginController::validateDrop(c.data, source, c.childIndex), c.taken) << c.what;
        EXPECT_EQ(WABContactPluginController::acceptDrop(c.data, source, c.childIndex), c.taken) << c.what;
    }
    EXPECT_EVENTUALLY_EQ(store->people().size(), before + 1);
    EXPECT_EQ(names(list->importArray()), QStringList{"Jean Roux"});
    platform::Alert::setResponder({});
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABPJController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookController"));
}

TEST_F(ContactsModule2DropTest, FilesAndVCardText)
{
    startList();
    QSignalSpy imports(list.get(), &WABAddressBookController::importFilesRequested);
    const auto vcf = filesDrag({QStringLiteral("/tmp/a.vcf"), QStringLiteral("/tmp/notes.txt")});
    const auto txt = filesDrag({QStringLiteral("/tmp/notes.txt")});
    EXPECT_EQ(list->validateNodeDrop(vcf.get(), node(work->uniqueId()), -1, false), WABAddressBookController::DropCopy);
    EXPECT_EQ(list->validateNodeDrop(txt.get(), node(work->uniqueId()), -1, false), WABAddressBookController::DropNone);
    ASSERT_TRUE(list->acceptNodeDrop(vcf.get(), node(work->uniqueId()), -1, false));
    ASSERT_EQ(imports.size(), 1);
    EXPECT_EQ(imports.first().first().toStringList(), QStringList{"/tmp/a.vcf"});
    EXPECT_EQ(list->groups()->selectedGroupUID(), work->uniqueId());
    EXPECT_FALSE(list->acceptNodeDrop(txt.get(), node(work->uniqueId()), -1, false));
    EXPECT_EQ(list->validateListDrop(txt.get()), WABAddressBookController::DropNone);

    // vCard text dropped on the list is imported; the list's own drags are not.
    QMimeData text;
    text.setData(QStringLiteral("text/vcard"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Jean;;;\r\nFN:Jean Roux\r\nEND:VCARD\r\n");
    EXPECT_EQ(list->validateListDrop(&text), WABAddressBookController::DropCopy);
    ASSERT_TRUE(list->acceptListDrop(&text));
    EXPECT_EQ(store->people().size(), 6);
    const auto own = dragOf({person(bob)});
    EXPECT_EQ(list->validateListDrop(own.get()), WABAddressBookController::DropNone);
}

TEST_F(ContactsModule2DropTest, DroppedVCardFilesAreImportedIntoTheGroupDroppedOn)
{
    startList();
    const QString path = moduleDir.filePath(QStringLiteral("two.vcf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Jean;;;\r\nFN:Jean Roux\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Noel;Lise;;;\r\nFN:Lise Noel\r\nEND:VCARD\r\n");
    }
    const QString link = moduleDir.filePath(QStringLiteral("link.vcf"));
    ASSERT_TRUE(QFile::link(path, link));
    const qsizetype before = store->people().size();

    // A link is never followed, a missing file or a card cut before its END
    // adds nothing; the alert names them.
    const QString cut = moduleDir.filePath(QStringLiteral("cut.vcf"));
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Jean;;;\r\nFN:Jean Ro");
    }
    QList<platform::AlertRequest> alerts;
    platform::Alert::setResponder([&alerts](const platform::AlertRequest &request) {
        alerts << request;
        return platform::AlertAnswer{0, false};
    });
    EXPECT_TRUE(list->importVCardFiles({link, moduleDir.filePath(QStringLiteral("gone.vcf")), cut}).isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(store->people().size(), before);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("No contact could be read"));
    for (const char *name : {"link.vcf", "gone.vcf", "cut.vcf"})
        EXPECT_TRUE(alerts.first().informativeText.contains(QLatin1String(name))) << name;
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });

    const auto drag = filesDrag({path});
    ASSERT_TRUE(list->acceptNodeDrop(drag.get(), node(work->uniqueId()), -1, false));
    EXPECT_EVENTUALLY_EQ(store->people().size(), before + 2);
    EXPECT_EQ(members(work), (QStringList{"Alice Martin", "Carol Durand", "Jean Roux", "Lise Noel"}));
}

TEST_F(ContactsModule2DropTest, DragOutCarriesIdsTextAndFiles)
{
    startList();
    const auto data = list->writeContactDrag({person(alice), person(bob)}, moduleDir.path(), true);
    EXPECT_EQ(list->draggedContacts().size(), 2);
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(QFileInfo(data->urls().first().toLocalFile()).fileName(), "vcards.vcf");
    EXPECT_EQ(WCKPerson::peopleFromVCardData(data->data(QStringLiteral("text/vcard"))).size(), 2);
    EXPECT_EQ(list->contactsOfDrag(data.get()).size(), 2);
}

// A group dragged out of the outline carries its members as one vCard file;
// the list does not import it again when it is dropped there.
TEST_F(ContactsModule2DropTest, AGroupDragsOutAsOneVCardFileOfItsMembers)
{
    startList();
    group(work)->addMembers({person(alice), person(bob)});
    const qsizetype members = group(work)->members().size();
    WABGroupOvDelegate *model = list->groups()->outlineModel();
    std::unique_ptr<QMimeData> drag(model->mimeData({model->indexForNode(node(work->uniqueId()))}));
    ASSERT_TRUE(drag);
    ASSERT_EQ(drag->urls().size(), 1);
    const QString path = drag->urls().first().toLocalFile();
    EXPECT_EQ(QFileInfo(path).fileName(), "vcards.vcf");
    EXPECT_EQ(QFileInfo(path).absolutePath(), WABAddressBookController::dragFolder());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(WCKPerson::peopleFromVCardData(file.readAll()).size(), members);
    EXPECT_FALSE(list->tableModel()->canDropMimeData(drag.get(), Qt::CopyAction, -1, -1, {})) << "cards already held";
    EXPECT_EQ(store->people().size(), 5);
}

TEST_F(ContactsModule2DropTest, OutlineViewDropsGoThroughTheList)
{
    startList();
    WABGroupOvDelegate *model = list->groups()->outlineModel();
    const auto drag = dragOf({person(carol)});
    const QModelIndex friendsRow = model->indexForNode(node(friends->uniqueId()));
    ASSERT_TRUE(friendsRow.isValid());
    EXPECT_TRUE(model->flags(friendsRow) & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(model->canDropMimeData(drag.get(), Qt::CopyAction, -1, 0, friendsRow));
    EXPECT_FALSE(model->canDropMimeData(drag.get(), Qt::CopyAction, 0, 0, friendsRow));
    ASSERT_TRUE(model->dropMimeData(drag.get(), Qt::CopyAction, -1, 0, friendsRow));
    EXPECT_TRUE(members(friends).contains("Carol Durand"));

    // A group dragged in the outline moves under the group it is dropped on.
    std::unique_ptr<QMimeData> groupDrag(model->mimeData({model->indexForNode(node(work->uniqueId()))}));
    ASSERT_TRUE(groupDrag);
    ASSERT_TRUE(model->dropMimeData(groupDrag.get(), Qt::MoveAction, -1, 0,
                                    model->indexForNode(node(everyone->uniqueId()))));
    ASSERT_EQ(group(work)->parentGroups().size(), 1);
    EXPECT_EQ(group(work)->parentGroups().first()->uniqueId(), everyone->uniqueId());
}

TEST_F(ContactsModule2DropTest, TableRowsDragOutAndVCardTextDropsOnTheTable)
{
    startList();
    WABContactTableModel *model = list->tableModel();
    const int aliceRow = int(list->displayedContacts().indexOf(person(alice)));
    const int bobRow = int(list->displayedContacts().indexOf(person(bob)));
    ASSERT_GE(aliceRow, 0);
    // Both cells of a row count once; one file for all by default.
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(aliceRow, 0), model->index(aliceRow, 1),
                                                     model->index(bobRow, 0)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(list->draggedContacts().size(), 2);
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(QFileInfo(data->urls().first().toLocalFile()).fileName(), "vcards.vcf");
    // The files lie in the private temporary folder, which nobody else can read (checked before
    // anything here asks for that folder, which would narrow it).
    const QString base = QFileInfo(QFileInfo(data->urls().first().toLocalFile()).absolutePath()).absolutePath();
    EXPECT_EQ(platform::paths::privateFolderProblem(base, ::getuid()), QString());
    EXPECT_EQ(base, platform::paths::privateTemporaryFolder());
    EXPECT_FALSE(model->canDropMimeData(data.get(), Qt::CopyAction, -1, -1, {})) << "the list's own drag";

    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("DesktopSingleFile"));
    std::unique_ptr<QMimeData> each(model->mimeData({model->index(aliceRow, 0), model->index(bobRow, 0)}));
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("DesktopSingleFile"));
    EXPECT_EQ(each->urls().size(), 2);

    QMimeData text;
    text.setData(QStringLiteral("text/vcard"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roux;Jean;;;\r\nFN:Jean Roux\r\nEND:VCARD\r\n");
    EXPECT_TRUE(model->canDropMimeData(&text, Qt::CopyAction, -1, -1, {}));
    ASSERT_TRUE(model->dropMimeData(&text, Qt::CopyAction, -1, -1, {}));
    EXPECT_EQ(store->people().size(), 6);
}

// A drop on a group shows that group's name and count as they stand after
// the drop, also when the group was renamed since its node was made.
TEST_F(ContactsModule2DropTest, AGroupDroppedOnShowsItsCurrentNameAndCount)
{
    startList();
    const WFKNodePtr target = node(friends->uniqueId());
    ASSERT_TRUE(target);
    group(friends)->setValueForProperty(QStringLiteral("Pals"), platform::kABGroupNameProperty);
    auto drag = dragOf({person(carol)});
    ASSERT_TRUE(list->acceptNodeDrop(drag.get(), target, -1, false));
    const WFKNodePtr shownNode = node(friends->uniqueId());
    ASSERT_TRUE(shownNode);
    EXPECT_EQ(WABGroupTree::dataOf(*shownNode).value(QStringLiteral("Name")).toString(), QStringLiteral("Pals"));
    EXPECT_EQ(WABGroupTree::dataOf(*shownNode).value(QStringLiteral("Number")).toString(), QStringLiteral("3"));
}

// A drag whose vCard files cannot be written still carries the contacts,
// and says which files are missing once the drag has started.
TEST_F(ContactsModule2DropTest, ADragWhoseFilesCannotBeWrittenSaysSo)
{
    startList();
    // A file where the folder should be: nothing can be written under it.
    const QString notAFolder = moduleDir.filePath(QStringLiteral("blocked"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QList<platform::AlertRequest> alerts;
    platform::Alert::setResponder([&alerts](const platform::AlertRequest &request) {
        alerts << request;
        return platform::AlertAnswer{0, false};
    });
    const auto data = list->writeContactDrag({person(alice), person(bob)}, notAFolder, false);
    EXPECT_TRUE(alerts.isEmpty()) << "not while the drag is being set up";
    EXPECT_TRUE(data->urls().isEmpty());
    EXPECT_EQ(list->contactsOfDrag(data.get()).size(), 2);
    EXPECT_EVENTUALLY_EQ(alerts.size(), 1);
    ASSERT_EQ(alerts.size(), 1);
    for (const char *name : {"alice martin.vcf", "bob marchand.vcf"})
        EXPECT_TRUE(alerts.first().informativeText.contains(QLatin1String(name))) << name;

    // Written files raise nothing.
    alerts.clear();
    const auto fine = list->writeContactDrag({person(alice)}, moduleDir.path(), false);
    EXPECT_EQ(fine->urls().size(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty());
    platform::Alert::setResponder({});
}

#include "ContactsModule2DropTest.moc"
