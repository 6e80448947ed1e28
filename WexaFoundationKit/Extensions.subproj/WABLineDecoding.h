#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Text files from outside (calendars, contact cards) that are meant to be
// UTF-8 but hold lines in an older encoding: each line is decoded on its own,
// so that one stray byte spoils no other line.
namespace WABLineDecoding {

struct Result
{
    QByteArray utf8;      // the text, every line now UTF-8
    int legacyLines = 0;  // the lines read as Mac OS Roman
};

// The bytes line by line: a line that is valid UTF-8 stays as it is, any
// other is read as Mac OS Roman (which decodes any bytes; Latin-1 where the
// converter is missing) and written as UTF-8. Folded lines (a line end, then
// a space or a tab) are joined first: a fold may cut a character's bytes in
// two. A line keptAsIs answers true for (one that names its own character
// set) stays as it is.
Result utf8ByLine(const QByteArray &bytes, const std::function<bool(QByteArrayView line)> &keptAsIs = {});

// The text of a whole file in UTF-8, without a byte-order mark. A UTF-16 or
// UTF-32 mark decides the encoding of the whole text (bytes it refuses are
// replaced); else the text is UTF-8, after a UTF-8 mark or without one, and
// read as utf8ByLine reads it when it is not valid UTF-8 throughout.
Result utf8Text(const QByteArray &bytes, const std::function<bool(QByteArrayView line)> &keptAsIs = {});

} // namespace WABLineDecoding
