#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the the program API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// the program itself and its own tests can include it.
//

#include "WABCategoryController.h"

#include "platform/ui/ArrayController.h"

#include <QHash>

#include <array>
#include <map>

namespace platform {
class PersistentStore;
}

struct WABCategoryControllerPrivate
{
    WABCategoryController::Options options;
    platform::UserDefaults *defaults = nullptr;
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<platform::ManagedObjectContext> context;
    platform::PersistentStore *store = nullptr;
    bool fallback = false;
    QString openError;

    QHash<QString, WABCategory *> cache;
    WABCategorySorter sorter;

    // The per-kind lists, in the order contact, group, task, event,
    // communication, project.
    static constexpr std::array<qint16, 6> listTypes{ WABCategory::personCategoryType,
        WABCategory::groupCategoryType, WABCategory::taskCategoryType, WABCategory::eventCategoryType,
        WABCategory::recordCategoryType, WABCategory::projectCategoryType };
    std::map<qint16, std::unique_ptr<platform::ArrayController>> lists;
    std::unique_ptr<WABCategoryArrayController> paneList;
    // (type, reversible) -> transformer.
    std::map<std::pair<qint16, bool>, std::shared_ptr<platform::ValueTransformer>> transformers;
};
