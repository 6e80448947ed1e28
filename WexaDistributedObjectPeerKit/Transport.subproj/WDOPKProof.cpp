#include "WDOPKProof.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QtEndian>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace WDOPKProof {

namespace {

void appendField(QByteArray &out, const QByteArray &field)
{
    char length[4];
    qToBigEndian<quint32>(quint32(field.size()), length);
    out.append(length, 4);
    out.append(field);
}

} // namespace

QByteArray derivedKey(const QString &password, const QString &ownerId)
{
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> cache;
    const QByteArray secret = password.toUtf8();
    const QByteArray salt = ownerId.toUtf8();
    // Without a password there is nothing to slow a guesser down for; a
    // stranger naming ever new ids then cannot make us run the slow function.
    if (secret.isEmpty())
        return QCryptographicHash::hash(QByteArrayLiteral("WDOPK no password:") + salt, QCryptographicHash::Sha256);
    // The cache is keyed by a hash of both, never by the password itself.
    QByteArray cacheKey;
    appendField(cacheKey, secret);
    appendField(cacheKey, salt);
    cacheKey = QCryptographicHash::hash(cacheKey, QCryptographicHash::Sha256);
    {
        QMutexLocker lock(&mutex);
        const auto it = cache.constFind(cacheKey);
        if (it != cache.constEnd())
            return *it;
    }
    QByteArray key(32, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
            int(salt.size()), iterations, EVP_sha256(), int(key.size()), reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};
    QMutexLocker lock(&mutex);
    if (cache.size() > 256)
        cache.clear();
    cache.insert(cacheKey, key);
    return key;
}

QByteArray proof(const QByteArray &key, Role proverRole, const Context &context)
{
    if (key.isEmpty())
        return {};
    QByteArray input("WDOPK peer proof 1");
    appendField(input, proverRole == Role::Client ? QByteArrayLiteral("client") : QByteArrayLiteral("server"));
    appendField(input, context.clientNonce);
    appendField(input, context.serverNonce);
    appendField(input, context.proverId.toUtf8());
    appendField(input, context.verifierId.toUtf8());
    appendField(input, context.serverCertificateFingerprint);
    return QMessageAuthenticationCode::hash(input, key, QCryptographicHash::Sha256);
}

bool verify(const QByteArray &mac, const QString &password, Role proverRole, const Context &context)
{
    const QByteArray expected = proof(derivedKey(password, context.verifierId), proverRole, context);
    return !expected.isEmpty() && mac.size() == expected.size()
        && CRYPTO_memcmp(mac.constData(), expected.constData(), size_t(mac.size())) == 0;
}

QByteArray randomNonce()
{
    QByteArray nonce(nonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), nonceSize) != 1)
        return {};
    return nonce;
}

} // namespace WDOPKProof
