#pragma once

#include <QHash>
#include <QString>

#include <memory>

namespace platform {
class ManagedObjectModel;
}

// The models of the link store. Both have the entity "LinkedObject" with
// `uri`, `uniqueId`, `type` and the to-many `linkedObjects`:
// - "LinkManager_v1", the first release, kept only one direction of a link in
//   `linkedObjects` with its inverse `linkedBy`;
// - "LinkManager_v2", the current one (store version 3 uses it too), keeps
//   both directions in `linkedObjects` itself.
namespace WABLinkModel {

inline const QString kEntityName = QStringLiteral("LinkedObject");
// Store metadata: the store's version; 3 is current.
inline const QString kVersionKey = QStringLiteral("com.norvale.links.version");
constexpr unsigned kCurrentVersion = 3;

std::shared_ptr<const platform::ManagedObjectModel> currentModel(); // "LinkManager_v2"
std::shared_ptr<const platform::ManagedObjectModel> firstModel();   // "LinkManager_v1"

// Entity name of a record -> its link type (1 task, 16 event, 8 communication).
const QHash<QString, int> &entityNameToType();

} // namespace WABLinkModel
