#pragma once

// The address book's seeded test book (five people, Alice being "me";
// "Friends" inside "Everyone", "Work"; a smart group of the "mar" last
// names), Carol working at Acme, with the contact store over it installed
// as the shared store.

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKGroup.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/NotificationCenter.h"

#include <QObject>

#include "../../platform/addressbook/tests/ABTestBook.h"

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

using abtest::makePerson;
using abtest::multi;
inline ABPersonPtr makeABPerson(const QString &first, const QString &last) { return makePerson(first, last); }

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

// The unique ids of records, sorted.
template<class Record>
QStringList sortedIds(const QList<std::shared_ptr<Record>> &records)
{
    QStringList ids;
    for (const auto &r : records)
        ids << r->uniqueId();
    ids.sort();
    return ids;
}

inline QStringList idsOf(const QVariant &records)
{
    QStringList ids;
    for (const QVariant &v : records.toList())
        if (WCKRecordPtr r = WCKRecordFromVariant(v))
            ids << r->uniqueId();
    return ids;
}

class SeededStore : public abtest::SeededBook
{
protected:
    void SetUp() override
    {
        WCKPerson::loadDefaultProperties();
        WCKGroup::loadDefaultProperties();
        abtest::SeededBook::SetUp();
        if (HasFatalFailure())
            return;
        carol->setValueForProperty(QStringLiteral("Acme"), kABOrganizationProperty);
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

    WCKAddressBook *store = nullptr;
};

} // namespace wcktest
