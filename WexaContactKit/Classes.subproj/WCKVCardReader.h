#pragma once

#include "WCKPerson.h"

#include <QList>
#include <QString>

#include <optional>

class QMimeData;

// Reads the vCards a user hands the program (a paste, a drop, a dropped
// file) into contacts, within a size limit: anything larger, a link or
// something other than a regular file gives none.
namespace WCKVCardReader {

// The largest vCard text read at once.
inline constexpr qsizetype maxVCardBytes = 64 * 1024 * 1024;

// The vCard bytes as the parser reads them (UTF-8, or lines that name
// their CHARSET). With an encoding of the import panel's menu the whole
// text is read in it; "Automatic" (none, or 0) follows a byte-order mark,
// else reads the text as UTF-8, each line that is not UTF-8 as Mac OS Roman
// (a line that names its CHARSET is left to the parser).
QByteArray vCardDataInEncoding(const QByteArray &bytes, std::optional<int> encodingNumber = std::nullopt);

// The vCard text of a paste or a drop ("text/vcard", else the vCard
// pasteboard type); none without one.
QList<WCKPersonPtr> peopleFromMimeData(const QMimeData *data);
// Whether a paste or a drop carries vCard text peopleFromMimeData reads.
bool holdsVCardText(const QMimeData *data);
// Why a vCard file gave no text to read.
enum class FileError {
    None,
    NotAFile,   // missing, a folder or a device
    Link,       // a symbolic link, never followed
    TooLarge,   // over maxVCardBytes
    Unreadable, // the system refused to open or read it
};

// The cards of a vCard file, or why it could not be read (then no cards;
// a readable file may still hold no complete card).
struct FileCards
{
    QList<WCKPersonPtr> people;
    FileError error = FileError::None;
    QString errorString; // the system's words for Unreadable
    // The cards that had more lines than a card keeps, and how many of
    // their lines were left out.
    QList<std::pair<WCKPersonPtr, int>> cutShort;
};
FileCards readVCardFile(const QString &path, std::optional<int> encodingNumber = std::nullopt);
// A sentence for the user saying why the file could not be read; empty for None.
QString describe(const FileCards &result);
// A sentence for each card cut short, naming it and what was left out.
QStringList describeCutShort(const FileCards &result);

// The cards of a vCard file; none when it cannot be read.
QList<WCKPersonPtr> peopleFromVCardFile(const QString &path, std::optional<int> encodingNumber = std::nullopt);

} // namespace WCKVCardReader
