#include "ZipArchive.h"

#include <QFile>

#include <zip.h>

#include <memory>

namespace platform::zip {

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

} // namespace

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
    if (zip_get_num_entries(archive.get(), 0) > limits.maximumEntryCount) {
        setError(error, QStringLiteral("the archive has too many members"));
        return std::nullopt;
    }
    const QByteArray encoded = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), encoded.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        setError(error, QStringLiteral("the archive has no member \"%1\"").arg(name));
        return std::nullopt;
    }
    if (stat.size > zip_uint64_t(limits.maximumMemberSize)) {
        setError(error, QStringLiteral("the member \"%1\" is too large").arg(name));
        return std::nullopt;
    }
    zip_file_t *file = zip_fopen(archive.get(), encoded.constData(), 0);
    if (!file) {
        setError(error, QString::fromUtf8(zip_strerror(archive.get())));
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

namespace {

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

} // namespace

bool replaceMembers(const QString &path, const QList<std::pair<QString, QByteArray>> &members, QString *error)
{
    Archive archive = open(path, 0, error);
    return archive && addMembers(archive.get(), members, error) && close(std::move(archive), error);
}

bool createArchive(const QString &path, const QList<std::pair<QString, QByteArray>> &members, QString *error)
{
    Archive archive = open(path, ZIP_CREATE | ZIP_EXCL, error);
    return archive && addMembers(archive.get(), members, error) && close(std::move(archive), error);
}

} // namespace platform::zip
