// Legacy communication record files: the first byte picks the kind, the rest
// is the file. A record read is asked for its computed values, then written
// (binary) and read back, and archived and unarchived: both must give the
// dictionary read the first time.
//
// Records are read from and written to memory; only inputs whose first byte
// is 0xF0 or above go through real files, so the file code stays covered
// without a disk write (and its sync) for every input.

#include "FuzzSupport.h"

#include "WCMKCall.h"
#include "WCMKChat.h"
#include "WCMKConstants.h"
#include "WCMKDocument.h"
#include "WCMKEmail.h"
#include "WCMKFax.h"
#include "WCMKMeeting.h"

#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Kind
{
    std::unique_ptr<WCMKRecord> (*fromData)(const QByteArray &);
    std::unique_ptr<WCMKRecord> (*fromFile)(const QString &);
};

template <class K> constexpr Kind kind()
{
    return { [](const QByteArray &data) -> std::unique_ptr<WCMKRecord> { return WCMKRecord::fromData<K>(data); },
        [](const QString &path) -> std::unique_ptr<WCMKRecord> { return WCMKRecord::fromFile<K>(path); } };
}

constexpr Kind kKinds[] = { kind<WCMKCall>(), kind<WCMKChat>(), kind<WCMKDocument>(), kind<WCMKEmail>(),
    kind<WCMKFax>(), kind<WCMKMeeting>() };

const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    return dir;
}

QString writeInput(const QString &name, const QByteArray &data)
{
    const QString path = folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        fuzz::fail("cannot write the input file");
    return path;
}

// The record written and read back, through a file or through memory.
std::unique_ptr<WCMKRecord> writtenAndRead(const Kind &kind, const WCMKRecord &record, bool throughFile)
{
    QString error;
    const auto describe = [&] { return error + QLatin1Char('\n') + fuzz::describe(record.dictionaryRepresentation()); };
    if (throughFile) {
        fuzz::check(
            record.writeToFile(folder().path(), QStringLiteral("again"), platform::PlistFormat::Binary, &error),
            "a record read cannot be written", describe);
        return kind.fromFile(record.filePath(folder().path(), QStringLiteral("again")));
    }
    const QByteArray bytes
        = platform::PropertyList::write(record.dictionaryRepresentation(), platform::PlistFormat::Binary, &error);
    fuzz::check(!bytes.isEmpty(), "a record read cannot be written", describe);
    return kind.fromData(bytes);
}

bool holdsUid(const QVariant &value)
{
    bool found = false;
    fuzz::mapLeaves(value, [&](const QVariant &leaf) {
        found = found || leaf.metaType() == QMetaType::fromType<platform::PlistUid>();
        return leaf;
    });
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 256 * 1024)
        return 0;
    const Kind &kind = kKinds[data[0] % std::size(kKinds)];
    const bool throughFile = data[0] >= 0xF0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);
    const std::unique_ptr<WCMKRecord> record
        = throughFile ? kind.fromFile(writeInput(QStringLiteral("input"), input)) : kind.fromData(input);
    if (!record)
        return 0;
    const QVariantMap before = record->dictionaryRepresentation();
    fuzz::check(!record->uniqueId().isEmpty(), "a record read has no unique id");

    // The values the kinds compute from what the file holds.
    for (const QString &key : before.keys())
        record->valueForProperty(key);
    for (const QString &key : { kWCMKSummaryProperty, kWCMKDurationProperty, kWCMKFileExtensionProperty,
             kWCMKDateProperty, kWCMKDirectionProperty })
        record->valueForProperty(key);
    record->flatStringRepresentation();
    record->description();
    record->categoryIds();
    record->primaryCategoryId();
    record->isOpenable();
    record->isEqualToRecord(*record);

    const std::unique_ptr<WCMKRecord> again = writtenAndRead(kind, *record, throughFile);
    fuzz::check(bool(again), "a written record does not read back");
    fuzz::check(fuzz::sameValue(again->dictionaryRepresentation(), before),
        "a record changed when written and read back", [&] {
            return fuzz::describe(before) + QLatin1String("\n--\n")
                + fuzz::describe(again->dictionaryRepresentation());
        });

    // The keyed archiver has no form for a plist UID value (a binary file
    // may hold one): such a record gives no archive, every other one must.
    const QByteArray archive = record->archivedData();
    if (archive.isEmpty()) {
        fuzz::check(holdsUid(before), "a record read cannot be archived", [&] { return fuzz::describe(before); });
        return 0;
    }
    QString error;
    const std::shared_ptr<WCMKRecord> unarchived = WCMKRecord::fromArchive(archive, &error);
    fuzz::check(bool(unarchived), "an archived record does not unarchive", [&] { return error; });
    fuzz::check(unarchived->className() == record->className(), "the kind changed in the archive");
    fuzz::check(fuzz::sameValue(unarchived->dictionaryRepresentation(), before),
        "a record changed when archived and unarchived", [&] {
            return fuzz::describe(before) + QLatin1String("\n--\n")
                + fuzz::describe(unarchived->dictionaryRepresentation());
        });
    return 0;
}
