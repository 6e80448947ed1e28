#include "platform/mail/MimeBackend_p.h"

#include "platform/foundation/ModuleLoader.h"

namespace platform {

QString mimeBackendPath()
{
    // The backend is built and installed beside this library, whichever
    // folder that is (the build tree's, an installation's).
    return pathBesideLibraryOf(reinterpret_cast<const void *>(&mimeBackendPath), QStringLiteral("libplatform_mime.so"));
}

const MimeBackend *loadMimeBackend(const QString &path, QString *error)
{
    // Never closed: GMime keeps its types and per-thread state for the
    // process, and the messages read hand back no pointer into it.
    return loadModuleTable<MimeBackend>(path, PELMORA_MIME_BACKEND_SYMBOL, QStringLiteral("GMime"), error);
}

const MimeBackend *mimeBackend(QString *error)
{
    return moduleTableOnce<MimeBackend>("PELMORA_MIME_LIBRARY", reinterpret_cast<const void *>(&mimeBackendPath),
                                        QStringLiteral("libplatform_mime.so"), PELMORA_MIME_BACKEND_SYMBOL,
                                        QStringLiteral("GMime"), error);
}

} // namespace platform
