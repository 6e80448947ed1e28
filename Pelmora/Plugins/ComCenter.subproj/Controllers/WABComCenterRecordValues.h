#pragma once

#include <QVariantMap>

class WCMKCoreRecord;

// The values of a communication record that the search field and the smart
// filters test, as a map the predicates evaluate: "flatStringRepresentation",
// "subject", "comment", "date", "modificationDate", "direction",
// "entity.name" and "categories.uniqueId".
namespace WABComCenterRecordValues {
QVariantMap valuesForRecord(const WCMKCoreRecord *record);
}
