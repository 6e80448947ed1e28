// The index and its host: words of files written after start are found,
// removed files are dropped, and search words never act as query syntax.

#include "ImporterComponent.h"
#include "MDImporterHost.h"
#include "MDIndex.h"
#include "MDIndexServer.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include "platform/testmain/TestPaths.h"

namespace {

QStringList pathsOf(const QList<MDIndex::Hit> &hits)
{
    QStringList out;
    for (const MDIndex::Hit &hit : hits)
        out.append(QFileInfo(hit.path).fileName());
    out.sort();
    return out;
}

TEST(MDIndex, WordsPrefixesAndLiteralQueries)
{
    QTemporaryDir dir;
    MDIndex index(dir.filePath(QStringLiteral("index.sqlite")));
    ASSERT_TRUE(index.isOpen()) << index.lastError().toStdString();
    ASSERT_TRUE(index.setItem(QStringLiteral("/m/a.nv4task"), QStringLiteral("com.norvale.nv4task"), 1,
                              {{"kMDItemTitle", "Quarterly report"}, {"attendees", QStringList{"Ann Archer"}},
                               {"priority", 3}}));
    ASSERT_TRUE(index.setItem(QStringLiteral("/m/b.nv4event"), QStringLiteral("com.norvale.nv4event"), 2,
                              {{"kMDItemTitle", "Report \"OR\" review"}, {"kMDItemIdentifier", "EV-2"}}));
    struct Case {
        const char *words;
        QStringList expected;
    };
    const Case cases[] = {
        {"report", {"a.nv4task", "b.nv4event"}},
        {"quart", {"a.nv4task"}},
        {"ann report", {"a.nv4task"}},
        {"REPORT archer", {"a.nv4task"}},
        {"report OR nothing", {}},
        {"\"", {}},
        {"review*)", {"b.nv4event"}}, // punctuation is no syntax: the word is "review"
        {"NEAR(report", {}},
        {"   ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pathsOf(index.search(QString::fromUtf8(c.words))), c.expected) << c.words;
    EXPECT_EQ(index.search(QStringLiteral("review")).value(0).identifier, QStringLiteral("EV-2"));
    EXPECT_EQ(index.attributes(QStringLiteral("/m/a.nv4task")).value(QStringLiteral("priority")).toInt(), 3);

    ASSERT_TRUE(index.removeItem(QStringLiteral("/m/a.nv4task")));
    EXPECT_EQ(pathsOf(index.search(QStringLiteral("report"))), QStringList{"b.nv4event"});
    EXPECT_EQ(index.modifiedTime(QStringLiteral("/m/a.nv4task")), -1);
}

TEST(MDIndex, SettingAnItemAgainReplacesItsWordsAndAttributes)
{
    QTemporaryDir dir;
    MDIndex index(dir.filePath(QStringLiteral("index.sqlite")));
    ASSERT_TRUE(index.isOpen()) << index.lastError().toStdString();
    const QString path = QStringLiteral("/m/a.nv4task");
    const QDateTime due(QDate(2026, 3, 4), QTime(9, 30), Qt::UTC);
    ASSERT_TRUE(index.setItem(path, QStringLiteral("com.norvale.nv4task"), 1, {{"kMDItemTitle", "Old plan"}}));
    ASSERT_TRUE(index.setItem(path, QStringLiteral("com.norvale.nv4task"), 2,
                              {{"kMDItemTitle", "New budget"}, {"due", due},
                               {"attendees", QStringList{"Ann", "Bob"}}, {"done", true}}));

    EXPECT_TRUE(index.search(QStringLiteral("plan")).isEmpty());
    EXPECT_EQ(pathsOf(index.search(QStringLiteral("budget bob"))), QStringList{"a.nv4task"});
    EXPECT_EQ(index.paths(), QStringList{path});
    EXPECT_EQ(index.modifiedTime(path), 2);
    const QVariantMap stored = index.attributes(path);
    EXPECT_EQ(stored.value(QStringLiteral("due")).toDateTime(), due);
    EXPECT_EQ(stored.value(QStringLiteral("attendees")).toStringList(), (QStringList{"Ann", "Bob"}));
    EXPECT_EQ(stored.value(QStringLiteral("done")), QVariant(true));
    EXPECT_TRUE(index.removeItem(QStringLiteral("/m/never-indexed")));
}

// Every kind of value comes back as it went in: the types the importers give
// have a compact form of their own, any other keeps its stream form.
TEST(MDIndex, AttributesComeBackWithTheirTypes)
{
    QTemporaryDir dir;
    MDIndex index(dir.filePath(QStringLiteral("index.sqlite")));
    ASSERT_TRUE(index.isOpen()) << index.lastError().toStdString();
    const QVariantMap attributes{
        {"text", QStringLiteral("Déjà vu \u4e2d")},
        {"empty", QString(QLatin1String(""))},
        {"null", QString()},
        {"names", QStringList{"Ann", "", "Bøb"}},
        {"nested", QVariantList{qint64(7), QVariantList{QStringLiteral("deep"), 2.5}, false}},
        {"count", QVariant::fromValue(qint64(-1234567890123))},
        {"small", 42},
        {"ratio", 0.1},
        {"flag", true},
        {"utc", QDateTime(QDate(1960, 2, 29), QTime(23, 59, 59, 999), Qt::UTC)},
        {"offset", QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::OffsetFromUTC, 19800)},
        {"map", QVariantMap{{"k", QStringLiteral("v")}}},
        {"bytes", QByteArray("\x00\x01", 2)},
    };
    ASSERT_TRUE(index.setItem(QStringLiteral("/m/a.nv4task"), QStringLiteral("com.norvale.nv4task"), 1, attributes));
    const QVariantMap stored = index.attributes(QStringLiteral("/m/a.nv4task"));
    ASSERT_EQ(stored.keys(), attributes.keys());
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const QVariant back = stored.value(it.key());
        EXPECT_EQ(back.typeId(), it.value().typeId()) << it.key().toStdString();
        EXPECT_EQ(back, it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(stored.value(QStringLiteral("null")).toString().isNull());
    EXPECT_FALSE(stored.value(QStringLiteral("empty")).toString().isNull());
    EXPECT_EQ(stored.value(QStringLiteral("offset")).toDateTime().offsetFromUtc(), 19800);
}

// Stored attributes cut short or of an unknown kind read as none, never as
// part of a map.
TEST(MDIndex, DamagedAttributesReadAsNone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("index.sqlite"));
    const QString path = QStringLiteral("/m/a.nv4task");
    for (const char *damage : {"UPDATE items SET attributes = substr(attributes, 1, length(attributes) - 1)",
                               "UPDATE items SET attributes = CAST(attributes || x'00' AS BLOB)",
                               "UPDATE items SET attributes = x'ffffffff'",
                               "UPDATE items SET attributes = x'01000000010000006171'"}) {
        {
            MDIndex index(file);
            ASSERT_TRUE(index.setItem(path, QStringLiteral("com.norvale.nv4task"), 1,
                                      {{"kMDItemTitle", "Plan"}, {"attendees", QStringList{"Ann", "Bob"}}}));
            ASSERT_FALSE(index.attributes(path).isEmpty());
        }
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, damage, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        MDIndex index(file);
        EXPECT_TRUE(index.attributes(path).isEmpty()) << damage;
        EXPECT_EQ(index.modifiedTime(path), 1) << damage;
    }
}

// An index file of an earlier form is emptied and refilled by the next scan,
// never read as if it were of the present one: the first form (the path in
// the text table) and the second (the same tables as now, attributes as a
// stream of the map).
TEST(MDIndex, AnIndexOfAnEarlierFormStartsEmpty)
{
    const char *forms[] = {
        "CREATE TABLE items(id INTEGER PRIMARY KEY, path TEXT UNIQUE, content_type TEXT, "
        "modified INTEGER, identifier TEXT, display_name TEXT, attributes BLOB);"
        "CREATE VIRTUAL TABLE item_text USING fts5(path UNINDEXED, text);"
        "INSERT INTO items VALUES(1, '/m/a.nv4task', 'com.norvale.nv4task', 5, '', '', x'a0');"
        "INSERT INTO item_text(rowid, path, text) VALUES(1, '/m/a.nv4task', 'report');",
        "CREATE TABLE items(id INTEGER PRIMARY KEY, path TEXT UNIQUE, content_type TEXT, "
        "modified INTEGER, identifier TEXT, display_name TEXT, attributes BLOB);"
        "CREATE VIRTUAL TABLE item_text USING fts5(text);"
        "INSERT INTO items VALUES(1, '/m/a.nv4task', 'com.norvale.nv4task', 5, '', '', x'00000000');"
        "INSERT INTO item_text(rowid, text) VALUES(1, 'report');"
        "PRAGMA user_version = 2;",
    };
    for (const char *form : forms) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("index.sqlite"));
        {
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, form, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        MDIndex index(file);
        ASSERT_TRUE(index.isOpen()) << index.lastError().toStdString();
        EXPECT_EQ(index.modifiedTime(QStringLiteral("/m/a.nv4task")), -1) << form;
        EXPECT_TRUE(index.search(QStringLiteral("report")).isEmpty()) << form;
        ASSERT_TRUE(index.setItem(QStringLiteral("/m/a.nv4task"), QStringLiteral("com.norvale.nv4task"), 6,
                                  {{"kMDItemTitle", "Quarterly report"}}));
        EXPECT_EQ(pathsOf(index.search(QStringLiteral("report"))), QStringList{"a.nv4task"});
    }
}

class MetadataHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = dir.filePath(QStringLiteral("Metadata/Pelmora"));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Communications")));
        ASSERT_EQ(host.loadModules(testsupport::buildPath(QStringLiteral(PELMORA_IMPORTER_DIRECTORY))), 4);
    }

    void write(const QString &relative, const QVariantMap &plist)
    {
        // Written beside, then renamed in, as the main program does.
        const QString path = QDir(folder).filePath(relative);
        ASSERT_TRUE(platform::PropertyList::writeFile(path, plist, platform::PlistFormat::Binary));
    }

    QTemporaryDir dir;
    QString folder;
    MDImporterHost host;
};

TEST_F(MetadataHostTest, ModulesTakeTheirTypes)
{
    EXPECT_EQ(host.contentTypes(),
              (QStringList{"com.norvale.nv4call", "com.norvale.nv4chat", "com.norvale.nv4document", "com.norvale.nv4event",
                           "com.norvale.nv4fax", "com.norvale.nv4project", "com.norvale.nv4task"}));
    write(QStringLiteral("t.nv4task"), {{"summary", "Pay rent"}, {"percentComplete", 50}});
    write(QStringLiteral("p.nv4project"), {{"summary", "Move"}, {"percentComplete", 20}});
    QVariantMap task, project;
    ASSERT_TRUE(host.importFile(QDir(folder).filePath(QStringLiteral("t.nv4task")), &task));
    ASSERT_TRUE(host.importFile(QDir(folder).filePath(QStringLiteral("p.nv4project")), &project));
    EXPECT_EQ(task.value(QStringLiteral("kMDItemKind")).toString(), QStringLiteral("NV4Task"));
    EXPECT_EQ(task.value(QStringLiteral("percent")).toInt(), 50);
    EXPECT_EQ(project.value(QStringLiteral("kMDItemKind")).toString(), QStringLiteral("NV4Project"));
    EXPECT_EQ(project.value(QStringLiteral("percentComplete")).toInt(), 20);
    QVariantMap none;
    EXPECT_FALSE(host.importFile(QDir(folder).filePath(QStringLiteral("x.nv4email")), &none));
}

// The communication module names a record's related people from the user's
// own contact store: persons by their names in the order given, a company card
// by its organisation; a group, an unknown id and a nameless card add nothing.
TEST_F(MetadataHostTest, ACommunicationNamesItsPeopleFromTheUsersContactStore)
{
    using namespace platform;
    // First name, last name, organisation; an organisation makes a company card.
    const QStringList cards[] = {{"Carl", "", "Cogs Ltd"}, {"", "", ""}, {"Ann", "Archer", ""}};
    QStringList ids;
    {
        ABAddressBook book(ABAddressBook::defaultPath());
        for (const QStringList &card : cards) {
            auto person = ABPerson::create();
            const QString properties[] = {kABFirstNameProperty, kABLastNameProperty, kABOrganizationProperty};
            for (int i = 0; i < 3; ++i)
                if (!card[i].isEmpty())
                    person->setValueForProperty(card[i], properties[i]);
            if (!card[2].isEmpty())
                person->setValueForProperty(kABShowAsCompany, kABPersonFlags);
            ASSERT_TRUE(book.addRecord(person));
            ids.append(person->uniqueId());
        }
        ASSERT_TRUE(book.save());
    }
    const QString &cogs = ids[0], &blank = ids[1], &ann = ids[2];
    write(QStringLiteral("Communications/c.nv4call"),
          {{"subject", "Quarterly call"},
           {"relatedPeopleUniqueIds", QStringList{cogs, QStringLiteral("G:ABGroup"), blank, ann,
                                                  QStringLiteral("missing:ABPerson")}}});
    write(QStringLiteral("Communications/d.nv4chat"),
          {{"subject", "Group chat"}, {"relatedPeopleUniqueIds", QStringList{blank, QStringLiteral("G:ABGroup")}}});
    QVariantMap call, chat;
    ASSERT_TRUE(host.importFile(QDir(folder).filePath(QStringLiteral("Communications/c.nv4call")), &call));
    ASSERT_TRUE(host.importFile(QDir(folder).filePath(QStringLiteral("Communications/d.nv4chat")), &chat));
    EXPECT_EQ(call.value(QStringLiteral("kMDItemContactKeywords")).toStringList(),
              (QStringList{"Cogs Ltd", "Ann Archer"}));
    EXPECT_EQ(chat.value(QStringLiteral("kMDItemContactKeywords")).toStringList(), QStringList{"Nobody"});
}

TEST_F(MetadataHostTest, FilesWrittenAfterStartAreFoundAndRemovedOnesDropped)
{
    MDIndex index(dir.filePath(QStringLiteral("index.sqlite")));
    write(QStringLiteral("before.nv4event"), {{"summary", "Dentist appointment"}});
    MDIndexServer server(folder, &index, &host);
    server.start();
    EXPECT_EQ(pathsOf(index.search(QStringLiteral("dentist"))), QStringList{"before.nv4event"});

    write(QStringLiteral("later.nv4task"), {{"summary", "Renew passport"}, {"note", "bring photos"}});
    write(QStringLiteral("Communications/c.nv4call"),
          {{"subject", "Passport office"}, {"uniqueId", "CALL-9"}, {"relatedPeopleUniqueIds", QStringList{"G:ABGroup"}}});
    write(QStringLiteral("ignored.txt"), {{"summary", "passport"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return index.search(QStringLiteral("passport")).size() == 2; }, 5000));
    EXPECT_EQ(pathsOf(index.search(QStringLiteral("passport"))), (QStringList{"c.nv4call", "later.nv4task"}));
    EXPECT_EQ(index.search(QStringLiteral("office")).value(0).identifier, QStringLiteral("CALL-9"));
    EXPECT_EQ(pathsOf(index.search(QStringLiteral("photos"))), QStringList{"later.nv4task"});
    EXPECT_EQ(pathsOf(index.search(QStringLiteral("nobody"))), QStringList{"c.nv4call"});

    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("later.nv4task"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return index.search(QStringLiteral("passport")).size() == 1; }, 5000));
    EXPECT_TRUE(index.search(QStringLiteral("photos")).isEmpty());
    // An unchanged folder imports nothing again.
    EXPECT_EQ(server.rescan(), 0);
}

// Each module's factory makes an importer only for the importer type, for its
// own factory identifier; the importer answers the importer interface and the
// base interface with itself and a reference more, any other with none, and
// goes when its last reference is released.
TEST(ImporterModules, FactoriesQueriesAndReferences)
{
    using namespace ImporterComponent;
    const struct {
        const char *file;
        const char *factory;
    } modules[] = {
        {"TaskImporter.so", "668162D5-C1A3-4D87-831A-C383EF22992C"},
        {"EventImporter.so", "BA97F0BB-8E8E-4C10-8FCB-D55C53B6011B"},
        {"ProjectImporter.so", "554916A6-7E42-4B17-BDCC-6D54BD0FA340"},
        {"PelmoraCommunicationImporter.so", "CC1F2817-5328-4444-AC61-1B830F50F615"},
    };
    for (const auto &module : modules) {
        SCOPED_TRACE(module.file);
        QLibrary library(QDir(testsupport::buildPath(QStringLiteral(PELMORA_IMPORTER_DIRECTORY))).filePath(QString::fromLatin1(module.file)));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        using Factory = void *(*)(void *, UuidBytes);
        const auto factory = reinterpret_cast<Factory>(library.resolve("MetadataImporterPluginFactory"));
        ASSERT_TRUE(factory);
        EXPECT_EQ(factory(nullptr, bytesOf(importerInterface())), nullptr) << "another type makes nothing";

        auto *instance = static_cast<Instance *>(factory(nullptr, bytesOf(importerType())));
        ASSERT_TRUE(instance);
        EXPECT_EQ(instance->factory, QUuid(QString::fromLatin1(module.factory)));
        EXPECT_EQ(instance->count, 1u);
        const Interface *table = instance->table;
        EXPECT_EQ(table->reserved, nullptr);

        void *out = instance;
        EXPECT_EQ(table->QueryInterface(instance, bytesOf(QUuid(QStringLiteral("01234567-89AB-CDEF-0123-456789ABCDEF"))), &out),
                  noInterface);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(instance->count, 1u) << "a refused query keeps the count";
        for (const QUuid &accepted : {importerInterface(), baseInterface()}) {
            out = nullptr;
            EXPECT_EQ(table->QueryInterface(instance, bytesOf(accepted), &out), 0);
            EXPECT_EQ(out, instance);
        }
        EXPECT_EQ(instance->count, 3u);
        EXPECT_EQ(table->AddRef(instance), 4u);
        EXPECT_EQ(table->Release(instance), 3u);
        EXPECT_EQ(table->Release(instance), 2u);
        EXPECT_EQ(table->Release(instance), 1u);
        EXPECT_EQ(table->Release(instance), 0u);
    }
}

} // namespace
