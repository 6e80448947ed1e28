#include "ZipBackend_p.h"

#include "platform/foundation/ModuleLoader.h"

#include <QFile>

namespace platform::zip {

namespace {

const Backend *loadBackend(const QString &path, QString *error)
{
    QString reason;
    using Entry = const Backend *(*)();
    const auto entry = reinterpret_cast<Entry>(openModuleEntry(path, PELMORA_ZIP_BACKEND_SYMBOL, &reason));
    const Backend *loaded = entry ? entry() : nullptr;
    if (loaded && loaded->version == Backend::CurrentVersion)
        return loaded;
    if (entry)
        reason = QStringLiteral("%1 is of another version").arg(path);
    *error = QStringLiteral("libzip cannot be loaded: %1").arg(reason);
    return nullptr;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

const Backend *backend(QString *error)
{
    struct Loaded
    {
        const Backend *backend = nullptr;
        QString error;
    };
    // The library is opened once, by whichever thread asks first, and never
    // closed.
    static const Loaded loaded = [] {
        Loaded l;
        const QByteArray chosen = qgetenv("PELMORA_ZIP_LIBRARY");
        const QString path = chosen.isEmpty()
            ? pathBesideLibraryOf(reinterpret_cast<const void *>(&backend), QStringLiteral("libplatform_zipbackend.so"))
            : QFile::decodeName(chosen);
        l.backend = loadBackend(path, &l.error);
        return l;
    }();
    if (!loaded.backend)
        setError(error, loaded.error);
    return loaded.backend;
}

std::optional<QStringList> memberNames(const QString &archive, QString *error, const Limits &limits)
{
    const Backend *b = backend(error);
    return b ? b->memberNames(archive, error, limits) : std::nullopt;
}

std::optional<QByteArray> readMember(const QString &archive, const QString &name, QString *error, const Limits &limits)
{
    const Backend *b = backend(error);
    return b ? b->readMember(archive, name, error, limits) : std::nullopt;
}

bool replaceMembers(const QString &archive, const Members &members, QString *error)
{
    const Backend *b = backend(error);
    return b && b->replaceMembers(archive, members, error);
}

std::optional<QByteArray> readMemberFromData(const QByteArray &archive, const QString &name, QString *error,
                                             const Limits &limits)
{
    const Backend *b = backend(error);
    return b ? b->readMemberFromData(archive, name, error, limits) : std::nullopt;
}

std::optional<QByteArray> replaceMembersInData(const QByteArray &archive, const Members &members, QString *error)
{
    const Backend *b = backend(error);
    return b ? b->replaceMembersInData(archive, members, error) : std::nullopt;
}

bool createArchive(const QString &archive, const Members &members, QString *error)
{
    const Backend *b = backend(error);
    return b && b->createArchive(archive, members, error);
}

} // namespace platform::zip
