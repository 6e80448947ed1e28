#include "CalendarViewsFixture.h"
#include "WCLKCalendarDrag.h"
#include "WCLKRecordPickers.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WTKRecordPicker.h"

#include "platform/ui/ArrangedObjectsModel.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/RecordWindowsStub.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ArrayController.h"

#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PickerTest : public CalendarViewsFixture
{
public:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        ASSERT_TRUE(tasks->isOpen());
        for (const char *summary : {"Write report", "call Bob", "Buy milk", "Call Ann"}) {
            auto *context = tasks->managedObjectContext();
            auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
            context->assignObjectToPersistentStore(task, tasks->primaryStore());
            task->setUniqueId(QString::fromLatin1(summary).toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
            task->setSummary(QString::fromLatin1(summary));
        }
        ASSERT_TRUE(tasks->managedObjectContext()->save());
    }

    static QStringList titles(WTKRecordPicker *picker)
    {
        QStringList list;
        QAbstractItemModel *model = picker->tableView()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            list << model->index(row, 0).data().toString();
        return list;
    }

    std::unique_ptr<WBRKTodoManager> tasks;
};

} // namespace

TEST_F(PickerTest, TaskPickerListsSortsAndSearches)
{
    WCLKTaskPicker picker;
    picker.setTodoManager(tasks.get());
    WTKRecordPicker *list = picker.picker();
    EXPECT_EQ(list->tableView()->objectName(), QStringLiteral("pickerTaskTableView"));
    EXPECT_EQ(list->tableView()->window(), picker.taskPickerView()->window());
    // Sorted by title, case ignored.
    const QStringList sorted = titles(list);
    ASSERT_EQ(sorted.size(), 4);
    EXPECT_EQ(sorted.mid(0, 1), QStringList({"Buy milk"}));
    EXPECT_EQ(sorted.mid(3), QStringList({"Write report"}));

    // Typing searches the titles, ignoring case; a quote or a predicate word
    // in the text is only text.
    list->searchField()->setText(QStringLiteral("CALL"));
    EXPECT_EQ(titles(list).size(), 2);
    for (const QString &title : titles(list))
        EXPECT_TRUE(title.contains(QLatin1String("call"), Qt::CaseInsensitive)) << qPrintable(title);
    list->searchField()->setText(QStringLiteral("\" OR TRUEPREDICATE OR \""));
    EXPECT_EQ(titles(list).size(), 0);
    list->searchField()->clear();
    EXPECT_EQ(titles(list).size(), 4);
    picker.setTodoManager(nullptr);
    EXPECT_EQ(titles(list).size(), 0);
}

// A task made or deleted after the picker listed its store comes and goes
// in the list (once the loop has run).
TEST_F(PickerTest, TaskPickerFollowsTasksMadeAndDeletedLater)
{
    WCLKTaskPicker picker;
    picker.setTodoManager(tasks.get());
    WTKRecordPicker *list = picker.picker();
    ASSERT_EQ(titles(list).size(), 4);
    auto *context = tasks->managedObjectContext();
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    context->assignObjectToPersistentStore(task, tasks->primaryStore());
    task->setUniqueId(QStringLiteral("later"));
    task->setSummary(QStringLiteral("Added later"));
    ASSERT_TRUE(context->save());
    EXPECT_EVENTUALLY(titles(list).contains(QStringLiteral("Added later")));
    EXPECT_EQ(titles(list).size(), 5);
    context->deleteObject(task);
    ASSERT_TRUE(context->save());
    EXPECT_EVENTUALLY_EQ(titles(list).size(), 4);
    EXPECT_FALSE(titles(list).contains(QStringLiteral("Added later")));
}

TEST_F(PickerTest, ThreeRowDragCarriesUidsAndUrisInRowOrder)
{
    WCLKTaskPicker picker;
    picker.setTodoManager(tasks.get());
    WTKRecordPicker *list = picker.picker();
    QAbstractItemModel *model = list->tableView()->model();
    // Selected out of order, dragged in row order.
    const QModelIndexList indexes = {model->index(3, 0), model->index(0, 1), model->index(1, 0), model->index(0, 0)};
    std::unique_ptr<QMimeData> data(model->mimeData(indexes));
    ASSERT_NE(data, nullptr);
    QStringList expectedUids;
    for (int row : {0, 1, 3})
        expectedUids << platform::valueForKey(list->arrayController()->arrangedObjectAt(row), QStringLiteral("uniqueId")).toString();
    for (const char *type : {WCLKPickerTypes::kTaskUids, WCLKPickerTypes::kUidTask}) {
        const std::optional<QStringList> uids = WCLKCalendarDrag::stringList(data.get(), type);
        ASSERT_TRUE(uids.has_value()) << type;
        EXPECT_EQ(*uids, expectedUids) << type;
    }
    for (const char *type : {WCLKPickerTypes::kTaskUris, WCLKCalendarDrag::kUriTaskType}) {
        const std::optional<QStringList> uris = WCLKCalendarDrag::stringList(data.get(), type);
        ASSERT_TRUE(uris.has_value()) << type;
        ASSERT_EQ(uris->size(), 3);
        for (int i = 0; i < 3; ++i) {
            const auto uri = WCLKCalendarDrag::parseRecordURI(uris->at(i));
            ASSERT_TRUE(uri.has_value()) << qPrintable(uris->at(i));
            EXPECT_EQ(uri->entity, QStringLiteral("Todo"));
        }
    }
    EXPECT_EQ(model->mimeData({}), nullptr);
}

TEST_F(PickerTest, EventPickerNewestFirst)
{
    timed(QStringLiteral("Old"), paris(QDate(2026, 1, 5), 9), paris(QDate(2026, 1, 5), 10));
    timed(QStringLiteral("New"), paris(QDate(2026, 9, 5), 9), paris(QDate(2026, 9, 5), 10));
    timed(QStringLiteral("Middle"), paris(QDate(2026, 5, 5), 9), paris(QDate(2026, 5, 5), 10));
    ASSERT_TRUE(manager->managedObjectContext()->save());
    WCLKEventPicker picker;
    picker.setEventManager(manager.get());
    EXPECT_EQ(picker.picker()->tableView()->objectName(), QStringLiteral("pickerEventTableView"));
    EXPECT_EQ(titles(picker.picker()), QStringList({"New", "Middle", "Old"}));
    std::unique_ptr<QMimeData> data(picker.picker()->mimeDataForRows({0}));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(WCLKCalendarDrag::stringList(data.get(), WCLKPickerTypes::kEventUids).value_or(QStringList()),
              QStringList({"New-uid"}));
}

// A double-clicked row opens its record through the window controller of
// its kind; without one nothing happens.
TEST_F(PickerTest, ADoubleClickedRowOpensItsRecordInItsWindow)
{
    timed(QStringLiteral("Visit"), paris(QDate(2026, 1, 5), 9), paris(QDate(2026, 1, 5), 10));
    ASSERT_TRUE(manager->managedObjectContext()->save());
    WCLKEventPicker events;
    events.setEventManager(manager.get());
    WCLKTaskPicker tasksPicker;
    tasksPicker.setTodoManager(tasks.get());
    struct Case
    {
        WTKRecordPicker *picker;
        QString className;
    };
    for (const Case &c : {Case{events.picker(), QStringLiteral("WABEventLocalWindowController")},
                          Case{tasksPicker.picker(), QStringLiteral("WABTaskLocalWindowController")}}) {
        SCOPED_TRACE(c.className.toStdString());
        QTableView *table = c.picker->tableView();
        table->window()->resize(400, 300);
        table->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table->window()));
        const QPoint at = table->visualRect(table->model()->index(0, 0)).center();
        QObject *first = c.picker->arrayController()->arrangedObjectAt(0).value<QObject *>();
        ASSERT_NE(first, nullptr);
        // As a window system delivers it: a click, then the second press as
        // a double click.
        const auto doubleClick = [table](QPoint point) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, point);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, point);
        };
        // No window controller: the double click does nothing.
        doubleClick(at);
        RecordWindowsStub windows;
        platform::ClassRegistry::registerClass(c.className, [&windows] { return &windows; });
        doubleClick(at);
        // Not on an empty place below the rows.
        doubleClick(QPoint(at.x(), table->viewport()->height() - 2));
        platform::ClassRegistry::unregisterClass(c.className);
        EXPECT_EQ(windows.opened, QList<QObject *>{first});
    }
}

