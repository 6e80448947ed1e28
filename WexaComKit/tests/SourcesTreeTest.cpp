#include "ComFixture.h"

#include "WCMKCallManager.h"
#include "WCMKNode.h"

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

} // namespace
