#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class MDImporterHost;
class MDIndex;

// Keeps the index in step with the metadata folder: a first full scan, then a
// new scan whenever a folder below it changes (changes arriving together are
// taken in one scan). New and changed files are imported, removed ones dropped.
class MDIndexServer : public QObject
{
    Q_OBJECT

public:
    MDIndexServer(const QString &folder, MDIndex *index, const MDImporterHost *host, QObject *parent = nullptr);

    void start();
    // One scan now; answers the number of files imported or dropped.
    int rescan();

Q_SIGNALS:
    void scanned(int changes);

private:
    void watchFolders();

    QString m_folder;
    MDIndex *m_index;
    const MDImporterHost *m_host;
    QFileSystemWatcher m_watcher;
    QTimer m_coalesce;
};
