#include "PHDebugLog.h"
#include "PHHotKeyCenter.h"
#include "PHKeyComboField.h"
#include "PHQuickEntryPanel.h"
#include "PHQuickEntryView.h"
#include "PHSunslateController.h"
#include "PHSunslateDataSource.h"
#include "PHSunslateDrawing.h"
#include "PHSunslateListView.h"
#include "PHSunslatePreferences.h"
#include "WABMetalButton.h"
#include "WTKCheckButton.h"
#include "PHSunslateTimeView.h"
#include "PHSunslateWindow.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKScroller.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>

using namespace PHSunslateDayList;

namespace {

// A day of three events, one birthday and two tasks (one of them in process).
class FixtureSource : public PHSunslateDataSource
{
public:
    QList<Record> eventList;
    QList<Record> taskList;
    QStringList names{QStringLiteral("Ada Lovelace")};
    QList<QPair<QString, int>> statusWrites;
    QList<QDate> daysShown;

    explicit FixtureSource(const QDate &day)
    {
        const auto event = [&](const char *summary, int hour, QColor color) {
            Record r;
            r.uniqueId = QString::fromLatin1(summary);
            r.summary = QString::fromLatin1(summary);
            r.dtstart = QDateTime(day, QTime(hour, 0));
            r.dtend = r.dtstart.addSecs(3600);
            r.subtitle = QStringLiteral("%1:00 - %2:00").arg(hour).arg(hour + 1);
            r.categoryColor = color;
            return r;
        };
        eventList = {event("Team standup", 9, QColor(255, 0, 0)), event("Lunch with Marc", 12, QColor(0, 160, 0)),
                     event("Piano lesson", 18, QColor(40, 90, 255))};
        Record call;
        call.uniqueId = QStringLiteral("call");
        call.summary = QStringLiteral("Call the plumber");
        call.priority = 3;
        call.due = QDateTime(day, QTime(17, 0));
        call.status = 10032;
        Record report;
        report.uniqueId = QStringLiteral("report");
        report.summary = QStringLiteral("Send the quarterly report");
        report.priority = 5;
        taskList = {call, report};
    }

    QList<Record> events(const Period &) override { return eventList; }
    QList<Record> tasks() override { return taskList; }
    QStringList birthdays(const QDate &) override { return names; }
    void dayShown(const QDate &day) override { daysShown.append(day); }
    bool setTaskStatus(const QString &uniqueId, int status) override
    {
        statusWrites.append({uniqueId, status});
        for (Record &task : taskList) {
            if (task.uniqueId == uniqueId)
                task.status = status;
        }
        return true;
    }
};

struct Board
{
    QTemporaryDir folder;
    platform::UserDefaults defaults{QStringLiteral("com.norvale.Pelmora.Helper"), folder.path()};
    PHSunslateController controller{defaults};
    FixtureSource *source = nullptr;

    explicit Board(bool withData = true)
    {
        defaults.setObject(QStringLiteral("Lyon"), QStringLiteral("3.2_SunslateCityName"));
        defaults.setInteger(1, QStringLiteral("3.2_SunslateClockSize"));
        controller.window()->timeView()->setShownTime(QDateTime(QDate(2026, 3, 12), QTime(15, 7)));
        controller.updateClock();
        controller.setDisplayedDate(QDate(2026, 3, 12));
        if (withData) {
            auto data = std::make_unique<FixtureSource>(QDate(2026, 3, 12));
            source = data.get();
            controller.setDataSource(std::move(data));
        }
        PHWeather::Reading reading;
        reading.parsed = true;
        reading.temperature = 50;
        reading.iconCode = 14;
        controller.applyWeather(reading);
    }
    QImage grab() { return controller.window()->centralWidget()->grab().toImage(); }
    QRect rowRect(int row)
    {
        PHSunslateListView *list = controller.window()->listView();
        return PHSunslateDrawing::rowRects(list->rows(), list->width()).at(row);
    }
};

// The day button of that title ("<<", "<", "Today", ">", ">>").
QPushButton *dayButton(PHSunslateWindow *window, const QString &title)
{
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->text() == title)
            return b;
    return nullptr;
}

bool isDark(QRgb pixel)
{
    return qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// The clock of that size at seven past three in the afternoon, drawn on
// the background given.
QImage renderedClock(int size, const QColor &background)
{
    PHSunslateTimeView clock;
    clock.resize(210, 58);
    clock.setControlSize(size);
    clock.setShownTime(QDateTime(QDate(2026, 3, 12), QTime(15, 7)));
    QImage image(clock.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    clock.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(SunslateWindow, DataFormShowsTheFixtureDay)
{
    Board board;
    const QList<Row> &rows = board.controller.window()->listView()->rows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[3].text, QStringLiteral("Ada Lovelace's Birthday"));
    // Tasks by priority: the report (5) before the call (3).
    EXPECT_EQ(rows[4].text, QStringLiteral("Send the quarterly report"));

    const QImage image = board.grab();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-sunslate-data"), image));
    EXPECT_EQ(image.width(), PHSunslateWindow::contentWidth);
    // Six rows, each with the point between rows below it.
    EXPECT_EQ(image.height(), PHSunslateWindow::boardHeight(3 * 37 + 3 * 26));
    EXPECT_EQ(board.rowRect(0).height(), 36);
    EXPECT_EQ(board.rowRect(1).top(), 37) << "a point between rows";
    EXPECT_EQ(board.rowRect(4).top(), 3 * 37 + 26);
    EXPECT_TRUE(isDark(image.pixel(2, 74))) << "the black top band";
    EXPECT_EQ(qGray(image.pixel(76, 10)), 166) << "the band's separator";
    // The first event's chip is red, in the list below the day buttons.
    const QPoint listOrigin = board.controller.window()->listView()->mapTo(board.controller.window()->centralWidget(), QPoint());
    const QRect first = board.rowRect(0).translated(listOrigin);
    const QRgb chip = image.pixel(first.x() + 12, first.center().y());
    EXPECT_GT(qRed(chip), 150);
    EXPECT_LT(qGreen(chip), 110);
    // White title text in the first row.
    bool white = false;
    for (int x = first.x() + 25; x < first.x() + 120 && !white; ++x)
        for (int y = first.y() + 2; y < first.y() + 16 && !white; ++y)
            white = qGray(image.pixel(x, y)) > 200;
    EXPECT_TRUE(white);
    // Each record's row has its box, an event's and a birthday's disabled
    // (dim), a task's bright.
    for (const auto &[row, bright] : {std::pair{0, false}, std::pair{3, false}, std::pair{5, true}}) {
        const QRect box = PHSunslateDrawing::checkRect(board.rowRect(row)).translated(listOrigin);
        const int edge = qGray(image.pixel(box.left(), box.center().y()));
        EXPECT_GT(edge, 80) << "row " << row;
        EXPECT_EQ(edge > 180, bright) << "row " << row << ": " << edge;
    }
    // The point between two rows belongs to the row above it.
    PHSunslateListView *list = board.controller.window()->listView();
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(60, board.rowRect(0).bottom() + 1));
    EXPECT_EQ(list->selectedRow(), 0);
    // The list scrolls with the HUD skinned scroller.
    const auto *area = board.controller.window()->findChild<QScrollArea *>();
    ASSERT_NE(area, nullptr);
    const auto *scroller = qobject_cast<const WTKScroller *>(area->verticalScrollBar());
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->scrollStyle(), WTKScrollStyleHUD);
}

// The bottom bar's four buttons, left to right: quick task, calendar drawer,
// preferences, launch Pelmora; each its picture alone, 39 x 20, none with a
// bezel.
TEST(SunslateWindow, BarButtonsArePicturesOnly)
{
    Board board;
    PHSunslateWindow *window = board.controller.window();
    window->show();
    QList<WABMetalButton *> buttons = window->centralWidget()->findChildren<WABMetalButton *>();
    std::sort(buttons.begin(), buttons.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    ASSERT_EQ(buttons.size(), 4);
    using Type = WABMetalButton::ButtonType;
    const struct
    {
        const char *tip;
        Type type;
        bool checkable;
    } expected[] = {{"Task Quick Entry", Type::MomentaryChange, false},
                    {"Calendar Drawer", Type::Toggle, true},
                    {"Sunslate Preferences", Type::Toggle, true},
                    {"Launch Pelmora", Type::MomentaryChange, false}};
    for (int i = 0; i < 4; ++i) {
        WABMetalButton *button = buttons[i];
        SCOPED_TRACE(expected[i].tip);
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(expected[i].tip));
        EXPECT_EQ(button->size(), QSize(39, 20));
        EXPECT_FALSE(button->isBordered());
        EXPECT_EQ(button->bezelStyle(), WABMetalButton::BezelStyle::ShadowlessSquare);
        EXPECT_EQ(button->buttonType(), expected[i].type);
        EXPECT_EQ(button->isCheckable(), expected[i].checkable);
        EXPECT_TRUE(button->isEnabled());
    }
    EXPECT_EQ(buttons[2], window->preferencesToggle());
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-sunslate-bar"),
                                 window->centralWidget()->grab(QRect(0, window->centralWidget()->height() - 26,
                                                                     PHSunslateWindow::contentWidth, 26))
                                     .toImage()));
}

TEST(SunslateWindow, NoDataFormSaysPelmoraIsRunning)
{
    Board board(false);
    const QImage image = board.grab();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-sunslate-nodata"), image));
    EXPECT_EQ(image.size(), QSize(PHSunslateWindow::contentWidth, PHSunslateWindow::noDataHeight));
    EXPECT_EQ(board.controller.window()->noDataLabel()->text(), QStringLiteral("Pelmora is running..."));
    EXPECT_TRUE(board.controller.window()->noDataLabel()->isVisible() || !board.controller.window()->isVisible());
    EXPECT_TRUE(isDark(image.pixel(280, 70)));
    // Text of the label in the body.
    int light = 0;
    for (int x = 60; x < 230; ++x)
        for (int y = 78; y < 92; ++y)
            light += qGray(image.pixel(x, y)) > 150;
    EXPECT_GT(light, 20);
}

// While the stores load the no-data form says so; Pelmora coming back before
// they are loaded says again that it runs, and the stores loaded bring the
// day back. Once the day is shown, a load announced changes nothing.
TEST(SunslateWindow, NoDataTextFollowsTheStoresLoading)
{
    Board board(false);
    PHSunslateWindow *window = board.controller.window();
    window->show();
    QLabel *text = window->noDataLabel();
    board.controller.contextsWillLoad();
    EXPECT_EQ(text->text(), QStringLiteral("Indexing data..."));
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(window->listView()->isVisible());
    // Pelmora started again before the load: the stores go before they came.
    board.controller.setDataSource(nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Pelmora is running..."));
    EXPECT_TRUE(text->isVisible());

    board.controller.contextsWillLoad();
    EXPECT_EQ(text->text(), QStringLiteral("Indexing data..."));
    board.controller.setDataSource(std::make_unique<FixtureSource>(QDate(2026, 3, 12)));
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(window->listView()->isVisible());
    EXPECT_EVENTUALLY_EQ(board.grab().height(), PHSunslateWindow::boardHeight(3 * 37 + 3 * 26));
    board.controller.contextsWillLoad();
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(window->listView()->isVisible());
    EXPECT_TRUE(window->isShowingData());
}

TEST(SunslateWindow, NamedAsTheMenuNamesItAndFirstOpenedClearOfTheMenuBar)
{
    Board board(false);
    EXPECT_EQ(board.controller.window()->windowTitle(), QStringLiteral("Day Board"));
    // A panel 28 points high along the top of a 1280 × 800 screen.
    const QRect available(0, 28, 1280, 772);
    const QSize frame(PHSunslateWindow::contentWidth, 300);
    const QPoint at = PHSunslateWindow::firstPosition(available, frame);
    EXPECT_TRUE(available.contains(QRect(at, frame))) << at.x() << "," << at.y();
    EXPECT_GT(at.y(), available.top()) << "below the panel";
    EXPECT_GT(at.x(), available.center().x()) << "on the right";
    // A screen narrower than the board: its left edge.
    EXPECT_EQ(PHSunslateWindow::firstPosition(QRect(0, 0, 200, 400), frame).x(), 0);
}

TEST(SunslateWindow, TickAndUntickThroughTheList)
{
    Board board;
    PHSunslateListView *list = board.controller.window()->listView();
    list->resize(PHSunslateWindow::contentWidth, list->sizeHint().height());
    // Row 5: the call (in process, 10032).
    const QRect callRow = board.rowRect(5);
    QTest::mouseClick(list, Qt::LeftButton, {}, PHSunslateDrawing::checkRect(callRow).center());
    ASSERT_EQ(board.source->statusWrites.size(), 1);
    EXPECT_EQ(board.source->statusWrites.last(), (QPair<QString, int>{QStringLiteral("call"), completedStatus}));
    // Completed tasks are shown by default: it stays, struck through.
    ASSERT_EQ(list->rows().size(), 6);
    EXPECT_TRUE(list->rows()[5].lined);
    EXPECT_TRUE(list->rows()[5].checked);
    QTest::mouseClick(list, Qt::LeftButton, {}, PHSunslateDrawing::checkRect(board.rowRect(5)).center());
    EXPECT_EQ(board.source->statusWrites.last(), (QPair<QString, int>{QStringLiteral("call"), noStatus}))
        << "unticking leaves no status, not the one it had (in process)";

    // Without completed tasks a ticked task leaves the list; the space key ticks too.
    board.defaults.setBool(false, QStringLiteral("3.2_FetchCompleted"));
    list->setSelectedRow(5);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->rows().size(), 5);
}

// A task ticked on one day stays listed, struck through, on that day only:
// the day moved, the lists fetch anew and completed tasks are not fetched,
// neither on the next day nor on coming back.
TEST(SunslateWindow, ATaskTickedIsNotCarriedToAnotherDay)
{
    Board board;
    PHSunslateWindow *window = board.controller.window();
    PHSunslateListView *list = window->listView();
    list->resize(PHSunslateWindow::contentWidth, list->sizeHint().height());
    const auto listed = [list] {
        QStringList texts;
        for (const Row &row : list->rows())
            texts << row.text;
        return texts;
    };
    QTest::mouseClick(list, Qt::LeftButton, {}, PHSunslateDrawing::checkRect(board.rowRect(5)).center());
    ASSERT_TRUE(listed().contains(QStringLiteral("Call the plumber")));
    for (const QString &step : {QStringLiteral(">"), QStringLiteral("<")}) {
        QPushButton *button = dayButton(window, step);
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_FALSE(listed().contains(QStringLiteral("Call the plumber"))) << step.toStdString();
        EXPECT_TRUE(listed().contains(QStringLiteral("Send the quarterly report"))) << "a task with no dates: every day";
    }
    EXPECT_EQ(board.controller.displayedDate(), QDate(2026, 3, 12));
}

// The five day buttons step a week or a day either way, or go to today;
// each day reached is the header's and the stores' last shown day.
TEST(SunslateWindow, DayButtonsMoveTheShownDay)
{
    Board board;
    PHSunslateWindow *window = board.controller.window();
    const QDate start(2026, 3, 12);
    struct Step
    {
        QString title;
        QDate reached;
    };
    const Step steps[] = {{QStringLiteral(">>"), start.addDays(7)}, {QStringLiteral("<"), start.addDays(6)},
                          {QStringLiteral("<<"), start.addDays(-1)}, {QStringLiteral(">"), start},
                          {QStringLiteral("Today"), QDate::currentDate()}};
    for (const Step &step : steps) {
        QPushButton *b = dayButton(window, step.title);
        ASSERT_NE(b, nullptr) << step.title.toStdString();
        b->click();
        EXPECT_EQ(board.controller.displayedDate(), step.reached) << step.title.toStdString();
        EXPECT_EQ(window->displayedDate(), step.reached) << step.title.toStdString();
        ASSERT_FALSE(board.source->daysShown.isEmpty());
        EXPECT_EQ(board.source->daysShown.last(), step.reached) << step.title.toStdString();
    }
}

// A 12-hour time is drawn as its digits and the day-half symbol (the
// afternoon's raised, the morning's on the line); a 24-hour time has none.
TEST(SunslateWindow, ClockTimeAndDayHalf)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        QLocale locale;
        QTime time;
        const char *digits;
        QString half;
    };
    const Case cases[] = {{english, QTime(15, 7), "3:07", english.pmText()},
                          {english, QTime(9, 30), "9:30", english.amText()},
                          {german, QTime(15, 7), "15:07", QString()}};
    for (const Case &c : cases) {
        const auto [digits, half] = PHSunslateTimeView::timeParts(QDateTime(QDate(2026, 3, 12), c.time), c.locale);
        EXPECT_EQ(digits, QLatin1String(c.digits));
        EXPECT_EQ(half, c.half);
    }
    using Half = PHSunslateTimeView::HalfStyle;
    EXPECT_EQ(PHSunslateTimeView::halfStyle(true, 0).pixelSize, 11);
    EXPECT_EQ(PHSunslateTimeView::halfStyle(false, 0), (Half{12, 0}));
    EXPECT_GT(PHSunslateTimeView::halfStyle(true, 0).raise, 0);
    EXPECT_EQ(PHSunslateTimeView::halfStyle(false, 1), (Half{8, 0}));
    EXPECT_EQ(PHSunslateTimeView::halfStyle(true, 1).pixelSize, 8);
    EXPECT_GT(PHSunslateTimeView::halfStyle(true, 1).raise, 0);

    // Both clocks in the afternoon, as a person sees them.
    const QLocale before;
    QLocale::setDefault(english);
    for (const int size : {0, 1}) {
        const QImage image = renderedClock(size, Qt::black);
        ASSERT_TRUE(saveGalleryImage(size == 0 ? QStringLiteral("helper-sunslate-clock-large-pm")
                                               : QStringLiteral("helper-sunslate-clock-small-pm"),
                                     image));
    }
    QLocale::setDefault(before);
}

// The clock's digits stand over the toolkit's big-text shadow: black, one
// point to the left and three below the white text. The small clock's date
// below its time is drawn without any.
TEST(SunslateWindow, ClockDigitsStandOverTheBigTextShadow)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // "15:07", no day-half symbol
    struct Extent
    {
        int left = INT_MAX, bottom = -1;
        void take(int x, int y)
        {
            left = std::min(left, x);
            bottom = std::max(bottom, y);
        }
    };
    for (const int size : {0, 1}) {
        const QImage image = renderedClock(size, Qt::transparent);
        // The time's rows: the small clock's date (from y 36) is looked at apart.
        const int timeBottom = size == 0 ? image.height() : 36;
        Extent white, shadow;
        int shadowInDate = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const bool isWhite = qAlpha(pixel) > 200 && qGray(pixel) > 200;
                const bool isShadow = qAlpha(pixel) > 120 && qGray(pixel) < 50;
                if (y < timeBottom) {
                    if (isWhite)
                        white.take(x, y);
                    if (isShadow)
                        shadow.take(x, y);
                } else if (isShadow) {
                    ++shadowInDate;
                }
            }
        }
        ASSERT_GE(white.bottom, 0) << "size " << size;
        EXPECT_LT(shadow.left, white.left) << "size " << size << ": the shadow falls to the left";
        EXPECT_GE(shadow.bottom - white.bottom, 3) << "size " << size << ": the shadow falls below";
        EXPECT_EQ(shadowInDate, 0) << "the date has no shadow";
    }
    QLocale::setDefault(before);
}

// The clock's size as stored, the small clock while none is: the small one
// keeps the icon at the band's left with the title left-aligned under the
// date, the large one centres its time and a smaller grey title.
TEST(SunslateWindow, ClockSizeAsStoredSmallWhileNoneIs)
{
    struct Case
    {
        std::optional<int> stored;
        int size;
        Qt::Alignment titleAlignment;
        int titleX;
    };
    const Case cases[] = {{std::nullopt, 1, Qt::AlignLeft | Qt::AlignVCenter, 74 + 43},
                          {1, 1, Qt::AlignLeft | Qt::AlignVCenter, 74 + 43},
                          {0, 0, Qt::AlignCenter, 74 + 3}};
    for (const Case &c : cases) {
        Board board;
        if (c.stored)
            board.defaults.setInteger(*c.stored, QStringLiteral("3.2_SunslateClockSize"));
        else
            board.defaults.removeObjectForKey(QStringLiteral("3.2_SunslateClockSize"));
        board.controller.updateClock();
        PHSunslateWindow *window = board.controller.window();
        EXPECT_EQ(window->timeView()->controlSize(), c.size);
        EXPECT_EQ(window->titleLabel()->alignment(), c.titleAlignment);
        EXPECT_EQ(window->titleLabel()->geometry().x(), c.titleX);
        EXPECT_EQ(window->titleLabel()->geometry().bottom(), PHSunslateDrawing::topBandHeight - 1);
        if (c.size == 0)
            ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-sunslate-large-clock"), board.grab()));
    }
}

// A selected row reads black in the focused list of the active window and
// grey elsewhere, so that the row the keys act on stands out.
TEST(SunslateWindow, SelectedRowColoursFollowTheFocus)
{
    struct Case
    {
        bool selected;
        bool focused;
        QColor title;
        QColor subtitle;
    };
    // Not selected, the subtitle takes the list cell's own colour: white.
    const Case cases[] = {{false, true, Qt::white, Qt::white},
                          {false, false, Qt::white, Qt::white},
                          {true, true, Qt::black, QColor(85, 85, 85)},
                          {true, false, QColor(128, 128, 128), QColor(170, 170, 170)}};
    for (const Case &c : cases) {
        const PHSunslateDrawing::RowColors colors = PHSunslateDrawing::rowColors(c.selected, c.focused);
        EXPECT_EQ(colors.title, c.title) << c.selected << c.focused;
        EXPECT_EQ(colors.subtitle, c.subtitle) << c.selected << c.focused;
        EXPECT_EQ(colors.bars, c.title) << c.selected << c.focused;
    }
    // Drawn: a selected task's title in an unfocused list has no black in it.
    Row task;
    task.kind = RowKind::Task;
    task.text = QStringLiteral("Water the plants");
    task.priority = 2;
    for (const bool focused : {true, false}) {
        QImage image(PHSunslateWindow::contentWidth, otherRowHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 40, 40));
        QPainter painter(&image);
        PHSunslateDrawing::drawRow(painter, image.rect(), task, true, focused);
        painter.end();
        int darkest = 255;
        for (int x = 30; x < 120; ++x)
            for (int y = 4; y < 20; ++y)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        if (focused)
            EXPECT_LT(darkest, 40);
        else
            EXPECT_GT(darkest, 60);
    }
}

// A task row's five priority bars: as many in the bar colour as its
// priority (none at 0 or less, all five above 5), the rest dark grey.
TEST(SunslateDrawing, PriorityBarsShowThePriority)
{
    struct Case
    {
        int priority;
        int lit;
    };
    const QColor background(40, 40, 40);
    for (const Case c : {Case{3, 3}, Case{0, 0}, Case{-2, 0}, Case{5, 5}, Case{7, 5}}) {
        Row task;
        task.kind = RowKind::Task;
        task.priority = c.priority; // no title: the bars start right after the chip's strip
        QImage image(PHSunslateWindow::contentWidth, otherRowHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        PHSunslateDrawing::drawRow(painter, image.rect(), task, false);
        painter.end();
        const int firstBar = PHSunslateDrawing::firstBarX(QRect(15 + 6, 0, 0, 0), 0, 0) + 5;
        for (int i = 0; i < 5; ++i) {
            const QRgb bar = image.pixel(firstBar + 3 * i, 11);
            EXPECT_EQ(QColor(bar), i < c.lit ? QColor(Qt::white) : QColor(85, 85, 85))
                << "priority " << c.priority << ", bar " << i + 1;
        }
        EXPECT_EQ(QColor(image.pixel(firstBar + 3 * 4 + 2, 11)), background) << "five bars only";
    }
}

// A title longer than its room is cut at the tail, and the bars then start
// at the room's end (5 points after it), not after the cut text; a
// birthday's cake is drawn darker on a selected row.
TEST(SunslateDrawing, BarsAfterACutTitleAndTheSelectedBirthdayCake)
{
    const QColor background(40, 40, 40);
    const auto drawn = [&](const Row &row, bool selected) {
        QImage image(PHSunslateWindow::contentWidth, otherRowHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        PHSunslateDrawing::drawRow(painter, image.rect(), row, selected);
        return image;
    };
    Row task;
    task.kind = RowKind::Task;
    task.priority = 5;
    task.text = QStringLiteral("Write the long letter to the building's board about the broken lift again, and again");
    const QImage image = drawn(task, false);
    const int textX = 15 + 6;
    const int room = PHSunslateWindow::contentWidth - PHSunslateDrawing::checkColumnWidth - textX - 30;
    const int firstBar = textX + 10 + room;
    EXPECT_EQ(QColor(image.pixel(firstBar, 11)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(firstBar + 3 * 4, 11)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(firstBar - 1, 11)), background) << "the bars start at the room's end";

    Row birthday;
    birthday.kind = RowKind::Birthday;
    const QPoint cake(textX + 10 + 6, 11); // inside the cake of a row with no title
    const QColor plain = drawn(birthday, false).pixelColor(cake);
    const QColor selected = drawn(birthday, true).pixelColor(cake);
    EXPECT_GT(plain.lightness(), selected.lightness() + 40) << plain.name().toStdString() << " " << selected.name().toStdString();
}

// A row ends in two opaque grey lines, whatever lies under it: 0.255 white
// at its bottom, 0.114 above.
TEST(SunslateDrawing, RowSeparatorsAreOpaqueGreys)
{
    for (const QColor under : {QColor(Qt::black), QColor(40, 40, 40), QColor(Qt::white)}) {
        Row birthday;
        birthday.kind = RowKind::Birthday;
        QImage image(PHSunslateWindow::contentWidth, otherRowHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(under);
        QPainter painter(&image);
        PHSunslateDrawing::drawRow(painter, image.rect(), birthday, false);
        painter.end();
        for (const int x : {0, 140, PHSunslateWindow::contentWidth - 1}) {
            EXPECT_EQ(image.pixel(x, otherRowHeight - 1), QColor::fromRgbF(0.255, 0.255, 0.255).rgb()) << x;
            EXPECT_EQ(image.pixel(x, otherRowHeight - 2), QColor::fromRgbF(0.114, 0.114, 0.114).rgb()) << x;
        }
    }
}

// With the helper's UI debugging on, the band's three date areas are framed
// in red, blue and yellow, and the small clock's two areas in red.
TEST(SunslateDrawing, UIDebuggingFramesTheTextAreas)
{
    for (const bool debugging : {false, true}) {
        PHSetUIDebugEnabled(debugging);
        QImage band(PHSunslateWindow::contentWidth, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&band);
        PHSunslateDrawing::drawBackground(painter, band.rect(), true, QDate(2026, 3, 12));
        painter.end();
        const struct
        {
            QPoint at;
            QColor frame;
        } edges[] = {{{3, 9}, Qt::red}, {{3, 61}, Qt::blue}, {{3, 30}, Qt::yellow}};
        for (const auto &edge : edges)
            EXPECT_EQ(QColor(band.pixel(edge.at)) == edge.frame, debugging) << edge.at.y() << " debugging " << debugging;

        PHSunslateTimeView clock;
        clock.resize(210, 58);
        clock.setControlSize(1);
        clock.setShownTime(QDateTime(QDate(2026, 3, 12), QTime(15, 7)));
        const QImage small = clock.grab().toImage();
        EXPECT_EQ(QColor(small.pixel(44, 20)) == QColor(Qt::red), debugging) << "debugging " << debugging;
        EXPECT_EQ(QColor(small.pixel(44, 46)) == QColor(Qt::red), debugging) << "debugging " << debugging;
    }
    PHSetUIDebugEnabled(false);
}

// A disabled box looks the same ticked or not; an enabled one shows its tick.
TEST(SunslateDrawing, DisabledBoxShowsNoTick)
{
    const auto box = [](bool on, bool enabled) {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 40, 40));
        QPainter painter(&image);
        PHSunslateDrawing::drawCheck(painter, QRect(3, 3, 14, 14), on, enabled);
        return image;
    };
    EXPECT_EQ(box(true, false), box(false, false));
    EXPECT_NE(box(true, true), box(false, true));
}

// The body's gradient spans the area it fills: 50 grey at its top, 37 at
// its bottom, under the black band (empty without the date), and over the
// whole view in the preferences form.
TEST(SunslateDrawing, BackgroundGradientSpansTheBody)
{
    struct Case
    {
        bool preferences;
        int topOfGradient;
    };
    for (const Case c : {Case{false, PHSunslateDrawing::topBandHeight + 1}, Case{true, 0}}) {
        QImage image(PHSunslateWindow::contentWidth, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        PHSunslateDrawing::drawBackground(painter, image.rect(), false, QDate(2026, 3, 12), c.preferences);
        painter.end();
        EXPECT_NEAR(qGray(image.pixel(100, c.topOfGradient)), 50, 1) << c.preferences;
        EXPECT_NEAR(qGray(image.pixel(100, 299)), 37, 1) << c.preferences;
        if (c.preferences)
            continue;
        for (int y = 0; y < PHSunslateDrawing::topBandHeight; ++y)
            for (const int x : {3, 40, 76, 200})
                ASSERT_EQ(QColor(image.pixel(x, y)), QColor(Qt::black)) << "an empty band, at " << x << "," << y;
    }
}

// A title is drawn on one line: each line break of any kind, a CR LF pair
// included, is one space; an event's and a task's alike.
TEST(SunslateDrawing, TitleLineBreaksAreSpaces)
{
    const auto drawn = [](const QString &text, RowKind kind) {
        Row row;
        row.kind = kind;
        row.height = kind == RowKind::Event ? eventRowHeight : otherRowHeight;
        row.text = text;
        QImage image(PHSunslateWindow::contentWidth, row.height, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 40, 40));
        QPainter painter(&image);
        PHSunslateDrawing::drawRow(painter, image.rect(), row, false);
        return image;
    };
    for (const RowKind kind : {RowKind::Event, RowKind::Task}) {
        const QImage spaced = drawn(QStringLiteral("Buy milk and bread"), kind);
        for (const QString &broken : {QStringLiteral("Buy milk\nand bread"), QStringLiteral("Buy milk\r\nand bread"),
                                      QStringLiteral("Buy milk\rand bread"), QStringLiteral("Buy milk\u2028and bread")})
            EXPECT_EQ(drawn(broken, kind), spaced) << broken.toStdString();
    }
}

// The category chip stands in the middle of its row, an odd point above it.
TEST(SunslateDrawing, ChipCentredInItsRow)
{
    const QColor background(40, 40, 40);
    for (const auto &[height, kind] : {std::pair{eventRowHeight, RowKind::Event}, std::pair{otherRowHeight, RowKind::Task}}) {
        Row row;
        row.kind = kind;
        row.height = height;
        row.categoryColor = QColor(255, 0, 0);
        QImage image(PHSunslateWindow::contentWidth, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        PHSunslateDrawing::drawRow(painter, image.rect(), row, false);
        painter.end();
        // The chip's middle column, above the two separator lines.
        int first = -1;
        int last = -1;
        for (int y = 0; y < height - 2; ++y) {
            if (QColor(image.pixel(5 + 7, y)) != background) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        ASSERT_GE(first, 0) << height;
        const int above = first;
        const int below = height - 1 - last;
        EXPECT_EQ(above - below, (height - 11) % 2) << "row of " << height;
    }
}

// The drawer's calendar lays its weeks out as Pelmora's Dates preferences
// do (ISO numbers start the weeks on Monday), and opens small, with its
// period bar, in day mode.
TEST(SunslateWindow, DrawerWeeksFollowPelmorasDatesPreferences)
{
    struct Case
    {
        std::optional<int> firstDay;
        std::optional<int> weekNumberMode;
        qint64 weekStart;
        bool iso;
    };
    const Case cases[] = {{std::nullopt, std::nullopt, 0, false}, {1, 0, 1, false}, {6, 0, 6, false}, {0, 1, 1, true}};
    for (const Case &c : cases) {
        QTemporaryDir folder;
        platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora.Helper"), folder.path());
        if (c.firstDay)
            defaults.setInteger(*c.firstDay, QStringLiteral("3_FirstDay"));
        if (c.weekNumberMode)
            defaults.setInteger(*c.weekNumberMode, QStringLiteral("3_WeekNumberMode"));
        PHSunslateController controller(defaults);
        const WTKEnhancedCalendarView *calendar = controller.window()->calendar();
        EXPECT_EQ(calendar->weekStartsOn(), c.weekStart) << c.firstDay.value_or(-1);
        EXPECT_EQ(calendar->useISOWeekNumber(), c.iso) << c.weekNumberMode.value_or(-1);
        EXPECT_EQ(calendar->activateMode(), kWTKEnhancedCalendarDayMode);
        EXPECT_EQ(calendar->controlSize(), 1);
        EXPECT_TRUE(calendar->showsNavigationBar());
    }
}

// The drawer calendar's mode sets the period listed: the day, its week, or
// the month's grid rows (with the days of the weeks around it). All mode
// lists no period: the list and the header stay as they were.
TEST(SunslateWindow, DrawerCalendarModeSetsThePeriodListed)
{
    Board board;
    Record market;
    market.uniqueId = market.summary = QStringLiteral("Market");
    market.dtstart = QDateTime(QDate(2026, 3, 14), QTime(8, 0));
    market.dtend = market.dtstart.addSecs(3600);
    Record fair = market;
    fair.uniqueId = fair.summary = QStringLiteral("Book fair");
    fair.dtstart = QDateTime(QDate(2026, 4, 3), QTime(10, 0));
    fair.dtend = fair.dtstart.addSecs(3600);
    board.source->eventList << market << fair;
    PHSunslateWindow *window = board.controller.window();
    WTKEnhancedCalendarView *calendar = window->calendar();
    const auto listed = [&] {
        QStringList texts;
        for (const PHSunslateDayList::Row &row : window->listView()->rows())
            if (row.kind == PHSunslateDayList::RowKind::Event)
                texts << row.text;
        return texts;
    };
    struct Case
    {
        QString mode;
        QDate date;
        QDate first, last;
        bool market, fair;
    };
    // March 2026 begins on a Sunday (weeks from Sunday): its grid ends on
    // the Saturday after the 31st.
    const Case cases[] = {{kWTKEnhancedCalendarDayMode, QDate(2026, 3, 13), QDate(2026, 3, 13), QDate(2026, 3, 13), false, false},
                          {kWTKEnhancedCalendarWeekMode, QDate(2026, 3, 12), QDate(2026, 3, 8), QDate(2026, 3, 14), true, false},
                          {kWTKEnhancedCalendarMonthMode, QDate(2026, 3, 20), QDate(2026, 3, 1), QDate(2026, 4, 4), true, true}};
    for (const Case &c : cases) {
        calendar->setActivateMode(c.mode);
        board.controller.setDisplayedDate(c.date);
        const QString what = c.mode + QLatin1Char(' ') + c.date.toString(Qt::ISODate);
        EXPECT_EQ(board.controller.displayedDate(), c.date) << what.toStdString();
        EXPECT_EQ(window->displayedDate(), c.date) << what.toStdString();
        const PHSunslateDayList::Period period = board.controller.displayedPeriod();
        EXPECT_EQ(period.left, QDateTime(c.first, QTime(0, 0))) << what.toStdString();
        EXPECT_EQ(period.right, QDateTime(c.last, QTime(23, 59, 59))) << what.toStdString();
        EXPECT_EQ(listed().contains(QStringLiteral("Market")), c.market) << what.toStdString();
        EXPECT_EQ(listed().contains(QStringLiteral("Book fair")), c.fair) << what.toStdString();
    }
    const QStringList before = listed();
    calendar->setActivateMode(kWTKEnhancedCalendarAllMode);
    board.controller.setDisplayedDate(QDate(2026, 5, 2));
    EXPECT_EQ(board.controller.displayedDate(), QDate(2026, 3, 20));
    EXPECT_EQ(window->displayedDate(), QDate(2026, 3, 20));
    EXPECT_EQ(listed(), before);
    calendar->setActivateMode(kWTKEnhancedCalendarWeekMode);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-sunslate-drawer-calendar"), calendar->grab().toImage()));
}

// The first day shown sizes the board to its list; by hand it keeps its
// width and goes from 169 to 500 high, and that height stays through other
// days, the no-data form and the preferences.
TEST(SunslateWindow, ResizedByHandWithinItsLimitsAndKeptAcrossForms)
{
    Board board;
    PHSunslateWindow *window = board.controller.window();
    window->show();
    const int fitted = PHSunslateWindow::boardHeight(3 * 37 + 3 * 26);
    EXPECT_EQ(board.grab().height(), fitted);
    struct Case
    {
        int asked;
        int got;
    };
    for (const Case c : {Case{300, 300}, Case{1000, 500}, Case{50, 169}, Case{260, 260}}) {
        window->resize(700, c.asked);
        QCoreApplication::processEvents();
        const QImage image = board.grab();
        EXPECT_EQ(image.size(), QSize(PHSunslateWindow::contentWidth, c.got)) << "asked " << c.asked;
    }
    board.controller.setDisplayedDate(QDate(2026, 3, 13));
    EXPECT_EQ(board.grab().height(), 260) << "another day keeps the height";
    // Shown, the window moves to each form's height rather than jumping
    // there; leaving the preferences, the day's tab comes first and its
    // height a moment later. A change under way ends where the last asked.
    board.controller.setDataSource(nullptr);
    EXPECT_TRUE(window->isChangingHeight());
    EXPECT_GT(board.grab().height(), PHSunslateWindow::noDataHeight) << "jumped to the no-data form";
    EXPECT_EVENTUALLY_EQ(board.grab().height(), PHSunslateWindow::noDataHeight);
    board.controller.setDataSource(std::make_unique<FixtureSource>(QDate(2026, 3, 12)));
    EXPECT_LT(board.grab().height(), 260) << "jumped to the data form";
    EXPECT_EVENTUALLY_EQ(board.grab().height(), 260);
    EXPECT_FALSE(window->isChangingHeight());
    window->setPreferencesShown(true);
    window->setPreferencesShown(false);
    window->setPreferencesShown(true);
    EXPECT_EVENTUALLY_EQ(board.grab().height(), PHSunslateWindow::preferencesHeight);
    window->setPreferencesShown(false);
    EXPECT_TRUE(window->listView()->isVisible());
    EXPECT_EQ(board.grab().height(), PHSunslateWindow::preferencesHeight) << "the height went with the tab";
    EXPECT_EVENTUALLY_EQ(board.grab().height(), 260);
    // The stores going while the height is still the tab's: the day keeps its own.
    window->setPreferencesShown(true);
    EXPECT_EVENTUALLY_EQ(board.grab().height(), PHSunslateWindow::preferencesHeight);
    window->setPreferencesShown(false);
    board.controller.setDataSource(nullptr);
    EXPECT_EVENTUALLY_EQ(board.grab().height(), PHSunslateWindow::noDataHeight);
    board.controller.setDataSource(std::make_unique<FixtureSource>(QDate(2026, 3, 12)));
    EXPECT_EVENTUALLY_EQ(board.grab().height(), 260);

    // Hidden, it changes at once.
    window->hide();
    board.controller.setDataSource(nullptr);
    EXPECT_FALSE(window->isChangingHeight());
    EXPECT_EQ(board.grab().height(), PHSunslateWindow::noDataHeight);
    board.controller.setDataSource(std::make_unique<FixtureSource>(QDate(2026, 3, 12)));
    EXPECT_EQ(board.grab().height(), 260);

    // A long day first opens no taller than a hand may make it, and stays so.
    Board longDay(false);
    auto data = std::make_unique<FixtureSource>(QDate(2026, 3, 12));
    for (int i = 0; i < 18; ++i) {
        Record task = data->taskList.first();
        task.uniqueId = QStringLiteral("task-%1").arg(i);
        data->taskList.append(task);
    }
    longDay.controller.setDataSource(std::move(data));
    longDay.controller.window()->show();
    EXPECT_EQ(longDay.grab().height(), PHSunslateWindow::handMaximumHeight);
    longDay.controller.window()->resize(700, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(longDay.grab().height(), PHSunslateWindow::handMaximumHeight);
}

// The preferences toggle shows the preferences in the board's place, the
// keys idle meanwhile; leaving the tab stores what it shows, while closing
// the window in it, or the stores going, each end it as the toggle would
// not: the first keeps the keys as they were, the second stores.
TEST(SunslateWindow, PreferencesTabTakesTheDaysPlace)
{
    namespace hk = platform::hotkeys;
    using Action = PHHotKeyCenter::Action;
    Board board;
    PHHotKeyCenter keys(board.defaults);
    keys.registerAll();
    auto owned = std::make_unique<PHSunslatePreferences>(keys, board.defaults);
    PHSunslatePreferences *preferences = owned.get();
    board.controller.setPreferences(std::move(owned));
    PHSunslateWindow *window = board.controller.window();
    window->show();
    const int dayHeight = board.grab().height();
    QAbstractButton *toggle = window->preferencesToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Sunslate Preferences"));

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(window->isShowingPreferences());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sunslate - Preferences"));
    EXPECT_FALSE(window->listView()->isVisible());
    EXPECT_TRUE(preferences->isVisible());
    EXPECT_EVENTUALLY(!window->isChangingHeight());
    const QImage tab = board.grab();
    // The tab's own background, the plain gradient, under its rows: no
    // trace of the day's black band or of its list.
    for (const QPoint at : {QPoint(2, 74), QPoint(2, 250), QPoint(150, 395)}) {
        const QRgb under = tab.pixel(at);
        EXPECT_TRUE(qGray(under) >= 30 && qGray(under) <= 60 && qRed(under) == qBlue(under))
            << at.x() << "," << at.y() << ": " << std::hex << under;
    }
    // A combination set reads dark, a cleared one grey (in the field's text).
    const auto darkestInField = [&](Action action) {
        const PHKeyComboField *field = preferences->comboField(action);
        const QRect text = field->findChild<QLabel *>()->geometry().translated(field->mapTo(window->centralWidget(), QPoint()));
        int darkest = 255;
        for (int x = text.left(); x <= text.right(); ++x)
            for (int y = text.top(); y <= text.bottom(); ++y)
                darkest = std::min(darkest, qGray(tab.pixel(x, y)));
        return darkest;
    };
    EXPECT_LT(darkestInField(Action::Sunslate), 60);
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-sunslate-preferences"), tab));
    EXPECT_EQ(tab.size(), QSize(PHSunslateWindow::contentWidth, PHSunslateWindow::preferencesHeight));
    // By hand the tab too keeps the width and a height of 169 to 500.
    for (const auto &[asked, got] : {std::pair{1000, 500}, std::pair{50, 169}, std::pair{PHSunslateWindow::preferencesHeight,
                                                                                         PHSunslateWindow::preferencesHeight}}) {
        window->resize(700, asked);
        QCoreApplication::processEvents();
        EXPECT_EQ(board.grab().size(), QSize(PHSunslateWindow::contentWidth, got)) << "asked " << asked;
    }
    EXPECT_FALSE(keys.press(Action::Sunslate)) << "a key answered while its combination can be typed";

    // Typed and unticked, then left by the toggle: stored, the keys armed
    // with what was typed, the list without completed tasks.
    QTest::keyClick(preferences->comboField(Action::Sunslate), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    preferences->completedCheck()->setState(WTKOffState);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(window->isShowingPreferences());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Day Board"));
    EXPECT_TRUE(window->listView()->isVisible());
    EXPECT_EVENTUALLY_EQ(board.grab().height(), dayHeight);
    EXPECT_FALSE(board.defaults.boolForKey(QStringLiteral("3.2_FetchCompleted")));
    EXPECT_EQ(keys.combo(Action::Sunslate), (hk::KeyCombo{2, hk::Command | hk::Shift}));
    EXPECT_TRUE(keys.press(Action::Sunslate));

    // Closed in the tab: the keys as they were, nothing stored; shown again,
    // the board shows the day.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::keyClick(preferences->comboField(Action::Sunslate), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    preferences->completedCheck()->setState(WTKOnState);
    window->close();
    EXPECT_FALSE(window->isShowingPreferences());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Day Board"));
    EXPECT_EQ(keys.combo(Action::Sunslate), (hk::KeyCombo{2, hk::Command | hk::Shift}));
    EXPECT_TRUE(keys.press(Action::Sunslate));
    EXPECT_FALSE(board.defaults.boolForKey(QStringLiteral("3.2_FetchCompleted")));

    // The stores go while the tab is shown: it is left and what it shows stored.
    board.controller.openPreferences();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isShowingPreferences());
    preferences->completedCheck()->setState(WTKOnState);
    board.controller.setDataSource(nullptr);
    EXPECT_FALSE(window->isShowingPreferences());
    EXPECT_TRUE(board.defaults.boolForKey(QStringLiteral("3.2_FetchCompleted")));
    EXPECT_TRUE(keys.press(Action::Sunslate));
    EXPECT_EVENTUALLY_EQ(board.grab().height(), PHSunslateWindow::noDataHeight);
    EXPECT_FALSE(toggle->isEnabled()) << "no preferences without the stores";
}

TEST(QuickEntryPanel, RendersAndTurnsOver)
{
    PHQuickEntryPanel panel;
    panel.titleField()->setText(QStringLiteral("Book the train"));
    panel.show();
    const QImage face = panel.grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-quick-entry"), face));
    EXPECT_EQ(qAlpha(face.pixel(2, 2)), 0) << "the corners outside the card are clear";
    const QRgb card = face.pixel(face.width() / 2, 40);
    EXPECT_GT(qGray(card), 170);

    // A quarter through the turn the card is narrower: its old left edge is clear.
    const QImage front = face.copy(20, 32, face.width() - 40, face.height() - 64);
    panel.flipView()->resize(face.size());
    panel.flipView()->showFrame(front, front, true, 0.25);
    const QImage turning = panel.flipView()->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-quick-entry-turn"), turning));
    EXPECT_EQ(qAlpha(turning.pixel(24, turning.height() / 2)), 0);
    EXPECT_GT(qAlpha(turning.pixel(turning.width() / 2, turning.height() / 2)), 200);
}

TEST(QuickEntryPanel, FlipGeometry)
{
    const QSizeF size(460, 254);
    const QPolygonF flat = PHQuickEntryView::cardQuad(size, 0, 1);
    EXPECT_NEAR(flat[0].x(), 20, 1e-6);
    EXPECT_NEAR(flat[0].y(), 32, 1e-6);
    EXPECT_NEAR(flat[2].x(), 440, 1e-6);
    EXPECT_NEAR(flat[2].y(), 222, 1e-6);
    // Half-way the card is edge-on; past it the far face shows, mirrored back to full at the end.
    const QPolygonF edge = PHQuickEntryView::cardQuad(size, 0.5, 1);
    EXPECT_NEAR(edge[0].x(), edge[1].x(), 1e-6);
    const QPolygonF done = PHQuickEntryView::cardQuad(size, 1, 1);
    EXPECT_NEAR(done[0].x(), 20, 1e-6);
    EXPECT_NEAR(done[1].x(), 440, 1e-6);
    // Turning forward takes the right edge away (shorter) and brings the left one nearer.
    const QPolygonF quarter = PHQuickEntryView::cardQuad(size, 0.25, 1);
    EXPECT_LT(quarter[2].y() - quarter[1].y(), quarter[3].y() - quarter[0].y());
    const QPolygonF back = PHQuickEntryView::cardQuad(size, 0.25, -1);
    EXPECT_GT(back[2].y() - back[1].y(), back[3].y() - back[0].y());
}

// The turn lasts 0.65 seconds unless five frames as slow as the second one
// timed would not fit in what the two timed frames leave of it; it starts
// where those two frames leave it.
TEST(QuickEntryPanel, TurnLengthFollowsTheTimedFrames)
{
    struct Case
    {
        qreal total, second, duration;
    };
    const Case cases[] = {
        {0, 0, 0.65},        // instant drawing: the shortest turn
        {0.01, 0.005, 0.65}, // a fast machine
        {0.15, 0.1, 0.65},   // five frames fill exactly what is left: still the shortest
        {0.2, 0.1, 0.7},     // a slow machine: five more frames after the two
        {0.1, 0.2, 1.1},
    };
    for (const Case &c : cases) {
        const PHQuickEntryView::TurnTiming timing = PHQuickEntryView::turnTiming(c.total, c.second);
        EXPECT_NEAR(timing.duration, c.duration, 1e-9) << c.total << " " << c.second;
        EXPECT_NEAR(timing.startProgress, c.total / c.duration, 1e-9) << c.total << " " << c.second;
    }
}

// The category is typed or chosen: a typed beginning completes, whatever its
// case, to the first category in list order that it begins; a text that
// names no category cannot be left, by Tab or by a click elsewhere.
TEST(QuickEntryPanel, TypedCategoryCompletesAndOnlyACategoryStays)
{
    PHQuickEntryPanel panel;
    panel.setCategories({{QStringLiteral("0"), QStringLiteral("None"), QColor()},
                         {QStringLiteral("11"), QStringLiteral("Errands"), QColor(200, 40, 40)},
                         {QStringLiteral("12"), QStringLiteral("Erasmus"), QColor(40, 200, 40)},
                         {QStringLiteral("13"), QStringLiteral("Work"), QColor(40, 40, 200)}});
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel)) << "typing completes in the window that has the keys";
    QComboBox *box = panel.categoryBox();
    ASSERT_TRUE(box->isEditable());
    QLineEdit *typed = box->lineEdit();
    struct Case
    {
        const char *keys;
        const char *completed;
        const char *id;
    };
    const Case cases[] = {{"er", "Errands", "11"}, {"ERAS", "Erasmus", "12"}, {"w", "Work", "13"}};
    for (const Case &c : cases) {
        typed->setFocus();
        typed->selectAll();
        QTest::keyClicks(typed, QLatin1String(c.keys));
        EXPECT_EQ(typed->text().compare(QLatin1String(c.completed), Qt::CaseInsensitive), 0)
            << c.keys << " gave " << typed->text().toStdString();
        EXPECT_EQ(box->itemData(box->currentIndex()).toString(), QLatin1String(c.id))
            << c.keys << ": the completed category's picture is in the box before it is left";
        QTest::keyClick(typed, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(box->currentText(), QLatin1String(c.completed)) << "the category's own text once left";
        EXPECT_EQ(panel.entry().primaryCategoryId, QLatin1String(c.id)) << c.keys;
    }
    // A name of no category keeps the keys in the box.
    typed->setFocus();
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("Zoo"));
    QTest::keyClick(typed, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(typed->hasFocus()) << "Tab does not leave a text that names no category";
    EXPECT_EQ(typed->text(), QStringLiteral("Zoo"));
    panel.titleField()->setFocus(Qt::MouseFocusReason);
    EXPECT_EVENTUALLY(typed->hasFocus());
    EXPECT_EQ(panel.entry().primaryCategoryId, QStringLiteral("13")) << "the category chosen before still stands";
    // Corrected, it is left.
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("errands"));
    QTest::keyClick(typed, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_FALSE(typed->hasFocus());
    EXPECT_EQ(box->currentText(), QStringLiteral("Errands"));
}

// Only the panel less a 10-point border takes a drag.
TEST(QuickEntryPanel, ADragTakesThePanelInsideItsBorder)
{
    const QSize size(460, 254);
    const struct
    {
        QPoint at;
        bool takes;
    } cases[] = {{{5, 100}, false}, {{100, 5}, false}, {{455, 100}, false}, {{100, 249}, false},
                 {{10, 10}, true},  {{230, 127}, true}, {{449, 243}, true}};
    for (const auto &c : cases)
        EXPECT_EQ(PHQuickEntryPanel::takesDragAt(size, c.at), c.takes) << c.at.x() << "," << c.at.y();
}



TEST(QuickEntryPanel, OkFollowsTheTitleAndTheFollowUpKey)
{
    PHQuickEntryPanel panel;
    EXPECT_FALSE(panel.okButton()->isEnabled());
    panel.titleField()->setText(QStringLiteral("x"));
    EXPECT_TRUE(panel.okButton()->isEnabled());
    panel.titleField()->clear();
    EXPECT_FALSE(panel.okButton()->isEnabled());
    struct Case
    {
        int tag;
        Qt::KeyboardModifiers held;
        bool followUp;
    };
    const Case cases[] = {{0, Qt::ControlModifier, true}, {0, Qt::AltModifier, false}, {1, Qt::AltModifier, true},
                          {2, Qt::MetaModifier, true},   {2, Qt::ControlModifier, false}, {2, {}, false}};
    for (const Case &c : cases) {
        panel.setFollowUpTag(c.tag);
        panel.setHeldModifiers(c.held);
        EXPECT_EQ(panel.isFollowUpHeld(), c.followUp) << c.tag;
        EXPECT_EQ(panel.okButton()->text(), c.followUp ? QStringLiteral("Follow Up") : QStringLiteral("OK"));
    }
}
