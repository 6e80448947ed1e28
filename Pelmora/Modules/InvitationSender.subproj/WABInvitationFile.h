#pragma once

#include <QString>

// The ".ics" file an invitation e-mail carries: "Event-<uuid>.ics" in the
// "WBRKEvent" folder (or "Task-<uuid>.ics" in "WBRKTodo") of the user's
// private temporary folder, created exclusively (never over an existing
// file or through a link), mode 0600, holding the text in UTF-8.
namespace WABInvitationFile {

QString folder(bool task);
// The new file's path; empty with *error set when it could not be written.
QString write(bool task, const QString &icsText, QString *error = nullptr);

} // namespace WABInvitationFile
