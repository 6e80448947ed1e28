#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reads a delimited text file (comma-, semicolon-, tab- or otherwise
// separated) into lines of fields, for the contact, task and event imports.
//
// The file is decoded whole: with the chosen encoding, else with the one a
// byte-order mark names, valid UTF-8 or ICU's detection finds, else as
// Mac OS Roman (which decodes any bytes). Line ends (CRLF, CR, LF, mixed) are
// normalised; fields follow RFC 4180 with the chosen separator text, which may
// be several characters long; empty lines are skipped; no line is a header.
namespace WABDelimitedTextReader {

// The largest file read (bytes) and the most lines kept: the file comes from
// outside and is held whole in memory.
inline constexpr qint64 maximumFileSize = 64 * 1024 * 1024;
inline constexpr int maximumLineCount = 1000000;

struct Result
{
    bool ok = false;
    // The file's text was had (ok is then false only when it holds no field).
    bool textWasRead = false;
    QList<QStringList> rows;
    // The number of columns: the largest number of fields of any line.
    int columnCount = 0;
    // Why the file could not be read (for the log); empty when ok.
    QString error;
};

// The separator used for a chosen text: an empty one becomes ",".
QString effectiveSeparator(const QString &separator);

// The text of the bytes; encodingNumber is an encoding of the open panel's
// menu (none or 0: detect). Bytes that read in neither are taken as Mac OS
// Roman, which is logged with the path they came from.
QString decode(const QByteArray &bytes, std::optional<int> encodingNumber, const QString &path = {});

// The bytes read as Mac OS Roman, which decodes any bytes.
QString macRoman(const QByteArray &bytes);

// The lines and fields of a text.
QList<QStringList> split(const QString &text, const QString &separator);

// The line ends a text mostly has, as they are logged when a file is read;
// the split takes every kind wherever it stands.
enum class LineEnds { Windows, Mac, Unix };
LineEnds lineEnds(QStringView text);

// Reads and splits one file. Not ok when it cannot be opened, is too large,
// or yields no field at all.
Result readFile(const QString &path, std::optional<int> encodingNumber, const QString &separator);

} // namespace WABDelimitedTextReader
