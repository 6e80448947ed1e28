#pragma once

#include <QString>

#include <functional>

class QUrl;

// Opening and revealing files and addresses the user attached to records.
namespace platform::FileActions {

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
// Whether an address may be opened from data that came from outside: http,
// https and mailto only.
bool isOpenableWebAddress(const QUrl &url);
// Opens such an address with the desktop's handler; false for any other.
bool openWebAddress(const QUrl &url);
// The address a typed or clicked link text stands for: as it is with "://"
// (or "mailto:"), else "http://" in front.
QUrl webAddressFromText(const QString &text);

// What hands a file or address to the desktop (QDesktopServices::openUrl
// unless replaced): true when something took it. Tests put in their own; an
// empty one restores the desktop.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpener(UrlOpener opener);

} // namespace platform::FileActions
