// A new store, on file or in memory, gets the tables and indexes a file made
// before is brought up to; a file is brought up again only when the model
// changed; in-memory stores share nothing of each other.

#include "ObjectStoreFixture.h"

#include "platform/objectstore/StoreBackend.h"

#include <QFile>
#include <QRegularExpression>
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

// Notes with an indexed title, and a colour in the later model.
std::shared_ptr<ManagedObjectModel> noteModel(bool withColour)
{
    auto model = std::make_shared<ManagedObjectModel>();
    auto note = model->addEntity(QStringLiteral("Note"));
    note.addAttribute({.name = QStringLiteral("title"), .type = AttributeType::String, .indexed = true});
    if (withColour)
        note.addAttribute({.name = QStringLiteral("colour"), .type = AttributeType::String});
    QString problem;
    EXPECT_TRUE(model->finish(&problem)) << problem.toStdString();
    return model;
}

// The indexes the model asks for (not SQLite's own of the primary keys).
QStringList indexesOf(sqlite3 *db)
{
    return schemaOf(db).filter(QRegularExpression(QStringLiteral("^index\\|(?!sqlite_autoindex)")));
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

// A file once brought up to the model is opened without the statements of
// its schema (an index dropped behind its back stays dropped); a model that
// changed since brings the file up again, the index and the new column with it.
TEST(StoreSchema, AFileIsBroughtUpAgainOnlyWhenTheModelChanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("notes.db"));
    ObjectStoreError error;
    // A store reads its model as long as it is open.
    const auto notes = noteModel(false);
    const auto colouredNotes = noteModel(true);
    QStringList indexes;
    {
        StoreBackend store(*notes);
        ASSERT_TRUE(store.open(path, &error)) << error.message.toStdString();
        indexes = indexesOf(store.database());
        ASSERT_EQ(indexes.size(), 1);
        const QByteArray drop = "DROP INDEX \"" + indexes.first().section(QLatin1Char('|'), 1, 1).toUtf8() + '"';
        ASSERT_EQ(sqlite3_exec(store.database(), drop.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    {
        StoreBackend same(*notes);
        ASSERT_TRUE(same.open(path, &error)) << error.message.toStdString();
        EXPECT_EQ(indexesOf(same.database()), QStringList());
    }
    StoreBackend changed(*colouredNotes);
    ASSERT_TRUE(changed.open(path, &error)) << error.message.toStdString();
    EXPECT_EQ(indexesOf(changed.database()), indexes);
    EXPECT_EQ(count(changed.database(), "SELECT count(*) FROM pragma_table_info('t_Note') WHERE name LIKE '%colour'"), 1);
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

// The schema a model gives its stores is gathered once per model: a later
// store of the same model gets the same tables, and a model made after
// another was freed (often at the same address) gets its own, never the
// freed one's.
TEST(StoreSchema, EachModelGivesItsInMemoryStoresItsOwnTables)
{
    for (const bool withColour : {false, true, false, true}) {
        SCOPED_TRACE(withColour ? "with colour" : "without colour");
        const auto model = noteModel(withColour);
        QStringList first;
        for (int store = 0; store < 2; ++store) {
            StoreBackend backend(*model);
            ObjectStoreError error;
            ASSERT_TRUE(backend.open({}, &error)) << error.message.toStdString();
            const QStringList schema = schemaOf(backend.database());
            EXPECT_EQ(schema.join(QLatin1Char('\n')).contains(QStringLiteral("colour")), withColour);
            if (store == 0)
                first = schema;
            else
                EXPECT_EQ(schema, first);
        }
    }
}
