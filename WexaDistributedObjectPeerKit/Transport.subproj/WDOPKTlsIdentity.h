#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>

// The key and self-signed certificate a peer shows in its TLS sessions. Made
// once, at the first start, and kept in one PEM file of mode 0600 (created
// exclusively, then renamed into place); the same file serves every later
// start, so the certificate fingerprint that remote peers pin stays the same.
struct WDOPKTlsIdentity
{
    QSslKey key;
    QSslCertificate certificate;

    // SHA-256 of the certificate's DER form.
    QByteArray fingerprint() const;

    // Reads the identity kept at path, or makes and keeps a new one when there
    // is no file. A file that cannot be read, is not ours alone (group or
    // others may read it) or does not hold a key and its certificate is not
    // replaced: the answer is then nothing and *error says why.
    static std::optional<WDOPKTlsIdentity> loadOrCreate(const QString &path, QString *error = nullptr);
    // The file of the peer with that id under the application support folder.
    static QString defaultPath(const QString &peerUniqueId);
};
