// Frames, the allow-listed schema, the travelling form of peer metadata.

#include "WDOPKConnection.h"
#include "WDOPKFrameCodec.h"
#include "WDOPKMessageSchema.h"
#include "WDOPKPeerMetadata.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QSslSocket>

#include <gtest/gtest.h>

namespace {

WDOPKMessageSchema schema()
{
    WDOPKMessageSchema s = WDOPKMessageSchema::peerProtocol();
    s.setMetadataRules(WDOPKPeerMetadata().archiveRules());
    return s;
}

QByteArray cbor(const QCborMap &map)
{
    return map.toCborValue().toCbor();
}

} // namespace

TEST(WDOPKFrames, FramesSplitAndJoinedAnyhowComeOutInOrder)
{
    WDOPKFrameWriter writer;
    QByteArray stream = writer.frame("one");
    stream += writer.frame(QByteArray());
    stream += writer.frame("three");
    WDOPKFrameReader reader;
    QList<WDOPKFrameReader::Frame> frames;
    for (char byte : stream)
        frames += reader.append(QByteArray(1, byte));
    ASSERT_FALSE(reader.hasError()) << qPrintable(reader.error());
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].payload, "one");
    EXPECT_EQ(frames[1].payload, "");
    EXPECT_EQ(frames[2].payload, "three");
    EXPECT_EQ(frames[2].sequence, 2u);
}

TEST(WDOPKFrames, ReplayedDroppedOrOversizedFramesAreRefusedForGood)
{
    struct Case
    {
        const char *name;
        std::function<QByteArray()> stream;
        int framesBeforeError;
    };
    const QList<Case> cases = {
        {"replayed frame",
            [] {
                WDOPKFrameWriter w;
                const QByteArray first = w.frame("a");
                const QByteArray second = w.frame("b");
                return first + second + first;
            },
            2},
        {"skipped number",
            [] {
                WDOPKFrameWriter w;
                const QByteArray first = w.frame("a");
                w.frame("lost");
                const QByteArray third = w.frame("c");
                return first + third;
            },
            1},
        {"oversized frame", [] { WDOPKFrameWriter w; return w.frame(QByteArray(65, 'x')); }, 0},
        {"length shorter than its header", [] { return QByteArray("\x00\x00\x00\x03xyz", 7); }, 0},
    };
    for (const Case &c : cases) {
        WDOPKFrameReader reader(64);
        const auto frames = reader.append(c.stream());
        EXPECT_EQ(frames.size(), c.framesBeforeError) << c.name;
        EXPECT_TRUE(reader.hasError()) << c.name;
        WDOPKFrameWriter fresh;
        EXPECT_TRUE(reader.append(fresh.frame("later")).isEmpty()) << c.name << ": nothing more after an error";
    }
}

TEST(WDOPKFrames, ALimitChangedBetweenTwoFramesAppliesFromTheNextOne)
{
    WDOPKFrameWriter writer;
    const QByteArray stream = writer.frame("small") + writer.frame(QByteArray(100, 'x'));
    WDOPKFrameReader reader(16);
    reader.feed(stream);
    const auto first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->payload, "small");
    reader.setMaximumPayloadSize(200);
    const auto second = reader.next();
    ASSERT_TRUE(second) << qPrintable(reader.error());
    EXPECT_EQ(second->payload.size(), 100);
    EXPECT_FALSE(reader.holdsPartialFrame());

    // Over the limit, the length alone ends it: the body is never waited for.
    WDOPKFrameReader strict(16);
    strict.feed(writer.frame(QByteArray(100, 'x')).left(4));
    EXPECT_FALSE(strict.next());
    EXPECT_TRUE(strict.hasError());
    WDOPKFrameReader partial(16);
    partial.feed(WDOPKFrameWriter().frame("abc").left(6));
    EXPECT_FALSE(partial.next());
    EXPECT_FALSE(partial.hasError());
    EXPECT_TRUE(partial.holdsPartialFrame());
}

TEST(WDOPKSchema, KnownMessagesRoundTrip)
{
    const WDOPKMessageSchema s = schema();
    WDOPKPeerMetadata metadata;
    metadata.setPortNumber(6303);
    metadata.setIpAddress(QStringLiteral("192.0.2.7"));
    const QByteArray payload = s.encode(WDOPKMessageType::disconnectFromPeer,
        {{QStringLiteral("metadata"), metadata.archive()}, {QStringLiteral("reason"), QStringLiteral("bye")},
            {QStringLiteral("notInTheSchema"), 1}});
    QString error;
    const auto message = s.decode(payload, &error);
    ASSERT_TRUE(message) << qPrintable(error);
    EXPECT_EQ(message->type, WDOPKMessageType::disconnectFromPeer);
    EXPECT_EQ(message->fields.value(QStringLiteral("reason")).toString(), QStringLiteral("bye"));
    EXPECT_FALSE(message->fields.contains(QStringLiteral("notInTheSchema")));
    const QVariantMap archived = message->fields.value(QStringLiteral("metadata")).toMap();
    EXPECT_EQ(archived.value(QStringLiteral("WDOPKPeerMetadata_uniqueId")).toString(), metadata.uniqueId());
    EXPECT_EQ(archived.value(QStringLiteral("WDOPKPeerMetadata_portNumber")).toInt(), 6303);
}

TEST(WDOPKSchema, PayloadsOutsideTheSchemaDoNotDecode)
{
    const WDOPKMessageSchema s = schema();
    const QCborMap goodMetadata{{QStringLiteral("WDOPKPeerMetadata_uniqueId"), QStringLiteral("x")},
        {QStringLiteral("WDOPKPeerMetadata_portNumber"), 1}};
    const auto message = [](const QString &type, const QCborMap &fields) {
        return QCborMap{{QStringLiteral("type"), type}, {QStringLiteral("fields"), fields}};
    };
    struct Case
    {
        const char *name;
        QByteArray payload;
    };
    QCborMap withMetadata = message(WDOPKMessageType::connectToPeer, {{QStringLiteral("metadata"), goodMetadata}});
    ASSERT_TRUE(s.decode(cbor(withMetadata))) << "the control case decodes";
    QCborMap metadataWithExtraKey = goodMetadata;
    metadataWithExtraKey.insert(QStringLiteral("WDOPKPeerMetadata_password"), QStringLiteral("secret"));
    QCborMap extraTopKey = message(WDOPKMessageType::ping, {{QStringLiteral("uniqueId"), QStringLiteral("x")}});
    extraTopKey.insert(QStringLiteral("class"), QStringLiteral("NSInvocation"));
    const QList<Case> cases = {
        {"not CBOR", QByteArray("\xff\xfe garbage", 10)},
        {"not a map", QCborValue(QStringLiteral("ping:")).toCbor()},
        {"unknown type", cbor(message(QStringLiteral("performSelector:"), {}))},
        {"unknown field", cbor(message(WDOPKMessageType::ping, {{QStringLiteral("uniqueId"), QStringLiteral("x")}, {QStringLiteral("extra"), 1}}))},
        {"missing field", cbor(message(WDOPKMessageType::ping, {}))},
        {"wrong kind", cbor(message(WDOPKMessageType::ping, {{QStringLiteral("uniqueId"), 42}}))},
        {"oversized id", cbor(message(WDOPKMessageType::ping, {{QStringLiteral("uniqueId"), QString(513, u'x')}}))},
        {"metadata key outside the allow-list", cbor(message(WDOPKMessageType::connectToPeer, {{QStringLiteral("metadata"), metadataWithExtraKey}}))},
        {"metadata that is a list", cbor(message(WDOPKMessageType::connectToPeer, {{QStringLiteral("metadata"), QCborArray{1, 2}}}))},
        {"extra top-level key", cbor(extraTopKey)},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(s.decode(c.payload, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(WDOPKPeerMetadataTest, OnlyTheArchivedFieldsTravel)
{
    WDOPKPeerMetadata sent;
    EXPECT_FALSE(sent.uniqueId().isEmpty());
    sent.setPortNumber(6301);
    sent.setIpAddress(QStringLiteral("192.0.2.1"));
    sent.setKeyToDecode(QByteArray("k"));
    sent.setPassword(QStringLiteral("secret"));
    sent.setStatus(WDOPKPeerMetadata::Answered);
    sent.setAuthenticationLevel(2);
    const QVariantMap archived = sent.archive();
    for (const QVariant &value : archived)
        EXPECT_NE(value.toString(), QStringLiteral("secret"));

    WDOPKPeerMetadata received;
    received.setPassword(QStringLiteral("stale"));
    received.setStatus(WDOPKPeerMetadata::Lost);
    received.unarchive(archived);
    EXPECT_EQ(received.uniqueId(), sent.uniqueId());
    EXPECT_EQ(received.portNumber(), 6301);
    EXPECT_EQ(received.ipAddress(), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(received.keyToDecode(), QByteArray("k"));
    EXPECT_TRUE(received.password().isEmpty());
    EXPECT_EQ(received.status(), 0);
    EXPECT_EQ(received.authenticationLevel(), 0);
    EXPECT_EQ(received.connection(), nullptr);
}

namespace {
class PluginMetadata : public WDOPKPeerMetadata
{
};
} // namespace

// The description names the object's own class and its address in upper-case
// hexadecimal, then where the peer listens, its id and its level.
TEST(WDOPKPeerMetadataTest, TheDescriptionNamesTheClassTheAddressTheIdAndTheLevel)
{
    WDOPKPeerMetadata base;
    PluginMetadata plugin;
    const struct
    {
        const char *name;
        WDOPKPeerMetadata *metadata;
        QString className;
    } cases[] = {
        {"the kit's metadata", &base, QStringLiteral("WDOPKPeerMetadata")},
        {"a plug-in's subclass", &plugin, QStringLiteral("(anonymous namespace)::PluginMetadata")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.metadata->setIpAddress(QStringLiteral("192.0.2.1"));
        c.metadata->setPortNumber(6303);
        c.metadata->setUniqueId(QStringLiteral("U - 02:00:00:0a:bc:de"));
        c.metadata->setAuthenticationLevel(2);
        const QString address = QString::number(quintptr(c.metadata), 16).toUpper().rightJustified(8, QLatin1Char('0'));
        EXPECT_EQ(c.metadata->description(),
            QStringLiteral("<%1:0x%2> :\n(192.0.2.1:6303) uniqueId:U - 02:00:00:0a:bc:de - authenticationLevel:2")
                .arg(c.className, address));
    }
}

// The map from a connection to the record that last took it: what the
// request filter asks to learn who sent a call. Taking a connection twice
// lists the record once; a later record takes the entry over, and the
// earlier one going leaves it; taking another connection closes the one held.
TEST(WDOPKPeerMetadataTest, AConnectionNamesTheRecordThatLastTookIt)
{
    const auto makeConnection = [] {
        return std::make_unique<WDOPKConnection>(new QSslSocket, WDOPKConnection::Role::Client, WDOPKConnection::Settings());
    };
    const std::unique_ptr<WDOPKConnection> first = makeConnection(), second = makeConnection();
    const auto countOf = [](const WDOPKPeerMetadataPtr &record) {
        return WDOPKPeerMetadata::allPeerMetadatasWithConnection().count(record);
    };

    WDOPKPeerMetadataPtr earlier = std::make_shared<WDOPKPeerMetadata>();
    earlier->setConnection(first.get());
    earlier->setConnection(first.get());
    EXPECT_EQ(WDOPKPeerMetadata::peerMetadatasForConnection(first.get()), earlier);
    EXPECT_EQ(countOf(earlier), 1);
    EXPECT_TRUE(first->isValid()) << "taken again, the same connection stays open";

    WDOPKPeerMetadataPtr later = std::make_shared<WDOPKPeerMetadata>();
    later->setConnection(first.get());
    EXPECT_EQ(WDOPKPeerMetadata::peerMetadatasForConnection(first.get()), later);
    EXPECT_EQ(countOf(earlier), 0);
    earlier.reset();
    EXPECT_EQ(WDOPKPeerMetadata::peerMetadatasForConnection(first.get()), later) << "the earlier record going leaves the entry";

    later->setConnection(second.get());
    EXPECT_FALSE(first->isValid()) << "the connection held before is closed";
    EXPECT_FALSE(WDOPKPeerMetadata::peerMetadatasForConnection(first.get()));
    EXPECT_EQ(WDOPKPeerMetadata::peerMetadatasForConnection(second.get()), later);
    later.reset();
    EXPECT_FALSE(WDOPKPeerMetadata::peerMetadatasForConnection(second.get())) << "a record that goes leaves the map";
    EXPECT_TRUE(second->isValid()) << "and does not close its connection";
}
