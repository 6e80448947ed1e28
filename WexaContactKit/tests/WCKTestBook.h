#pragma once

// A small seeded book on a file of its own, with the contact store over it
// installed as the shared store: five people (Alice is "me"), groups
// "Everyone" (holding "Friends") and "Work", and a smart group of the people
// whose last name starts with "mar" in any case.

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKGroup.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace wcktest {

using namespace platform;

inline QVariant multi(std::initializer_list<std::pair<QString, QVariant>> entries, int primaryIndex = 0)
{
    ABMutableMultiValue mv;
    for (const auto &[label, value] : entries)
        mv.addValue(value, label);
    if (primaryIndex >= 0 && primaryIndex < mv.count())
        mv.setPrimaryIdentifier(mv.identifierAtIndex(primaryIndex));
    return mv.toVariant();
}

inline ABPersonPtr makeABPerson(const QString &first, const QString &last)
{
    auto p = ABPerson::create();
    p->setValueForProperty(first, kABFirstNameProperty);
    p->setValueForProperty(last, kABLastNameProperty);
    return p;
}

// Notifications of one name posted by a sender, in order.
class NotificationRecorder
{
public:
    NotificationRecorder(const QString &name, const void *sender = nullptr)
    {
        NotificationCenter::defaultCenter().addObserver(&m_context, name, sender, [this](const Notification &n) {
            names << n.name;
            infos << n.userInfo;
        });
    }
    QStringList names;
    QList<QVariantMap> infos;
    QVariantMap last() const { return infos.isEmpty() ? QVariantMap() : infos.last(); }

private:
    QObject m_context;
};

inline QStringList idsOf(const QVariant &records)
{
    QStringList ids;
    for (const QVariant &v : records.toList())
        if (WCKRecordPtr r = WCKRecordFromVariant(v))
            ids << r->uniqueId();
    return ids;
}

class SeededStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WCKPerson::loadDefaultProperties();
        WCKGroup::loadDefaultProperties();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("AddressBook.sqlite"));
        book = std::make_unique<ABAddressBook>(path);
        ASSERT_TRUE(book->isOpen()) << book->lastError().toStdString();
        alice = makeABPerson(QStringLiteral("Alice"), QStringLiteral("Martin"));
        alice->setValueForProperty(multi({{kABWorkLabel, QStringLiteral("alice@work.example")},
                                          {kABHomeLabel, QStringLiteral("alice@home.example")}}),
                                   kABEmailProperty);
        bob = makeABPerson(QStringLiteral("Bob"), QStringLiteral("marchand"));
        carol = makeABPerson(QStringLiteral("Carol"), QStringLiteral("Durand"));
        carol->setValueForProperty(QStringLiteral("Acme"), kABOrganizationProperty);
        dave = makeABPerson(QStringLiteral("Dave"), QStringLiteral("Petit"));
        eve = makeABPerson(QStringLiteral("Ève"), QStringLiteral("Lefèvre"));
        everyone = ABGroup::create();
        friends = ABGroup::create();
        work = ABGroup::create();
        everyone->setValueForProperty(QStringLiteral("Everyone"), kABGroupNameProperty);
        friends->setValueForProperty(QStringLiteral("Friends"), kABGroupNameProperty);
        work->setValueForProperty(QStringLiteral("Work"), kABGroupNameProperty);
        smart = ABSmartGroup::create(ABPerson::searchElementForProperty(
            kABLastNameProperty, QString(), QString(), QStringLiteral("MAR"), kABPrefixMatchCaseInsensitive));
        smart->setValueForProperty(QStringLiteral("Mar*"), kABGroupNameProperty);
        for (const ABRecordPtr &r : std::initializer_list<ABRecordPtr>{alice, bob, carol, dave, eve, everyone, friends,
                                                                      work, smart})
            ASSERT_TRUE(book->addRecord(r));
        ASSERT_TRUE(everyone->addSubgroup(friends));
        ASSERT_TRUE(friends->addMember(alice));
        ASSERT_TRUE(friends->addMember(bob));
        ASSERT_TRUE(work->addMember(carol));
        ASSERT_TRUE(work->addMember(alice));
        ASSERT_TRUE(everyone->addMember(dave));
        book->setMe(alice);
        ASSERT_TRUE(book->save());

        auto made = std::make_unique<WCKCoreDataAddressBook>(book.get());
        store = made.get();
        WCKAddressBook::setSharedAddressBook(std::move(made));
    }

    void TearDown() override { WCKAddressBook::setSharedAddressBook(nullptr); }

    WCKPersonPtr person(const ABPersonPtr &p) const
    {
        return std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(p->uniqueId()));
    }
    WCKGroupPtr group(const ABGroupPtr &g) const
    {
        return std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(g->uniqueId()));
    }
    std::unique_ptr<ABAddressBook> reopen() const { return std::make_unique<ABAddressBook>(path); }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<ABAddressBook> book;
    WCKAddressBook *store = nullptr;
    ABPersonPtr alice, bob, carol, dave, eve;
    ABGroupPtr everyone, friends, work;
    ABSmartGroupPtr smart;
};

} // namespace wcktest
