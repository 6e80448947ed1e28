#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QUuid;

// Text additions shared by every library and program: case-insensitive tests,
// in-place replacement, the one-wildcard ("prefix*suffix") search and
// replacement, unique ids, quoted-printable decoding and HTML flattening.
//
// A null QString stands for "no string": functions that may answer nothing
// answer a null QString, and a null argument is treated as absent.
namespace WFKStringAdditions {

// Position of the first case-insensitive occurrence of `string`, -1 when absent.
qsizetype rangeOfNoCaseString(const QString &receiver, const QString &string);
bool hasString(const QString &receiver, const QString &string);
bool caseInsensitiveHasString(const QString &receiver, const QString &string);
bool hasCaseInsensitivePrefix(const QString &receiver, const QString &prefix);
bool hasCaseInsensitiveSuffix(const QString &receiver, const QString &suffix);
// False for a null argument.
bool caseInsensitiveIsEqualToString(const QString &receiver, const QString &string);

// Wildcard pattern search: the pattern is split at "*" into a prefix and a
// suffix, both compared literally. A match is an occurrence of the prefix and
// the nearest suffix after it; the result is the text between them.
//
// The inner text of the first match, or a null string.
QString findRegexFirstString(const QString &receiver, const QString &pattern);
// The inner texts of all matches, left to right, without overlap. No value for
// an empty receiver or a prefix that does not occur; an empty list for a
// pattern without "*".
std::optional<QStringList> findRegexString(const QString &receiver, const QString &pattern);
std::optional<QStringList> findRegexString(const QString &receiver, const QString &pattern,
                                           qsizetype location, qsizetype length);

// "Name <address>" -> "address" (to the end when no ">" follows); the text
// itself when it holds no "<".
QString stringByDeletingPersonalInEmailAddress(const QString &receiver);

// A new UUID: 36 upper-case hexadecimal characters in 8-4-4-4-12 groups.
QString uniqueString();
// The same text of a given UUID.
QString uniqueString(const QUuid &uuid);
QString newUniqueString();

// A copy that went through UTF-16 and back; null for null.
QString unicodeStringWithString(const QString &string);

// Every "<tag>" replaced by one space; trimmed at both ends when asked.
QString flattenHTML(const QString &text, bool trimWhiteSpace);

// Quoted-printable body decoding (RFC 2045): "=XY" gives the byte XY, "=" at
// the end of a line ("=\n" or "=\r\n") is a soft line break, every other byte
// ("_" included) is copied. The bytes are then read in `encoding` (a MIME
// character-set name); null when they are not valid in it. A text that is not
// pure ASCII gives the empty string.
QString decodeQuotedPrintableString(const QString &text, const QByteArray &encoding = "UTF-8");

// Replaces every occurrence of `target` over the whole string; answers the
// number of replacements. An empty target replaces nothing.
qsizetype replaceString(QString &receiver, const QString &target, const QString &replacement,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Wildcard replacement: each match of `pattern` (prefix*suffix) becomes the
// replacement's prefix, the match's inner text and the replacement's suffix.
// A pattern without "*" is replaced literally.
void replaceRegexString(QString &receiver, const QString &pattern, const QString &replacement);

// Hexadecimal form of the text in UTF-16 with a byte order mark, in the
// processor's byte order ("A" -> "fffe4100" on little-endian machines), and back.
QString hexStringRepresentation(const QString &receiver);
QString stringWithHexString(const QString &hex);

} // namespace WFKStringAdditions

// Address-line clean-ups, in place.
void removeMultipleSpaceInString(QString &string);
void replaceSpaceByPlus(QString &string);
