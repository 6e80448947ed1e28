#pragma once

// A backup package made in a temporary folder, with SQLite stores that carry
// a marker, and a data folder that already holds older stores.

#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/BackupPackage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>
#include <sqlite3.h>

inline void writeStore(const QString &path, const QString &marker)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    const QByteArray sql = "CREATE TABLE t(v TEXT); INSERT INTO t VALUES('" + marker.toUtf8() + "');";
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

inline QString readStore(const QString &path)
{
    if (!QFile::exists(path))
        return QStringLiteral("(missing)");
    sqlite3 *db = nullptr;
    QString value = QStringLiteral("(unreadable)");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT v FROM t", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// Writes one entry's file: a store, a property list, or plain bytes.
inline void writeEntryFile(const QString &path, const QString &type, const QString &marker)
{
    if (type == QLatin1String("coredata") || type == QLatin1String("abbu")) {
        writeStore(path, marker);
    } else if (type == QLatin1String("plist")) {
        ASSERT_TRUE(platform::PropertyList::writeFile(path, QVariantMap{{QStringLiteral("v"), marker}},
                                                      platform::PlistFormat::Xml));
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(marker.toUtf8());
    }
}

inline QString readEntryFile(const QString &path, const QString &type)
{
    if (!QFile::exists(path))
        return QStringLiteral("(missing)");
    if (type == QLatin1String("coredata") || type == QLatin1String("abbu"))
        return readStore(path);
    if (type == QLatin1String("plist"))
        return platform::PropertyList::readFile(path).toMap().value(QStringLiteral("v")).toString();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(missing)");
}

inline QList<platform::backup::PackageEntry> allEntries()
{
    QList<platform::backup::PackageEntry> entries = platform::backup::storeEntries();
    entries.prepend(platform::backup::contactsEntry());
    return entries;
}

class RestoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        package = root.filePath(QStringLiteral("Saved.plmbackup"));
        dataFolder = root.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkpath(package));
        ASSERT_TRUE(QDir().mkpath(dataFolder));
    }

    // Info.plist with the given version and required files (name -> type).
    void writeInfo(const QVariant &version, const QVariantMap &required, bool withRequired = true)
    {
        QVariantMap info;
        if (version.isValid())
            info.insert(QStringLiteral("CFBundleVersion"), version);
        if (withRequired)
            info.insert(QStringLiteral("RequiredFiles"), required);
        ASSERT_TRUE(platform::PropertyList::writeFile(QDir(package).filePath(QStringLiteral("Info.plist")), info,
                                                      platform::PlistFormat::Xml));
    }

    // Every entry in the package, marked "new", the first three and the
    // contacts listed as required.
    void writeFullPackage(const QString &version = QStringLiteral("1.3"))
    {
        QVariantMap required;
        for (const auto &entry : allEntries()) {
            writeEntryFile(QDir(package).filePath(entry.fileName()), entry.type, QStringLiteral("new"));
            if (entry.required)
                required.insert(entry.name, entry.type);
        }
        writeInfo(version, required);
    }

    // Every destination in the data folder, marked "old", stores with a log file.
    void writeOldData()
    {
        for (const auto &entry : allEntries()) {
            const QString path = QDir(dataFolder).filePath(entry.destination);
            QDir().mkpath(QFileInfo(path).absolutePath());
            writeEntryFile(path, entry.type, QStringLiteral("old"));
        }
        QFile wal(QDir(dataFolder).filePath(QStringLiteral("Tasks.coredata-wal")));
        ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
        wal.write("stale log");
    }

    // Takes the trash stores out of the data folder: the package's may then
    // go in.
    void removeOldTrash()
    {
        for (const auto &entry : allEntries()) {
            if (!entry.replacesExisting)
                ASSERT_TRUE(QFile::remove(QDir(dataFolder).filePath(entry.destination)));
        }
    }

    // What the data folder holds for the entry after a restore: the package's
    // "new" unless the entry keeps a file already there.
    QString expectedMarker(const platform::backup::PackageEntry &entry) const
    {
        return entry.replacesExisting ? QStringLiteral("new") : QStringLiteral("old");
    }

    QString dataMarker(const platform::backup::PackageEntry &entry) const
    {
        return readEntryFile(QDir(dataFolder).filePath(entry.destination), entry.type);
    }

    QTemporaryDir root;
    QString package;
    QString dataFolder;
};
