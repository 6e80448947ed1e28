#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class WCMKCoreRecord;

// What the edition view writes into the communication store when it saves.
// Nothing here saves the store: the card window's document delegate does.
namespace WCMKEditionSaving {

// The people concerned: an incoming record takes sender as its sender (when
// it is among them) and the others as recipients; an outgoing one takes
// them all as recipients. The "Person" rows are found by unique id or made
// once. A document's recipient addresses are rebuilt from addresses
// (contact unique id -> address text) of the people concerned.
void writePeople(WCMKCoreRecord *record, const QStringList &concerned, const QString &sender,
                 const QHash<QString, QString> &addresses);

// The attached files of a document or fax, in list order; a "File" row is
// found by its path or made, and a previous file that no communication uses
// any more is deleted.
void writeAttachedFiles(WCMKCoreRecord *record, const QStringList &paths);

// The transcript file of a chat (an empty path removes it).
void writeTranscript(WCMKCoreRecord *chat, const QString &path);

} // namespace WCMKEditionSaving
