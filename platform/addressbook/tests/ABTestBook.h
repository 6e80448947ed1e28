#pragma once

// A small seeded book on a file of its own: five people, three groups
// ("Friends" inside "Everyone", "Work"), and a smart group of the people
// whose last name starts with "Mar" in any case.

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace abtest {

using namespace platform;

inline QVariant multi(std::initializer_list<std::pair<QString, QVariant>> entries, int primaryIndex = 0)
{
    ABMutableMultiValue mv;
    for (const auto &[label, value] : entries)
        mv.addValue(value, label);
    mv.setPrimaryIdentifier(mv.identifierAtIndex(primaryIndex));
    return mv.toVariant();
}

inline ABPersonPtr makePerson(const QString &first, const QString &last)
{
    auto p = ABPerson::create();
    p->setValueForProperty(first, kABFirstNameProperty);
    p->setValueForProperty(last, kABLastNameProperty);
    return p;
}

class SeededBook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("AddressBook.sqlite"));
        book = std::make_unique<ABAddressBook>(path);
        ASSERT_TRUE(book->isOpen()) << book->lastError().toStdString();
        alice = makePerson(QStringLiteral("Alice"), QStringLiteral("Martin"));
        alice->setValueForProperty(multi({{kABWorkLabel, QStringLiteral("alice@work.example")},
                                          {kABHomeLabel, QStringLiteral("alice@home.example")}}),
                                   kABEmailProperty);
        bob = makePerson(QStringLiteral("Bob"), QStringLiteral("marchand"));
        carol = makePerson(QStringLiteral("Carol"), QStringLiteral("Durand"));
        dave = makePerson(QStringLiteral("Dave"), QStringLiteral("Petit"));
        eve = makePerson(QStringLiteral("Ève"), QStringLiteral("Lefèvre"));
        everyone = ABGroup::create();
        friends = ABGroup::create();
        work = ABGroup::create();
        everyone->setValueForProperty(QStringLiteral("Everyone"), kABGroupNameProperty);
        friends->setValueForProperty(QStringLiteral("Friends"), kABGroupNameProperty);
        work->setValueForProperty(QStringLiteral("Work"), kABGroupNameProperty);
        smart = ABSmartGroup::create(ABPerson::searchElementForProperty(
            kABLastNameProperty, QString(), QString(), QStringLiteral("MAR"), kABPrefixMatchCaseInsensitive));
        smart->setValueForProperty(QStringLiteral("Mar*"), kABGroupNameProperty);
        for (const ABRecordPtr &r : std::initializer_list<ABRecordPtr>{alice, bob, carol, dave, eve, everyone,
                                                                      friends, work, smart})
            ASSERT_TRUE(book->addRecord(r));
        ASSERT_TRUE(everyone->addSubgroup(friends));
        ASSERT_TRUE(friends->addMember(alice));
        ASSERT_TRUE(friends->addMember(bob));
        ASSERT_TRUE(work->addMember(carol));
        ASSERT_TRUE(work->addMember(alice));
        ASSERT_TRUE(everyone->addMember(dave));
        book->setMe(alice);
        ASSERT_TRUE(book->save());
    }

    std::unique_ptr<ABAddressBook> reopen() const { return std::make_unique<ABAddressBook>(path); }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<ABAddressBook> book;
    ABPersonPtr alice, bob, carol, dave, eve;
    ABGroupPtr everyone, friends, work;
    ABSmartGroupPtr smart;
};

inline QStringList ids(const QList<ABPersonPtr> &people)
{
    QStringList out;
    for (const auto &p : people)
        out << p->uniqueId();
    return out;
}

} // namespace abtest
