#include "platform/zip/ZipBackend_p.h"

#include <QFile>

#include <zip.h>

#include <memory>

// The functions of ZipArchive.h, reached through the table at the end.
namespace platform::zip::libzip {

namespace {

struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

Archive open(const QString &path, int flags, QString *error)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!archive && error) {
        zip_error_t failure;
        zip_error_init_with_code(&failure, code);
        *error = QString::fromUtf8(zip_error_strerror(&failure));
        zip_error_fini(&failure);
    }
    return Archive(archive);
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

void setError(QString *error, zip_error_t *failure)
{
    if (error)
        *error = QString::fromUtf8(zip_error_strerror(failure));
    zip_error_fini(failure);
}

struct SourceFreer
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFreer>;

// A source over bytes the caller keeps alive; writing to it (closing an
// archive opened on it) leaves them as they are and gives it new ones.
Source dataSource(const QByteArray &data, QString *error)
{
    zip_error_t failure;
    zip_error_init(&failure);
    zip_source_t *source = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &failure);
    if (!source) {
        setError(error, &failure);
        return nullptr;
    }
    zip_error_fini(&failure);
    return Source(source);
}

// The archive on the source, which it takes a hold on (the caller's hold
// stays the caller's).
Archive open(zip_source_t *source, int flags, QString *error)
{
    zip_error_t failure;
    zip_error_init(&failure);
    zip_source_keep(source);
    zip_t *archive = zip_open_from_source(source, flags, &failure);
    if (!archive) {
        zip_source_free(source);
        setError(error, &failure);
        return nullptr;
    }
    zip_error_fini(&failure);
    return Archive(archive);
}

std::optional<QByteArray> readMember(zip_t *archive, const QString &name, QString *error, const Limits &limits)
{
    if (zip_get_num_entries(archive, 0) > limits.maximumEntryCount) {
        setError(error, QStringLiteral("the archive has too many members"));
        return std::nullopt;
    }
    const QByteArray encoded = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, encoded.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        setError(error, QStringLiteral("the archive has no member \"%1\"").arg(name));
        return std::nullopt;
    }
    if (stat.size > zip_uint64_t(limits.maximumMemberSize)) {
        setError(error, QStringLiteral("the member \"%1\" is too large").arg(name));
        return std::nullopt;
    }
    zip_file_t *file = zip_fopen(archive, encoded.constData(), 0);
    if (!file) {
        setError(error, QString::fromUtf8(zip_strerror(archive)));
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    if (read < 0 || zip_uint64_t(read) != stat.size) {
        setError(error, QStringLiteral("the member \"%1\" cannot be read").arg(name));
        return std::nullopt;
    }
    return bytes;
}

// Everything the source holds.
std::optional<QByteArray> contentsOf(zip_source_t *source, QString *error)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || zip_source_open(source) != 0) {
        setError(error, QString::fromUtf8(zip_error_strerror(zip_source_error(source))));
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    // A read may stop short (at the end of one of the pieces the bytes were
    // written in).
    zip_uint64_t done = 0;
    zip_int64_t read = 0;
    while (done < stat.size && (read = zip_source_read(source, bytes.data() + done, stat.size - done)) > 0)
        done += zip_uint64_t(read);
    zip_source_close(source);
    if (read < 0 || done != stat.size) {
        setError(error, QStringLiteral("the archive written cannot be read back"));
        return std::nullopt;
    }
    return bytes;
}

std::optional<QStringList> memberNames(const QString &path, QString *error, const Limits &limits)
{
    Archive archive = open(path, ZIP_RDONLY, error);
    if (!archive)
        return std::nullopt;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > limits.maximumEntryCount) {
        setError(error, QStringLiteral("the archive has too many members"));
        return std::nullopt;
    }
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char *name = zip_get_name(archive.get(), zip_uint64_t(i), 0))
            names << QString::fromUtf8(name);
    return names;
}

std::optional<QByteArray> readMember(const QString &path, const QString &name, QString *error, const Limits &limits)
{
    Archive archive = open(path, ZIP_RDONLY, error);
    if (!archive)
        return std::nullopt;
    return readMember(archive.get(), name, error, limits);
}

std::optional<QByteArray> readMemberFromData(const QByteArray &data, const QString &name, QString *error,
                                             const Limits &limits)
{
    const Source source = dataSource(data, error);
    if (!source)
        return std::nullopt;
    Archive archive = open(source.get(), ZIP_RDONLY, error);
    if (!archive)
        return std::nullopt;
    return readMember(archive.get(), name, error, limits);
}

// Adds or replaces members; a member named "mimetype" is stored, not compressed.
bool addMembers(zip_t *archive, const QList<std::pair<QString, QByteArray>> &members, QString *error)
{
    for (const auto &[name, data] : members) {
        // The source keeps its own copy of the bytes until the archive is written.
        auto *copy = static_cast<char *>(malloc(size_t(qMax<qsizetype>(data.size(), 1))));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(data.size()), 1);
        if (!source) {
            free(copy);
            setError(error, QString::fromUtf8(zip_strerror(archive)));
            return false;
        }
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            setError(error, QString::fromUtf8(zip_strerror(archive)));
            return false;
        }
        if (name == QLatin1String("mimetype"))
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    return true;
}

bool close(Archive archive, QString *error)
{
    zip_t *raw = archive.release();
    if (zip_close(raw) != 0) {
        setError(error, QString::fromUtf8(zip_strerror(raw)));
        zip_discard(raw);
        return false;
    }
    return true;
}

bool replaceMembers(const QString &path, const QList<std::pair<QString, QByteArray>> &members, QString *error)
{
    Archive archive = open(path, 0, error);
    return archive && addMembers(archive.get(), members, error) && close(std::move(archive), error);
}

std::optional<QByteArray> replaceMembersInData(const QByteArray &data,
                                               const QList<std::pair<QString, QByteArray>> &members, QString *error)
{
    const Source source = dataSource(data, error);
    if (!source)
        return std::nullopt;
    Archive archive = open(source.get(), 0, error);
    if (!archive || !addMembers(archive.get(), members, error) || !close(std::move(archive), error))
        return std::nullopt;
    return contentsOf(source.get(), error);
}

bool createArchive(const QString &path, const QList<std::pair<QString, QByteArray>> &members, QString *error)
{
    Archive archive = open(path, ZIP_CREATE | ZIP_EXCL, error);
    return archive && addMembers(archive.get(), members, error) && close(std::move(archive), error);
}

const Backend kBackend = {
    Backend::CurrentVersion, memberNames, readMember, replaceMembers, readMemberFromData, replaceMembersInData,
    createArchive,
};

} // namespace

} // namespace platform::zip::libzip

extern "C" Q_DECL_EXPORT const platform::zip::Backend *pelmora_zip_backend()
{
    return &platform::zip::libzip::kBackend;
}
