// Which of our tasks go to peers under the sharing settings.

#include "SharingFixture.h"

#include "WABMosswickExchange.h"

#include "Pelmora/Plugins/Sharing.subproj/tests/SharedDayMoments.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sqlite3.h>

namespace {

// Our task store and the exchange that answers peers from it, at a moment
// and with a shared period and categories the test sets.
struct ShareFilter
{
    WBRKTodoManager store;
    WABMosswickPeer peer{QStringLiteral("filter-peer")};
    WABMosswickExchange exchange{&peer};
    QDateTime now;
    int period = -1;
    std::optional<QSet<QString>> categories;

    explicit ShareFilter(const QDateTime &at, const QString &archive = {})
        : store(archive)
        , now(at)
    {
        exchange.sources().localTodoManager = [this] { return &store; };
        exchange.sources().now = [this] { return now; };
        exchange.sources().sharedTaskPeriod = [this] { return period; };
        exchange.sources().sharedTaskCategoryIds = [this] { return categories; };
    }
    ~ShareFilter()
    {
        testDefaults().setInteger(0, WABMosswickDefaults::sharing.shareAllIndex);
        testDefaults().setInteger(0, WABMosswickDefaults::filterByPeriod);
        testDefaults().setInteger(0, WABMosswickDefaults::filterByCategory);
    }
};

} // namespace

TEST(MosswickShareFilterTest, TheSharedDayAndCategoriesDecideWhatIsShared)
{
    ShareFilter filter(QDateTime(QDate(2030, 5, 6), QTime(12, 0), QTimeZone::utc()));
    WBRKTodoManager &store = filter.store;
    WABMosswickExchange &exchange = filter.exchange;
    // Due on the day after today, starting on it, due the day after, and
    // without a category.
    WBRKTodo *dueTomorrow = insertTask(store, QStringLiteral("UID:due\nSUMMARY:Due\nDUE;VALUE=DATE:20300507\nX-CATEGORYID:work"));
    WBRKTodo *startsTomorrow = insertTask(store, QStringLiteral("UID:starts\nSUMMARY:Starts\nDTSTART;VALUE=DATE:20300507\n"
                                                                "DUE;VALUE=DATE:20300520\nX-CATEGORYID:home"));
    WBRKTodo *later = insertTask(store, QStringLiteral("UID:later\nSUMMARY:Later\nDUE;VALUE=DATE:20300508\nX-CATEGORYID:work"));
    WBRKTodo *bare = insertTask(store, QStringLiteral("UID:bare\nSUMMARY:Bare\nDUE;VALUE=DATE:20300507"));
    ASSERT_TRUE(dueTomorrow && startsTomorrow && later && bare);
    ASSERT_TRUE(store.saveToArchive());

    struct Case
    {
        const char *name;
        int shareAll, byPeriod, byCategory, period;
        std::optional<QSet<QString>> categories;
        QList<const WBRKTodo *> shared;
    };
    const QList<Case> cases{
        {"everything, whatever the filters say", 0, 1, 1, 1, QSet<QString>{QStringLiteral("work")},
         {dueTomorrow, startsTomorrow, later, bare}},
        {"the day after today, by start or due", 1, 1, 0, 1, std::nullopt, {dueTomorrow, startsTomorrow, bare}},
        {"today: nothing starts or is due", 1, 1, 0, 0, std::nullopt, {}},
        {"the period box off", 1, 0, 0, 1, std::nullopt, {dueTomorrow, startsTomorrow, later, bare}},
        {"no period chosen", 1, 1, 0, -1, std::nullopt, {dueTomorrow, startsTomorrow, later, bare}},
        {"one category", 1, 0, 1, -1, QSet<QString>{QStringLiteral("work")}, {dueTomorrow, later}},
        {"No Category: tasks without one", 1, 0, 1, -1, QSet<QString>{QStringLiteral("0")}, {bare}},
        {"categories box on, no set (all)", 1, 0, 1, -1, std::nullopt, {dueTomorrow, startsTomorrow, later, bare}},
        {"the day and a category", 1, 1, 1, 1, QSet<QString>{QStringLiteral("home"), QStringLiteral("0")},
         {startsTomorrow, bare}},
    };
    for (const Case &c : cases) {
        testDefaults().setInteger(c.shareAll, WABMosswickDefaults::sharing.shareAllIndex);
        testDefaults().setInteger(c.byPeriod, WABMosswickDefaults::filterByPeriod);
        testDefaults().setInteger(c.byCategory, WABMosswickDefaults::filterByCategory);
        filter.period = c.period;
        filter.categories = c.categories;
        const QByteArray answer = exchange.sharedTasksData();
        for (const WBRKTodo *task : {dueTomorrow, startsTomorrow, later, bare}) {
            const bool expected = c.shared.contains(task);
            EXPECT_EQ(exchange.isShared(task), expected) << c.name << " " << qPrintable(task->uniqueId());
            EXPECT_EQ(answer.contains("UID:" + task->uniqueId().toUtf8() + "\r\n"), expected)
                << c.name << " " << qPrintable(task->uniqueId());
        }
    }
}

// A task file that can no longer be read answers nothing: an empty set
// would tell the peer that we share no task at all.
TEST(MosswickShareFilterTest, AStoreThatCannotBeReadAnswersNothing)
{
    QTemporaryDir dir;
    ShareFilter filter(QDateTime(QDate(2030, 5, 6), QTime(12, 0), QTimeZone::utc()), dir.filePath("Tasks.sqlite"));
    ASSERT_TRUE(insertTask(filter.store, QStringLiteral("UID:kept\nSUMMARY:Kept")));
    ASSERT_TRUE(filter.store.saveToArchive());
    EXPECT_TRUE(filter.exchange.sharedTasksData().contains("UID:kept"));

    // The file's tables go behind the store's back.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("Tasks.sqlite")).constData(), &db), SQLITE_OK);
    QList<QByteArray> tables;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 't_%'", -1, &statement,
                       nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        tables << reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    ASSERT_FALSE(tables.isEmpty());
    for (const QByteArray &table : std::as_const(tables))
        EXPECT_EQ(sqlite3_exec(db, "DROP TABLE \"" + table + "\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    EXPECT_TRUE(filter.exchange.sharedTasksData().isEmpty());
}

// A task's days are matched as days wherever we are: today's and
// tomorrow's tasks are shared on their own day, also more than twelve hours
// from GMT, where the stored form of a day (12:00 GMT) lies in another
// local day.
TEST(MosswickShareFilterTest, TheSharedDayIsMatchedAsADayInEveryZone)
{
    for (const SharedDayMoment &z : kSharedDayMoments) {
        ShareFilter filter(z.at());
        WBRKTodo *dueToday = insertTask(filter.store, QStringLiteral("UID:today\nSUMMARY:Today\nDUE;VALUE=DATE:20300506"));
        WBRKTodo *startsTomorrow
            = insertTask(filter.store, QStringLiteral("UID:tomorrow\nSUMMARY:Tomorrow\nDTSTART;VALUE=DATE:20300507"));
        ASSERT_TRUE(dueToday && startsTomorrow);
        testDefaults().setInteger(1, WABMosswickDefaults::sharing.shareAllIndex);
        testDefaults().setInteger(1, WABMosswickDefaults::filterByPeriod);
        for (int period : {0, 1}) {
            filter.period = period;
            EXPECT_EQ(filter.exchange.isShared(dueToday), period == 0) << z.zone << " " << period;
            EXPECT_EQ(filter.exchange.isShared(startsTomorrow), period == 1) << z.zone << " " << period;
        }
    }
}
