#pragma once

#include "WABProjectLabels.h"

#include <QString>

// A text of the projects' strings table (key = English text).
inline QString projectString(const char *key)
{
    return WABProjectLocalizedString(QString::fromUtf8(key));
}
