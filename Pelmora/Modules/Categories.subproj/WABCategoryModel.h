#pragma once

#include "platform/objectstore/ManagedObjectModel.h"

#include <memory>

// The model of the category store: one entity "Category" (class WABCategory).
namespace WABCategoryModel {

std::shared_ptr<const platform::ManagedObjectModel> model();

} // namespace WABCategoryModel
