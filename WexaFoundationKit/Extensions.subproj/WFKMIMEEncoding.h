#pragma once

#include <QByteArray>
#include <QString>

// Conversions between text encodings and MIME character-set names. An
// encoding is named by the character-set name the text converters know; an
// empty name means "no encoding".
namespace WFKMIMEEncoding {

// The encoding for a MIME character-set name (any case); empty for a null or
// unknown name.
QByteArray stringEncodingForMIMEEncoding(const QString &charset);

// The IANA character-set name of an encoding; null for an unknown one.
QString MIMEEncodingForStringEncoding(const QByteArray &encoding);

// The first of US-ASCII, ISO-8859-1 ... ISO-8859-15 (no -12) that holds the
// text without loss; "UTF-8" when none does.
QString recommendedMIMEEncoding(const QString &text);

} // namespace WFKMIMEEncoding
