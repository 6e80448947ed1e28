#pragma once

// Internal: the table of entry points of the libzip library of ours
// (platform/zipbackend), which the zip layer opens the first time an archive
// is read or written. libzip and the cryptography library it needs are then
// loaded by a program only once it makes or reads an office document, not at
// its start. Never included by public headers.

#include "platform/zip/ZipArchive.h"

namespace platform::zip {

using Members = QList<std::pair<QString, QByteArray>>;

// One entry per function of ZipArchive.h, with the same arguments and answers.
struct Backend
{
    // Raised whenever a signature below changes: a library of another build
    // is refused instead of being called with the wrong arguments.
    static constexpr int CurrentVersion = 1;
    int version;

    std::optional<QStringList> (*memberNames)(const QString &archive, QString *error, const Limits &limits);
    std::optional<QByteArray> (*readMember)(const QString &archive, const QString &name, QString *error,
                                            const Limits &limits);
    bool (*replaceMembers)(const QString &archive, const Members &members, QString *error);
    std::optional<QByteArray> (*readMemberFromData)(const QByteArray &archive, const QString &name, QString *error,
                                                    const Limits &limits);
    std::optional<QByteArray> (*replaceMembersInData)(const QByteArray &archive, const Members &members,
                                                      QString *error);
    bool (*createArchive)(const QString &archive, const Members &members, QString *error);
};

// The backend, opened on first use (once per process, thread-safe). Null with
// *error set when the library or libzip cannot be loaded; every call of
// ZipArchive.h then answers that error. PELMORA_ZIP_LIBRARY, when set, names
// another file to open (a missing one stands for a system without libzip).
const Backend *backend(QString *error);

} // namespace platform::zip

// The one symbol the backend library exports for the zip layer to look up.
#define PELMORA_ZIP_BACKEND_SYMBOL "pelmora_zip_backend"
extern "C" const platform::zip::Backend *pelmora_zip_backend();
