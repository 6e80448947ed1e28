#pragma once

#include <QByteArray>
#include <QString>

// The password proof of a peer connection. The owner of a sharing password
// (the verifier) never receives it: the prover derives a key from it with
// PBKDF2-SHA256 salted with the owner's id, and sends an HMAC-SHA256 over
// both nonces of this connection, both ids, its own role and the fingerprint
// of the server certificate the TLS session showed. A proof taken from another
// connection (other nonces) or relayed through another server (another
// certificate) does not verify. No password and an empty password are the same.
namespace WDOPKProof {

enum class Role { Client, Server };

constexpr int iterations = 100000;
constexpr int nonceSize = 32;

// PBKDF2-SHA256(password, ownerId): 32 bytes. Derived keys are kept in memory
// for the life of the process, so a connection does not pay the derivation
// again for a pair it has seen. No password (or an empty one) gives a plain
// SHA-256 of the owner's id: the answer to a stranger costs no derivation.
QByteArray derivedKey(const QString &password, const QString &ownerId);

struct Context
{
    QByteArray clientNonce;
    QByteArray serverNonce;
    QString proverId;
    QString verifierId;
    QByteArray serverCertificateFingerprint;
};

QByteArray proof(const QByteArray &key, Role proverRole, const Context &context);
// Constant-time comparison with the proof the password gives.
bool verify(const QByteArray &mac, const QString &password, Role proverRole, const Context &context);

// 32 random bytes; empty when the random source fails.
QByteArray randomNonce();

} // namespace WDOPKProof
