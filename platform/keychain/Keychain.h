#pragma once

#include <QString>

#include <functional>

class QObject;

namespace platform {

// Passwords in the user's secret store (the Secret Service of the desktop
// session), by service and account. Every call answers later, on context's
// thread (never when context is gone by then); nothing waits. There is no
// fallback to a file: without a secret store the calls fail.
class Keychain
{
public:
    struct Result
    {
        bool ok = false;
        // The entry does not exist (reading or deleting).
        bool notFound = false;
        QString password;
        QString error;
    };
    using Done = std::function<void(const Result &)>;

    static void readPassword(const QString &service, const QString &account, QObject *context, Done done);
    static void writePassword(const QString &service, const QString &account, const QString &password,
        QObject *context, Done done);
    static void deletePassword(const QString &service, const QString &account, QObject *context, Done done);
};

} // namespace platform
