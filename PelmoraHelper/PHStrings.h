#pragma once

#include <QString>

// A text of the helper's strings table "PelmoraHelper" by key; the fallback
// (the key itself when none is given) while the table lacks it.
QString PHLocalized(const char *key, const char *fallback = nullptr);
