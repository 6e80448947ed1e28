// The objects that cross the network: change sets, the peer's metadata and
// the TXT record of its service.

#include "WABHalvernModification.h"
#include "WABHalvernPeer.h"
#include "WABHalvernPeerConnectionDelegate.h"
#include "WABHalvernPeerMetadata.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

WABHalvernModification sampleModification()
{
    WABHalvernModification m(QStringLiteral("change-1"), QStringLiteral("client"));
    m.setModificationDestinatorId(QStringLiteral("owner"));
    m.setInsertedEvents({QStringLiteral("BEGIN:VEVENT\r\nUID:a\r\nEND:VEVENT\r\n")});
    m.setModifiedEvents({QStringLiteral("BEGIN:VEVENT\r\nUID:b\r\nEND:VEVENT\r\n")});
    m.setDeletedEvents({QStringLiteral("c"), QStringLiteral("d")});
    m.setConfirmedModificationIds({QStringLiteral("change-0")});
    return m;
}

// An archive as the schema writes it, with one key changed.
QByteArray archiveWith(const QString &key, const QCborValue &value)
{
    QCborMap top = QCborValue::fromCbor(sampleModification().archivedData()).toMap();
    QCborMap fields = top.value(QStringLiteral("fields")).toMap();
    fields.insert(key, value);
    top.insert(QStringLiteral("fields"), fields);
    return top.toCborValue().toCbor();
}

} // namespace

TEST(HalvernWireTest, AChangeSetRoundTripsUnderItsArchiveKeys)
{
    const WABHalvernModification sent = sampleModification();
    const QVariantMap archive = sent.archive();
    for (const char *key : {"WABSHRecordModification_uniqueId", "WABSHRecordModification_modificationDate",
             "WABSHRecordModification_modificationOriginatorId", "WABSHRecordModification_modificationDestinatorId",
             "WABSHRecordModification_insertedEvents", "WABSHRecordModification_modifiedEvents",
             "WABSHRecordModification_deletedEvents"})
        EXPECT_TRUE(archive.contains(QLatin1String(key))) << key;

    QString error;
    const auto received = WABHalvernModification::fromArchivedData(sent.archivedData(), &error);
    ASSERT_TRUE(received) << error.toStdString();
    EXPECT_EQ(received->uniqueId(), sent.uniqueId());
    EXPECT_EQ(received->modificationOriginatorId(), QStringLiteral("client"));
    EXPECT_EQ(received->modificationDestinatorId(), QStringLiteral("owner"));
    EXPECT_EQ(received->insertedEvents(), sent.insertedEvents());
    EXPECT_EQ(received->modifiedEvents(), sent.modifiedEvents());
    EXPECT_EQ(received->deletedEvents(), sent.deletedEvents());
    EXPECT_EQ(received->confirmedModificationIds(), QStringList{QStringLiteral("change-0")});
    EXPECT_EQ(received->modificationDate().toMSecsSinceEpoch(), sent.modificationDate().toMSecsSinceEpoch());

    // Equal by id alone.
    WABHalvernModification other(QStringLiteral("change-1"));
    EXPECT_EQ(other, sent);
    EXPECT_NE(WABHalvernModification(), sent);
}

// The log names a change set by class, address (upper-case hex, at least
// eight digits), ids and date.
TEST(HalvernWireTest, AChangeSetDescribesItselfForTheLog)
{
    const WABHalvernModification m = sampleModification();
    const QRegularExpression form(QStringLiteral(
        "^<WABHalvernModification:0x[0-9A-F]{8,}> uniqueId\\(change-1\\), Date\\([^)]+\\), sender\\(client\\), recipient\\(owner\\)$"));
    EXPECT_TRUE(form.match(m.description()).hasMatch()) << m.description().toStdString();
}

TEST(HalvernWireTest, ChangeSetArchivesOutsideTheAllowListDoNotDecode)
{
    const QString longText(WABHalvernModification::maximumEventTextSize + 1, QLatin1Char('x'));
    QCborArray tooMany;
    for (qsizetype i = 0; i <= WABHalvernModification::maximumEventCount; ++i)
        tooMany.append(QStringLiteral("id"));
    const struct
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"not CBOR", QByteArrayLiteral("\xff\x00garbage")},
        {"an unknown field", archiveWith(QStringLiteral("WABSHRecordModification_script"), QStringLiteral("rm -rf"))},
        {"a field of another kind", archiveWith(QStringLiteral("WABSHRecordModification_deletedEvents"), 12)},
        {"an empty unique id", archiveWith(QStringLiteral("WABSHRecordModification_uniqueId"), QString())},
        {"an oversized event text", archiveWith(QStringLiteral("WABSHRecordModification_insertedEvents"), QCborArray{longText})},
        {"too many events", archiveWith(QStringLiteral("WABSHRecordModification_deletedEvents"), tooMany)},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(WABHalvernModification::fromArchivedData(c.data, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(HalvernWireTest, MetadataTravelsWithoutPasswordStatusOrLevel)
{
    WABHalvernPeerMetadata local;
    local.setUniqueId(QStringLiteral("peer-1"));
    local.setPortNumber(6303);
    local.setRemotePeerServiceName(QStringLiteral("Ann's Events"));
    local.setSharingStatus(3);
    local.setRemoteEventManagerIsEditable(true);
    local.setPassword(QStringLiteral("s3cret"));
    local.setStatus(WDOPKPeerMetadata::Answered);
    local.setAuthenticationLevel(2);

    // Through the frame schema, as a call carries it.
    WABHalvernPeer peer(QStringLiteral("schema"));
    WDOPKMessageSchema schema = peer.peerProtocol();
    schema.setMetadataRules(local.archiveRules());
    const QByteArray frame = schema.encode(WABHalvernMessageType::asksForPeerRemoteIcsData, {{QStringLiteral("metadata"), local.archive()}});
    EXPECT_FALSE(frame.contains("s3cret"));
    const auto message = schema.decode(frame);
    ASSERT_TRUE(message);
    WABHalvernPeerMetadata received;
    received.unarchive(message->fields.value(QStringLiteral("metadata")).toMap());
    EXPECT_EQ(received.uniqueId(), QStringLiteral("peer-1"));
    EXPECT_EQ(received.portNumber(), 6303);
    EXPECT_EQ(received.remotePeerServiceName(), QStringLiteral("Ann's Events"));
    EXPECT_EQ(received.sharingStatus(), 3);
    EXPECT_TRUE(received.remoteEventManagerIsEditable());
    EXPECT_FALSE(received.shouldBeAutomaticallyUpdated());
    EXPECT_TRUE(received.password().isEmpty());
    EXPECT_EQ(received.status(), 0);
    EXPECT_EQ(received.authenticationLevel(), 0);

    // A metadata field the schema does not list ends the frame.
    QVariantMap tampered = local.archive();
    tampered.insert(QStringLiteral("WDOPKPeerMetadata_password"), QStringLiteral("x"));
    QCborMap top = QCborValue::fromCbor(frame).toMap();
    QCborMap fields = top.value(QStringLiteral("fields")).toMap();
    QCborMap metadata = fields.value(QStringLiteral("metadata")).toMap();
    metadata.insert(QStringLiteral("WDOPKPeerMetadata_password"), QStringLiteral("x"));
    fields.insert(QStringLiteral("metadata"), metadata);
    top.insert(QStringLiteral("fields"), fields);
    EXPECT_FALSE(schema.decode(top.toCborValue().toCbor()));
}

TEST(HalvernWireTest, TxtRecordOfAServiceEndsAtTheFirstMissingValue)
{
    struct Case
    {
        const char *name;
        QString serviceName;
        QString uniqueId;
        qint64 status;
        QString password;
        QStringList keys;
        QMap<QString, QByteArray> values;
    };
    const QStringList all{QStringLiteral("remotePeerServiceName"), QStringLiteral("protocolVersion"), QStringLiteral("uniqueId"),
        QStringLiteral("shouldBeAutomaticallyUpdated"), QStringLiteral("sharingStatus"), QStringLiteral("remoteEventManagerIsEditable"),
        QStringLiteral("password")};
    const QList<Case> cases{
        {"no service name", QString(), QStringLiteral("id"), 3, QString(), {}, {}},
        {"no unique id", QStringLiteral("Ann"), QString(), 3, QString(), all.mid(0, 2), {{QStringLiteral("protocolVersion"), "1"}}},
        {"sharing and browsing, a password", QStringLiteral("Ann"), QStringLiteral("id"), 3, QStringLiteral("pw"), all,
            {{QStringLiteral("sharingStatus"), "3"}, {QStringLiteral("password"), "1"}, {QStringLiteral("uniqueId"), "id"}}},
        {"sharing only, no password", QStringLiteral("Ann"), QStringLiteral("id"), 2, QString(), all,
            {{QStringLiteral("sharingStatus"), "2"}, {QStringLiteral("password"), "0"}, {QStringLiteral("shouldBeAutomaticallyUpdated"), "0"}}},
    };
    for (const Case &c : cases) {
        WABHalvernPeerMetadata metadata;
        metadata.setUniqueId(c.uniqueId);
        metadata.setRemotePeerServiceName(c.serviceName);
        metadata.setSharingStatus(c.status);
        metadata.setPassword(c.password);
        const platform::dnssd::TxtRecord record = metadata.serviceTXTRecordData();
        QStringList keys = record.keys();
        QStringList expected = c.keys;
        keys.sort();
        expected.sort();
        EXPECT_EQ(keys, expected) << c.name;
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            EXPECT_EQ(record.value(it.key()), it.value()) << c.name << " " << qPrintable(it.key());
    }
}

TEST(HalvernWireTest, TheRequestFilterGuardsTheCalendarAndAddressedChangeSets)
{
    auto local = std::make_shared<WABHalvernPeerMetadata>();
    local->setUniqueId(QStringLiteral("owner"));
    WABHalvernPeerConnectionDelegate gate(local, nullptr);
    const auto sender = [](int level) {
        auto m = std::make_shared<WABHalvernPeerMetadata>();
        m->setAuthenticationLevel(level);
        return m;
    };
    const auto changeSet = [](const QString &destinator) {
        WABHalvernModification m;
        m.setModificationDestinatorId(destinator);
        return WDOPKMessage{WABHalvernMessageType::didModify, 0, {{QStringLiteral("modification"), m.archivedData()}}};
    };
    using D = WDOPKPeerConnectionDelegate;
    const struct
    {
        const char *name;
        WDOPKMessage call;
        int level;
        int verdict;
    } cases[] = {
        {"calendar asked at level 2", {WABHalvernMessageType::asksForPeerRemoteIcsData, 0, {}}, 2, D::Allowed},
        {"calendar asked at level 1", {WABHalvernMessageType::asksForPeerRemoteIcsData, 0, {}}, 1, D::NeedsAuthentication},
        {"calendar answered at level 0", {WABHalvernMessageType::respondsRemoteIcsData, 0, {}}, 0, D::Allowed},
        {"change set to us at level 1", changeSet(QStringLiteral("owner")), 1, D::Rejected},
        {"change set to us at level 2", changeSet(QStringLiteral("owner")), 2, D::Allowed},
        {"published change set at level 0", changeSet(QString()), 0, D::Allowed},
        {"undecodable change set", {WABHalvernMessageType::didModify, 0, {{QStringLiteral("modification"), QByteArray("junk")}}}, 0, D::Allowed},
        {"an unused call at level 1", {WABHalvernMessageType::willModifyRecordUids, 0, {}}, 1, D::NotClassified},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gate.validateInvocation(c.call, sender(c.level)), c.verdict) << c.name;
}
