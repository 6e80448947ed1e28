#include "WFKHashNode.h"

#include <gtest/gtest.h>

namespace {

// A subclass, to show that the dictionary form and copies rebuild it as itself.
class SourceNode : public WFKHashNode
{
public:
    using WFKHashNode::WFKHashNode;
    static std::shared_ptr<SourceNode> fromForm(const QVariantMap &form)
    {
        auto node = std::make_shared<SourceNode>();
        node->readDictionaryRepresentation(form);
        return node;
    }
    QString archiveClassName() const override { return QStringLiteral("SourceNode"); }

protected:
    WFKHashNodePtr makeNodeWithData(const QVariant &data) const override
    {
        return std::make_shared<SourceNode>(data);
    }
    bool isOfReceiverClass(const WFKHashNode &other) const override
    {
        return dynamic_cast<const SourceNode *>(&other) != nullptr;
    }
};

WFKHashNodePtr sampleTree()
{
    auto root = std::make_shared<WFKHashNode>(QVariantMap{{"name", "root"}});
    auto mail = root->addChildWithData(QVariantMap{{"name", "mail"}}, "mail");
    mail->addChildWithData(QStringLiteral("inbox"), "inbox");
    root->addChildWithData(QStringLiteral("notes"), "notes");
    return root;
}

} // namespace

TEST(WFKHashNodeTest, ChildrenByKey)
{
    auto root = std::make_shared<WFKHashNode>(QStringLiteral("root"));
    EXPECT_EQ(root->children(), nullptr) << "no dictionary before the first child";
    EXPECT_EQ(root->numberOfChildren(), 0);
    EXPECT_EQ(root->childForKey("x"), nullptr);

    auto first = std::make_shared<WFKHashNode>(QStringLiteral("first"));
    root->addChild(first, "k");
    EXPECT_EQ(root->childForKey("k"), first);
    EXPECT_EQ(first->nodeParent(), root);
    EXPECT_EQ(first->rootNode(), root);
    EXPECT_EQ(first->numberOfParents(), 1);
    EXPECT_TRUE(first->isDescendantOfNode(root.get()));
    EXPECT_TRUE(first->isDescendantOfNodeInArray({root}));

    // Replacing leaves the earlier child's parent link as it was.
    auto second = std::make_shared<WFKHashNode>(QStringLiteral("second"));
    root->addChild(second, "k");
    EXPECT_EQ(root->numberOfChildren(), 1);
    EXPECT_EQ(root->childForKey("k"), second);
    EXPECT_EQ(first->nodeParent(), root);

    root->removeChildForKey("k");
    EXPECT_EQ(second->nodeParent(), nullptr);
    ASSERT_NE(root->children(), nullptr);
    EXPECT_TRUE(root->children()->isEmpty());
    root->removeChildForKey("absent");
}

TEST(WFKHashNodeTest, DictionaryForm)
{
    WFKHashNodePtr root = sampleTree();
    const QVariantMap form = root->dictionaryRepresentation();
    EXPECT_EQ(form.value("WFKHashNode__nodeData").toMap().value("name").toString(), "root");
    const QVariantMap children = form.value("WFKHashNode__nodeChildren").toMap();
    EXPECT_EQ(children.keys(), (QStringList{"mail", "notes"}));
    EXPECT_EQ(children.value("notes").toMap().value("WFKHashNode__nodeData").toString(), "notes");
    EXPECT_FALSE(children.value("notes").toMap().contains("WFKHashNode__nodeChildren"));

    WFKHashNodePtr rebuilt = WFKHashNode::fromDictionaryRepresentation(form);
    EXPECT_TRUE(rebuilt->isEqual(root.get()));
    EXPECT_EQ(rebuilt->childForKey("mail")->childForKey("inbox")->rootNode(), rebuilt);

    // A node whose last child was removed still writes an empty children entry.
    root->childForKey("mail")->removeChildForKey("inbox");
    const QVariantMap mailForm = root->childForKey("mail")->dictionaryRepresentation();
    ASSERT_TRUE(mailForm.contains("WFKHashNode__nodeChildren"));
    EXPECT_TRUE(mailForm.value("WFKHashNode__nodeChildren").toMap().isEmpty());

    EXPECT_TRUE(WFKHashNode().dictionaryRepresentation().isEmpty());
}

TEST(WFKHashNodeTest, SubclassRebuildsAndCopiesAsItself)
{
    const QVariantMap form = sampleTree()->dictionaryRepresentation();
    auto rebuilt = SourceNode::fromForm(form);
    EXPECT_EQ(rebuilt->childForKey("mail")->archiveClassName(), "SourceNode");
    EXPECT_EQ(rebuilt->childForKey("mail")->childForKey("inbox")->archiveClassName(), "SourceNode");
    // addChildWithData always makes a plain node.
    EXPECT_EQ(rebuilt->addChildWithData(1, "plain")->archiveClassName(), "WFKHashNode");

    WFKHashNodePtr copy = rebuilt->copy();
    EXPECT_EQ(copy->archiveClassName(), "SourceNode");
    EXPECT_EQ(copy->nodeParent(), nullptr);
    EXPECT_NE(copy->childForKey("mail"), rebuilt->childForKey("mail"));
    EXPECT_EQ(copy->childForKey("mail")->nodeParent(), copy);
    EXPECT_TRUE(copy->isEqual(rebuilt.get()));
}

TEST(WFKHashNodeTest, EqualityAndDescription)
{
    auto a = sampleTree();
    auto b = sampleTree();
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_EQ(a->hash(), b->hash());
    b->childForKey("mail")->childForKey("inbox")->setNodeData(QStringLiteral("other"));
    EXPECT_FALSE(a->isEqual(b.get()));
    EXPECT_FALSE(WFKHashNode().isEqual(nullptr));

    auto plain = std::make_shared<WFKHashNode>(QStringLiteral("x"));
    auto sub = std::make_shared<SourceNode>(QStringLiteral("x"));
    EXPECT_TRUE(plain->isEqual(sub.get()));
    EXPECT_FALSE(sub->isEqual(plain.get()));

    // A subclass that leaves the class test to the base is matched by its own class.
    struct KeyedFolder : WFKHashNode {
        using WFKHashNode::WFKHashNode;
    };
    auto folder = std::make_shared<KeyedFolder>(QStringLiteral("x"));
    EXPECT_TRUE(plain->isEqual(folder.get()));
    EXPECT_FALSE(folder->isEqual(plain.get()));
    EXPECT_FALSE(folder->isEqual(sub.get()));
    EXPECT_TRUE(folder->isEqual(std::make_shared<KeyedFolder>(QStringLiteral("x")).get()));

    auto root = std::make_shared<WFKHashNode>(QStringLiteral("top"));
    root->addChildWithData(QStringLiteral("leaf"), "k")->addChildWithData(QStringLiteral("deep"), "d");
    EXPECT_EQ(root->description(),
              QStringLiteral("top\n\t childKey:k -- leaf\n\t childKey:d -- deep\n\n\n"));
}
