#pragma once

#include <QString>

#include <functional>

class QObject;

// Edition view controllers belong to the communication views library, which
// registers a factory per class name; without one nothing is made.
namespace WCMKEditionControllers {
void registerFactory(const QString &className, std::function<QObject *()> factory);
QObject *create(const QString &className);
}
