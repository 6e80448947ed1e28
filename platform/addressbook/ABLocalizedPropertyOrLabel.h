#pragma once

#include <QString>

namespace platform {

// The display name of a property or label ("_$!<Home>!$_" -> "home",
// "First" -> "First Name"); a name without an entry comes back unchanged.
QString ABLocalizedPropertyOrLabel(const QString &propertyOrLabel);

} // namespace platform
