#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QMimeData;
class WBRKCalendarElement;

// The iCalendar files of events or tasks dragged out of a list: one PUBLISH
// file per record named after its title, or one file of all of them,
// written in the program's private temporary folder.
namespace WABCalendarDragFiles {

// "<private temporary folder>/Pelmora/icsCache"; empty when there is none.
QString cacheFolder();

// A file name (without ".ics") from a title that cannot leave the folder
// or hide: "/", "\\", ":" and NUL become "-", leading dots and blanks go,
// at most 100 characters; the fallback for nothing left.
QString cleanName(const QString &summary, const QString &fallback);
// The names of the files of the records, in order: the second of a title
// is "<title>_1", the third "<title>_2", and so on.
QStringList fileNames(const QStringList &summaries, const QString &fallback);

struct Written
{
    QStringList paths;  // the files written, for the pasteboard
    QStringList failed; // the paths that could not be written
};

// The localized names of one record without a title ("Task") and of the
// file of all records ("Tasks").
struct Names
{
    QString one;
    QString all;
};

// Writes the files into `folder` (the cache folder when empty). Each file
// is created anew (an older file of the name is removed first, a link is
// never followed). A file that cannot be written is left out of `paths`.
Written write(const QList<WBRKCalendarElement *> &records, bool oneFilePerRecord, const Names &names,
              const QString &folder = {});

// The object URIs of the dragged records that are not generated occurrences
// (nor detached ones, unless `detachedHaveUris`).
QStringList uriStrings(const QList<WBRKCalendarElement *> &records, bool detachedHaveUris = true);

// The pasteboard types of a drag of records out of a list.
struct DragTypes
{
    QString uriType;  // their object URIs ("WABURITask", "WABURIEvent")
    QString uidType;  // the mark of the list they come from ("WABUIDTask")
    QByteArray mark;  // the class name of that list
    // Whether a detached occurrence goes by its URI like a record of its
    // own; a generated one never does.
    bool detachedHaveUris = true;
};

struct Drag
{
    std::unique_ptr<QMimeData> data; // none without records
    QStringList failed;              // files that could not be written
};

// The drag of records: the object URIs of those that are not generated
// occurrences, their iCalendar files written as above (the files written
// only) as URLs, and the list's mark.
Drag dragData(const QList<WBRKCalendarElement *> &records, bool oneFilePerRecord, const Names &names,
              const DragTypes &types, const QString &folder = {});
// One alert for the files of a drag that could not be written (nothing
// for none), so the user knows the drop will miss them.
void reportUnwritten(const QStringList &failed);
// Copies every format of `from` into `to` (a drag the view made).
void copyInto(const QMimeData &from, QMimeData &to);

} // namespace WABCalendarDragFiles
