#pragma once

#include <QString>
#include <QUrl>

// What an entry of a reminder's files menu may open. An attachment holding
// "://" (or beginning "message:") is a link: only http, https and mailto
// links open. Any other attachment is a file: it opens when it exists and is
// a document, never a program, a script marked executable or a launcher
// (".desktop").
namespace WCLKReminderOpening {

// The URL to hand to the desktop, or an invalid URL when the entry must not
// (or cannot) be opened.
QUrl openableUrl(const QString &attachment);
// Opens it when openableUrl allows; false when nothing was opened.
bool open(const QString &attachment);

} // namespace WCLKReminderOpening
