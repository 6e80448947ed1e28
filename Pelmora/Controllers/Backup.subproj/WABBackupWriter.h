#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Writes a backup package: a folder "<name>.plmbackup" with "Info.plist",
// "version.plist", the contact store as "ab.abbu" and a copy of every store
// of the data folder, all at its top level. Each SQLite store is copied with
// VACUUM INTO, a consistent snapshot even while another process writes to
// it; other files are copied as they are. The package is written beside its
// destination and only put in place once complete, so a failed backup leaves
// an older package at that path as it was.
class WABBackupWriter
{
public:
    struct Entry
    {
        QString source;      // relative to the data folder
        QString packageName; // file name inside the package
        bool required;       // a failure fails the backup
        QString status;      // shown before the entry; empty keeps the last
        QString failure;     // recovery suggestion of a failed backup (required entries); empty: the copy's own error
        QString okLog;       // logged for an optional entry that was copied
        QString nokLog;      // logged for an optional entry that was not
        bool withPrevious = false; // copied only when the entry before it was; the two log one line
    };
    // The entries after Info.plist and version.plist, in the order written.
    static const QList<Entry> &entries();
    // Info.plist: the format version and the files every package holds.
    static QVariantMap infoDictionary();

    struct Result
    {
        bool ok = false;
        QString failure;      // the step's message when the backup failed
        QStringList missing;  // optional entries with no source (never created)
        QStringList failed;   // optional entries whose copy failed, "name: reason"
        QString packagePath;  // where the package is
    };

    explicit WABBackupWriter(const QString &dataFolder);

    // Receives each status text before its entry.
    void setStatus(std::function<void(const QString &)> status);
    // Saves the main stores first; answers the failure message or empty.
    void setSaveStores(std::function<QString()> saveStores);

    // The path with ".plmbackup" appended when it lacks it.
    static QString packagePathFor(const QString &chosenPath);
    // Writes the package at packagePathFor(chosenPath), replacing what is there.
    Result write(const QString &chosenPath);

private:
    QString m_dataFolder;
    std::function<void(const QString &)> m_status;
    std::function<QString()> m_saveStores;
};
