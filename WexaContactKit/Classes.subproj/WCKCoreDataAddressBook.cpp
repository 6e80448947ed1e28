// The loading contact store: every person and group of the book enters the
// tables at creation. (The original warmed the address book's private data
// context first; our book keeps its records in memory, so there is nothing
// to warm.)

#include "WCKAddressBook.h"
#include "WCKCompare.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABAddressBook.h"

#include <algorithm>

using namespace platform;

namespace {

QVariantMap valuesOf(const ABPerson &person, const QStringList &properties)
{
    QVariantMap values{{kABUIDProperty, person.uniqueId()}};
    for (auto it = properties.crbegin(); it != properties.crend(); ++it) {
        const QVariant value = person.valueForProperty(*it);
        if (value.isValid())
            values.insert(*it, value);
    }
    return values;
}

} // namespace

WCKCoreDataAddressBook::WCKCoreDataAddressBook(ABAddressBook *book)
    : WCKAddressBook(book)
{
    if (book)
        reloadFromAppleAB();
}

WCKCoreDataAddressBook::WCKCoreDataAddressBook(ABAddressBook *book, QHash<QString, WCKPersonPtr> people)
    : WCKAddressBook(book)
{
    if (book)
        reloadFromAppleAB(std::move(people));
}

QVariantMap WCKCoreDataAddressBook::valuesForPropertiesForUID(const QStringList &properties,
                                                             const QString &uniqueId) const
{
    if (uniqueId.isEmpty() || !ab())
        return {};
    const auto person = std::dynamic_pointer_cast<ABPerson>(ab()->recordForUniqueId(uniqueId));
    if (!person)
        return {{kABUIDProperty, uniqueId}};
    return valuesOf(*person, properties);
}

QList<QVariantMap> WCKCoreDataAddressBook::valuesForPropertiesInGroupUID(const QStringList &properties,
                                                                        const QString &groupUid) const
{
    QList<QVariantMap> out;
    if (!ab())
        return out;
    QList<ABPersonPtr> people;
    if (groupUid.isEmpty()) {
        people = ab()->people();
    } else if (auto group = std::dynamic_pointer_cast<ABGroup>(ab()->recordForUniqueId(groupUid))) {
        people = group->members();
    }
    out.reserve(people.size());
    for (const ABPersonPtr &person : people)
        out << valuesOf(*person, properties);
    return out;
}

QList<QVariantMap> WCKCoreDataAddressBook::valuesForPropertiesSortedByProperty(const QStringList &properties,
                                                                              const QString &sortProperty, int order,
                                                                              const QString &groupUid) const
{
    QList<QVariantMap> out = valuesForPropertiesInGroupUID(properties, groupUid);
    if (sortProperty != kABAddressProperty)
        std::stable_sort(out.begin(), out.end(), [&](const QVariantMap &a, const QVariantMap &b) {
            QVariant va = a.value(sortProperty), vb = b.value(sortProperty);
            if (auto mv = ABMultiValue::fromVariant(va))
                va = mv->primaryValue();
            if (auto mv = ABMultiValue::fromVariant(vb))
                vb = mv->primaryValue();
            // People without the value come after those with it, so the
            // ordering stays a strict one.
            if (!va.isValid() || !vb.isValid())
                return va.isValid() && !vb.isValid();
            return WCKCompareValues(va, vb) < 0;
        });
    if (order == 1)
        std::reverse(out.begin(), out.end());
    return out;
}

QList<WCKPersonPtr> WCKCoreDataAddressBook::loadPeople() const
{
    return peopleOfBook(ab());
}

QList<WCKPersonPtr> WCKCoreDataAddressBook::peopleOfBook(ABAddressBook *book)
{
    QList<WCKPersonPtr> people;
    if (!book)
        return people;
    const QList<ABPersonPtr> stored = book->people();
    people.reserve(stored.size());
    const QStringList properties = WCKPerson::defaultPersonPropertiesAndOnlyProperties();
    for (const ABPersonPtr &person : stored) {
        WCKPersonPtr record = WCKPerson::personFromBookPerson(person);
        if (!record)
            record = WCKPerson::personFromDictionary(valuesOf(*person, properties), book);
        if (record)
            people << record;
    }
    return people;
}

QSet<QString> WCKCoreDataAddressBook::membersUIDForGroupUID(const QString &groupUid) const
{
    QSet<QString> ids;
    if (groupUid.isEmpty() || !ab())
        return ids;
    if (auto group = std::dynamic_pointer_cast<ABGroup>(ab()->recordForUniqueId(groupUid)))
        for (const ABPersonPtr &p : group->members())
            ids.insert(p->uniqueId());
    return ids;
}
