#pragma once

#include "WTKPopUpButton.h"

#include <memory>

// The pull-downs of the browsers' metal button bars and card windows.
namespace WTKPopUpButtonMetalExtensions {

// The standard actions pull-down of a button bar: a small gear with the
// pull-down's arrow ("ActionsMetal") on the textured bezel, 26 by 20, whose
// menu starts with the pull-down's hidden (empty) title item; callers add
// their items after it.
std::unique_ptr<WTKPopUpButton> actionsMetalButton();
// The add pull-down of a button bar: a plus with the pull-down's arrow on
// the textured bezel, 26 by 20 ("AddWithArrowMetal").
std::unique_ptr<WTKPopUpButton> addMetalWithMenuButton();
// The large add pull-down, 31 by 23, without a bezel: its plate pictures
// "AddMenuWithArrowMetal", "AddMenuWithArrowDown" (pressed) and
// "AddMenuWithArrowDisabled".
std::unique_ptr<WTKPopUpButton> addMenuMetalWithMenuButton();

} // namespace WTKPopUpButtonMetalExtensions
