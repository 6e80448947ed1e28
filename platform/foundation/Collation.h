#pragma once

// The order texts are sorted in for a person: the collation of the user's
// locale. The C locale (LANG=C.UTF-8, a bare container) has no collation
// of its own and would order texts by code point, putting "Élodie" after
// "root"; the root collation, which English uses unchanged, stands in then.

#include <QCollator>
#include <QLocale>

namespace platform {

// The locale texts are collated by: the default locale, or English (the
// root collation) when the default is the C locale.
QLocale collationLocale();
// A collator of collationLocale() with that case sensitivity. A collator is
// not safe to share between threads: make one per thread.
QCollator makeCollator(Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

} // namespace platform
