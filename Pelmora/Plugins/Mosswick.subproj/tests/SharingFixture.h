#pragma once

// Two running copies in one process: an owner that shares its own task
// store and a client that browses it, each with its controller and peer on
// a loopback address of its own (127.0.0.2 and 127.0.0.3) and a free port.

#include "WABMosswickController.h"
#include "WABMosswickDefaults.h"
#include "WABMosswickModel.h"
#include "WABMosswickPeer.h"

#include "WBRKElementIcal.h"
#include "WBRKIcalPointers.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteTodoManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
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

// Inserts a task made from VTODO property lines into a store's primary
// store (not saved).
inline WBRKTodo *insertTask(WBRKTodoManager &store, const QString &lines)
{
    QByteArray text = ("BEGIN:VTODO\n" + lines + "\nEND:VTODO\n").toUtf8();
    text.replace("\n", "\r\n");
    WBRKIcalComponentPtr component(icalparser_parse_string(text.constData()));
    if (!component)
        return nullptr;
    auto *task = store.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    store.managedObjectContext()->assignObjectToPersistentStore(task, store.primaryStore());
    WBRKElementIcal::read(*task, component.get(), store.primaryStore());
    return task;
}

inline QString taskText(const QString &lines)
{
    return QStringLiteral("BEGIN:VTODO\r\n") + QString(lines).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
        + QStringLiteral("\r\nEND:VTODO\r\n");
}

struct SharingCopy
{
    QString address;
    quint16 port;
    std::unique_ptr<WABMosswickController> controller;

    SharingCopy(const QString &address, const QString &id)
        : address(address)
        , port(freeSharingPort(address))
        , controller(std::make_unique<WABMosswickController>(id))
    {
        WABMosswickPeer *peer = controller->sharingPeer();
        peer->setBindAddress(QHostAddress(address));
        peer->setPeerPortNumber(port);
        peer->setPingInterval(0);
    }
    WABMosswickPeer *peer() const { return controller->sharingPeer(); }
    QString id() const { return peer()->uniqueId(); }
};

class SharingFixture : public ::testing::Test
{
public:
    WBRKTodoManager ownerStore; // the owner's own tasks, in memory
    std::unique_ptr<SharingCopy> owner;
    std::unique_ptr<SharingCopy> client;

    void SetUp() override
    {
        auto &d = testDefaults();
        d.setBool(false, WABMosswickDefaults::sharing.firstSharing);
        d.setBool(true, WABMosswickDefaults::sharing.allowEditing);
        d.setBool(false, WABMosswickDefaults::sharing.requirePassword);
        d.setInteger(0, WABMosswickDefaults::sharing.shareAllIndex);
        d.setBool(false, WABMosswickDefaults::filterByCategory);
        d.setBool(false, WABMosswickDefaults::filterByPeriod);
        d.removeObjectForKey(WABMosswickDefaults::sharedTasksCategoryIds);
        d.removeObjectForKey(WABMosswickDefaults::sharedTaskPeriod);
        d.setInteger(0, WABMosswickDefaults::sharing.sharingStatusMask);
        d.setObject(QStringLiteral("Owner's Tasks"), WABMosswickDefaults::sharing.serverSharedName);
        owner = std::make_unique<SharingCopy>(QStringLiteral("127.0.0.2"), QStringLiteral("owner-") + QString::number(quintptr(this), 16));
        client = std::make_unique<SharingCopy>(QStringLiteral("127.0.0.3"), QStringLiteral("client-") + QString::number(quintptr(this), 16));
        owner->controller->observeLocalTodoManager(&ownerStore);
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
        testDefaults().setBool(!ownerPassword.isEmpty(), WABMosswickDefaults::sharing.requirePassword);
        owner->controller->setSharingPassword(ownerPassword);
        owner->controller->startSharingServer();
        if (!owner->peer()->isStarted())
            return ::testing::AssertionFailure() << "the owner did not start";
        testDefaults().setBool(false, WABMosswickDefaults::sharing.requirePassword);
        client->controller->startSharingBrowser();
        if (!client->peer()->connectToPeerAtAddress(owner->address, owner->port, clientPassword))
            return ::testing::AssertionFailure() << "the connection was refused at once";
        if (!QTest::qWaitFor([&] { return ownerAtClient() && clientAtOwner(); }, kSharingWaitMs))
            return ::testing::AssertionFailure() << "the peers did not connect";
        // The owner's sharing status comes with its metadata, maybe later.
        if (!QTest::qWaitFor([&] { return client->controller->pluginTaskNode() != nullptr; }, kSharingWaitMs))
            return ::testing::AssertionFailure() << "the owner's node did not show";
        return ::testing::AssertionSuccess();
    }

    WABMosswickPeerMetadataPtr ownerAtClient() const { return mosswickMetadata(client->peer()->peerMetadatasForUniqueId(owner->id())); }
    WABMosswickPeerMetadataPtr clientAtOwner() const { return mosswickMetadata(owner->peer()->peerMetadatasForUniqueId(client->id())); }

    // The client selects the owner's node and waits for its tasks.
    bool loadOwnerTasks()
    {
        if (!client->controller->pluginTaskNode())
            return false;
        client->controller->pluginTaskNodeSelectionDidChange(client->controller->pluginTaskNode());
        return QTest::qWaitFor([&] { return clientCopy() && clientCopy()->isValid(); }, kSharingWaitMs);
    }

    WBRKRemoteTodoManager *clientCopy() const
    {
        const WABMosswickPeerMetadataPtr record = ownerAtClient();
        return record && record->taskModel()->hasTodoManager() ? record->remoteTodoManager() : nullptr;
    }
};
