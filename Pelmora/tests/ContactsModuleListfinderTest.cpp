// The directory lookup plug-in inside the program: loaded from a plug-in
// folder its node joins the sources outline and takes a drop of one dragged
// contact; its calls into the contacts module, made by name with exactly the
// arguments the plug-in sends, reach the real controllers.

#include "ContactsModuleFixture.h"

#include "WABContactKeynote.h"
#include "WABContactLocalWindowController.h"
#include "WABContactSource.h"
#include "WABController.h"
#include "WABNodeListModel.h"

#include "Listfinder/Controllers/WABPJServices.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/TestPaths.h"

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>

namespace {

using platform::ClassRegistry;

// Results of a search: contacts outside the store.
QList<WCKPersonPtr> results()
{
    return WCKPerson::peopleFromVCardData(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann;;;\r\nFN:Ann Smith\r\nTEL;TYPE=HOME:555-0101\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Jones;Tom;;;\r\nFN:Tom Jones\r\nEND:VCARD\r\n");
}

class ContactsModuleListfinder : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"),
                                     [] { return WABAddressBookController::sharedInstance(); });
        ClassRegistry::registerClass(QStringLiteral("WABContactPluginController"),
                                     [] { return WABContactPluginController::sharedInstance(); });
        local = WABAddressBookController::sharedInstance();
        local->setDelayedCalls(&clock);
        local->displayView();
        local->applicationIsStarting();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !local->isSorting(); }));
    }
    void TearDown() override
    {
        ClassRegistry::unregisterClass(QStringLiteral("WABPJController"));
        WABController::resetSharedInstance();
        ContactsModuleTest::TearDown();
    }

    WABAddressBookController *local = nullptr;
};

TEST_F(ContactsModuleListfinder, AddedResultsAreCopiesListedUnderLastImport)
{
    const QList<WCKPersonPtr> found = results();
    ASSERT_EQ(found.size(), 2);
    const qsizetype before = store->people().size();
    ASSERT_TRUE(WABPJServices::send(QStringLiteral("WABAddressBookController"), "addContacts",
                                    Q_ARG(QList<WCKPersonPtr>, found)));
    EXPECT_EQ(store->people().size(), before + 2);
    const QList<WCKPersonPtr> imported = local->importArray();
    ASSERT_EQ(imported.size(), 2);
    EXPECT_EQ(names(imported), (QStringList{QStringLiteral("Ann Smith"), QStringLiteral("Tom Jones")}));
    // Copies: the results themselves stay outside the book.
    for (const WCKPersonPtr &result : found) {
        EXPECT_FALSE(imported.contains(result));
        EXPECT_FALSE(store->people().contains(result));
    }
    ASSERT_TRUE(local->groups()->importNode());
    EXPECT_EQ(names(local->selectedObjects()), names(imported));

    // Nothing to add changes nothing.
    ASSERT_TRUE(WABPJServices::send(QStringLiteral("WABAddressBookController"), "addContacts",
                                    Q_ARG(QList<WCKPersonPtr>, QList<WCKPersonPtr>())));
    EXPECT_EQ(store->people().size(), before + 2);
}

TEST_F(ContactsModuleListfinder, ADragMarkedByNameIsReadAsOneOfThisProcess)
{
    QTemporaryDir folder;
    const QList<WCKPersonPtr> people = local->displayedContacts();
    ASSERT_FALSE(people.isEmpty());
    local->writeContactDrag({people.first()}, folder.path(), true);
    QMimeData drag;
    drag.setData(QStringLiteral("application/x-WABUIDPerson"), "WABAddressBookController");
    EXPECT_TRUE(local->contactsOfDrag(&drag).isEmpty());
    ASSERT_TRUE(WABPJServices::send(QStringLiteral("WABAddressBookController"), "markContactDrag",
                                    Q_ARG(QMimeData *, &drag)));
    EXPECT_EQ(local->contactsOfDrag(&drag), QList<WCKPersonPtr>{people.first()});
}

TEST_F(ContactsModuleListfinder, NewContactAndReadOnlyWindowsAnswerTheCallsSent)
{
    WABContactLocalWindowController windows;
    ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"), [&] { return &windows; });
    const auto restore = qScopeGuard([] {
        ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"),
                                     [] { return WABContactLocalWindowController::sharedInstance(); });
    });
    const QList<WCKPersonPtr> found = results();
    const QStringList attributes{QStringLiteral("withPhones"), QStringLiteral("withAddresses")};
    QImage book(16, 16, QImage::Format_ARGB32);
    book.fill(Qt::yellow);
    ASSERT_TRUE(WABPJServices::send(QStringLiteral("WABContactLocalWindowController"), "openInSeparateReadOnlyWindow",
                                    Q_ARG(QList<WCKPersonPtr>, found), Q_ARG(QString, QStringLiteral("Yellow/White Pages")),
                                    Q_ARG(QImage, book), Q_ARG(QStringList, attributes)));
    for (const WCKPersonPtr &result : found) {
        WABContactKeynote *card = windows.windowControllerForContact(result);
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->isReadOnly());
    }
    windows.forceClosingWindowsForContacts(found);

    // The new-contact action, with no sender: an empty card opens for editing.
    WABContactLocalWindowController *shared = WABContactLocalWindowController::sharedInstance();
    const qsizetype open = shared->openContactIds().size();
    EXPECT_TRUE(WABPJServices::send(QStringLiteral("WABAddressBookController"), "addContact",
                                    Q_ARG(QObject *, nullptr)));
    EXPECT_EQ(shared->openContactIds().size(), open + 1);
    shared->forceClosingAllWindows();
}

TEST_F(ContactsModuleListfinder, LoadedPluginListsItsNodeWhichTakesOneDraggedContact)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(testsupport::buildPath(QStringLiteral(LISTFINDER_PLUGIN_PATH)),
                            folder.filePath(QStringLiteral("Listfinder.so"))));
    WABController *program = WABController::sharedInstance();
    EXPECT_EQ(program->loadPlugins(folder.path()).size(), 1);
    EXPECT_TRUE(program->isYPLoaded());
    QObject *lookup = ClassRegistry::sharedInstance(QStringLiteral("WABPJController"));
    ASSERT_TRUE(lookup);
    ASSERT_TRUE(QMetaObject::invokeMethod(lookup, "applicationIsStarting", Qt::DirectConnection));
    WABContactSource *source = WABContactSourceOf(lookup);
    ASSERT_TRUE(source);
    const WFKNodePtr node = source->pluginNode();
    ASSERT_TRUE(node);

    WABContactPluginController *sources = WABContactPluginController::sharedInstance();
    WTKOutlineView *outline = sources->contactPluginOutlineView();
    sources->_reloadPluginData();
    auto *model = sources->treeDelegate()->model();
    const QModelIndex row = model->indexForNode(node);
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(row.data(Qt::DisplayRole).toString(), QStringLiteral("Yellow/White Pages"));
    EXPECT_EQ(sources->selectedNode(), local->pluginNode());

    // A drag of one contact out of the list, then one of two.
    const QList<WCKPersonPtr> people = local->displayedContacts();
    ASSERT_GE(people.size(), 2);
    const std::unique_ptr<QMimeData> one = local->writeContactDrag({people.first()}, folder.path(), true);
    EXPECT_TRUE(model->canDropMimeData(one.get(), Qt::CopyAction, -1, 0, row));
    // Not between rows, and not on the local node (its list takes drops elsewhere).
    EXPECT_FALSE(model->canDropMimeData(one.get(), Qt::CopyAction, 0, 0, QModelIndex()));
    EXPECT_FALSE(model->canDropMimeData(one.get(), Qt::CopyAction, -1, 0, model->indexForNode(local->pluginNode())));
    // A drag naming another class under the local type is refused.
    QMimeData forged;
    forged.setData(QStringLiteral("application/x-WABUIDPerson"), "WABPJController");
    EXPECT_FALSE(model->canDropMimeData(&forged, Qt::CopyAction, -1, 0, row));

    const std::unique_ptr<QMimeData> two = local->writeContactDrag(people.mid(0, 2), folder.path(), true);
    EXPECT_FALSE(model->canDropMimeData(two.get(), Qt::CopyAction, -1, 0, row));
    EXPECT_FALSE(model->dropMimeData(two.get(), Qt::CopyAction, -1, 0, row));
    EXPECT_EQ(sources->selectedNode(), local->pluginNode());

    // Taking the single contact only selects the node: nothing is added.
    const std::unique_ptr<QMimeData> again = local->writeContactDrag({people.first()}, folder.path(), true);
    const qsizetype before = store->people().size();
    EXPECT_TRUE(model->dropMimeData(again.get(), Qt::CopyAction, -1, 0, row));
    EXPECT_EQ(sources->selectedNode(), node);
    EXPECT_EQ(store->people().size(), before);
    EXPECT_TRUE(outline->acceptDrops());
}

} // namespace
