#include "WABTaskTrash.h"
#include "WABTasksString.h"

#include "WBRKSchedulingMessages.h"
#include "WBRKTodo.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>

namespace WABTaskTrash {

void trashTask(const WBRKTodo *task)
{
    QObject *trash = platform::ClassRegistry::sharedInstance(className);
    if (!trash || !task)
        return;
    WBRKIcalComponentPtr component = task->component();
    const QString text = WBRKSchedulingMessages::icsStringRepresentation(component.get(),
                                                                         QStringLiteral("WABTaskTrash"),
                                                                         QStringLiteral("trashTask"));
    if (text.isEmpty())
        return;
    QMetaObject::invokeMethod(trash, "createTrashedTaskWithComponent", Qt::DirectConnection, Q_ARG(QString, text),
                              Q_ARG(QString, WABTasksString("Local")));
}

void saveTasks()
{
    if (QObject *trash = platform::ClassRegistry::sharedInstance(className))
        QMetaObject::invokeMethod(trash, "saveTasks", Qt::DirectConnection);
}

} // namespace WABTaskTrash
