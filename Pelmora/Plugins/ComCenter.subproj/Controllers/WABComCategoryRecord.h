#pragma once

#include "WABCategoryRecordAdapter.h"

class WCMKCoreRecord;

// A communication as the category panel sees it (category type 8).
using WABComCategoryRecord = WABObjectCategoryRecord<WCMKCoreRecord, 8>;
