#pragma once

#include <QString>

// A text of the contact views' strings table "WABKStrings"; the key itself
// when the table has no entry for it.
QString WABKLocalized(const QString &key);
