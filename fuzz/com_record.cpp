// Legacy communication record files: the first byte picks the kind, the rest
// is the file. A record read is asked for its computed values, then written
// (binary) and read back, and archived and unarchived: both must give the
// dictionary read the first time.

#include "FuzzSupport.h"

#include "WCMKCall.h"
#include "WCMKChat.h"
#include "WCMKConstants.h"
#include "WCMKDocument.h"
#include "WCMKEmail.h"
#include "WCMKFax.h"
#include "WCMKMeeting.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using Reader = std::function<std::unique_ptr<WCMKRecord>(const QString &)>;

template <class Kind> Reader reader()
{
    return
        [](const QString &path) -> std::unique_ptr<WCMKRecord> { return WCMKRecord::fromFile<Kind>(path); };
}

const Reader kReaders[] = { reader<WCMKCall>(), reader<WCMKChat>(), reader<WCMKDocument>(),
    reader<WCMKEmail>(), reader<WCMKFax>(), reader<WCMKMeeting>() };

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 256 * 1024)
        return 0;
    const Reader &read = kReaders[data[0] % std::size(kReaders)];
    const std::unique_ptr<WCMKRecord> record
        = read(writeInput(QStringLiteral("input"), fuzz::bytes(data + 1, size - 1)));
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

    QString error;
    fuzz::check(
        record->writeToFile(folder().path(), QStringLiteral("again"), platform::PlistFormat::Binary, &error),
        "a record read cannot be written",
        [&] { return error + QLatin1Char('\n') + fuzz::describe(before); });
    const std::unique_ptr<WCMKRecord> again
        = read(record->filePath(folder().path(), QStringLiteral("again")));
    fuzz::check(bool(again), "a written record does not read back");
    fuzz::check(fuzz::sameValue(again->dictionaryRepresentation(), before),
        "a record changed when written and read back", [&] {
            return fuzz::describe(before) + QLatin1String("\n--\n")
                + fuzz::describe(again->dictionaryRepresentation());
        });

    const std::shared_ptr<WCMKRecord> unarchived = WCMKRecord::fromArchive(record->archivedData(), &error);
    fuzz::check(bool(unarchived), "an archived record does not unarchive", [&] { return error; });
    fuzz::check(unarchived->className() == record->className(), "the kind changed in the archive");
    fuzz::check(fuzz::sameValue(unarchived->dictionaryRepresentation(), before),
        "a record changed when archived and unarchived", [&] {
            return fuzz::describe(before) + QLatin1String("\n--\n")
                + fuzz::describe(unarchived->dictionaryRepresentation());
        });
    return 0;
}
