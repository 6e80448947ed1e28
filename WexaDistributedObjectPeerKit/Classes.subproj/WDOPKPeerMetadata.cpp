#include "WDOPKPeerMetadata.h"

#include "WDOPKConnection.h"
#include "WDOPKPeerIdentity.h"

#include <WFKStringAdditions.h>

#include <QHash>
#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

const QString kUniqueIdKey = QStringLiteral("WDOPKPeerMetadata_uniqueId");
const QString kPortNumberKey = QStringLiteral("WDOPKPeerMetadata_portNumber");
const QString kIpAddressKey = QStringLiteral("WDOPKPeerMetadata_ipAddress");
const QString kKeyToDecodeKey = QStringLiteral("WDOPKPeerMetadata_keyToDecode");

struct ConnectionEntry
{
    const WDOPKPeerMetadata *record = nullptr;
    std::weak_ptr<WDOPKPeerMetadata> weak;
};

// Connection -> the record that last took it. It holds neither side alive.
QMutex &mapMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<const WDOPKConnection *, ConnectionEntry> &connectionMap()
{
    static QHash<const WDOPKConnection *, ConnectionEntry> map;
    return map;
}

void closeConnection(WDOPKConnection *connection)
{
    if (!connection || !connection->isValid())
        return;
    WDOPKPeerIdentity::debugLog(QStringLiteral("going to invalidate sendPort in currentThread%1.")
                                    .arg(QString::number(quintptr(QThread::currentThread()), 16)));
    // The connection belongs to the peer's server thread: close it there.
    QMetaObject::invokeMethod(connection, [connection] { connection->invalidate(QStringLiteral("replaced")); },
        Qt::AutoConnection);
}

// The name of the object's own class (a sharing plug-in's subclass names itself).
QString className(const WDOPKPeerMetadata &metadata)
{
    const char *mangled = typeid(metadata).name();
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    return name;
}

} // namespace

struct WDOPKPeerMetadata::Private
{
    mutable QMutex mutex;
    QString uniqueId;
    qint32 portNumber = 0;
    QString ipAddress;
    qint32 status = 0;
    qint32 authenticationLevel = 0;
    QByteArray keyToDecode;
    QString password;
    QByteArray certificateFingerprint;
    WDOPKPeer *peer = nullptr;
    QPointer<WDOPKConnection> connection;
};

WDOPKPeerMetadata::WDOPKPeerMetadata()
    : d(std::make_unique<Private>())
{
    d->uniqueId = WFKStringAdditions::uniqueString();
}

WDOPKPeerMetadata::~WDOPKPeerMetadata()
{
    const WDOPKConnection *connection = d->connection.data();
    if (!connection)
        return;
    QMutexLocker lock(&mapMutex());
    auto it = connectionMap().find(connection);
    if (it != connectionMap().end() && it->record == this)
        connectionMap().erase(it);
}

// A getter and a setter under the record's lock.
#define WDOPK_FIELD(Type, Parameter, getter, setter, member)                                                           \
    Type WDOPKPeerMetadata::getter() const                                                                            \
    {                                                                                                                 \
        QMutexLocker lock(&d->mutex);                                                                                 \
        return d->member;                                                                                             \
    }                                                                                                                 \
    void WDOPKPeerMetadata::setter(Parameter value)                                                                   \
    {                                                                                                                 \
        QMutexLocker lock(&d->mutex);                                                                                 \
        d->member = value;                                                                                            \
    }

WDOPK_FIELD(QString, const QString &, uniqueId, setUniqueId, uniqueId)
WDOPK_FIELD(QString, const QString &, ipAddress, setIpAddress, ipAddress)
WDOPK_FIELD(QByteArray, const QByteArray &, keyToDecode, setKeyToDecode, keyToDecode)
WDOPK_FIELD(QString, const QString &, password, setPassword, password)
WDOPK_FIELD(QByteArray, const QByteArray &, certificateFingerprint, setCertificateFingerprint, certificateFingerprint)
WDOPK_FIELD(qint32, qint32, portNumber, setPortNumber, portNumber)
WDOPK_FIELD(qint32, qint32, status, setStatus, status)
WDOPK_FIELD(qint32, qint32, authenticationLevel, setAuthenticationLevel, authenticationLevel)
WDOPK_FIELD(WDOPKPeer *, WDOPKPeer *, peer, setPeer, peer)
#undef WDOPK_FIELD

WDOPKConnection *WDOPKPeerMetadata::connection() const
{
    QMutexLocker lock(&d->mutex);
    return d->connection.data();
}

void WDOPKPeerMetadata::setConnection(WDOPKConnection *connection)
{
    WDOPKConnection *previous = nullptr;
    {
        QMutexLocker lock(&d->mutex);
        previous = d->connection.data();
        d->connection = connection;
    }
    QMutexLocker lock(&mapMutex());
    if (previous) {
        auto it = connectionMap().find(previous);
        if (it != connectionMap().end() && it->record == this)
            connectionMap().erase(it);
    }
    if (connection)
        connectionMap().insert(connection, ConnectionEntry{this, weak_from_this()});
    lock.unlock();
    if (previous && previous != connection)
        closeConnection(previous);
}

std::shared_ptr<WDOPKPeerMetadata> WDOPKPeerMetadata::peerMetadatasForConnection(const WDOPKConnection *connection)
{
    if (!connection)
        return nullptr;
    QMutexLocker lock(&mapMutex());
    const auto it = connectionMap().constFind(connection);
    return it == connectionMap().constEnd() ? nullptr : it->weak.lock();
}

QList<std::shared_ptr<WDOPKPeerMetadata>> WDOPKPeerMetadata::allPeerMetadatasWithConnection()
{
    QList<std::shared_ptr<WDOPKPeerMetadata>> records;
    QMutexLocker lock(&mapMutex());
    for (const ConnectionEntry &entry : std::as_const(connectionMap()))
        if (std::shared_ptr<WDOPKPeerMetadata> record = entry.weak.lock())
            records.append(record);
    return records;
}

void WDOPKPeerMetadata::setMetadata(const WDOPKPeerMetadata &other)
{
    if (&other == this)
        return;
    setUniqueId(other.uniqueId());
    setPortNumber(other.portNumber());
    setIpAddress(other.ipAddress());
    setStatus(other.status());
    setPeer(other.peer());
    setConnection(other.connection());
    setKeyToDecode(other.keyToDecode());
    setPassword(other.password());
    setAuthenticationLevel(other.authenticationLevel());
    setCertificateFingerprint(other.certificateFingerprint());
}

QVariantMap WDOPKPeerMetadata::archive() const
{
    QMutexLocker lock(&d->mutex);
    return {{kUniqueIdKey, d->uniqueId}, {kPortNumberKey, d->portNumber}, {kIpAddressKey, d->ipAddress},
        {kKeyToDecodeKey, d->keyToDecode}};
}

void WDOPKPeerMetadata::unarchive(const QVariantMap &archive)
{
    QMutexLocker lock(&d->mutex);
    d->uniqueId = archive.value(kUniqueIdKey).toString();
    d->portNumber = qint32(archive.value(kPortNumberKey).toLongLong());
    d->ipAddress = archive.value(kIpAddressKey).toString();
    d->keyToDecode = archive.value(kKeyToDecodeKey).toByteArray();
    d->status = 0;
    d->password.clear();
}

QList<WDOPKFieldRule> WDOPKPeerMetadata::archiveRules() const
{
    return {{kUniqueIdKey, WDOPKFieldKind::String, 512, true}, {kPortNumberKey, WDOPKFieldKind::Integer, 0, true},
        {kIpAddressKey, WDOPKFieldKind::String, 64, false}, {kKeyToDecodeKey, WDOPKFieldKind::Bytes, 4096, false}};
}

QString WDOPKPeerMetadata::description() const
{
    const QString name = className(*this);
    QMutexLocker lock(&d->mutex);
    return QStringLiteral("<%1:0x%2> :\n(%3:%4) uniqueId:%5 - authenticationLevel:%6")
        .arg(name, QString::number(quintptr(this), 16).toUpper().rightJustified(8, QLatin1Char('0')))
        .arg(d->ipAddress)
        .arg(d->portNumber)
        .arg(d->uniqueId)
        .arg(d->authenticationLevel);
}
