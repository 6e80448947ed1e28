#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// This program's own log lines, kept (the last few thousand) besides going
// to the standard error, so that the Console Log command can show the last
// 12 hours of them. Only this process's lines are kept.
namespace WABConsoleLog {

// Sends every later log line through the keeper.
void install();
// Adds a message as logged at that moment by a sender (the program's name;
// empty when unknown). The keeper's sink calls it.
void record(const QDateTime &when, const QString &message, const QString &sender = QString());
// The messages logged after the moment, oldest first, each on its line as
// the file shows it: its time ("yy/MM/dd HH:mm:ss" in the local zone), its
// sender when known and its text, each followed by a tab.
QStringList linesSince(const QDateTime &since);
void clear();

// Writes the lines of the last 12 hours to "Logs/Console.log" inside the
// folder; the file's path, or empty with *error.
QString writeTo(const QString &folder, const QDateTime &now, QString *error = nullptr);

// What the Console Log command tells when it cannot show the file: the
// write's error when nothing was written (path empty), the file's path when
// it was written but cannot be read; an empty message when there is nothing
// to tell.
struct Failure
{
    QString message;
    QString informative;
};
Failure failureToTell(const QString &path, const QString &writeError, bool readable);

} // namespace WABConsoleLog
