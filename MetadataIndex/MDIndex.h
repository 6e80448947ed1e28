#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// The index of the metadata files: one row per file with its attributes, and
// a full-text table (SQLite FTS5) of every text of them. Searches match files
// holding every word given (each word also as a prefix); the words are
// always taken as words, never as query syntax.
class MDIndex
{
public:
    struct Hit
    {
        QString path;
        QString identifier;
        QString displayName;
        QString contentType;
    };

    explicit MDIndex(const QString &databasePath);
    ~MDIndex();
    MDIndex(const MDIndex &) = delete;
    MDIndex &operator=(const MDIndex &) = delete;

    bool isOpen() const;
    QString lastError() const;

    // Many changes in one transaction (the first scan, the benchmark).
    bool beginBatch();
    bool commitBatch();

    bool setItem(const QString &path, const QString &contentType, qint64 modified, const QVariantMap &attributes);
    bool removeItem(const QString &path);
    // The modification time the file had when indexed; -1 when it is not.
    qint64 modifiedTime(const QString &path) const;
    QStringList paths() const;
    QVariantMap attributes(const QString &path) const;

    QList<Hit> search(const QString &words, int limit = 100) const;

    // The text of the attributes that the full-text table keeps.
    static QString searchableText(const QVariantMap &attributes);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
