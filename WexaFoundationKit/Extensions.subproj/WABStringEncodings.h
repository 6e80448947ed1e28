#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The text encodings an importer offers, by the numbers files and callers
// already use for them, with the converter names they map to.
namespace WABStringEncodings {

struct Entry
{
    int number = 0;        // 0: a separator
    QString title;
};

// The encoding menu below "Automatic", separators included, in menu order.
QList<Entry> menuEntries();

// The iconv (and, where Qt has one, QStringConverter) name of an encoding
// number; empty for one that the C library cannot convert (NextStep,
// non-lossy ASCII, Symbol: decodeWithoutConverter reads those) or an
// unknown number.
QString converterName(int number);

// Reads the encodings that have no converter: NextStep (2), Symbol (6) and
// non-lossy ASCII (7). Nothing for another number, or for bytes that are
// not text of that encoding.
std::optional<QString> decodeWithoutConverter(int number, const QByteArray &bytes);

} // namespace WABStringEncodings
