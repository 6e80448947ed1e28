#pragma once

#include <QString>

// The resources this library carries (property lists, pictures): where the
// named one of that type is, or an empty string when the library has none.
namespace WCLKResources {

QString path(const QString &name, const QString &type);

} // namespace WCLKResources
