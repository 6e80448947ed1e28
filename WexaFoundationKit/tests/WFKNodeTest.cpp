#include "WFKNode.h"
#include "WFKNode2.h"
#include "VariantAdditions.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

WFKNodePtr node(const QString &name)
{
    return std::make_shared<WFKNode>(QVariantMap{{QStringLiteral("name"), name}});
}

QString nameOf(const WFKNodePtr &n)
{
    return n ? n->nodeData().toMap().value(QStringLiteral("name")).toString() : QStringLiteral("<null>");
}

QStringList namesOf(const WFKNodeList &nodes)
{
    QStringList names;
    for (const WFKNodePtr &n : nodes)
        names << nameOf(n);
    return names;
}

// root -> a -> a1 -> a11 ; root -> b
struct Tree
{
    WFKNodePtr root = node("root");
    WFKNodePtr a = node("a");
    WFKNodePtr b = node("b");
    WFKNodePtr a1 = node("a1");
    WFKNodePtr a11 = node("a11");

    Tree()
    {
        root->appendChildren({a, b});
        a->appendChild(a1);
        a1->appendChild(a11);
    }
};

} // namespace

TEST(WFKNodeTest, InsertChildIndexRule)
{
    struct Case {
        qsizetype index;
        QStringList expected;
    } cases[] = {
        {0, {"new", "x", "y"}}, {1, {"x", "new", "y"}}, {2, {"x", "y", "new"}},
        {5, {"x", "y", "new"}}, {-1, {"x", "y", "new"}},
    };
    for (const Case &c : cases) {
        auto parent = node("p");
        parent->appendChildren({node("x"), node("y")});
        auto child = node("new");
        parent->insertChild(child, c.index);
        EXPECT_EQ(namesOf(parent->children()), c.expected) << "index " << c.index;
        EXPECT_EQ(child->nodeParent(), parent);
    }
    auto parent = node("p");
    parent->insertChild(nullptr, 0);
    EXPECT_EQ(parent->numberOfChildren(), 0);
}

TEST(WFKNodeTest, InsertChildrenKeepsOrderAndSetsParents)
{
    auto parent = node("p");
    parent->appendChildren({node("x"), node("y")});
    WFKNodeList added{node("m"), node("n")};
    parent->insertChildren(added, 1);
    EXPECT_EQ(namesOf(parent->children()), (QStringList{"x", "m", "n", "y"}));
    parent->prependChildren({node("first")});
    parent->appendChildren({node("last")});
    EXPECT_EQ(namesOf(parent->children()), (QStringList{"first", "x", "m", "n", "y", "last"}));
    for (const WFKNodePtr &child : parent->children())
        EXPECT_EQ(child->nodeParent(), parent);
}

TEST(WFKNodeTest, AccessorsOnLeafAndOutOfRange)
{
    auto leaf = WFKNode::treeNodeWithData(QVariantMap{{"k", 1}});
    EXPECT_EQ(leaf->firstChild(), nullptr);
    EXPECT_EQ(leaf->lastChild(), nullptr);
    EXPECT_EQ(leaf->childAtIndex(0), nullptr);
    EXPECT_EQ(leaf->childAtIndex(-1), nullptr);
    EXPECT_EQ(leaf->nodeParent(), nullptr);
    // Made with the factory, it accepts children at once.
    auto child = leaf->appendChildWithData(QVariantMap{{"k", 2}});
    EXPECT_EQ(leaf->firstChild(), child);
    EXPECT_EQ(child->nodeParent(), leaf);
}

TEST(WFKNodeTest, DataMapChangesInPlace)
{
    QVariantMap original{{"name", "x"}};
    auto n = std::make_shared<WFKNode>(original);
    ASSERT_NE(n->mutableDataMap(), nullptr);
    n->mutableDataMap()->insert("added", 7);
    EXPECT_EQ(n->nodeData().toMap().value("added").toInt(), 7);
    EXPECT_FALSE(original.contains("added")) << "the node holds its own copy";
    auto text = std::make_shared<WFKNode>(QStringLiteral("text"));
    EXPECT_EQ(text->mutableDataMap(), nullptr);
}

TEST(WFKNodeTest, StructureQueries)
{
    Tree t;
    EXPECT_EQ(t.a11->rootNode(), t.root);
    EXPECT_EQ(t.root->rootNode(), t.root);
    EXPECT_EQ(t.a11->numberOfParents(), 3);
    EXPECT_EQ(t.root->numberOfParents(), 0);

    EXPECT_EQ(t.a11->rootNodeAtIndex(0), t.a1);
    EXPECT_EQ(t.a11->rootNodeAtIndex(1), t.a);
    EXPECT_EQ(t.a11->rootNodeAtIndex(10), t.root);
    EXPECT_EQ(t.a11->rootNodeAtIndex(-1), t.a11);
    EXPECT_EQ(t.root->rootNodeAtIndex(0), t.root);

    EXPECT_TRUE(t.a11->isDescendantOfNode(t.a11.get()));
    EXPECT_TRUE(t.a11->isDescendantOfNode(t.a.get()));
    EXPECT_FALSE(t.a11->isDescendantOfNode(t.b.get()));
    EXPECT_FALSE(t.a->isDescendantOfNode(t.a11.get()));
    EXPECT_FALSE(t.a->isDescendantOfNode(nullptr));
    EXPECT_TRUE(t.a11->isDescendantOfNodeInArray({t.b, t.a1}));
    EXPECT_FALSE(t.a11->isDescendantOfNodeInArray({t.b}));

    EXPECT_EQ(t.a->nextSiblingNode(), t.b);
    EXPECT_EQ(t.b->nextSiblingNode(), nullptr);
    EXPECT_EQ(t.b->previousSiblingNode(), t.a);
    EXPECT_EQ(t.a->previousSiblingNode(), nullptr);
    EXPECT_EQ(t.root->nextSiblingNode(), nullptr);

    EXPECT_EQ(t.root->indexOfChildIdenticalTo(t.b), 1);
    EXPECT_EQ(t.root->indexOfChildIdenticalTo(node("b")), WFKNotFound);
    EXPECT_EQ(t.root->indexOfChild(node("b")), 1) << "found by equality";
}

TEST(WFKNodeTest, RemovingChildrenClearsParents)
{
    Tree t;
    // An equal but distinct node removes the child and clears the child's parent.
    auto lookalike = node("b");
    t.root->removeChild(lookalike);
    EXPECT_EQ(namesOf(t.root->children()), (QStringList{"a"}));
    EXPECT_EQ(t.b->nodeParent(), nullptr);

    t.root->removeChild(node("absent"));
    EXPECT_EQ(t.root->numberOfChildren(), 1);

    t.a1->removeFromParent();
    EXPECT_EQ(t.a->numberOfChildren(), 0);
    EXPECT_EQ(t.a1->nodeParent(), nullptr);
    EXPECT_EQ(t.a11->rootNode(), t.a1) << "the detached subtree keeps its own links";

    t.root->appendChild(t.b);
    t.root->removeAllChildren();
    EXPECT_EQ(t.root->numberOfChildren(), 0);
    EXPECT_EQ(t.a->nodeParent(), nullptr);
    EXPECT_EQ(t.b->nodeParent(), nullptr);
}

TEST(WFKNodeTest, PlainNodeIsSharedBetweenParents)
{
    auto first = node("first");
    auto second = node("second");
    auto child = node("child");
    first->appendChild(child);
    second->appendChild(child);
    EXPECT_EQ(first->numberOfChildren(), 1) << "a WFKNode child is not taken out of its first parent";
    EXPECT_EQ(child->nodeParent(), second);
}

TEST(WFKNodeTest, TreeIsFreedWithItsRoot)
{
    std::weak_ptr<WFKNode> weakRoot;
    std::weak_ptr<WFKNode> weakChild;
    {
        auto root = node("root");
        auto child = root->appendChildWithData(QVariantMap{});
        weakRoot = root;
        weakChild = child;
    }
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_TRUE(weakChild.expired());
}

TEST(WFKNodeTest, CopyIsDeepAndParentless)
{
    Tree t;
    WFKNodePtr copy = t.a->copy();
    EXPECT_NE(copy, t.a);
    EXPECT_EQ(copy->nodeParent(), nullptr);
    EXPECT_TRUE(copy->isEqual(t.a.get()));
    ASSERT_EQ(copy->numberOfChildren(), 1);
    EXPECT_NE(copy->firstChild(), t.a1);
    EXPECT_EQ(copy->firstChild()->nodeParent(), copy);
    EXPECT_EQ(copy->firstChild()->firstChild()->nodeParent(), copy->firstChild());

    copy->firstChild()->mutableDataMap()->insert("name", "changed");
    EXPECT_EQ(nameOf(t.a1), "a1") << "the copy's data is its own";

    auto node2 = std::make_shared<WFKNode2>(QVariantMap{{"name", "n2"}});
    node2->appendChildWithData(QVariantMap{{"name", "c"}});
    WFKNodePtr copy2 = node2->copy();
    EXPECT_EQ(copy2->archiveClassName(), "WFKNode2");
    EXPECT_EQ(copy2->firstChild()->archiveClassName(), "WFKNode2");
}

TEST(WFKNodeTest, Equality)
{
    auto noData1 = std::make_shared<WFKNode>();
    auto noData2 = std::make_shared<WFKNode>();
    EXPECT_FALSE(noData1->isEqual(noData2.get()));
    EXPECT_TRUE(noData1->isEqual(noData1.get()));
    EXPECT_FALSE(noData1->isEqual(nullptr));

    auto x1 = node("x");
    auto x2 = node("x");
    EXPECT_TRUE(x1->isEqual(x2.get()));
    EXPECT_EQ(x1->hash(), x2->hash());
    x1->appendChild(node("child"));
    EXPECT_FALSE(x1->isEqual(x2.get()));
    x2->appendChild(node("child"));
    EXPECT_TRUE(x1->isEqual(x2.get())) << "equality is deep";
    x2->firstChild()->appendChild(node("grandchild"));
    EXPECT_FALSE(x1->isEqual(x2.get()));

    // A WFKNode may equal a WFKNode2, not the reverse.
    auto plain = node("same");
    auto moving = std::make_shared<WFKNode2>(QVariantMap{{"name", "same"}});
    EXPECT_TRUE(plain->isEqual(moving.get()));
    EXPECT_FALSE(moving->isEqual(plain.get()));
    EXPECT_TRUE(moving->isEqualToNode(plain.get()));
}

namespace {

// Subclasses that do not answer the class test themselves.
struct Folder : WFKNode {
    using WFKNode::WFKNode;
};
struct SmartFolder : WFKNode2 {
    using WFKNode2::WFKNode2;
};

} // namespace

// A node equals only nodes of its own class or of a class below it, also for
// subclasses that leave the class test to the base.
TEST(WFKNodeTest, EqualityAsksForTheReceiversClass)
{
    const QVariantMap data{{"name", "same"}};
    const WFKNodePtr plain = std::make_shared<WFKNode>(data);
    const WFKNodePtr folder = std::make_shared<Folder>(data);
    const WFKNodePtr moving = std::make_shared<WFKNode2>(data);
    const WFKNodePtr smart = std::make_shared<SmartFolder>(data);
    const struct {
        const char *name;
        WFKNodePtr receiver, other;
        bool equal;
    } cases[] = {
        {"plain / subclass", plain, folder, true},
        {"subclass / plain", folder, plain, false},
        {"subclass / same subclass", folder, std::make_shared<Folder>(data), true},
        {"subclass / other branch", folder, moving, false},
        {"moving / its subclass", moving, smart, true},
        {"moving subclass / moving", smart, moving, false},
        {"moving subclass / plain", smart, plain, false},
        {"plain / moving subclass", plain, smart, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.receiver->isEqual(c.other.get()), c.equal) << c.name;
        EXPECT_TRUE(c.receiver->isEqualToNode(c.other.get())) << c.name << ": the class test is isEqual's alone";
    }
    // A child is found among its siblings only by a node it equals.
    auto parent = std::make_shared<WFKNode>(QStringLiteral("parent"));
    parent->appendChild(std::make_shared<Folder>(data));
    EXPECT_EQ(parent->indexOfChild(std::make_shared<Folder>(data)), 0);
    EXPECT_EQ(parent->indexOfChild(plain), WFKNotFound);
}

TEST(WFKNodeTest, Description)
{
    auto parent = node("p");
    auto child = std::make_shared<WFKNode>(QStringLiteral("payload"));
    parent->appendChild(child);
    const QString text = child->description();
    EXPECT_TRUE(text.startsWith(QStringLiteral("  parent:0x"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("class:<WFKNode>")));
    EXPECT_TRUE(text.contains(QStringLiteral("(has 0 childrens)")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("nodeData:payload")));

    // Every address takes exactly eight hexadecimal digits, a root's missing
    // parent too, whatever the width of the machine's pointers.
    const QRegularExpression form(QStringLiteral("^  parent:0x[0-9a-f]{8}\nself:0x[0-9a-f]{8}  class:<WFKNode>\n"
                                                 "  nodeChildren:0x[0-9a-f]{8} \\(has (\\d+) childrens\\)\n"
                                                 "nodeData:(.*)$"),
                                  QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch childForm = form.match(text);
    ASSERT_TRUE(childForm.hasMatch()) << text.toStdString();
    const QString parentText = parent->description();
    const QRegularExpressionMatch parentForm = form.match(parentText);
    ASSERT_TRUE(parentForm.hasMatch()) << parentText.toStdString();
    EXPECT_TRUE(parentText.startsWith(QStringLiteral("  parent:0x00000000\n")));
    EXPECT_EQ(parentForm.captured(1), QStringLiteral("1"));
}

TEST(WFKNodeTest, SortByDataAndBySelectors)
{
    auto root = std::make_shared<WFKNode>(0);
    for (int v : {3, 1, 2})
        root->appendChildWithData(v);
    root->childAtIndex(0)->appendChildWithData(9);
    root->childAtIndex(0)->appendChildWithData(8);
    root->recursiveSortChildren();
    auto values = [](const WFKNodePtr &n) {
        QList<int> out;
        for (const WFKNodePtr &c : n->children())
            out << c->nodeData().toInt();
        return out;
    };
    EXPECT_EQ(values(root), (QList<int>{1, 2, 3}));
    EXPECT_EQ(values(root->lastChild()), (QList<int>{8, 9}));
    EXPECT_LT(root->childAtIndex(0)->compare(*root->childAtIndex(1)), 0);

    // Sort by a key, then resort with no selector: the remembered key, descending.
    auto byName = std::make_shared<WFKNode>();
    for (const char *n : {"b", "c", "a"})
        byName->appendChild(node(n));
    byName->sortChildrenWithSelector([](const WFKNode &n) { return n.nodeData().toMap().value("name"); });
    EXPECT_EQ(namesOf(byName->children()), (QStringList{"a", "b", "c"}));
    byName->resortChildrenWithSelector({});
    EXPECT_EQ(namesOf(byName->children()), (QStringList{"c", "b", "a"}));

    // A comparison method applied at every level.
    Tree t;
    t.root->prependChild(node("z"));
    t.a->appendChild(node("a0"));
    t.root->recursiveSortChildrenWithSelector([](const WFKNode &x, const WFKNode &y) {
        return -QString::compare(x.nodeData().toMap().value("name").toString(),
                                 y.nodeData().toMap().value("name").toString());
    });
    EXPECT_EQ(namesOf(t.root->children()), (QStringList{"z", "b", "a"}));
    EXPECT_EQ(namesOf(t.a->children()), (QStringList{"a1", "a0"}));
}

TEST(WFKNodeTest, VisitIsPreOrder)
{
    Tree t;
    QStringList visited;
    t.root->recursiveMakeChildrenPerformSelector([&visited](WFKNode &n) {
        visited << n.nodeData().toMap().value("name").toString();
    });
    EXPECT_EQ(visited, (QStringList{"root", "a", "a1", "a11", "b"}));
}

TEST(WFKNodeTest, MinimumNodeCover)
{
    Tree t;
    EXPECT_TRUE(WFKNode::minimumNodeCoverFromNodesInArray({}).isEmpty());
    EXPECT_EQ(WFKNode::minimumNodeCoverFromNodesInArray({t.a, t.a1}), (WFKNodeList{t.a}));
    EXPECT_EQ(WFKNode::minimumNodeCoverFromNodesInArray({t.a1, t.a}), (WFKNodeList{t.a}));
    // Grandchild first, grandparent later (middle node not selected): both stay.
    EXPECT_EQ(WFKNode::minimumNodeCoverFromNodesInArray({t.a11, t.a}), (WFKNodeList{t.a11, t.a}));
    // The other order keeps only the ancestor.
    EXPECT_EQ(WFKNode::minimumNodeCoverFromNodesInArray({t.a, t.a11}), (WFKNodeList{t.a}));
    EXPECT_EQ(WFKNode::minimumNodeCoverFromNodesInArray({t.b, t.a11, t.a1, t.root}), (WFKNodeList{t.root}));
    EXPECT_EQ(WFKNode::minimumNodeCoverFromNodesInArray({t.b, t.a11}), (WFKNodeList{t.b, t.a11}));
}

TEST(WFKNodeTest, DictionaryForm)
{
    EXPECT_TRUE(std::make_shared<WFKNode>()->WFKNodeToDictionary().isEmpty());

    Tree t;
    const QVariantMap form = t.root->WFKNodeToDictionary();
    EXPECT_EQ(form.value("data").toMap().value("name").toString(), "root");
    const QVariantMap childrens = form.value("childrens").toMap();
    EXPECT_EQ(childrens.keys(), (QStringList{"0", "1"}));
    EXPECT_FALSE(childrens.value("1").toMap().contains("childrens")) << "a leaf has no childrens entry";

    WFKNodePtr rebuilt = WFKNode::WFKNodeFromDictionary(form);
    EXPECT_TRUE(rebuilt->isEqual(t.root.get()));
    EXPECT_EQ(rebuilt->firstChild()->firstChild()->firstChild()->rootNode(), rebuilt);

    // Only positions 0..n-1 are read: a form holding position 1 alone gives one empty child.
    const QVariantMap gap{{"childrens", QVariantMap{{"1", QVariantMap{{"data", "ignored"}}}}}};
    WFKNodePtr sparse = WFKNode::WFKNodeFromDictionary(gap);
    ASSERT_EQ(sparse->numberOfChildren(), 1);
    EXPECT_FALSE(sparse->firstChild()->nodeData().isValid());
    EXPECT_EQ(sparse->firstChild()->numberOfChildren(), 0);

    // Always plain WFKNode objects.
    auto n2 = std::make_shared<WFKNode2>(QVariantMap{{"name", "n2"}});
    EXPECT_EQ(WFKNode2::WFKNodeFromDictionary(n2->WFKNodeToDictionary())->archiveClassName(), "WFKNode");
}

TEST(WFKNode2Test, InsertMovesChildFromPreviousParent)
{
    auto first = WFKNode2::treeNodeWithData(QVariantMap{{"name", "first"}});
    auto second = WFKNode2::treeNodeWithData(QVariantMap{{"name", "second"}});
    WFKNodePtr child = first->appendChildWithData(QVariantMap{{"name", "child"}});
    first->appendChildWithData(QVariantMap{{"name", "stay"}});
    second->appendChildWithData(QVariantMap{{"name", "other"}});

    second->insertChild(child, 0);
    EXPECT_EQ(namesOf(first->children()), (QStringList{"stay"}));
    EXPECT_EQ(namesOf(second->children()), (QStringList{"child", "other"}));
    EXPECT_EQ(child->nodeParent(), second);

    // Several at once, taken out of the previous parent.
    WFKNodeList moving{second->childAtIndex(0), second->childAtIndex(1)};
    first->insertChildren(moving, 0);
    EXPECT_EQ(namesOf(first->children()), (QStringList{"child", "other", "stay"}));
    EXPECT_EQ(second->numberOfChildren(), 0);
    for (const WFKNodePtr &n : first->children())
        EXPECT_EQ(n->nodeParent(), first);
}

TEST(WFKNode2Test, MoveWithinSameParentByRemoveThenInsert)
{
    auto parent = WFKNode2::treeNodeWithData(QVariantMap{{"name", "p"}});
    for (const char *n : {"a", "b", "c"})
        parent->appendChildWithData(QVariantMap{{"name", n}});
    WFKNodePtr a = parent->firstChild();
    // Move "a" to stand before "c": target 2, lowered by one since "a" stood before it.
    parent->removeChild(a);
    parent->insertChild(a, 1);
    EXPECT_EQ(namesOf(parent->children()), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(a->nodeParent(), parent);
}

TEST(WFKNode2Test, RemoveChildRemovesEveryEqualChild)
{
    auto parent = WFKNode2::treeNodeWithData(QVariantMap{{"name", "p"}});
    for (const char *n : {"dup", "x", "dup", "dup"})
        parent->appendChildWithData(QVariantMap{{"name", n}});
    const WFKNodeList before = parent->children();
    parent->removeChild(std::make_shared<WFKNode2>(QVariantMap{{"name", "dup"}}));
    EXPECT_EQ(namesOf(parent->children()), (QStringList{"x"}));
    EXPECT_EQ(before.at(0)->nodeParent(), nullptr);
    EXPECT_EQ(before.at(3)->nodeParent(), nullptr);

    parent->removeAllChildren();
    EXPECT_EQ(parent->numberOfChildren(), 0);
    EXPECT_EQ(before.at(1)->nodeParent(), nullptr);
}

TEST(WFKNode2Test, ParentIsNotKeptAlive)
{
    auto root = WFKNode2::treeNodeWithData(QVariantMap{{"name", "root"}});
    WFKNodePtr child = root->appendChildWithData(QVariantMap{{"name", "child"}});
    EXPECT_EQ(child->archiveClassName(), "WFKNode2");
    root.reset();
    EXPECT_EQ(child->nodeParent(), nullptr);
    EXPECT_EQ(child->rootNode(), child);
}
