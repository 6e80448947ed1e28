#pragma once

#include <QString>

// Character references of HTML and XML text.
namespace WFKXMLEntities {

// Named references of HTML 4.01 (and "&apos;"), case-sensitive and closed by
// ";"; decimal "&#233;" and hexadecimal "&#xe9;" references with an optional
// ";". Unknown or malformed references stay as written. A reference to a high
// surrogate followed at once by one to a low surrogate gives the character the
// pair stands for; a numeric reference to no character of text (zero,
// negative, a lone surrogate, above U+10FFFF) gives U+FFFD.
QString stringByDecodingXMLEntities(const QString &text);

// "&", "'", the double quote, "<" and ">" written as their named references.
QString stringByEncodingXMLEntities(const QString &text);

} // namespace WFKXMLEntities
