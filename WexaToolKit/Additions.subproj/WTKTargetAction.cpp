#include "WTKTargetAction.h"

#include <QMetaObject>
#include <QObject>

bool wtkSendAction(QObject *target, const QByteArray &action, QObject *sender)
{
    if (!target || action.isEmpty())
        return false;
    const QMetaObject *meta = target->metaObject();
    const QByteArray withSender = action + "(QObject*)";
    if (meta->indexOfMethod(withSender.constData()) >= 0)
        return QMetaObject::invokeMethod(target, action.constData(), Qt::DirectConnection, Q_ARG(QObject *, sender));
    return QMetaObject::invokeMethod(target, action.constData(), Qt::DirectConnection);
}
