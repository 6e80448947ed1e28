#include "CalendarViewsFixture.h"
#include "DragTestSupport.h"
#include "MouseSupport.h"
#include "RecordingDelegate.h"

#include "WBRKTodo.h"
#include "WBRKTodoCalendarExtensions.h"
#include "WCLKEventCalendarMonthlyView.h"
#include "WCLKTaskCalendarMonthlyView.h"
#include "WCLKMonthlyDataSource.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/ArrayController.h"

namespace {

// December 2026 in six weeks from Monday 30 November.
class MonthSource : public WCLKMonthlyDataSource
{
public:
    QDate first{2026, 11, 30};
    QString monthTitle() const override { return QStringLiteral("December 2026"); }
    int numberOfRows() const override { return 6; }
    QString dayValue(int tag) const override { return QString::number(first.addDays(tag).day()); }
    bool dayEnabled(int tag) const override { return first.addDays(tag).month() == 12; }
    int dayAsInt(int tag) const override
    {
        const QDate d = first.addDays(tag);
        return d.year() * 10000 + d.month() * 100 + d.day();
    }
    QString dayName(int weekday) const override
    {
        return QLocale(QLocale::English).dayName(weekday + 1, QLocale::LongFormat);
    }
    int tagOfToday() const override { return 9; }
    int tagOfRelatedDay() const override { return 10; }
};

class MonthDelegate : public WCLKMonthViewDelegate
{
public:
    QStringList requests;
    static QString name(QObject *item) { return item ? static_cast<WBRKEvent *>(item)->summary() : "nil"; }
    bool answersShouldEditDocument() const override { return true; }
    bool shouldEditDocument(QObject *item) override
    {
        requests << "should " + name(item);
        return true;
    }
    void createNewItem(int tag, const QStringList &contacts, const QStringList &files, const QVariantMap &links) override
    {
        QString line = QStringLiteral("create %1").arg(tag);
        if (!contacts.isEmpty() || !files.isEmpty() || !links.isEmpty())
            line += QStringLiteral(" %1|%2|%3").arg(contacts.join(','), files.join(','), links.keys().join(','));
        requests << line;
    }
    void moveItem(QObject *item, int tag) override { requests << QStringLiteral("move %1 %2").arg(name(item)).arg(tag); }
    void duplicateItem(QObject *item, int tag) override
    {
        requests << QStringLiteral("duplicate %1 %2").arg(name(item)).arg(tag);
    }
    void doubleClickHeaderAtTag(int tag) override { requests << QStringLiteral("header %1").arg(tag); }
    void displayZoomWindow(int tag, QPointF) override { requests << QStringLiteral("zoom %1").arg(tag); }
    void shouldImportIcsFiles(const QStringList &files) override { requests << "import " + files.join(','); }

    QStringList changes() const { return requests.filter(QRegularExpression("^(?!should)")); }
};

class MonthViewTest : public CalendarViewsFixture
{
protected:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        controller.setAvoidsEmptySelection(false);
        view = std::make_unique<WCLKEventCalendarMonthlyView>();
        view->resize(703, 650);
        view->setDataSource(&source);
        view->setDelegate(&delegate);
        view->bindItems(&controller);
        view->reloadMonthlyView();
        view->unlockDataReloading();
    }
    void TearDown() override
    {
        view.reset();
        CalendarViewsFixture::TearDown();
    }
    void show(const QList<WBRKEvent *> &events)
    {
        QVariantList content;
        for (WBRKEvent *e : events)
            content << QVariant::fromValue<QObject *>(e);
        controller.setContent(content);
        controller.setSelectionIndexes({});
        delegate.requests.clear();
    }
    QDate day(int tag) const { return source.first.addDays(tag); }
    // A point on lane `lane` of a cell.
    QPointF at(int tag, int lane = 0) const
    {
        return QPointF((tag % 7) * 100 + 50, 44 + (tag / 7) * 101 + 17 + 15 * lane + 7);
    }

    MonthSource source;
    MonthDelegate delegate;
    platform::ArrayController controller;
    std::unique_ptr<WCLKEventCalendarMonthlyView> view;
};

} // namespace

TEST_F(MonthViewTest, OverflowAndZoom)
{
    QList<WBRKEvent *> six;
    for (int i = 0; i < 6; ++i)
        six << timed(QStringLiteral("e%1").arg(i), paris(day(10), 9 + i), paris(day(10), 10 + i));
    six << timed("to midnight", paris(day(12), 9), paris(day(13), 0));
    show(six);
    EXPECT_EQ(view->density()[10], 6);
    EXPECT_EQ(view->overflowText(10), QStringLiteral("1 more"));
    EXPECT_TRUE(view->overflowText(11).isEmpty());
    EXPECT_EQ(view->density()[12], 1);
    EXPECT_EQ(view->density()[13], 0); // ends at midnight: the 13th is not covered
    view->setDailyInspectorEnabled(true);
    mouse::click(view.get(), QPointF(3 * 100 + 91, 44 + 101 + 8));
    EXPECT_TRUE(delegate.requests.contains("zoom 10"));
}

TEST_F(MonthViewTest, Gestures)
{
    WBRKEvent *trip = allDay("Trip", day(3), day(5));
    show({trip});
    // Double click on an empty place creates, on a day number reports it.
    mouse::doubleClick(view.get(), at(20, 2));
    mouse::doubleClick(view.get(), QPointF(250, 44 + 2 * 101 + 8));
    EXPECT_EQ(delegate.changes(), (QStringList{"create 20", "header 16"}));
    // A click in the header selects nothing and no day.
    const int selected = view->selectedTag();
    mouse::click(view.get(), QPointF(350, 40));
    EXPECT_EQ(view->selectedTag(), selected);

    delegate.requests.clear();
    mouse::click(view.get(), at(4));
    EXPECT_EQ(view->selectedItems(), QList<QObject *>{trip});
    mouse::drag(view.get(), at(4), at(11));
    EXPECT_EQ(delegate.changes(), QStringList{"move Trip 10"});
    delegate.requests.clear();
    mouse::drag(view.get(), at(4), at(5), Qt::AltModifier);
    EXPECT_EQ(delegate.changes(), QStringList{"duplicate Trip 4"});
}

TEST_F(MonthViewTest, RenderedMonth)
{
    QList<WBRKEvent *> events;
    auto add = [&](WBRKEvent *e, const char *category) {
        e->setValueForKey(QString::fromLatin1(category), QStringLiteral("primaryCategoryId"));
        events << e;
        return e;
    };
    add(allDay("Conference", day(8), day(10)), "work#3875D7");
    add(allDay("Holiday", day(23), day(32)), "home#E39A26");
    add(timed("Team meeting", paris(day(7), 9), paris(day(7), 10)), "work#3875D7");
    add(timed("Dentist", paris(day(9), 16), paris(day(9), 16, 30)), "home#E39A26");
    add(timed("Night shift", paris(day(17), 22), paris(day(18), 6)), "review#D0473A");
    for (int i = 0; i < 7; ++i)
        add(timed(QStringLiteral("Call %1").arg(i + 1), paris(day(11), 8 + i), paris(day(11), 8 + i, 30)), "calls#3FA34D");
    show(events);
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(events[0])});
    view->setDailyInspectorEnabled(true);
    const QImage month = galleryGrab(*view);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-month"), month));
    // The selected conference line runs blue across three cells of week 2.
    const QPointF conference = at(8);
    EXPECT_GT(month.pixelColor(int(conference.x()) + 100, int(conference.y())).blue(), 150);
    EXPECT_EQ(view->overflowText(11), QStringLiteral("2 more"));
}

namespace {

class TaskMonthViewTest : public MonthViewTest
{
protected:
    WBRKTodo *task(const QString &summary, std::optional<QDate> start, std::optional<QDate> due, const char *category)
    {
        auto *context = manager->managedObjectContext();
        auto *todo = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(todo, manager->primaryStore());
        todo->setSummary(summary);
        if (start)
            todo->setDtstart(paris(*start, 9));
        if (due)
            todo->setDue(paris(*due, 17));
        todo->setValueForKey(QString::fromLatin1(category), QStringLiteral("primaryCategoryId"));
        return todo;
    }
};

} // namespace

TEST_F(TaskMonthViewTest, TasksRunFromStartToDue)
{
    WCLKTaskCalendarMonthlyView tasks;
    tasks.resize(703, 650);
    tasks.setDataSource(&source);
    tasks.setDelegate(&delegate);
    tasks.bindItems(&controller);
    tasks.reloadMonthlyView();
    tasks.unlockDataReloading();
    WBRKTodo *report = task("Write report", day(2), day(9), "work#3875D7");
    WBRKTodo *dueOnly = task("Pay rent", std::nullopt, day(3), "home#E39A26");
    WBRKTodo *neither = task("Someday", std::nullopt, std::nullopt, "x");
    EXPECT_EQ(WBRKTodoCalendarExtensions::dtstartAsInt(*dueOnly), WBRKTodoCalendarExtensions::dueAsInt(*dueOnly));
    EXPECT_EQ(WBRKTodoCalendarExtensions::dueAsInt(*neither), 0);
    EXPECT_EQ(WBRKTodoCalendarExtensions::taskColor(*neither, nullptr), QColor(Qt::gray));
    controller.setContent({QVariant::fromValue<QObject *>(report), QVariant::fromValue<QObject *>(dueOnly),
                           QVariant::fromValue<QObject *>(neither)});
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(report)});
    EXPECT_EQ(tasks.density()[2], 1);
    EXPECT_EQ(tasks.density()[3], 2);
    EXPECT_EQ(tasks.density()[9], 1);
    EXPECT_EQ(tasks.density()[10], 0);
    // A task without a start sorts first and takes lane 0.
    EXPECT_EQ(tasks.itemAtPoint(at(3)), dueOnly);
    EXPECT_EQ(tasks.itemAtPoint(at(8, 1)), report);
    mouse::drag(&tasks, at(8, 1), at(15, 1));
    EXPECT_EQ(delegate.changes(), QStringList{"move Write report 9"});
    const QImage image = galleryGrab(tasks);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-month-tasks"), image));
    // The selected report's bar runs through the second week in its blue.
    EXPECT_GT(image.pixelColor(int(at(10, 1).x()), int(at(10, 1).y())).blue(), 150);
}

TEST_F(MonthViewTest, Drops)
{
    using namespace WCLKCalendarDrag;
    show({});
    auto contacts = makeDragData({{kPeopleUidsType, R"(["ann:ABPerson"])"}});
    auto links = makeDragData({{kUriTaskType, R"(["t1"])"}, {kUriComType, R"(["c1"])"}});
    auto ics = makeDragData({}, {"/tmp/party.ics"});
    auto tooMany = makeDragData({{kPeopleUidsType, QByteArray("[") + QByteArray("\"a\",").repeated(1001) + "\"a\"]"}});
    view->concludeDrop(contacts.get(), at(12), false);
    view->concludeDrop(links.get(), at(13), false);
    view->concludeDrop(ics.get(), at(14), true);
    view->concludeDrop(tooMany.get(), at(15), false);
    view->concludeDrop(contacts.get(), QPointF(200, 30), false); // the header
    EXPECT_EQ(delegate.changes(), (QStringList{"create 12 ann:ABPerson||", "create 13 ||WABURICom,WABURITask",
                                               "import /tmp/party.ics"}));
}
