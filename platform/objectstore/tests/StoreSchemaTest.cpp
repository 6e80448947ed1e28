// A new store, on file or in memory, gets the tables and indexes a file made
// before is brought up to; in-memory stores share nothing of each other.

#include "ObjectStoreFixture.h"

#include "platform/objectstore/StoreBackend.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace platform;

namespace {

int count(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    int result = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        result = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return result;
}

} // namespace

TEST(StoreSchema, ANewStoreHoldsTheSchemaAFileMadeBeforeIsBroughtUpTo)
{
    const auto model = makeTestModel();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // A file holding only the metadata table takes the statement-by-statement path.
    const QString older = dir.filePath(QStringLiteral("older.db"));
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(older).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value BLOB)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    StoreBackend upgraded(*model);
    ObjectStoreError error;
    ASSERT_TRUE(upgraded.open(older, &error)) << error.message.toStdString();
    const QStringList expected = schemaOf(upgraded.database());
    ASSERT_GT(expected.size(), 10);

    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        {"new file", dir.filePath(QStringLiteral("new.db"))},
        {"first in memory", QString()},
        {"next in memory", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StoreBackend store(*model);
        ASSERT_TRUE(store.open(c.path, &error)) << error.message.toStdString();
        EXPECT_EQ(schemaOf(store.database()), expected);
        EXPECT_FALSE(store.identifier().isEmpty());
    }
}

TEST(StoreSchema, InMemoryStoresShareNeitherRowsNorIdentity)
{
    const auto model = makeTestModel();
    ObjectStoreError error;
    StoreBackend first(*model);
    ASSERT_TRUE(first.open({}, &error));
    ASSERT_EQ(sqlite3_exec(first.database(), "INSERT INTO pkseq (root, next) VALUES ('x', 5)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    StoreBackend second(*model);
    ASSERT_TRUE(second.open({}, &error));
    EXPECT_NE(second.identifier(), first.identifier());
    EXPECT_EQ(count(second.database(), "SELECT count(*) FROM pkseq"), 0);
    EXPECT_EQ(count(first.database(), "SELECT count(*) FROM pkseq"), 1);
    EXPECT_EQ(count(second.database(), "SELECT count(*) FROM meta"), 1);
}
