#pragma once

#include <QList>
#include <QString>

class QMenu;
class QWidget;
class WCMKCoreRecord;

// The files of a document record (mailings, and faxes which are documents
// too): what the summary cell's button offers as a pop-up menu.
namespace WABComDocumentFiles {

struct File
{
    QString path;
    QString title; // the last component of the path
    bool exists = false;
};

// The record's files ("files.path"), ordered by title; none for a record
// that is not a document.
QList<File> filesOfRecord(const WCMKCoreRecord *record);

// One item per file, titled with its name and showing the file's icon; a
// file that is gone shows the alert icon and its item is off. Choosing an
// item opens the file with the desktop's application for it. Owned by parent.
QMenu *filesMenu(const WCMKCoreRecord *record, QWidget *parent = nullptr);

} // namespace WABComDocumentFiles
