#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;

namespace {

// A small tree: children are archived as a list, the parent as a back reference.
class TestNode : public Coding
{
public:
    QString name;
    qint64 count = 0;
    bool flag = false;
    double ratio = 0;
    QVariantList children;
    std::weak_ptr<Coding> parent;

    QString archiveClassName() const override { return QStringLiteral("TestNode"); }
    QStringList archiveSuperclassNames() const override { return {QStringLiteral("TestBase")}; }
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        coder.encodeObject(name, QStringLiteral("name"));
        coder.encodeInt(count, QStringLiteral("count"));
        coder.encodeBool(flag, QStringLiteral("$flag"));
        coder.encodeDouble(ratio, QStringLiteral("ratio"));
        coder.encodeObject(children, QStringLiteral("children"));
        coder.encodeCodingObject(parent.lock().get(), QStringLiteral("nodeParent"));
    }

    static std::shared_ptr<TestNode> of(const QVariant &value)
    {
        return std::dynamic_pointer_cast<TestNode>(value.value<CodingPtr>());
    }

    static std::atomic<int> decoded;
};

std::atomic<int> TestNode::decoded{0};

CodingPtr decodeTestNode(KeyedUnarchiver &coder)
{
    ++TestNode::decoded;
    auto node = std::make_shared<TestNode>();
    // Handed over first, so children that archive their parent get this node.
    coder.setDecodedObject(node);
    node->name = coder.decodeObject(QStringLiteral("name")).toString();
    node->count = coder.decodeInt(QStringLiteral("count"));
    node->flag = coder.decodeBool(QStringLiteral("$flag"));
    node->ratio = coder.decodeDouble(QStringLiteral("ratio"));
    node->children = coder.decodeObject(QStringLiteral("children")).toList();
    node->parent = coder.decodeCodingObject(QStringLiteral("nodeParent"));
    return node;
}

// Same fields, but its decoder does not hand itself over before its children.
class EagerNode : public TestNode
{
public:
    QString archiveClassName() const override { return QStringLiteral("EagerNode"); }
};

// Written in order, without keys, as objects sent to a peer are.
class Message : public Coding
{
public:
    QVariantList parts;
    QString archiveClassName() const override { return QStringLiteral("TestMessage"); }
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        coder.encodeObject(qint64(parts.size()));
        for (const QVariant &part : parts)
            coder.encodeObject(part);
    }
};

class KeyedArchive : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        KeyedUnarchiver::registerClass(QStringLiteral("TestNode"), decodeTestNode);
        KeyedUnarchiver::registerClass(QStringLiteral("EagerNode"), [](KeyedUnarchiver &coder) -> CodingPtr {
            auto node = std::make_shared<EagerNode>();
            node->children = coder.decodeObject(QStringLiteral("children")).toList();
            node->parent = coder.decodeCodingObject(QStringLiteral("nodeParent"));
            return node;
        });
        KeyedUnarchiver::registerClass(QStringLiteral("TestMessage"), [](KeyedUnarchiver &coder) -> CodingPtr {
            auto message = std::make_shared<Message>();
            const qint64 count = coder.decodeObject().toLongLong();
            for (qint64 i = 0; i < count && coder.isValid(); ++i)
                message->parts.append(coder.decodeObject());
            return message;
        });
    }

    static QVariantMap objectTable(const QByteArray &archive) { return PropertyList::read(archive).toMap(); }

    // A hand-made archive around the given object table and root UID.
    static QByteArray archiveOf(const QVariantList &objects, quint64 root = 1)
    {
        return PropertyList::write(QVariantMap{{QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
                                               {QStringLiteral("$version"), 100000},
                                               {QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), uid(root)}}},
                                               {QStringLiteral("$objects"), objects}},
                                   PlistFormat::Binary);
    }

    static QVariant uid(quint64 value) { return QVariant::fromValue(PlistUid{value}); }
    static QVariantMap classEntry(const QString &name)
    {
        return {{QStringLiteral("$classname"), name}, {QStringLiteral("$classes"), QStringList{name, QStringLiteral("NSObject")}}};
    }
};

} // namespace

TEST_F(KeyedArchive, NestedValuesRoundTripInBothFormats)
{
    const QVariantMap value{
        {QStringLiteral("text"), QStringLiteral("héllo")},
        {QStringLiteral("same text"), QStringLiteral("héllo")},
        {QStringLiteral("looks reserved"), QStringLiteral("$null")},
        {QStringLiteral("$class"), QStringLiteral("a key that looks reserved")},
        {QStringLiteral("int"), qint64(-42)},
        {QStringLiteral("real"), 2.5},
        {QStringLiteral("bool"), true},
        {QStringLiteral("data"), QByteArray("\x00\x01", 2)},
        {QStringLiteral("date"), QDateTime(QDate(1995, 3, 4), QTime(5, 6, 7, 890), QTimeZone::utc())},
        {QStringLiteral("list"), QVariantList{1, QVariant(), QVariantList{QStringLiteral("deep")}, QVariantMap{}}},
        {QStringLiteral("map"), QVariantMap{{QStringLiteral("inner"), QVariantMap{{QStringLiteral("x"), 1}}}}},
    };
    for (PlistFormat format : {PlistFormat::Xml, PlistFormat::Binary}) {
        QString error;
        const QByteArray data = KeyedArchiver::archivedDataWithRootObject(QVariant(value), format, &error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        const QVariant back = KeyedUnarchiver::unarchiveObjectWithData(data, {}, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(back, QVariant(value));
    }
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(QStringLiteral("s")), {}),
              QVariant(QStringLiteral("s")));
}

TEST_F(KeyedArchive, WritesTheStandardLayout)
{
    auto node = std::make_shared<TestNode>();
    node->name = QStringLiteral("root");
    node->children = {QStringLiteral("a")};
    const QVariantMap archive = objectTable(KeyedArchiver::archivedDataWithRootObject(node.get()));
    EXPECT_EQ(archive.value(QStringLiteral("$archiver")), QVariant(QStringLiteral("NSKeyedArchiver")));
    EXPECT_EQ(archive.value(QStringLiteral("$version")).toLongLong(), 100000);
    const QVariantList objects = archive.value(QStringLiteral("$objects")).toList();
    ASSERT_FALSE(objects.isEmpty());
    EXPECT_EQ(objects.first(), QVariant(QStringLiteral("$null")));
    const quint64 root = archive.value(QStringLiteral("$top")).toMap().value(QStringLiteral("root")).value<PlistUid>().value;
    ASSERT_LT(root, quint64(objects.size()));
    const QVariantMap entry = objects.at(qsizetype(root)).toMap();
    EXPECT_EQ(entry.value(QStringLiteral("count")).toLongLong(), 0);
    EXPECT_TRUE(entry.contains(QStringLiteral("$$flag")));
    const QVariantMap cls = objects.at(qsizetype(entry.value(QStringLiteral("$class")).value<PlistUid>().value)).toMap();
    EXPECT_EQ(cls.value(QStringLiteral("$classname")), QVariant(QStringLiteral("TestNode")));
    EXPECT_EQ(cls.value(QStringLiteral("$classes")).toStringList(),
              (QStringList{QStringLiteral("TestNode"), QStringLiteral("TestBase"), QStringLiteral("NSObject")}));
    const QVariantMap children = objects.at(qsizetype(entry.value(QStringLiteral("children")).value<PlistUid>().value)).toMap();
    ASSERT_EQ(children.value(QStringLiteral("NS.objects")).toList().size(), 1);
    const QVariantMap arrayClass = objects.at(qsizetype(children.value(QStringLiteral("$class")).value<PlistUid>().value)).toMap();
    EXPECT_EQ(arrayClass.value(QStringLiteral("$classname")), QVariant(QStringLiteral("NSArray")));
}

TEST_F(KeyedArchive, BackReferencesAndSharedObjectsKeepTheirIdentity)
{
    auto root = std::make_shared<TestNode>();
    root->name = QStringLiteral("root");
    root->count = 1LL << 40;
    root->flag = true;
    root->ratio = 0.25;
    auto child = std::make_shared<TestNode>();
    child->name = QStringLiteral("child");
    child->parent = root;
    // The same child twice: one object in the archive, one object decoded.
    root->children = {QVariant::fromValue(CodingPtr(child)), QVariant::fromValue(CodingPtr(child))};

    QString error;
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(root.get(), PlistFormat::Binary, &error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    const QVariant back = KeyedUnarchiver::unarchiveObjectWithData(data, {QStringLiteral("TestNode")}, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    const auto decodedRoot = TestNode::of(back);
    ASSERT_TRUE(decodedRoot);
    EXPECT_EQ(decodedRoot->name, QStringLiteral("root"));
    EXPECT_EQ(decodedRoot->count, 1LL << 40);
    EXPECT_TRUE(decodedRoot->flag);
    EXPECT_EQ(decodedRoot->ratio, 0.25);
    EXPECT_TRUE(decodedRoot->parent.expired());
    ASSERT_EQ(decodedRoot->children.size(), 2);
    const auto first = TestNode::of(decodedRoot->children[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, TestNode::of(decodedRoot->children[1]));
    EXPECT_EQ(first->name, QStringLiteral("child"));
    EXPECT_EQ(first->parent.lock(), decodedRoot);
}

TEST_F(KeyedArchive, BackReferenceToAnObjectNotHandedOverIsAnError)
{
    auto root = std::make_shared<EagerNode>();
    auto child = std::make_shared<EagerNode>();
    child->parent = root;
    root->children = {QVariant::fromValue(CodingPtr(child))};
    QString error;
    const QVariant back = KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(root.get()),
                                                                   {QStringLiteral("EagerNode")}, &error);
    EXPECT_FALSE(back.isValid());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(KeyedArchive, RefusesClassesNotAllowedBeforeBuildingAnything)
{
    auto root = std::make_shared<TestNode>();
    auto child = std::make_shared<EagerNode>();
    root->children = {QVariant::fromValue(CodingPtr(child))};
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(root.get());

    const int before = TestNode::decoded;
    QString error;
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(data, {QStringLiteral("TestNode")}, &error).isValid());
    EXPECT_TRUE(error.contains(QStringLiteral("EagerNode"))) << error.toStdString();
    EXPECT_EQ(TestNode::decoded, before);

    error.clear();
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(data, {}, &error).isValid());
    EXPECT_FALSE(error.isEmpty());

    // Allowed, but nobody registered a decoder for it.
    const QByteArray unknown = archiveOf({QStringLiteral("$null"), QVariantMap{{QStringLiteral("$class"), uid(2)}},
                                          classEntry(QStringLiteral("Unregistered"))});
    error.clear();
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(unknown, {QStringLiteral("Unregistered")}, &error).isValid());
    EXPECT_FALSE(error.isEmpty());

    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(data, {QStringLiteral("TestNode"), QStringLiteral("EagerNode")})
                    .isValid());
}

TEST_F(KeyedArchive, SequentialValuesComeBackInOrder)
{
    Message message;
    message.parts = {QStringLiteral("first"), qint64(2), QVariant(), QVariantMap{{QStringLiteral("k"), 3.5}},
                     QVariant::fromValue(CodingPtr(std::make_shared<TestNode>()))};
    QString error;
    const QVariant back = KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(&message),
                                                                   {QStringLiteral("TestMessage"), QStringLiteral("TestNode")},
                                                                   &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const auto decoded = std::dynamic_pointer_cast<Message>(back.value<CodingPtr>());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->parts.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(decoded->parts[i], message.parts[i]) << i;
    EXPECT_TRUE(TestNode::of(decoded->parts[4]));

    // The top level takes values in order too.
    KeyedArchiver archiver;
    archiver.encodeObject(QStringLiteral("a"));
    archiver.encodeObject(qint64(1));
    KeyedUnarchiver unarchiver(archiver.finishEncoding(), {});
    EXPECT_EQ(unarchiver.decodeObject(), QVariant(QStringLiteral("a")));
    EXPECT_EQ(unarchiver.decodeObject().toLongLong(), 1);
    EXPECT_FALSE(unarchiver.decodeObject().isValid());
    EXPECT_TRUE(unarchiver.isValid());
}

TEST_F(KeyedArchive, ValuesThatCannotBeArchivedFailTheArchive)
{
    for (const QVariant &value : {QVariant(QUrl(QStringLiteral("https://example.org"))),
                                  QVariant(QVariantList{1, QVariant::fromValue(PlistUid{3})}),
                                  QVariant(QDateTime())}) {
        QString error;
        EXPECT_TRUE(KeyedArchiver::archivedDataWithRootObject(value, PlistFormat::Binary, &error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(KeyedArchive, MalformedArchivesAreErrors)
{
    const QVariant null = QStringLiteral("$null");
    const QVariant arrayClass = classEntry(QStringLiteral("NSArray"));
    const QVariant dictClass = classEntry(QStringLiteral("NSDictionary"));
    QVariantList deep{null, arrayClass};
    for (int i = 0; i < 600; ++i)
        deep.append(QVariantMap{{QStringLiteral("$class"), uid(1)}, {QStringLiteral("NS.objects"), QVariantList{uid(quint64(i + 3))}}});
    deep.append(QStringLiteral("leaf"));
    const struct {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"garbage", QByteArray("garbage")},
        {"not an archive", PropertyList::write(QVariantMap{{QStringLiteral("a"), 1}}, PlistFormat::Binary)},
        {"truncated", KeyedArchiver::archivedDataWithRootObject(QVariant(QVariantList{1, 2, 3})).chopped(20)},
        {"root out of range", archiveOf({null}, 7)},
        {"element out of range", archiveOf({null, QVariantMap{{QStringLiteral("$class"), uid(2)}, {QStringLiteral("NS.objects"), QVariantList{uid(99)}}}, arrayClass})},
        {"class out of range", archiveOf({null, QVariantMap{{QStringLiteral("$class"), uid(50)}}})},
        {"class is not a class", archiveOf({null, QVariantMap{{QStringLiteral("$class"), uid(1)}}})},
        {"object without class", archiveOf({null, QVariantMap{{QStringLiteral("x"), 1}}})},
        {"root is a uid", archiveOf({null, uid(1)})},
        {"array contains itself", archiveOf({null, QVariantMap{{QStringLiteral("$class"), uid(2)}, {QStringLiteral("NS.objects"), QVariantList{uid(1)}}}, arrayClass})},
        {"keys and objects differ", archiveOf({null, QVariantMap{{QStringLiteral("$class"), uid(2)}, {QStringLiteral("NS.keys"), QVariantList{uid(3)}}, {QStringLiteral("NS.objects"), QVariantList{}}}, dictClass, QStringLiteral("k")})},
        {"key is not a string", archiveOf({null, QVariantMap{{QStringLiteral("$class"), uid(2)}, {QStringLiteral("NS.keys"), QVariantList{uid(3)}}, {QStringLiteral("NS.objects"), QVariantList{uid(3)}}}, dictClass, 5})},
        {"array without objects", archiveOf({null, QVariantMap{{QStringLiteral("$class"), uid(2)}}, arrayClass})},
        {"too deep", archiveOf(deep, 2)},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(c.data, {QStringLiteral("TestNode")}, &error).isValid()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    // The same chain, short enough, is fine.
    QVariantList shallow{null, arrayClass};
    for (int i = 0; i < 100; ++i)
        shallow.append(QVariantMap{{QStringLiteral("$class"), uid(1)}, {QStringLiteral("NS.objects"), QVariantList{uid(quint64(i + 3))}}});
    shallow.append(QStringLiteral("leaf"));
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(archiveOf(shallow, 2), {}).isValid());
}

TEST_F(KeyedArchive, RandomlyDamagedArchivesNeverCrash)
{
    auto root = std::make_shared<TestNode>();
    root->name = QStringLiteral("root");
    root->children = {QVariantMap{{QStringLiteral("k"), QVariantList{1, 2.5, QByteArray("x")}}},
                      QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc())};
    for (PlistFormat format : {PlistFormat::Binary, PlistFormat::Xml}) {
        const QByteArray data = KeyedArchiver::archivedDataWithRootObject(root.get(), format);
        QRandomGenerator random(7);
        for (int i = 0; i < 2000; ++i) {
            QByteArray damaged = data;
            for (int k = 1 + int(random.bounded(4)); k > 0; --k)
                damaged[qsizetype(random.bounded(quint32(damaged.size())))] = char(random.bounded(256));
            QString error;
            const QVariant back = KeyedUnarchiver::unarchiveObjectWithData(damaged, {QStringLiteral("TestNode")}, &error);
            // A damaged root key may legitimately leave nil; an error never comes with a value.
            EXPECT_TRUE(error.isEmpty() || !back.isValid());
        }
    }
}

namespace {

// Encodes two children it makes on the spot and drops at once, the way a
// wrapper made only for archiving is: the second is likely to be allocated at
// the address the first one had.
class TemporaryChildren : public Coding
{
public:
    QString archiveClassName() const override { return QStringLiteral("TemporaryChildren"); }
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        for (int i = 0; i < 2; ++i) {
            auto child = std::make_shared<TestNode>();
            child->name = QStringLiteral("child %1").arg(i);
            coder.encodeCodingObject(child.get(), QStringLiteral("child%1").arg(i));
        }
    }
};

} // namespace

TEST_F(KeyedArchive, ShortLivedObjectsAreNotTakenForEachOther)
{
    KeyedUnarchiver::registerClass(QStringLiteral("TemporaryChildren"), [](KeyedUnarchiver &coder) -> CodingPtr {
        auto holder = std::make_shared<TestNode>();
        coder.setDecodedObject(holder);
        holder->children = {coder.decodeObject(QStringLiteral("child0")), coder.decodeObject(QStringLiteral("child1"))};
        return holder;
    });
    auto root = std::make_shared<TemporaryChildren>();
    const QByteArray data = KeyedArchiver::archivedDataWithRootObject(root.get());
    QString error;
    const auto decoded = TestNode::of(KeyedUnarchiver::unarchiveObjectWithData(
        data, {QStringLiteral("TemporaryChildren"), QStringLiteral("TestNode")}, &error));
    ASSERT_TRUE(decoded) << qPrintable(error);
    ASSERT_EQ(decoded->children.size(), 2);
    EXPECT_EQ(TestNode::of(decoded->children[0])->name, QStringLiteral("child 0"));
    EXPECT_EQ(TestNode::of(decoded->children[1])->name, QStringLiteral("child 1"));
}
