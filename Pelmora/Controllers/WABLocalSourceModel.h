#pragma once

#include "WFKNode.h"

#include "platform/objectstore/FetchRequest.h"

#include <QImage>
#include <QString>

class QObject;

// What the models of the local tasks and of the local events give their
// sources outline alike: the outline's node of the local source and the
// count of the records it shows.
namespace WABLocalSourceModel {

// The node of a local source: its name, the window title, no count yet, the
// picture, the tool tip, the model and the class of its controller.
WFKNodePtr sourceNode(const QString &name, const QString &windowTitle, const QImage &image, const QString &toolTip,
                      QObject *model, const QString &controllerClass);

// The records of `entity` in the store's own file that are neither
// generated occurrences nor replies; none without a store.
template <class Manager>
int countOwnRecords(Manager *manager, const QString &entity)
{
    if (!manager)
        return 0;
    platform::FetchRequest request(
        entity, platform::Predicate::predicateWithFormat(QStringLiteral("isRecurrence == 0 AND isReply == 0")));
    request.affectedStores = {manager->primaryStore()};
    return qMax(0, manager->managedObjectContext()->countForFetchRequest(request));
}

} // namespace WABLocalSourceModel
