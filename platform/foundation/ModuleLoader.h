#pragma once

// Libraries of ours that a layer opens itself the first time a feature needs
// them, so that the libraries they bring (GMime, libzip and libcrypto,
// QtKeychain) are not loaded at every program's start. Each is built beside the layer that
// opens it and exports one entry point, looked up by name.

#include <QString>

namespace platform {

// The path of fileName in the folder of the loaded library (or program)
// whose code or data holds address.
QString pathBesideLibraryOf(const void *address, const QString &fileName);

// Opens the library at path for the rest of the process (it is never closed:
// what it hands out may outlive any caller) and answers the address of its
// symbol; null with *error set to the reason (the runtime linker's words, or
// the missing symbol's name).
void *openModuleEntry(const QString &path, const char *symbol, QString *error);

// The file named by the environment variable when it is set (tests name a
// missing one to stand for a system without the library), else fileName in
// the folder of the library whose code holds address.
QString modulePath(const char *environmentVariable, const void *address, const QString &fileName);

// Opens the module at path and answers the table of entry points its symbol
// answers, when the table's version is the one this build expects (a module
// of another build is refused instead of being called with the wrong
// arguments). Null with *error set to "<library> cannot be loaded: <reason>".
template<typename Table>
const Table *loadModuleTable(const QString &path, const char *symbol, const QString &library, QString *error)
{
    QString reason;
    using Entry = const Table *(*)();
    const auto entry = reinterpret_cast<Entry>(openModuleEntry(path, symbol, &reason));
    const Table *table = entry ? entry() : nullptr;
    if (table && table->version == Table::CurrentVersion)
        return table;
    if (entry)
        reason = QStringLiteral("%1 is of another version").arg(path);
    if (error)
        *error = QStringLiteral("%1 cannot be loaded: %2").arg(library, reason);
    return nullptr;
}

// loadModuleTable of the module at modulePath(environmentVariable, address,
// fileName), done once per process by whichever thread asks first (the
// module is never closed): every later call answers the same table, or null
// with *error set to the same reason.
template<typename Table>
const Table *moduleTableOnce(const char *environmentVariable, const void *address, const QString &fileName,
                             const char *symbol, const QString &library, QString *error)
{
    struct Loaded
    {
        const Table *table = nullptr;
        QString error;
    };
    static const Loaded loaded = [&] {
        Loaded l;
        l.table = loadModuleTable<Table>(modulePath(environmentVariable, address, fileName), symbol, library, &l.error);
        return l;
    }();
    if (!loaded.table && error)
        *error = loaded.error;
    return loaded.table;
}

} // namespace platform
