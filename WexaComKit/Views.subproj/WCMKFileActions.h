#pragma once

#include <QString>

// Opening and revealing the files attached to a communication.
namespace WCMKFileActions {

// Whether a path may be opened with its application: an existing regular
// file that is neither executable nor a desktop entry (which would run a
// command rather than show a document).
bool isOpenableDocument(const QString &path);
// Opens a document with the desktop's application for it; false when the
// path is not an openable document or nothing opened it.
bool openFile(const QString &path);
// Shows the file selected in the file manager (the FileManager1 D-Bus
// service), else opens its folder; false when the file does not exist.
bool revealFile(const QString &path);

} // namespace WCMKFileActions
