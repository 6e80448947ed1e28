#pragma once

// Writing contacts out: export files (vCard, tab- or comma-separated text),
// the clipboard, and the vCard files of a drag. Plain functions over a list
// of contacts; the contact list and the shared contacts' table pick the
// contacts and the file.

#include "WCKPerson.h"

class QObject;

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QMimeData;

namespace WCKContactExport {

// The vCard texts of the contacts one after the other (with their notes
// when withNotes, the "ExportNotes" default in the program).
QString vCardText(const QList<WCKPersonPtr> &people, bool withNotes);
bool exportNotes();

// Writes the contacts to path as type: "vcf" (vCard, UTF-8), "txt" or "tsv"
// (tab separated), "csv" (comma separated, fields quoted as needed, formula
// cells guarded); the delimited types write every column of the export
// template, the "categories" column named by categoryController (see
// WCKPersonMerge::MergeOptions; the program's category store when none is
// given). False with *error for an unknown type or a failed write; nothing
// is left half written.
bool writeExport(const QList<WCKPersonPtr> &people, const QString &type, const QString &path, QString *error = nullptr,
                 QObject *categoryController = nullptr);

// The name a dragged contact's vCard file gets: its organisation for a
// company card, else its full name; "/" becomes "-".
QString fileBaseName(const WCKPerson &person);
// The file names of a drag of people: one file for all (oneFile): the
// contact's name for one, else "vcards.vcf"; or one per contact, in lower
// case, a repeated name numbered "smith_1", "smith_2"...
QStringList dragFileNames(const QList<WCKPersonPtr> &people, bool oneFile);
// Writes the drag files into folder; answers the paths written.
QStringList writeDragFiles(const QList<WCKPersonPtr> &people, bool oneFile, const QString &folder, bool withNotes);

// The clipboard types: vCard text ("text/vcard" and the vCard pasteboard
// type), plain text (name and postal address) and the contacts' ids. No
// archive of objects: a paste reads the vCard text.
std::unique_ptr<QMimeData> mimeDataForPeople(const QList<WCKPersonPtr> &people, bool withNotes);
QString clipboardString(const QList<WCKPersonPtr> &people);
// The cards a paste or drop offers: the vCard text when there is one.
QList<WCKPersonPtr> peopleFromMimeData(const QMimeData *data);

} // namespace WCKContactExport
