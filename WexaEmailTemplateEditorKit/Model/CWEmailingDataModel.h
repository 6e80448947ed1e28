#pragma once

#include <QString>

#include <memory>

namespace platform {
class ManagedObjectContext;
class ManagedObjectModel;
struct ObjectStoreError;
}

// The entities of the template store ("EmailingDataModel"): Template,
// TemplateGroup, BasicAttachment, TextPart and Emailing, each with its class.
namespace CWEmailingDataModel {

inline const QString kName = QStringLiteral("EmailingDataModel");

// The one finished model, shared by every coordinator that opens a template store.
std::shared_ptr<const platform::ManagedObjectModel> model();

// The first version of the model, before invitation templates: the same
// templates, groups and attachments, without the "invitation" kind and the
// reserved entities.
std::shared_ptr<const platform::ManagedObjectModel> modelVersion1();

// The mapping from the first version to the current one: every template,
// group and attachment copied with its values and links; the templates
// become ordinary ones (invitation 0). A template or group without a
// uniqueId gets a new one.
bool migrateVersion1(platform::ManagedObjectContext &source, platform::ManagedObjectContext &destination,
                     platform::ObjectStoreError *error);

} // namespace CWEmailingDataModel
