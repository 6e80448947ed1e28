#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the object store's API: it is used by the commit
// of a save over several stores, and may change from one version to the next.

#include <QByteArray>
#include <QString>

#include <vector>

struct sqlite3;

namespace platform {

// What takes back rows a transaction inserted, written as an SQLite change
// set: a DELETE of each row carrying the value of every column as the row
// holds it, which is what sqlite3changeset_invert makes of a session's record
// of the inserts. Applied with the rest of a save's take-back, a row whose
// values changed since conflicts, as with the session's record.
//
// The rows are read in key order, a run of consecutive keys a statement,
// where a session notes each insert as it happens and reads each row back
// by its key.
class InsertedRowsUndo
{
public:
    // Appends to *undo the deletes of the rows of `table` (its plain name) that
    // have these keys; keys without a row are left out. False, with nothing
    // appended, when the table cannot be read.
    static bool append(sqlite3 *db, const QString &table, std::vector<qint64> keys, QByteArray *undo);
};

} // namespace platform
