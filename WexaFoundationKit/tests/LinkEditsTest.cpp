// The links a window edited reach the link store as the difference to what
// the store holds: only removed links are unlinked, only new ones linked.

#include "WFKLinkEdits.h"

#include "platform/foundation/ClassRegistry.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>

namespace {

// A link store that answers by the names the real one answers to.
class FakeLinkStore : public QObject
{
    Q_OBJECT

public:
    QList<QObject *> linked;
    QList<QObject *> unlinkedNow, linkedNow;
    int unlinkCalls = 0, linkCalls = 0;
    bool refuse = false;

    Q_INVOKABLE QVariantList objectsLinkedToObject(QObject *)
    {
        QVariantList list;
        for (QObject *object : std::as_const(linked))
            list << QVariant::fromValue(object);
        return list;
    }
    Q_INVOKABLE bool unlink(QObject *, const QVariantList &records)
    {
        ++unlinkCalls;
        for (const QVariant &record : records)
            unlinkedNow << record.value<QObject *>();
        return !refuse;
    }
    Q_INVOKABLE bool link(QObject *, const QVariantList &records)
    {
        ++linkCalls;
        for (const QVariant &record : records)
            linkedNow << record.value<QObject *>();
        return !refuse;
    }
};

class LinkEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [this] { return &store; });
    }
    void TearDown() override { platform::ClassRegistry::unregisterClass(QStringLiteral("WABLinkManager")); }

    FakeLinkStore store;
    QObject record, a, b, c;
};

TEST_F(LinkEdits, OnlyTheDifferenceReachesTheStore)
{
    const struct
    {
        const char *name;
        QList<QObject *> stored, edited, unlinked, linked;
    } cases[] = {
        {"a new record's links", {}, {&a, &b}, {}, {&a, &b}},
        {"one removed, one added, one kept", {&a, &b}, {&b, &c}, {&a}, {&c}},
        {"all removed", {&a, &b}, {}, {&a, &b}, {}},
        {"nothing changed", {&a}, {&a}, {}, {}},
        {"the record itself and a repeat are left out", {}, {&record, &a, &a}, {}, {&a}},
    };
    for (const auto &row : cases) {
        store.linked = row.stored;
        store.unlinkedNow.clear();
        store.linkedNow.clear();
        store.unlinkCalls = store.linkCalls = 0;
        EXPECT_TRUE(WFKLinkEdits::apply(&record, row.edited)) << row.name;
        EXPECT_EQ(store.unlinkedNow, row.unlinked) << row.name;
        EXPECT_EQ(store.linkedNow, row.linked) << row.name;
        // An empty change asks the store for nothing (no save of it).
        EXPECT_EQ(store.unlinkCalls, row.unlinked.isEmpty() ? 0 : 1) << row.name;
        EXPECT_EQ(store.linkCalls, row.linked.isEmpty() ? 0 : 1) << row.name;
    }
}

TEST_F(LinkEdits, ARefusedChangeOrAMissingStoreIsReported)
{
    store.refuse = true;
    EXPECT_FALSE(WFKLinkEdits::apply(&record, {&a}));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABLinkManager"));
    EXPECT_FALSE(WFKLinkEdits::apply(&record, {&a}));
    EXPECT_FALSE(WFKLinkEdits::apply(nullptr, {&a}));
}

} // namespace

#include "LinkEditsTest.moc"
