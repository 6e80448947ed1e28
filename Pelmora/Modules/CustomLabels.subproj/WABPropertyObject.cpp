#include "WABPropertyObject.h"

namespace {
const QString kLabels = QStringLiteral("labels");
}

void WABPropertyObject::addLabelsObject(platform::ManagedObject *label) { addObject(label, kLabels); }

void WABPropertyObject::addLabels(const QList<platform::ManagedObject *> &labels)
{
    for (platform::ManagedObject *label : labels)
        addObject(label, kLabels);
}

void WABPropertyObject::removeLabelsObject(platform::ManagedObject *label) { removeObject(label, kLabels); }

void WABPropertyObject::removeLabels(const QList<platform::ManagedObject *> &labels)
{
    for (platform::ManagedObject *label : labels)
        removeObject(label, kLabels);
}
