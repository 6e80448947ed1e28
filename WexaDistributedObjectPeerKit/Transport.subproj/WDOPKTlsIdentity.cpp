#include "WDOPKTlsIdentity.h"

#include "platform/foundation/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

template<typename T, void (*F)(T *)>
struct Deleter
{
    void operator()(T *p) const { F(p); }
};
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

// A P-256 key and a certificate for it, signed by itself, valid ten years.
std::optional<QByteArray> makePem(QString *error)
{
    PKey key(EVP_EC_gen("P-256"));
    Cert cert(X509_new());
    if (!key || !cert) {
        *error = QStringLiteral("the key could not be made");
        return std::nullopt;
    }
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) {
        *error = QStringLiteral("the random source failed");
        return std::nullopt;
    }
    serial[0] &= 0x7f;
    BIGNUM *bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool ok = bn && X509_set_version(cert.get(), 2) == 1
        && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get())) != nullptr
        && X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24 * 3600) != nullptr
        && X509_gmtime_adj(X509_getm_notAfter(cert.get()), 10L * 365 * 24 * 3600) != nullptr
        && X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
               reinterpret_cast<const unsigned char *>("Pelmora peer"), -1, -1, 0)
            == 1
        && X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get())) == 1
        && X509_set_pubkey(cert.get(), key.get()) == 1 && X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
    BN_free(bn);
    if (!ok) {
        *error = QStringLiteral("the certificate could not be made");
        return std::nullopt;
    }
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_X509(bio.get(), cert.get()) != 1) {
        *error = QStringLiteral("the identity could not be written out");
        return std::nullopt;
    }
    return bioBytes(bio.get());
}

bool writePrivately(const QString &path, const QByteArray &pem, QString *error)
{
    const QString temporary = path + QStringLiteral(".new");
    const QByteArray native = QFile::encodeName(temporary);
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("%1 could not be created").arg(temporary);
        return false;
    }
    qsizetype done = 0;
    while (done < pem.size()) {
        const ssize_t n = ::write(fd, pem.constData() + done, size_t(pem.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    const bool written = done == pem.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(native.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(native.constData());
        *error = QStringLiteral("%1 could not be written").arg(path);
        return false;
    }
    return true;
}

std::optional<WDOPKTlsIdentity> parse(const QByteArray &pem)
{
    WDOPKTlsIdentity identity;
    identity.key = QSslKey(pem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    if (identity.key.isNull() || certificates.isEmpty())
        return std::nullopt;
    identity.certificate = certificates.first();
    return identity;
}

} // namespace

QByteArray WDOPKTlsIdentity::fingerprint() const
{
    return certificate.digest(QCryptographicHash::Sha256);
}

std::optional<WDOPKTlsIdentity> WDOPKTlsIdentity::loadOrCreate(const QString &path, QString *error)
{
    QString localError;
    QString &why = error ? *error : localError;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        QDir().mkpath(info.absolutePath());
        const std::optional<QByteArray> pem = makePem(&why);
        if (!pem || !writePrivately(path, *pem, &why))
            return std::nullopt;
    }
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = QStringLiteral("%1 could not be opened").arg(path);
        return std::nullopt;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0
        || st.st_size > 64 * 1024) {
        ::close(fd);
        why = QStringLiteral("%1 is not a private file of this user").arg(path);
        return std::nullopt;
    }
    QByteArray pem(qsizetype(st.st_size), '\0');
    const ssize_t n = ::read(fd, pem.data(), size_t(pem.size()));
    ::close(fd);
    if (n != ssize_t(pem.size())) {
        why = QStringLiteral("%1 could not be read").arg(path);
        return std::nullopt;
    }
    std::optional<WDOPKTlsIdentity> identity = parse(pem);
    if (!identity)
        why = QStringLiteral("%1 holds no key and certificate").arg(path);
    return identity;
}

QString WDOPKTlsIdentity::defaultPath(const QString &peerUniqueId)
{
    return platform::paths::pathInside(platform::paths::applicationSupportFolder() + QStringLiteral("/PeerIdentities"),
        platform::paths::encodedFileName(peerUniqueId) + QStringLiteral(".pem"));
}
