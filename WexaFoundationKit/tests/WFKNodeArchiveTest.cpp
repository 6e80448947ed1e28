#include "WFKHashNode.h"
#include "WFKNode.h"
#include "WFKNode2.h"
#include "WFKNodeCoding.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <functional>

using platform::CodingPtr;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

namespace {

const QStringList kNodeClasses{"WFKNode", "WFKNode2", "WFKHashNode"};

template<class Node>
std::shared_ptr<Node> roundTrip(const platform::Coding *root, QByteArray *archive = nullptr)
{
    QString error;
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(root, platform::PlistFormat::Binary, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    if (archive)
        *archive = data;
    const QVariant back = KeyedUnarchiver::unarchiveObjectWithData(data, kNodeClasses, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return std::dynamic_pointer_cast<Node>(back.value<CodingPtr>());
}

WFKNodePtr sampleNodeTree()
{
    auto root = std::make_shared<WFKNode>(QVariantMap{{"name", "root"}, {"count", 3}});
    auto a = root->appendChildWithData(QVariantMap{{"name", "a"}});
    a->appendChildWithData(QStringLiteral("leaf"));
    root->appendChildWithData(QVariantList{1, "two"});
    root->appendChild(std::make_shared<WFKNode>()); // no data
    return root;
}

} // namespace

TEST(WFKNodeArchiveTest, KeyedRoundTripRestoresDataChildrenAndParents)
{
    WFKNodePtr root = sampleNodeTree();
    QByteArray archive;
    WFKNodePtr back = roundTrip<WFKNode>(root.get(), &archive);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nodeData(), root->nodeData());
    ASSERT_EQ(back->numberOfChildren(), 3);
    EXPECT_EQ(back->childAtIndex(1)->nodeData(), root->childAtIndex(1)->nodeData());
    EXPECT_FALSE(back->lastChild()->nodeData().isValid());
    EXPECT_EQ(back->firstChild()->firstChild()->nodeData().toString(), "leaf");
    EXPECT_EQ(back->nodeParent(), nullptr);
    for (const WFKNodePtr &child : back->children())
        EXPECT_EQ(child->nodeParent(), back);
    EXPECT_EQ(back->firstChild()->firstChild()->rootNode(), back);

    // The archive names its keys and classes in readable form.
    const QVariantMap plist = platform::PropertyList::read(archive).toMap();
    EXPECT_EQ(plist.value("$archiver").toString(), "NSKeyedArchiver");
    int nodes = 0;
    for (const QVariant &object : plist.value("$objects").toList()) {
        const QVariantMap map = object.toMap();
        if (map.contains("nodeChildren")) {
            ++nodes;
            EXPECT_TRUE(map.contains("nodeParent"));
            EXPECT_TRUE(map.contains("nodeData"));
        }
    }
    EXPECT_EQ(nodes, 5);
    EXPECT_TRUE(archive.contains("WFKNode"));
}

TEST(WFKNodeArchiveTest, ChildArchiveCarriesItsParent)
{
    WFKNodePtr root = sampleNodeTree();
    WFKNodePtr a = root->firstChild();
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(a.get());
    KeyedUnarchiver unarchiver(data, kNodeClasses);
    auto back = std::dynamic_pointer_cast<WFKNode>(unarchiver.decodeCodingObject("root"));
    ASSERT_TRUE(back);
    WFKNodePtr parent = back->nodeParent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->nodeData(), root->nodeData());
    EXPECT_EQ(parent->numberOfChildren(), 3);
    EXPECT_EQ(parent->firstChild(), back) << "the back reference is the same decoded node";
}

TEST(WFKNodeArchiveTest, Node2AndSubclassesKeepTheirClass)
{
    auto root = WFKNode2::treeNodeWithData(QVariantMap{{"name", "smart"}});
    root->appendChildWithData(QVariantMap{{"name", "filter"}});
    QByteArray archive;
    auto back = roundTrip<WFKNode2>(root.get(), &archive);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->numberOfChildren(), 1);
    EXPECT_EQ(back->firstChild()->archiveClassName(), "WFKNode2");
    EXPECT_EQ(back->firstChild()->nodeParent(), back);
    EXPECT_TRUE(back->isEqual(root.get()));

    // Not allowed: nothing is decoded.
    QString error;
    const QVariant refused = KeyedUnarchiver::unarchiveObjectWithData(archive, {"WFKNode"}, &error);
    EXPECT_FALSE(refused.isValid());
    EXPECT_FALSE(error.isEmpty());
}

TEST(WFKNodeArchiveTest, SequentialFormWritesParentChildrenDataInOrder)
{
    WFKNodePtr root = sampleNodeTree();
    QByteArray data;
    {
        WFKSequentialNodeCoding sequential;
        data = KeyedArchiver::archivedDataWithRootObject(root.get());
    }
    EXPECT_FALSE(WFKSequentialNodeCoding::isActive());
    const QVariantList objects = platform::PropertyList::read(data).toMap().value("$objects").toList();
    bool sawSequential = false;
    for (const QVariant &object : objects) {
        const QVariantMap map = object.toMap();
        EXPECT_FALSE(map.contains("nodeChildren"));
        sawSequential = sawSequential || (map.contains("$0") && map.contains("$1") && map.contains("$2"));
    }
    EXPECT_TRUE(sawSequential);

    auto back = std::dynamic_pointer_cast<WFKNode>(
        KeyedUnarchiver::unarchiveObjectWithData(data, kNodeClasses).value<CodingPtr>());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nodeData(), root->nodeData());
    ASSERT_EQ(back->numberOfChildren(), 3);
    EXPECT_EQ(back->firstChild()->nodeParent(), back);
    EXPECT_EQ(back->firstChild()->firstChild()->nodeData().toString(), "leaf");

    // Read by hand in the order parent, children, data.
    WFKNodePtr a = root->firstChild();
    KeyedArchiver archiver;
    {
        WFKSequentialNodeCoding sequential;
        archiver.encodeCodingObject(a.get(), "node");
    }
    KeyedUnarchiver unarchiver(archiver.finishEncoding(), kNodeClasses);
    auto decoded = std::dynamic_pointer_cast<WFKNode>(unarchiver.decodeCodingObject("node"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->nodeParent()->nodeData(), root->nodeData());
    EXPECT_EQ(decoded->firstChild()->nodeData().toString(), "leaf");
}

TEST(WFKNodeArchiveTest, HashNodeRoundTrip)
{
    auto root = std::make_shared<WFKHashNode>(QVariantMap{{"name", "sources"}});
    auto mail = root->addChildWithData(QStringLiteral("mail"), "mail");
    mail->addChildWithData(QStringLiteral("inbox"), "inbox");
    auto empty = root->addChildWithData(QStringLiteral("emptied"), "emptied");
    empty->addChildWithData(1, "gone");
    empty->removeChildForKey("gone");
    root->addChildWithData(QStringLiteral("leaf"), "leaf");

    QByteArray archive;
    auto back = roundTrip<WFKHashNode>(root.get(), &archive);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(root.get()));
    EXPECT_EQ(back->childForKey("mail")->childForKey("inbox")->rootNode(), back);
    ASSERT_NE(back->childForKey("emptied")->children(), nullptr);
    EXPECT_TRUE(back->childForKey("emptied")->children()->isEmpty());
    EXPECT_EQ(back->childForKey("leaf")->children(), nullptr) << "no dictionary stays no dictionary";
    EXPECT_EQ(back->childForKey("leaf")->numberOfChildren(), 0);

    int nodes = 0;
    for (const QVariant &object : platform::PropertyList::read(archive).toMap().value("$objects").toList()) {
        const QVariantMap map = object.toMap();
        if (map.contains("nodeParent") && map.contains("nodeChildren") && map.contains("nodeData"))
            ++nodes;
    }
    EXPECT_EQ(nodes, 5);
    EXPECT_TRUE(archive.contains("WFKHashNode"));
}

TEST(WFKNodeArchiveTest, ForeignClassAsChildFailsTheArchive)
{
    // A node archive whose children list holds a plain value is refused.
    KeyedArchiver archiver;
    struct Fake : platform::Coding {
        QString archiveClassName() const override { return QStringLiteral("WFKNode"); }
        void encodeWithCoder(KeyedArchiver &coder) const override
        {
            coder.encodeObject(QVariant(), "nodeParent");
            coder.encodeObject(QVariantList{QStringLiteral("not a node")}, "nodeChildren");
            coder.encodeObject(QVariant(), "nodeData");
        }
    } fake;
    QString error;
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(&fake);
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(data, kNodeClasses, &error).isValid());
    EXPECT_FALSE(error.isEmpty());
}

TEST(WFKNodeArchiveTest, NodeHoldingItselfOrAnAncestorIsRefused)
{
    // Archives of trees that loop back on themselves: decoding them as they
    // stand made strong reference cycles (trees walked forever, never freed).
    // Only the parent link may point back up.
    const struct {
        const char *name;
        std::function<void(const WFKNodePtr &root, bool loop)> shape;
    } cases[] = {
        {"child is the node itself",
         [](const WFKNodePtr &root, bool loop) {
             if (loop)
                 root->children().append(root);
             else
                 root->children().removeAll(root);
         }},
        {"grandchild is the root",
         [](const WFKNodePtr &root, bool loop) {
             if (loop)
                 root->firstChild()->children().append(root);
             else
                 root->firstChild()->children().removeAll(root);
         }},
        {"data holds the node",
         [](const WFKNodePtr &root, bool loop) {
             root->setNodeData(loop ? QVariant::fromValue(CodingPtr(root)) : QVariant());
         }},
        {"data holds an ancestor inside a list",
         [](const WFKNodePtr &root, bool loop) {
             root->firstChild()->setNodeData(loop ? QVariant(QVariantList{1, QVariant::fromValue(CodingPtr(root))})
                                                  : QVariant());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto root = std::make_shared<WFKNode>(QStringLiteral("root"));
        root->appendChildWithData(QStringLiteral("child"));
        c.shape(root, true);
        QString error;
        const QByteArray data = KeyedArchiver::archivedDataWithRootObject(root.get(), platform::PlistFormat::Binary, &error);
        c.shape(root, false); // the test's own tree must not leak either
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(data, kNodeClasses, &error).isValid());
        EXPECT_TRUE(error.contains(QLatin1String("ancestors"))) << error.toStdString();
    }

    // Keyed children, and data alone on a node without children.
    auto hashRoot = std::make_shared<WFKHashNode>(QStringLiteral("root"));
    hashRoot->addChild(hashRoot, QStringLiteral("self"));
    QByteArray data = KeyedArchiver::archivedDataWithRootObject(hashRoot.get());
    hashRoot->removeChildForKey(QStringLiteral("self"));
    QString error;
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(data, kNodeClasses, &error).isValid());
    EXPECT_TRUE(error.contains(QLatin1String("ancestors"))) << error.toStdString();

    auto leaf = std::make_shared<WFKHashNode>();
    leaf->setNodeData(QVariantMap{{"me", QVariant::fromValue(CodingPtr(leaf))}});
    data = KeyedArchiver::archivedDataWithRootObject(leaf.get());
    leaf->setNodeData(QVariant());
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(data, kNodeClasses, &error).isValid());
    EXPECT_TRUE(error.contains(QLatin1String("ancestors"))) << error.toStdString();
}
