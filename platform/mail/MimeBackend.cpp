#include "platform/mail/MimeBackend_p.h"

#include "platform/foundation/ModuleLoader.h"

#include <QFile>

namespace platform {

QString mimeBackendPath()
{
    // The backend is built and installed beside this library, whichever
    // folder that is (the build tree's, an installation's).
    return pathBesideLibraryOf(reinterpret_cast<const void *>(&mimeBackendPath), QStringLiteral("libplatform_mime.so"));
}

const MimeBackend *loadMimeBackend(const QString &path, QString *error)
{
    const auto fail = [error](const QString &text) -> const MimeBackend * {
        if (error)
            *error = QStringLiteral("GMime cannot be loaded: %1").arg(text);
        return nullptr;
    };
    // Never closed: GMime keeps its types and per-thread state for the
    // process, and the messages read hand back no pointer into it.
    QString reason;
    using Entry = const MimeBackend *(*)();
    const auto entry = reinterpret_cast<Entry>(openModuleEntry(path, PELMORA_MIME_BACKEND_SYMBOL, &reason));
    if (!entry)
        return fail(reason);
    const MimeBackend *backend = entry();
    if (!backend || backend->version != MimeBackend::CurrentVersion)
        return fail(QStringLiteral("%1 is of another version").arg(path));
    return backend;
}

const MimeBackend *mimeBackend(QString *error)
{
    struct Loaded
    {
        const MimeBackend *backend = nullptr;
        QString error;
    };
    // The library is opened once, by whichever thread asks first.
    static const Loaded loaded = [] {
        Loaded l;
        const QByteArray chosen = qgetenv("PELMORA_MIME_LIBRARY");
        l.backend = loadMimeBackend(chosen.isEmpty() ? mimeBackendPath() : QFile::decodeName(chosen), &l.error);
        return l;
    }();
    if (!loaded.backend && error)
        *error = loaded.error;
    return loaded.backend;
}

} // namespace platform
