#pragma once

#include <QByteArray>
#include <QString>

// Byte additions: hexadecimal forms and decoding of bytes into text.
namespace WFKDataAdditions {

// Two lower-case hexadecimal digits per byte, high half first ("00ab").
QString hexStringRepresentation(const QByteArray &data);

// The bytes written by hexStringRepresentation. Digits of either case are
// read; any other character counts as 0 and a trailing odd digit is ignored.
// Throws std::invalid_argument when the text is not plain ASCII.
QByteArray dataWithHexString(const QString &hex);

// The bytes read as UTF-8; null when they are not valid UTF-8.
QString UTF8StringRepresentation(const QByteArray &data);

// The bytes read in the named character set; null when the set is unknown or
// the bytes are not valid in it.
QString stringWithData(const QByteArray &data, const QByteArray &encoding);

} // namespace WFKDataAdditions
