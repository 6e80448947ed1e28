#pragma once

#include <QString>

#include <memory>

namespace platform {
class ManagedObjectModel;
}

// The entities of the template store ("EmailingDataModel"): Template,
// TemplateGroup, BasicAttachment, TextPart and Emailing, each with its class.
namespace CWEmailingDataModel {

inline const QString kName = QStringLiteral("EmailingDataModel");

// The one finished model, shared by every coordinator that opens a template store.
std::shared_ptr<const platform::ManagedObjectModel> model();

} // namespace CWEmailingDataModel
