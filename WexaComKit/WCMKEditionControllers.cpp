#include "WCMKEditionControllers.h"

#include <QHash>
#include <QMutex>

namespace {
QMutex s_factoriesLock;
QHash<QString, std::function<QObject *()>> &factories()
{
    static QHash<QString, std::function<QObject *()>> table;
    return table;
}
} // namespace

void WCMKEditionControllers::registerFactory(const QString &className, std::function<QObject *()> factory)
{
    QMutexLocker locker(&s_factoriesLock);
    factories().insert(className, std::move(factory));
}

QObject *WCMKEditionControllers::create(const QString &className)
{
    std::function<QObject *()> factory;
    {
        QMutexLocker locker(&s_factoriesLock);
        factory = factories().value(className);
    }
    return factory ? factory() : nullptr;
}
