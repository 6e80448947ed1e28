// Two sibling entities (one table) each with a to-one "owner" to the same
// entity, inverse of two different to-many relationships: reading one of
// them back from the file must not bring the other's rows. Columns few rows
// set (to-one links, raised flags) are indexed for those rows only.

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/SqlPredicateTranslator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform;

namespace {

// Owners (a table of one kind) with mails and phones (two kinds sharing one table).
std::shared_ptr<ManagedObjectModel> rowsModel()
{
    auto model = std::make_shared<ManagedObjectModel>();
    model->addEntity(QStringLiteral("Owner"))
        .addRelationship({.name = QStringLiteral("mails"), .destination = QStringLiteral("Mail"),
                          .inverse = QStringLiteral("owner"), .toMany = true})
        .addRelationship({.name = QStringLiteral("phones"), .destination = QStringLiteral("Phone"),
                          .inverse = QStringLiteral("owner"), .toMany = true});
    model->addEntity(QStringLiteral("Row"), {}, true).addAttribute({.name = QStringLiteral("text")});
    model->addEntity(QStringLiteral("Mail"), QStringLiteral("Row"))
        .addRelationship({.name = QStringLiteral("owner"), .destination = QStringLiteral("Owner"),
                          .inverse = QStringLiteral("mails")});
    model->addEntity(QStringLiteral("Phone"), QStringLiteral("Row"))
        .addRelationship({.name = QStringLiteral("owner"), .destination = QStringLiteral("Owner"),
                          .inverse = QStringLiteral("phones")});
    QString problem;
    EXPECT_TRUE(model->finish(&problem)) << problem.toStdString();
    return model;
}

QStringList indexesOf(const QString &path)
{
    QStringList names;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *query = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", -1, &query,
                           nullptr);
        while (query && sqlite3_step(query) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)));
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return names;
}

// Runs the statements on the file behind the store's back (the indexes an
// earlier version made), and clears the schema digest of its header, as a
// file an earlier version made holds none.
void changeFile(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

TEST(SiblingRelationships, ToManyThroughASharedColumnKeepsItsOwnKind)
{
    const auto model = rowsModel();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.sqlite"));
    {
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
        ManagedObjectContext context(coordinator);
        ManagedObject *owner = context.insertNewObjectForEntityForName(QStringLiteral("Owner"));
        for (const char *entity : {"Mail", "Phone", "Phone"}) {
            ManagedObject *row = context.insertNewObjectForEntityForName(QString::fromLatin1(entity));
            row->setValueForKey(QString::fromLatin1(entity), QStringLiteral("text"));
            row->setObjectForKey(owner, QStringLiteral("owner"));
        }
        ASSERT_TRUE(context.save());
    }
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
    ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
    ManagedObjectContext context(coordinator);
    const QList<ManagedObject *> owners = context.executeFetchRequest(FetchRequest(QStringLiteral("Owner")));
    ASSERT_EQ(owners.size(), 1);
    const QList<ManagedObject *> mails = owners.first()->objectsForKey(QStringLiteral("mails"));
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.first()->entity()->name(), QStringLiteral("Mail"));
    EXPECT_EQ(owners.first()->objectsForKey(QStringLiteral("phones")).size(), 2);
}

// Only a table several kinds share is indexed by kind; the kind index an
// earlier file kept on a table of one kind goes when the file is opened.
TEST(SiblingRelationships, OnlySharedTablesKeepAKindIndex)
{
    const auto model = rowsModel();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.sqlite"));
    {
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
        ManagedObjectContext context(coordinator);
        context.insertNewObjectForEntityForName(QStringLiteral("Owner"));
        ASSERT_TRUE(context.save());
    }
    EXPECT_TRUE(indexesOf(path).contains(QStringLiteral("t_Row_n")));
    EXPECT_FALSE(indexesOf(path).contains(QStringLiteral("t_Owner_n")));
    ASSERT_NO_FATAL_FAILURE(changeFile(path, "CREATE INDEX \"t_Owner_n\" ON \"t_Owner\" (ent)"));
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
    ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
    EXPECT_FALSE(indexesOf(path).contains(QStringLiteral("t_Owner_n")));
    EXPECT_TRUE(indexesOf(path).contains(QStringLiteral("t_Row_n")));
    ManagedObjectContext context(coordinator);
    EXPECT_EQ(context.executeFetchRequest(FetchRequest(QStringLiteral("Owner"))).size(), 1);
}

namespace {

// The plan SQLite makes for a query on the file, as its detail lines.
QString queryPlan(const QString &path, const char *sql)
{
    QStringList lines;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *query = nullptr;
        sqlite3_prepare_v2(db, (QByteArray("EXPLAIN QUERY PLAN ") + sql).constData(), -1, &query, nullptr);
        while (query && sqlite3_step(query) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 3)));
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// A to-one column most rows leave empty is indexed for the rows that set it:
// an earlier file's full index gives way when the file is opened, the rows
// left without an owner stay out of it, and fetches by owner still find
// exactly their rows through it.
TEST(SiblingRelationships, ToOneColumnsIndexOnlyTheRowsThatSetThem)
{
    const auto model = rowsModel();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.sqlite"));
    {
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
        ManagedObjectContext context(coordinator);
        ManagedObject *owner = context.insertNewObjectForEntityForName(QStringLiteral("Owner"));
        for (int i = 0; i < 4; ++i) {
            ManagedObject *row = context.insertNewObjectForEntityForName(QStringLiteral("Phone"));
            if (i < 2)
                row->setObjectForKey(owner, QStringLiteral("owner"));
        }
        ASSERT_TRUE(context.save());
    }
    ASSERT_NO_FATAL_FAILURE(
        changeFile(path, "DROP INDEX \"p_t_Row_r_owner\"; CREATE INDEX \"t_Row_r_owner\" ON \"t_Row\" (\"r_owner\")"));
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
    ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
    const QStringList indexes = indexesOf(path);
    EXPECT_TRUE(indexes.contains(QStringLiteral("p_t_Row_r_owner")));
    EXPECT_FALSE(indexes.contains(QStringLiteral("t_Row_r_owner")));
    EXPECT_TRUE(queryPlan(path, "SELECT pk FROM \"t_Row\" WHERE \"r_owner\" = 1").contains(QStringLiteral("p_t_Row_r_owner")));

    ManagedObjectContext context(coordinator);
    const QList<ManagedObject *> owners = context.executeFetchRequest(FetchRequest(QStringLiteral("Owner")));
    ASSERT_EQ(owners.size(), 1);
    EXPECT_EQ(owners.first()->objectsForKey(QStringLiteral("phones")).size(), 2);
    QString problem;
    FetchRequest owned(QStringLiteral("Phone"));
    owned.predicate = Predicate::predicateWithFormat(QStringLiteral("owner == %@"), {QVariant::fromValue<QObject *>(owners.first())}, &problem);
    EXPECT_EQ(context.executeFetchRequest(owned).size(), 2);
    FetchRequest notOwned(QStringLiteral("Phone"));
    notOwned.predicate = Predicate::predicateWithFormat(QStringLiteral("NOT (owner == %@)"), {QVariant::fromValue<QObject *>(owners.first())}, &problem);
    EXPECT_EQ(context.executeFetchRequest(notOwned).size(), 2);
    FetchRequest none(QStringLiteral("Phone"));
    none.predicate = Predicate::predicateWithFormat(QStringLiteral("owner == nil"), {}, &problem);
    EXPECT_EQ(context.executeFetchRequest(none).size(), 2);
}

// An indexed flag is indexed for the rows that raise it: an earlier file's
// indexes of the column give way when the file is opened, a fetch of the
// raised flag goes through the index, and every form of the comparison still
// finds exactly its rows.
TEST(SiblingRelationships, IndexedFlagsIndexOnlyTheRowsThatRaiseThem)
{
    auto model = std::make_shared<ManagedObjectModel>();
    model->addEntity(QStringLiteral("Note"))
        .addAttribute({.name = QStringLiteral("title")})
        .addAttribute({.name = QStringLiteral("pinned"), .type = AttributeType::Boolean, .defaultValue = false,
                       .indexed = true});
    QString problem;
    ASSERT_TRUE(model->finish(&problem)) << problem.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.sqlite"));
    {
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
        ManagedObjectContext context(coordinator);
        for (int i = 0; i < 4; ++i) {
            ManagedObject *note = context.insertNewObjectForEntityForName(QStringLiteral("Note"));
            note->setValueForKey(i == 1, QStringLiteral("pinned"));
        }
        ASSERT_TRUE(context.save());
    }
    ASSERT_NO_FATAL_FAILURE(
        changeFile(path, "DROP INDEX \"f_t_Note_a_pinned\"; "
                         "CREATE INDEX \"t_Note_a_pinned\" ON \"t_Note\" (\"a_pinned\"); "
                         "CREATE INDEX \"p_t_Note_a_pinned\" ON \"t_Note\" (\"a_pinned\") WHERE \"a_pinned\" IS NOT NULL"));
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
    ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
    const QStringList indexes = indexesOf(path);
    EXPECT_TRUE(indexes.contains(QStringLiteral("f_t_Note_a_pinned")));
    EXPECT_FALSE(indexes.contains(QStringLiteral("t_Note_a_pinned")));
    EXPECT_FALSE(indexes.contains(QStringLiteral("p_t_Note_a_pinned")));

    const SqlCondition raised = translatePredicate(Predicate::predicateWithFormat(QStringLiteral("pinned == 1")),
                                                   model->entity(QStringLiteral("Note")),
                                                   coordinator->persistentStores().first()->identifier());
    EXPECT_TRUE(raised.bindings.isEmpty());
    EXPECT_TRUE(queryPlan(path, ("SELECT t0.pk FROM \"t_Note\" t0 WHERE " + raised.sql.toUtf8()).constData())
                    .contains(QStringLiteral("f_t_Note_a_pinned")));

    ManagedObjectContext context(coordinator);
    const struct {
        const char *format;
        int count;
    } cases[] = {
        {"pinned == 1", 1}, {"pinned == YES", 1}, {"pinned == 0", 3},
        {"pinned != 1", 3}, {"NOT (pinned == 1)", 3}, {"pinned == 1 OR title == nil", 4},
    };
    for (const auto &c : cases) {
        FetchRequest request(QStringLiteral("Note"), Predicate::predicateWithFormat(QString::fromLatin1(c.format)));
        EXPECT_EQ(context.executeFetchRequest(request).size(), c.count) << c.format;
    }
}
