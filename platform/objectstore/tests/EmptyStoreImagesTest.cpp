// Images of empty stores are kept for the next process; a file that does not
// hold a whole database is not used, and is written over by the next image.

#include "ObjectStoreFixture.h"

#include "platform/objectstore/EmptyStoreImages_p.h"
#include "platform/objectstore/StoreBackend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform;

namespace {

const QByteArray kScript("CREATE TABLE a (pk INTEGER PRIMARY KEY, v TEXT); CREATE INDEX a_v ON a (v);"
                         "CREATE TABLE b (pk INTEGER PRIMARY KEY, w BLOB);");

// The bytes of a database made by the script, as a store makes them.
QByteArray imageOf(const QByteArray &script)
{
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(db, "main", &size, 0);
    const QByteArray image(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return image;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(EmptyStoreImages, AnImageKeptIsFoundByTheNextProcess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("images"));
    const QByteArray image = imageOf(kScript);
    {
        EmptyStoreImages first(folder);
        EXPECT_TRUE(first.find(kScript).isEmpty());
        first.keep(kScript, image);
        EXPECT_EQ(first.find(kScript), image);
    }
    EmptyStoreImages next(folder);
    EXPECT_EQ(next.find(kScript), image);
    // Another script has its own image.
    EXPECT_TRUE(next.find(kScript + "CREATE TABLE c (x);").isEmpty());
    EXPECT_NE(next.pathFor(kScript), next.pathFor(kScript + "CREATE TABLE c (x);"));
}

TEST(EmptyStoreImages, AFileThatIsNotAWholeDatabaseIsMadeAgain)
{
    const QByteArray image = imageOf(kScript);
    ASSERT_GT(image.size(), 4096);
    QByteArray wrongCount = image;
    wrongCount[31] = char(wrongCount.at(31) + 1);
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"not a database", QByteArray(image.size(), 'x')},
        {"cut short by a page", image.left(image.size() - 4096)},
        {"cut inside the header", image.left(60)},
        {"header counting another page", wrongCount},
        {"no schema", imageOf("")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        EmptyStoreImages images(dir.path());
        write(images.pathFor(kScript), c.bytes);
        EXPECT_TRUE(images.find(kScript).isEmpty());
        images.keep(kScript, image);
        EXPECT_EQ(read(images.pathFor(kScript)), image);
        EXPECT_EQ(EmptyStoreImages(dir.path()).find(kScript), image);
    }
}

TEST(EmptyStoreImages, AnInMemoryStoreLeavesTheImageItStartedFromInTheCaches)
{
    const auto model = makeTestModel();
    StoreBackend store(*model);
    ObjectStoreError error;
    ASSERT_TRUE(store.open({}, &error)) << error.message.toStdString();
    const QDir folder(qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Pelmora/Empty Stores"));
    const QStringList files = folder.entryList({QStringLiteral("*.db")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    // The store's own metadata row is written after the copy: compare schemas.
    bool matched = false;
    for (const QString &name : files) {
        const QByteArray bytes = read(folder.filePath(name));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        QByteArray copy = bytes;
        ASSERT_EQ(sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char *>(copy.data()), copy.size(),
                                      copy.size(), SQLITE_DESERIALIZE_READONLY),
                  SQLITE_OK);
        matched = matched || schemaOf(db) == schemaOf(store.database());
        sqlite3_close(db);
    }
    EXPECT_TRUE(matched);
}
