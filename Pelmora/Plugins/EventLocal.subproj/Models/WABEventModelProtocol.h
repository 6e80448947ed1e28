#pragma once

#include <QObject>

// What other deliverables ask of an events model by name: its event store,
// as the invokable "eventManager" and the property of that name. A model
// answers it with its own store type (a covariant override).
class WABEventModelProtocol : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *eventManager READ eventManager CONSTANT)

public:
    using QObject::QObject;
    Q_INVOKABLE virtual QObject *eventManager() const = 0;
};
