#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QList>

// A "Property" row of the custom labels store: the key of a property and
// the "labels" kept for it. Each change of the labels is announced to
// observers as a set mutation of "labels" (a union when labels are added,
// a minus when they are removed).
class WABPropertyObject : public platform::ManagedObject
{
    Q_OBJECT

public:
    using platform::ManagedObject::ManagedObject;

    void addLabelsObject(platform::ManagedObject *label);
    void addLabels(const QList<platform::ManagedObject *> &labels);
    void removeLabelsObject(platform::ManagedObject *label);
    void removeLabels(const QList<platform::ManagedObject *> &labels);
};
