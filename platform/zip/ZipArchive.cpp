#include "ZipBackend_p.h"

#include "platform/foundation/ModuleLoader.h"

namespace platform::zip {

const Backend *backend(QString *error)
{
    return moduleTableOnce<Backend>("PELMORA_ZIP_LIBRARY", reinterpret_cast<const void *>(&backend),
                                    QStringLiteral("libplatform_zipbackend.so"), PELMORA_ZIP_BACKEND_SYMBOL,
                                    QStringLiteral("libzip"), error);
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
