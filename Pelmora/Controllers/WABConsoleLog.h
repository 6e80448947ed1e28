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
// Adds a line as logged at that moment (the keeper's sink calls it).
void record(const QDateTime &when, const QString &line);
// The lines logged after the moment, oldest first.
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
