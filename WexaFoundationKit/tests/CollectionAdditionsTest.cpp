#include "ArrayAdditions.h"
#include "DictionaryAdditions.h"
#include "DictionaryThreadSafety.h"
#include "SetAdditions.h"

#include "platform/testmain/LogCapture.h"

#include <QMutex>
#include <QReadWriteLock>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace WFKAdditions;

namespace {

int ascending(int object, int element)
{
    return object < element ? -1 : (object > element ? 1 : 0);
}

using Obj = std::shared_ptr<QString>;
Obj obj(const char *text)
{
    return std::make_shared<QString>(QString::fromLatin1(text));
}

} // namespace

TEST(ArrayAdditionsTest, CopiesWithOneChange)
{
    const QList<int> list{1, 2, 3};
    EXPECT_EQ(arrayByReplacingObjectAtIndex(list, 1, 9), (QList<int>{1, 9, 3}));
    EXPECT_EQ(arrayByReplacingObjectAtIndex(list, 3, 9), list);
    EXPECT_EQ(arrayByReplacingObjectAtIndex(list, -1, 9), list);

    const QVariantList values{1, 2};
    EXPECT_EQ(arrayByAddingObjectToFront(values, QVariant(0)), (QVariantList{0, 1, 2}));
    EXPECT_EQ(arrayByAddingObjectToFront(values, QVariant()), values);
    EXPECT_EQ(arrayByRemovingObject(QList<int>{1, 2, 1}, 1), (QList<int>{2}));
    EXPECT_EQ(reversedArray(list), (QList<int>{3, 2, 1}));
    QList<int> reversed = list;
    reverse(reversed);
    EXPECT_EQ(reversed, (QList<int>{3, 2, 1}));
}

TEST(ArrayAdditionsTest, IdentityVersusEquality)
{
    const Obj a = obj("a");
    const Obj b = obj("b");
    const Obj lookalike = obj("a");
    const QList<Obj> list{a, b, a};

    EXPECT_EQ(arrayByRemovingObjectIdenticalTo(list, lookalike), list);
    EXPECT_EQ(arrayByRemovingObjectIdenticalTo(list, a), (QList<Obj>{b}));
    EXPECT_TRUE(containsObjectIdenticalTo(list, b));
    EXPECT_FALSE(containsObjectIdenticalTo(list, lookalike));

    QList<Obj> changing = list;
    removeIdenticalObjectsFromArray(changing, {a, lookalike});
    EXPECT_EQ(changing, (QList<Obj>{b}));

    // Pointers inside a QVariant compare by address too.
    QObject x, y;
    const QVariantList objects{QVariant::fromValue(&x), QVariant::fromValue(&y)};
    EXPECT_TRUE(containsObjectIdenticalTo(objects, QVariant::fromValue(&y)));
    EXPECT_EQ(arrayByRemovingObjectIdenticalTo(objects, QVariant::fromValue(&x)).size(), 1);
}

TEST(ArrayAdditionsTest, IndexSets)
{
    const Obj a = obj("a"), b = obj("b"), c = obj("c"), absent = obj("z");
    const QList<Obj> list{a, b, c};

    EXPECT_EQ(indexesOfObjectsIdenticalTo(list, {c, a}, false), (WFKIndexSet{0, 2}));
    EXPECT_EQ(indexesOfObjectsIdenticalTo(list, {c, absent}, false), std::nullopt);
    EXPECT_EQ(indexesOfObjectsIdenticalTo(list, {c, absent}, true), (WFKIndexSet{2}));
    EXPECT_EQ(indexesOfOrderedObjectsIdenticalTo(list, {a, c}, false), (WFKIndexSet{0, 2}));
    EXPECT_EQ(indexesOfOrderedObjectsIdenticalTo(list, {c, a}, false), std::nullopt);
    EXPECT_EQ(indexesOfOrderedObjectsIdenticalTo(list, {c, a}, true), (WFKIndexSet{2}));

    const QStringList texts{"x", "y", "x"};
    EXPECT_EQ(indexesOfObjects(texts, QStringList{"x"}), (WFKIndexSet{0, 2}));
    EXPECT_EQ(indexesOfObjects(texts, QStringList{"y", "x"}, false), (WFKIndexSet{0, 1}));
    EXPECT_EQ(indexesOfObjects(texts, QStringList{"q"}, false), std::nullopt);
}

TEST(ArrayAdditionsTest, MapSelectDifferenceSearch)
{
    EXPECT_EQ(mapWithBlock(QList<int>{1, 2}, [](int v) { return v * 10; }), (QList<int>{10, 20}));
    EXPECT_EQ(selectWithBlock(QList<int>{1, 2, 3, 4}, [](int v) { return v % 2 == 0; }), (QList<int>{2, 4}));
    EXPECT_EQ(differenceWithArray(QStringList{"a", "b"}, QStringList{"b", "c", "c"}), (QStringList{"c", "c"}));

    const QStringList names{"Anna", "anna", "Bob", "Annabel"};
    EXPECT_EQ(searchItemsStartingWith(names, "Ann"), (QStringList{"Anna", "Annabel"}));
    EXPECT_EQ(searchItemsFinishingWith(names, "na"), (QStringList{"Anna", "anna"}));
    EXPECT_EQ(searchItemsStartingWith(QVariantList{"Ann", 3, "Bo"}, "A"), (QVariantList{"Ann"}));

    // Results that are nil are left out.
    const QList<Obj> objects{obj("keep"), obj(""), obj("also")};
    const auto kept = arrayByPerformingSelector(objects, [](const Obj &o, const QString &suffix) {
        return o->isEmpty() ? QVariant() : QVariant(*o + suffix);
    }, QStringLiteral("!"));
    EXPECT_EQ(kept, (QVariantList{"keep!", "also!"}));
    QStringList seen;
    makeObjectsPerformSelector(objects, [&seen](const Obj &o, int a, int b) { seen << *o + QString::number(a + b); }, 1, 2);
    EXPECT_EQ(seen, (QStringList{"keep3", "3", "also3"}));
}

TEST(ArrayAdditionsTest, BinarySearchAndInsertionIndex)
{
    const QList<int> sorted{1, 3, 7};
    struct Case {
        int object;
        bool duplicates;
        qsizetype expected;
    } cases[] = {
        {5, true, 2}, {9, true, 3}, {0, true, 0}, {3, true, 2}, {3, false, WFKNotFound}, {1, false, WFKNotFound},
    };
    for (const Case &c : cases)
        EXPECT_EQ(insertionIndexOfObject(sorted, c.object, ascending, 0, c.duplicates), c.expected) << c.object;
    EXPECT_EQ(insertionIndexOfObject(QList<int>{}, 4, ascending, 5, false), 0);
    EXPECT_EQ(insertionIndexOfObject(sorted, 0, ascending, 10, true), 3) << "never beyond the count";
    EXPECT_EQ(insertionIndexOfObject(sorted, 0, ascending, -4, true), 0) << "a negative start reads from 0";

    EXPECT_EQ(indexOfObject(sorted, 7, ascending, 0), 2);
    EXPECT_EQ(indexOfObject(sorted, 1, ascending, 0), 0);
    EXPECT_EQ(indexOfObject(sorted, 4, ascending, 0), WFKNotFound);
    EXPECT_EQ(indexOfObject(sorted, 1, ascending, 1), WFKNotFound) << "search starts at the index";
    EXPECT_EQ(indexOfObject(QList<int>{}, 1, ascending, 0), WFKNotFound);

    QList<int> list{1, 3, 7};
    EXPECT_EQ(insertObject(list, 3, ascending, 0, false), WFKNotFound);
    EXPECT_EQ(list, (QList<int>{1, 3, 7}));
    EXPECT_EQ(insertObject(list, 5, ascending, 0), 2);
    EXPECT_EQ(insertObject(list, 3, ascending, 0), 2);
    EXPECT_EQ(list, (QList<int>{1, 3, 3, 5, 7}));

    // Built element by element, the list stays sorted.
    QList<int> built;
    for (int v : {5, 2, 9, 2, 7, 0})
        insertObject(built, v, ascending, 0);
    EXPECT_EQ(built, (QList<int>{0, 2, 2, 5, 7, 9}));
}

TEST(ArrayAdditionsTest, InsertObjectsFromArray)
{
    QList<int> list{1, 2, 3};
    insertObjectsFromArray(list, {8, 9}, 1);
    EXPECT_EQ(list, (QList<int>{1, 8, 9, 2, 3}));
    insertObjectsFromArray(list, {7}, 99);
    EXPECT_EQ(list.last(), 7);
}

TEST(ArrayAdditionsTest, ShuffleIsAPermutationAndReachesEveryOrder)
{
    QRandomGenerator generator(42);
    QList<int> list{1, 2, 3};
    QSet<QList<int>> orders;
    QList<int> firstCounts(3, 0);
    for (int round = 0; round < 3000; ++round) {
        QList<int> shuffled = shuffledArray(list, &generator);
        QList<int> sortedBack = shuffled;
        std::sort(sortedBack.begin(), sortedBack.end());
        ASSERT_EQ(sortedBack, list);
        orders.insert(shuffled);
        ++firstCounts[shuffled.first() - 1];
    }
    EXPECT_EQ(orders.size(), 6);
    for (int count : firstCounts)
        EXPECT_NEAR(count, 1000, 150) << "every element leads about as often";
    EXPECT_EQ(list, (QList<int>{1, 2, 3}));
    QList<int> empty;
    shuffle(empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(DictionaryAdditionsTest, LookupsAndOrders)
{
    const QVariantMap map{{"k1", 1}, {"k2", 2}, {"k3", QVariant::fromValue(nullptr)}};
    EXPECT_EQ(objectsForKeysIgnoringNotFound(map, {"k2", "missing", "k1", "k3"}), (QVariantList{2, 1}));

    const QHash<QString, int> hash{{"b", 3}, {"a", 2}, {"c", 1}};
    EXPECT_EQ(allOrderedKeys(hash), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(allOrderedValues(hash), (QList<int>{1, 2, 3}));
    EXPECT_EQ(allOrderedValues(QVariantMap{{"x", "pear"}, {"y", "apple"}}), (QVariantList{"apple", "pear"}));
    EXPECT_EQ(allKeysSet(hash), (QSet<QString>{"a", "b", "c"}));
    EXPECT_EQ(allValuesSet(hash), (QSet<int>{1, 2, 3}));

    const QMap<QString, QList<int>> lists{{"even", {2, 4}}, {"small", {1, 2}}};
    const QMap<int, QStringList> inverted = invertKeysAndObjects(lists);
    EXPECT_EQ(inverted.value(2), (QStringList{"even", "small"}));
    EXPECT_EQ(inverted.value(1), (QStringList{"small"}));
    const QVariantMap variantInverted =
        invertKeysAndObjects(QVariantMap{{"g1", QVariantList{"p1", "p2"}}, {"g2", QVariantList{"p2"}}});
    EXPECT_EQ(variantInverted.value("p2").toList(), (QVariantList{"g1", "g2"}));

    LogCapture log;
    EXPECT_THROW(hasKey(map, "k1"), std::logic_error);
    EXPECT_TRUE(log.contains("worst method ever! this is a DICTIONARY, key retrieving is O(log(n)), this method "
                             "change it to O(n) !!! You should never use it!"))
        << log.lines().join('|').toStdString();
}

TEST(DictionaryAdditionsTest, DeepMutableCopy)
{
    const QVariantMap inner{{"leaf", 1}};
    const QVariantMap original{{"list", QVariantList{inner, 5}}, {"n", 3}};
    QVariantMap copy = deepMutableCopy(original);
    EXPECT_EQ(copy, original);
    QVariantList list = copy["list"].toList();
    QVariantMap innerCopy = list[0].toMap();
    innerCopy["leaf"] = 2;
    list[0] = innerCopy;
    copy["list"] = list;
    EXPECT_EQ(original.value("list").toList().at(0).toMap().value("leaf").toInt(), 1);

    // Registered types copy themselves.
    static const QMetaType boxType = QMetaType::fromType<std::shared_ptr<int>>();
    registerDeepMutableCopy(boxType, [](const QVariant &v) {
        return QVariant::fromValue(std::make_shared<int>(*v.value<std::shared_ptr<int>>()));
    });
    const auto shared = std::make_shared<int>(7);
    const QVariantList withBox{QVariant::fromValue(shared)};
    const QVariantList boxCopy = deepMutableCopy(withBox);
    const auto copied = boxCopy.at(0).value<std::shared_ptr<int>>();
    EXPECT_NE(copied, shared);
    EXPECT_EQ(*copied, 7);
}

TEST(DictionaryThreadSafetyTest, LockedAccessFromSeveralThreads)
{
    QHash<QString, int> table;
    QMutex mutex;
    QReadWriteLock rwLock;
    QHash<QString, int> rwTable;
    auto work = [&](int base) {
        for (int i = 0; i < 500; ++i) {
            const QString key = QString::number(base + i);
            WFKThreadSafety::threadSafeSetObject(table, i, key, mutex);
            WFKThreadSafety::threadSafeSetObject(rwTable, i, key, rwLock);
            EXPECT_EQ(WFKThreadSafety::threadSafeObjectForKey(table, key, mutex), i);
            EXPECT_EQ(WFKThreadSafety::threadSafeObjectForKey(rwTable, key, rwLock), i);
            if (i % 2)
                WFKThreadSafety::threadSafeRemoveObjectForKey(table, key, mutex);
        }
    };
    std::unique_ptr<QThread> threads[] = {std::unique_ptr<QThread>(QThread::create(work, 0)),
                                          std::unique_ptr<QThread>(QThread::create(work, 10000))};
    for (auto &t : threads)
        t->start();
    for (auto &t : threads)
        t->wait();
    EXPECT_EQ(table.size(), 500);
    EXPECT_EQ(rwTable.size(), 1000);
    EXPECT_EQ(WFKThreadSafety::threadSafeObjectForKey(table, QStringLiteral("missing"), mutex), 0);
}

TEST(SetAdditionsTest, AlgebraAnswersNewSets)
{
    const QSet<QString> ab{"a", "b"};
    const QSet<QString> bc{"b", "c"};
    EXPECT_EQ(setByUnioningSet(ab, bc), (QSet<QString>{"a", "b", "c"}));
    EXPECT_EQ(setByMinusingSet(ab, bc), (QSet<QString>{"a"}));
    EXPECT_EQ(setByIntersectingSet(ab, bc), (QSet<QString>{"b"}));
    EXPECT_EQ(setByComplementingIntersectionWithSet(ab, bc), (QSet<QString>{"a", "c"}));
    EXPECT_EQ(setByAddingObject(ab, QStringLiteral("z")), (QSet<QString>{"a", "b", "z"}));
    EXPECT_EQ(setByAddingObjectsFromArray(ab, QStringList{"b", "y"}), (QSet<QString>{"a", "b", "y"}));
    EXPECT_EQ(setByRemovingObject(ab, QStringLiteral("a")), (QSet<QString>{"b"}));
    EXPECT_EQ(ab, (QSet<QString>{"a", "b"})) << "the receiver is unchanged";
    EXPECT_EQ(mapWithBlock(QSet<int>{1, 2, 3}, [](int v) { return v / 2; }), (QSet<int>{0, 1}));
    EXPECT_EQ(selectWithBlock(QSet<int>{1, 2, 3}, [](int v) { return v > 1; }), (QSet<int>{2, 3}));
}
