#include "platform/foundation/ClassRegistry.h"

#include <QHash>
#include <QReadWriteLock>

namespace platform {

namespace {

struct Registry {
    QReadWriteLock lock;
    ClassRegistry::Registrations all;
    QHash<QString, std::function<QObject *()>> &factories = all.factories;
    QHash<QString, std::function<QObject *()>> &made = all.made;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

void ClassRegistry::registerClass(const QString &name, std::function<QObject *()> sharedInstance)
{
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    r.made.remove(name);
    if (sharedInstance)
        r.factories.insert(name, std::move(sharedInstance));
    else
        r.factories.remove(name);
}

void ClassRegistry::unregisterClass(const QString &name)
{
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    r.factories.remove(name);
    r.made.remove(name);
}

bool ClassRegistry::isRegistered(const QString &name)
{
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.factories.contains(name);
}

QObject *ClassRegistry::sharedInstance(const QString &name)
{
    std::function<QObject *()> factory;
    {
        Registry &r = registry();
        QReadLocker locker(&r.lock);
        factory = r.factories.value(name);
    }
    // Called without the lock: making the instance may look up other classes.
    return factory ? factory() : nullptr;
}

void ClassRegistry::setMadeInstance(const QString &name, std::function<QObject *()> made)
{
    Registry &r = registry();
    QWriteLocker locker(&r.lock);
    if (made)
        r.made.insert(name, std::move(made));
    else
        r.made.remove(name);
}

QObject *ClassRegistry::madeInstance(const QString &name)
{
    std::function<QObject *()> made;
    {
        Registry &r = registry();
        QReadLocker locker(&r.lock);
        made = r.made.value(name);
    }
    return made ? made() : sharedInstance(name);
}

ClassRegistry::Registrations ClassRegistry::registrations()
{
    Registry &r = registry();
    QReadLocker locker(&r.lock);
    return r.all;
}

void ClassRegistry::setRegistrations(Registrations registrations)
{
    Registry &r = registry();
    {
        QWriteLocker locker(&r.lock);
        r.factories.swap(registrations.factories);
        r.made.swap(registrations.made);
    }
    // The factories replaced are let go without the lock: one may own
    // something that unregisters itself.
}

} // namespace platform
