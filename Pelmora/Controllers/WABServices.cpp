#include "WABServices.h"

#include <QMetaMethod>
#include <QVariant>

namespace WABServices {

QObject *find(const QString &className)
{
    return platform::ClassRegistry::sharedInstance(className);
}

QObject *findMade(const QString &className)
{
    return platform::ClassRegistry::madeInstance(className);
}

QObject *askObject(QObject *target, const char *operation)
{
    if (!target)
        return nullptr;
    // Read through the declared answer type: a call asking for a QObject *
    // directly is refused by an operation declared with a derived class.
    const QMetaObject *meta = target->metaObject();
    const QByteArray name(operation);
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal || method.name() != name || method.parameterCount() != 0)
            continue;
        const QMetaType type = method.returnMetaType();
        if (!(type.flags() & QMetaType::PointerToQObject))
            break;
        QVariant answer(type);
        if (!method.invoke(target, Qt::DirectConnection, QGenericReturnArgument(method.typeName(), answer.data())))
            return nullptr;
        return answer.value<QObject *>();
    }
    return ask<QObject *>(target, operation);
}

bool answers(const QObject *object, const char *operation)
{
    if (!object)
        return false;
    const QMetaObject *meta = object->metaObject();
    const QByteArray name(operation);
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal && method.name() == name)
            return true;
    }
    return false;
}

} // namespace WABServices
