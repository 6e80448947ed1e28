#pragma once

#include <QObject>

// What other deliverables ask of a tasks model by name: its task store, as
// the invokable "todoManager" and the property of that name. A model answers
// it with its own store type (a covariant override).
class WABTaskModelProtocol : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *todoManager READ todoManager CONSTANT)

public:
    using QObject::QObject;
    Q_INVOKABLE virtual QObject *todoManager() const = 0;
};
