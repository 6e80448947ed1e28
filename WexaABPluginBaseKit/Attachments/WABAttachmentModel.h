#pragma once

#include "WABAttachmentTable.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

// The one store of the files and web addresses attached to records. Those of
// contacts, tasks and events live in "AttachedPathes.plist" in the data folder
// (read by the reminder helper too); those of a project are the paths of its
// File objects, in every step of its process.
//
// A contact travels as its QVariant (a WCKPersonPtr, or its unique id as a
// string); a task or an event as its managed object, whose "attachments"
// value follows its item count (empty for none); a project as its managed
// object, whose process steps hold its File objects.
// Nothing reaches the disk except through save(): callers make their changes
// and then save once. The program reaches the shared instance by the class
// name "WABAttachmentModel".
class WABAttachmentModel : public QObject
{
    Q_OBJECT

public:
    // Made on first use, loaded from the data folder, never released.
    static WABAttachmentModel *sharedInstance();
    static QString defaultFilePath();

    // A model over the given file, loaded at once.
    explicit WABAttachmentModel(const QString &filePath, QObject *parent = nullptr);

    QString filePath() const { return m_filePath; }

    // Drops what is in memory and loads the file again.
    Q_INVOKABLE void reset();
    // Writes everything to the file, atomically. On failure the line is
    // logged, lastSaveError() says why, the memory stays as it is and the
    // answer is false. An unreadable file is never overwritten.
    Q_INVOKABLE bool save();
    Q_INVOKABLE QString lastSaveError() const { return m_lastSaveError; }

    Q_INVOKABLE QStringList attachedFilesForContact(const QVariant &contact) const;
    Q_INVOKABLE QStringList attachedFilesForTask(QObject *task) const;
    Q_INVOKABLE QStringList attachedFilesForEvent(QObject *event) const;
    // The paths of the project's files, once each, in localized case-blind order.
    Q_INVOKABLE QStringList attachedFilesForProject(QObject *project) const;

    Q_INVOKABLE void addAttachedFileToContact(const QString &item, const QVariant &contact);
    Q_INVOKABLE void addAttachedFileToTask(const QString &item, QObject *task);
    Q_INVOKABLE void addAttachedFileToEvent(const QString &item, QObject *event);
    // A new File in the whole-process step, unless a step already has the path.
    Q_INVOKABLE void addAttachedFileToProject(const QString &item, QObject *project);

    Q_INVOKABLE void removeAttachedFileFromContact(const QString &item, const QVariant &contact);
    Q_INVOKABLE void removeAttachedFileFromTask(const QString &item, QObject *task);
    Q_INVOKABLE void removeAttachedFileFromEvent(const QString &item, QObject *event);
    // Deletes the project's File objects of that path, in every step.
    Q_INVOKABLE void removeAttachedFileFromProject(const QString &item, QObject *project);

    Q_INVOKABLE void clearAttachedFilesForContact(const QVariant &contact);
    Q_INVOKABLE void clearAttachedFilesForTask(QObject *task);
    Q_INVOKABLE void clearAttachedFilesForEvent(QObject *event);
    Q_INVOKABLE void clearAttachedFilesForProject(QObject *project);

    const WABAttachmentTable &table() const { return m_table; }

private:
    QStringList recordItems(WABAttachmentTable::Kind kind, QObject *record) const;
    void addToRecord(WABAttachmentTable::Kind kind, const QString &item, QObject *record);
    void removeFromRecord(WABAttachmentTable::Kind kind, const QString &item, QObject *record);
    void clearRecord(WABAttachmentTable::Kind kind, QObject *record);

    QString m_filePath;
    WABAttachmentTable m_table;
    bool m_unreadable = false;
    QString m_loadError;
    QString m_lastSaveError;
};
