#pragma once

#include "platform/objectstore/ManagedObjectModel.h"

#include <QString>

#include <memory>

// The models of the project store: the current one (projects, processes,
// ordered steps, step resources, custom fields, categories, contact roles and
// project groups) and the one of the first release, kept to read and convert
// stores written by it.
namespace WABProjectModel {

// Metadata key of the store's model version, and the version written now.
inline const QString versionKey = QStringLiteral("com.norvale.Project.version");
constexpr int currentVersion = 5;

// The one finished current model of the process, built on first use.
std::shared_ptr<const platform::ManagedObjectModel> model();
// A new current model with every entity and class, not finished yet.
std::shared_ptr<platform::ManagedObjectModel> newModel();

// The first release's model: projects holding their steps directly (ordered
// by an "order" number) and the steps holding contact resources.
std::shared_ptr<const platform::ManagedObjectModel> modelVersion1();

} // namespace WABProjectModel
