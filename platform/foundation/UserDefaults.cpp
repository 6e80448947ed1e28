#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

namespace platform {

namespace {

QMutex g_domainLock;
QString g_applicationDomain = QStringLiteral("com.norvale.Pelmora");

struct Domain {
    QVariantMap values;
    bool loaded = false;
    bool dirty = false;
};

} // namespace

struct UserDefaults::Private {
    mutable QMutex lock;
    QString applicationDomain;
    QString folder;
    QVariantMap registration;
    QStringList suites; // latest added last
    mutable QHash<QString, Domain> domains;
    // Changes are written at the next turn of the event loop (the context of
    // that write, made on first use in the application's thread).
    bool writeWhenChanged = false;
    bool writePending = false;
    std::unique_ptr<QObject> writer;

    // Writes a domain with unsaved changes to its file; false when that failed.
    bool write(const QString &name, Domain &domain) const
    {
        const QString path = pathOf(name);
        QString error;
        if (path.isEmpty() || !QDir().mkpath(folder)
            || !PropertyList::writeFile(path, domain.values, PlistFormat::Xml, &error)) {
            log(QStringLiteral("Cannot write the defaults of %1: %2").arg(name, error));
            return false;
        }
        domain.dirty = false;
        return true;
    }

    // The domain's file; empty when the name cannot be a file name.
    QString pathOf(const QString &name) const
    {
        return paths::pathInside(folder, paths::encodedFileName(name) + QStringLiteral(".plist"));
    }

    QVariantMap readDomain(const QString &name) const
    {
        const QString path = pathOf(name);
        if (path.isEmpty() || !QFile::exists(path))
            return {};
        QString error;
        const QVariant value = PropertyList::readFile(path, &error);
        if (!error.isEmpty())
            log(QStringLiteral("Cannot read the defaults of %1: %2").arg(name, error));
        return value.toMap();
    }

    Domain &domain(const QString &name) const
    {
        Domain &d = domains[name];
        if (!d.loaded) {
            d.values = readDomain(name);
            d.loaded = true;
        }
        return d;
    }

    QVariant lookup(const QString &key) const
    {
        for (auto it = suites.crbegin(); it != suites.crend(); ++it) {
            const Domain &suite = domain(*it);
            const auto found = suite.values.constFind(key);
            if (found != suite.values.cend())
                return *found;
        }
        const Domain &app = domain(applicationDomain);
        const auto found = app.values.constFind(key);
        if (found != app.values.cend())
            return *found;
        return registration.value(key);
    }

    // The domain files of the folder by file name, with their bytes.
    QHash<QString, QByteArray> readFiles() const
    {
        QHash<QString, QByteArray> files;
        const QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("*.plist")}, QDir::Files | QDir::Hidden)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                files.insert(name, file.readAll());
        }
        return files;
    }

    void writeFiles(const QHash<QString, QByteArray> &files) const
    {
        const QDir dir(folder);
        const QHash<QString, QByteArray> current = readFiles();
        for (auto it = current.cbegin(); it != current.cend(); ++it) {
            if (!files.contains(it.key()) && !QFile::remove(dir.filePath(it.key())))
                log(QStringLiteral("Cannot remove the defaults file %1").arg(it.key()));
        }
        if (!files.isEmpty())
            QDir().mkpath(folder);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const auto found = current.constFind(it.key());
            if (found != current.cend() && *found == it.value())
                continue;
            QFile file(dir.filePath(it.key()));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(it.value()) != it.value().size())
                log(QStringLiteral("Cannot write the defaults file %1").arg(it.key()));
        }
    }

    QVariantMap representation() const
    {
        QVariantMap all = registration;
        const auto merge = [&all](const QVariantMap &values) {
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                all.insert(it.key(), it.value());
        };
        merge(domain(applicationDomain).values);
        for (const QString &suite : suites)
            merge(domain(suite).values);
        return all;
    }
};

struct UserDefaults::Snapshot::Data {
    QVariantMap registration;
    QStringList suites;
    QHash<QString, Domain> domains;
    QHash<QString, QByteArray> files;
};

UserDefaults::Snapshot::Snapshot() = default;
UserDefaults::Snapshot::~Snapshot() = default;
UserDefaults::Snapshot::Snapshot(const Snapshot &) = default;
UserDefaults::Snapshot &UserDefaults::Snapshot::operator=(const Snapshot &) = default;

UserDefaults &UserDefaults::standardUserDefaults()
{
    // Never destroyed, so code running at exit may still read it; its changes
    // are written as they are made, and once more when the application is
    // about to quit.
    static UserDefaults *instance = [] {
        QString domain;
        {
            QMutexLocker locker(&g_domainLock);
            domain = g_applicationDomain;
        }
        auto *defaults = new UserDefaults(domain);
        // What the user chooses is kept even when the program does not reach
        // its quit.
        defaults->setWritesChangesWhenMade(true);
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [defaults] { defaults->synchronize(); });
        return defaults;
    }();
    return *instance;
}

void UserDefaults::setApplicationDomain(const QString &domain)
{
    QMutexLocker locker(&g_domainLock);
    g_applicationDomain = domain;
}

UserDefaults::UserDefaults(const QString &applicationDomain, const QString &folder)
    : d(std::make_unique<Private>())
{
    d->applicationDomain = applicationDomain;
    d->folder = folder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pelmora")
        : folder;
}

UserDefaults::~UserDefaults()
{
    synchronize();
}

QString UserDefaults::applicationDomain() const
{
    return d->applicationDomain;
}

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    QMutexLocker locker(&d->lock);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        d->registration.insert(it.key(), it.value());
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    QMutexLocker locker(&d->lock);
    return d->lookup(key);
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString();
    default:
        return {};
    }
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        return text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toLongLong() != 0;
    }
    return value.toBool();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    if (value.metaType().id() == QMetaType::Double)
        return qint64(value.toDouble());
    return value.toLongLong();
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return objectForKey(key).toDouble();
}

QVariantList UserDefaults::arrayForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    const int type = value.metaType().id();
    return type == QMetaType::QVariantList || type == QMetaType::QStringList ? value.toList() : QVariantList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.metaType().id() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QByteArray UserDefaults::dataForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    // Refused here rather than failing the whole domain's file later.
    QString error;
    if (PropertyList::write(value, PlistFormat::Binary, &error).isEmpty()) {
        log(QStringLiteral("Refusing to store the default %1: %2").arg(key, error));
        return;
    }
    {
        QMutexLocker locker(&d->lock);
        Domain &app = d->domain(d->applicationDomain);
        if (app.values.value(key) == value && app.values.value(key).metaType() == value.metaType())
            return;
        app.values.insert(key, value);
        app.dirty = true;
    }
    scheduleWrite();
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(didChangeNotification), this);
}

void UserDefaults::setBool(bool value, const QString &key)
{
    setObject(value, key);
}

void UserDefaults::complementBoolForKey(const QString &key)
{
    setBool(!boolForKey(key), key);
}

void UserDefaults::setInteger(qint64 value, const QString &key)
{
    setObject(value, key);
}

void UserDefaults::setDouble(double value, const QString &key)
{
    setObject(value, key);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    {
        QMutexLocker locker(&d->lock);
        Domain &app = d->domain(d->applicationDomain);
        if (app.values.remove(key) == 0)
            return;
        app.dirty = true;
    }
    scheduleWrite();
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(didChangeNotification), this);
}

void UserDefaults::addSuiteNamed(const QString &domain)
{
    {
        QMutexLocker locker(&d->lock);
        if (domain.isEmpty() || domain == d->applicationDomain)
            return;
        d->suites.removeAll(domain);
        d->suites.append(domain);
    }
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(didChangeNotification), this);
}

void UserDefaults::removeSuiteNamed(const QString &domain)
{
    {
        QMutexLocker locker(&d->lock);
        if (d->suites.removeAll(domain) == 0)
            return;
    }
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(didChangeNotification), this);
}

QVariantMap UserDefaults::persistentDomainForName(const QString &name) const
{
    QMutexLocker locker(&d->lock);
    return d->domain(name).values;
}

void UserDefaults::setPersistentDomain(const QVariantMap &domain, const QString &name)
{
    QString error;
    if (PropertyList::write(domain, PlistFormat::Binary, &error).isEmpty()) {
        log(QStringLiteral("Refusing to store the defaults of %1: %2").arg(name, error));
        return;
    }
    {
        QMutexLocker locker(&d->lock);
        Domain &target = d->domain(name);
        target.values = domain;
        target.dirty = true;
    }
    scheduleWrite();
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(didChangeNotification), this);
}

void UserDefaults::removePersistentDomainForName(const QString &name)
{
    setPersistentDomain({}, name);
}

void UserDefaults::setWritesChangesWhenMade(bool flag)
{
    {
        QMutexLocker locker(&d->lock);
        d->writeWhenChanged = flag;
    }
    if (flag)
        scheduleWrite();
}

void UserDefaults::scheduleWrite()
{
    QCoreApplication *app = QCoreApplication::instance();
    QObject *writer = nullptr;
    {
        QMutexLocker locker(&d->lock);
        // Without an event loop the changes wait for synchronize().
        if (!d->writeWhenChanged || d->writePending || !app)
            return;
        if (!d->writer) {
            d->writer = std::make_unique<QObject>();
            d->writer->moveToThread(app->thread());
        }
        d->writePending = true;
        writer = d->writer.get();
    }
    // Many changes made in one go are written together.
    QMetaObject::invokeMethod(writer, [this] { writeChanges(); }, Qt::QueuedConnection);
}

void UserDefaults::writeChanges()
{
    QMutexLocker locker(&d->lock);
    d->writePending = false;
    for (auto it = d->domains.begin(); it != d->domains.end(); ++it) {
        if (it->loaded && it->dirty)
            d->write(it.key(), it.value());
    }
}

bool UserDefaults::synchronize()
{
    bool ok = true;
    bool changed = false;
    {
        QMutexLocker locker(&d->lock);
        for (auto it = d->domains.begin(); it != d->domains.end(); ++it) {
            Domain &domain = it.value();
            if (!domain.loaded)
                continue;
            if (!domain.dirty) {
                QVariantMap reloaded = d->readDomain(it.key());
                if (reloaded != domain.values) {
                    domain.values = std::move(reloaded);
                    changed = true;
                }
                continue;
            }
            ok = d->write(it.key(), domain) && ok;
        }
    }
    if (changed)
        NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(didChangeNotification), this);
    return ok;
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QMutexLocker locker(&d->lock);
    return d->representation();
}

UserDefaults::Snapshot UserDefaults::snapshot() const
{
    auto data = std::make_shared<Snapshot::Data>();
    {
        QMutexLocker locker(&d->lock);
        data->registration = d->registration;
        data->suites = d->suites;
        data->domains = d->domains;
        data->files = d->readFiles();
    }
    Snapshot snapshot;
    snapshot.d = std::move(data);
    return snapshot;
}

void UserDefaults::restore(const Snapshot &snapshot, Registrations registrations)
{
    if (!snapshot.d)
        return;
    const Snapshot::Data &data = *snapshot.d;
    bool changed = false;
    {
        QMutexLocker locker(&d->lock);
        const QVariantMap before = d->representation();
        d->writeFiles(data.files);
        if (registrations == Registrations::Restored)
            d->registration = data.registration;
        d->suites = data.suites;
        d->domains = data.domains;
        changed = d->representation() != before;
    }
    if (changed)
        NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(didChangeNotification), this);
}

} // namespace platform
