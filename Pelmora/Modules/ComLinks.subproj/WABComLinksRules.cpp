#include "WABComLinksRules.h"

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"

#include <algorithm>

namespace WABComLinksRules {

bool passesFilter(const QString &entityName, bool isCommunication, int filter)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        return entityName == QLatin1String("Todo");
    case 2:
        return entityName == QLatin1String("Event");
    case 3:
        return isCommunication;
    default:
        return false;
    }
}

QList<platform::ManagedObject *> sortedByEntityName(QList<platform::ManagedObject *> objects)
{
    const auto name = [](const platform::ManagedObject *object) {
        return object && object->entity() ? object->entity()->name() : QString();
    };
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const platform::ManagedObject *a, const platform::ManagedObject *b) { return name(a) < name(b); });
    return objects;
}

bool canDrop(int sourceCount, bool draggedIncludesSource)
{
    return sourceCount == 1 && !draggedIncludesSource;
}

} // namespace WABComLinksRules
