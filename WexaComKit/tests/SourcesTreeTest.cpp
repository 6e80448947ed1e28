#include "ComFixture.h"

#include "WCMKCallManager.h"
#include "WCMKNode.h"

#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QStringList kSources{QStringLiteral("WCMKCoreRecord"), QStringLiteral("WCMKCoreCall"), QStringLiteral("WCMKCoreChat"),
                           QStringLiteral("WCMKCoreDocument"), QStringLiteral("WCMKCoreSms"), QStringLiteral("WCMKCoreEmail"),
                           QStringLiteral("WCMKCoreFax")};

TEST(WCMKNodeTest, OrderedKeysFollowAdditionAndReplacementKeepsPlace)
{
    auto root = std::make_shared<WCMKNode>();
    for (const char *key : {"b", "a", "c"})
        root->addChildWithData(QString::fromLatin1(key), QString::fromLatin1(key));
    root->addChildWithData(QStringLiteral("again"), QStringLiteral("a"));
    EXPECT_EQ(root->orderedNodeKeys(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(root->childForKey(QStringLiteral("a"))->nodeData().toString(), QStringLiteral("again"));
    root->addChild(std::make_shared<WCMKNode>(), QStringLiteral("z"), 0);
    EXPECT_EQ(root->orderedNodeKeys().first(), QStringLiteral("z"));
    root->removeChildForKey(QStringLiteral("b"));
    EXPECT_EQ(root->orderedNodeKeys(), (QStringList{"z", "a", "c"}));
}

// A child that leaves the tree (replaced, removed, or dropped when its
// parent becomes a multi node) no longer names the tree as its parent.
TEST(WCMKNodeTest, ChildrenThatLeaveNoLongerNameTheirParent)
{
    auto root = std::make_shared<WCMKNode>();
    const WCMKNodePtr first = root->addChildWithData(QStringLiteral("first"), QStringLiteral("a"));
    const WCMKNodePtr second = root->addChildWithData(QStringLiteral("second"), QStringLiteral("a"));
    EXPECT_EQ(first->nodeParent(), nullptr);
    EXPECT_EQ(second->nodeParent().get(), root.get());
    const WCMKNodePtr other = root->addChildWithData(QVariant(), QStringLiteral("b"));
    root->removeChildForKey(QStringLiteral("b"));
    EXPECT_EQ(other->nodeParent(), nullptr);
    EXPECT_EQ(root->orderedNodeKeys(), QStringList{QStringLiteral("a")});
    root->setIsMultiNode(true);
    EXPECT_EQ(second->nodeParent(), nullptr);
    EXPECT_TRUE(root->orderedNodeKeys().isEmpty());
    EXPECT_EQ(root->description().left(14), QStringLiteral("isMultiNode:1\n"));
}

// In the dictionary form the equivalent keys are an array, and a plain
// node's form carries no multi flag.
TEST(WCMKNodeTest, DictionaryFormHoldsEquivalentKeysAsAnArray)
{
    const QVariantMap form = WCMKNode::labelTree()->dictionaryRepresentation();
    const QVariantMap children = form.value(QStringLiteral("WFKHashNode__nodeChildren")).toMap();
    const QVariantMap all = children.value(QStringLiteral("All")).toMap();
    EXPECT_EQ(all.value(QStringLiteral("WCMKNode__isMultiNode")), QVariant(true));
    const QVariant keys = all.value(QStringLiteral("WFKHashNode__nodeData")).toMap().value(kWCMKEquivalentNodeKeys);
    EXPECT_EQ(keys.metaType(), QMetaType::fromType<QVariantList>());
    EXPECT_EQ(keys.toList().size(), 2);
    EXPECT_FALSE(children.value(QStringLiteral("In")).toMap().contains(QStringLiteral("WCMKNode__isMultiNode")));
    EXPECT_FALSE(WCMKNode::fromDictionaryRepresentation(children.value(QStringLiteral("In")).toMap())->isMultiNode());
}

TEST(WCMKNodeTest, MultiNodeDropsChildrenKeepsEquivalentKeys)
{
    auto node = std::make_shared<WCMKNode>();
    EXPECT_TRUE(node->equivalentNodeKeys().isEmpty());
    node->addChildWithData(QVariant(), QStringLiteral("x"));
    node->addEquivalentNodeKey(QStringLiteral("In"));
    node->addEquivalentNodeKey(QStringLiteral("In"));
    node->setIsMultiNode(true);
    EXPECT_EQ(node->numberOfChildren(), 0);
    EXPECT_EQ(node->equivalentNodeKeys(), QStringList{QStringLiteral("In")});
}

TEST(WCMKNodeTest, DictionaryFormRoundTrips)
{
    const WCMKNodePtr tree = WCMKNode::labelTree();
    const QVariantMap form = tree->dictionaryRepresentation();
    EXPECT_FALSE(form.contains(QStringLiteral("WCMKNode__isMultiNode")));
    const WCMKNodePtr back = WCMKNode::fromDictionaryRepresentation(form);
    EXPECT_EQ(back->orderedNodeKeys(), (QStringList{"All", "In", "Out"}));
    EXPECT_FALSE(back->isMultiNode());
    EXPECT_TRUE(back->wcmkChildForKey(QStringLiteral("All"))->isMultiNode());
    QStringList keys = back->wcmkChildForKey(QStringLiteral("All"))->equivalentNodeKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"In", "Out"}));

    // A node that never had children has no list of ordered keys to carry;
    // the root's list, once made, is carried even when emptied again.
    const QVariantMap leaf = form.value(QStringLiteral("WFKHashNode__nodeChildren")).toMap().value(QStringLiteral("In")).toMap();
    EXPECT_FALSE(leaf.contains(QStringLiteral("WCMKNode__orderedNodeKeys")));
    EXPECT_FALSE(WCMKNode::fromDictionaryRepresentation(leaf)->hasOrderedNodeKeys());
    for (const QString &key : QStringList{"All", "In", "Out"})
        back->removeChildForKey(key);
    EXPECT_EQ(back->dictionaryRepresentation().value(QStringLiteral("WCMKNode__orderedNodeKeys")), QVariantList());

    // Without ordered keys the children still come back, in the order the
    // dictionary gives them.
    QVariantMap unordered = form;
    unordered.remove(QStringLiteral("WCMKNode__orderedNodeKeys"));
    EXPECT_EQ(WCMKNode::fromDictionaryRepresentation(unordered)->orderedNodeKeys(), (QStringList{"All", "In", "Out"}));
}

TEST(WCMKNodeTest, CopyKeepsOrderAndAMultiCopyHasNoChildren)
{
    const WCMKNodePtr tree = WCMKNode::labelTree();
    tree->addChild(std::make_shared<WCMKNode>(QStringLiteral("first")), QStringLiteral("Zed"), 0);
    const auto copy = std::dynamic_pointer_cast<WCMKNode>(tree->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->orderedNodeKeys(), (QStringList{"Zed", "All", "In", "Out"}));
    EXPECT_EQ(copy->childForKey(QStringLiteral("Zed"))->nodeData().toString(), QStringLiteral("first"));
    EXPECT_TRUE(copy->wcmkChildForKey(QStringLiteral("All"))->isMultiNode());
    EXPECT_FALSE(copy->wcmkChildForKey(QStringLiteral("In"))->hasOrderedNodeKeys());

    auto multi = std::make_shared<WCMKNode>();
    multi->addChildWithData(QVariant(), QStringLiteral("gone"));
    multi->setIsMultiNode(true);
    multi->addEquivalentNodeKey(QStringLiteral("In"));
    const auto multiCopy = std::dynamic_pointer_cast<WCMKNode>(multi->copy());
    EXPECT_TRUE(multiCopy->isMultiNode());
    EXPECT_EQ(multiCopy->numberOfChildren(), 0);
    EXPECT_EQ(multiCopy->equivalentNodeKeys(), QStringList{QStringLiteral("In")});
    EXPECT_EQ(multiCopy->description().left(14), QStringLiteral("isMultiNode:1\n"));
}

TEST(WCMKNodeTest, BothArchiveFormsRoundTripAndGarbageIsRefused)
{
    QTemporaryDir dir;
    for (bool sequential : {false, true}) {
        const QString path = dir.filePath(sequential ? QStringLiteral("s.nv4tree") : QStringLiteral("k.nv4tree"));
        ASSERT_TRUE(WCMKNode::writeTreeFile(*WCMKNode::labelTree(), path, sequential));
        const WCMKNodePtr back = WCMKNode::readTreeFile(path);
        ASSERT_TRUE(back) << sequential;
        EXPECT_EQ(back->orderedNodeKeys(), (QStringList{"All", "In", "Out"}));
        EXPECT_TRUE(back->wcmkChildForKey(QStringLiteral("All"))->isMultiNode());
        EXPECT_EQ(back->wcmkChildForKey(QStringLiteral("In"))->nodeParent().get(), back.get());
        // Leaves that never had an order read back without one.
        EXPECT_FALSE(back->wcmkChildForKey(QStringLiteral("In"))->hasOrderedNodeKeys()) << sequential;
        EXPECT_EQ(back->dictionaryRepresentation(), WCMKNode::labelTree()->dictionaryRepresentation()) << sequential;
    }
    QFile junk(dir.filePath(QStringLiteral("junk.nv4tree")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("bplist00 not really");
    junk.close();
    EXPECT_FALSE(WCMKNode::readTreeFile(junk.fileName()));
}

using SourcesTree = ComFixture;

TEST_F(SourcesTree, FirstStartWritesTreesSecondStartReadsThemBackUnchanged)
{
    const QString tree = folder() + QStringLiteral("/SourcesV4.nv4tree");
    ASSERT_TRUE(QFileInfo::exists(tree));
    EXPECT_EQ(WCMKRecordManager::sharedInstance()->sources(), kSources);
    WCMKCallManager::sharedInstance();
    const QString callTree = folder() + QStringLiteral("/Calls/Calls.nv4tree");
    ASSERT_TRUE(QFileInfo::exists(callTree));

    QFile file(tree);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    const QDateTime stamp = QFileInfo(callTree).lastModified();

    startManager();
    EXPECT_EQ(WCMKRecordManager::sharedInstance()->sources(), kSources);
    const WCMKNodePtr all = WCMKRecordManager::sharedInstance()->core()->wcmkChildForKey(QStringLiteral("WCMKCoreRecord"));
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->isMultiNode());
    QStringList kinds = all->equivalentNodeKeys();
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"WCMKCoreCall", "WCMKCoreChat", "WCMKCoreDocument", "WCMKCoreEmail", "WCMKCoreFax", "WCMKCoreSms"}));
    WCMKCallManager *calls = WCMKCallManager::sharedInstance();
    EXPECT_EQ(calls->labels(), (QStringList{"All", "In", "Out"}));
    EXPECT_EQ(calls->nicerLabelForLabel(QStringLiteral("In")), QStringLiteral("In"));
    EXPECT_TRUE(calls->imageForLabel(QStringLiteral("In")).isNull());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written);
    EXPECT_EQ(QFileInfo(callTree).lastModified(), stamp);
    EXPECT_EQ(WCMKRecordManager::sharedInstance()->labels(), (QStringList{"All", "In", "Out"}));
}

// A sources tree that cannot be written is reported while the manager is
// made; the store it opened is let go, and a later start over the same
// folder writes the tree.
TEST_F(SourcesTree, ATreeThatCannotBeWrittenIsReportedAndALaterStartWritesIt)
{
    WCMKRecordManager::setSharedInstance(nullptr);
    const QString tree = folder() + QStringLiteral("/SourcesV4.nv4tree");
    ASSERT_TRUE(QFile::remove(tree));
    // A link to a folder that does not exist: no tree is there, and none can be written.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("missing/SourcesV4.nv4tree")), tree));
    try {
        WCMKRecordManager manager(folder());
        ADD_FAILURE() << "no report";
    } catch (const std::exception &report) {
        EXPECT_TRUE(QString::fromUtf8(report.what()).startsWith(
            QStringLiteral("Error in archiving WCMKRecordManager core node!")))
            << report.what();
    }
    ASSERT_TRUE(QFile::remove(tree));
    startManager();
    EXPECT_TRUE(QFileInfo(tree).isFile());
    EXPECT_EQ(WCMKRecordManager::sharedInstance()->sources(), kSources);
}

} // namespace

namespace {

// Only a store made new is marked as holding no mail paths of the older mail
// layout; a store that existed without the mark (made by an older release)
// is opened again without one, so the e-mail manager still migrates its paths.
TEST_F(SourcesTree, OnlyANewStoreIsMarkedAsHavingItsMailPathsMigrated)
{
    const QString key = QStringLiteral("EmailPathesHaveBeenMigratedToMail107");
    const QString store = folder() + QStringLiteral("/Communications.coredata");
    WCMKRecordManager::setSharedInstance(nullptr);
    QVariantMap metadata = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(store);
    EXPECT_EQ(metadata.value(key), QVariant(true));

    metadata.remove(key);
    ASSERT_TRUE(platform::PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, store));
    startManager();
    WCMKRecordManager *manager = WCMKRecordManager::sharedInstance();
    EXPECT_FALSE(manager->persistentStoreCoordinator()->metadataForPersistentStore(manager->primaryStore()).contains(key));
    WCMKRecordManager::setSharedInstance(nullptr);
    EXPECT_FALSE(platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(store).contains(key));
}

} // namespace
