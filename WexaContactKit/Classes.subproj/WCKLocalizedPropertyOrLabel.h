#pragma once

#include <QString>

// The display name of a property or label: the library's own names (and the
// note property) from its strings table, every other one from the address
// book's names.
QString WCKLocalizedPropertyOrLabel(const QString &propertyOrLabel);
