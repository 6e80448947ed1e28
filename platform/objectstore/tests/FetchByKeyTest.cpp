// A fetch for "attribute == constant" finds the unsaved objects it may answer
// through an index the context keeps. Its answers must be those of testing
// every changed object, whatever happened to the objects since the index was
// made: each step below changes the context, then every query is asked twice,
// once as it is (the index answers) and once wrapped so that no index can
// (OR FALSEPREDICATE: every changed object is tested).

#include "ObjectStoreFixture.h"

#include <functional>

using namespace platform;

namespace {

struct Query
{
    QString entity;
    QString format;
    QVariantList arguments;
};

QString describe(const QList<ManagedObject *> &objects)
{
    QStringList names;
    for (ManagedObject *object : objects)
        names << object->entity()->name() + QLatin1Char(':') + object->valueForKey(QStringLiteral("uniqueId")).toString();
    return names.join(QLatin1String(", "));
}

} // namespace

TEST_F(ObjectStoreTest, FetchesByKeyAnswerAsTestingEveryChangedObject)
{
    const QList<Query> queries{
        {QStringLiteral("Task"), QStringLiteral("uniqueId == %@"), {QStringLiteral("a")}},
        {QStringLiteral("Task"), QStringLiteral("uniqueId == %@"), {QStringLiteral("b")}},
        {QStringLiteral("Task"), QStringLiteral("uniqueId == %@"), {QStringLiteral("x")}},
        {QStringLiteral("Element"), QStringLiteral("uniqueId == %@"), {QStringLiteral("c")}},
        {QStringLiteral("Event"), QStringLiteral("uniqueId == %@"), {QStringLiteral("a")}},
        {QStringLiteral("Task"), QStringLiteral("%@ == uniqueId"), {QStringLiteral("b")}},
        {QStringLiteral("Task"), QStringLiteral("priority == 3 AND uniqueId == %@"), {QStringLiteral("a")}},
        {QStringLiteral("Task"), QStringLiteral("priority == %@"), {3}},
        {QStringLiteral("Task"), QStringLiteral("priority == %@"), {3.0}},
        {QStringLiteral("Task"), QStringLiteral("priority == %@"), {0}},
        {QStringLiteral("Task"), QStringLiteral("done == YES"), {}},
        {QStringLiteral("Task"), QStringLiteral("done == 0"), {}},
        {QStringLiteral("Task"), QStringLiteral("estimate == 2"), {}},
        {QStringLiteral("Task"), QStringLiteral("title == %@ AND done == NO"), {QStringLiteral("T")}},
    };
    // Every query, as it is and wrapped: the same objects, in the same order.
    const auto compare = [&](const char *step) {
        for (const Query &query : queries) {
            const QList<ManagedObject *> byKey = fetch(query.entity, query.format, query.arguments);
            const QList<ManagedObject *> tested
                = fetch(query.entity, QStringLiteral("(%1) OR FALSEPREDICATE").arg(query.format), query.arguments);
            EXPECT_EQ(describe(byKey), describe(tested))
                << step << ": " << query.entity.toStdString() << " " << query.format.toStdString() << " "
                << QVariant(query.arguments).toString().toStdString();
        }
    };

    ManagedObject *savedA = nullptr;
    ManagedObject *savedB = nullptr;
    ManagedObject *unsavedD = nullptr;
    const struct
    {
        const char *step;
        std::function<void()> change;
    } steps[] = {
        {"saved records",
         [&] {
             savedA = insert(QStringLiteral("Task"), {{QStringLiteral("uniqueId"), QStringLiteral("a")},
                                                      {QStringLiteral("priority"), 3},
                                                      {QStringLiteral("estimate"), 2.0}});
             savedB = insert(QStringLiteral("Task"), {{QStringLiteral("uniqueId"), QStringLiteral("b")},
                                                      {QStringLiteral("title"), QStringLiteral("T")}});
             insert(QStringLiteral("Event"), {{QStringLiteral("uniqueId"), QStringLiteral("c")}});
             save();
         }},
        {"unsaved duplicate and unsaved event",
         [&] {
             unsavedD = insert(QStringLiteral("Task"), {{QStringLiteral("uniqueId"), QStringLiteral("a")},
                                                        {QStringLiteral("done"), true}});
             insert(QStringLiteral("Event"), {{QStringLiteral("uniqueId"), QStringLiteral("a")}});
             insert(QStringLiteral("Event"), {{QStringLiteral("uniqueId"), QStringLiteral("c")}});
         }},
        {"saved record given another key",
         [&] { savedB->setValueForKey(QStringLiteral("x"), QStringLiteral("uniqueId")); }},
        {"unsaved record given another key and number",
         [&] {
             unsavedD->setValueForKey(QStringLiteral("b"), QStringLiteral("uniqueId"));
             unsavedD->setValueForKey(3, QStringLiteral("priority"));
         }},
        {"saved record deleted", [&] { context->deleteObject(savedA); }},
        {"unsaved record inserted and deleted",
         [&] {
             ManagedObject *gone = insert(QStringLiteral("Task"), {{QStringLiteral("uniqueId"), QStringLiteral("x")}});
             context->deleteObject(gone);
         }},
        {"saved record's number as a double",
         [&] { savedB->setValueForKey(2.5, QStringLiteral("estimate")); }},
        {"rolled back", [&] { context->rollback(); }},
        {"changed after the rollback",
         [&] {
             savedA->setValueForKey(QStringLiteral("b"), QStringLiteral("uniqueId"));
             savedA->setValueForKey(false, QStringLiteral("done"));
             savedA->setValueForKey(QStringLiteral("T"), QStringLiteral("title"));
         }},
        {"saved again", [&] { save(); }},
        {"changed back after the save",
         [&] { savedA->setValueForKey(QStringLiteral("a"), QStringLiteral("uniqueId")); }},
    };
    for (const auto &step : steps) {
        step.change();
        compare(step.step);
    }
    // And what they answer is right, not only alike.
    EXPECT_EQ(describe(fetch(QStringLiteral("Task"), QStringLiteral("uniqueId == 'a'"))), QStringLiteral("Task:a"));
    EXPECT_EQ(describe(fetch(QStringLiteral("Task"), QStringLiteral("uniqueId == 'b'"))), QStringLiteral("Task:b"));
    EXPECT_TRUE(fetch(QStringLiteral("Task"), QStringLiteral("uniqueId == 'x'")).isEmpty());
}

// Many unsaved objects, each looked up before the next is inserted, as an
// import does: each look-up finds the one object of its key among them.
TEST_F(ObjectStoreTest, EachOfManyUnsavedObjectsIsFoundByItsKey)
{
    for (int i = 0; i < 500; ++i) {
        const QString key = QStringLiteral("k%1").arg(i);
        ASSERT_TRUE(fetch(QStringLiteral("Task"), QStringLiteral("uniqueId == %@"), {key}).isEmpty()) << i;
        insert(QStringLiteral("Task"), {{QStringLiteral("uniqueId"), key}});
        const QList<ManagedObject *> found = fetch(QStringLiteral("Element"), QStringLiteral("uniqueId == %@"), {key});
        ASSERT_EQ(found.size(), 1) << i;
        EXPECT_EQ(found.first()->valueForKey(QStringLiteral("uniqueId")).toString(), key);
    }
    EXPECT_EQ(fetch(QStringLiteral("Task"), QStringLiteral("uniqueId BEGINSWITH 'k'")).size(), 500);
}
