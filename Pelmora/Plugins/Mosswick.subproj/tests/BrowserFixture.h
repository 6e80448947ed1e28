#pragma once

// The owner shares five tasks (three in categories) and the client shows
// them in its shared tasks browser.

#include "SharingFixture.h"

#include "WABMosswickBrowserController.h"
#include "WABMosswickFilterController.h"
#include "WABMosswickTableModel.h"
#include "WTKEnhancedCalendarView.h"
#include "WBRKTodoGroup.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QTimeZone>

// The program's task trash, as the owner finds it by name.
class FakeTaskTrash : public QObject
{
    Q_OBJECT

public:
    QStringList texts;
    QStringList sources;
    int saves = 0;
    Q_INVOKABLE void createTrashedTaskWithComponent(const QString &text, const QString &source)
    {
        texts << text;
        sources << source;
    }
    Q_INVOKABLE void saveTasks() { ++saves; }
};

// The local task list, as the browser finds it by name.
class FakeLocalTasks : public QObject
{
    Q_OBJECT

public:
    QStringList texts;
    QVariantList categoryIds;
    bool lossy = false;
    // The calendar filter of the program's task list.
    QObject *shownFilter = nullptr;
    Q_INVOKABLE QObject *filterController() const { return shownFilter; }
    Q_INVOKABLE int insertTodosWithIcsStringRepresentations(const QStringList &icsTexts, const QVariantList &ids,
                                                            bool allowLossyInsertion)
    {
        texts << icsTexts;
        categoryIds = ids;
        lossy = allowLossyInsertion;
        return int(icsTexts.size());
    }
};

// Answers every alert with one button and counts them.
struct AlertAnswers
{
    int asked = 0;
    QStringList messages;
    explicit AlertAnswers(int button)
    {
        platform::Alert::setResponder([this, button](const platform::AlertRequest &request) {
            ++asked;
            messages << request.messageText;
            return platform::AlertAnswer{button, false};
        });
    }
    ~AlertAnswers() { platform::Alert::setResponder({}); }
};

inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(1);
    }
}

inline QStringList summaries(const QList<WBRKTodo *> &tasks)
{
    QStringList list;
    for (WBRKTodo *task : tasks)
        list << task->summary();
    list.sort();
    return list;
}

class MosswickBrowserTest : public SharingFixture
{
protected:
    void SetUp() override
    {
        SharingFixture::SetUp();
        testDefaults().setInteger(0, WABMosswickDefaults::statusFilterIndex);
        testDefaults().setInteger(0, QStringLiteral("WABTaskControllerSearchFieldSyntaxTag"));
        testDefaults().setBool(false, QStringLiteral("WABTaskControllerSearchFieldIsCaseSensitive"));
        testDefaults().setBool(false, WABMosswickDefaults::showCategoriesFilter);
        testDefaults().setBool(false, WABMosswickDefaults::showAttendeesFilter);
        testDefaults().setInteger(0, WABMosswickDefaults::taskStatusMode);
        testDefaults().removeObjectForKey(WABMosswickDefaults::tableViewColumns);
        testDefaults().removeObjectForKey(WABMosswickDefaults::tableViewColumnsSize);
        const QStringList tasks{
            QStringLiteral("UID:t1\nSUMMARY:Write the report\nDUE:20300506T090000Z\nPRIORITY:3\nSTATUS:IN-PROCESS\nX-CATEGORYID:work"),
            QStringLiteral("UID:t2\nSUMMARY:Groceries\nLOCATION:Market \"Central\"\nDUE:20300507T090000Z\nX-CATEGORYID:home"),
            QStringLiteral("UID:t3\nSUMMARY:File the taxes\nSTATUS:COMPLETED\nCOMPLETED:20300401T090000Z\nX-CATEGORYID:work"),
            QStringLiteral("UID:t4\nSUMMARY:Old plan\nSTATUS:CANCELLED"),
            QStringLiteral("UID:t5\nSUMMARY:Print 100%@ of it\nURL:http://example.com/print"),
        };
        for (const QString &lines : tasks + moreTasks())
            ASSERT_TRUE(insertTask(ownerStore, lines)) << lines.toStdString();
        ASSERT_TRUE(ownerStore.saveToArchive());
        owner->controller->exchange().sources().taskCategories = [] {
            return QList<WABMosswickExchange::Category>{{QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#D02020")},
                                                        {QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("#2040D0")}};
        };
    }

    // Connects, makes the browser, selects the owner's node and waits for
    // the browser to show its tasks.
    ::testing::AssertionResult showOwner()
    {
        if (::testing::AssertionResult connected = connect(); !connected)
            return connected;
        browser();
        client->controller->pluginTaskNodeSelectionDidChange(client->controller->pluginTaskNode());
        if (!QTest::qWaitFor([&] { return browser()->arrangedTasks().size() >= 5 + moreTasks().size(); }, kSharingWaitMs))
            return ::testing::AssertionFailure() << "the browser shows " << browser()->arrangedTasks().size() << " tasks";
        return ::testing::AssertionSuccess();
    }

    // Tasks a test adds to the five (VTODO property lines).
    virtual QStringList moreTasks() const { return {}; }
    WABMosswickBrowserController *browser() const { return client->controller->browser(); }
    WABMosswickTableModel *rows() const { return browser()->tableModel(); }
    WBRKTodo *ownerTask(const QString &id) { return ownerStore.findSourceTaskWithUniqueId(id); }
    // The row of the filter list with that reference id; null for none.
    WBRKTodoGroup *filterGroup(const QString &refUID) const
    {
        for (WBRKTodoGroup *group : browser()->mosswickFilterController()->groups())
            if (group->refUID() == refUID)
                return group;
        return nullptr;
    }
    int rowOf(const QString &id) const
    {
        for (int row = 0; row < rows()->rowCount(); ++row)
            if (rows()->taskAt(row)->uniqueId() == id)
                return row;
        return -1;
    }
    QModelIndex cell(const QString &id, const QString &column) const
    {
        return rows()->index(rowOf(id), int(rows()->columns().indexOf(column)));
    }
    void select(const QStringList &ids)
    {
        QVariantList selected;
        for (WBRKTodo *task : browser()->arrangedTasks())
            if (ids.contains(task->uniqueId()))
                selected << QVariant::fromValue<QObject *>(task);
        browser()->setSelectedObjects(selected);
    }
};

// The five tasks and "t6", repeating daily from yesterday: the browser
// shows generated occurrences of it.
class MosswickDailyTaskTest : public MosswickBrowserTest
{
protected:
    QStringList moreTasks() const override
    {
        const QString start = QDateTime(QDate::currentDate().addDays(-1), QTime(9, 0), QTimeZone::utc()).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        return {QStringLiteral("UID:t6\nSUMMARY:Daily review\nDTSTART:%1\nRRULE:FREQ=DAILY").arg(start)};
    }
    // A generated occurrence of t6 the browser lists: the browser shows
    // tomorrow, where the store made one.
    WBRKTodo *occurrence() const
    {
        const auto listed = [this]() -> WBRKTodo * {
            for (WBRKTodo *task : browser()->arrangedTasks())
                if (task->uniqueId() == QLatin1String("t6") && task->isRecurrence() && !task->isIcsDetached())
                    return task;
            return nullptr;
        };
        if (!listed()) {
            browser()->navigationCalendar()->setCalendarDate(QDateTime(QDate::currentDate().addDays(1), QTime(12, 0)));
            browser()->dayTasksActivated();
            (void)QTest::qWaitFor([&] { return listed() != nullptr; }, 2000); // listed() says
        }
        return listed();
    }
};
