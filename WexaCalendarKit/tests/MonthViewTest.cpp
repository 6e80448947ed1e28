#include "CalendarViewsFixture.h"
#include "DragTestSupport.h"
#include "MouseSupport.h"
#include "RecordingDelegate.h"
#include "WarningCapture.h"

#include "WBRKCalendarElement.h"
#include "WBRKSubscribeInfo.h"
#include "WBRKTodo.h"
#include "WBRKTodoCalendarExtensions.h"
#include "WCLKEventCalendarMonthlyDataSource.h"
#include "WCLKEventCalendarMonthlyView.h"
#include "WCLKTaskCalendarMonthlyView.h"
#include "WTKButtonCellBase.h"

#include "WCLKTitleCanvas.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"
#include "platform/ui/ArrayController.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/foundation/UserDefaults.h"
#include "WCLKDrawingStyle.h"
#include "WFKColorAdditions.h"
#include "platform/ui/Painting.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QPainter>
#include <QMenu>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

namespace {

// December 2026 in six weeks from Monday 30 November.
class MonthSource : public WCLKEventCalendarMonthlyDataSource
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
    QString shortDayName(int weekday) const override
    {
        return QLocale(QLocale::English).dayName(weekday + 1, QLocale::ShortFormat);
    }
    int tagOfToday() const override { return 9; }
    int tagOfRelatedDay() const override { return 10; }
};

class MonthDelegate : public WCLKMonthViewDelegate
{
public:
    QStringList requests;
    static QString name(QObject *item) { return item ? static_cast<WBRKCalendarElement *>(item)->summary() : "nil"; }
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
    // Takes double clicks on items when set.
    bool takesDoubleClick = false;
    bool performDoubleClick(QObject *item) override
    {
        if (takesDoubleClick)
            requests << "doubleClick " + name(item);
        return takesDoubleClick;
    }
    void displayZoomWindow(int tag, QPointF) override { requests << QStringLiteral("zoom %1").arg(tag); }
    bool zoomWindowVisible = false;
    bool isZoomWindowVisible() const override { return zoomWindowVisible; }
    void selectedDayDidChange() override { requests << QStringLiteral("day"); }
    void shouldImportIcsFiles(const QStringList &files) override { requests << "import " + files.join(','); }
    void didEndEditing(QObject *item, const QString &title) override { requests << "retitle " + name(item) + " " + title; }
    bool answersAction(const QString &action) const override { return action != QLatin1String("mailEvent"); }
    void performAction(const QString &action) override { requests << "action " + action; }
    // The context menu the host gives, none when null.
    QMenu *menu = nullptr;
    QMenu *menuForItem(QWidget *, QPoint) override { return menu; }

    // Writes the drag data of a dragged item when set.
    std::function<bool(QMimeData *)> dragWriter;
    bool writeDraggedItem(QObject *item, QMimeData *data) override
    {
        requests << "writeDrag " + name(item);
        return dragWriter && dragWriter(data);
    }

    QStringList changes() const { return requests.filter(QRegularExpression("^(?!should|day$|writeDrag)")); }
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
    // The items of the context menu a view of this month gives at a point
    // when it has no host; none when it gives no menu.
    QStringList menuWithoutHost(WCLKCalendarMonthlyView &alone, QPointF point)
    {
        alone.resize(703, 650);
        alone.setDataSource(&source);
        alone.reloadMonthlyView();
        QMenu *own = alone.menuAtPoint(point, QPoint());
        return own ? menuItemTitles(own) : QStringList();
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

// Drags a line as a user does: a first movement arms the drag, the next
// drag event asks for consent, the one after starts the drag, which drops
// at `to` when given.
void dragLine(WCLKCalendarMonthlyView *v, QPointF from, std::optional<QPointF> to, Qt::KeyboardModifiers m = {})
{
    DragRunnerScope runner([&](QDrag &drag) {
        if (!to)
            return Qt::IgnoreAction;
        v->dragOperation(drag.mimeData(), *to);
        v->concludeDrop(drag.mimeData(), *to, false);
        return Qt::MoveAction;
    });
    mouse::press(v, from, m);
    mouse::move(v, from + QPointF(3, 0), m);
    mouse::move(v, from + QPointF(4, 0), m);
    mouse::move(v, from + QPointF(5, 0), m);
}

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
    const QPointF zoomButton(3 * 100 + 91, 44 + 101 + 8);
    mouse::click(view.get(), zoomButton);
    EXPECT_TRUE(delegate.requests.contains("zoom 10"));

    // The popup is asked for when the button goes up on it: a press that
    // leaves the button asks nothing, and while the popup is on screen a
    // press on the button only takes it away.
    // While the press is on it the button is drawn blue, grey again once
    // the pointer leaves it; the day's selection stays where it was.
    delegate.requests.clear();
    const auto blue = [&] {
        const QImage shot = view->grab().toImage();
        const QColor middle = shot.pixelColor(zoomButton.toPoint() + QPoint(-1, -1));
        return middle.blue() > middle.red() + 60;
    };
    EXPECT_FALSE(blue());
    mouse::press(view.get(), zoomButton);
    EXPECT_TRUE(view->isZoomButtonPressed(10));
    EXPECT_TRUE(blue());
    EXPECT_TRUE(delegate.requests.filter("zoom").isEmpty());
    const int selectedDay = view->selectedTag();
    mouse::move(view.get(), zoomButton - QPointF(40, -30));
    EXPECT_FALSE(view->isZoomButtonPressed(10));
    EXPECT_FALSE(blue());
    EXPECT_EQ(view->selectedTag(), selectedDay);
    mouse::release(view.get(), zoomButton - QPointF(40, -30));
    EXPECT_TRUE(delegate.requests.filter("zoom").isEmpty());
    delegate.zoomWindowVisible = true;
    mouse::click(view.get(), zoomButton);
    EXPECT_TRUE(delegate.requests.filter("zoom").isEmpty());
    delegate.zoomWindowVisible = false;
    mouse::click(view.get(), zoomButton);
    EXPECT_EQ(delegate.requests.filter("zoom"), QStringList{"zoom 10"});
}

// Rows with room for no line under the day number (30 points high) still
// draw the first lane, and the day's count is of all its events, the drawn
// one included; lanes beyond the first are drawn only where they fit.
TEST_F(MonthViewTest, RowsWithoutRoomForALineDrawTheFirstLaneAndCountEveryEvent)
{
    WBRKEvent *trip = allDay("Trip", day(2), day(4));
    WBRKEvent *call = timed("Call", paris(day(3), 9), paris(day(3), 10));
    show({ trip, call });
    const struct
    {
        int height;
        QStringList drawn; // titles of the lines drawn, lane by lane
        QString moreOnThe3rd;
    } cases[] = {
        { 44 + 6 * 30, { "Trip" }, "2 more" }, // no line fits
        { 44 + 6 * 32, { "Trip" }, "1 more" }, // one line fits
        { 44 + 6 * 47, { "Trip", "Call" }, "" }, // two lines fit
        { 44 + 6 * 16, { "Trip", "Call" }, "2 more" }, // lower than the day number: every lane
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        view->resize(703, c.height);
        QStringList drawn;
        for (const QVariant &shape : view->drawnShapes())
            drawn << shape.toMap().value(QStringLiteral("title")).toString();
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(view->overflowText(3), c.moreOnThe3rd);
    }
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
    // One point sideways only selects; three arm the drag; the next drag
    // event asks for consent; the one after runs the drag, whose drop on
    // another day moves the event there.
    bool dragged = false;
    {
        DragRunnerScope runner([&](QDrag &drag) {
            dragged = true;
            EXPECT_EQ(view->dragOperation(drag.mimeData(), at(11)), Qt::MoveAction);
            EXPECT_EQ(view->draggedTag(), 11);
            // The day under the dragged event is shaded.
            const QImage shaded = galleryGrab(*view);
            EXPECT_TRUE(saveGalleryImage(QStringLiteral("calendar-month-drag"), shaded));
            EXPECT_EQ(shaded.pixelColor(int(at(11).x()), int(at(11).y()) + 40), QColor(230, 230, 230));
            EXPECT_EQ(shaded.pixelColor(int(at(12).x()), int(at(12).y()) + 40), QColor(Qt::white));
            view->concludeDrop(drag.mimeData(), at(11), false);
            return Qt::MoveAction;
        });
        mouse::press(view.get(), at(4));
        mouse::move(view.get(), at(4) + QPointF(1, 0));
        mouse::move(view.get(), at(4) + QPointF(4, 0));
        EXPECT_TRUE(delegate.requests.filter("should").isEmpty());
        mouse::move(view.get(), at(4) + QPointF(5, 0));
        EXPECT_EQ(delegate.requests.filter("should"), QStringList{"should Trip"});
        EXPECT_FALSE(dragged);
        mouse::move(view.get(), at(4) + QPointF(6, 0));
    }
    EXPECT_TRUE(dragged);
    EXPECT_EQ(delegate.changes(), QStringList{"move Trip 11"});
    EXPECT_EQ(view->draggedTag(), -1);
    // With Option held at the consent the drop duplicates; a drag dropped
    // elsewhere asks for nothing.
    delegate.requests.clear();
    dragLine(view.get(), at(4), at(5), Qt::AltModifier);
    dragLine(view.get(), at(4), std::nullopt);
    EXPECT_EQ(delegate.changes(), QStringList{"duplicate Trip 5"});
    // Read-only: dragging does nothing.
    delegate.requests.clear();
    view->setReadOnly(true);
    dragLine(view.get(), at(4), at(5));
    EXPECT_TRUE(delegate.requests.filter("should").isEmpty());
}

// Right of the last column (703 points leave a strip of 3 past 7 × 100)
// and under the last row no day lies: a click there is on no day and
// empties the selection; a double click there, with consent, creates
// nothing. A click in the header changes neither.
TEST_F(MonthViewTest, ClicksOutsideTheDaysEmptyTheSelection)
{
    WBRKEvent *trip = allDay("Trip", day(3), day(5));
    show({trip});
    view->resize(703, 651); // rows of 101 points end 1 point above the bottom
    const struct
    {
        const char *where;
        QPointF point;
        int selectedTag;
        bool empties;
    } cases[] = {
        {"right strip", QPointF(701.5, 44 + 101 + 50), -1, true},
        {"under the last row", QPointF(350, 650.5), -1, true},
        {"header", QPointF(350, 40), 4, false},
    };
    for (const auto &c : cases) {
        mouse::click(view.get(), at(4));
        ASSERT_EQ(view->selectedItems(), QList<QObject *>{trip});
        delegate.requests.clear();
        mouse::click(view.get(), c.point);
        EXPECT_EQ(view->selectedTag(), c.selectedTag) << c.where;
        EXPECT_EQ(view->selectedItems().isEmpty(), c.empties) << c.where;
        EXPECT_EQ(delegate.requests.contains("day"), c.empties) << c.where;
        delegate.requests.clear();
        mouse::doubleClick(view.get(), c.point);
        EXPECT_TRUE(delegate.changes().isEmpty()) << c.where << " " << delegate.changes().join(u'|').toStdString();
        // A press on a day dragged out of the days leaves no day selected.
        if (c.empties) {
            mouse::press(view.get(), at(11));
            mouse::move(view.get(), at(11) + QPointF(0, 1));
            ASSERT_EQ(view->selectedTag(), 11) << c.where;
            mouse::move(view.get(), c.point);
            EXPECT_EQ(view->selectedTag(), -1) << c.where;
            mouse::release(view.get(), c.point);
        }
    }
}

// The title and the weekday names keep their presses: dragged from there
// into the days, nothing is selected. A press in the days dragged up into
// the header picks the first week's day of the column, the header being
// the first row's up to a row height.
TEST_F(MonthViewTest, PressesOnTheHeaderStayThereAndDragsIntoItReachTheFirstWeek)
{
    WBRKEvent *call = timed("Call", paris(day(9), 9), paris(day(9), 10));
    show({call});
    for (const QPointF from : {QPointF(150, 35), QPointF(300, 12)}) {
        SCOPED_TRACE(testing::Message() << from.x() << "," << from.y());
        delegate.requests.clear();
        mouse::press(view.get(), from);
        mouse::move(view.get(), at(8));
        mouse::move(view.get(), at(9));
        mouse::release(view.get(), at(9));
        EXPECT_EQ(view->selectedTag(), 10);
        EXPECT_TRUE(view->selectedItems().isEmpty());
        EXPECT_TRUE(delegate.requests.isEmpty()) << delegate.requests.join(u'|').toStdString();
    }
    mouse::press(view.get(), at(15));
    mouse::move(view.get(), QPointF(450, 30));
    mouse::release(view.get(), QPointF(450, 30));
    EXPECT_EQ(view->selectedTag(), 4);
    EXPECT_TRUE(view->selectedItems().isEmpty());
    EXPECT_TRUE(delegate.changes().isEmpty()) << delegate.changes().join(u'|').toStdString();
}

// A zoom asked with no host to show it, or by the space bar with no day
// selected, goes nowhere and says so.
TEST_F(MonthViewTest, AZoomWithoutAHostOrADaySaysSo)
{
    show({});
    mouse::click(view.get(), QPointF(702, 100)); // right of the last column: no day
    ASSERT_EQ(view->selectedTag(), -1);
    delegate.requests.clear();
    const QString unanswered = QStringLiteral("*** <WCLKEventCalendarMonthlyView: 0x%1> : no existing quickTarget ***")
                                   .arg(quintptr(view.get()), 0, 16);
    {
        LogCapture log;
        QTest::keyClick(view.get(), Qt::Key_Space);
        EXPECT_TRUE(log.contains(unanswered)) << LogCapture::lines().join(u'|').toStdString();
    }
    EXPECT_TRUE(delegate.requests.filter("zoom").isEmpty());
    mouse::click(view.get(), at(12));
    ASSERT_EQ(view->selectedTag(), 12);
    view->setDelegate(nullptr);
    {
        LogCapture log;
        QTest::keyClick(view.get(), Qt::Key_Space);
        EXPECT_TRUE(log.contains(unanswered)) << LogCapture::lines().join(u'|').toStdString();
    }
    view->setDelegate(&delegate);
    {
        LogCapture log;
        QTest::keyClick(view.get(), Qt::Key_Space);
        EXPECT_FALSE(log.contains(QStringLiteral("quickTarget")));
    }
    EXPECT_EQ(delegate.requests.filter("zoom"), QStringList{"zoom 12"});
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
    // A task view of the fixture's month, list and delegate, as the test's
    // event view is set up.
    void prepare(WCLKTaskCalendarMonthlyView &tasks)
    {
        tasks.resize(703, 650);
        tasks.setDataSource(&source);
        tasks.setDelegate(&delegate);
        tasks.bindItems(&controller);
        tasks.reloadMonthlyView();
        tasks.unlockDataReloading();
    }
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
    prepare(tasks);
    WBRKTodo *report = task("Write report", day(2), day(9), "work#3875D7");
    WBRKTodo *dueOnly = task("Pay rent", std::nullopt, day(3), "home#E39A26");
    WBRKTodo *neither = task("Someday", std::nullopt, std::nullopt, "x");
    EXPECT_EQ(WBRKTodoCalendarExtensions::dtstartAsInt(*dueOnly), WBRKTodoCalendarExtensions::dueAsInt(*dueOnly));
    EXPECT_EQ(WBRKTodoCalendarExtensions::dueAsInt(*neither), 0);
    EXPECT_EQ(WBRKTodoCalendarExtensions::taskColor(*neither, nullptr), platform::namedGray());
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
    dragLine(&tasks, at(8, 1), at(15, 1));
    EXPECT_EQ(delegate.changes(), QStringList{"move Write report 15"});
    // A right click shows no menu of the view's own and selects nothing:
    // it goes on to the views around the grid.
    {
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at(3).toPoint(), tasks.mapToGlobal(at(3).toPoint()));
        QCoreApplication::sendEvent(&tasks, &rightClick);
        EXPECT_FALSE(rightClick.isAccepted());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(tasks.selectedItems(), QList<QObject *>{report});
    }
    // The task menu, where a host asks for it, selects the day and the task
    // under the point (no selected day is reported) and is the host's last
    // menu: none while the host never gave one, the one it gave, kept while
    // it gives none.
    delegate.requests.clear();
    EXPECT_EQ(tasks.menuAtPoint(at(3), QPoint()), nullptr);
    EXPECT_EQ(tasks.selectedItems(), QList<QObject *>{dueOnly});
    EXPECT_EQ(tasks.selectedTag(), 3);
    EXPECT_FALSE(delegate.requests.contains(QStringLiteral("day")));
    {
        QMenu hosts;
        delegate.menu = &hosts;
        EXPECT_EQ(tasks.menuAtPoint(at(8, 1), QPoint()), &hosts);
        EXPECT_EQ(tasks.selectedItems(), QList<QObject *>{report});
        delegate.menu = nullptr;
        EXPECT_EQ(tasks.menuAtPoint(at(3), QPoint()), &hosts);
    }
    // Over a weekday's name it is on no day, not on that day of week 1.
    tasks.menuAtPoint(QPointF(350, 35), QPoint());
    EXPECT_EQ(tasks.selectedTag(), -1);
    EXPECT_EQ(tasks.selectedItems(), QList<QObject *>{dueOnly});
    // Without a host, the view's own menu, ending with "Mail Task".
    {
        WCLKTaskCalendarMonthlyView alone;
        EXPECT_EQ(menuWithoutHost(alone, at(3)),
                  (QStringList{"Cut (off)", "Copy (off)", "Paste (off)", "Duplicate (off)", "Mail Task (off)"}));
    }
    // Retitled in place by a double click, with the task's own title.
    delegate.requests.clear();
    mouse::doubleClick(&tasks, at(3));
    ASSERT_NE(tasks.titleEditor(), nullptr);
    EXPECT_EQ(tasks.titleEditor()->text(), QStringLiteral("Pay rent"));
    tasks.titleEditor()->setText(QStringLiteral("Pay the rent"));
    QTest::keyClick(tasks.titleEditor(), Qt::Key_Return);
    EXPECT_EQ(delegate.changes(), QStringList{"retitle Pay rent Pay the rent"});
    // The space bar opens nothing for tasks, no selected day is reported,
    // and a reload keeps the selected day.
    delegate.requests.clear();
    mouse::click(&tasks, at(20));
    QTest::keyClick(&tasks, Qt::Key_Space);
    EXPECT_TRUE(delegate.requests.isEmpty());
    tasks.reloadMonthlyView();
    EXPECT_EQ(tasks.selectedTag(), 20);
    mouse::click(view.get(), at(20));
    EXPECT_EQ(delegate.requests, QStringList{"day"});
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
    EXPECT_EQ(delegate.changes(), (QStringList{"create 12 ann:ABPerson||", "create 13 ||WABURICom,WABURITask",
                                               "import /tmp/party.ics"}));

    // Only the days take drops: over the weekday names, on the header's
    // lower edge and on the view's left edge the drop is refused and the
    // shading of the day left before goes; a point under the header is on
    // the first week.
    const struct
    {
        const char *where;
        QPointF point;
        int tag;
    } places[] = {
        {"weekday name", QPointF(250, 30), -1},
        {"header's lower edge", QPointF(250, 44), -1},
        {"left edge", QPointF(0, 100), -1},
        {"just under the header", QPointF(250, 45), 2},
    };
    for (const auto &place : places) {
        delegate.requests.clear();
        ASSERT_EQ(view->dragOperation(contacts.get(), at(15)), Qt::CopyAction);
        ASSERT_EQ(view->draggedTag(), 15);
        EXPECT_EQ(view->dragOperation(contacts.get(), place.point), place.tag < 0 ? Qt::IgnoreAction : Qt::CopyAction)
            << place.where;
        EXPECT_EQ(view->draggedTag(), place.tag) << place.where;
        const QImage shaded = galleryGrab(*view);
        if (place.tag < 0) {
            if (place.point.y() < 44)
                ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-month-drop-on-weekday-refused"), shaded));
            EXPECT_EQ(shaded.pixel(150, 44 + 2 * 101 + 60), QColor(Qt::white).rgb()) << place.where;
            EXPECT_EQ(shaded.pixel(250, 44 + 60), QColor(Qt::white).rgb()) << place.where;
        } else {
            EXPECT_EQ(shaded.pixel(250, 44 + 60), QColor::fromRgbF(0.9, 0.9, 0.9).rgb()) << place.where;
        }
        view->concludeDrop(contacts.get(), place.point, false);
        EXPECT_EQ(delegate.changes(),
                  place.tag < 0 ? QStringList() : QStringList{QStringLiteral("create %1 ann:ABPerson||").arg(place.tag)})
            << place.where;
        EXPECT_EQ(view->draggedTag(), -1) << place.where;
    }
    // A drag the days take that comes in over the weekday names is followed
    // there, refused, and taken once it is on a day.
    {
        QDragEnterEvent enter(QPoint(250, 30), Qt::CopyAction, contacts.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent over(QPoint(250, 30), Qt::CopyAction, contacts.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view.get(), &over);
        EXPECT_FALSE(over.isAccepted());
        EXPECT_EQ(view->draggedTag(), -1);
        QDragMoveEvent onDay(at(15).toPoint(), Qt::CopyAction, contacts.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view.get(), &onDay);
        EXPECT_TRUE(onDay.isAccepted());
        EXPECT_EQ(view->draggedTag(), 15);
        QDragLeaveEvent leave;
        QApplication::sendEvent(view.get(), &leave);
        EXPECT_EQ(view->draggedTag(), -1);
    }

    // A task with a mail message: one new event with both links. The same
    // calendar file dragged inside the program is an attachment. Another
    // event (a two-day one from the week view) is refused.
    delegate.requests.clear();
    auto taskAndMail = makeDragData({{kUriTaskType, R"(["t1"])"}, {kMailBundleType, R"([{"persistentID":"m1","sender":"ann@example.org"}])"}});
    const QByteArray uri = R"(["x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p7"])";
    auto twoDays = makeDragData({{kUidEventType, "other-uid"}, {kUriEventType, uri}, {kDurationType, "2"}});
    view->concludeDrop(taskAndMail.get(), at(16), false);
    view->concludeDrop(ics.get(), at(17), false);
    EXPECT_EQ(view->dragOperation(twoDays.get(), at(18)), Qt::IgnoreAction);
    QDragEnterEvent enterWithEvent(QPoint(250, 30), Qt::CopyAction | Qt::MoveAction, twoDays.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view.get(), &enterWithEvent);
    EXPECT_FALSE(enterWithEvent.isAccepted());
    view->concludeDrop(twoDays.get(), at(18), false);
    EXPECT_EQ(delegate.changes(), (QStringList{"create 16 ||NVMailBundlePasteboardType,WABURITask",
                                               "create 17 |/tmp/party.ics|"}));
    EXPECT_EQ(view->draggedTag(), -1);
}

// Tab goes from event to event in the month, and past the last one (the
// first, backwards) to the next control of the window.
TEST_F(MonthViewTest, TabLeavesTheMonthPastItsLastEvent)
{
    WBRKEvent *trip = allDay("Trip", day(3), day(5));
    WBRKEvent *call = timed("Call", paris(day(12), 9), paris(day(12), 10));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit;
    auto *after = new QLineEdit;
    layout->addWidget(before);
    layout->addWidget(view.get());
    layout->addWidget(after);
    const auto giveBack = qScopeGuard([this] { view->setParent(nullptr); });
    window.show();
    QApplication::setActiveWindow(&window);

    const struct
    {
        WBRKEvent *selected;
        Qt::Key key;
        QWidget *focus;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        WBRKEvent *selectedAfter = nullptr; // checked when set
    } cases[] = {
        {trip, Qt::Key_Tab, view.get()},
        {call, Qt::Key_Tab, after},
        {call, Qt::Key_Backtab, view.get()},
        {trip, Qt::Key_Backtab, before},
        // Shift+Tab as Tab with Shift held goes back, as Back-Tab does.
        {call, Qt::Key_Tab, view.get(), Qt::ShiftModifier, trip},
        {trip, Qt::Key_Tab, before, Qt::ShiftModifier, trip},
    };
    for (const auto &c : cases) {
        show({trip, call});
        view->reloadData();
        controller.setSelectedObjects({QVariant::fromValue<QObject *>(c.selected)});
        view->setFocus();
        ASSERT_TRUE(view->hasFocus());
        QTest::keyClick(view.get(), c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.key << " from " << c.selected->summary().toStdString();
        if (c.selectedAfter)
            EXPECT_EQ(controller.selectedObjects(), QVariantList{QVariant::fromValue<QObject *>(c.selectedAfter)});
    }
}

// Up and Down move nothing in a month and do not reach the widgets around
// it; with a modifier they go on as any other key.
TEST_F(MonthViewTest, UpAndDownStayInTheMonth)
{
    class Around : public QWidget
    {
    public:
        QList<QKeyCombination> keys;

    protected:
        // The Shift key itself aside.
        void keyPressEvent(QKeyEvent *event) override
        {
            if (event->key() != Qt::Key_Shift)
                keys << event->keyCombination();
        }
    };
    WBRKEvent *call = timed("Call", paris(day(12), 9), paris(day(12), 10));
    Around around;
    view->setParent(&around);
    const auto giveBack = qScopeGuard([this] { view->setParent(nullptr); });
    show({call});
    view->reloadData();
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(call)});
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        QTest::keyClick(view.get(), key);
        QTest::keyClick(view.get(), key, Qt::KeypadModifier);
    }
    EXPECT_TRUE(around.keys.isEmpty());
    EXPECT_EQ(view->selectedItems(), QList<QObject *>{call});
    EXPECT_TRUE(delegate.requests.isEmpty()) << delegate.requests.join(u'|').toStdString();
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(around.keys, (QList<QKeyCombination>{Qt::ShiftModifier | Qt::Key_Down}));
}

TEST_F(MonthViewTest, HoverKeysMenuAndTitleEditing)
{
    WBRKEvent *trip = allDay("Trip", day(3), day(5));
    WBRKEvent *dentist = timed("Dentist", paris(day(9), 16), paris(day(9), 16, 30));
    WBRKEvent *call = timed("Call", paris(day(12), 9), paris(day(12), 10));
    show({trip, dentist, call});
    view->setDailyInspectorEnabled(true);
    view->reloadData();
    // After a layout every day with events offers its zoom button; then
    // only the day under the pointer does, and a press elsewhere asks nothing.
    EXPECT_TRUE(view->showsZoomButton(9));
    EXPECT_TRUE(view->showsZoomButton(12));
    EXPECT_FALSE(view->showsZoomButton(10));
    mouse::send(view.get(), QEvent::MouseMove, at(9), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_TRUE(view->showsZoomButton(9));
    EXPECT_FALSE(view->showsZoomButton(12));
    mouse::click(view.get(), QPointF(5 * 100 + 91, 44 + 101 + 8)); // the button place of day 12
    EXPECT_TRUE(delegate.requests.filter("zoom").isEmpty());

    // Keys: space opens the selected day's popup, Tab and back-tab move the
    // selection, Delete and Backspace delete (not when read-only).
    mouse::click(view.get(), at(9));
    EXPECT_EQ(view->selectedTag(), 9);
    delegate.requests.clear();
    {
        LogCapture log;
        QTest::keyClick(view.get(), Qt::Key_Space);
        EXPECT_EQ(LogCapture::lines().size(), 1);
        EXPECT_TRUE(log.contains(QStringLiteral("sendEvent _displaySelectedZoomWindow")));
    }
    QTest::keyClick(view.get(), Qt::Key_Tab);
    EXPECT_EQ(view->selectedItems(), QList<QObject *>{call});
    QTest::keyClick(view.get(), Qt::Key_Backtab);
    EXPECT_EQ(view->selectedItems(), QList<QObject *>{dentist});
    QTest::keyClick(view.get(), Qt::Key_Delete);
    view->setReadOnly(true);
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    view->setReadOnly(false);
    EXPECT_EQ(delegate.changes(), (QStringList{"zoom 9", "action delete"}));

    // The context menu selects the day and the line under the pointer. It
    // is the host's last menu: none while the host never gave one, the one
    // it gave, kept while it gives none.
    EXPECT_EQ(view->menuAtPoint(at(4), QPoint()), nullptr);
    EXPECT_EQ(view->selectedTag(), 4);
    EXPECT_EQ(view->selectedItems(), QList<QObject *>{trip});
    QMenu hosts;
    delegate.menu = &hosts;
    EXPECT_EQ(view->menuAtPoint(at(9), QPoint()), &hosts);
    EXPECT_EQ(view->selectedItems(), QList<QObject *>{dentist});
    delegate.menu = nullptr;
    EXPECT_EQ(view->menuAtPoint(at(4), QPoint()), &hosts);
    // Right of the last column, and over the weekday names or the title,
    // the menu is on no day (not the first week's), which is reported; the
    // selection stays.
    const struct
    {
        const char *where;
        QPointF point;
    } nowhere[] = {
        {"right strip", QPointF(701.5, 44 + 101 + 50)},
        {"weekday name", QPointF(450, 35)},
        {"title", QPointF(300, 12)},
        {"last header point", QPointF(450, 43.5)},
    };
    for (const auto &c : nowhere) {
        ASSERT_EQ(view->menuAtPoint(at(4), QPoint()), &hosts);
        ASSERT_EQ(view->selectedTag(), 4);
        delegate.requests.clear();
        EXPECT_EQ(view->menuAtPoint(c.point, QPoint()), &hosts) << c.where;
        EXPECT_EQ(view->selectedTag(), -1) << c.where;
        EXPECT_EQ(delegate.requests, QStringList{"day"}) << c.where;
        EXPECT_EQ(view->selectedItems(), QList<QObject *>{trip}) << c.where;
    }
    // The first point of the days is the first week's.
    view->menuAtPoint(QPointF(450, 44), QPoint());
    EXPECT_EQ(view->selectedTag(), 4);
    // Without a host, the view's own menu, its items asked of nobody.
    {
        WCLKEventCalendarMonthlyView alone;
        EXPECT_EQ(menuWithoutHost(alone, at(4)),
                  (QStringList{"Cut (off)", "Copy (off)", "Paste (off)", "Duplicate (off)", "Mail Event (off)"}));
    }

    // A double click retitles a one-day line in place; a line over several
    // days is not retitled from a double click.
    delegate.requests.clear();
    mouse::doubleClick(view.get(), at(4));
    EXPECT_TRUE(view->titleEditor() == nullptr || !view->titleEditor()->isVisibleTo(view.get()));
    mouse::doubleClick(view.get(), at(9));
    WCLKTitleCanvas *editor = view->titleEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisibleTo(view.get()));
    EXPECT_EQ(editor->text(), QStringLiteral("Dentist"));
    mouse::send(view.get(), QEvent::MouseMove, at(12), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    const QImage editing = galleryGrab(*view);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-month-editing"), editing));
    // The hovered day shows its zoom button, the other days with events do not.
    auto buttonPixels = [&](int tag) {
        int n = 0;
        const QRect button(int((tag % 7) * 100 + 84), int(44 + (tag / 7) * 101 + 2), 13, 13);
        for (int y = button.top(); y <= button.bottom(); ++y)
            for (int x = button.left(); x <= button.right(); ++x)
                n += editing.pixelColor(x, y).lightness() < 160;
        return n;
    };
    EXPECT_GT(buttonPixels(12), 10);
    EXPECT_EQ(buttonPixels(9), 0);
    // A resize ends the editing, leaving the title as it was.
    {
        WCLKTitleCanvas *open = view->titleEditor();
        const QSize size = view->size();
        open->setText(QStringLiteral("typed"));
        view->resize(size.width() - 20, size.height());
        EXPECT_FALSE(open->isVisibleTo(view.get()));
        EXPECT_FALSE(delegate.changes().join(u'|').contains(QStringLiteral("typed")));
        view->resize(size);
        mouse::doubleClick(view.get(), at(9));
        ASSERT_TRUE(open->isVisibleTo(view.get()));
    }
    // The other lines keep their titles while one is retitled: the trip's
    // text still stands at the start of its line.
    int tripText = 0;
    const QPointF tripLine = at(3);
    for (int y = int(tripLine.y()) - 6; y <= int(tripLine.y()) + 5; ++y)
        for (int x = int(tripLine.x()) - 46; x < int(tripLine.x()); ++x)
            tripText += editing.pixelColor(x, y).lightness() < 110;
    EXPECT_GT(tripText, 10);
    editor->setText(QStringLiteral("Orthodontist"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The host asks for another event than the selected one: the editor takes that one.
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(dentist)});
    view->editItem(call);
    EXPECT_EQ(editor->text(), QStringLiteral("Call"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(delegate.changes(), QStringList{"retitle Dentist Orthodontist"});
}

TEST_F(MonthViewTest, HostMayWriteTheDragDataOfALine)
{
    using namespace WCLKCalendarDrag;
    WBRKEvent *trip = allDay("Trip", day(3), day(5));
    show({trip});
    for (const bool hostWrites : {false, true}) {
        delegate.requests.clear();
        delegate.dragWriter = [&](QMimeData *data) {
            if (hostWrites)
                data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Trip.ics"))});
            return hostWrites;
        };
        CarriedDrag carried;
        DragRunnerScope runner(recordDrag(carried));
        mouse::press(view.get(), at(4));
        for (const qreal dx : {3, 4, 5})
            mouse::move(view.get(), at(4) + QPointF(dx, 0));
        mouse::release(view.get(), at(4) + QPointF(5, 0));
        EXPECT_EQ(delegate.requests.filter("writeDrag"), QStringList{"writeDrag Trip"});
        EXPECT_EQ(carried.uid, hostWrites ? QString() : QStringLiteral("Trip-uid"));
        EXPECT_EQ(carried.files, hostWrites ? QStringList{"/tmp/Trip.ics"} : QStringList());
        EXPECT_TRUE(delegate.changes().isEmpty());
    }
}

TEST_F(MonthViewTest, TodaysCellTakesTheHighlightColourOrNone)
{
    show({});
    // Low in today's cell (tag 9), below any line.
    const QPoint inToday(250, 44 + 101 + 90);
    const QPoint inOtherDay(550, 44 + 101 + 90);
    struct Case {
        QColor set;
        QColor expected;
    };
    const Case cases[] = {
        {QColor(233, 243, 250), QColor(233, 243, 250)}, // the view's own colour
        {QColor(200, 30, 40), QColor(200, 30, 40)},
        {QColor(), QColor(Qt::white)}, // no highlight: the plain cell, never black
    };
    for (const Case &c : cases) {
        view->setHighlightedColor(c.set);
        const QImage month = view->grab().toImage();
        EXPECT_EQ(month.pixelColor(inToday), c.expected) << c.set.name().toStdString();
        EXPECT_EQ(month.pixelColor(inOtherDay), QColor(Qt::white));
    }
}

// Lines of a day stack all-day events first, then by start, events that
// start together the most recently stamped first and an unstamped one last.
TEST_F(MonthViewTest, LinesStackAllDayFirstThenByStartThenNewestStamp)
{
    const QDate tenth(2026, 12, 10);
    const struct
    {
        const char *summary;
        int hour; // -1: all day
        QDateTime stamp;
    } events[] = {
        // Listed out of order on purpose; a stamp before 1970 still comes
        // before no stamp.
        {"unstamped", 11, QDateTime()},
        {"older", 11, QDateTime(QDate(1965, 6, 1), QTime(8, 0), QTimeZone::utc())},
        {"early", 9, QDateTime(QDate(2020, 1, 1), QTime(8, 0), QTimeZone::utc())},
        {"newer", 11, QDateTime(QDate(2026, 6, 1), QTime(8, 0), QTimeZone::utc())},
        {"holiday", -1, QDateTime(QDate(2019, 1, 1), QTime(8, 0), QTimeZone::utc())},
    };
    QList<WBRKEvent *> shown;
    for (const auto &e : events) {
        const QString summary = QString::fromUtf8(e.summary);
        WBRKEvent *event = e.hour < 0 ? allDay(summary, tenth, tenth)
                                      : timed(summary, paris(tenth, e.hour), paris(tenth, e.hour + 1));
        event->setDtstamp(e.stamp); // last: every other change stamps the event
        ASSERT_EQ(event->dtstamp(), e.stamp) << e.summary;
        shown << event;
    }
    view->resize(703, 1200); // room for every lane
    show(shown);
    view->reloadData();
    const int tag = *view->tagWithDate(20261210);
    QStringList lanes;
    for (int lane = 0; lane < 5; ++lane) {
        const QList<QRectF> segments = view->monthGeometry().segments(tag, tag + 1, lane);
        ASSERT_FALSE(segments.isEmpty());
        lanes << MonthDelegate::name(view->itemAtPoint(segments.first().center()));
    }
    EXPECT_EQ(lanes, QStringList({"holiday", "early", "newer", "older", "unstamped"}));
}

// A layout keeps what it worked out of an unchanged event, and reads again
// every event whose dates changed since the last one, whether the change was
// announced or not (an unannounced write, a rollback, a refresh), and every
// event when the zone changed.
TEST_F(MonthViewTest, ALayoutReadsAgainTheEventsThatChangedSinceTheLast)
{
    const QDate tenth(2026, 12, 10);
    WBRKEvent *moved = timed(QStringLiteral("moved"), paris(tenth, 9), paris(tenth, 10));
    WBRKEvent *late = timed(QStringLiteral("late"), paris(tenth, 23), paris(tenth, 23, 30));
    show({moved, late});
    // The tag of the cell whose first lanes show the event; -1 none.
    auto cellOf = [&](WBRKEvent *event) {
        for (int tag = 0; tag < 42; ++tag)
            for (int lane = 0; lane < 2; ++lane)
                if (view->itemAtPoint(at(tag, lane)) == event)
                    return tag;
        return -1;
    };
    auto tagOf = [&](QDate d) { return *view->tagWithDate(d.year() * 10000 + d.month() * 100 + d.day()); };
    auto moveQuietly = [](WBRKEvent *event, const QDateTime &start, const QDateTime &end) {
        ASSERT_TRUE(event->setPrimitiveValueForKey(start.toUTC(), QStringLiteral("dtstart")));
        ASSERT_TRUE(event->setPrimitiveValueForKey(end.toUTC(), QStringLiteral("dtend")));
    };
    view->reloadData();
    EXPECT_EQ(cellOf(moved), tagOf(tenth));
    EXPECT_EQ(cellOf(late), tagOf(tenth));

    moveQuietly(moved, paris(tenth.addDays(2), 9), paris(tenth.addDays(2), 10));
    view->reloadData();
    EXPECT_EQ(cellOf(moved), tagOf(tenth.addDays(2)));
    EXPECT_EQ(cellOf(late), tagOf(tenth));

    ASSERT_TRUE(manager->managedObjectContext()->save());
    moveQuietly(moved, paris(tenth.addDays(4), 9), paris(tenth.addDays(4), 10));
    view->reloadData();
    EXPECT_EQ(cellOf(moved), tagOf(tenth.addDays(4)));
    manager->managedObjectContext()->rollback();
    view->reloadData();
    EXPECT_EQ(cellOf(moved), tagOf(tenth.addDays(2)));
    // A refresh that drops an unsaved change turns the event into a fault
    // without writing its values: it is read again from the store.
    moveQuietly(moved, paris(tenth.addDays(4), 9), paris(tenth.addDays(4), 10));
    view->reloadData();
    EXPECT_EQ(cellOf(moved), tagOf(tenth.addDays(4)));
    manager->managedObjectContext()->refreshObject(moved, false);
    view->reloadData();
    EXPECT_EQ(cellOf(moved), tagOf(tenth.addDays(2)));

    // 23:00 in Paris is the next morning in Tokyo.
    WFKCalendar::setDefaultTimeZone(QTimeZone("Asia/Tokyo"));
    view->reloadData();
    EXPECT_EQ(cellOf(late), tagOf(tenth.addDays(1)));
    EXPECT_EQ(cellOf(moved), tagOf(tenth.addDays(2)));
}

// The zoom buttons: the day under the pointer offers its popup even when it
// holds nothing; a new size or an unlock brings back the buttons of every day
// with events, as a layout does.
// With the "EventCalendarMonthViewDebug" default a view made after it is set
// writes each cell the pointer newly hovers (row, column) to the log, and a
// pointer reported outside the view; without it, nothing.
TEST_F(MonthViewTest, TheDebugDefaultTracesTheHover)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("EventCalendarMonthViewDebug");
    const auto restore = qScopeGuard([&] { defaults.removeObjectForKey(key); });
    const auto traces = [&](WCLKCalendarMonthlyView &month) {
        month.setDailyInspectorEnabled(true);
        LogCapture log;
        for (const QPointF point : { at(10), at(10) + QPointF(5, 0), QPointF(350, 10), QPointF(-3, 100) })
            mouse::send(&month, QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QStringList messages; // each line without its time and process
        for (const QString &line :
            LogCapture::lines().filter(QRegularExpression(QStringLiteral("tracked|mouseMoved"))))
            messages << line.mid(line.indexOf(QLatin1String("] ")) + 2);
        return messages;
    };
    defaults.setBool(true, key);
    WCLKEventCalendarMonthlyView traced;
    traced.resize(703, 650);
    traced.setDataSource(&source);
    traced.reloadMonthlyView();
    traced.unlockDataReloading();
    EXPECT_EQ(traces(traced),
        (QStringList { QStringLiteral("--> 1 3 tracked needs Display"),
            QStringLiteral("--> 0 3 tracked needs Display"),
            QStringLiteral("*** we get one extra mouseMoved ***") }));
    defaults.removeObjectForKey(key);
    EXPECT_EQ(traces(*view), QStringList {});
}

TEST_F(MonthViewTest, ZoomButtonsFollowThePointerAndComeBackWithANewSizeOrAnUnlock)
{
    WBRKEvent *dentist = timed("Dentist", paris(day(9), 16), paris(day(9), 16, 30));
    WBRKEvent *call = timed("Call", paris(day(12), 9), paris(day(12), 10));
    show({dentist, call});
    view->setDailyInspectorEnabled(true);
    view->show(); // a new size reaches a view on screen at once
    view->reloadData();
    auto shown = [&] {
        QList<int> tags;
        for (int tag = 0; tag < 42; ++tag)
            if (view->showsZoomButton(tag))
                tags << tag;
        return tags;
    };
    auto hover = [&](QPointF point) {
        mouse::send(view.get(), QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    };
    EXPECT_EQ(shown(), (QList<int>{9, 12}));
    hover(at(10));
    EXPECT_EQ(shown(), QList<int>{10});
    hover(QPointF(350, 10)); // the header: no day
    EXPECT_EQ(shown(), QList<int>{});
    hover(at(9));
    EXPECT_EQ(shown(), QList<int>{9});
    view->resize(710, 650);
    EXPECT_EQ(shown(), (QList<int>{9, 12}));
    hover(at(12));
    EXPECT_EQ(shown(), QList<int>{12});
    view->lockDataReloading();
    view->unlockDataReloading();
    EXPECT_EQ(shown(), (QList<int>{9, 12}));
    hover(at(9));
    view->move(view->pos() + QPoint(5, 0));
    EXPECT_EVENTUALLY_EQ(shown(), (QList<int>{9, 12}));
    view->setDailyInspectorEnabled(false);
    EXPECT_EQ(shown(), QList<int>{});
}

// The header names the weekdays in full while they fit their column, and by
// their short names in a narrow view.
TEST_F(MonthViewTest, WeekdayNamesShortenInNarrowColumns)
{
    const struct {
        int width;
        QString wednesday;
    } cases[] = {{703, QStringLiteral("Wednesday")},
                 {280, QStringLiteral("Wed")},
                 {7 * 57, QStringLiteral("Wed")},
                 {7 * 58, QStringLiteral("Wednesday")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        view->resize(c.width, 650);
        EXPECT_EQ(view->weekdayLabel(2), c.wednesday);
    }
}

// The weekday strip under the title band draws no background of its own:
// the view's white shows between the dark grey names, from the grey line
// under the band down to the dark line over the grid, under a dark
// application palette too.
TEST_F(MonthViewTest, TheWeekdayStripIsWhiteBehindItsNames)
{
    view->resize(703, 650);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Button, QColor(50, 50, 50));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    view->setPalette(dark);
    const QImage image = view->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("calendar-month-dark-palette"), image));
    for (int weekday = 0; weekday < 7; ++weekday) {
        SCOPED_TRACE(weekday);
        const QRect segment = view->weekdaySegment(weekday).toRect();
        int darkest = 255;
        for (int x = segment.left() + 1; x < segment.right() - 1; ++x)
            for (int y = 26; y < 43; ++y)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        EXPECT_LT(darkest, 140);                                                    // a name is written
        EXPECT_EQ(image.pixelColor(segment.left() + 2, 27), QColor(Qt::white));    // beside it, white
        EXPECT_EQ(image.pixelColor(segment.left() + 2, 42), QColor(Qt::white));
    }
    EXPECT_EQ(qGray(image.pixel(350, 25)), 133);   // the band's lower edge
    EXPECT_EQ(image.pixelColor(350, 43), platform::namedDarkGray());
}

// Day numbers of the month are black, those of the days around it light grey.
TEST_F(MonthViewTest, DayNumbersOfTheMonthAreBlack)
{
    const QImage image = view->grab().toImage();
    auto darkest = [&](int tag) {
        const QRect band = view->monthGeometry().dayBandRect(tag).toRect();
        int level = 255;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                level = std::min(level, qGray(image.pixel(x, y)));
        return level;
    };
    EXPECT_LE(darkest(3), 8);    // 3 December
    EXPECT_GE(darkest(0), 120);  // 30 November
}

// A single click on a day number of the event view is the day number's
// (where its zoom button sits): it selects neither the day nor an event. A
// double click on one goes to the host on its second press, read-only too,
// and its release creates nothing. Every other click reports its day, the
// day already selected included.
TEST_F(MonthViewTest, DayNumberClicksAndTheReportedDay)
{
    WBRKEvent *trip = allDay("Trip", day(3), day(5));
    show({trip});
    mouse::click(view.get(), at(4));
    ASSERT_EQ(view->selectedItems(), QList<QObject *>{trip});
    const int selected = view->selectedTag();
    const QPointF dayNumber(250, 44 + 2 * 101 + 8); // the number of day 16
    delegate.requests.clear();
    mouse::click(view.get(), dayNumber);
    EXPECT_EQ(view->selectedTag(), selected);
    EXPECT_EQ(view->selectedItems(), QList<QObject *>{trip});
    EXPECT_TRUE(delegate.requests.isEmpty());

    view->setReadOnly(true);
    mouse::press(view.get(), dayNumber);
    mouse::release(view.get(), dayNumber);
    mouse::send(view.get(), QEvent::MouseButtonDblClick, dayNumber, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(delegate.requests, QStringList{"header 16"});
    mouse::release(view.get(), dayNumber);
    EXPECT_EQ(delegate.requests, (QStringList{"header 16", "day"}));
    EXPECT_EQ(view->selectedTag(), 16);
    view->setReadOnly(false);

    delegate.requests.clear();
    mouse::click(view.get(), at(4));
    mouse::click(view.get(), at(4));
    EXPECT_EQ(delegate.requests.filter(QStringLiteral("day")), (QStringList{"day", "day"}));
}

// The title editor over a month line: after a double click 11 points high
// and inset; asked by the host it takes the line's height and the details
// font of 11 points. The host's retitling writes in the text colour of the
// event's colour; a double click in black unless texts take their
// category's colour.
TEST_F(MonthViewTest, TitleEditorFramesFontAndColour)
{
    WBRKEvent *dentist = timed("Dentist", paris(day(9), 16), paris(day(9), 16, 30));
    dentist->setValueForKey(QStringLiteral("pale#FFE080"), QStringLiteral("primaryCategoryId"));
    show({dentist});
    const QColor eventText = WFKColorAdditions::shadowWithLevel(QColor(0xFF, 0xE0, 0x80), 0.4);
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("WABLabelControllerColorTextInCalendarView");
    const auto restore = qScopeGuard([&] { defaults.removeObjectForKey(key); });
    const QRectF line = view->monthGeometry().segments(9, 10, 0).first();

    view->editItem(dentist);
    WCLKTitleCanvas *editor = view->titleEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(QRectF(editor->geometry()), QRectF(line.x(), line.y(), line.width() - 8, 15));
    EXPECT_EQ(editor->font(), WCLKDrawingStyle::detailsFont(11));
    EXPECT_EQ(editor->palette().color(QPalette::Text), eventText);
    QTest::keyClick(editor, Qt::Key_Escape);

    const struct {
        bool categoryText;
        QColor text;
    } cases[] = {{false, QColor(Qt::black)}, {true, eventText}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.categoryText ? "coloured texts" : "plain texts");
        defaults.setBool(c.categoryText, key);
        mouse::doubleClick(view.get(), at(9));
        ASSERT_TRUE(editor->isVisibleTo(view.get()));
        EXPECT_EQ(QRectF(editor->geometry()), QRectF(line.x() + 4, line.y(), line.width() - 8, 11));
        EXPECT_EQ(editor->palette().color(QPalette::Text), c.text);
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// A dragged event's picture takes its category's colour from the delegate's
// categories, and is gray when none are offered.
TEST_F(MonthViewTest, DragPictureTakesTheCategoryColour)
{
    WBRKEvent *trip = allDay("Trip", day(3), day(5));
    trip->setValueForKey(QStringLiteral("home#E39A26"), QStringLiteral("primaryCategoryId"));
    show({trip});
    QColor frame;
    DragRunnerScope runner([&](QDrag &drag) {
        frame = drag.pixmap().toImage().pixelColor(0, 30); // the picture's left edge
        return Qt::IgnoreAction;
    });
    mouse::press(view.get(), at(4));
    for (qreal dx : {3, 4, 5})
        mouse::move(view.get(), at(4) + QPointF(dx, 0));
    // Gray is dark: the edge is drawn in it as it is.
    EXPECT_EQ(frame.rgb(), platform::namedGray().rgb());
}

// Task lines are 13 points high: lanes, overflow and editor follow.
TEST_F(TaskMonthViewTest, TaskLinesAreThirteenPointsHigh)
{
    WCLKTaskCalendarMonthlyView tasks;
    prepare(tasks);
    const WCLKMonthGeometry g = tasks.monthGeometry();
    EXPECT_EQ(g.segments(3, 14, 1), (QList<QRectF>{QRectF(300, 74, 403, 13), QRectF(0, 175, 703, 13)}));
    EXPECT_EQ(g.linesPerCell(), 6);
    QVariantList content;
    QList<WBRKTodo *> eight;
    for (int i = 0; i < 8; ++i) {
        eight << task(QStringLiteral("t%1").arg(i), day(10), day(10), "work#3875D7");
        content << QVariant::fromValue<QObject *>(eight.last());
    }
    controller.setContent(content);
    EXPECT_EQ(tasks.overflowText(10), QStringLiteral("2 more"));
    // The line under a point of lane 2 (y 17 + 26 … 17 + 39 in the cell).
    const QPointF lane2(3 * 100 + 50, 44 + 101 + 17 + 26 + 6);
    QObject *third = tasks.itemAtPoint(lane2);
    ASSERT_NE(third, nullptr);
    tasks.editItem(third);
    ASSERT_NE(tasks.titleEditor(), nullptr);
    EXPECT_EQ(QRectF(tasks.titleEditor()->geometry()), QRectF(304, 44 + 101 + 17 + 26, 92, 11));
    QTest::keyClick(tasks.titleEditor(), Qt::Key_Escape);
}

// A line leaves the month view under the pasteboard types the view is
// given (only types the pasteboard table knows).
TEST_F(MonthViewTest, LinesAreDraggedUnderTheViewsPasteboardTypes)
{
    using namespace WCLKCalendarDrag;
    WBRKEvent *trip = allDay("Trip", day(3), day(5));
    show({trip});
    EXPECT_EQ(view->uidType(), QStringLiteral("WABUIDEvent"));
    view->setUriType(QStringLiteral("no such type"));
    EXPECT_EQ(view->uriType(), QStringLiteral("WABURIEvent"));
    view->setUidType(QString::fromLatin1(kUidTaskType));
    QString underSet, underDefault;
    DragRunnerScope runner([&](QDrag &drag) {
        underSet = string(drag.mimeData(), kUidTaskType);
        underDefault = string(drag.mimeData(), kUidEventType);
        return Qt::IgnoreAction;
    });
    mouse::press(view.get(), at(4));
    for (const qreal dx : {3, 4, 5})
        mouse::move(view.get(), at(4) + QPointF(dx, 0));
    mouse::release(view.get(), at(4) + QPointF(5, 0));
    EXPECT_EQ(underSet, QStringLiteral("Trip-uid"));
    EXPECT_TRUE(underDefault.isEmpty());
}

// Tasks: a double click on a line always retitles it (the host is not
// asked), a dragged task's picture takes its category's colour only from the
// delegate's categories, and a cell too low for one line counts no hidden
// tasks, where the event view counts every event.
TEST_F(TaskMonthViewTest, DoubleClicksDragPicturesAndLowCells)
{
    WCLKTaskCalendarMonthlyView tasks;
    prepare(tasks);
    WBRKTodo *rent = task("Pay rent", day(3), day(3), "home#E39A26");
    WBRKTodo *call = task("Call bank", day(3), day(3), "home#E39A26");
    controller.setContent({QVariant::fromValue<QObject *>(rent), QVariant::fromValue<QObject *>(call)});

    delegate.takesDoubleClick = true;
    mouse::doubleClick(&tasks, at(3));
    EXPECT_TRUE(delegate.requests.filter("doubleClick").isEmpty());
    ASSERT_NE(tasks.titleEditor(), nullptr);
    EXPECT_TRUE(tasks.titleEditor()->isVisibleTo(&tasks));
    QTest::keyClick(tasks.titleEditor(), Qt::Key_Escape);
    delegate.takesDoubleClick = false;

    QColor edge;
    {
        DragRunnerScope runner([&](QDrag &drag) {
            edge = drag.pixmap().toImage().pixelColor(0, 30);
            return Qt::IgnoreAction;
        });
        mouse::press(&tasks, at(3));
        for (const qreal dx : {3, 4, 5})
            mouse::move(&tasks, at(3) + QPointF(dx, 0));
        mouse::release(&tasks, at(3) + QPointF(5, 0));
    }
    EXPECT_EQ(edge.rgb(), platform::namedGray().rgb());

    const int lowHeight = 44 + 6 * 16; // rows 16 points high
    tasks.resize(703, lowHeight);
    EXPECT_EQ(tasks.overflowText(3), QString());
    show({timed("a", paris(day(3), 9), paris(day(3), 10)), timed("b", paris(day(3), 11), paris(day(3), 12))});
    view->resize(703, lowHeight);
    // Rows too low for a line count every event, and an empty day none.
    EXPECT_EQ(view->overflowText(3), QStringLiteral("2 more"));
    EXPECT_EQ(view->overflowText(4), QString());
}

namespace {
// The first row of an image that differs from another's.
int taskLineFirstDifferingRow(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return y;
    return -1;
}
} // namespace

// A task line writes its title from the top of the rectangle one point above
// the line, 4 points in, in the system font at 9 points.
TEST_F(TaskMonthViewTest, TheTitleOfATaskLineHangsFromItsTop)
{
    WBRKTodo *rent = task("Hello", day(3), day(3), "home#204080");
    const QRectF line(10, 20, 120, 13);
    const auto render = [&](bool drawText) {
        QImage image(150, 50, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        WBRKTodoCalendarExtensions::drawMonthDayInView(*rent, p, nullptr, line, 0, 2, true, drawText);
        return image;
    };
    const int titleTop = taskLineFirstDifferingRow(render(true), render(false));
    QImage blank(150, 50, QImage::Format_ARGB32), written(150, 50, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    written.fill(Qt::white);
    {
        QPainter p(&written);
        p.setFont(WTKButtonCellBase::systemFont(9));
        p.setPen(Qt::black);
        p.drawText(QRectF(line.x() + 4, line.y() - 1, line.width() - 4, 13), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Hello"));
    }
    ASSERT_GE(titleTop, 0);
    EXPECT_EQ(titleTop, taskLineFirstDifferingRow(written, blank));
}

namespace {

// Categories that answer one colour for every id (invalid: no colour).
class OneColourCategories : public WCLKCategoryController
{
public:
    explicit OneColourCategories(QColor colour)
        : m_colour(colour)
    { }
    QColor colorForCategoryId(const QString &) const override { return m_colour; }

private:
    QColor m_colour;
};

} // namespace

// A task's colour: its subscription's note, else what the offered categories
// answer (no colour there is gray, never the id's tail), else the id's
// hexadecimal tail after its last "#" (the whole id without one), else gray.
TEST_F(TaskMonthViewTest, ATaskLineTakesItsSubscriptionsThenItsCategorysColour)
{
    using WBRKTodoCalendarExtensions::taskColor;
    const OneColourCategories teal(QColor(0x20, 0x90, 0x90)), none { QColor() };
    auto *context = manager->managedObjectContext();
    auto *feed = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    context->assignObjectToPersistentStore(feed, manager->primaryStore());
    feed->setNote(QStringLiteral("#C03020"));
    WBRKTodo *subscribed = task("Holiday", day(3), day(3), "home#204080");
    subscribed->setObjectForKey(feed, QStringLiteral("subscribeInfo"));
    EXPECT_EQ(taskColor(*subscribed, &teal), QColor(0xC0, 0x30, 0x20));

    const struct
    {
        const char *categoryId;
        const WCLKCategoryController *categories;
        QColor expected;
    } cases[] = {
        { "home#204080", &teal, QColor(0x20, 0x90, 0x90) },
        { "home#204080", &none, platform::namedGray() },
        { "a#b#204080", nullptr, QColor(0x20, 0x40, 0x80) },
        { "E39A26", nullptr, QColor(0xE3, 0x9A, 0x26) },
        { "", nullptr, platform::namedGray() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.categoryId);
        EXPECT_EQ(taskColor(*task("t", day(3), day(3), c.categoryId), c.categories).rgb(), c.expected.rgb());
    }
}

// A task line: a bar whose closed ends have rounded corners, filled with
// its colour at alpha 0.6 (selected: a gradient from the colour lightened
// by 0.3 at the top to 0.1 at the bottom); its title in the colour itself on
// a dark colour, in the colour darkened by 0.3 on a light one, in white when
// a dark line is selected. A selected line asked for no text is its bar
// alone.
TEST_F(TaskMonthViewTest, TaskLineFillsCornersAndTitleColours)
{
    using WFKColorAdditions::highlightWithLevel;
    using WFKColorAdditions::shadowWithLevel;
    const QColor dark(0x20, 0x40, 0x80), light(0xF0, 0xE0, 0xA0);
    const QRectF line(10, 20, 120, 14); // drawn 13 points high
    const auto render = [&](WBRKTodo *t, qint64 startMode, qint64 endMode, bool selected, bool drawText) {
        QImage image(150, 50, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        WBRKTodoCalendarExtensions::drawMonthDayInView(
            *t, p, nullptr, line, startMode, endMode, selected, drawText);
        return image;
    };
    const auto over = [](const QColor &colour, qreal alpha) {
        return QColor::fromRgbF(float(colour.redF() * alpha + 1 - alpha),
            float(colour.greenF() * alpha + 1 - alpha), float(colour.blueF() * alpha + 1 - alpha));
    };
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
            && std::abs(a.blue() - b.blue()) <= 2;
    };
    const struct
    {
        const char *name;
        QColor colour;
        qint64 startMode, endMode;
        bool selected, drawText;
        bool leftRounded, rightRounded;
        std::optional<QColor> title; // none: no text
    } cases[] = {
        { "dark", dark, 0, 2, false, true, true, true, dark },
        { "light", light, 0, 1, false, true, true, false, shadowWithLevel(light, 0.3) },
        { "light selected", light, 1, 2, true, true, false, true, shadowWithLevel(light, 0.3) },
        { "dark selected", dark, 1, 1, true, true, false, false, QColor(Qt::white) },
        { "dark selected without text", dark, 0, 2, true, false, true, true, std::nullopt },
        { "open both ends", dark, 2, 0, false, true, false, false, dark },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString category = QStringLiteral("c") + c.colour.name();
        WBRKTodo *titled = task("Hello", day(3), day(3), category.toLatin1().constData());
        // A title of one space writes nothing: the bar alone.
        WBRKTodo *blank = task(" ", day(3), day(3), category.toLatin1().constData());
        const QImage drawn = render(titled, c.startMode, c.endMode, c.selected, c.drawText);
        const QImage bar = render(blank, c.startMode, c.endMode, c.selected, c.drawText);

        // The fill, right of the title: the colour at 0.6 over white, or the
        // gradient, light at the top, darker at the bottom.
        const int x = int(line.right()) - 20;
        if (c.selected) {
            EXPECT_TRUE(near(drawn.pixelColor(x, 20), highlightWithLevel(c.colour, 0.3)))
                << drawn.pixelColor(x, 20).name().toStdString();
            EXPECT_TRUE(near(drawn.pixelColor(x, 32), highlightWithLevel(c.colour, 0.1)))
                << drawn.pixelColor(x, 32).name().toStdString();
        } else {
            EXPECT_TRUE(near(drawn.pixelColor(x, 26), over(c.colour, 0.6)))
                << drawn.pixelColor(x, 26).name().toStdString();
        }
        // One point shorter than its rectangle.
        EXPECT_EQ(drawn.pixelColor(x, 33), QColor(Qt::white));
        // Corners: a rounded corner leaves its very corner pixel white.
        EXPECT_EQ(drawn.pixelColor(10, 20) == QColor(Qt::white), c.leftRounded);
        EXPECT_EQ(drawn.pixelColor(10, 32) == QColor(Qt::white), c.leftRounded);
        EXPECT_EQ(drawn.pixelColor(129, 20) == QColor(Qt::white), c.rightRounded);
        EXPECT_EQ(drawn.pixelColor(129, 32) == QColor(Qt::white), c.rightRounded);

        // The title over the bar: as written in its colour, 4 points in,
        // from one point above the line, in the system font at 9 points.
        QImage expected = bar;
        if (c.title) {
            QPainter p(&expected);
            p.setFont(WTKButtonCellBase::systemFont(9));
            p.setPen(*c.title);
            p.drawText(QRectF(line.x() + 4, line.y() - 1, line.width() - 4, 13), Qt::AlignLeft | Qt::AlignTop,
                QStringLiteral("Hello"));
        }
        EXPECT_EQ(drawn, expected);
    }
}

// Each line is drawn in the very rectangles of its week rows, 15 points
// high, from the cell it starts in to the one it ends in; a timed event
// ending at midnight does not cover its end day, so one ending at the first
// shown midnight has no line at all, while an instant at midnight is on its
// day.
TEST_F(MonthViewTest, LinesCoverTheirCellsRowByRow)
{
    using Rects = QList<QRectF>;
    const struct
    {
        const char *what;
        WBRKEvent *event;
        Rects rects;
        int days; // the days that offer their zoom button
    } cases[] = {
        {"a timed event to midnight", timed("Late show", paris(day(2), 21), paris(day(3), 0)), {{200, 61, 100, 15}}, 1},
        {"fifteen days from the third", allDay("Tour", day(2), day(16)),
         {{200, 61, 503, 15}, {0, 162, 703, 15}, {0, 263, 300, 15}}, 15},
        {"from before the grid to its first midnight", timed("Eve", paris(day(-1), 20), paris(day(0), 0)), {}, 0},
        {"from before the grid into its second week", timed("Trip", paris(day(-3), 8), paris(day(8), 18)),
         {{0, 61, 703, 15}, {0, 162, 200, 15}}, 9},
        // An instant at midnight is on its own day; an event wholly outside
        // the shown days has no line (not one across the whole month).
        {"an instant at midnight", timed("Reset", paris(day(4), 0), paris(day(4), 0)), {{400, 61, 100, 15}}, 1},
        {"wholly before the grid", timed("Gone", paris(day(-5), 9), paris(day(-4), 10)), {}, 0},
        {"wholly after the grid", allDay("Later", day(43), day(45)), {}, 0},
    };
    view->setDailyInspectorEnabled(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        show({c.event});
        Rects drawn;
        for (const QVariant &shape : view->drawnShapes()) {
            const QVariantList r = shape.toMap().value(QStringLiteral("rect")).toList();
            drawn << QRectF(r[0].toReal(), r[1].toReal(), r[2].toReal(), r[3].toReal());
        }
        EXPECT_EQ(drawn, c.rects);
        int days = 0;
        for (int tag = 0; tag < 42; ++tag)
            days += view->showsZoomButton(tag);
        EXPECT_EQ(days, c.days);
    }
}

// A reload without a data source leaves the grid as it was and names the
// kind of month view in its error line; the host's subclass of the task
// view still names the task view.
TEST_F(MonthViewTest, AReloadWithoutADataSourceNamesItsKind)
{
    class HostTaskView : public WCLKTaskCalendarMonthlyView
    {
    };
    WCLKEventCalendarMonthlyView events;
    WCLKTaskCalendarMonthlyView tasks;
    HostTaskView hosted;
    const struct
    {
        WCLKCalendarMonthlyView *view;
        const char *name;
    } cases[] = {{&events, "WCLKEventCalendarMonthlyView"},
                 {&tasks, "WCLKTaskCalendarMonthlyView"},
                 {&hosted, "WCLKTaskCalendarMonthlyView"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.view->resize(703, 650);
        WarningCapture capture;
        c.view->reloadMonthlyView();
        EXPECT_EQ(capture.warnings,
                  QStringList{QStringLiteral("*** Error in %1, no data source provided ***").arg(QLatin1String(c.name))});
        EXPECT_EQ(c.view->monthGeometry().rows, 0);
    }
    // With its data source the task view loads its six weeks without a word.
    WarningCapture capture;
    tasks.setDataSource(&source);
    tasks.reloadMonthlyView();
    EXPECT_TRUE(capture.warnings.isEmpty());
    EXPECT_EQ(tasks.monthGeometry().rows, 6);
}

// A host may map a day to a shown cell after a reload: an event of that
// day then lies in that cell. Before any reload, and for a tag outside the
// shown cells, nothing is kept; the next reload forgets the mapping.
TEST_F(MonthViewTest, ADayMappedByTheHostLiesInItsCellUntilTheNextReload)
{
    WCLKEventCalendarMonthlyView fresh;
    fresh.setDayAsInt(20270115, 3);
    EXPECT_FALSE(fresh.tagWithDate(20270115));

    const QDate fifteenth(2027, 1, 15); // after the last shown day, 10 January
    WBRKEvent *trip = timed(QStringLiteral("Trip"), paris(fifteenth, 9), paris(fifteenth, 10));
    show({trip});
    view->reloadData();
    EXPECT_EQ(view->density()[41], 0);
    view->setDayAsInt(20270115, 42);
    view->setDayAsInt(20270115, -1);
    EXPECT_FALSE(view->tagWithDate(20270115));

    view->setDayAsInt(20270115, 41);
    EXPECT_EQ(view->tagWithDate(20270115), 41);
    view->reloadData();
    EXPECT_EQ(view->density()[41], 1);
    EXPECT_EQ(view->itemAtPoint(at(41)), trip);

    view->reloadMonthlyView();
    EXPECT_FALSE(view->tagWithDate(20270115));
    view->reloadData();
    EXPECT_EQ(view->density()[41], 0);
    EXPECT_EQ(view->itemAtPoint(at(41)), nullptr);
}

// A shown task given another due day moves its line at once, as an event
// given another end does.
TEST_F(TaskMonthViewTest, ALineFollowsItsTasksNewDueDay)
{
    WCLKTaskCalendarMonthlyView tasks;
    prepare(tasks);
    WBRKTodo *report = task("Write report", day(2), day(4), "work#3875D7");
    WBRKTodo *rent = task("Pay rent", day(15), day(16), "home#E39A26");
    controller.setContent({QVariant::fromValue<QObject *>(report), QVariant::fromValue<QObject *>(rent)});
    ASSERT_EQ(tasks.density()[4], 1);
    report->setDue(paris(day(9), 17));
    EXPECT_EQ(tasks.density()[5], 1);
    EXPECT_EQ(tasks.density()[9], 1);
    EXPECT_EQ(tasks.itemAtPoint(at(9)), report);
    // Due before its start: the line runs from the due day to the start.
    rent->setDue(paris(day(12), 17));
    EXPECT_EQ((std::vector<int>(tasks.density().begin() + 11, tasks.density().begin() + 17)),
              (std::vector<int>{0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(tasks.itemAtPoint(at(13)), rent);
}
