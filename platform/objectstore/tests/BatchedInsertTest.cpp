// New rows are written many to an INSERT statement: every row of a save
// reaches the file with its own values whatever the count is against the
// batch size and whichever of its columns it leaves nil, and a batch that
// fails leaves nothing behind, not even for the next save.

#include "ObjectStoreFixture.h"

#include <QFile>

#include <sqlite3.h>

using namespace platform;

namespace {

// Runs SQL on the store file through a connection of its own.
void execOnFile(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

} // namespace

TEST_F(ObjectStoreTest, EveryNewRowOfASaveIsWrittenWithItsOwnValues)
{
    // Around the 64 rows of a batch, and with a project's row between tasks.
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    int saved = 0;
    for (const int count : {1, 63, 64, 65, 130, 200}) {
        SCOPED_TRACE(count);
        ManagedObject *project = insert(QStringLiteral("Project"),
                                        {{QStringLiteral("name"), QStringLiteral("P%1").arg(count)},
                                         {QStringLiteral("code"), count}});
        for (int i = 0; i < count; ++i) {
            QVariantMap values{{QStringLiteral("title"), QStringLiteral("%1-%2 é").arg(count).arg(i)},
                               {QStringLiteral("priority"), i % 7},
                               {QStringLiteral("due"), base.addSecs(i)}};
            if (i % 3 == 0)
                values.remove(QStringLiteral("due")); // nil stays nil in a batch too
            ManagedObject *task = insert(QStringLiteral("Task"), values);
            if (i % 2 == 0)
                task->setObjectForKey(project, QStringLiteral("project"));
        }
        save();
        saved += count;
    }
    close();
    open();
    const auto tasks = fetch(QStringLiteral("Task"));
    ASSERT_EQ(tasks.size(), saved);
    QSet<QString> titles;
    for (ManagedObject *task : tasks) {
        const QString title = task->valueForKey(QStringLiteral("title")).toString();
        titles.insert(title);
        const QStringList parts = title.chopped(2).split(QLatin1Char('-'));
        ASSERT_EQ(parts.size(), 2) << title.toStdString();
        const int count = parts.at(0).toInt(), i = parts.at(1).toInt();
        EXPECT_EQ(task->valueForKey(QStringLiteral("priority")).toInt(), i % 7) << title.toStdString();
        if (i % 3 == 0)
            EXPECT_FALSE(task->valueForKey(QStringLiteral("due")).isValid()) << title.toStdString();
        else
            EXPECT_EQ(task->valueForKey(QStringLiteral("due")).toDateTime(), base.addSecs(i)) << title.toStdString();
        ManagedObject *project = task->objectForKey(QStringLiteral("project"));
        if (i % 2 == 0) {
            ASSERT_NE(project, nullptr) << title.toStdString();
            EXPECT_EQ(project->valueForKey(QStringLiteral("code")).toInt(), count);
        } else {
            EXPECT_EQ(project, nullptr) << title.toStdString();
        }
    }
    EXPECT_EQ(titles.size(), saved) << "each row once";
}

TEST_F(ObjectStoreTest, RowsLeavingDifferentColumnsNilKeepEachTheirOwnValues)
{
    // Each task sets its own choice of the optional values, the 64 choices
    // in turn: a full batch mixes them all, the rows of a short tail each
    // leave other columns nil (more kinds of rows than a store keeps
    // statements for), and a column nil in every row of a batch stays nil.
    const QDateTime base = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    const QStringList keys{QStringLiteral("uniqueId"), QStringLiteral("info"), QStringLiteral("due"),
                           QStringLiteral("estimate"), QStringLiteral("blob")};
    const auto valuesFor = [&](int choice) {
        const QVariantList given{QStringLiteral("u%1").arg(choice), QStringList{QString::number(choice)},
                                 base.addSecs(choice), choice / 4.0, QByteArray(choice, 'b')};
        QVariantMap values{{QStringLiteral("title"), QString::number(choice)}, {QStringLiteral("priority"), choice}};
        for (int k = 0; k < keys.size(); ++k) {
            if (choice & (1 << k))
                values.insert(keys.at(k), given.at(k));
        }
        return values;
    };
    const auto holdsProject = [](int choice) { return (choice & 32) != 0; };
    ManagedObject *project = insert(QStringLiteral("Project"), {{QStringLiteral("name"), QStringLiteral("P")},
                                                               {QStringLiteral("code"), 1}});
    for (const int count : {64, 63, 1}) {
        for (int i = 0; i < count; ++i) {
            ManagedObject *task = insert(QStringLiteral("Task"), valuesFor(i));
            if (holdsProject(i))
                task->setObjectForKey(project, QStringLiteral("project"));
        }
        save();
    }
    // Every row of the last save leaves the same columns nil.
    for (int i = 0; i < 64; ++i)
        insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("plain")}});
    save();
    close();
    open();
    const auto tasks = fetch(QStringLiteral("Task"));
    ASSERT_EQ(tasks.size(), 64 + 63 + 1 + 64);
    for (ManagedObject *task : tasks) {
        const QString title = task->valueForKey(QStringLiteral("title")).toString();
        const bool plain = title == QLatin1String("plain");
        const int choice = plain ? 0 : title.toInt();
        const QVariantMap expected = plain ? QVariantMap() : valuesFor(choice);
        for (const QString &key : keys)
            EXPECT_EQ(task->valueForKey(key), expected.value(key)) << title.toStdString() << " " << key.toStdString();
        EXPECT_EQ(task->valueForKey(QStringLiteral("priority")).toInt(), choice) << title.toStdString();
        EXPECT_EQ(task->objectForKey(QStringLiteral("project")) != nullptr, !plain && holdsProject(choice))
            << title.toStdString();
    }
}

TEST_F(ObjectStoreTest, TextsOfABatchReachTheFileAsGiven)
{
    // Plain ASCII texts are copied for binding apart from the others: a row
    // mixes both, empty texts, a character past ASCII at the very end, and
    // texts longer than the room the copies are kept in, over several batches
    // and two saves (the room is used again).
    const QString huge(100 * 1024, QLatin1Char('h'));
    const auto textFor = [&huge](int save, int i) -> QString {
        switch (i % 7) {
        case 0: return QStringLiteral("plain %1-%2").arg(save).arg(i);
        case 1: return QStringLiteral("caf\u00e9 %1-%2").arg(save).arg(i);
        case 2: return QString();
        case 3: return QStringLiteral("%1-%2 \U0001F600").arg(save).arg(i);
        case 4: return huge + QString::number(save * 1000 + i);
        case 5: return QStringLiteral("%1-%2").arg(save).arg(i) + QChar(0x7f);
        default: return QStringLiteral("%1-%2 ends past ASCII \u00ff").arg(save).arg(i);
        }
    };
    for (int save = 0; save < 2; ++save) {
        for (int i = 0; i < 150; ++i)
            insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("%1-%2").arg(save).arg(i)},
                                            {QStringLiteral("uniqueId"), textFor(save, i)},
                                            {QStringLiteral("priority"), save * 1000 + i}});
        this->save();
    }
    close();
    open();
    const auto tasks = fetch(QStringLiteral("Task"));
    ASSERT_EQ(tasks.size(), 300);
    for (ManagedObject *task : tasks) {
        const int number = task->valueForKey(QStringLiteral("priority")).toInt();
        EXPECT_EQ(task->valueForKey(QStringLiteral("uniqueId")).toString(), textFor(number / 1000, number % 1000))
            << number;
    }
}

TEST_F(ObjectStoreTest, ABatchThatFailsLeavesNoRowForThisSaveOrTheNext)
{
    // The file refuses one row in the middle of the second batch.
    execOnFile(path(), "CREATE TRIGGER refuse BEFORE INSERT ON \"t_Element\" WHEN NEW.\"a_title\" = 'refused' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    for (int i = 0; i < 150; ++i)
        insert(QStringLiteral("Task"), {{QStringLiteral("title"), i == 100 ? QStringLiteral("refused") : QString::number(i)}});
    ObjectStoreError error;
    EXPECT_FALSE(context->save(&error));
    EXPECT_TRUE(error.isError());

    // Nothing reached the file.
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *count = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM \"t_Element\"", -1, &count, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 0);
        sqlite3_finalize(count);
        sqlite3_close(db);
    }

    // Once the file takes the row, the next save writes the 150 rows once each.
    execOnFile(path(), "DROP TRIGGER refuse");
    save();
    close();
    open();
    const auto tasks = fetch(QStringLiteral("Task"));
    EXPECT_EQ(tasks.size(), 150);
    const QStringList titles = valuesOf(tasks, QStringLiteral("title"));
    EXPECT_EQ(QSet<QString>(titles.cbegin(), titles.cend()).size(), 150);
}

// Links of a many-to-many relationship are written many to a statement too:
// every link of a save reaches the file, whatever the count against the
// batch, and a save that links, unlinks and deletes together leaves exactly
// the links it should.
TEST_F(ObjectStoreTest, EveryLinkOfASaveIsWrittenAndLaterRemovalsSeeThem)
{
    QList<ManagedObject *> tags;
    for (int i = 0; i < 3; ++i)
        tags << insert(QStringLiteral("Tag"), {{QStringLiteral("name"), QStringLiteral("tag%1").arg(i)}});
    // 600 tasks on the first tag (batches and a ragged tail), every third
    // on the second, none on the third.
    for (int i = 0; i < 600; ++i) {
        ManagedObject *task = insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("t%1").arg(i)}});
        task->addObject(tags[0], QStringLiteral("tags"));
        if (i % 3 == 0)
            task->addObject(tags[1], QStringLiteral("tags"));
    }
    save();
    const auto countsOnFile = [this] {
        close();
        open();
        QMap<QString, int> counts;
        for (ManagedObject *tag : fetch(QStringLiteral("Tag")))
            counts[tag->valueForKey(QStringLiteral("name")).toString()] = int(tag->objectsForKey(QStringLiteral("tasks")).size());
        return counts;
    };
    EXPECT_EQ(countsOnFile(), (QMap<QString, int>{{"tag0", 600}, {"tag1", 200}, {"tag2", 0}}));

    // One save that links, unlinks and deletes.
    ManagedObject *tag2 = fetch(QStringLiteral("Tag"), QStringLiteral("name == %@"), {QStringLiteral("tag2")}).value(0);
    ASSERT_NE(tag2, nullptr);
    int moved = 0, deleted = 0;
    for (ManagedObject *task : fetch(QStringLiteral("Task"))) {
        const int i = task->valueForKey(QStringLiteral("title")).toString().mid(1).toInt();
        if (i % 5 == 0) {
            context->deleteObject(task);
            ++deleted;
            continue;
        }
        task->addObject(tag2, QStringLiteral("tags"));
        if (i % 2 == 0) {
            for (ManagedObject *tag : task->objectsForKey(QStringLiteral("tags")))
                if (tag->valueForKey(QStringLiteral("name")) == QStringLiteral("tag0"))
                    task->removeObject(tag, QStringLiteral("tags"));
            ++moved;
        }
    }
    save();
    EXPECT_EQ(deleted, 120);
    EXPECT_EQ(countsOnFile(), (QMap<QString, int>{{"tag0", 600 - deleted - moved}, {"tag1", 200 - 40}, {"tag2", 600 - deleted}}));
}
