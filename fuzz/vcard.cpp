// vCard import: every card read is written out and read back, and the second
// reading must give the same person (properties, picture and unique id).

#include "FuzzSupport.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABVCard.h"

using namespace platform;

namespace {

// Our own properties come back as 64-bit integers.
QVariant normalised(const QVariant &value)
{
    return fuzz::mapLeaves(value, [](const QVariant &leaf) {
        const bool integer = leaf.typeId() == QMetaType::Int || leaf.typeId() == QMetaType::UInt;
        return integer ? QVariant(leaf.toLongLong()) : leaf;
    });
}

// The writer drops carriage returns on purpose (line ends are written as
// "\n"), so a value holding one cannot come back unchanged.
bool holdsCarriageReturn(const QVariant &value)
{
    bool found = false;
    fuzz::mapLeaves(value, [&found](const QVariant &leaf) {
        // A list of strings (categories) is one leaf too.
        if (leaf.typeId() == QMetaType::QString || leaf.typeId() == QMetaType::QStringList)
            found = found || leaf.toStringList().join(QString()).contains(QLatin1Char('\r'));
        return leaf;
    });
    return found;
}

// The stamps are set when a record is made, never taken from a card; the
// identifiers of multi-value entries are made anew on each reading, so an
// entry compares by label, value and whether it is the primary one.
QVariantMap comparable(const ABPerson &person)
{
    QVariantMap properties = person.ABRecord::properties();
    properties.remove(kABCreationDateProperty);
    properties.remove(kABModificationDateProperty);
    for (QVariant &value : properties) {
        if (const auto multi = ABMultiValue::fromVariant(value)) {
            QVariantList entries;
            const int primary = multi->indexForIdentifier(multi->primaryIdentifier());
            for (int i = 0; i < multi->count(); ++i)
                entries.append(QVariantList { multi->labelAtIndex(i), multi->valueAtIndex(i), i == primary });
            value = entries;
        }
    }
    return normalised(properties).toMap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const QList<ABPersonPtr> people = ABVCard::parse(fuzz::bytes(data, size));
    for (const ABPersonPtr &person : people) {
        fuzz::check(bool(person), "a card gives no person");
        const QVariantMap before = comparable(*person);
        const QByteArray written = ABVCard::write(*person, true);
        const QList<ABPersonPtr> again = ABVCard::parse(written);
        fuzz::check(again.size() == 1, "a written card does not read back as one card",
            [&] { return QString(QString::fromUtf8(written)); });
        const ABPerson &copy = *again.first();
        fuzz::check(copy.uniqueId() == person->uniqueId(), "the unique id changed",
            [&] { return QString(person->uniqueId() + QLatin1String(" -> ") + copy.uniqueId()); });
        fuzz::check(holdsCarriageReturn(before) || fuzz::sameValue(comparable(copy), before),
            "a card changed when written and read back", [&] {
                return QString(fuzz::describe(before) + QLatin1String("\n--\n") + QString::fromUtf8(written)
                    + QLatin1String("\n--\n") + fuzz::describe(comparable(copy)));
            });
        fuzz::check(copy.imageData() == person->imageData(), "the picture changed");
    }
    return 0;
}
