#include "ObjectStoreFixture.h"

#include "platform/objectstore/AttributeIndexes.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <tuple>

using namespace platform;

// Objects made one after another with the same values share where those
// values are kept. Each still has its own: a change to one leaves the
// others alone, and a date naming the same instant in another zone keeps
// its zone.
TEST_F(ObjectStoreTest, ObjectsMadeAlikeKeepTheirOwnValues)
{
    const QDateTime utc(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
    const QDateTime paris = utc.toTimeZone(QTimeZone("Europe/Paris"));
    ASSERT_EQ(utc, paris) << "one instant";
    QList<ManagedObject *> tasks;
    for (int i = 0; i < 5; ++i) {
        tasks << insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("same")},
                                                 {QStringLiteral("priority"), 3},
                                                 {QStringLiteral("due"), i == 3 ? paris : utc}});
    }
    insert(QStringLiteral("Task")); // the last of the five is done too
    tasks[1]->setValueForKey(QStringLiteral("changed"), QStringLiteral("title"));
    tasks[4]->setValueForKey(4, QStringLiteral("priority"));

    const QStringList titles{QStringLiteral("same"), QStringLiteral("changed"), QStringLiteral("same"),
                             QStringLiteral("same"), QStringLiteral("same")};
    const QList<int> priorities{3, 3, 3, 3, 4};
    auto check = [&](const QList<ManagedObject *> &objects) {
        ASSERT_EQ(objects.size(), 5);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(objects[i]->valueForKey(QStringLiteral("title")).toString(), titles[i]);
            EXPECT_EQ(objects[i]->valueForKey(QStringLiteral("priority")).toInt(), priorities[i]);
            EXPECT_EQ(objects[i]->valueForKey(QStringLiteral("due")).toDateTime(), utc);
        }
    };
    check(tasks);
    EXPECT_EQ(tasks[3]->valueForKey(QStringLiteral("due")).toDateTime().timeZone(), QTimeZone("Europe/Paris"));
    EXPECT_EQ(tasks[2]->valueForKey(QStringLiteral("due")).toDateTime().timeZone(), QTimeZone::utc());
    // Writing the same instant in another zone is a change; writing back the
    // very value there is not one that loses anything.
    tasks[0]->setValueForKey(paris, QStringLiteral("due"));
    tasks[2]->setValueForKey(utc, QStringLiteral("due"));
    EXPECT_EQ(tasks[0]->valueForKey(QStringLiteral("due")).toDateTime().timeZone(), QTimeZone("Europe/Paris"));
    EXPECT_EQ(tasks[2]->valueForKey(QStringLiteral("due")).toDateTime().timeZone(), QTimeZone::utc());
    tasks[0]->setValueForKey(utc, QStringLiteral("due"));

    save();
    QList<ManagedObjectID> ids;
    for (ManagedObject *task : std::as_const(tasks))
        ids << task->objectID();
    close();
    open();
    QList<ManagedObject *> read;
    for (const ManagedObjectID &id : std::as_const(ids)) {
        read << context->existingObjectWithID(id);
        ASSERT_NE(read.last(), nullptr);
    }
    check(read);
}

// Rows read together that hold the same values each keep their own: a change
// to one object (in a value it shares with the rows read beside it) leaves
// the others as they were read, before and after a save.
TEST_F(ObjectStoreTest, ObjectsReadAlikeKeepTheirOwnValues)
{
    const QDateTime due(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
    for (int i = 0; i < 4; ++i)
        insert(QStringLiteral("Task"), {{QStringLiteral("priority"), 2}, {QStringLiteral("done"), true},
                                        {QStringLiteral("due"), due}});
    save();
    close();
    open();
    const auto values = [](ManagedObject *task) {
        return std::tuple(task->valueForKey(QStringLiteral("priority")).toInt(),
                          task->valueForKey(QStringLiteral("done")).toBool(),
                          task->valueForKey(QStringLiteral("due")).toDateTime());
    };
    QList<ManagedObject *> tasks = fetch(QStringLiteral("Task"));
    ASSERT_EQ(tasks.size(), 4);
    std::sort(tasks.begin(), tasks.end(), [](ManagedObject *a, ManagedObject *b) {
        return a->objectID().primaryKey() < b->objectID().primaryKey();
    });
    const QList<qint64> keys{tasks[0]->objectID().primaryKey(), tasks[1]->objectID().primaryKey(),
                             tasks[2]->objectID().primaryKey(), tasks[3]->objectID().primaryKey()};
    tasks[1]->setValueForKey(7, QStringLiteral("priority"));
    tasks[2]->setValueForKey(false, QStringLiteral("done"));
    tasks[3]->setValueForKey(due.addDays(1), QStringLiteral("due"));
    const QList<std::tuple<int, bool, QDateTime>> expected{
        {2, true, due}, {7, true, due}, {2, false, due}, {2, true, due.addDays(1)}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(values(tasks[i]), expected[i]) << i;
    save();
    close();
    open();
    tasks = fetch(QStringLiteral("Task"));
    ASSERT_EQ(tasks.size(), 4);
    for (ManagedObject *task : std::as_const(tasks))
        EXPECT_EQ(values(task), expected[keys.indexOf(task->objectID().primaryKey())]);
}

// Texts that come again and again in one read share one string; every
// object still reads its own text and keeps its own when one changes.
// Texts of one length in UTF-8 (an accented letter for two plain ones),
// the empty text, a run of texts seen once between repeats, and a read of
// a single row after the long one all read as written.
TEST_F(ObjectStoreTest, TextsReadAgainAndAgainAreEachRowsOwn)
{
    const QStringList repeated{QStringLiteral("cat-12"), QStringLiteral("cät-1"), QStringLiteral("cat-1"),
                               QStringLiteral("cat-2"),  QString(),             QStringLiteral("")};
    const auto titleOf = [&](int i) {
        // Rows 100 to 199 hold texts seen once; the rest repeat.
        if (i >= 100 && i < 200)
            return QStringLiteral("once %1").arg(i);
        return repeated[i % repeated.size()];
    };
    constexpr int rows = 300;
    for (int i = 0; i < rows; ++i)
        insert(QStringLiteral("Task"), {{QStringLiteral("priority"), i}, {QStringLiteral("title"), titleOf(i)}});
    save();
    close();
    open();
    QList<ManagedObject *> tasks = fetch(QStringLiteral("Task"));
    ASSERT_EQ(tasks.size(), rows);
    const auto title = [](ManagedObject *task) { return task->valueForKey(QStringLiteral("title")).toString(); };
    for (ManagedObject *task : std::as_const(tasks)) {
        const int i = task->valueForKey(QStringLiteral("priority")).toInt();
        EXPECT_EQ(title(task), titleOf(i)) << i;
    }
    const auto withPriority = [](const QList<ManagedObject *> &objects, int priority) {
        return *std::find_if(objects.cbegin(), objects.cend(), [priority](ManagedObject *task) {
            return task->valueForKey(QStringLiteral("priority")).toInt() == priority;
        });
    };
    ManagedObject *changed = withPriority(tasks, 6);
    const QString before = title(withPriority(tasks, 0));
    ASSERT_EQ(title(changed), before);
    changed->setValueForKey(QStringLiteral("renamed"), QStringLiteral("title"));
    EXPECT_EQ(title(withPriority(tasks, 0)), before);
    save();
    close();
    open();
    // One row alone, then all again.
    const QList<ManagedObject *> one = fetch(QStringLiteral("Task"), QStringLiteral("priority == 1"));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(title(one.first()), titleOf(1));
    for (ManagedObject *task : fetch(QStringLiteral("Task"))) {
        const int i = task->valueForKey(QStringLiteral("priority")).toInt();
        EXPECT_EQ(title(task), i == 6 ? QStringLiteral("renamed") : titleOf(i)) << i;
    }
}

// Dates that name one instant with one offset but another zone, or the same
// zone by another spec (local time, a fixed offset), keep what they are.
TEST_F(ObjectStoreTest, SameOffsetInAnotherZoneKeepsItsZone)
{
    const QDateTime paris(QDate(2025, 3, 1), QTime(10, 0), QTimeZone("Europe/Paris"));
    const QList<QDateTime> dates{paris, paris.toTimeZone(QTimeZone("Europe/Berlin")), paris.toLocalTime(),
                                 paris.toOffsetFromUtc(3600), paris};
    QList<ManagedObject *> tasks;
    for (const QDateTime &date : dates)
        tasks << insert(QStringLiteral("Task"), {{QStringLiteral("due"), date}});
    for (qsizetype i = 0; i < dates.size(); ++i) {
        SCOPED_TRACE(i);
        const QDateTime due = tasks[i]->valueForKey(QStringLiteral("due")).toDateTime();
        EXPECT_EQ(due, paris);
        EXPECT_EQ(due.timeSpec(), dates[i].timeSpec());
        if (due.timeSpec() == Qt::TimeZone) {
            EXPECT_EQ(due.timeZone(), dates[i].timeZone());
        }
    }
}

// Reading by position answers what reading by name does: for a fault (the
// row is read), for an inherited attribute in each entity below the one
// that declares it, and nil for positions that are no attribute's. The
// positions are looked up once per entity, never taken from another one.
TEST_F(ObjectStoreTest, ValuesReadByPositionAsByName)
{
    const QDateTime due(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
    insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("plan")},
                                    {QStringLiteral("priority"), 2},
                                    {QStringLiteral("due"), due}});
    insert(QStringLiteral("Event"), {{QStringLiteral("title"), QStringLiteral("meet")},
                                     {QStringLiteral("start"), due}});
    save();
    close();
    open();
    ManagedObject *task = fetch(QStringLiteral("Task")).value(0);
    ManagedObject *event = fetch(QStringLiteral("Event")).value(0);
    ASSERT_TRUE(task && event);

    const QStringList names{QStringLiteral("title"), QStringLiteral("due"), QStringLiteral("start")};
    AttributeIndexes indexes(names);
    for (ManagedObject *object : {task, event, task}) {
        context->refreshObject(object, false); // a fault again
        ASSERT_TRUE(object->isFault());
        const QList<int> &at = indexes.of(object->entity());
        SCOPED_TRACE(object->entity()->name().toStdString());
        for (qsizetype i = 0; i < names.size(); ++i) {
            EXPECT_EQ(at[i], object->entity()->attributeIndex(names[i]));
            EXPECT_EQ(primitiveValueAt(*object, at[i]), object->primitiveValueForKey(names[i])) << names[i].toStdString();
        }
    }
    EXPECT_EQ(primitiveValueAt(*task, indexes.of(task->entity())[0]).toString(), QStringLiteral("plan"));
    EXPECT_EQ(primitiveValueAt(*event, indexes.of(event->entity())[2]).toDateTime(), due);
    for (const int outside : {-1, int(task->entity()->attributes().size()), 1000})
        EXPECT_FALSE(primitiveValueAt(*task, outside).isValid()) << outside;
    EXPECT_EQ(indexes.of(nullptr), (QList<int>{-1, -1, -1}));
}

// Positions remembered for an entity are looked up again when the entity
// may no longer be laid out as it was: its model finished again with an
// attribute added above it, or an entity of another layout made where a
// freed one was.
TEST(AttributeIndexesTest, EntityLaidOutAnewHasItsOwnPositions)
{
    const QStringList names{QStringLiteral("title"), QStringLiteral("due")};
    AttributeIndexes indexes(names);

    auto model = std::make_shared<ManagedObjectModel>();
    auto element = model->addEntity(QStringLiteral("Element"), {}, true);
    element.addAttribute({.name = QStringLiteral("uniqueId")});
    model->addEntity(QStringLiteral("Task"), QStringLiteral("Element"))
        .addAttribute({.name = QStringLiteral("title")})
        .addAttribute({.name = QStringLiteral("due"), .type = AttributeType::Date});
    ASSERT_TRUE(model->finish());
    const EntityDescription *task = model->entity(QStringLiteral("Task"));
    EXPECT_EQ(indexes.of(task), (QList<int>{1, 2}));
    element.addAttribute({.name = QStringLiteral("kind")});
    ASSERT_TRUE(model->finish());
    ASSERT_EQ(model->entity(QStringLiteral("Task")), task);
    EXPECT_EQ(indexes.of(task), (QList<int>{2, 3}));

    // A Task of another layout in each new model answers its own, wherever
    // it is made (the allocator may hand it a freed Task's address).
    for (int round = 0; round < 8; ++round) {
        model.reset();
        model = std::make_shared<ManagedObjectModel>();
        model->addEntity(QStringLiteral("Element"), {}, true).addAttribute({.name = QStringLiteral("uniqueId")});
        auto builder = model->addEntity(QStringLiteral("Task"), QStringLiteral("Element"));
        if (round % 2 == 0) {
            builder.addAttribute({.name = QStringLiteral("due"), .type = AttributeType::Date});
        } else {
            builder.addAttribute({.name = QStringLiteral("title")})
                .addAttribute({.name = QStringLiteral("note")})
                .addAttribute({.name = QStringLiteral("due"), .type = AttributeType::Date});
        }
        ASSERT_TRUE(model->finish());
        task = model->entity(QStringLiteral("Task"));
        SCOPED_TRACE(round);
        EXPECT_EQ(indexes.of(task), round % 2 == 0 ? (QList<int>{-1, 1}) : (QList<int>{1, 3}));
    }
}

// Names looked up by entity answer the entity's layout of the moment and the
// name's text, whatever the name's characters were before at the same place:
// a literal asked again after the model was finished anew, a name changed
// where it stands, and a relationship by a name an attribute was found by.
TEST(AttributeIndexesTest, NamesLookedUpAgainAnswerTheLayoutOfTheMoment)
{
    auto model = std::make_shared<ManagedObjectModel>();
    auto element = model->addEntity(QStringLiteral("Element"), {}, true);
    element.addAttribute({.name = QStringLiteral("uniqueId")});
    model->addEntity(QStringLiteral("Task"), QStringLiteral("Element"))
        .addAttribute({.name = QStringLiteral("title")})
        .addAttribute({.name = QStringLiteral("notes")})
        .addRelationship({.name = QStringLiteral("owner"), .destination = QStringLiteral("Element")});
    ASSERT_TRUE(model->finish());
    const EntityDescription *task = model->entity(QStringLiteral("Task"));
    for (int pass = 0; pass < 2; ++pass) { // the second pass meets what the first left behind
        EXPECT_EQ(task->attributeIndex(QStringLiteral("title")), 1);
        EXPECT_EQ(task->attributeIndex(QStringLiteral("owner")), -1);
        EXPECT_EQ(task->relationshipIndex(QStringLiteral("owner")), 0);
        EXPECT_EQ(task->relationshipIndex(QStringLiteral("title")), -1);
    }

    // One buffer holding one name, then another of the same length.
    QString name = QStringLiteral("title");
    name.detach();
    const QChar *place = name.constData();
    EXPECT_EQ(task->attributeIndex(name), 1);
    name.replace(0, 5, QStringLiteral("notes"));
    ASSERT_EQ(name.constData(), place) << "changed where it stands";
    EXPECT_EQ(task->attributeIndex(name), 2);
    name.replace(0, 5, QStringLiteral("nope!"));
    EXPECT_EQ(task->attributeIndex(name), -1);

    element.addAttribute({.name = QStringLiteral("kind")});
    ASSERT_TRUE(model->finish());
    ASSERT_EQ(model->entity(QStringLiteral("Task")), task);
    EXPECT_EQ(task->attributeIndex(QStringLiteral("title")), 2) << "laid out anew";
    EXPECT_EQ(task->attributeIndex(QStringLiteral("kind")), 1);
}

// Setting by position is setting by name without the lookup: on a saved
// object read back as a fault, the value is read first, the object counts as
// updated, setValueAt announces the attribute's name and setPrimitiveValueAt
// does not, nil is stored as no value, and the save writes what was set. An
// index that is no attribute's changes nothing.
TEST_F(ObjectStoreTest, SettingByPositionActsAsSettingByName)
{
    insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("plan")}, {QStringLiteral("priority"), 2}});
    save();
    close();
    open();
    ManagedObject *task = fetch(QStringLiteral("Task")).value(0);
    ASSERT_TRUE(task);
    context->refreshObject(task, false);
    ASSERT_TRUE(task->isFault());
    const EntityDescription *entity = task->entity();
    const int title = entity->attributeIndex(QStringLiteral("title"));
    const int priority = entity->attributeIndex(QStringLiteral("priority"));
    QSignalSpy announced(task, &ManagedObject::valueChanged);

    ASSERT_TRUE(setValueAt(*task, title, QStringLiteral("done")));
    EXPECT_TRUE(task->isUpdated());
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.at(0).at(0).toString(), QStringLiteral("title"));
    EXPECT_EQ(task->committedValues().value(QStringLiteral("title")).toString(), QStringLiteral("plan"));
    ASSERT_TRUE(setPrimitiveValueAt(*task, priority, QVariant()));
    EXPECT_EQ(announced.size(), 1) << "a primitive change is not announced";
    EXPECT_FALSE(task->primitiveValueForKey(QStringLiteral("priority")).isValid());
    EXPECT_EQ(task->changedValues().keys(), (QStringList{QStringLiteral("priority"), QStringLiteral("title")}));
    for (const int outside : {-1, int(entity->attributes().size()), 1000}) {
        EXPECT_FALSE(setValueAt(*task, outside, 1)) << outside;
        EXPECT_FALSE(setPrimitiveValueAt(*task, outside, 1)) << outside;
    }
    EXPECT_EQ(announced.size(), 1);

    save();
    close();
    open();
    task = fetch(QStringLiteral("Task")).value(0);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("done"));
    EXPECT_FALSE(task->valueForKey(QStringLiteral("priority")).isValid());
}

// A reader that keeps what it worked out of objects' values (per their
// stamps) asks no object again while the values generation stays: it moves
// with every way an object's values can change, announced or not, and stays
// while values are only read.
TEST_F(ObjectStoreTest, ValuesGenerationMovesWithEveryChangeOfValues)
{
    ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("first")}});
    save();
    const QList<std::pair<const char *, std::function<void()>>> changes{
        {"a change", [&] { task->setValueForKey(QStringLiteral("second"), QStringLiteral("title")); }},
        {"an unannounced change",
         [&] { ASSERT_TRUE(task->setPrimitiveValueForKey(QStringLiteral("third"), QStringLiteral("title"))); }},
        {"a rollback", [&] { context->rollback(); }},
        {"a refresh", [&] { context->refreshObject(task, false); }},
        {"a reading of a fault", [&] { task->valueForKey(QStringLiteral("title")); }},
    };
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        const quint64 before = valuesGeneration();
        change();
        EXPECT_NE(valuesGeneration(), before);
    }
    EXPECT_EQ(task->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("first"));
    const quint64 loaded = valuesGeneration();
    const quint64 stamp = valuesStamp(*task);
    EXPECT_NE(stamp, 0u);
    EXPECT_EQ(task->valueForKey(QStringLiteral("title")).toString(), QStringLiteral("first"));
    EXPECT_EQ(valuesGeneration(), loaded) << "reading loaded values changes nothing";
    EXPECT_EQ(valuesStamp(*task), stamp);
}
