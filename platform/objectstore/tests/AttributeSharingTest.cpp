#include "ObjectStoreFixture.h"

#include <QDateTime>
#include <QTimeZone>

using namespace platform;

// Objects made one after another with the same values share where those
// values are kept. Each still has its own: a change to one leaves the
// others alone, and a date naming the same instant in another zone keeps
// its zone.
TEST_F(ObjectStoreTest, ObjectsMadeAlikeKeepTheirOwnValues)
{
    const QDateTime utc(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
    const QDateTime paris = utc.toTimeZone(QTimeZone("Europe/Paris"));
    ASSERT_EQ(utc, paris) << "one instant";
    QList<ManagedObject *> tasks;
    for (int i = 0; i < 5; ++i) {
        tasks << insert(QStringLiteral("Task"), {{QStringLiteral("title"), QStringLiteral("same")},
                                                 {QStringLiteral("priority"), 3},
                                                 {QStringLiteral("due"), i == 3 ? paris : utc}});
    }
    insert(QStringLiteral("Task")); // the last of the five is done too
    tasks[1]->setValueForKey(QStringLiteral("changed"), QStringLiteral("title"));
    tasks[4]->setValueForKey(4, QStringLiteral("priority"));

    const QStringList titles{QStringLiteral("same"), QStringLiteral("changed"), QStringLiteral("same"),
                             QStringLiteral("same"), QStringLiteral("same")};
    const QList<int> priorities{3, 3, 3, 3, 4};
    auto check = [&](const QList<ManagedObject *> &objects) {
        ASSERT_EQ(objects.size(), 5);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(objects[i]->valueForKey(QStringLiteral("title")).toString(), titles[i]);
            EXPECT_EQ(objects[i]->valueForKey(QStringLiteral("priority")).toInt(), priorities[i]);
            EXPECT_EQ(objects[i]->valueForKey(QStringLiteral("due")).toDateTime(), utc);
        }
    };
    check(tasks);
    EXPECT_EQ(tasks[3]->valueForKey(QStringLiteral("due")).toDateTime().timeZone(), QTimeZone("Europe/Paris"));
    EXPECT_EQ(tasks[2]->valueForKey(QStringLiteral("due")).toDateTime().timeZone(), QTimeZone::utc());
    // Writing the same instant in another zone is a change; writing back the
    // very value there is not one that loses anything.
    tasks[0]->setValueForKey(paris, QStringLiteral("due"));
    tasks[2]->setValueForKey(utc, QStringLiteral("due"));
    EXPECT_EQ(tasks[0]->valueForKey(QStringLiteral("due")).toDateTime().timeZone(), QTimeZone("Europe/Paris"));
    EXPECT_EQ(tasks[2]->valueForKey(QStringLiteral("due")).toDateTime().timeZone(), QTimeZone::utc());
    tasks[0]->setValueForKey(utc, QStringLiteral("due"));

    save();
    QList<ManagedObjectID> ids;
    for (ManagedObject *task : std::as_const(tasks))
        ids << task->objectID();
    close();
    open();
    QList<ManagedObject *> read;
    for (const ManagedObjectID &id : std::as_const(ids)) {
        read << context->existingObjectWithID(id);
        ASSERT_NE(read.last(), nullptr);
    }
    check(read);
}

// Dates that name one instant with one offset but another zone, or the same
// zone by another spec (local time, a fixed offset), keep what they are.
TEST_F(ObjectStoreTest, SameOffsetInAnotherZoneKeepsItsZone)
{
    const QDateTime paris(QDate(2025, 3, 1), QTime(10, 0), QTimeZone("Europe/Paris"));
    const QList<QDateTime> dates{paris, paris.toTimeZone(QTimeZone("Europe/Berlin")), paris.toLocalTime(),
                                 paris.toOffsetFromUtc(3600), paris};
    QList<ManagedObject *> tasks;
    for (const QDateTime &date : dates)
        tasks << insert(QStringLiteral("Task"), {{QStringLiteral("due"), date}});
    for (qsizetype i = 0; i < dates.size(); ++i) {
        SCOPED_TRACE(i);
        const QDateTime due = tasks[i]->valueForKey(QStringLiteral("due")).toDateTime();
        EXPECT_EQ(due, paris);
        EXPECT_EQ(due.timeSpec(), dates[i].timeSpec());
        if (due.timeSpec() == Qt::TimeZone) {
            EXPECT_EQ(due.timeZone(), dates[i].timeZone());
        }
    }
}
