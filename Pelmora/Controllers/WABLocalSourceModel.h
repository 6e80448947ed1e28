#pragma once

#include "WABCategoryController.h"
#include "WABSavedRecords.h"
#include "WFKNode.h"

#include "platform/foundation/Paths.h"
#include "platform/objectstore/FetchRequest.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>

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

// Readies the local store just opened: every record has its search file in
// the metadata cache's `folder` with that `extension`, the categories are
// the calendar's, and `recount` runs whenever records of `entity` came or
// went at a save, whoever saved the store (an editor, an import, another
// tab).
template <class Manager>
void prepareLocalStore(Manager *manager, const QString &entity, const QString &folder, const QString &extension,
                       QObject *owner, std::function<void()> recount)
{
    manager->setShouldCreateMetadata(true);
    manager->setMetadataDirectoryPath(platform::paths::metadataCacheFolder() + QLatin1Char('/') + folder);
    manager->setMetadataFileExtension(extension);
    manager->setCategoryController(WABCategoryController::calendarLookup());
    WABSavedRecords::whenRecordsComeOrGo(manager->managedObjectContext(), entity, owner, std::move(recount));
}

// The default smart filters: the property list at `path`, or the kind's
// resource `fallback` for none.
QVariantMap defaultSmartGroupsResource(const QString &path, const QString &fallback);

} // namespace WABLocalSourceModel
