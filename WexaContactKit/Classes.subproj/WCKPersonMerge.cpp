#include "WCKPersonMerge.h"

#include "ArrayAdditions.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"

#include <QDateTime>

using platform::ABMultiValue;
using platform::ABMutableMultiValue;

namespace WCKPersonMerge {

namespace {

// Appends keeping the identifier when it is free; answers the identifier used.
QString append(ABMutableMultiValue &out, const ABMultiValue &from, int index)
{
    return WCKMultiValue::appendEntry(out, from.valueAtIndex(index), from.labelAtIndex(index),
                                      from.identifierAtIndex(index));
}

ABMultiValue withPrimary(ABMutableMultiValue list, const QString &primary)
{
    if (!primary.isEmpty())
        list.setPrimaryIdentifier(primary);
    return list;
}

QString dayOf(const QVariant &date)
{
    const QDateTime dt = date.toDateTime();
    return dt.isValid() ? dt.toLocalTime().date().toString(QStringLiteral("yyyyMMdd")) : QString();
}

template<class Difference>
ABMultiValue mergeLists(const QVariant &mine, const QVariant &theirs, QVariantMap *flags, Difference difference)
{
    const auto a = ABMultiValue::fromVariant(mine);
    const auto b = ABMultiValue::fromVariant(theirs);
    ABMutableMultiValue out;
    if (!a || a->isEmpty()) {
        if (!b)
            return out;
        QString primary;
        for (int i = 0; i < b->count(); ++i) {
            const QString id = append(out, *b, i);
            if (flags)
                flags->insert(id, 1);
            if (b->identifierAtIndex(i) == b->primaryIdentifier())
                primary = id;
        }
        return withPrimary(out, primary);
    }
    QString primary;
    for (int i = 0; i < a->count(); ++i) {
        const QString id = append(out, *a, i);
        if (flags)
            flags->insert(id, 0);
        if (a->identifierAtIndex(i) == a->primaryIdentifier())
            primary = id;
    }
    if (b)
        if (const auto extra = difference(*a, *b))
            for (int i = 0; i < extra->count(); ++i) {
                const QString id = append(out, *extra, i);
                if (flags)
                    flags->insert(id, 1);
            }
    return withPrimary(out, primary);
}

} // namespace

ABMultiValue mergeMultiValues(const QVariant &mine, const QVariant &theirs, QVariantMap *flags)
{
    return mergeLists(mine, theirs, flags, [](const ABMultiValue &a, const ABMultiValue &b) {
        return std::optional<ABMutableMultiValue>(WCKMultiValue::differenceWithMultiValue(a, b));
    });
}

ABMultiValue mergeDateMultiValues(const QVariant &mine, const QVariant &theirs)
{
    return mergeLists(mine, theirs, nullptr, [](const ABMultiValue &a, const ABMultiValue &b) {
        return WCKMultiValue::differenceDateWithMultiValue(a, b);
    });
}

QString flatAddress(const QVariantMap &address)
{
    QString text;
    for (const QString &key : {kWCKAddressStreetKey, kWCKAddressZIPKey, kWCKAddressCountryKey, kWCKAddressCityKey,
                               kWCKAddressStateKey})
        text += address.value(key).toString();
    return text;
}

int compareAddresses(const QVariantMap &a, const QVariantMap &b)
{
    int zeros = 0;
    for (const QString &key : {kWCKAddressStreetKey, kWCKAddressZIPKey, kWCKAddressStateKey, kWCKAddressCountryKey}) {
        const bool hasA = a.contains(key), hasB = b.contains(key);
        if (hasA && hasB && a.value(key) != b.value(key))
            ++zeros;
    }
    if (zeros == 0)
        return 1;
    return zeros == 4 ? -1 : 0;
}

ABMultiValue mergeAddresses(const QVariant &mine, const QVariant &theirs, QVariantMap *flags)
{
    const auto a = ABMultiValue::fromVariant(mine);
    const auto b = ABMultiValue::fromVariant(theirs);
    if (!a || a->isEmpty() || !b || b->isEmpty())
        return mergeLists(mine, theirs, flags, [](const ABMultiValue &, const ABMultiValue &) {
            return std::optional<ABMutableMultiValue>();
        });
    QStringList mineFlat, theirsFlat;
    for (const QVariant &v : a->values())
        mineFlat << flatAddress(v.toMap());
    for (const QVariant &v : b->values())
        theirsFlat << flatAddress(v.toMap());
    // B's addresses that are none of A's, in B's order (a repeated one stays
    // repeated, as B holds it).
    QStringList pending = WFKAdditions::differenceWithArray(mineFlat, theirsFlat);
    ABMutableMultiValue out;
    QString primary;
    for (int i = 0; i < a->count(); ++i) {
        int match = -1, sameLabel = 0;
        for (int j = 0; j < b->count(); ++j)
            if (b->labelAtIndex(j) == a->labelAtIndex(i)) {
                ++sameLabel;
                match = j;
            }
        QString id;
        if (sameLabel == 1 && compareAddresses(a->valueAtIndex(i).toMap(), b->valueAtIndex(match).toMap()) == 0) {
            // O's version of this address replaces T's, under T's identifier.
            const QString preferred = out.indexForIdentifier(a->identifierAtIndex(i)) < 0
                ? a->identifierAtIndex(i)
                : b->identifierAtIndex(match);
            id = WCKMultiValue::appendEntry(out, b->valueAtIndex(match), b->labelAtIndex(match), preferred);
            pending.removeAll(flatAddress(b->valueAtIndex(match).toMap()));
            if (flags)
                flags->insert(id, 2);
        } else {
            id = append(out, *a, i);
            if (flags)
                flags->insert(id, 0);
        }
        if (a->identifierAtIndex(i) == a->primaryIdentifier())
            primary = id;
    }
    for (const QString &flat : std::as_const(pending))
        for (int j = 0; j < b->count(); ++j)
            if (flatAddress(b->valueAtIndex(j).toMap()) == flat) {
                const QString id = append(out, *b, j);
                if (flags)
                    flags->insert(id, 1);
                break;
            }
    return withPrimary(out, primary);
}

std::pair<QVariant, int> mergeBirthdays(const QVariant &mine, const QVariant &theirs)
{
    const bool hasMine = mine.isValid(), hasTheirs = theirs.isValid();
    if (!hasTheirs)
        return {mine, 0};
    if (!hasMine)
        return {theirs, 1};
    if (dayOf(mine) == dayOf(theirs))
        return {mine, 0};
    return {theirs, 2};
}

std::pair<QString, int> mergeNotes(const QString &mine, const QString &theirs)
{
    if (theirs.isEmpty())
        return {mine, 0};
    if (mine.isEmpty())
        return {theirs, 1};
    if (mine == theirs || mine.contains(theirs))
        return {mine, 2};
    return {mine + QLatin1Char('\n') + theirs, 2};
}

} // namespace WCKPersonMerge
