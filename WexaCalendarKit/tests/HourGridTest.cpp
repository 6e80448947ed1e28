#include "CalendarViewsFixture.h"
#include "MouseSupport.h"
#include "RecordingDelegate.h"
#include "platform/testmain/FileDrop.h"
#include "platform/testmain/LogCapture.h"

#include "DragTestSupport.h"
#include "WCLKEventCalendarDaysView.h"
#include "WCLKTitleCanvas.h"
#include "WCLKCategoryController.h"

#include "platform/ui/ArrayController.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/foundation/UserDefaults.h"
#include "WFKColorAdditions.h"

#include <QFontMetricsF>
#include <functional>
#include <QScopeGuard>

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QMimeData>

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QTest>

#include "WCLKDrawingStyle.h"
#include "platform/ui/Painting.h"

namespace {

class HourGridTest : public CalendarViewsFixture
{
protected:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        grid = std::make_unique<WCLKEventCalendarDaysView>();
        grid->resize(785, 1440);
        grid->setScrollerWidth(15);
        grid->setNumberOfDays(7);
        for (int i = 0; i < 7; ++i) {
            const QDate d = monday.addDays(i);
            grid->setDayAsInt(d.year() * 10000 + d.month() * 100 + d.day(), i);
        }
        grid->setMinutesOffset(15);
        grid->setDelegate(&delegate);
        controller.setAvoidsEmptySelection(false);
        grid->bindEvents(&controller);
        grid->unlockDataReloading();
    }
    void TearDown() override
    {
        grid.reset();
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
    // The middle of column k at minute m.
    static QPointF at(int column, qreal minute) { return QPointF(50 + 105 * column + 50, minute); }
    QStringList selectedNames() const
    {
        QStringList names;
        for (WBRKEvent *e : grid->selectedEvents())
            names << e->summary();
        return names;
    }

    // The grid inside a scroll area 400 points high, which owns it until
    // the helper goes and gives it back to the fixture.
    struct Scrolled
    {
        explicit Scrolled(std::unique_ptr<WCLKEventCalendarDaysView> &owner) : owner(owner)
        {
            scroll.setWidgetResizable(false);
            scroll.resize(owner->width() + 20, 400);
            shown = owner.release();
            scroll.setWidget(shown);
        }
        ~Scrolled() { owner.reset(scroll.takeWidget() == shown ? shown : nullptr); }
        std::unique_ptr<WCLKEventCalendarDaysView> &owner;
        QScrollArea scroll;
        WCLKEventCalendarDaysView *shown = nullptr;
    };

    const QDate monday{2026, 12, 7};
    platform::ArrayController controller;
    RecordingDelegate delegate;
    std::unique_ptr<WCLKEventCalendarDaysView> grid;
};

} // namespace

TEST_F(HourGridTest, DrawingANewEvent)
{
    show({});
    mouse::press(grid.get(), at(1, 600));
    mouse::move(grid.get(), at(1, 603)); // pending: under 7 minutes
    EXPECT_FALSE(grid->isTracking());
    mouse::move(grid.get(), at(1, 640));
    EXPECT_TRUE(grid->isTracking());
    mouse::move(grid.get(), at(1, 688));
    mouse::release(grid.get(), at(1, 688));
    EXPECT_EQ(delegate.changes(), QStringList{"create 0 1 600 1 690 contacts= files= links="});
    EXPECT_EQ(grid->selectedColumn(), 1);

    // Drawn upwards: from the release point to where the drawing began.
    delegate.requests.clear();
    mouse::press(grid.get(), at(2, 720));
    mouse::move(grid.get(), at(2, 700));
    mouse::move(grid.get(), at(2, 680)); // creating: one step below the start
    mouse::move(grid.get(), at(2, 650));
    mouse::release(grid.get(), at(2, 650));
    EXPECT_EQ(delegate.changes(), QStringList{"create 0 2 645 2 720 contacts= files= links="});

    // Drawn up into the day before: the grid's column stays the one the
    // drawing began in.
    delegate.requests.clear();
    mouse::press(grid.get(), at(3, 600));
    mouse::move(grid.get(), at(3, 640));
    mouse::move(grid.get(), at(3, 630)); // creating
    mouse::move(grid.get(), at(2, 500));
    mouse::release(grid.get(), at(2, 500));
    EXPECT_EQ(delegate.changes(), QStringList{"create 0 2 495 3 600 contacts= files= links="});
    EXPECT_EQ(grid->selectedColumn(), 3);
}

TEST_F(HourGridTest, FlickAndDoubleClickCreate)
{
    show({});
    // A quick flick: the first step moved 10 points down, released before 7 minutes.
    mouse::press(grid.get(), at(3, 600));
    mouse::move(grid.get(), at(3, 610));
    mouse::release(grid.get(), at(3, 612));
    EXPECT_EQ(delegate.changes(), QStringList{"create 0 3 602 3 612 contacts= files= links="});

    delegate.requests.clear();
    grid->setMinutesOffset(30);
    mouse::doubleClick(grid.get(), at(4, 14 * 60 + 10));
    EXPECT_EQ(delegate.changes(), QStringList{"create 0 4 840 4 900 contacts= files= links="});
    EXPECT_TRUE(delegate.requests.contains("should nil"));

    delegate.requests.clear();
    grid->setMinutesOffset(15);
    mouse::doubleClick(grid.get(), at(4, 23 * 60 + 40));
    EXPECT_EQ(delegate.changes(), QStringList{"create 0 4 1425 4 1440 contacts= files= links="});

    // A host that refuses new records gets none.
    delegate.requests.clear();
    delegate.consent = false;
    mouse::doubleClick(grid.get(), at(4, 600));
    EXPECT_TRUE(delegate.changes().isEmpty());
}

TEST_F(HourGridTest, MovingPastMidnightKeepsTheDuration)
{
    WBRKEvent *meeting = timed("meeting", paris(monday.addDays(1), 10), paris(monday.addDays(1), 12));
    show({meeting});
    mouse::press(grid.get(), at(1, 660));
    mouse::move(grid.get(), at(1, 700));
    EXPECT_EQ(delegate.requests.mid(0, 3), (QStringList{"selection", "should meeting", "will meeting"}));
    mouse::move(grid.get(), at(1, 1440));
    EXPECT_EQ(grid->startDragPoint().y(), 1380);
    EXPECT_EQ(grid->endDragPoint().y(), 60); // 01:00 of the next column
    EXPECT_EQ(grid->gridGeometry().columnAtPoint(grid->endDragPoint().x()), 2);
    mouse::release(grid.get(), at(1, 1440));
    EXPECT_EQ(delegate.changes(), QStringList{"move 0 meeting 1 1380"});
    EXPECT_EQ(selectedNames(), QStringList{"meeting"});
}

// An event ending at 00:00 is drawn up to 1440 of its own day, and is moved
// and resized from there, also on the last shown day, whose next day the
// grid does not show.
TEST_F(HourGridTest, AnEventEndingAtMidnightIsMovedAndResized)
{
    struct Case {
        const char *name;
        int column;
        QPointF from, to;
        const char *change;
    };
    const Case cases[] = {
        {"last day, a day back", 6, at(6, 1410), at(5, 1410), "move 0 walk 5 1380"},
        {"last day, half an hour up", 6, at(6, 1410), at(6, 1350), "move 0 walk 6 1320"},
        {"last day, its end up", 6, at(6, 1437), at(6, 1410), "edit 0 walk 6 1380 6 1410"},
        {"mid-week, a day on", 2, at(2, 1410), at(3, 1410), "move 0 walk 3 1380"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *walk = timed("walk", paris(monday.addDays(c.column), 23), paris(monday.addDays(c.column + 1), 0));
        show({walk});
        mouse::drag(grid.get(), c.from, c.to);
        EXPECT_EQ(delegate.changes(), QStringList{QString::fromLatin1(c.change)});
        EXPECT_EQ(selectedNames(), QStringList{"walk"});
    }
}

TEST_F(HourGridTest, OptionDragDuplicates)
{
    WBRKEvent *meeting = timed("meeting", paris(monday.addDays(1), 10), paris(monday.addDays(1), 11));
    WBRKEvent *copy = timed("copy", paris(monday.addDays(3), 10), paris(monday.addDays(3), 11));
    show({meeting, copy});
    delegate.duplicator = [&](WBRKEvent *) { return copy; };
    mouse::drag(grid.get(), at(1, 620), at(3, 620), Qt::AltModifier);
    EXPECT_EQ(delegate.changes(), QStringList{"duplicate 0 meeting 3 600"});
    EXPECT_EQ(selectedNames(), QStringList{"copy"});
}

TEST_F(HourGridTest, ResizingPastTheOtherEdgeSwapsTheEnds)
{
    WBRKEvent *meeting = timed("meeting", paris(monday.addDays(1), 10), paris(monday.addDays(1), 12));
    show({meeting});
    // The top zone of an unselected event selects it and starts a start resize.
    mouse::press(grid.get(), at(1, 602));
    EXPECT_EQ(selectedNames(), QStringList{"meeting"});
    mouse::move(grid.get(), at(1, 700));
    mouse::move(grid.get(), at(1, 751));
    mouse::release(grid.get(), at(1, 751));
    EXPECT_EQ(delegate.changes(), QStringList{"edit 0 meeting 1 720 1 750"});

    // The bottom edge into the next column.
    delegate.requests.clear();
    mouse::press(grid.get(), at(1, 717));
    mouse::move(grid.get(), at(2, 90));
    mouse::release(grid.get(), at(2, 90));
    EXPECT_EQ(delegate.changes(), QStringList{"edit 0 meeting 1 600 2 90"});

    // Refused: nothing starts.
    delegate.requests.clear();
    delegate.consent = false;
    mouse::press(grid.get(), at(1, 717));
    mouse::move(grid.get(), at(1, 800));
    mouse::release(grid.get(), at(1, 800));
    EXPECT_TRUE(delegate.changes().isEmpty());
}

TEST_F(HourGridTest, ClicksSelectAndReadOnlyChangesNothing)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
    WBRKEvent *b = timed("b", paris(monday.addDays(2), 9), paris(monday.addDays(2), 10));
    show({a, b});
    mouse::click(grid.get(), at(0, 570));
    EXPECT_EQ(selectedNames(), QStringList{"a"});
    mouse::click(grid.get(), at(2, 570), Qt::ControlModifier);
    EXPECT_EQ(selectedNames(), (QStringList{"a", "b"}));
    mouse::click(grid.get(), at(2, 900));
    EXPECT_TRUE(selectedNames().isEmpty());
    EXPECT_EQ(grid->selectedColumn(), 2);
    // The hour ruler takes no click.
    mouse::click(grid.get(), QPointF(20, 570));
    EXPECT_EQ(grid->selectedColumn(), 2);

    grid->setReadOnly(true);
    delegate.requests.clear();
    mouse::drag(grid.get(), at(0, 570), at(3, 570));
    mouse::drag(grid.get(), at(4, 600), at(4, 700));
    mouse::doubleClick(grid.get(), at(2, 570));
    EXPECT_TRUE(delegate.changes().isEmpty());
    EXPECT_EQ(selectedNames(), QStringList{"b"});
}

// A box holds the points from its top and left edges up to, not including,
// its bottom and right ones, and the grab zones of its edges likewise: a
// point on the line where one event ends and the next begins belongs to the
// later one, and the top zone runs from 1 to 5 points below the top.
TEST_F(HourGridTest, BoxesAndEdgeZonesEndBeforeTheirBottomLine)
{
    struct Case {
        const char *name;
        QPointF from, to;
        QStringList changes;
        QStringList selected;
    };
    const Case cases[] = {
        {"click on the line between two events", at(0, 600), at(0, 600), {}, {"later"}},
        {"drag from that line", at(0, 600), at(0, 660), {"move 0 later 0 660"}, {"later"}},
        {"press 5 points below the top", at(0, 605), at(0, 605), {}, {"later"}},
        {"press 4 points below the top", at(0, 604), at(0, 604), {"edit 0 later 0 600 0 660"}, {"later"}},
        {"press on the bottom line of the last event", at(0, 660), at(0, 660), {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *earlier = timed("earlier", paris(monday, 9), paris(monday, 10));
        WBRKEvent *later = timed("later", paris(monday, 10), paris(monday, 11));
        show({earlier, later});
        if (c.from == c.to)
            mouse::click(grid.get(), c.from);
        else
            mouse::drag(grid.get(), c.from, c.to);
        EXPECT_EQ(delegate.changes(), c.changes);
        EXPECT_EQ(selectedNames(), c.selected);
    }
}

TEST_F(HourGridTest, HoverCursors)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
    show({a});
    auto hover = [&](QPointF p) {
        mouse::send(grid.get(), QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        return grid->cursor().shape();
    };
    EXPECT_EQ(hover(at(0, 570)), Qt::OpenHandCursor);
    // The edges of a box, selected or not, as a press there resizes it.
    EXPECT_EQ(hover(at(0, 542)), Qt::SizeVerCursor);
    EXPECT_EQ(hover(at(0, 540)), Qt::OpenHandCursor); // its top line itself
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(a)});
    EXPECT_EQ(hover(at(0, 542)), Qt::SizeVerCursor);
    EXPECT_EQ(hover(at(0, 597)), Qt::SizeVerCursor);
    // The event moved away: nothing is left where its box was.
    a->setDtstartInstant(paris(monday, 13), QTimeZone("Europe/Paris"), false);
    a->setDtendInstant(paris(monday, 14), QTimeZone("Europe/Paris"), false);
    EXPECT_EQ(hover(at(0, 597)), Qt::ArrowCursor);
    grid->setReadOnly(true);
    EXPECT_EQ(hover(at(0, 790)), Qt::ArrowCursor);
}

TEST_F(HourGridTest, DoubleClickRetitlesItsOwnEvent)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
    WBRKEvent *b = timed("b", paris(monday.addDays(1), 9), paris(monday.addDays(1), 10));
    show({a, b});
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(a), QVariant::fromValue<QObject *>(b)});
    mouse::doubleClick(grid.get(), at(0, 580));
    ASSERT_NE(grid->titleEditor(), nullptr);
    EXPECT_TRUE(grid->titleEditor()->isVisibleTo(grid.get()));
    EXPECT_EQ(grid->titleEditor()->text(), QStringLiteral("a"));
    // Over the box's title area, 26 points shorter than the hour-long box.
    EXPECT_EQ(grid->titleEditor()->geometry().top(), 9 * 60 + 16);
    EXPECT_EQ(grid->titleEditor()->geometry().height(), 60 - 26);
    grid->titleEditor()->setText(QStringLiteral("renamed"));
    Q_EMIT grid->titleEditor()->editingFinished();
    EXPECT_TRUE(delegate.requests.contains("retitle a renamed"));
    EXPECT_TRUE(grid->hasFocus() || grid->focusWidget() == grid.get()) << "the grid takes the keys back";

    delegate.takesDoubleClick = true;
    mouse::doubleClick(grid.get(), at(1, 580));
    EXPECT_TRUE(delegate.requests.contains("doubleClick b"));
}

// A double click retitles only with the delegate's explicit consent: a
// refusal, or a delegate that does not decide, opens no editor, while the
// event is still selected alone.
TEST_F(HourGridTest, DoubleClickRetitlesOnlyWithConsent)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
    show({a});
    const struct
    {
        bool decides, consent, opens;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("decides %1 consent %2").arg(c.decides).arg(c.consent).toStdString());
        if (grid->titleEditor())
            grid->titleEditor()->cancelEditing();
        controller.setSelectedObjects({});
        delegate.requests.clear();
        delegate.decides = c.decides;
        delegate.consent = c.consent;
        mouse::doubleClick(grid.get(), at(0, 580));
        EXPECT_EQ(selectedNames(), QStringList{"a"});
        const bool shown = grid->titleEditor() && grid->titleEditor()->isVisibleTo(grid.get());
        EXPECT_EQ(shown, c.opens);
        EXPECT_EQ(delegate.requests.contains("will a"), c.opens);
    }
}

// A drag past the bottom or the top of the shown hours scrolls them, so
// an event can be stretched or drawn beyond what is in view.
TEST_F(HourGridTest, DraggingPastTheShownHoursScrollsThem)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
    show({a});
    Scrolled scrolled(grid);
    QScrollArea &scroll = scrolled.scroll;
    WCLKEventCalendarDaysView *shown = scrolled.shown;
    QScrollBar *bar = scroll.verticalScrollBar();
    const auto top = [&] { return -shown->mapTo(scroll.viewport(), QPoint(0, 0)).y(); };

    // The bottom edge dragged 50 points below the view.
    bar->setValue(8 * 60);
    const int height = scroll.viewport()->height();
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(a)});
    mouse::press(shown, at(0, 10 * 60 - 2));
    mouse::move(shown, at(0, 8 * 60 + height + 50));
    EXPECT_GE(top() + height, 8 * 60 + height + 50) << "the pointer's minute is in view";
    mouse::release(shown, at(0, 8 * 60 + height + 50));
    EXPECT_EQ(delegate.changes().size(), 1);

    // A new event drawn upward past the top of the view.
    bar->setValue(12 * 60);
    mouse::press(shown, at(2, 12 * 60 + 100));
    mouse::move(shown, at(2, 12 * 60 + 60)); // pending
    mouse::move(shown, at(2, 12 * 60 + 40)); // creating
    mouse::move(shown, at(2, 12 * 60 - 30));
    EXPECT_LE(top(), 12 * 60 - 30);
    mouse::release(shown, at(2, 12 * 60 - 30));

    // A drag inside the view scrolls nothing.
    bar->setValue(12 * 60);
    mouse::press(shown, at(3, 12 * 60 + 100));
    mouse::move(shown, at(3, 12 * 60 + 200));
    EXPECT_EQ(top(), 12 * 60);
    mouse::release(shown, at(3, 12 * 60 + 200));

    // An event dragged in from elsewhere past the bottom brings its minute
    // into view; contacts dragged there scroll nothing.
    using namespace WCLKCalendarDrag;
    auto other(makeDragData({{kUidEventType, "other-uid"},
                             {kUriEventType, R"(["x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p12"])"},
                             {kDurationType, "1"}}));
    auto contacts(makeDragData({{kPeopleUidsType, R"(["ann:ABPerson"])"}}));
    bar->setValue(6 * 60);
    EXPECT_EQ(shown->dragOperation(contacts.get(), at(1, 6 * 60 + height + 40)), Qt::CopyAction);
    EXPECT_EQ(top(), 6 * 60);
    shown->abortDragging();
    EXPECT_EQ(shown->dragOperation(other.get(), at(1, 6 * 60 + height + 40)), Qt::CopyAction);
    EXPECT_GE(top() + height, 6 * 60 + height + 40);
    shown->abortDragging();
}

// The title editor lies over the box's title area (16 points down, 27 less
// than the box) and writes in black, or, when texts take their category's
// colour, in the light colour shadowed by 0.4 and in white on a dark one.
namespace {

// Categories that know the colour written after the "#" of their ids.
class HourGridTailCategories : public WCLKCategoryController
{
public:
    QColor colorForCategoryId(const QString &id) const override
    {
        return QColor(QLatin1Char('#') + id.section(QLatin1Char('#'), -1));
    }
};

} // namespace

// The editor's text colour comes from the event's category as the
// delegate's categories give it; with no categories offered the grid knows
// no colour and writes black.
TEST_F(HourGridTest, TheTitleEditorTakesTheBoxsTitleAreaAndTextColour)
{
    WBRKEvent *light = timed("light", paris(monday, 9), paris(monday, 10));
    light->setValueForKey(QStringLiteral("pale#FFE080"), QStringLiteral("primaryCategoryId"));
    WBRKEvent *dark = timed("dark", paris(monday.addDays(1), 9), paris(monday.addDays(1), 10));
    dark->setValueForKey(QStringLiteral("deep#204080"), QStringLiteral("primaryCategoryId"));
    show({light, dark});
    HourGridTailCategories categories;
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("WABLabelControllerColorTextInCalendarView");
    const auto restore = qScopeGuard([&] {
        defaults.removeObjectForKey(key);
        delegate.categories = nullptr;
    });
    const struct {
        bool categoryText;
        bool offersCategories;
        WBRKEvent *event;
        QColor text;
    } cases[] = {
        {false, true, light, Qt::black},
        {false, true, dark, Qt::black},
        {true, true, light, WFKColorAdditions::shadowWithLevel(QColor(0xFF, 0xE0, 0x80), 0.4)},
        {true, true, dark, Qt::white},
        {true, false, light, Qt::white},
        {true, false, dark, Qt::white},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event->summary().toStdString() + (c.categoryText ? " coloured texts" : "")
                     + (c.offersCategories ? "" : " without categories"));
        defaults.setBool(c.categoryText, key);
        delegate.categories = c.offersCategories ? &categories : nullptr;
        grid->editEvent(c.event);
        ASSERT_NE(grid->titleEditor(), nullptr);
        WCLKTitleCanvas *editor = grid->titleEditor();
        ASSERT_TRUE(editor->isVisibleTo(grid.get()));
        EXPECT_EQ(editor->palette().color(QPalette::Text), c.text);
        EXPECT_EQ(editor->geometry().top(), 9 * 60 + 16);
        EXPECT_EQ(editor->geometry().height(), 60 - 27);
        editor->cancelEditing();
    }
}

// While a title is edited in place no selected box writes its title: with
// two events selected, the other one is drawn as if it had none, and an
// unselected box still writes its own; the boxes keep their places.
TEST_F(HourGridTest, WhileATitleIsEditedNoSelectedBoxWritesItsTitle)
{
    WBRKEvent *edited = timed("Edited", paris(monday, 9), paris(monday, 10));
    WBRKEvent *other = timed("Another long title", paris(monday.addDays(1), 9), paris(monday.addDays(1), 11));
    WBRKEvent *unselected = timed("Unselected", paris(monday.addDays(2), 9), paris(monday.addDays(2), 11));
    show({edited, other, unselected});
    controller.setSelectedObjects({QVariant::fromValue<QObject *>(edited), QVariant::fromValue<QObject *>(other)});
    const auto boxPicture = [&](int column) {
        QImage image(grid->size(), QImage::Format_ARGB32);
        grid->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground); // not the editor
        // Past the first 5 points of the column: the shadow of a selected box
        // beside it, blurred by 4 points, reaches into them.
        return image.copy(QRect(int(at(column, 0).x()) - 45, 9 * 60, 95, 120));
    };
    const QImage otherWithTitle = boxPicture(1), unselectedWithTitle = boxPicture(2);
    other->setSummary(QString());
    const QImage otherWithoutTitle = boxPicture(1);
    other->setSummary(QStringLiteral("Another long title"));
    ASSERT_NE(otherWithTitle, otherWithoutTitle);
    const QVariantList before = grid->drawnShapes();

    grid->editEvent(edited);
    ASSERT_NE(grid->titleEditor(), nullptr);
    ASSERT_TRUE(grid->titleEditor()->isVisibleTo(grid.get()));
    EXPECT_EQ(boxPicture(1), otherWithoutTitle);
    EXPECT_EQ(boxPicture(2), unselectedWithTitle);
    EXPECT_EQ(grid->drawnShapes(), before) << "the boxes keep their places";
    grid->titleEditor()->cancelEditing();
    EXPECT_EQ(boxPicture(1), otherWithTitle);
}

// Moving a box tints the feedback in the event's colour, lightened (or
// darkened when light); without categories offered, or over empty time,
// it is plain gray.
TEST_F(HourGridTest, TheTrackingFeedbackTakesTheEventsColour)
{
    WBRKEvent *event = timed("tinted", paris(monday, 9), paris(monday, 10));
    event->setValueForKey(QStringLiteral("deep#204080"), QStringLiteral("primaryCategoryId"));
    show({event});
    HourGridTailCategories categories;
    const auto restore = qScopeGuard([&] { delegate.categories = nullptr; });
    const struct {
        bool offersCategories;
        QColor tracking;
    } cases[] = {
        {true, WFKColorAdditions::highlightWithLevel(QColor(0x20, 0x40, 0x80), 0.2)},
        {false, platform::namedGray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offersCategories ? "categories" : "no categories");
        delegate.categories = c.offersCategories ? &categories : nullptr;
        mouse::press(grid.get(), at(0, 9 * 60 + 20));
        mouse::move(grid.get(), at(0, 10 * 60 + 20));
        ASSERT_TRUE(grid->isTracking());
        EXPECT_EQ(grid->trackingColor(), c.tracking);
        mouse::release(grid.get(), at(0, 10 * 60 + 20));
    }
    // A new event drawn over empty time shows the plain platform gray.
    delegate.categories = &categories;
    mouse::press(grid.get(), at(2, 14 * 60));
    mouse::move(grid.get(), at(2, 14 * 60 + 3));
    mouse::move(grid.get(), at(2, 15 * 60));
    ASSERT_TRUE(grid->isTracking());
    EXPECT_EQ(grid->trackingColor(), platform::namedGray());
    mouse::release(grid.get(), at(2, 15 * 60));
}

// A resize ends an open title editor without retitling: its box moves.
TEST_F(HourGridTest, ResizingEndsTheTitleEditorLeavingTheTitle)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
    show({a});
    grid->show();
    grid->editEvent(a);
    ASSERT_NE(grid->titleEditor(), nullptr);
    ASSERT_TRUE(grid->titleEditor()->isVisibleTo(grid.get()));
    grid->titleEditor()->setText(QStringLiteral("typed"));
    grid->resize(grid->width() - 100, grid->height());
    EXPECT_FALSE(grid->titleEditor()->isVisibleTo(grid.get()));
    EXPECT_FALSE(delegate.requests.contains("retitle a typed"));
    EXPECT_EQ(a->summary(), QStringLiteral("a"));
}

// Whatever ends the edit (Return, Enter, Tab, a click elsewhere in the grid),
// the delegate hears the editor's text once, changed or not, the editor
// goes and the grid has the keys again.
TEST_F(HourGridTest, EndingTheTitleEditReportsTheTextOnce)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
    show({a});
    grid->show();
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    const struct
    {
        const char *how;
        const char *typed; // null: the title left as it was
        std::function<void(QLineEdit *)> end;
    } cases[] = {
        {"Return", "typed", [](QLineEdit *editor) { QTest::keyClick(editor, Qt::Key_Return); }},
        {"Enter", nullptr, [](QLineEdit *editor) { QTest::keyClick(editor, Qt::Key_Enter); }},
        {"Tab", "tabbed", [](QLineEdit *editor) { QTest::keyClick(editor, Qt::Key_Tab); }},
        {"a click on a free hour", "clicked",
         [&](QLineEdit *) { QTest::mouseClick(grid.get(), Qt::LeftButton, {}, at(3, 900).toPoint()); }},
        {"a click on another day", nullptr,
         [&](QLineEdit *) { QTest::mouseClick(grid.get(), Qt::LeftButton, {}, at(5, 300).toPoint()); }},
        {"Tab, the title left", nullptr, [](QLineEdit *editor) { QTest::keyClick(editor, Qt::Key_Tab); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        delegate.requests.clear();
        grid->editEvent(a);
        WCLKTitleCanvas *editor = grid->titleEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == editor; }));
        if (c.typed) {
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        }
        c.end(editor);
        const QString title = c.typed ? QString::fromLatin1(c.typed) : QStringLiteral("a");
        EXPECT_EQ(delegate.requests.filter(QStringLiteral("retitle ")), QStringList{"retitle a " + title});
        EXPECT_FALSE(editor->isVisibleTo(grid.get()));
        EXPECT_EQ(QApplication::focusWidget(), grid.get());
        // Nothing comes late either.
        QCoreApplication::processEvents();
        EXPECT_EQ(delegate.requests.filter(QStringLiteral("retitle ")).size(), 1);
    }
}

// Each observed change of an event takes its own pass: a new end or end
// zone the end-time layout, a new start, start zone or all-day flag a full
// layout, any other property none; all-day, the event has no box left.
TEST_F(HourGridTest, EachObservedChangeTakesItsPass)
{
    const struct
    {
        const char *key;
        std::function<void(WBRKEvent *)> change;
        int full, endTime;
        bool boxed;
    } cases[] = {
        {"dtend", [](WBRKEvent *e) { e->setDtend(e->dtend().addSecs(1800)); }, 0, 1, true},
        {"dtendTimezone", [](WBRKEvent *e) { e->setDtendTimezone(QStringLiteral("Asia/Tokyo")); }, 0, 1, true},
        {"dtstart", [](WBRKEvent *e) { e->setDtstart(e->dtstart().addSecs(-1800)); }, 1, 0, true},
        {"dtstartTimezone", [](WBRKEvent *e) { e->setDtstartTimezone(QStringLiteral("Asia/Tokyo")); }, 1, 0, true},
        {"summary", [](WBRKEvent *e) { e->setSummary(QStringLiteral("renamed")); }, 0, 0, true},
        {"allDay", [](WBRKEvent *e) { e->setAllDay(true); }, 1, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
        show({a});
        const int full = grid->layoutCount(), endTime = grid->endTimeLayoutCount();
        c.change(a);
        EXPECT_EQ(grid->layoutCount() - full, c.full);
        EXPECT_EQ(grid->endTimeLayoutCount() - endTime, c.endTime);
        EXPECT_EQ(grid->drawnShapes().size(), c.boxed ? 1 : 0);
        // Locked, the same change takes no pass at all.
        grid->lockDataReloading();
        c.change(a);
        EXPECT_EQ(grid->layoutCount() - full, c.full);
        EXPECT_EQ(grid->endTimeLayoutCount() - endTime, c.endTime);
        grid->unlockDataReloading();
    }
}

TEST_F(HourGridTest, BindingsAndObservation)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
    WBRKEvent *b = timed("b", paris(monday, 11), paris(monday, 12));
    show({a, b});
    const int layouts = grid->layoutCount();
    EXPECT_TRUE(grid->observation().isObserving(a));

    grid->lockDataReloading();
    a->setDtstartInstant(paris(monday, 8), QTimeZone("Europe/Paris"), false);
    controller.setContent({QVariant::fromValue<QObject *>(a)});
    EXPECT_EQ(grid->layoutCount(), layouts);

    grid->unlockDataReloading();
    grid->reloadData();
    EXPECT_EQ(grid->layoutCount(), layouts + 1);
    EXPECT_FALSE(grid->observation().isObserving(b)); // removed events are let go
    EXPECT_EQ(grid->observation().count(), 1);

    const int endLayouts = grid->endTimeLayoutCount();
    a->setDtend(paris(monday, 8, 5));
    EXPECT_EQ(grid->endTimeLayoutCount(), endLayouts + 1);
    EXPECT_EQ(grid->layoutCount(), layouts + 1);
    // The end-time pass keeps the end as it is: 5 minutes.
    const WCLKEventCalendarNode *node = grid->nodeAtPoint(at(0, 482));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->endNode(), 485);
    a->setDtstart(paris(monday, 7));
    EXPECT_EQ(grid->layoutCount(), layouts + 2);

    b->setDtstart(paris(monday, 10));
    b->setDtend(paris(monday, 13));
    EXPECT_EQ(grid->layoutCount(), layouts + 2);
    EXPECT_EQ(grid->endTimeLayoutCount(), endLayouts + 1);
}

TEST_F(HourGridTest, Drops)
{
    using namespace WCLKCalendarDrag;
    show({});
    // Contacts at 10:20 (snapped to 10:15): a meeting from 9:45 to 10:45.
    auto contacts(makeDragData({{kPeopleUidsType, R"(["ann:ABPerson","bob:ABPerson"])"}}));
    EXPECT_EQ(grid->dragOperation(contacts.get(), at(2, 620)), Qt::CopyAction);
    EXPECT_EQ(grid->dragOperation(contacts.get(), QPointF(30, 620)), Qt::IgnoreAction); // the hour ruler
    grid->concludeDrop(contacts.get(), at(2, 620), false);
    // At 23:50 (snapped to 23:45) the meeting ends at midnight: 23:15 to 24:00.
    grid->concludeDrop(contacts.get(), at(5, 1430), false);
    // At 0:05 (snapped to 0:00) it starts at midnight of that day: 0:00 to 0:30.
    grid->concludeDrop(contacts.get(), at(1, 5), false);
    // A task and a mail message: one event with both links.
    auto links(makeDragData({{kUriTaskType, R"(["x-coredata://task/1"])"},
                                               {kMailBundleType, R"([{"persistentID":"m1","sender":"ann@example.org"}])"}}));
    grid->concludeDrop(links.get(), at(3, 600), false);
    // Calendar files from another program go to the import only.
    auto ics(makeDragData({}, {"/tmp/party.ics", "/tmp/notes.txt"}));
    grid->concludeDrop(ics.get(), at(4, 600), true);
    // From inside the program the same file is attached to a new event.
    grid->concludeDrop(ics.get(), at(4, 600), false);
    EXPECT_EQ(delegate.changes(),
              (QStringList{"create 0 2 585 2 645 contacts=ann:ABPerson,bob:ABPerson files= links=",
                           "create 0 5 1395 5 1440 contacts=ann:ABPerson,bob:ABPerson files= links=",
                           "create 0 1 0 1 30 contacts=ann:ABPerson,bob:ABPerson files= links=",
                           "create 0 3 570 3 630 contacts= files= links=NVMailBundlePasteboardType,WABURITask",
                           "import /tmp/party.ics",
                           "create 0 4 570 4 630 contacts= files=/tmp/party.ics,/tmp/notes.txt links="}));

    // An event of two days dropped on column 3 at 14:00.
    delegate.requests.clear();
    const QByteArray uri = R"(["x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p12"])";
    auto twoDays(makeDragData({{kUidEventType, "other-uid"}, {kUriEventType, uri}, {kDurationType, "2"}}));
    grid->concludeDrop(twoDays.get(), at(3, 840), false);
    // Without a duration: the event keeps one day, never an inverted span.
    auto noDuration(makeDragData({{kUidEventType, "other-uid"}, {kUriEventType, uri}}));
    grid->concludeDrop(noDuration.get(), at(0, 840), false);
    // Malformed or foreign record URIs name no record.
    auto bad(makeDragData({{kUidEventType, "x"}, {kUriEventType, R"(["x-coredata://x/Event/p1; DROP"])"}}));
    grid->concludeDrop(bad.get(), at(3, 840), false);
    auto notStrings(makeDragData({{kUidEventType, "x"}, {kUriEventType, R"([12])"}}));
    grid->concludeDrop(notStrings.get(), at(3, 840), false);
    EXPECT_EQ(delegate.changes(),
              (QStringList{"editURI 0 x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p12 3 840 4 900",
                           "editURI 0 x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p12 0 840 0 900"}));
    EXPECT_FALSE(grid->isTracking());

    // Read-only: no drop.
    grid->setReadOnly(true);
    EXPECT_EQ(grid->dragOperation(contacts.get(), at(2, 620)), Qt::IgnoreAction);
}

// The feedback of a new event writes its start at the top left and its end
// right-aligned above its foot, both in the details font of 11 points: two
// times of as many characters are as wide.
TEST_F(HourGridTest, TheFeedbacksStartAndEndAreWrittenAlike)
{
    show({});
    mouse::press(grid.get(), at(1, 600));
    mouse::move(grid.get(), at(1, 603)); // pending: under 7 minutes
    mouse::move(grid.get(), at(1, 640));
    mouse::move(grid.get(), at(1, 688));
    ASSERT_TRUE(grid->isTracking());
    ASSERT_EQ(grid->endDragPoint().y(), 690);
    QImage image(grid->size(), QImage::Format_RGB32);
    grid->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    mouse::release(grid.get(), at(1, 688));
    // The ink of a row band within the column: its leftmost and rightmost x.
    const int left = int(at(1, 0).x()) - 50, right = int(at(1, 0).x()) + 50;
    const auto inkSpan = [&](int top, int bottom) {
        int first = -1, last = -1;
        for (int x = left + 3; x <= right - 3; ++x)
            for (int y = top; y <= bottom; ++y)
                if (image.pixelColor(x, y).lightness() < 185) { // the gray text, not its lighter fill
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return last - first;
    };
    // 10:00 to 11:30: the start's row under the top edge, the end's over the foot.
    const int start = inkSpan(600 + 2, 600 + 13), end = inkSpan(690 - 13, 690 - 3);
    EXPECT_GT(start, 10);
    EXPECT_NEAR(start, end, 2);
}

// A box partly scrolled out of the grid's scroll area has no cursor areas;
// scrolled back into view it has them again.
TEST_F(HourGridTest, OnlyBoxesWhollyInViewHaveCursorAreas)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
    show({a});
    Scrolled scrolled(grid);
    QScrollArea &scroll = scrolled.scroll;
    WCLKEventCalendarDaysView *shown = scrolled.shown;
    const struct
    {
        int scrolledTo;
        std::optional<Qt::CursorShape> body, top;
    } cases[] = {
        {0, std::nullopt, std::nullopt},               // 9:00 to 10:00 below the view
        {9 * 60 + 30, std::nullopt, std::nullopt},     // its top half above the view
        {8 * 60, Qt::OpenHandCursor, Qt::SizeVerCursor}, // wholly shown
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scrolledTo);
        scroll.verticalScrollBar()->setValue(c.scrolledTo);
        EXPECT_EQ(shown->cursorAtPoint(at(0, 580)), c.body);
        EXPECT_EQ(shown->cursorAtPoint(at(0, 542)), c.top);
    }
}

// The times the tracking feedback writes at its top (start) and above its
// bottom (end), on a 12-hour and on a 24-hour clock.
TEST(HourGridTrackingTimes, TwelveAndTwentyFourHourClocks)
{
    const struct
    {
        int minutes;
        bool end, twelveHour;
        const char *text;
    } cases[] = {
        {15, false, true, "12:15 AM"},   {12 * 60 + 5, false, true, "12:05 PM"},
        {9 * 60 + 30, false, true, "9:30 AM"}, {9 * 60 + 30, true, true, " 9:30 AM"},
        {21 * 60 + 30, false, true, "9:30 PM"}, {21 * 60 + 30, true, true, "09:30 PM"},
        {1440, true, true, "12:00 AM"},  {12 * 60, true, true, "12:00 PM"},
        {10 * 60, false, false, "10:00"}, {11 * 60 + 30, true, false, "11:30"},
        {9 * 60 + 5, false, false, "09:05"}, {1440, true, false, "24:00"},
        {0, false, false, "00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WCLKDrawingStyle::trackingTimeText(c.minutes, c.end, c.twelveHour), QLatin1String(c.text))
            << c.minutes << (c.end ? " end" : " start") << (c.twelveHour ? " 12h" : " 24h");
}

// The current-time badge writes the first line of its time wrapped to 35
// points: every space breaks, the narrow one before "PM" too; a first word
// too wide stays whole.
TEST(HourGridTrackingTimes, TheBadgeShowsTheFirstLineOfItsTime)
{
    const QFont font = WCLKDrawingStyle::hourFont();
    const struct
    {
        const char16_t *text;
        qreal width;
        const char16_t *shown;
    } cases[] = {
        {u"3:25 PM", 1000, u"3:25 PM"}, {u"3:25 PM", 1, u"3:25"}, {u"3:25\u202fPM", 1, u"3:25"},
        {u"15:25", 1, u"15:25"},        {u"", 35, u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WCLKDrawingStyle::firstLineThatFits(QString::fromUtf16(c.text), font, c.width),
                  QString::fromUtf16(c.shown));
}

TEST(RecordURITest, StrictParsing)
{
    using WCLKCalendarDrag::parseRecordURI;
    const QString store = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    const auto uri = parseRecordURI("x-coredata://" + store + "/Event/p42");
    ASSERT_TRUE(uri.has_value());
    EXPECT_EQ(uri->entity, QStringLiteral("Event"));
    EXPECT_EQ(uri->key, 42);
    for (const char *bad : {"x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p0",
                            "x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p1/extra",
                            "x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Ev'ent/p1",
                            "x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p1 OR 1=1",
                            "http://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p1", ""})
        EXPECT_FALSE(parseRecordURI(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_FALSE(parseRecordURI("x-coredata://" + store + "/Event/p42", {"11111111-2222-3333-4444-555555555555"}));
    EXPECT_TRUE(parseRecordURI("x-coredata://" + store + "/Event/p42", {store}));
}

// A mail program's messages reach the host as the drag's bytes, and only
// as a capped list of objects: anything else under that type is no link.
TEST(CalendarDropReading, MailMessagesAreHandedOnOnlyAsACappedListOfObjects)
{
    using namespace WCLKCalendarDrag;
    QByteArray many = "[";
    for (qsizetype i = 0; i <= kMaxListCount; ++i)
        many += QByteArray(i ? "," : "") + R"({"persistentID":"m","sender":"a@b.c"})";
    many += "]";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool handedOn;
    };
    const Case cases[] = {
        {"two messages", R"([{"persistentID":"m1","sender":"ann@example.org"},{"persistentID":"m2"}])", true},
        {"no message", "[]", true},
        {"strings", R"(["<m1@example.org>"])", false},
        {"an object, not a list", R"({"persistentID":"m1"})", false},
        {"not JSON", "m1", false},
        {"one over the cap", many, false},
        {"over the size limit", QByteArray(R"([{"persistentID":")") + QByteArray(300 * 1024, 'x') + R"("}])", false},
    };
    for (const Case &c : cases) {
        const DropContents drop = readDrop(makeDragData({{kMailBundleType, c.bytes}}).get(), true);
        const QVariant handed = drop.links.value(QString::fromLatin1(kMailBundleType));
        EXPECT_EQ(handed.isValid(), c.handedOn) << c.name;
        if (c.handedOn) {
            EXPECT_EQ(handed.toByteArray(), c.bytes) << c.name;
            EXPECT_EQ(drop.kind, DropContents::Kind::Links) << c.name;
        } else {
            EXPECT_EQ(drop.kind, DropContents::Kind::None) << c.name;
        }
    }
}

// A message of a mail program's Maildir dropped as a file is a mail link,
// not an attachment; an ordinary file beside it stays one, and message data
// is a link too.
TEST(CalendarDropReading, MessageFilesAndDataAreMailLinksOtherFilesAttachments)
{
    using namespace WCLKCalendarDrag;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const auto write = [&home](const QString &name) {
        return writeDroppedFile(home.path(), name,
                                "From: Ann <ann@example.org>\r\nSubject: Hi\r\nMessage-ID: <hi@example.org>\r\n\r\nHi\r\n");
    };
    const QString message = write(QStringLiteral("Mail/cur/1700000000.M1.host:2,S"));
    const QString notes = write(QStringLiteral("notes.txt"));
    const auto persistentIds = [](const DropContents &drop) {
        QStringList ids;
        const QJsonDocument json = QJsonDocument::fromJson(drop.links.value(QString::fromLatin1(kMailBundleType)).toByteArray());
        for (const QJsonValue &item : json.array())
            ids << item.toObject().value(QLatin1String("persistentID")).toString();
        return ids;
    };

    const DropContents both = readDrop(fileDrop({message, notes}).get(), true);
    EXPECT_EQ(both.kind, DropContents::Kind::Links);
    EXPECT_EQ(persistentIds(both), QStringList{QStringLiteral("1700000000.M1.host")});
    EXPECT_EQ(both.files, QStringList{notes});

    const DropContents attachment = readDrop(fileDrop({notes}).get(), true);
    EXPECT_EQ(attachment.kind, DropContents::Kind::Attachments);
    EXPECT_TRUE(attachment.links.isEmpty());

    QMimeData data;
    data.setData(QStringLiteral("message/rfc822"), "From: ann@example.org\r\nMessage-ID: <d@example.org>\r\n\r\nHi\r\n");
    const DropContents fromData = readDrop(&data, true);
    EXPECT_EQ(fromData.kind, DropContents::Kind::Links);
    EXPECT_EQ(persistentIds(fromData), QStringList{QStringLiteral("d@example.org")});
}

// The hours outside the working day are shaded with the column colour at
// 0.2, in HUD mode as well (the selected column's tint is lighter there).
TEST_F(HourGridTest, HoursOutsideTheWorkingDayAreShadedAtOneFifthInHudModeToo)
{
    show({});
    grid->setStartHour(8);
    grid->setEndHour(18);
    grid->setSelectedColumn(0);
    grid->highlightAtIndex(-1);
    grid->setHUDMode(true);
    QImage image(grid->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    grid->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int x = int(at(4, 0).x());
    // Away from the hour and half-hour lines: 1:10 is shaded, 10:10 is not.
    EXPECT_NEAR(image.pixelColor(x, 70).alphaF(), 0.2, 0.02);
    EXPECT_EQ(image.pixelColor(x, 610).alpha(), 0);
}

// What the feedback of a drop writes: an event from elsewhere shows no
// title in one column and "Adding Event..." across columns; contacts make a
// meeting across columns; anything else, and anything in one column, a new
// appointment.
TEST_F(HourGridTest, DropFeedbackTitles)
{
    using namespace WCLKCalendarDrag;
    show({});
    const QByteArray uri = R"(["x-coredata://0f8fad5b-d9cb-469f-a165-70867728950e/Event/p12"])";
    auto event(makeDragData({{kUidEventType, "other-uid"}, {kUriEventType, uri}, {kDurationType, "1"}}));
    auto contacts(makeDragData({{kPeopleUidsType, R"(["ann:ABPerson"])"}}));
    auto files(makeDragData({}, {"/tmp/notes.txt"}));
    const struct {
        const char *what;
        const QMimeData *data;
        QString oneColumn, severalColumns;
    } cases[] = {
        {"event", event.get(), QString(), QStringLiteral("Adding Event...")},
        {"contacts", contacts.get(), QStringLiteral("Creating new appointment..."), QStringLiteral("New Meeting...")},
        {"files", files.get(), QStringLiteral("Creating new appointment..."),
         QStringLiteral("Creating new appointment...")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(grid->dragOperation(c.data, at(2, 600)), Qt::CopyAction);
        EXPECT_EQ(grid->trackingTitle(false), c.oneColumn);
        EXPECT_EQ(grid->trackingTitle(true), c.severalColumns);
        grid->abortDragging();
    }
}

TEST_F(HourGridTest, OwnEventComingBackFromADragOut)
{
    using namespace WCLKCalendarDrag;
    WBRKEvent *meeting = timed("meeting", paris(monday.addDays(1), 10), paris(monday.addDays(1), 11));
    show({meeting});
    mouse::drag(grid.get(), at(1, 620), at(4, 840));
    const QStringList ordinary = delegate.changes();
    ASSERT_EQ(ordinary.size(), 1);
    delegate.requests.clear();
    // Dragged off the grid and back in: the box follows the pointer with its
    // length, leaving again makes it dragged out, and the drop is the move an
    // ordinary drag would send. Another event over the grid is a URI drop.
    DragRunnerScope runner([&](QDrag &drag) {
        EXPECT_EQ(string(drag.mimeData(), kUidEventType), QStringLiteral("meeting-uid"));
        EXPECT_EQ(grid->dragOperation(drag.mimeData(), at(2, 900)), Qt::MoveAction);
        EXPECT_TRUE(grid->isTracking());
        grid->abortDragging();
        EXPECT_EQ(grid->dragOperation(drag.mimeData(), at(4, 840)), Qt::MoveAction);
        EXPECT_EQ(grid->endDragPoint().y() - grid->startDragPoint().y(), 60);
        grid->concludeDrop(drag.mimeData(), at(4, 840), false);
        return Qt::MoveAction;
    });
    mouse::press(grid.get(), at(1, 620));
    mouse::move(grid.get(), at(1, 640));
    mouse::move(grid.get(), QPointF(20, 640)); // over the hour ruler: out of the columns
    EXPECT_EQ(delegate.changes(), ordinary);
    EXPECT_FALSE(grid->isTracking());
}

TEST_F(HourGridTest, HostMayWriteTheDragDataOfAnEventDraggedOut)
{
    using namespace WCLKCalendarDrag;
    WBRKEvent *meeting = timed("meeting", paris(monday.addDays(1), 10), paris(monday.addDays(1), 11));
    show({meeting});
    // Without the host's data the grid writes the event's unique id and
    // URI; with it, the host's alone. The day count is added either way.
    for (const bool hostWrites : {false, true}) {
        delegate.requests.clear();
        delegate.dragWriter = [&](QMimeData *data) {
            if (hostWrites)
                data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/meeting.ics"))});
            return hostWrites;
        };
        CarriedDrag carried;
        DragRunnerScope runner(recordDrag(carried));
        mouse::press(grid.get(), at(1, 620));
        mouse::move(grid.get(), at(1, 640));
        mouse::move(grid.get(), QPointF(20, 640));
        EXPECT_EQ(delegate.requests.filter("writeDrag"), QStringList{"writeDrag 0 meeting"});
        EXPECT_EQ(carried.uid, hostWrites ? QString() : QStringLiteral("meeting-uid"));
        EXPECT_EQ(carried.files, hostWrites ? QStringList{"/tmp/meeting.ics"} : QStringList());
        EXPECT_EQ(carried.columns, 1);
    }
}

// An event leaves the grid under the pasteboard types the grid is given
// (only types the pasteboard table knows), and the grid takes its own event
// back under them.
TEST_F(HourGridTest, EventsAreDraggedUnderTheGridsPasteboardTypes)
{
    using namespace WCLKCalendarDrag;
    WBRKEvent *meeting = timed("meeting", paris(monday.addDays(1), 10), paris(monday.addDays(1), 11));
    show({meeting});
    EXPECT_EQ(grid->uidType(), QStringLiteral("WABUIDEvent"));
    EXPECT_EQ(grid->uriType(), QStringLiteral("WABURIEvent"));
    grid->setUidType(QStringLiteral("no such type"));
    EXPECT_EQ(grid->uidType(), QStringLiteral("WABUIDEvent"));
    grid->setUidType(QString::fromLatin1(kUidTaskType));
    grid->setUriType(QString::fromLatin1(kUriTaskType));
    QString underSet, underDefault;
    Qt::DropAction back = Qt::IgnoreAction;
    DragRunnerScope runner([&](QDrag &drag) {
        underSet = string(drag.mimeData(), kUidTaskType);
        underDefault = string(drag.mimeData(), kUidEventType);
        back = grid->dragOperation(drag.mimeData(), at(2, 640));
        return Qt::IgnoreAction;
    });
    mouse::press(grid.get(), at(1, 620));
    mouse::move(grid.get(), at(1, 640));
    mouse::move(grid.get(), QPointF(20, 640));
    EXPECT_EQ(underSet, QStringLiteral("meeting-uid"));
    EXPECT_TRUE(underDefault.isEmpty());
    EXPECT_EQ(back, Qt::MoveAction);
}

// The title is edited on the box of the event's start day, after the
// delegate's consent; an event with no box there (its start day not shown)
// is logged and gets no editor, and no question is asked.
TEST_F(HourGridTest, EditingInPlaceTakesTheBoxOfTheStartDay)
{
    WBRKEvent *shown = timed("shown", paris(monday, 9), paris(monday, 10));
    WBRKEvent *fromSunday = timed("fromSunday", paris(monday.addDays(-1), 22), paris(monday, 2));
    show({shown, fromSunday});
    auto capture = std::make_unique<LogCapture>();
    const auto restore = qScopeGuard([&] {
        capture.reset();
        delegate.consent = true;
    });
    // The event is named by its record id, never by its title.
    const QString missing = QStringLiteral("Cannot find node related to event ") + fromSunday->objectID().URIString();
    const struct {
        WBRKEvent *event;
        bool consent;
        QStringList requests;
        bool editorShown;
        bool logged;
    } cases[] = {
        {shown, true, {"should shown", "will shown"}, true, false},
        {shown, false, {"should shown"}, false, false},
        {fromSunday, true, {}, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event->summary().toStdString() + (c.consent ? "" : " refused"));
        delegate.requests.clear();
        LogCapture::lines().clear();
        delegate.consent = c.consent;
        grid->editEvent(c.event);
        EXPECT_EQ(delegate.requests, c.requests);
        EXPECT_EQ(grid->titleEditor() && grid->titleEditor()->isVisibleTo(grid.get()), c.editorShown);
        EXPECT_EQ(LogCapture::lines().size(), c.logged ? 1 : 0);
        EXPECT_EQ(capture->contains(missing), c.logged);
        EXPECT_FALSE(capture->contains(QStringLiteral("fromSunday")));
        if (grid->titleEditor())
            grid->titleEditor()->cancelEditing();
    }

    // Asked for before the layout, the edit opens with the next full layout, once.
    grid->shouldEditEvent(shown);
    EXPECT_FALSE(grid->titleEditor()->isVisibleTo(grid.get()));
    grid->reloadData();
    EXPECT_TRUE(grid->titleEditor()->isVisibleTo(grid.get()));
    grid->titleEditor()->cancelEditing();
    grid->reloadData();
    EXPECT_FALSE(grid->titleEditor()->isVisibleTo(grid.get()));

    // With another window active (a drop from elsewhere), the grid's window
    // becomes the active one and the editor takes the keys.
    QWidget other;
    grid->show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
    grid->editEvent(shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == grid.get(); }));
    EXPECT_EQ(QApplication::focusWidget(), grid->titleEditor());
    grid->titleEditor()->cancelEditing();
}

// A box's time line and a one-line title show the first line of their text
// word-wrapped to the width: whole words, no ellipsis, a word too wide for
// the line cut where it stops fitting.
TEST(HourGridTrackingTimes, OneLineTextsShowTheirFirstWrappedLine)
{
    const QFont font = WCLKDrawingStyle::titleFont();
    const QFontMetricsF metrics(font);
    const auto widthOf = [&](const char *text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };
    const struct {
        const char *text;
        qreal width;
        const char *shown;
    } cases[] = {
        {"9:00 AM", widthOf("9:00") + 2, "9:00"},
        {"Team meeting", widthOf("Team meeting") + 1, "Team meeting"},
        {"Team meeting", widthOf("Team mee"), "Team"},
        {"Supercalifragilistic", widthOf("Super") + 0.5, "Super"},
        {"", 50, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WCLKDrawingStyle::firstWrappedLine(QString::fromLatin1(c.text), font, c.width),
                  QString::fromLatin1(c.shown));
    }
}

// The in-place title editor lies over the title area of its box, whose
// height decides its own: one line for 18 minutes or less, two up to 30,
// and below the time line, 27 points shorter than the box, for longer ones.
// It spans the column, 4 points in on either side.
TEST_F(HourGridTest, TheTitleEditorsFrameFollowsTheLengthOfItsBox)
{
    const struct
    {
        int minutes;
        int top, height;
    } cases[] = {
        {15, 2, 13}, {18, 2, 13}, {20, 2, 27}, {30, 2, 27}, {31, 16, 4}, {60, 16, 33}, {150, 16, 123},
    };
    const auto g = grid->gridGeometry();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minutes);
        // On Wednesday at 9:00.
        const QDateTime start = paris(monday.addDays(2), 9);
        WBRKEvent *event = timed("box", start, start.addSecs(60 * c.minutes));
        show({event});
        grid->editEvent(event);
        WCLKTitleCanvas *editor = grid->titleEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisibleTo(grid.get()));
        EXPECT_EQ(editor->geometry(),
                  QRect(int(g.originX() + 2 * g.columnWidth() + 4), 9 * 60 + c.top, int(g.columnWidth() - 8), c.height));
        editor->cancelEditing();
    }
}

// The hour labels of the working hours, both ends included, are written in
// bold: an hour's label has more ink when the working day takes it in.
TEST_F(HourGridTest, TheWorkingHoursLabelsAreBoldBothEndsIncluded)
{
    show({});
    const auto labelInk = [&](int startHour, int endHour, int hour) {
        grid->setStartHour(startHour);
        grid->setEndHour(endHour);
        QImage image(grid->size(), QImage::Format_RGB32);
        grid->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        int ink = 0;
        for (int y = 60 * hour - 5; y < 60 * hour + 8; ++y)
            for (int x = 0; x < 43; ++x)
                ink += 255 - image.pixelColor(x, y).lightness();
        return ink;
    };
    const struct
    {
        int hour;
        int startHour, endHour; // the working day that takes the hour in
        int outStart, outEnd;   // one that leaves it out
    } cases[] = {
        {8, 8, 18, 9, 18},
        {18, 8, 18, 8, 17},
        {12, 8, 18, 13, 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hour);
        EXPECT_GT(labelInk(c.startHour, c.endHour, c.hour), labelInk(c.outStart, c.outEnd, c.hour) * 1.05);
    }
}

// A box of a later day of a longer event is held where the pointer took
// it: the event moves by as much as the pointer, days included. A press on
// the middle day of a three-day event starts nothing; the click selects it
// at the release.
TEST_F(HourGridTest, ALaterDayOfAnEventMovesByThePointersMovement)
{
    const struct
    {
        const char *name;
        int startDay, startHour, endDay, endHour;
        QPointF from, to;
        const char *change;
    } cases[] = {
        {"overnight, its second day a quarter down", 0, 22, 1, 2, at(1, 60), at(1, 75), "move 0 e 0 1335"},
        {"overnight, its second day past its start's midnight", 0, 22, 1, 2, at(1, 60), at(1, 180 + 15),
         "move 0 e 1 15"},
        {"three days, the middle one a day on", 1, 10, 3, 12, at(2, 300), at(3, 300), "move 0 e 2 600"},
        {"three days, the middle one an hour up", 1, 10, 3, 12, at(2, 300), at(2, 240), "move 0 e 1 540"},
        {"three days, the middle one up into the day before", 1, 10, 3, 12, at(2, 810), at(2, 90),
         "move 0 e 0 1320"},
        {"three days, held past the first shown day", 1, 10, 3, 12, at(2, 300), at(0, 300), "move 0 e 0 0"},
        {"on its start day", 1, 10, 1, 11, at(1, 620), at(2, 680), "move 0 e 2 660"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *e = timed("e", paris(monday.addDays(c.startDay), c.startHour),
                             paris(monday.addDays(c.endDay), c.endHour));
        show({e});
        mouse::drag(grid.get(), c.from, c.to);
        EXPECT_EQ(delegate.changes(), QStringList{QString::fromLatin1(c.change)});
        EXPECT_EQ(selectedNames(), QStringList{"e"});
    }

    WBRKEvent *e = timed("e", paris(monday.addDays(1), 10), paris(monday.addDays(3), 12));
    show({e});
    mouse::press(grid.get(), at(2, 300));
    EXPECT_TRUE(delegate.requests.isEmpty());
    EXPECT_TRUE(selectedNames().isEmpty());
    mouse::release(grid.get(), at(2, 300));
    EXPECT_EQ(selectedNames(), QStringList{"e"});
    EXPECT_EQ(delegate.requests, QStringList{"selection"});
}

// A drawing over empty time waits for the pointer to go 7 minutes within
// the column it began in; back at its start minute it keeps one step. With
// Ctrl held, a drag below the first 18 points of an unselected event draws
// a new event over it instead of moving it.
TEST_F(HourGridTest, APendingDrawingWaitsInItsOwnColumn)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 11));
    const struct
    {
        const char *name;
        QPointF press;
        QList<QPointF> moves; // released at the last
        Qt::KeyboardModifiers modifiers;
        qsizetype checkedAfter; // the move after which tracking is checked
        bool tracking;
        const char *change;
    } cases[] = {
        {"into another column first", at(1, 600), {at(1, 603), at(2, 640), at(1, 640), at(1, 660)}, {}, 1, false,
         "create 0 1 600 1 660 contacts= files= links="},
        {"back to its start minute", at(1, 600), {at(1, 603), at(1, 640), at(1, 600)}, {}, 1, true,
         "create 0 1 600 1 615 contacts= files= links="},
        {"Ctrl below the top of an event", at(0, 600), {at(0, 603), at(0, 640), at(0, 660)}, Qt::ControlModifier, 0,
         false, "create 0 0 600 0 660 contacts= files= links="},
        {"Ctrl on the top of an event", at(0, 550), {at(0, 560), at(0, 640)}, Qt::ControlModifier, 0, true,
         "move 0 a 0 630"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show({a});
        mouse::press(grid.get(), c.press, c.modifiers);
        for (qsizetype i = 0; i < c.moves.size(); ++i) {
            mouse::move(grid.get(), c.moves[i], c.modifiers);
            if (i == c.checkedAfter)
                EXPECT_EQ(grid->isTracking(), c.tracking) << "after move " << i;
        }
        mouse::release(grid.get(), c.moves.last(), c.modifiers);
        EXPECT_EQ(delegate.changes(), QStringList{QString::fromLatin1(c.change)});
    }
}

// An event whose first or last day is not shown is neither resized nor
// moved: the gesture is refused and the grid is idle again, with the
// ordinary pointer. A host that does not decide on edits allows none.
TEST_F(HourGridTest, GesturesOnEventsWhoseDaysAreNotShownOrNotDecidedAreRefused)
{
    WBRKEvent *fromSunday = timed("fromSunday", paris(monday.addDays(-1), 22), paris(monday, 2));
    WBRKEvent *a = timed("a", paris(monday.addDays(2), 9), paris(monday.addDays(2), 10));
    const struct
    {
        const char *name;
        bool decides;
        QPointF from, to;
    } cases[] = {
        {"its end dragged", true, at(0, 117), at(0, 180)},
        {"its body dragged", true, at(0, 60), at(1, 60)},
        {"undecided: an end", false, at(2, 597), at(2, 660)},
        {"undecided: the body", false, at(2, 570), at(3, 570)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show({fromSunday, a});
        delegate.decides = c.decides;
        mouse::press(grid.get(), c.from);
        mouse::move(grid.get(), (c.from + c.to) / 2);
        mouse::move(grid.get(), c.to);
        EXPECT_FALSE(grid->isTracking());
        mouse::release(grid.get(), c.to);
        EXPECT_TRUE(delegate.changes().isEmpty()) << delegate.changes().join(u',').toStdString();
        EXPECT_EQ(grid->cursor().shape(), Qt::ArrowCursor);
    }
    delegate.decides = true;
}

// The pointer shows the gesture at each step: the up-down cursor while an
// edge is dragged (also one grabbed on the line above its band), the
// closed hand while an event is moved, the copy cursor while it is
// duplicated; the ordinary pointer after the release.
TEST_F(HourGridTest, ThePointerShowsTheGestureAtEachStep)
{
    WBRKEvent *a = timed("a", paris(monday, 9), paris(monday, 10));
    const struct
    {
        const char *name;
        bool selected;
        QPointF from;
        Qt::KeyboardModifiers modifiers;
        Qt::CursorShape during;
    } cases[] = {
        {"top line of a selected event", true, at(0, 540), {}, Qt::SizeVerCursor},
        {"bottom band", false, at(0, 597), {}, Qt::SizeVerCursor},
        {"body", false, at(0, 570), {}, Qt::ClosedHandCursor},
        {"body with Alt", false, at(0, 570), Qt::AltModifier, Qt::DragCopyCursor},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show({a});
        if (c.selected)
            controller.setSelectedObjects({QVariant::fromValue<QObject *>(a)});
        mouse::send(grid.get(), QEvent::MouseMove, at(1, 900), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        mouse::press(grid.get(), c.from, c.modifiers);
        mouse::move(grid.get(), c.from + QPointF(0, 20), c.modifiers);
        mouse::move(grid.get(), c.from + QPointF(0, 40), c.modifiers);
        ASSERT_TRUE(grid->isTracking());
        EXPECT_EQ(grid->cursor().shape(), c.during);
        mouse::release(grid.get(), c.from + QPointF(0, 40), c.modifiers);
        EXPECT_EQ(grid->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(delegate.changes().size(), 1);
    }
}

// Boxes widen over the lanes beside them in which nothing overlaps them,
// unless "WCLKUseiCalEventsAdjustment" asks for every box at its lane's width.
TEST_F(HourGridTest, BoxesWidenOverFreeLanesUnlessTheDefaultKeepsThemInTheirLane)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("WCLKUseiCalEventsAdjustment");
    const auto restore = qScopeGuard([&] { defaults.removeObjectForKey(key); });
    const QList<WBRKEvent *> events = {timed("a", paris(monday, 9), paris(monday, 11)),
                                       timed("b", paris(monday, 9, 30), paris(monday, 11, 30)),
                                       timed("d", paris(monday, 13), paris(monday, 14))};
    const struct {
        bool keepLanes;
        QMap<QString, qreal> widths;
    } cases[] = {{false, {{"a", 52.5}, {"b", 52.5}, {"d", 105}}}, {true, {{"a", 52.5}, {"b", 52.5}, {"d", 52.5}}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keepLanes ? "lanes kept" : "widened");
        defaults.setBool(c.keepLanes, key);
        show(events);
        grid->reloadData();
        QMap<QString, qreal> widths;
        const auto &roots = grid->columnNodes()[0];
        ASSERT_EQ(roots.size(), 2u);
        for (std::size_t lane = 0; lane < roots.size(); ++lane)
            for (const WCLKEventCalendarNode *node = roots[lane].get(); node; node = node->next())
                if (node->eventData())
                    widths[node->eventData()->summary()] = grid->boxOfNode(*node, int(lane)).width();
        EXPECT_EQ(widths, c.widths);
    }
}

// HUD mode sets the column, today's and the selected colours of its look;
// the half-hour and tracking colours stay.
TEST_F(HourGridTest, HudModeSetsItsColours)
{
    EXPECT_EQ(grid->halfHourColor(), QColor(224, 224, 224));
    EXPECT_EQ(grid->trackingColor(), platform::namedGray());
    for (bool hud : {true, false}) {
        SCOPED_TRACE(hud ? "HUD" : "normal");
        grid->setColumnColor(Qt::red);
        grid->setHighlightedColor(Qt::red);
        grid->setSelectedColor(Qt::red);
        grid->setHUDMode(hud);
        EXPECT_EQ(grid->isHudMode(), hud);
        EXPECT_EQ(grid->columnColor(), hud ? QColor(234, 234, 234) : QColor(204, 204, 204));
        EXPECT_EQ(grid->highlightedColor(), QColor(233, 243, 250));
        EXPECT_EQ(grid->selectedColor(), QColor(242, 242, 242));
        EXPECT_EQ(grid->halfHourColor(), QColor(224, 224, 224));
        EXPECT_EQ(grid->trackingColor(), platform::namedGray());
        EXPECT_EQ(grid->testAttribute(Qt::WA_OpaquePaintEvent), !hud);
    }
}
