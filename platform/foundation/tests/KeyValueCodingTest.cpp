#include "platform/foundation/KeyValueCoding.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

using platform::setValueForKey;
using platform::setValueForKeyPath;
using platform::valueForKey;
using platform::valueForKeyPath;

namespace {

class Task : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(int priority MEMBER priority)
    Q_PROPERTY(QObject *parentTask MEMBER parentTask)
    Q_PROPERTY(QList<QObject *> subtasks MEMBER subtasks)
public:
    explicit Task(const QString &s, int p = 0) : summary(s), priority(p) {}
    QString summary;
    int priority = 0;
    QObject *parentTask = nullptr;
    QList<QObject *> subtasks;
};

// A record that answers its own keys and is held by a shared pointer.
struct Record : platform::KeyValueCodable
{
    QVariantMap values;
    QVariant valueForKey(const QString &key) const override { return values.value(key); }
    bool setValueForKey(const QVariant &value, const QString &key) override
    {
        if (key == QLatin1String("readOnly"))
            return false;
        values.insert(key, value);
        return true;
    }
};

// A managed object: a QObject whose keys are its own, not Qt properties.
class Managed : public QObject, public platform::KeyValueCodable
{
    Q_OBJECT
    Q_PROPERTY(QString objectKind READ objectKind CONSTANT)
public:
    QString objectKind() const { return QStringLiteral("property"); }
    QVariant valueForKey(const QString &key) const override
    {
        return key == QLatin1String("objectKind") ? QVariant("own key") : QVariant();
    }
};

QVariant obj(QObject *o) { return QVariant::fromValue<QObject *>(o); }

QVariantMap order()
{
    return {
        {"customer", QVariantMap{{"name", "Ann"}, {"address", QVariantMap{{"city", "Lyon"}}}}},
        {"lines", QVariantList{QVariantMap{{"price", 2}, {"tags", QVariantList{"a", "b"}}},
                               QVariantMap{{"price", 7.5}, {"tags", QVariantList{"b"}}},
                               QVariantMap{{"price", QVariant()}},
                               QVariantMap{{"price", 2}}}},
    };
}

} // namespace

TEST(KeyValueCoding, KeyPathsThroughMapsAndLists)
{
    const QVariant o = order();
    EXPECT_EQ(valueForKeyPath(o, "customer.address.city").toString(), QStringLiteral("Lyon"));
    EXPECT_FALSE(valueForKeyPath(o, "customer.nothing.city").isValid());
    EXPECT_FALSE(valueForKeyPath(QVariant(), "a.b").isValid());
    EXPECT_EQ(valueForKeyPath(o, "self.customer.name").toString(), QStringLiteral("Ann"));
    // Through a to-many list, each element's value, lists flattened.
    EXPECT_EQ(valueForKeyPath(o, "lines.price").toList().size(), 4);
    EXPECT_EQ(valueForKeyPath(o, "lines.tags").toList(), (QVariantList{"a", "b", "b", QVariant(), QVariant()}));
    // A plain value has no keys.
    EXPECT_FALSE(valueForKey(QVariant(42), "x").isValid());
}

TEST(KeyValueCoding, CollectionOperators)
{
    const QVariant o = order();
    struct Case { const char *path; QVariant expected; };
    const Case cases[] = {
        {"lines.@count", qlonglong(4)},
        {"lines.price.@count", qlonglong(4)},
        {"lines.@sum.price", 11.5},
        {"lines.@avg.price", 11.5 / 3},
        {"lines.@min.price", 2},
        {"lines.@max.price", 7.5},
        {"lines.@unionOfObjects.price", QVariantList{2, 7.5, 2}},
        {"lines.@distinctUnionOfObjects.price", QVariantList{2, 7.5}},
        {"lines.tags.@distinctUnionOfObjects.self", QVariantList{"a", "b"}},
        {"missing.@count", qlonglong(0)},
        {"missing.@sum.price", qlonglong(0)},
        {"missing.@avg.price", QVariant()},
        {"missing.@max.price", QVariant()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(valueForKeyPath(o, c.path), c.expected) << c.path;
    // Integers sum as integers.
    EXPECT_EQ(valueForKeyPath(QVariantList{1, 2, 3}, "@sum").typeId(), QMetaType::LongLong);
}

TEST(KeyValueCoding, QObjectPropertiesAndRelationships)
{
    Task root("root", 1), a("a", 3), b("b", 2);
    a.parentTask = &root;
    root.subtasks = {&a, &b};
    root.setProperty("note", "dynamic");

    EXPECT_EQ(valueForKey(obj(&root), "summary").toString(), QStringLiteral("root"));
    EXPECT_EQ(valueForKey(obj(&root), "note").toString(), QStringLiteral("dynamic"));
    EXPECT_FALSE(valueForKey(obj(&root), "nope").isValid());
    EXPECT_EQ(valueForKeyPath(obj(&a), "parentTask.summary").toString(), QStringLiteral("root"));
    EXPECT_FALSE(valueForKeyPath(obj(&b), "parentTask.summary").isValid());
    EXPECT_EQ(valueForKeyPath(obj(&root), "subtasks.summary").toList(), (QVariantList{"a", "b"}));
    EXPECT_EQ(valueForKeyPath(obj(&root), "subtasks.@max.priority").toInt(), 3);
    // Any QObject subclass pointer is an object too.
    EXPECT_EQ(valueForKey(QVariant::fromValue(&a), "summary").toString(), QStringLiteral("a"));
    EXPECT_FALSE(valueForKey(QVariant::fromValue<QObject *>(nullptr), "summary").isValid());

    QVariant target = obj(&a);
    EXPECT_TRUE(setValueForKey(target, 9, "priority"));
    EXPECT_EQ(a.priority, 9);
    EXPECT_TRUE(setValueForKeyPath(target, QStringLiteral("top"), "parentTask.summary"));
    EXPECT_EQ(root.summary, QStringLiteral("top"));
    QVariant nil;
    EXPECT_FALSE(setValueForKey(nil, 1, "x"));
}

TEST(KeyValueCoding, ObjectsWithKeysOfTheirOwnAnswerThemselves)
{
    Managed managed;
    EXPECT_EQ(valueForKey(obj(&managed), "objectKind").toString(), QStringLiteral("own key"));
    QVariant target = obj(&managed);
    EXPECT_FALSE(setValueForKey(target, 1, "objectKind")); // read-only by default
}

TEST(KeyValueCoding, ValuesOfAListAreEachObjectsOwn)
{
    // Classes alternate, so that a face found for one class must not serve
    // the next: a Managed answers its own key where a Task has a property.
    Task root("root", 1), a("a", 3);
    a.parentTask = &root;
    root.subtasks = {&a};
    a.setProperty("objectKind", "dynamic");
    Managed first, second;
    const QVariantList objects{obj(&root),
                               obj(&first),
                               obj(&a),
                               QVariant::fromValue(&second),
                               QVariant::fromValue<QObject *>(nullptr),
                               QVariant(),
                               QVariantMap{{"summary", "in a map"}, {"objectKind", "map"}},
                               QVariantList{obj(&a), QVariantMap{{"summary", "listed"}}},
                               QVariant(7)};
    for (const char *key : {"summary", "objectKind", "priority", "self", "SELF", "parentTask.summary",
                            "subtasks.@count", "@count", "missing", ""}) {
        SCOPED_TRACE(key);
        QVariantList expected;
        for (const QVariant &object : objects)
            expected.append(valueForKeyPath(object, QString::fromLatin1(key)));
        const QVariantList values = platform::valuesForKeyPath(objects, QString::fromLatin1(key));
        ASSERT_EQ(values.size(), expected.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i].metaType(), expected[i].metaType()) << "object " << i;
            EXPECT_EQ(values[i], expected[i]) << "object " << i;
        }
    }
    EXPECT_EQ(platform::valuesForKeyPath(objects, "objectKind").mid(0, 4),
              (QVariantList{QVariant(), "own key", "dynamic", "own key"}));
}

TEST(KeyValueCoding, SettingInsideNestedMaps)
{
    QVariant o = order();
    EXPECT_TRUE(setValueForKeyPath(o, QStringLiteral("Paris"), "customer.address.city"));
    EXPECT_EQ(valueForKeyPath(o, "customer.address.city").toString(), QStringLiteral("Paris"));
    EXPECT_EQ(valueForKeyPath(o, "customer.name").toString(), QStringLiteral("Ann"));
    EXPECT_TRUE(setValueForKeyPath(o, 1, "lines.price"));
    EXPECT_EQ(valueForKeyPath(o, "lines.@sum.price").toLongLong(), 4);
    EXPECT_FALSE(setValueForKeyPath(o, 1, "missing.deeper"));
}

TEST(KeyValueCoding, RegisteredSharedPointerHolders)
{
    platform::registerSharedPointerKeyValueType<Record>();
    auto record = std::make_shared<Record>();
    record->values.insert("title", "Report");
    QVariant held = QVariant::fromValue(record);
    EXPECT_EQ(valueForKey(held, "title").toString(), QStringLiteral("Report"));
    EXPECT_EQ(valueForKeyPath(QVariantMap{{"doc", held}}, "doc.title").toString(), QStringLiteral("Report"));
    EXPECT_TRUE(setValueForKey(held, 3, "pages"));
    EXPECT_EQ(record->values.value("pages").toInt(), 3);
    EXPECT_FALSE(setValueForKey(held, 3, "readOnly"));
    EXPECT_FALSE(valueForKey(QVariant::fromValue(std::shared_ptr<Record>()), "title").isValid());
}

#include "KeyValueCodingTest.moc"
