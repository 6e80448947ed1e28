#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The backup package: a folder "<name>.plmbackup" (older copies: ".nv4backup")
// with every file at its top level, an "Info.plist" naming the format version
// ("CFBundleVersion") and the files that must be there ("RequiredFiles", file
// name to extension), the contact store as "ab.abbu" and one copy of each
// store. The backup writer and the restorer check a package the same way.
namespace platform::backup {

// The newest package format this code reads.
constexpr double newestFormatVersion = 1.3;

inline constexpr const char *restorerErrorDomain = "com.norvale.PelmoraRestorer";

// One file of a package and where it lives in the data folder.
struct PackageEntry
{
    QString name;        // file name without extension, as in "RequiredFiles"
    QString type;        // extension
    QString destination; // relative to the data folder
    bool required = false; // a restore stops when it cannot be put in place
    QString statusText;    // shown before the entry is restored; empty keeps the last
    QString failureText;   // logged with the reason when the entry cannot be restored
    // Whether a file already at the destination gives way to the package's.
    // The trash stores do not: one already there is kept and the entry fails.
    bool replacesExisting = true;

    QString fileName() const { return name + QLatin1Char('.') + type; }
};

// The contact store's entry.
PackageEntry contactsEntry();
// The stores, in the order they are restored.
const QList<PackageEntry> &storeEntries();

// What is wrong with a package; empty (isValid) when nothing is.
struct PackageError
{
    QString domain;
    int code = 0;
    QString description;
    QString failureReason;
    // The English format failureReason was made from and what filled it
    // (failureReason may go on with a detail after it); empty when the
    // reason has no format of its own.
    QString reasonFormat;
    QStringList reasonArguments;

    bool isValid() const { return domain.isEmpty(); }
    // The same error with its description and reason format replaced by
    // what lookup answers for their English text (a detail stays as is).
    PackageError localized(const std::function<QString(const QString &)> &lookup) const;
};

// Copies a SQLite store as last saved, what its log file holds included,
// while it is open here or in another process (VACUUM INTO: the source is
// left as it is). The destination must not exist yet. Empty on success,
// else why; nothing is left at the destination after a failure.
QString copyStoreFile(const QString &from, const QString &to);

// The format version "CFBundleVersion" names, read as the number its text
// starts with (0 when it starts with none).
double formatVersionNumber(const QString &text);

// True for a folder with one of the two package extensions.
bool looksLikePackage(const QString &path);

// Checks everything a restore relies on before anything is changed: the two
// keys of Info.plist (code 0), a format version no newer than
// newestFormatVersion (code 1), then every required file and every
// known entry that is present (code 259 naming the file): a plain name, a
// regular file (never a link), property lists that parse and stores that
// pass SQLite's quick check.
PackageError validatePackage(const QString &packagePath);

// The same check of one file (a property list parses, a store is sound);
// empty when it passes, else the reason.
QString fileProblem(const QString &path, const QString &type);

} // namespace platform::backup
