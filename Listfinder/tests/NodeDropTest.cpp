// The source's node in the contacts sources outline: which drops it takes
// and what taking one does; the new-contact call it sends to the list.

#include "ControllerTestSupport.h"
#include "NeighbourStandIns.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMimeData>
#include <QScopeGuard>

namespace {

using platform::ClassRegistry;

class NodeDropTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        for (const char *name : {"WABAddressBookController", "WABRDVController", "WABIPODController"})
            ClassRegistry::registerClass(QLatin1String(name), [this] { return &list; });
        ClassRegistry::registerClass(QStringLiteral("WABContactPluginController"), [this] { return &sources; });
        controller->applicationIsStarting();
        node = controller->pluginNode();
        ASSERT_TRUE(node);
    }
    void TearDown() override
    {
        for (const char *name :
             {"WABAddressBookController", "WABRDVController", "WABIPODController", "WABContactPluginController"})
            ClassRegistry::unregisterClass(QLatin1String(name));
        ControllerFixture::TearDown();
    }
    static std::unique_ptr<QMimeData> drag(const QList<QPair<const char *, const char *>> &types)
    {
        auto data = std::make_unique<QMimeData>();
        for (const auto &[type, className] : types)
            data->setData(QStringLiteral("application/x-") + QLatin1String(type), className);
        return data;
    }

    StandInContactList list;
    StandInSources sources;
    WFKNodePtr node;
};

TEST_F(NodeDropTest, OneContactDraggedFromAContactListIsTaken)
{
    const WCKPersonPtr ann = WCKPerson::create();
    const WCKPersonPtr bo = WCKPerson::create();
    struct Case
    {
        const char *what;
        QList<QPair<const char *, const char *>> types;
        QList<WCKPersonPtr> dragged;
        bool taken;
    };
    const Case cases[] = {
        {"local contact", {{"WABUIDPerson", "WABAddressBookController"}}, {ann}, true},
        {"shared contact", {{"WABRDVUIDPerson", "WABRDVController"}}, {ann}, true},
        {"device contact", {{"WABIPODUIDPerson", "WABIPODController"}}, {ann}, true},
        {"two contacts", {{"WABUIDPerson", "WABAddressBookController"}}, {ann, bo}, false},
        {"no contact", {{"WABUIDPerson", "WABAddressBookController"}}, {}, false},
        {"a result of the lookup", {{"WABPJUIDPerson", "WABPJController"}}, {ann}, false},
        {"no contact type", {}, {ann}, false},
        // The drag names the class to ask: only the list of its type is asked.
        {"another class named", {{"WABUIDPerson", "WABContactPluginController"}}, {ann}, false},
        // The first type found decides, even when a later one would do.
        {"first type decides",
         {{"WABUIDPerson", "WABPJController"}, {"WABRDVUIDPerson", "WABRDVController"}}, {ann}, false},
    };
    for (const Case &c : cases) {
        list.dragged = c.dragged;
        const auto data = drag(c.types);
        EXPECT_EQ(controller->outlineViewValidateDrop(data.get(), node, -1), c.taken) << c.what;
        EXPECT_EQ(controller->outlineViewAcceptDrop(data.get(), node, -1), c.taken) << c.what;
    }
    // Each drop taken selected the node, and did nothing else.
    EXPECT_EQ(sources.selected, (QList<WFKNodePtr>{node, node, node}));
    EXPECT_EQ(list.newContacts, 0);
    EXPECT_EQ(controller->historyModel()->arrangedEntries().size(), 2);
}

TEST_F(NodeDropTest, OnlyTheNodeItselfTakesADrop)
{
    list.dragged = {WCKPerson::create()};
    const auto data = drag({{"WABUIDPerson", "WABAddressBookController"}});
    EXPECT_FALSE(controller->outlineViewValidateDrop(data.get(), node, 0));
    EXPECT_FALSE(controller->outlineViewValidateDrop(data.get(), WFKNode::treeNodeWithData(QVariantMap{}), -1));
    EXPECT_FALSE(controller->outlineViewValidateDrop(nullptr, node, -1));
    // Asked by name, as the sources outline does.
    bool taken = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "outlineViewValidateDrop", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, taken), Q_ARG(QMimeData *, data.get()),
                                          Q_ARG(WFKNodePtr, node), Q_ARG(int, -1)));
    EXPECT_TRUE(taken);
}

TEST_F(NodeDropTest, NewContactGoesToTheListsOwnAction)
{
    controller->addContact();
    EXPECT_EQ(list.newContacts, 1);
}

} // namespace
