// A fetch fills its objects from the rows it reads in one pass: each value
// must be the one converting its column alone gives (same type, same value,
// nil where the column is NULL), whatever the attribute's type.

#include "ObjectStoreFixture.h"

#include "platform/objectstore/StoreBackend.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>

using namespace platform;

namespace {

// Whether two values are the same value of the same type (a date in the
// same kind of time, too).
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType())
        return false;
    if (!a.isValid())
        return true;
    if (a.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime() && a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
    return a == b;
}

std::string describe(const QVariant &value)
{
    return (QString::fromLatin1(value.typeName() ? value.typeName() : "nil") + QLatin1Char(' ')
            + value.toString())
        .toStdString();
}

} // namespace

TEST_F(ObjectStoreTest, FetchedValuesAreThoseEachColumnReadAloneGives)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    const QVariantMap info{{QStringLiteral("a"), 1}, {QStringLiteral("b"), QStringList{QStringLiteral("x")}}};
    // Every attribute set, every one nil (those with defaults too), and the
    // values nearest to nil: empty text, zero, false, an empty list of bytes.
    const QList<QVariantMap> tasks{
        {{QStringLiteral("title"), QStringLiteral("Ünïcode ✓")},
         {QStringLiteral("uniqueId"), QStringLiteral("full")},
         {QStringLiteral("priority"), -7},
         {QStringLiteral("done"), true},
         {QStringLiteral("due"), when},
         {QStringLiteral("estimate"), 2.5},
         {QStringLiteral("info"), info},
         {QStringLiteral("blob"), QByteArray("\0\1\2", 3)}},
        {{QStringLiteral("uniqueId"), QStringLiteral("nil")},
         {QStringLiteral("priority"), QVariant()},
         {QStringLiteral("done"), QVariant()}},
        {{QStringLiteral("title"), QString(QLatin1String(""))},
         {QStringLiteral("uniqueId"), QStringLiteral("empty")},
         {QStringLiteral("priority"), 0},
         {QStringLiteral("done"), false},
         {QStringLiteral("due"), QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)},
         {QStringLiteral("estimate"), 0.0},
         {QStringLiteral("blob"), QByteArray("")}},
        // Rows read one after another that agree in all but one value: a
        // number, a flag, a date a millisecond apart, a date or a number
        // against nil, zero and false against nil.
        {{QStringLiteral("priority"), 4}, {QStringLiteral("done"), false}, {QStringLiteral("due"), when}},
        {{QStringLiteral("priority"), 4}, {QStringLiteral("done"), false}, {QStringLiteral("due"), when}},
        {{QStringLiteral("priority"), 5}, {QStringLiteral("done"), false}, {QStringLiteral("due"), when}},
        {{QStringLiteral("priority"), 5}, {QStringLiteral("done"), true}, {QStringLiteral("due"), when}},
        {{QStringLiteral("priority"), 5}, {QStringLiteral("done"), true}, {QStringLiteral("due"), when.addMSecs(1)}},
        {{QStringLiteral("priority"), 5}, {QStringLiteral("done"), true}},
        {{QStringLiteral("priority"), QVariant()}, {QStringLiteral("done"), true}},
        {{QStringLiteral("priority"), 0}, {QStringLiteral("done"), QVariant()}},
        {{QStringLiteral("priority"), QVariant()}, {QStringLiteral("done"), false}},
    };
    ManagedObject *project = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("P")},
                                                                {QStringLiteral("code"), 1}});
    for (const QVariantMap &values : tasks)
        insert(QStringLiteral("Task"), values);
    // A sibling kind in the same table, with a column of its own.
    insert(QStringLiteral("Event"), {{QStringLiteral("uniqueId"), QStringLiteral("event")},
                                     {QStringLiteral("start"), when}});
    fetch(QStringLiteral("Task"), QStringLiteral("uniqueId == 'full'"))
        .first()
        ->setValueForKey(QVariant::fromValue<QObject *>(project), QStringLiteral("project"));
    save();

    // Read as every kind of the table, and as each kind alone (which reads
    // only the columns of that kind), each time from a store opened anew.
    const struct
    {
        QString entity;
        qsizetype objects;
        int values;
    } reads[] = {{QStringLiteral("Task"), tasks.size(), int(tasks.size()) * 8},
                 {QStringLiteral("Event"), 1, 3},
                 {QStringLiteral("Element"), tasks.size() + 1, int(tasks.size()) * 8 + 3}};
    QList<ManagedObject *> elements;
    for (const auto &read : reads) {
        SCOPED_TRACE(read.entity.toStdString());
        close();
        open();
        elements = fetch(read.entity);
        ASSERT_EQ(elements.size(), read.objects);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        int compared = 0;
        for (ManagedObject *element : elements) {
            const EntityDescription *entity = element->entity();
            for (const AttributeDescription &attribute : entity->attributes()) {
                SCOPED_TRACE(QStringLiteral("%1 of %2").arg(attribute.name, entity->name()).toStdString());
                const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 WHERE pk = ?")
                                           .arg(sqlnames::attributeColumn(attribute.name), sqlnames::table(entity))
                                           .toUtf8();
                sqlite3_stmt *statement = nullptr;
                ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr), SQLITE_OK);
                sqlite3_bind_int64(statement, 1, element->objectID().primaryKey());
                ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
                const QVariant alone = columnAttributeValue(statement, 0, attribute);
                sqlite3_finalize(statement);
                const QVariant fetched = element->primitiveValueForKey(attribute.name);
                EXPECT_TRUE(sameValue(fetched, alone)) << describe(fetched) << " vs " << describe(alone);
                ++compared;
            }
        }
        sqlite3_close(db);
        EXPECT_EQ(compared, read.values);
    }

    // The to-one key read with the row leads to its object; a row without
    // one leads nowhere.
    for (ManagedObject *element : elements) {
        const QString id = element->valueForKey(QStringLiteral("uniqueId")).toString();
        if (element->entity()->name() != QLatin1String("Task"))
            continue;
        auto *target = element->valueForKey(QStringLiteral("project")).value<QObject *>();
        if (id == QLatin1String("full")) {
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(static_cast<ManagedObject *>(target)->valueForKey(QStringLiteral("name")).toString(),
                      QStringLiteral("P"));
        } else {
            EXPECT_EQ(target, nullptr) << id.toStdString();
        }
    }
}

TEST_F(ObjectStoreTest, ARefetchedObjectTakesTheRowsValuesAndKeysAgain)
{
    // An object turned back into a fault has slots of its own: reading its
    // row again must reset them (values, to-one keys, to-many not loaded).
    ManagedObject *project = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("P")},
                                                                {QStringLiteral("code"), 1}});
    ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("first")}});
    task->setValueForKey(QVariant::fromValue<QObject *>(project), QStringLiteral("project"));
    save();
    close();
    open();
    ManagedObject *fetched = fetch(QStringLiteral("Task")).first();
    ASSERT_NE(fetched->valueForKey(QStringLiteral("project")).value<QObject *>(), nullptr);
    EXPECT_TRUE(fetched->objectsForKey(QStringLiteral("alarms")).isEmpty());
    context->refreshObject(fetched, false);
    ASSERT_TRUE(fetched->isFault());
    const QList<ManagedObject *> again = fetch(QStringLiteral("Task"));
    ASSERT_EQ(again, QList<ManagedObject *>{fetched});
    EXPECT_EQ(fetched->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("first"));
    auto *target = fetched->valueForKey(QStringLiteral("project")).value<QObject *>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(static_cast<ManagedObject *>(target)->valueForKey(QStringLiteral("name")).toString(), QStringLiteral("P"));
}

// A date that is no date (a default-constructed QDateTime) is nil: it is
// written as NULL, not as the epoch, and comes back nil from a store opened
// anew and to a fetch asking for nil dates.
TEST_F(ObjectStoreTest, ANullDateIsSavedAsNil)
{
    insert(QStringLiteral("Task"), {{QStringLiteral("uniqueId"), QStringLiteral("no date")},
                                    {QStringLiteral("due"), QDateTime()}});
    ManagedObject *updated = insert(QStringLiteral("Task"), {{QStringLiteral("uniqueId"), QStringLiteral("cleared")},
                                                             {QStringLiteral("due"), QDateTime::currentDateTimeUtc()}});
    save();
    updated->setValueForKey(QDateTime(), QStringLiteral("due"));
    save();
    close();
    open();
    const QList<ManagedObject *> tasks = fetch(QStringLiteral("Task"), QStringLiteral("due == nil"));
    ASSERT_EQ(tasks.size(), 2);
    for (ManagedObject *task : tasks) {
        SCOPED_TRACE(task->valueForKey(QStringLiteral("uniqueId")).toString().toStdString());
        EXPECT_FALSE(task->valueForKey(QStringLiteral("due")).isValid());
    }
}

// A fetch over objects some of which are in hand (registered with their
// values), some turned back into faults and some not registered yet: the
// SQL order and limit hold across them, objects in hand are the same ones
// with the values they hold (a fetch does not refresh them), and the others
// take their rows' values. (No change is pending: the order and limit are
// SQL's.)
TEST_F(ObjectStoreTest, AFetchOverObjectsPartlyInHandKeepsOrderAndEachOnesValues)
{
    const QList<int> priorities{3, 1, 6, 2, 5, 4};
    for (int p : priorities)
        insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("t%1").arg(p)}, {QStringLiteral("priority"), p}});
    save();
    close();
    open();
    const auto byTitle = [](const QList<ManagedObject *> &objects) {
        QMap<QString, ManagedObject *> map;
        for (ManagedObject *object : objects)
            map.insert(object->valueForKey(QStringLiteral("title")).toString(), object);
        return map;
    };
    const QMap<QString, ManagedObject *> inHand
        = byTitle(fetch(QStringLiteral("Task"), QStringLiteral("priority >= 4 OR priority == 1")));
    ASSERT_EQ(inHand.size(), 4);
    ManagedObject *faulted = inHand.value(QStringLiteral("t5"));
    context->refreshObject(faulted, false);
    ASSERT_TRUE(faulted->isFault());

    FetchRequest request(QStringLiteral("Task"));
    request.sortDescriptors = {SortDescriptor(QStringLiteral("priority"), false)};
    const struct
    {
        int limit;
        QStringList titles;
    } cases[] = {
        {0, {QStringLiteral("t6"), QStringLiteral("t5"), QStringLiteral("t4"), QStringLiteral("t3"), QStringLiteral("t2"),
             QStringLiteral("t1")}},
        {3, {QStringLiteral("t6"), QStringLiteral("t5"), QStringLiteral("t4")}},
    };
    for (const auto &c : cases) {
        request.fetchLimit = c.limit;
        const QList<ManagedObject *> fetched = context->executeFetchRequest(request);
        QStringList titles;
        for (ManagedObject *object : fetched) {
            titles << object->valueForKey(QStringLiteral("title")).toString();
            EXPECT_EQ(object->valueForKey(QStringLiteral("priority")).toInt(), titles.last().mid(1).toInt());
            if (inHand.contains(titles.last()))
                EXPECT_EQ(object, inHand.value(titles.last())) << titles.last().toStdString();
        }
        EXPECT_EQ(titles, c.titles) << "limit " << c.limit;
        EXPECT_FALSE(faulted->isFault());
        EXPECT_FALSE(context->hasChanges());
    }
}

// A refresh of an object of an in-memory store reads its row again only
// when the store was written since the object was read; what another
// context of the coordinator saved shows.
TEST(InMemoryRefreshTest, ARefreshShowsEveryWriteToTheStoreSinceTheObjectWasRead)
{
    const auto coordinator = std::make_shared<PersistentStoreCoordinator>(makeTestModel());
    ASSERT_NE(coordinator->addPersistentStore(PersistentStore::Type::InMemory), nullptr);
    ManagedObjectContext writer(coordinator), reader(coordinator);
    const auto save = [](ManagedObjectContext &context) {
        ObjectStoreError error;
        EXPECT_TRUE(context.save(&error)) << error.description().toStdString();
    };
    ManagedObject *written = writer.insertNewObjectForEntityForName(QStringLiteral("Task"));
    written->setValueForKey(QStringLiteral("first"), QStringLiteral("title"));
    save(writer);

    const QList<ManagedObject *> fetched = reader.executeFetchRequest(FetchRequest(QStringLiteral("Task")));
    ASSERT_EQ(fetched.size(), 1);
    ManagedObject *read = fetched.first();
    ASSERT_EQ(read->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("first"));
    reader.refreshObject(read, false);
    EXPECT_EQ(read->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("first"));

    written->setValueForKey(QStringLiteral("second"), QStringLiteral("title"));
    save(writer);
    reader.refreshObject(read, false);
    EXPECT_EQ(read->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("second"));
}
