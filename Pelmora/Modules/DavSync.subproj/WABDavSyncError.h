#pragma once

#include <QString>

struct WDVKError;

// Why a sync stopped, as a value: a kind the caller can act on (ask for the
// password again, show the certificate problem, retry later) and a sentence
// a user can read. An empty kind means no error.
struct WABDavSyncError
{
    enum class Kind {
        None,
        WrongPassword,      // the server refused the user name or password
        CredentialsWithheld, // the password was not sent (plain HTTP or another host)
        CertificateRefused, // the server's TLS certificate could not be verified
        ServerGone,         // no answer: host unknown, connection refused, timeout
        QuotaExceeded,      // the server has no room for a change (507, quota)
        Forbidden,          // the account may not read or write the collection (403)
        CollectionGone,     // the collection itself is no longer on the server (404/410)
        ChangeRefused,      // the server did not take changes made here; they stay queued
        ServerFailed,       // the server failed (a 5xx status of its own)
        ServerError,        // any other refusal or an answer that could not be read
        LocalStore,         // the local store or the sync state could not be written
        Cancelled,          // the caller stopped the sync
    };

    Kind kind = Kind::None;
    // For people, in the program's language.
    QString message;
    // For the log: the request and what the server answered.
    QString detail;

    bool isError() const { return kind != Kind::None; }
    explicit operator bool() const { return isError(); }

    static WABDavSyncError make(Kind kind, const QString &detail = {});
    // Classifies a WebDAV client error.
    static WABDavSyncError fromDavError(const WDVKError &error);
    // The sentence shown for a kind.
    static QString messageForKind(Kind kind);
    // The server did not take `count` changes; error: the first refusal.
    static WABDavSyncError refusedChanges(int count, const WDVKError &first);
    // Whether the error refuses the one resource written, so the other
    // changes may still be sent (a status of 4xx that is no question of the
    // password or of the collection itself).
    static bool refusesOneChange(const WDVKError &error);
};
