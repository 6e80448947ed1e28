#include "platform/foundation/ClassRegistry.h"

#include <QHash>
#include <QReadWriteLock>

namespace platform {

namespace {

struct Registry {
    QReadWriteLock lock;
    QHash<QString, std::function<QObject *()>> factories;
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

} // namespace platform
