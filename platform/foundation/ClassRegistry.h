#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QObject;

namespace platform {

// Finds the shared instance of a class by its name, for upward calls into code
// this layer cannot link. A caller that finds nothing does nothing. Thread-safe.
class ClassRegistry
{
public:
    // A later registration under the same name replaces the earlier one.
    static void registerClass(const QString &name, std::function<QObject *()> sharedInstance);
    static void unregisterClass(const QString &name);
    static bool isRegistered(const QString &name);
    // nullptr when nothing is registered under name.
    static QObject *sharedInstance(const QString &name);
    // For a class whose instance is costly and made on first need: made
    // answers the instance once it exists, nullptr before. A later
    // registerClass under the name drops it.
    static void setMadeInstance(const QString &name, std::function<QObject *()> made);
    // The instance as it stands, without making it: what setMadeInstance
    // gave answers, else the shared instance.
    static QObject *madeInstance(const QString &name);

    // Every registration by name, to be put back with setRegistrations: the
    // test main puts them back after each test, so no test finds the
    // instances another registered.
    struct Registrations
    {
        QHash<QString, std::function<QObject *()>> factories;
        QHash<QString, std::function<QObject *()>> made;
    };
    static Registrations registrations();
    static void setRegistrations(Registrations registrations);
};

} // namespace platform
