#pragma once

#include "WTKPopUpButton.h"

#include <memory>

// The pull-downs of the browsers' metal button bars and card windows.
namespace WTKPopUpButtonMetalExtensions {

// The standard actions pull-down: a small gear with the pull-down's arrow,
// 30 by 18, whose menu starts with the pull-down's hidden (empty) title
// item; callers add their items after it.
std::unique_ptr<WTKPopUpButton> actionsMetalButton();

} // namespace WTKPopUpButtonMetalExtensions
