#pragma once

#include <QString>

namespace platform {

// The text of key in a strings table. A table is the Qt resource
// ":/strings/<table>.json" (a JSON object of key -> text) compiled into the
// library that owns it. A missing table or entry answers the key itself.
// Tables are read once and kept. Thread-safe.
QString localizedString(const QString &key, const QString &table);
// The same for a key written in the sources: read as UTF-8, as the
// compiler stores a literal such as "Print…".
QString localizedString(const char *key, const QString &table);

} // namespace platform
