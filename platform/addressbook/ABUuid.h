#pragma once

#include <QString>

namespace platform {

// The upper-case "8-4-4-4-12" text of a UUID's 16 bytes, as unique ids and
// multi-value identifiers are written, then ":" and recordType when one is
// given (a record's unique id).
QString abUuidString(const uchar *bytes, QStringView recordType = {});
// The 16 bytes of a new random (version 4) UUID.
void abNewUuid(uchar bytes[16]);
// A new record's unique id: a random UUID written as above, ":" and
// recordType, made in one allocation.
QString abNewUniqueId(QStringView recordType);

} // namespace platform
