// The contact snapshot peers send (sequential or keyed archive): decoding
// either refuses the data or gives a snapshot within the limits; that
// snapshot, archived again (both forms) and decoded, must give the same
// contacts, groups, memberships and group trees.

#include "FuzzSupport.h"

#include "WCKRemoteAddressBook.h"

#include "platform/addressbook/ABGlobals.h"

namespace {

// The forest as text: "uid(child,child)" per top-level node, sorted.
QString shape(const QList<WCKRemoteGroupPtr> &nodes)
{
    QStringList parts;
    for (const WCKRemoteGroupPtr &node : nodes) {
        QString text = node->uniqueId();
        if (!node->subgroups().isEmpty())
            text += QLatin1Char('(') + shape(node->subgroups()) + QLatin1Char(')');
        parts << text;
    }
    parts.sort();
    return parts.join(QLatin1Char(','));
}

// Every record by id with what the wire form carries of it.
QVariantMap comparable(const WCKRemoteAddressBook &snapshot)
{
    QVariantMap records;
    for (const WCKPersonPtr &person : snapshot.people()) {
        QStringList groups = person->parentGroupUids();
        groups.sort();
        records.insert(person->uniqueId(),
            QVariantList { person->dictionaryRepresentation(), groups, person->imageData() });
    }
    for (const WCKRecordPtr &group : snapshot.groups()) {
        const auto remote = std::dynamic_pointer_cast<WCKRemoteGroup>(group);
        fuzz::check(bool(remote), "a snapshot holds a group that is not a snapshot group");
        QStringList members = remote->memberUids().values();
        members.sort();
        records.insert(group->uniqueId(),
            QVariantList { remote->valueForProperty(platform::kABGroupNameProperty), members });
    }
    records.insert(QStringLiteral("(forest)"), shape(snapshot.rootGroupNodes()));
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    QString error;
    const auto snapshot = WCKRemoteAddressBook::fromArchivedData(fuzz::bytes(data, size), &error);
    if (!snapshot) {
        fuzz::check(!error.isEmpty(), "a refused snapshot gives no reason");
        return 0;
    }
    fuzz::check(snapshot->people().size() <= WCKRemoteAddressBook::kMaxPeople, "more people than the limit");
    fuzz::check(snapshot->groups().size() <= WCKRemoteAddressBook::kMaxGroups, "more groups than the limit");
    const QVariantMap before = comparable(*snapshot);
    for (const bool sequential : { true, false }) {
        const QByteArray written = snapshot->archivedData(sequential, &error);
        fuzz::check(!written.isEmpty(), "a decoded snapshot cannot be archived", [&] { return error; });
        const auto again = WCKRemoteAddressBook::fromArchivedData(written, &error);
        fuzz::check(bool(again), "an archived snapshot is refused", [&] { return error; });
        const QVariantMap after = comparable(*again);
        fuzz::check(fuzz::sameValue(after, before), "a snapshot changed when archived and decoded",
            [&] { return fuzz::describe(before) + QLatin1String("\n--\n") + fuzz::describe(after); });
    }
    return 0;
}
