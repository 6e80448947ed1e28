#pragma once

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

// Calls to the named services of the program (module controllers, window
// controllers, panes), found by class name in the registry. A service that is
// absent, or that does not answer the operation, makes the call do nothing.
namespace WABServices {

QObject *find(const QString &className);
// The named service as it stands, without making one that is made on first
// need (ClassRegistry::setMadeInstance): nullptr until then.
QObject *findMade(const QString &className);

// Whether object has an invokable operation (slot or Q_INVOKABLE) of that name.
bool answers(const QObject *object, const char *operation);

template <class... Args>
bool send(QObject *object, const char *operation, Args... arguments)
{
    if (!answers(object, operation))
        return false;
    return QMetaObject::invokeMethod(object, operation, Qt::DirectConnection, arguments...);
}

template <class... Args>
bool send(const QString &className, const char *operation, Args... arguments)
{
    return send(find(className), operation, arguments...);
}

// What object answers to an operation without arguments; a default value when
// it is absent, does not answer or answers with another type.
template <class T>
T ask(QObject *object, const char *operation)
{
    T value{};
    if (answers(object, operation))
        QMetaObject::invokeMethod(object, operation, Qt::DirectConnection,
                                  QReturnArgument<T>(QMetaType::fromType<T>().name(), value));
    return value;
}

// The object a service answers for an operation without arguments; null
// when it is absent or does not answer. An operation declared to answer a
// pointer to a class derived from QObject answers too.
QObject *askObject(QObject *target, const char *operation);

} // namespace WABServices
