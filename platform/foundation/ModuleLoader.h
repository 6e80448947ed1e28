#pragma once

// Libraries of ours that a layer opens itself the first time a feature needs
// them, so that the libraries they bring (GMime, libzip and libcrypto) are
// not loaded at every program's start. Each is built beside the layer that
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

} // namespace platform
