#pragma once

#include <QString>

// Unique ids of the project store's records are UUID texts. Ids that come
// from outside (pasted or loaded forms) are accepted only in that canonical
// form, since they name metadata files and are matched against stored ids.
namespace WABProjectUniqueId {

// A new id: 36 characters, upper-case hexadecimal digits and hyphens.
QString create();
// Whether the text is a UUID in its 8-4-4-4-12 hexadecimal form (either case),
// nothing before or after it.
bool isCanonical(const QString &text);

} // namespace WABProjectUniqueId
