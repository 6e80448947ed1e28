#pragma once

// Contacts for the merge and export tests, made outside any address book.

#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABGlobals.h"

#include <QString>
#include <QVariantMap>

// Also gives the tests readable failures for texts.
#include "../../WexaContactKit/tests/WCKTestBook.h"

namespace mergetest {

inline QVariant multi(std::initializer_list<std::pair<QString, QVariant>> entries, int primaryIndex = 0)
{
    platform::ABMutableMultiValue mv;
    for (const auto &[label, value] : entries)
        mv.addValue(value, label);
    if (mv.count() > 0)
        mv.setPrimaryIdentifier(mv.identifierAtIndex(primaryIndex));
    return mv.toVariant();
}

inline WCKPersonPtr card(const QVariantMap &values)
{
    QVariantMap dictionary = values;
    dictionary.insert(kWCKUIDProperty, platform::abNewUniqueString() + QStringLiteral(":ABPerson"));
    return WCKEditableCopyPerson::personWithDictionary(dictionary);
}

inline WCKPersonPtr named(const QString &first, const QString &last = {})
{
    QVariantMap values;
    if (!first.isEmpty())
        values.insert(kWCKFirstNameProperty, first);
    if (!last.isEmpty())
        values.insert(kWCKLastNameProperty, last);
    return card(values);
}

} // namespace mergetest
