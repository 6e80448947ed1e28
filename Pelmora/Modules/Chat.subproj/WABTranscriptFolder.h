#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The folder of chat transcripts and what lies in it. Only what is inside
// the folder is read: links are never followed (neither to files nor into
// folders), only regular files are taken, and files above the transcript
// size limit are left out.
namespace WABTranscriptFolder {

// The defaults key of the folder chosen by the user ("~" may start it).
QString folderDefaultsKey();
// The folder a setting names, "~" expanded against home; the setting when it
// is a readable folder, else "<home>/Documents/iChats".
QString resolve(const QString &setting, const QString &home);
// The folder of the user's settings.
QString current();

struct Entry
{
    QString path;
    QDateTime modified;
};

// The transcripts of the folder and its sub-folders modified after since,
// in path order. A transcript is a file whose extension is "chat" or "ichat"
// in any case (whether a record is made of it is decided later).
QList<Entry> transcriptsModifiedAfter(const QString &folder, const QDateTime &since);
// The folder and its sub-folders, links left out (the folders to watch).
QStringList folders(const QString &folder);
// Whether path is still a regular file of the folder, not a link and not
// too large: checked again right before a transcript is read.
bool isReadableTranscript(const QString &path, const QString &folder);

} // namespace WABTranscriptFolder
