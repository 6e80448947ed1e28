#pragma once

#include "WABCategoryRecordAdapter.h"

class WABProject;

// A project as the category panel sees it (category type 64).
using WABProjectCategoryRecord = WABObjectCategoryRecord<WABProject, 64>;
