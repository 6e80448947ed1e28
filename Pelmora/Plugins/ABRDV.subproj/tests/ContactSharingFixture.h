#pragma once

// Two running copies in one process: an owner that shares its contact store
// and a client that browses it, each with its controller and peer on a
// loopback address of its own (127.0.0.2 and 127.0.0.3) and a free port.
// The owner's five contacts stand in two groups, "A" (Ann, Ben, Cid) and
// "B" (Dan, Eva); Ann and Dan have pictures. Only "A" is shared.

#include "WABRDVController.h"
#include "WABRDVDefaults.h"

#include "WCKAddressBook.h"
#include "WCKGroup.h"
#include "WCKPerson.h"
#include "WCKRemoteAddressBook.h"
#include "WFKNode.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/UserDefaults.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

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

struct ContactSharingCopy
{
    QString address;
    quint16 port;
    std::unique_ptr<WABRDVController> controller;

    ContactSharingCopy(const QString &address, const QString &id)
        : address(address)
        , port(freeSharingPort(address))
        , controller(std::make_unique<WABRDVController>(id))
    {
        WABRDVPeer *peer = controller->sharingPeer();
        peer->setBindAddress(QHostAddress(address));
        peer->setPeerPortNumber(port);
        peer->setPingInterval(0);
    }
    WABRDVPeer *peer() const { return controller->sharingPeer(); }
    QString id() const { return peer()->uniqueId(); }
};

class ContactSharingFixture : public ::testing::Test
{
public:
    QTemporaryDir dir;
    std::unique_ptr<platform::ABAddressBook> book;
    WCKAddressBook *store = nullptr; // installed as the shared store
    WCKPersonPtr ann, ben, cid, dan, eva;
    WCKGroupPtr groupA, groupB;
    std::unique_ptr<ContactSharingCopy> owner;
    std::unique_ptr<ContactSharingCopy> client;

    static QByteArray picture(char fill) { return QByteArray(64, fill); }

    WCKPersonPtr addPerson(const QString &first, const QString &last)
    {
        WCKPersonPtr made = WCKPerson::create();
        EXPECT_TRUE(store->addRecord(made));
        const auto person = std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(made->uniqueId()));
        EXPECT_TRUE(person && person->setValueForProperty(first, kABFirstNameProperty));
        EXPECT_TRUE(person && person->setValueForProperty(last, kABLastNameProperty));
        return person;
    }

    WCKGroupPtr addGroup(const QString &name)
    {
        auto made = std::make_shared<WCKGroup>();
        EXPECT_TRUE(store->addRecord(made));
        const auto group = std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(made->uniqueId()));
        EXPECT_TRUE(group && group->setValueForProperty(name, kABGroupNameProperty));
        return group;
    }

    void SetUp() override
    {
        WCKPerson::loadDefaultProperties();
        WCKGroup::loadDefaultProperties();
        ASSERT_TRUE(dir.isValid());
        book = std::make_unique<platform::ABAddressBook>(dir.filePath(QStringLiteral("AddressBook.sqlite")));
        // Group members and parents resolve in the shared store.
        auto made = std::make_unique<WCKCoreDataAddressBook>(book.get());
        store = made.get();
        WCKAddressBook::setSharedAddressBook(std::move(made));
        ann = addPerson(QStringLiteral("Ann"), QStringLiteral("Abel"));
        ben = addPerson(QStringLiteral("Ben"), QStringLiteral("Baker"));
        cid = addPerson(QStringLiteral("Cid"), QStringLiteral("Cole"));
        dan = addPerson(QStringLiteral("Dan"), QStringLiteral("Dorn"));
        eva = addPerson(QStringLiteral("Eva"), QStringLiteral("Ezra"));
        groupA = addGroup(QStringLiteral("A"));
        groupB = addGroup(QStringLiteral("B"));
        ASSERT_TRUE(ann && ben && cid && dan && eva && groupA && groupB);
        ASSERT_TRUE(store->save());
        ASSERT_TRUE(groupA->addMembers({ann, ben, cid}));
        ASSERT_TRUE(groupB->addMembers({dan, eva}));
        ASSERT_TRUE(ann->setImageData(picture('a')));
        ASSERT_TRUE(dan->setImageData(picture('d')));
        ASSERT_TRUE(store->save());

        auto &d = testDefaults();
        d.setBool(false, WABRDVDefaults::sharing.firstSharing);
        d.setBool(true, WABRDVDefaults::sharing.allowEditing);
        d.setBool(false, WABRDVDefaults::sharing.requirePassword);
        d.setInteger(1, WABRDVDefaults::sharing.shareAllIndex);
        d.setObject(QVariantList{groupA->uniqueId()}, WABRDVDefaults::sharedGroupIds);
        d.setInteger(0, WABRDVDefaults::sharing.sharingStatusMask);
        d.setObject(QStringLiteral("Owner's Contacts"), WABRDVDefaults::sharing.serverSharedName);
        owner = std::make_unique<ContactSharingCopy>(QStringLiteral("127.0.0.2"), QStringLiteral("owner-") + QString::number(quintptr(this), 16));
        client = std::make_unique<ContactSharingCopy>(QStringLiteral("127.0.0.3"), QStringLiteral("client-") + QString::number(quintptr(this), 16));
        owner->controller->observeAddressBook(store);
        owner->controller->exchange().sources().sharedCategories = [] {
            auto friends = std::make_shared<WABCategoryShared>(QStringLiteral("c1"), QStringLiteral("Friends"), Qt::red);
            return WABRDVCategoryController::Dictionary{{QStringLiteral("c1"), friends}};
        };
    }

    void TearDown() override
    {
        client.reset();
        owner.reset();
        WCKAddressBook::setSharedAddressBook(nullptr);
        store = nullptr;
        book.reset();
    }

    ::testing::AssertionResult connect()
    {
        owner->controller->startSharingServer();
        if (!owner->peer()->isStarted())
            return ::testing::AssertionFailure() << "the owner did not start";
        client->controller->startSharingBrowser();
        if (!client->peer()->connectToPeerAtAddress(owner->address, owner->port))
            return ::testing::AssertionFailure() << "the connection was refused at once";
        if (!QTest::qWaitFor([&] { return ownerAtClient() && clientAtOwner(); }, kSharingWaitMs))
            return ::testing::AssertionFailure() << "the peers did not connect";
        if (!QTest::qWaitFor([&] { return client->controller->pluginContactNode() != nullptr; }, kSharingWaitMs))
            return ::testing::AssertionFailure() << "the owner's node did not show";
        return ::testing::AssertionSuccess();
    }

    // Another copy over the same store, connected to the client; null when
    // it did not start. A sharing copy serves and the client connects to it;
    // a copy that only browses serves nothing until it connects, so it comes
    // to the client (whose peer runs since its own connection).
    std::unique_ptr<ContactSharingCopy> connectedCopy(const QString &address, const QString &name, bool shares)
    {
        auto copy = std::make_unique<ContactSharingCopy>(address, name + QString::number(quintptr(this), 16));
        copy->controller->observeAddressBook(store);
        if (shares) {
            copy->controller->startSharingServer();
            if (!copy->peer()->isStarted() || !client->peer()->connectToPeerAtAddress(copy->address, copy->port))
                return nullptr;
        } else {
            copy->controller->startSharingBrowser();
            if (copy->peer()->isStarted() || !client->peer()->isStarted()
                || !copy->peer()->connectToPeerAtAddress(client->address, client->port))
                return nullptr;
        }
        return copy;
    }

    // Waits until the client's node is the group node of that many sharers.
    bool waitForSharers(int count)
    {
        return QTest::qWaitFor([&] {
            const WFKNodePtr node = client->controller->pluginContactNode();
            return node && node->nodeData().toMap().value(QStringLiteral("Number")).toInt() == count;
        }, kSharingWaitMs);
    }

    WABRDVPeerMetadataPtr ownerAtClient() const { return rdvMetadata(client->peer()->peerMetadatasForUniqueId(owner->id())); }
    WABRDVPeerMetadataPtr clientAtOwner() const { return rdvMetadata(owner->peer()->peerMetadatasForUniqueId(client->id())); }

    // The client selects the owner's node and waits for its answer.
    bool loadOwnerContacts()
    {
        int answers = 0;
        const auto connection = QObject::connect(client->controller.get(), &WABRDVController::remoteAddressBookLoaded,
            [&answers](const WABRDVPeerMetadataPtr &) { ++answers; });
        client->controller->pluginNodeSelectionDidChange(client->controller->pluginContactNode());
        const bool answered = QTest::qWaitFor([&] { return answers > 0; }, kSharingWaitMs);
        QObject::disconnect(connection);
        return answered;
    }

    std::shared_ptr<WCKRemoteAddressBook> clientSnapshot() const
    {
        const WABRDVPeerMetadataPtr record = ownerAtClient();
        return record ? record->remoteAddressBook() : nullptr;
    }

    WCKRemotePersonPtr clientPerson(const WCKPersonPtr &person) const
    {
        const auto snapshot = clientSnapshot();
        return snapshot ? std::dynamic_pointer_cast<WCKRemotePerson>(snapshot->recordForUniqueId(person->uniqueId())) : nullptr;
    }

    // The client edits the first name of one of the owner's contacts and
    // saves it, which sends it to the owner; false when it was not sent.
    bool sendFirstNameEdit(const WCKPersonPtr &person, const QString &name)
    {
        const WCKRemotePersonPtr remote = clientPerson(person);
        if (!remote)
            return false;
        client->controller->willEditDocument(remote.get());
        const WCKRemotePersonPtr edited = remote->copy();
        edited->setAttachedRemoteAB(clientSnapshot());
        return edited->setValueForProperty(name, kABFirstNameProperty) && client->controller->saveDocument(*edited);
    }
};

template<class Record>
QStringList sortedIds(const QList<std::shared_ptr<Record>> &records)
{
    QStringList ids;
    for (const auto &r : records)
        ids << r->uniqueId();
    ids.sort();
    return ids;
}
