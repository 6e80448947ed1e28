#pragma once

// Internal: the table of entry points of the QtKeychain library of ours
// (platform/keychainbackend), which the secret store layer opens the first
// time a password is read, written or deleted. QtKeychain is then loaded by a
// program only once it needs a password, not at its start. Never included by
// public headers.

#include "platform/keychain/Keychain.h"

namespace platform::keychain {

// One entry per function of Keychain.h, with the same arguments.
struct Backend
{
    // Raised whenever a signature below changes: a library of another build
    // is refused instead of being called with the wrong arguments.
    static constexpr int CurrentVersion = 1;
    int version;

    void (*readPassword)(const QString &service, const QString &account, QObject *context, Keychain::Done done);
    void (*writePassword)(const QString &service, const QString &account, const QString &password,
                          QObject *context, Keychain::Done done);
    void (*deletePassword)(const QString &service, const QString &account, QObject *context, Keychain::Done done);
};

// The backend, opened on first use (once per process, thread-safe). Null with
// *error set when the library or QtKeychain cannot be loaded; every call of
// Keychain.h then answers that error. PELMORA_KEYCHAIN_LIBRARY, when set,
// names another file to open (a missing one stands for a system without
// QtKeychain).
const Backend *backend(QString *error);

} // namespace platform::keychain

// The one symbol the backend library exports for the secret store layer to
// look up.
#define PELMORA_KEYCHAIN_BACKEND_SYMBOL "pelmora_keychain_backend"
extern "C" const platform::keychain::Backend *pelmora_keychain_backend();
