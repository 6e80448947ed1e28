// Two copies exchanging shared events over loopback TLS: the calendar, edits
// sent to the owner, the owner's broadcasts, and the password rules.

#include "SharingFixture.h"

#include "WABSHCategoryController.h"
#include "WABSHIcs.h"

#include <QSignalSpy>

namespace {

const QString kMeetingWithAlarm = QStringLiteral(
    "UID:meeting\nSUMMARY:Team meeting\nDTSTART:20300506T090000Z\nDTEND:20300506T100000Z\n"
    "BEGIN:VALARM\nACTION:PROCEDURE\nATTACH:file:///bin/sh\nTRIGGER:-PT5M\nEND:VALARM");
const QString kSecret = QStringLiteral("UID:secret\nSUMMARY:Doctor\nDTSTART:20300507T090000Z\nDTEND:20300507T100000Z\nX-PRIVATE:1");

} // namespace

class HalvernExchangeTest : public SharingFixture
{
protected:
    void SetUp() override
    {
        SharingFixture::SetUp();
        ASSERT_TRUE(insertEvent(ownerStore, kMeetingWithAlarm));
        WBRKEvent *secret = insertEvent(ownerStore, kSecret);
        ASSERT_TRUE(secret);
        secret->setIsPrivate(1);
        ASSERT_TRUE(ownerStore.saveToArchive());
        owner->controller->exchange().sources().eventCategories = [] {
            return QList<WABHalvernExchange::Category>{{QStringLiteral("c1"), QStringLiteral("Work"), QStringLiteral("#FF0000")},
                {QStringLiteral("c2"), QString(), QString()}, {QStringLiteral("c3"), QString(), QStringLiteral("#00FF00")}};
        };
    }
};

TEST_F(HalvernExchangeTest, TheClientLoadsTheOwnersCalendarWithoutPrivateEventsAndWithDisplayAlarmsOnly)
{
    const QByteArray answer = owner->controller->exchange().sharedCalendarData();
    EXPECT_TRUE(answer.contains("ACTION:DISPLAY"));
    EXPECT_FALSE(answer.contains("PROCEDURE"));
    EXPECT_FALSE(answer.contains("file:///bin/sh"));
    EXPECT_FALSE(answer.contains("secret"));
    EXPECT_TRUE(answer.contains("X-CATEGORYID:c1<![Work]!>#FF0000"));
    EXPECT_TRUE(answer.contains("X-CATEGORYID:c3#00FF00"));
    EXPECT_FALSE(answer.contains("X-CATEGORYID:c2"));
    // Times written in UTC go out in UTC: a peer in another zone sees the
    // same instants.
    EXPECT_TRUE(answer.contains("DTSTART:20300506T090000Z")) << answer.toStdString();

    ASSERT_TRUE(connect());
    QSignalSpy loaded(client->controller.get(), &WABHalvernController::remoteEventsLoaded);
    ASSERT_TRUE(loadOwnerCalendar());
    WBRKRemoteEventManager *copy = clientCopy();
    ASSERT_NE(copy->findSourceEventWithUniqueId(QStringLiteral("meeting")), nullptr);
    EXPECT_EQ(copy->findSourceEventWithUniqueId(QStringLiteral("meeting"))->summary(), QStringLiteral("Team meeting"));
    // The copy writes the event back in UTC, as an edit sent to the owner.
    EXPECT_TRUE(copy->icsDataWithEvents({copy->findSourceEventWithUniqueId(QStringLiteral("meeting"))})
                    .contains("DTSTART:20300506T090000Z"))
        << copy->icsDataWithEvents({copy->findSourceEventWithUniqueId(QStringLiteral("meeting"))}).toStdString();
    EXPECT_EQ(copy->findSourceEventWithUniqueId(QStringLiteral("secret")), nullptr);
    EXPECT_EQ(loaded.size(), 1);
    const auto categories = ownerAtClient()->eventModel()->categoryController()->categories();
    // "No Category" first, then by name: the colour-only one has none.
    ASSERT_EQ(categories.size(), 3);
    EXPECT_TRUE(categories.first().isNoneCategory());
    EXPECT_EQ(categories.at(1).uniqueId(), QStringLiteral("c3"));
    EXPECT_EQ(categories.at(2).storedName(), QStringLiteral("Work"));

    // One load per connection: a second answer is ignored.
    EXPECT_FALSE(client->controller->exchange().loadReceivedCalendar(ownerAtClient(), answer));
    // The node of the sharing owner is the plug-in's top node.
    ASSERT_TRUE(client->controller->pluginEventNode());
    EXPECT_EQ(client->controller->pluginEventNode()->nodeData().toMap().value(QStringLiteral("UID")).toString(), owner->id());
    EXPECT_EQ(client->controller->pluginEventNode()->nodeData().toMap().value(QStringLiteral("Name")).toString(),
        QStringLiteral("Owner's Events"));
}

TEST_F(HalvernExchangeTest, AClientEditReachesTheOwnerAndTheBroadcastUpdatesTheCopyAndConfirmsIt)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerCalendar());
    WBRKEvent *mine = clientCopy()->findSourceEventWithUniqueId(QStringLiteral("meeting"));
    ASSERT_TRUE(mine);
    WABHalvernDocument document{mine, mine, false, QString()};
    WABHalvernExchange &exchange = client->controller->exchange();
    EXPECT_TRUE(exchange.shouldEditDocument(document));
    exchange.willEditDocument(document);
    EXPECT_EQ(exchange.editedEventIdToPeerMetadatasId().value(QStringLiteral("meeting")), owner->id());
    mine->setSummary(QStringLiteral("Team meeting, moved"));
    ASSERT_TRUE(exchange.saveDocument(document));
    EXPECT_EQ(client->peer()->pendingModifications().size(), 1);
    EXPECT_TRUE(client->peer()->hasConfirmationTimer());

    EXPECT_TRUE(QTest::qWaitFor([&] {
        WBRKEvent *theirs = ownerStore.findSourceEventWithUniqueId(QStringLiteral("meeting"));
        return theirs && theirs->summary() == QStringLiteral("Team meeting, moved");
    }, kSharingWaitMs));
    // The owner's broadcast names the change set it applied.
    EXPECT_TRUE(QTest::qWaitFor([&] { return client->peer()->pendingModifications().isEmpty(); }, kSharingWaitMs));
    QSignalSpy failed(client->controller.get(), &WABHalvernController::modificationsFailed);
    client->peer()->confirmModificationTimer(QDateTime::currentDateTimeUtc().addSecs(3600));
    // Nothing is reported within the wait.
    QTest::qWait(50);
    EXPECT_TRUE(failed.isEmpty());

    // A change set with an alarm that would open a file lands as a display alarm.
    WABHalvernModification inserted(QStringLiteral("insert-1"), client->id());
    inserted.setInsertedEvents({QStringLiteral("BEGIN:VEVENT\r\nUID:fromPeer\r\nSUMMARY:Lunch\r\nDTSTART:20300508T120000Z\r\n"
                                               "DTEND:20300508T130000Z\r\nBEGIN:VALARM\r\nACTION:PROCEDURE\r\n"
                                               "ATTACH:file:///usr/bin/xterm\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\nEND:VEVENT\r\n")});
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), inserted));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownerStore.findSourceEventWithUniqueId(QStringLiteral("fromPeer")); }, kSharingWaitMs));
    const QString stored = ownerStore.findSourceEventWithUniqueId(QStringLiteral("fromPeer"))->icsStringRepresentation();
    EXPECT_FALSE(stored.contains(QStringLiteral("PROCEDURE")));
    EXPECT_FALSE(stored.contains(QStringLiteral("xterm")));
    // The broadcast brings it to the client's copy too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clientCopy()->findSourceEventWithUniqueId(QStringLiteral("fromPeer")); }, kSharingWaitMs));

    // The owner deletes an event: the copy loses it.
    ownerStore.managedObjectContext()->deleteObject(ownerStore.findSourceEventWithUniqueId(QStringLiteral("meeting")));
    ASSERT_TRUE(ownerStore.saveToArchive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clientCopy()->findSourceEventWithUniqueId(QStringLiteral("meeting")); }, kSharingWaitMs));
}

TEST_F(HalvernExchangeTest, AnOwnerThatDoesNotAllowEditingRefusesAndTheEditIsReportedFailed)
{
    testDefaults().setBool(false, WABHalvernDefaults::sharing.allowEditing);
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerCalendar());
    WBRKEvent *mine = clientCopy()->findSourceEventWithUniqueId(QStringLiteral("meeting"));
    ASSERT_TRUE(mine);
    EXPECT_FALSE(client->controller->exchange().shouldEditDocument({mine, mine, false, QString()}));

    WABHalvernModification change(QStringLiteral("refused-1"), client->id());
    change.setModifiedEvents({QStringLiteral("BEGIN:VEVENT\r\nUID:meeting\r\nSUMMARY:Hijacked\r\nDTSTART:20300506T090000Z\r\n"
                                             "DTEND:20300506T100000Z\r\nEND:VEVENT\r\n")});
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), change));
    // Nothing comes of it within the wait: the refused change is never applied.
    QTest::qWait(500);
    EXPECT_EQ(ownerStore.findSourceEventWithUniqueId(QStringLiteral("meeting"))->summary(), QStringLiteral("Team meeting"));
    ASSERT_EQ(client->peer()->pendingModifications().size(), 1);

    QSignalSpy failed(client->controller.get(), &WABHalvernController::modificationsFailed);
    // Up to a minute old, even to the millisecond: not reported; older:
    // reported at every tick.
    const QDateTime sent = client->peer()->pendingModifications().first().modificationDate();
    client->peer()->confirmModificationTimer(sent.addSecs(30));
    client->peer()->confirmModificationTimer(sent.addSecs(60));
    client->peer()->confirmModificationTimer(sent.addMSecs(60001));
    client->peer()->confirmModificationTimer(sent.addSecs(101));
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed.size() >= 2; }, kSharingWaitMs));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(failed.size(), 2);
    EXPECT_EQ(failed.first().first().toStringList(), QStringList{QStringLiteral("refused-1")});

    // A change set for an owner that is not connected is refused at once.
    auto stranger = std::make_shared<WABHalvernPeerMetadata>();
    EXPECT_FALSE(client->peer()->modifyPeerWithPeerMetadatas(stranger, WABHalvernModification()));
    EXPECT_EQ(client->peer()->pendingModifications().size(), 1);

    // Stopping the peer stops the tick but keeps what is still unconfirmed;
    // the first change set sent after the restart starts a new tick.
    client->peer()->stopPeer();
    EXPECT_FALSE(client->peer()->hasConfirmationTimer());
    EXPECT_EQ(client->peer()->pendingModifications().size(), 1);
    ASSERT_TRUE(connect());
    EXPECT_FALSE(client->peer()->hasConfirmationTimer());
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), WABHalvernModification(QStringLiteral("refused-2"), client->id())));
    EXPECT_TRUE(client->peer()->hasConfirmationTimer());
    EXPECT_EQ(client->peer()->pendingModifications().size(), 2);
}

TEST(HalvernAuthenticationTest, OnlyAPeerWithTheOwnersPasswordReadsOrChangesItsEvents)
{
    struct Case
    {
        const char *name;
        QString ownerPassword;
        QString clientPassword;
        bool reads;
    };
    const QList<Case> cases{
        {"no passwords", QString(), QString(), true},
        {"the owner's password, right", QStringLiteral("s3cret"), QStringLiteral("s3cret"), true},
        {"the owner's password, wrong", QStringLiteral("s3cret"), QStringLiteral("guess"), false},
        {"the owner's password, absent", QStringLiteral("s3cret"), QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        struct Fixture : SharingFixture
        {
            void TestBody() override {}
        } f;
        f.SetUp();
        ASSERT_TRUE(insertEvent(f.ownerStore, kMeetingWithAlarm));
        ASSERT_TRUE(f.ownerStore.saveToArchive());
        QSignalSpy asked(f.client->controller.get(), &WABHalvernController::passwordRequested);
        ASSERT_TRUE(f.connect(c.ownerPassword, c.clientPassword));
        EXPECT_EQ(f.clientAtOwner()->authenticationLevel(), c.reads ? 2 : 1);

        f.client->peer()->askPeerWithPeerMetadataForRemoteIcsData(f.ownerAtClient());
        if (c.reads) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return f.clientCopy() && f.clientCopy()->isValid(); }, kSharingWaitMs));
            EXPECT_TRUE(asked.isEmpty());
        } else {
            // Refused with the notice: the client's user is asked; the owner keeps the connection.
            EXPECT_TRUE(QTest::qWaitFor([&] { return asked.size() == 1; }, kSharingWaitMs));
            EXPECT_FALSE(f.clientCopy() && f.clientCopy()->isValid());
            EXPECT_TRUE(f.clientAtOwner());
            EXPECT_TRUE(asked.first().at(1).toString().contains(QStringLiteral("requires a password")));
        }

        // A change set addressed to the owner is applied only at level 2.
        WABHalvernModification change(QStringLiteral("auth-") + QString::fromLatin1(c.name), f.client->id());
        change.setInsertedEvents({QStringLiteral("BEGIN:VEVENT\r\nUID:added\r\nSUMMARY:Added\r\nDTSTART:20300509T090000Z\r\n"
                                                 "DTEND:20300509T100000Z\r\nEND:VEVENT\r\n")});
        ASSERT_TRUE(f.client->peer()->modifyPeerWithPeerMetadatas(f.ownerAtClient(), change));
        if (c.reads) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return f.ownerStore.findSourceEventWithUniqueId(QStringLiteral("added")); }, kSharingWaitMs));
        } else {
            // Nothing comes of it within the wait: the refused change is never applied.
            QTest::qWait(500);
            EXPECT_EQ(f.ownerStore.findSourceEventWithUniqueId(QStringLiteral("added")), nullptr);
            EXPECT_TRUE(f.clientAtOwner()) << "the sender stays connected";
        }
        f.TearDown();
    }
}

TEST_F(HalvernExchangeTest, UndecodableChangeSetsAreDroppedAndPrivateEventsLeaveTheCopies)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(loadOwnerCalendar());
    // Junk where a change set belongs: dropped, the connection stays.
    client->peer()->sendRemoteCall(ownerAtClient(), WABHalvernMessageType::didModify,
        {{QStringLiteral("metadata"), client->peer()->peerMetadata()->archive()},
            {QStringLiteral("modification"), QByteArrayLiteral("\xa1\x64type\x00not a change set")}});
    WABHalvernModification after(QStringLiteral("after-junk"), client->id());
    after.setInsertedEvents({QStringLiteral("BEGIN:VEVENT\r\nUID:afterJunk\r\nSUMMARY:Still here\r\nDTSTART:20300510T090000Z\r\n"
                                            "DTEND:20300510T100000Z\r\nEND:VEVENT\r\n")});
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), after));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownerStore.findSourceEventWithUniqueId(QStringLiteral("afterJunk")); }, kSharingWaitMs));
    EXPECT_TRUE(clientAtOwner());

    // An event made private is taken out of the peers' copies at the next save.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientCopy()->findSourceEventWithUniqueId(QStringLiteral("afterJunk")); }, kSharingWaitMs));
    ownerStore.findSourceEventWithUniqueId(QStringLiteral("meeting"))->setIsPrivate(1);
    ASSERT_TRUE(ownerStore.saveToArchive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clientCopy()->findSourceEventWithUniqueId(QStringLiteral("meeting")); }, kSharingWaitMs));

    // A peer that stops answering: its copy and its edits go.
    WBRKEvent *theirs = clientCopy()->findSourceEventWithUniqueId(QStringLiteral("afterJunk"));
    ASSERT_TRUE(theirs);
    client->controller->exchange().willEditDocument({theirs, theirs, false, QString()});
    ASSERT_FALSE(client->controller->exchange().editedEventIdToPeerMetadatasId().isEmpty());
    const WABHalvernPeerMetadataPtr record = ownerAtClient();
    client->controller->peerDidLostPeerConnectionWithPeerMetadatas(client->peer(), record);
    EXPECT_FALSE(record->eventModel()->hasEventManager());
    EXPECT_TRUE(client->controller->exchange().editedEventIdToPeerMetadatasId().isEmpty());
    EXPECT_FALSE(record->pluginEventNode()->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
}

// A calendar that does not load leaves the owner's copy invalid and
// read-only; its node stops spinning all the same.
TEST_F(HalvernExchangeTest, ACalendarThatDoesNotLoadStopsTheNodesProgress)
{
    ASSERT_TRUE(connect());
    const WABHalvernPeerMetadataPtr theOwner = ownerAtClient();
    ASSERT_TRUE(theOwner);
    if (QVariantMap *data = theOwner->pluginEventNode()->mutableDataMap())
        data->insert(QStringLiteral("ProgressIndicator"), true);
    QSignalSpy loaded(client->controller.get(), &WABHalvernController::remoteEventsLoaded);
    client->controller->peerWithPeerMetadatasDidSendRemoteIcsData(theOwner, QByteArray());
    EXPECT_FALSE(theOwner->eventModel()->eventManager()->isValid());
    EXPECT_FALSE(theOwner->pluginEventNode()->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
    EXPECT_TRUE(loaded.isEmpty()) << "nothing loaded";
}
