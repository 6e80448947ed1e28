#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

// The reporter's decisions, as plain functions: which crash file belongs to
// this crash, what of it is shown, and the mail that carries it.
namespace WCCCrashLog {

// Crash files older than this (seconds before the search) are another crash's.
constexpr int searchWindowSeconds = 60;
// The console log is cut to its last characters.
constexpr int consoleLogLimit = 16384;
// A mail body longer than this is cut; mail programs drop longer addresses.
constexpr int mailBodyLimit = 16384;

// The newest "<program>_*.crash" file of folder modified no earlier than
// searchWindowSeconds before now; empty when there is none.
QString findCrashFile(const QString &folder, const QString &programName, const QDateTime &now);

// The text of the crash file at path with its frames named (the handler
// writes only their addresses), written back to the file so the log kept
// names them too. Null when the file cannot be read.
QString namedFrames(const QString &path);

// A file may hold several reports separated by ten asterisks: the last one.
QString lastReport(const QString &text);

// The last limit characters of text.
QString keepTail(const QString &text, int limit = consoleLogLimit);

struct Mail
{
    QUrl url;
    bool cut = false; // the body was cut; the whole text should be saved
    QString body;     // the whole body
};

// "mailto:<address>?subject=<app> Automatic Crash Report&body=..." with every
// reserved character ("&" too) percent-encoded. A body over mailBodyLimit is
// cut, with a line saying where the whole report was saved (savedPath).
Mail composeMail(const QString &address, const QString &applicationName, const QString &comments,
                 const QString &report, const QString &savedPath, int bodyLimit = mailBodyLimit);

} // namespace WCCCrashLog
