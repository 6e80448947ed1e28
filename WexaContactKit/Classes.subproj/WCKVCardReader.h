#pragma once

#include "WCKPerson.h"

#include <QList>
#include <QString>

class QMimeData;

// Reads the vCards a user hands the program (a paste, a drop, a dropped
// file) into contacts, within a size limit: anything larger, a link or
// something other than a regular file gives none.
namespace WCKVCardReader {

// The largest vCard text read at once.
inline constexpr qsizetype maxVCardBytes = 64 * 1024 * 1024;

// The vCard text of a paste or a drop ("text/vcard", else the vCard
// pasteboard type); none without one.
QList<WCKPersonPtr> peopleFromMimeData(const QMimeData *data);
// The cards of a vCard file.
QList<WCKPersonPtr> peopleFromVCardFile(const QString &path);

} // namespace WCKVCardReader
