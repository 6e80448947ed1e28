// The search history store: fixed entries, reopening, interrupted runs, and
// the display names of searches.

#include "PJHistoryManagedObject.h"
#include "WABPJHistoryModel.h"

#include "platform/testmain/LogCapture.h"
#include "platform/ui/Alert.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString path(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("PJHistory.coredata"));
}

QStringList namesAndTypes(const WABPJHistoryModel &store)
{
    QStringList out;
    for (PJHistoryManagedObject *e : store.arrangedEntries())
        out.append(QStringLiteral("%1:%2").arg(e->name()).arg(e->searchtype()));
    return out;
}

TEST(StoreTest, NewStoreHoldsTheFixedEntriesOnceAcrossReopening)
{
    QTemporaryDir dir;
    {
        WABPJHistoryModel store(path(dir));
        ASSERT_TRUE(store.isOpen());
        EXPECT_EQ(namesAndTypes(store), (QStringList{QStringLiteral("Search:-2"), QStringLiteral("Separator:-1")}));
        const QList<PJHistoryManagedObject *> fixed = store.arrangedEntries();
        EXPECT_TRUE(fixed.at(0)->selectable());
        EXPECT_FALSE(fixed.at(1)->selectable());
        EXPECT_FALSE(fixed.at(0)->editable());
        EXPECT_FALSE(fixed.at(0)->uniqueId().isEmpty());
    }
    WABPJHistoryModel reopened(path(dir));
    EXPECT_EQ(namesAndTypes(reopened), (QStringList{QStringLiteral("Search:-2"), QStringLiteral("Separator:-1")}));
}

TEST(StoreTest, EntriesLeftSearchingReopenFinishedAndSortByKindThenDate)
{
    QTemporaryDir dir;
    QString searchingId;
    {
        WABPJHistoryModel store(path(dir));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto add = [&](qint64 type, const QString &last, qint64 daysAgo, qint64 status) {
            PJHistoryManagedObject *e = store.insertSearch();
            e->setSearchtype(type);
            e->setText(type == 0 ? QStringLiteral("lastname") : QStringLiteral("business"), last);
            e->setSearchdate(now.addDays(-daysAgo));
            e->setStatus(status);
            return e;
        };
        add(1, QStringLiteral("Yellow-old"), 5, 0);
        searchingId = add(0, QStringLiteral("White-new"), 1, 1)->uniqueId();
        add(0, QStringLiteral("White-old"), 3, 2);
        ASSERT_TRUE(store.save());
    }
    WABPJHistoryModel reopened(path(dir));
    PJHistoryManagedObject *interrupted = reopened.pjHistoryObjectForUniqueId(searchingId);
    ASSERT_TRUE(interrupted);
    EXPECT_EQ(interrupted->status(), PJHistoryManagedObject::Finished);
    QStringList order;
    for (PJHistoryManagedObject *e : reopened.arrangedEntries())
        order.append(e->displayName().trimmed());
    EXPECT_EQ(order, (QStringList{QStringLiteral("Search"), QStringLiteral("Separator"), QStringLiteral("White-old"),
                                  QStringLiteral("White-new"), QStringLiteral("Yellow-old")}));
    EXPECT_EQ(reopened.pjHistoryObjectForUniqueId(QStringLiteral("no-such-id")), nullptr);
}

// A store that cannot be opened is told to the user once, at opening; the
// searches made afterwards stay in memory, and each failed save is told too.
TEST(StoreTest, AStoreThatCannotOpenIsToldOnceAndItsSavesFailVisibly)
{
    QTemporaryDir dir;
    // A folder where the file should be: no SQLite store opens there.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("PJHistory.coredata")));
    QStringList alerts;
    platform::Alert::setResponder([&alerts](const platform::AlertRequest &request) {
        alerts.append(request.messageText);
        return platform::AlertAnswer{0, false};
    });
    LogCapture log;
    {
        WABPJHistoryModel store(path(dir));
        EXPECT_FALSE(store.isOpen());
        EXPECT_EQ(alerts.size(), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("WABPJHistoryModel,init error when adding a persistent store:")));
        PJHistoryManagedObject *entry = store.insertSearch();
        entry->setText(QStringLiteral("lastname"), QStringLiteral("Smith"));
        EXPECT_FALSE(store.save());
        EXPECT_EQ(alerts.size(), 2);
        EXPECT_EQ(entry->lastname(), QStringLiteral("Smith"));
        EXPECT_EQ(entry->status(), PJHistoryManagedObject::Finished);
    }
    platform::Alert::setResponder({});
}

TEST(StoreTest, DisplayNames)
{
    QTemporaryDir dir;
    WABPJHistoryModel store(path(dir));
    struct Case
    {
        const char *name;
        qint64 type;
        QMap<QString, QString> values;
        QString displayName;
        QString fullDisplayName;
    };
    const QList<Case> cases{
        {"white, last name only", 0, {{QStringLiteral("lastname"), QStringLiteral("Smith")}}, QStringLiteral(" Smith"),
         QStringLiteral(" Smith")},
        {"white, full criteria with a known country", 0,
         {{QStringLiteral("firstname"), QStringLiteral("Ann")}, {QStringLiteral("lastname"), QStringLiteral("Lee")},
          {QStringLiteral("zip"), QStringLiteral("62701")}, {QStringLiteral("city"), QStringLiteral("Springfield")},
          {QStringLiteral("state"), QStringLiteral("IL")}, {QStringLiteral("street"), QString()},
          {QStringLiteral("country"), QStringLiteral("us")}},
         QStringLiteral("Ann Lee"), QStringLiteral("Ann Lee 62701, Springfield, IL, United States")},
        {"yellow, business and activity", 1,
         {{QStringLiteral("business"), QStringLiteral("Acme")}, {QStringLiteral("activity"), QStringLiteral("Tools")},
          {QStringLiteral("city"), QStringLiteral("Paris")}, {QStringLiteral("country"), QStringLiteral("zz")}},
         QStringLiteral("Acme Tools"), QStringLiteral("Acme Tools, Paris")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PJHistoryManagedObject *e = store.insertSearch();
        e->setSearchtype(c.type);
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            e->setText(it.key(), it.value());
        EXPECT_EQ(e->displayName(), c.displayName);
        EXPECT_EQ(e->fullDisplayName(), c.fullDisplayName);
    }
    EXPECT_EQ(store.arrangedEntries().first()->fullDisplayName(), QStringLiteral("Search"));
}

} // namespace
