#pragma once

// Two running copies in one process: an owner that shares its own event
// store and a client that browses it, each with its controller and peer on
// a loopback address of its own (127.0.0.2 and 127.0.0.3) and a free port.

#include "WABHalvernController.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernModel.h"
#include "WABHalvernPeer.h"

#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKIcalPointers.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteEventManager.h"
#include "WFKNode.h"

#include "platform/foundation/UserDefaults.h"

#include <libical/ical.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

constexpr int kSharingWaitMs = 15000;

inline quint16 freeSharingPort(const QString &address)
{
    QTcpServer probe;
    return probe.listen(QHostAddress(address), 0) ? probe.serverPort() : 0;
}

inline platform::UserDefaults &testDefaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Inserts an event made from VEVENT property lines into a store's primary
// store (not saved).
inline WBRKEvent *insertEvent(WBRKEventManager &store, const QString &lines)
{
    QByteArray text = ("BEGIN:VEVENT\n" + lines + "\nEND:VEVENT\n").toUtf8();
    text.replace("\n", "\r\n");
    WBRKIcalComponentPtr component(icalparser_parse_string(text.constData()));
    if (!component)
        return nullptr;
    auto *event = store.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    store.managedObjectContext()->assignObjectToPersistentStore(event, store.primaryStore());
    WBRKElementIcal::read(*event, component.get(), store.primaryStore());
    return event;
}

struct SharingCopy
{
    QString address;
    quint16 port;
    std::unique_ptr<WABHalvernController> controller;

    SharingCopy(const QString &address, const QString &id)
        : address(address)
        , port(freeSharingPort(address))
        , controller(std::make_unique<WABHalvernController>(id))
    {
        WABHalvernPeer *peer = controller->sharingPeer();
        peer->setBindAddress(QHostAddress(address));
        peer->setPeerPortNumber(port);
        peer->setPingInterval(0);
        // Cases follow one another from one address: a wrong proof of one
        // must not keep the next one out for a second.
        WDOPKPeer::ConnectionLimits limits = peer->connectionLimits();
        limits.firstBackoffMs = 0;
        peer->setConnectionLimits(limits);
    }
    WABHalvernPeer *peer() const { return controller->sharingPeer(); }
    QString id() const { return peer()->uniqueId(); }
};

class SharingFixture : public ::testing::Test
{
public:
    WBRKEventManager ownerStore; // the owner's own events, in memory
    std::unique_ptr<SharingCopy> owner;
    std::unique_ptr<SharingCopy> client;

    void SetUp() override
    {
        auto &d = testDefaults();
        d.setBool(false, WABHalvernDefaults::sharing.firstSharing);
        d.setBool(true, WABHalvernDefaults::sharing.allowEditing);
        d.setBool(false, WABHalvernDefaults::sharing.requirePassword);
        d.setInteger(0, WABHalvernDefaults::sharing.shareAllIndex);
        d.setInteger(0, WABHalvernDefaults::sharing.sharingStatusMask);
        d.setObject(QStringLiteral("Owner's Events"), WABHalvernDefaults::sharing.serverSharedName);
        owner = std::make_unique<SharingCopy>(QStringLiteral("127.0.0.2"), QStringLiteral("owner-") + QString::number(quintptr(this), 16));
        client = std::make_unique<SharingCopy>(QStringLiteral("127.0.0.3"), QStringLiteral("client-") + QString::number(quintptr(this), 16));
        owner->controller->observeLocalEventManager(&ownerStore);
    }

    void TearDown() override
    {
        client.reset();
        owner.reset();
    }

    // The owner shares (with the password, when one is given) and the
    // client browses and connects (with its password).
    ::testing::AssertionResult connect(const QString &ownerPassword = QString(), const QString &clientPassword = QString())
    {
        testDefaults().setBool(!ownerPassword.isEmpty(), WABHalvernDefaults::sharing.requirePassword);
        owner->controller->setSharingPassword(ownerPassword);
        owner->controller->startSharingServer();
        if (!owner->peer()->isStarted())
            return ::testing::AssertionFailure() << "the owner did not start";
        testDefaults().setBool(false, WABHalvernDefaults::sharing.requirePassword);
        client->controller->startSharingBrowser();
        if (!client->peer()->connectToPeerAtAddress(owner->address, owner->port, clientPassword))
            return ::testing::AssertionFailure() << "the connection was refused at once";
        if (!QTest::qWaitFor([&] { return ownerAtClient() && clientAtOwner(); }, kSharingWaitMs))
            return ::testing::AssertionFailure() << "the peers did not connect";
        return ::testing::AssertionSuccess();
    }

    WABHalvernPeerMetadataPtr ownerAtClient() const { return halvernMetadata(client->peer()->peerMetadatasForUniqueId(owner->id())); }
    WABHalvernPeerMetadataPtr clientAtOwner() const { return halvernMetadata(owner->peer()->peerMetadatasForUniqueId(client->id())); }

    // The client asks for the owner's calendar and waits for it.
    bool loadOwnerCalendar()
    {
        client->peer()->askPeerWithPeerMetadataForRemoteIcsData(ownerAtClient());
        return QTest::qWaitFor([&] { return clientCopy() && clientCopy()->isValid(); }, kSharingWaitMs);
    }

    WBRKRemoteEventManager *clientCopy() const
    {
        const WABHalvernPeerMetadataPtr record = ownerAtClient();
        return record && record->eventModel()->hasEventManager() ? record->eventModel()->eventManager() : nullptr;
    }
};
