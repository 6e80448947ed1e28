#pragma once

// Contacts of a peer going out of the shared table: export files (vCard,
// tab- or comma-separated text), the copy text and the vCard files of a
// drag. Plain functions over a list of contacts; the commands pick them.

#include "WCKPerson.h"

#include <memory>

class WABRDVCategoryController;

#include <QList>
#include <QString>
#include <QStringList>

namespace WABRDVTransfer {

struct ExportType
{
    QString extension;
    QString name;
};
// The types the export panel offers: "vcf", "tsv" (or "txt" for the whole
// book) and "csv", with their names.
QList<ExportType> exportTypes(bool wholeBook = false);

// Writes the contacts as the contact list's export does (see
// WCKContactExport::writeExport), the "categories" column naming the
// categories the peer sent with them (none without).
bool writeExport(const QList<WCKPersonPtr> &people, const QString &extension, const QString &path,
    const std::shared_ptr<const WABRDVCategoryController> &categories, QString *error = nullptr);

// A local contact made from a shared one: the same values under a new
// unique id ("<unique>:ABPerson"), with its picture when asked.
WCKPersonPtr localCopy(const WCKPerson &person, bool withPicture);

// The value of the primary phone number or e-mail address; empty for none.
QString primaryPhoneNumber(const WCKPerson &person);
QString primaryEmail(const WCKPerson &person);

// The vCard file names of a drag: one per contact (lower case, "/" made "-",
// a repeated name numbered "name_1"), or one for all ("vcards.vcf", or the
// one contact's name). Every name is a single safe file-name component.
QStringList dragFileNames(const QList<WCKPersonPtr> &people, bool filePerContact);
// Writes the drag files into the "Pelmora" folder of the private temporary
// folder; the paths written (none with *error when the folder is refused).
QStringList writeDragFiles(const QList<WCKPersonPtr> &people, bool filePerContact, bool withNotes, QString *error = nullptr);
// The folder of those files (made, mode 0700, when missing).
QString dragFolder(QString *error = nullptr);

} // namespace WABRDVTransfer
