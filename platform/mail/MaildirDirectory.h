#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Fast folder listings for Maildir scans (one readdir, the entry
// type from the directory itself where the file system gives it). Symbolic
// links are never listed, so a walk from listed names never follows one.
class MaildirDirectory
{
public:
    // Names of the regular files of folder; empty when it cannot be read.
    static QStringList regularFileNames(const QString &folder);
    // Names of the real sub-folders of folder, hidden ones included ("." and ".." excepted).
    static QStringList subfolderNames(const QString &folder);
    // A real folder (not a link to one).
    static bool isDirectory(const QString &path);
};

} // namespace platform
