#pragma once

// The tasks module's left column follows the rules it shares with the
// events module.
#include "WABCalendarModuleLayout.h"

namespace WABTaskModuleLayout = WABCalendarModuleLayout;
