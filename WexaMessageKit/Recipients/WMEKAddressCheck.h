#pragma once

#include <QString>

// Whether a typed text is an e-mail address the message editor accepts: one
// addr-spec, no display name. The local part takes letters, digits and
// "_ . + ' -"; the domain is dot-separated labels of letters, digits and "-"
// ending in a label of two or more letters or digits. Spaces, quotes, line
// ends and other controls are refused anywhere. The pattern is compiled once
// (PCRE2, case-insensitive, UTF-8); thread-safe.
bool WMEKCheckEmail(const QString &text);
