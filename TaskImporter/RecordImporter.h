#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Turns the metadata file of a task, event or project (a property-list
// dictionary the main program writes for each record) into attributes of the
// metadata index. One code for the three kinds; each kind has its key table
// and its kind text ("NV4Task", "NV4Event", "NV4Project"). The task table
// renames two keys ("completedDate" to "completed", "percentComplete" to
// "percent"); the others keep every key's name.
namespace RecordImporter {

enum class Kind { Task, Event, Project };

QString kindText(Kind kind);

// False, and nothing set, when the value is no dictionary.
bool importDictionary(Kind kind, const QVariant &plist, QVariantMap *attributes);
// The same for a property-list file; false when it cannot be read.
bool importFile(Kind kind, const QString &path, QVariantMap *attributes);

} // namespace RecordImporter
