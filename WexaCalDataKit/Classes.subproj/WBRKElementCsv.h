#pragma once

// Events and tasks as separated text (RFC 4180), the form of the calendar
// exports: a header line of the keys' labels, then one line per element with
// the value of each key; every line has one cell per key and ends with CR
// LF; the text is UTF-8. Without keys the header's line end is the whole
// text. Cells that hold the separator, a quote or a line break are quoted,
// and a text a spreadsheet would run as a formula is guarded with a leading
// apostrophe. The kinds differ in how they show a cell:
// - an event's dates show the short date and time, and its cells follow the
//   contact exports (texts starting with a tab or a carriage return are
//   guarded too; a cell with spaces at either end is quoted);
// - a task's dates show the short date (a task's dates are days).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class WBRKEvent;
class WBRKTodo;

namespace WBRKElementCsv {

QByteArray write(const QList<WBRKEvent *> &events, const QStringList &keys, const QString &separator);
QByteArray write(const QList<WBRKTodo *> &tasks, const QStringList &keys, const QString &separator);

enum class WriteError {
    Open, // the file cannot be made (a missing folder, no right to write)
    Write, // the text could not be written whole; the old file stays
};

// The sentence that tells the user why `path` was not written.
QString failureText(WriteError error, const QString &path);

// The text written to `path` at once: the file is replaced only when the
// whole text was written.
std::optional<WriteError> writeFile(
    const QList<WBRKEvent *> &events, const QStringList &keys, const QString &separator, const QString &path);
std::optional<WriteError> writeFile(
    const QList<WBRKTodo *> &tasks, const QStringList &keys, const QString &separator, const QString &path);

} // namespace WBRKElementCsv
