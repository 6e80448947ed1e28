#pragma once

#include "platform/foundation/ClassRegistry.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

// The "stepdescription" of a record: the lines naming the projects and steps
// it is a resource of, as the projects module (registered by the class name
// "WABProjectLocalModel") words them. entity is the record's resource kind in
// the project store ("Contact", "Task", "Event", "Communication"). Empty
// without the projects module.
inline QString WFKStepDescription(const QString &entity, const QString &uniqueId)
{
    QObject *model = platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel"));
    QString text;
    if (model && !uniqueId.isEmpty()
        && model->metaObject()->indexOfMethod("stepDescriptionForResource(QString,QString)") >= 0)
        QMetaObject::invokeMethod(model, "stepDescriptionForResource", Qt::DirectConnection, Q_RETURN_ARG(QString, text),
                                  Q_ARG(QString, entity), Q_ARG(QString, uniqueId));
    return text;
}
