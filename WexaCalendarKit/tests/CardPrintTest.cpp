#include "CalendarViewsFixture.h"
#include "PrintTestHelpers.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/RenderedPdfPages.h"
#include "platform/ui/Alert.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKStrings.h"
#include "WBRKSubscribeInfo.h"
#include "WBRKTodo.h"
#include "WCLKCardsEventPrintController.h"
#include "WCLKCardsTaskPrintController.h"
#include "WCLKCategoryController.h"
#include "WCLKEventFlagImages.h"
#include "WCLKEventPrintController.h"
#include "WCLKPrintCanvasTitleLines.h"
#include "WCLKTaskPrintController.h"
#include "WEKPrintCanvasImageLine.h"
#include "WEKPrintCanvasTextLine.h"
#include "WEKTextLayout.h"
#include "WFKDateFormatter.h"
#include "WTKCheckButtonCell.h"

#include <QCheckBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class Categories : public WCLKCategoryController
{
public:
    QColor colorForCategoryId(const QString &id) const override
    {
        return id == "work" ? QColor(200, 0, 0) : id == "home" ? QColor(0, 0, 200) : QColor();
    }
    QString nameForCategoryId(const QString &id) const override
    {
        return id == "work" ? QStringLiteral("Work") : id == "home" ? QStringLiteral("Home") : QString();
    }
    QString noneCategoryName() const override { return QStringLiteral("No Category"); }
    QColor noneCategoryColor() const override { return QColor(90, 90, 90); }
};

// The texts of a body, its columns joined by "|" ("[x]"/"[ ]" for images).
QString textOf(const WEKPrintCanvasBodyPtr &body)
{
    QStringList columns;
    for (const WEKPrintCanvasColumnPtr &column : body->columnsArray()) {
        QStringList lines;
        for (const WEKPrintCanvasLinePtr &line : column->canvasLines()) {
            if (auto text = std::dynamic_pointer_cast<WEKPrintCanvasTextLine>(line))
                lines.append(text->displayString().trimmed());
            else if (std::dynamic_pointer_cast<WEKPrintCanvasImageLine>(line))
                lines.append(QStringLiteral("[image]"));
        }
        columns.append(lines.join(QLatin1Char('/')));
    }
    return columns.join(QLatin1Char('|'));
}

// The non-blank bodies' texts.
QStringList textsOf(const QList<WEKPrintCanvasBodyPtr> &bodies)
{
    QStringList texts;
    for (const WEKPrintCanvasBodyPtr &body : bodies) {
        const QString text = textOf(body);
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

// Dates as the shared formatters write them in the default time zone; a
// day is written from its noon.
QString shortDateAndTime(const QDateTime &when)
{
    return WFKDateFormatter::shortTimeAndShortDateFormatter()->stringFromDate(when);
}
QString shortDay(const QDate &day)
{
    return WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(
        QDateTime(day, QTime(12, 0), WFKCalendar::defaultTimeZone()));
}
QString longDay(const QDate &day)
{
    return WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(
        QDateTime(day, QTime(12, 0), WFKCalendar::defaultTimeZone()));
}

const WEKPrintCanvasTextLine *firstLine(const WEKPrintCanvasBodyPtr &body)
{
    return dynamic_cast<const WEKPrintCanvasTextLine *>(body->columnsArray().first()->canvasLines().first().get());
}

} // namespace

class CardPrintTest : public CalendarViewsFixture
{
public:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        events.setCategoryController(&categories);
        tasks.setCategoryController(&categories);
    }
    WBRKTodo *task(const QString &summary, std::optional<QDate> due, int stars = 0)
    {
        auto *context = manager->managedObjectContext();
        auto *todo = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(todo, manager->primaryStore());
        todo->setSummary(summary);
        if (due)
            todo->setDue(paris(*due, 17));
        if (stars > 0)
            todo->setPriority(stars);
        return todo;
    }
    WBRKAttendee *attendee(WBRKCalendarElement *event, const QString &name, const QString &email, int role)
    {
        auto *person = manager->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        person->setCn(name);
        person->setEmail(email);
        person->setRole(role);
        person->setPartStatus(20020);
        event->addAttendeesObject(person);
        return person;
    }
    Categories categories;
    WCLKCardsEventPrintController events;
    WCLKCardsTaskPrintController tasks;
};

// The print windows name how many records they print, one in the singular.
TEST_F(CardPrintTest, PrintWindowsCountTheirRecords)
{
    const auto countOf = [](const WCLKPrintWindowController &window) {
        const auto *label = window.window()->findChild<QLabel *>(QStringLiteral("numberOfTextField"));
        return label ? label->text() : QStringLiteral("(none)");
    };
    QList<WBRKEvent *> meetings;
    QList<WBRKTodo *> todos;
    for (int i = 0; i < 3; ++i) {
        meetings << timed(QStringLiteral("Meeting %1").arg(i), paris(QDate(2025, 3, 3 + i), 9),
                          paris(QDate(2025, 3, 3 + i), 10));
        todos << task(QStringLiteral("Task %1").arg(i), std::nullopt);
    }
    struct Case {
        int records;
        const char *events;
        const char *tasks;
    };
    for (const Case &c : {Case{0, "0 Events", "0 Tasks"}, Case{1, "1 Event", "1 Task"}, Case{3, "3 Events", "3 Tasks"}}) {
        SCOPED_TRACE(c.records);
        EXPECT_EQ(countOf(WCLKEventPrintController(meetings.mid(0, c.records))), QLatin1String(c.events));
        EXPECT_EQ(countOf(WCLKTaskPrintController(todos.mid(0, c.records))), QLatin1String(c.tasks));
    }
}

TEST_F(CardPrintTest, CardOrderWithAndWithoutGrouping)
{
    WBRKEvent *lunch = timed("Lunch", paris(QDate(2025, 5, 6), 12), paris(QDate(2025, 5, 6), 13));
    WBRKEvent *early = timed("Early", paris(QDate(2025, 5, 5), 8), paris(QDate(2025, 5, 5), 9));
    WBRKEvent *fair = allDay("Fair", QDate(2025, 5, 6), QDate(2025, 5, 6));
    WBRKEvent *walk = timed("Walk", paris(QDate(2025, 5, 6), 18), paris(QDate(2025, 5, 6), 19));
    events.setEvents({lunch, early, fair, walk});
    events.clear();
    events.setTicked(kWBRKSummaryProperty, true);

    // Off: all-day first, then the owner's order; one spacer before each later card.
    EXPECT_EQ(textsOf(events.canvasBodies(500)), (QStringList{"Fair", "Lunch", "Early", "Walk"}));
    const QList<WEKPrintCanvasBodyPtr> plain = events.canvasBodies(500);
    events.displayLineButton()->click();
    const QList<WEKPrintCanvasBodyPtr> lined = events.canvasBodies(500);
    EXPECT_EQ(lined.size(), plain.size() + 3) << "a rule before each card after the first";

    // On: by start, date headings where the day changes.
    events.displayGroupButton()->click();
    const auto day = [](int d) { return longDay(QDate(2025, 5, d)); };
    EXPECT_EQ(textsOf(events.canvasBodies(500)),
              (QStringList{day(5), "Early", "", day(6), "Fair", "", "Lunch", "", "Walk"}).filter(QRegularExpression(".+")));

    // Without "summary" every card reads "No Event Title".
    events.setTicked(kWBRKSummaryProperty, false);
    EXPECT_TRUE(textsOf(events.canvasBodies(500)).contains("No Event Title"));
}

TEST_F(CardPrintTest, RowsOfAnEventCard)
{
    WBRKEvent *meeting = timed("Review", paris(QDate(2025, 5, 6), 10), paris(QDate(2025, 5, 6), 11));
    meeting->setPrimaryCategoryId(QStringLiteral("home"));
    meeting->setCategoryIds({QStringLiteral("work"), QStringLiteral("home")});
    meeting->setLocation(QStringLiteral("Room 4"));
    meeting->setNote(QStringLiteral("Bring the slides"));
    attendee(meeting, QString(), QString(), WBRKRoleOptional);
    attendee(meeting, QStringLiteral("Ann"), QStringLiteral("ann@example.org"), WBRKRoleChair);
    attendee(meeting, QString(), QStringLiteral("bob@example.org"), WBRKRoleRequired);
    events.setEvents({meeting});
    events.selectAll();
    events.setTicked(kWBRKStatusProperty, false);
    events.setTicked(kWBRKTypeProperty, false);
    events.setTicked(QStringLiteral("Schedule"), false);
    events.setTicked(kWBRKURLProperty, false);

    const QList<WEKPrintCanvasBodyPtr> bodies = events.canvasBodies(500);
    const QStringList texts = textsOf(bodies);
    const QString status = WBRKLocalizedPropertyOrLabel(20020);
    // Rows are labelled with the fields' titles, not the events' keys.
    const auto row = [](const char *label, const QString &value) { return QString::fromUtf8(label) + "||" + value; };
    const QStringList expected{
        "Review",
        row("Start Date", shortDateAndTime(paris(QDate(2025, 5, 6), 10))),
        row("End Date", shortDateAndTime(paris(QDate(2025, 5, 6), 11))),
        row("All Day", "[image]"),
        row("Private", "[image]"),
        row("Location", "Room 4"),
        "Categories",
        "|Home/Work",
        "Contacts",
        WBRKLocalizedPropertyOrLabel(WBRKRoleChair) + "||Ann (ann@example.org) - " + status,
        WBRKLocalizedPropertyOrLabel(WBRKRoleRequired) + "||bob@example.org - " + status,
        WBRKLocalizedPropertyOrLabel(WBRKRoleOptional) + "||No Name - " + status,
        row("Notes", "Bring the slides"),
    };
    EXPECT_EQ(texts, expected);
    // The summary carries the primary category's colour; event bodies are never split.
    const WEKPrintCanvasBodyPtr summary = *std::find_if(bodies.begin(), bodies.end(),
                                                        [](const auto &b) { return textOf(b) == "Review"; });
    EXPECT_EQ(firstLine(summary)->categoryColor(), QColor(0, 0, 200));
    EXPECT_TRUE(std::none_of(bodies.begin(), bodies.end(), [](const auto &b) { return b->canBeCut(); }));
}

// Dates on cards are written as the schedule row writes them, by the shared
// formatters in the program's zone: a timed event's start and end with their
// times, an all-day event's and a task's days as those days in every zone, a
// floating time as the same reading on every clock, date headings in the
// long date style.
TEST_F(CardPrintTest, DatesAreWrittenByTheSharedFormattersInEveryZone)
{
    const QDateTime reviewStart = paris(QDate(2025, 5, 6), 10), reviewEnd = paris(QDate(2025, 5, 6), 11);
    WBRKEvent *review = timed("Review", reviewStart, reviewEnd);
    WBRKEvent *fair = allDay("Fair", QDate(2025, 5, 7), QDate(2025, 5, 8));
    WBRKEvent *standup = floating("Standup", QDate(2025, 5, 9), 9, 30);
    WBRKTodo *taxes = task("Taxes", QDate(2025, 5, 14));
    taxes->setDtstart(paris(QDate(2025, 5, 4), 9));
    taxes->setCompletedDate(paris(QDate(2025, 5, 13), 9));
    events.setEvents({standup, fair, review});
    events.clear();
    for (const QString &key : {kWBRKSummaryProperty, kWBRKDTStartProperty, kWBRKDTEndProperty})
        events.setTicked(key, true);
    events.displayGroupButton()->click();
    tasks.setTasks({taxes});
    tasks.clear();
    for (const QString &key : {kWBRKSummaryProperty, kWBRKDTStartProperty, kWBRKDueProperty, kWBRKCompletedProperty,
                               QStringLiteral("Schedule")})
        tasks.setTicked(key, true);
    tasks.displayGroupButton()->click();

    const auto row = [](const QString &key, const QString &value) { return WBRKLocalizedString(key) + "||" + value; };
    const QDate may4(2025, 5, 4), may7(2025, 5, 7), may8(2025, 5, 8), may9(2025, 5, 9), may13(2025, 5, 13),
        may14(2025, 5, 14);
    for (const char *zoneName : {"Europe/Paris", "Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        SCOPED_TRACE(zoneName);
        const QTimeZone zone(zoneName);
        WFKCalendar::setDefaultTimeZone(zone);
        const QDateTime nine(may9, QTime(9, 0), zone);
        EXPECT_EQ(textsOf(events.canvasBodies(500)),
                  (QStringList{longDay(reviewStart.toTimeZone(zone).date()), "Review",
                               row(kWBRKDTStartProperty, shortDateAndTime(reviewStart)),
                               row(kWBRKDTEndProperty, shortDateAndTime(reviewEnd)), longDay(may7), "Fair",
                               row(kWBRKDTStartProperty, shortDay(may7)), row(kWBRKDTEndProperty, shortDay(may8)),
                               longDay(may9), "Standup", row(kWBRKDTStartProperty, shortDateAndTime(nine)),
                               row(kWBRKDTEndProperty, shortDateAndTime(nine.addSecs(30 * 60)))}));
        const QString schedule = QCoreApplication::translate("WCLKStrings", "Schedule") + "||Start on " + shortDay(may4)
                                 + " - Due on " + shortDay(may14);
        EXPECT_EQ(textsOf(tasks.canvasBodies(500)),
                  (QStringList{longDay(may14), "Taxes", row(kWBRKDTStartProperty, shortDay(may4)),
                               row(kWBRKDueProperty, shortDay(may14)), row(kWBRKCompletedProperty, shortDay(may13)),
                               schedule}));
    }
}

// An event of a subscribed calendar wears its calendar's colour on its card,
// whatever its category; a colour code that is not one gives no colour.
TEST_F(CardPrintTest, SubscribedEventsWearTheirCalendarsColour)
{
    WBRKEvent *fed = timed("Match", paris(QDate(2025, 5, 6), 20), paris(QDate(2025, 5, 6), 22));
    fed->setPrimaryCategoryId(QStringLiteral("work"));
    auto *context = manager->managedObjectContext();
    auto *info = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    context->assignObjectToPersistentStore(info, manager->primaryStore());
    info->setValueForKey(QStringLiteral("#00A000"), QStringLiteral("note"));
    fed->setSubscribeInfo(info);
    WBRKEvent *own = timed("Review", paris(QDate(2025, 5, 6), 10), paris(QDate(2025, 5, 6), 11));
    own->setPrimaryCategoryId(QStringLiteral("work"));
    events.setEvents({fed, own});
    events.clear();
    events.setTicked(kWBRKSummaryProperty, true);
    const auto colourOf = [this](const char *title) {
        const QList<WEKPrintCanvasBodyPtr> bodies = events.canvasBodies(500);
        const auto found = std::find_if(bodies.begin(), bodies.end(), [title](const auto &b) { return textOf(b) == title; });
        return found == bodies.end() ? QColor(Qt::magenta) : firstLine(*found)->categoryColor();
    };
    EXPECT_EQ(colourOf("Match"), QColor(0, 0xA0, 0));
    EXPECT_EQ(colourOf("Review"), QColor(200, 0, 0));
    info->setValueForKey(QStringLiteral("green"), QStringLiteral("note"));
    EXPECT_FALSE(colourOf("Match").isValid());
}

// In the category block an id the store does not know prints as the
// store's "No Category", with its colour.
TEST_F(CardPrintTest, UnknownCategoriesPrintAsNoCategory)
{
    WBRKEvent *meeting = timed("Review", paris(QDate(2025, 5, 6), 10), paris(QDate(2025, 5, 6), 11));
    meeting->setCategoryIds({QStringLiteral("work"), QStringLiteral("gone")});
    events.setEvents({meeting});
    events.clear();
    events.setTicked(kWBRKCategoryProperty, true);
    const QList<WEKPrintCanvasBodyPtr> bodies = events.canvasBodies(500);
    const auto block = std::find_if(bodies.begin(), bodies.end(),
                                    [](const auto &b) { return textOf(b).startsWith(QLatin1Char('|')); });
    ASSERT_NE(block, bodies.end()) << textsOf(bodies).join(u'#').toStdString();
    EXPECT_EQ(textOf(*block), QStringLiteral("|No Category/Work"));
    const auto lines = (*block)->columnsArray().at(1)->canvasLines();
    const auto *none = dynamic_cast<const WEKPrintCanvasTextLine *>(lines.first().get());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->categoryColor(), QColor(90, 90, 90));
}

// The select-all and clear buttons show a ticked and an empty box: the
// pictures the toolkit's own check boxes wear.
TEST_F(CardPrintTest, ListButtonsShowTheirBoxes)
{
    WTKCheckButtonCell toolkitBox;
    toolkitBox.setColor(QColor());
    const auto argb = [](const QImage &image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); };
    const QImage toolkitOn = argb(toolkitBox.imageForState(1, false));
    const QImage toolkitOff = argb(toolkitBox.imageForState(0, false));
    ASSERT_FALSE(toolkitOn.isNull());
    for (WCLKCardsPrintController *style : std::initializer_list<WCLKCardsPrintController *>{&events, &tasks}) {
        auto *all = style->settingsView()->findChild<QPushButton *>("allButton");
        auto *none = style->settingsView()->findChild<QPushButton *>("noneButton");
        ASSERT_TRUE(all && none);
        const QImage ticked = argb(all->icon().pixmap(toolkitOn.size()).toImage());
        const QImage empty = argb(none->icon().pixmap(toolkitOff.size()).toImage());
        ASSERT_FALSE(ticked.isNull());
        ASSERT_FALSE(empty.isNull());
        EXPECT_NE(ticked, empty);
        EXPECT_EQ(ticked, toolkitOn);
        EXPECT_EQ(empty, toolkitOff);
        none->click();
        EXPECT_TRUE(style->properties().isEmpty());
        all->click();
        EXPECT_EQ(style->properties(), style->allProperties());
    }
}

// Texts that come back on several cards are laid out once; each line still
// has the width and height of the column it stands in and its own badge,
// whatever card, row or printout width it is shared with.
TEST_F(CardPrintTest, RepeatedTextsKeepTheirColumnsAndBadges)
{
    const QString place = QStringLiteral("Room 4 of the east wing, second floor, past the library");
    QList<WBRKEvent *> cards;
    for (int i = 0; i < 3; ++i) {
        WBRKEvent *meeting = timed(QStringLiteral("Review %1").arg(i), paris(QDate(2025, 5, 6 + i), 10),
                                   paris(QDate(2025, 5, 6 + i), 11));
        meeting->setLocation(place);
        meeting->setNote(place); // the note's label column is narrower
        meeting->setPrimaryCategoryId(i == 1 ? QStringLiteral("work") : QStringLiteral("home"));
        meeting->setCategoryIds({QStringLiteral("work"), QStringLiteral("home")});
        cards << meeting;
    }
    events.setEvents(cards);
    events.selectAll();
    for (const qreal width : {500.0, 230.0}) {
        SCOPED_TRACE(width);
        const QList<WEKPrintCanvasBodyPtr> bodies = events.canvasBodies(width);
        QSet<qreal> placeWidths;
        QSet<QString> badged;
        for (const WEKPrintCanvasBodyPtr &body : bodies) {
            for (const WEKPrintCanvasColumnPtr &column : body->columnsArray()) {
                for (const WEKPrintCanvasLinePtr &line : column->canvasLines()) {
                    const auto *text = dynamic_cast<const WEKPrintCanvasTextLine *>(line.get());
                    // Title lines (with their flags) measure themselves.
                    if (!text || typeid(*text) != typeid(WEKPrintCanvasTextLine) || text->displayString().isEmpty())
                        continue;
                    SCOPED_TRACE(text->displayString().toStdString());
                    EXPECT_EQ(text->width(), column->width());
                    EXPECT_EQ(text->height(),
                              WEKTextLayout(text->displayString(), text->displayFont(), text->textWidth()).height());
                    if (text->displayString() == place)
                        placeWidths.insert(text->width());
                    const QString name = text->displayString();
                    if (name == QLatin1String("Work") || name == QLatin1String("Home")) {
                        EXPECT_EQ(text->categoryColor(), name == QLatin1String("Work") ? QColor(200, 0, 0) : QColor(0, 0, 200));
                        badged.insert(name);
                    }
                }
            }
        }
        EXPECT_EQ(placeWidths.size(), 2) << "the place and the note rows have columns of their own";
        EXPECT_EQ(badged, (QSet<QString>{QStringLiteral("Work"), QStringLiteral("Home")}));
    }
}

TEST_F(CardPrintTest, FontsAndTemplates)
{
    struct Case
    {
        int index, title, summary, date, normal;
    };
    for (const Case &c : {Case{0, 16, 11, 11, 10}, Case{1, 18, 14, 14, 12}}) {
        const auto fonts = WCLKCardsPrintController::fontsFor(c.index);
        EXPECT_EQ(fonts.title.pixelSize(), c.title);
        EXPECT_TRUE(fonts.title.bold());
        EXPECT_EQ(fonts.summary.pixelSize(), c.summary);
        EXPECT_EQ(fonts.date.pixelSize(), c.date);
        EXPECT_EQ(fonts.normal.pixelSize(), c.normal);
    }

    // A template round trip, the date grouping included for tasks.
    QVariantMap saved;
    tasks.displayGroupButton()->click();
    tasks.fontPopupButton()->setCurrentIndex(1);
    tasks.setTicked(kWBRKDueProperty, true);
    tasks.titleTextField()->setText(QStringLiteral("Chores"));
    tasks.saveSettings(saved);
    EXPECT_EQ(saved.value("displayDateGroup"), true);
    EXPECT_EQ(saved.value("hasDue"), true);
    EXPECT_EQ(saved.value("hasPriority"), true);
    EXPECT_EQ(saved.value("fontSize"), 1);
    EXPECT_FALSE(saved.contains("hasDtend")) << "events only";

    WCLKCardsTaskPrintController other;
    other.reloadWidgets(saved);
    EXPECT_TRUE(other.displayGroupButton()->isChecked());
    EXPECT_EQ(other.indexFont(), 1);
    EXPECT_EQ(other.properties(), (QStringList{"summary", "due", "priority", "status"}));
    EXPECT_EQ(other.titleTextField()->text(), "Chores");
    EXPECT_FALSE(other.titleTextField()->isEnabled()) << "the title box is off";
    other.reloadWidgets({});
    EXPECT_TRUE(other.properties().isEmpty());
    EXPECT_EQ(other.indexFont(), 0);
}

TEST_F(CardPrintTest, SettingsViewPicturesAndTitleFocus)
{
    // All and None wear the ticked and the empty box.
    QWidget *view = tasks.settingsView();
    int pictured = 0;
    for (QPushButton *button : view->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("All") || button->text() == QLatin1String("None")) {
            EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
            ++pictured;
        }
    }
    EXPECT_EQ(pictured, 2);

    // Switching the title on puts the typing in its field.
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    ASSERT_FALSE(tasks.displayTitleButton()->isChecked());
    tasks.displayTitleButton()->click();
    EXPECT_TRUE(tasks.titleTextField()->isEnabled());
    EXPECT_TRUE(tasks.titleTextField()->hasFocus());
    view->hide();
}

TEST_F(CardPrintTest, TaskCardsPriorityScheduleAndPages)
{
    WBRKTodo *late = task("Taxes", QDate(2025, 6, 30), 5);
    WBRKTodo *none = task("Someday", std::nullopt);
    WBRKTodo *soon = task("Plants", QDate(2025, 6, 1), 1);
    tasks.setTasks({late, none, soon});
    tasks.setTicked(QStringLiteral("Schedule"), true);
    tasks.setTicked(kWBRKStatusProperty, false);
    const QString priority = QStringLiteral("Priority");
    const QString scheduleLabel = QCoreApplication::translate("WCLKStrings", "Schedule");
    const auto due = [](int d) { return shortDay(QDate(2025, 6, d)); };
    EXPECT_EQ(textsOf(tasks.canvasBodies(500)),
              (QStringList{"Taxes", scheduleLabel + "||Due on " + due(30), priority + "||Highest Priority", "Someday",
                           scheduleLabel + "||None", "Plants", scheduleLabel + "||Due on " + due(1),
                           priority + "||Lowest Priority"}));
    EXPECT_EQ(WCLKCardsTaskPrintController::scheduleText(QDate(2025, 6, 1), QDate(2025, 6, 2)),
              "Start on " + due(1) + " - Due on " + due(2));

    // Grouped by due date: those without one come last, without a heading.
    tasks.displayGroupButton()->click();
    const QStringList grouped = textsOf(tasks.canvasBodies(500));
    EXPECT_EQ(grouped.first(), longDay(QDate(2025, 6, 1)));
    EXPECT_EQ(grouped.indexOf("Someday"), grouped.size() - 2);

    // One card per page: a page per card, and no page at all without tasks.
    tasks.displayOnePerPageButton()->click();
    EXPECT_TRUE(tasks.displayLineButton()->isEnabled()) << "tasks keep the separator box";
    auto canvas = tasks.createCardsCanvasView(QRectF(0, 0, 540, 720));
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->pageCount(), 3);
    EXPECT_EQ(canvas->pageAtIndex(2)->frame(), QRectF(0, 0, 540, 720));
    tasks.setTasks({});
    EXPECT_FALSE(tasks.createCardsCanvasView(QRectF(0, 0, 540, 720)));
    // A priority of no stars is still a priority: its row reads "None".
    WBRKTodo *idle = task("Idle", std::nullopt);
    idle->setPriority(0);
    tasks.setTasks({idle});
    EXPECT_TRUE(textsOf(tasks.canvasBodies(500)).contains(priority + "||None"));
    events.displayOnePerPageButton()->click();
    EXPECT_FALSE(events.displayLineButton()->isEnabled());
}

// A task card keeps its frame whole (spacers, title, date heading, summary,
// the date and private rows) and lets the canvas split its other rows, its
// headings, categories, attendees and note; an event card keeps them all.
TEST_F(CardPrintTest, TaskCardsLetTheCanvasSplitAllButTheirFrame)
{
    WBRKTodo *todo = task("Taxes", QDate(2025, 6, 30), 5);
    todo->setDtstart(paris(QDate(2025, 6, 1), 9));
    todo->setCompletedDate(paris(QDate(2025, 6, 29), 9));
    todo->setLocation(QStringLiteral("Town hall"));
    todo->setNote(QStringLiteral("Bring the forms"));
    todo->setIsPrivate(true);
    todo->setCategoryIds({QStringLiteral("work")});
    attendee(todo, QStringLiteral("Ann"), QStringLiteral("ann@example.org"), WBRKRoleChair);
    tasks.setTasks({todo});
    tasks.selectAll();
    tasks.displayTitleButton()->click();
    tasks.displayGroupButton()->click();

    const QList<WEKPrintCanvasBodyPtr> bodies = tasks.canvasBodies(500);
    const auto label = [](const QString &key) { return WBRKLocalizedString(key) + QStringLiteral("||"); };
    const struct {
        QString startsWith;
        bool mayBeSplit;
    } cases[] = {
        {tasks.titleTextField()->placeholderText(), false},
        {longDay(QDate(2025, 6, 30)), false},
        {QStringLiteral("Taxes"), false},
        {label(kWBRKDTStartProperty), false},
        {label(kWBRKDueProperty), false},
        {label(kWBRKCompletedProperty), false},
        {label(kWBRKPrivateProperty), false},
        {QCoreApplication::translate("WCLKStrings", "Schedule") + QStringLiteral("||"), true},
        {label(kWBRKLocationProperty), true},
        {label(kWBRKPriorityProperty), true},
        {label(kWBRKStatusProperty), true},
        {WBRKLocalizedString(kWBRKCategoryProperty), true},
        {QStringLiteral("|Work"), true},
        {WBRKLocalizedString(QStringLiteral("Contacts")), true},
        {WBRKLocalizedPropertyOrLabel(WBRKRoleChair) + QStringLiteral("||Ann"), true},
        {label(kWBRKNoteProperty), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.startsWith.toStdString());
        const auto found = std::find_if(bodies.begin(), bodies.end(),
                                        [&](const auto &b) { return textOf(b).startsWith(c.startsWith); });
        ASSERT_NE(found, bodies.end()) << textsOf(bodies).join(u'#').toStdString();
        EXPECT_EQ((*found)->canBeCut(), c.mayBeSplit);
    }
    for (const WEKPrintCanvasBodyPtr &body : bodies) {
        if (textOf(body).isEmpty())
            EXPECT_FALSE(body->canBeCut()) << "spacers and rules stay whole";
    }
}

TEST_F(CardPrintTest, WindowPrintsCardsWithPageNumbers)
{
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
    QList<WBRKEvent *> list;
    for (int i = 0; i < 12; ++i) {
        WBRKEvent *event = timed(QStringLiteral("Visit %1").arg(i + 1), paris(QDate(2025, 5, 1 + i), 9),
                                 paris(QDate(2025, 5, 1 + i), 10));
        event->setPrimaryCategoryId(i % 2 ? QStringLiteral("work") : QStringLiteral("home"));
        event->setLocation(QStringLiteral("Main street %1").arg(i));
        list.append(event);
    }
    WCLKEventPrintController window(list);
    window.cardsController()->setCategoryController(&categories);
    window.cardsController()->displayOnePerPageButton()->click();
    EXPECT_EQ(window.pageCount(), 12);
    window.cardsController()->displayOnePerPageButton()->click();
    window.cardsController()->setTicked(kWBRKLocationProperty, true);
    window.cardsController()->setTicked(kWBRKDTStartProperty, true);
    window.cardsController()->displayGroupButton()->click();
    window.cardsController()->displayPageNumberButton()->click();
    window.cardsController()->displayTitleButton()->click();
    window.cardsController()->displayLineButton()->click();
    ASSERT_GE(window.pageCount(), 1);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("cards.pdf")));
    ASSERT_TRUE(window.printAll(printer));
    QPdfDocument printed;
    ASSERT_EQ(printed.load(printer.outputFileName()), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), window.pageCount());

    QPdfDocument preview;
    ASSERT_EQ(preview.load(window.previewPath()), QPdfDocument::Error::None);
    const QImage page = pdfPageOnPaper(preview, 0);
    saveGalleryImage(QStringLiteral("calendar-print-cards"), page);
    const QRectF pageRect = WCLKPageRect(window.pageLayout());
    // The page number in the bottom-right corner inside the margins.
    EXPECT_TRUE(hasInk(page, QRect(int(pageRect.right()) - 20, int(pageRect.bottom()) - 16, 19, 15)));
    platform::Alert::setResponder({});
}

TEST_F(CardPrintTest, TaskWindowPrintsTaskCards)
{
    QStringList alerts;
    platform::Alert::setResponder([&alerts](const platform::AlertRequest &request) {
        alerts.append(request.messageText);
        return platform::AlertAnswer{0, false};
    });
    QString previewPath;
    {
        WCLKTaskPrintController window({task("Taxes", QDate(2025, 6, 30), 5), task("Plants", QDate(2025, 6, 1), 1)});
        window.cardsController()->displayOnePerPageButton()->click();
        EXPECT_EQ(window.pageCount(), 2);
        previewPath = window.previewPath();
        EXPECT_TRUE(QFileInfo(previewPath).fileName().startsWith("WBRKTodo-"));
        EXPECT_TRUE(QFile::exists(previewPath));

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("tasks.pdf")));
        ASSERT_TRUE(window.printAll(printer));
        QPdfDocument printed;
        ASSERT_EQ(printed.load(printer.outputFileName()), QPdfDocument::Error::None);
        EXPECT_EQ(printed.pageCount(), 2);

        window.showHelp();
        QCoreApplication::processEvents(); // the alert is shown without waiting
        EXPECT_EQ(alerts, QStringList{"Help not yet available"});
        window.window()->resize(900, 650);
        window.window()->show();
        RenderedPdfPages pages(window.window());
        EXPECT_GT(pages.views(), 0);
        EXPECT_TRUE(pages.wait());
        saveGalleryImage(QStringLiteral("calendar-print-task-window"), window.window()->grab().toImage());
    }
    EXPECT_FALSE(QFile::exists(previewPath)) << "the preview file goes with the window";
    platform::Alert::setResponder({});
}

TEST(PrintCanvasTitleLines, FlagsAndPriorityPictures)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(11);
    const auto render = [](const WEKPrintCanvasTextLine &line) {
        QImage image(200, int(line.height()), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        line.drawCanvasAtPoint(painter, QPointF(0, 0));
        return image;
    };
    const auto colouredAt = [](const QImage &image, const QRect &area, auto test) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(QColor(image.pixel(x, y))))
                    return true;
        return false;
    };
    const auto red = [](const QColor &c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; };
    const auto dark = [](const QColor &c) { return c.lightness() < 128; };

    // A timed event with a red category: a red flag, then the text 16 points in.
    auto timed = WCLKPrintCanvasEventTitleLine::textLineWithString("Review", font, Qt::black, QColor(220, 0, 0), 0, true);
    timed->setWidth(200);
    timed->processCalculations();
    const QImage flagged = render(*timed);
    const int h = int(timed->height());
    EXPECT_TRUE(colouredAt(flagged, QRect(1, h - 12, 10, 8), red)) << "the flag in the category colour";
    EXPECT_FALSE(colouredAt(flagged, QRect(12, 0, 3, h), dark)) << "nothing between the flag and the text";
    EXPECT_TRUE(colouredAt(flagged, QRect(16, 0, 60, h), dark)) << "the text";
    // Without a colour the flag is grey; the all-day flag differs from the appointment one.
    auto plain = WCLKPrintCanvasEventTitleLine::textLineWithString("Fair", font, Qt::black, QColor(), 0, false);
    plain->setWidth(200);
    plain->processCalculations();
    EXPECT_FALSE(colouredAt(render(*plain), QRect(0, 0, 12, int(plain->height())), red));
    EXPECT_NE(WCLKPrintCanvasEventTitleLine::flagImage(true, {}), WCLKPrintCanvasEventTitleLine::flagImage(false, {}));
    EXPECT_EQ(WCLKPrintCanvasEventTitleLine::flagImage(true, Qt::red).cacheKey(),
              WCLKPrintCanvasEventTitleLine::flagImage(true, Qt::red).cacheKey()) << "made once";

    // Priority: the stars' picture then the text; no stars, the text from the left.
    auto high = WCLKPrintCanvasTaskPriorityLine::textLineWithString("Highest Priority", font, Qt::black, {}, 0, 5);
    high->setWidth(200);
    high->processCalculations();
    EXPECT_TRUE(colouredAt(render(*high), QRect(0, 0, 18, int(high->height())), dark));
    EXPECT_TRUE(WCLKPrintCanvasTaskPriorityLine::priorityImage(0).isNull());
    auto none = WCLKPrintCanvasTaskPriorityLine::textLineWithString("None", font, Qt::black, {}, 0, 0);
    none->setWidth(200);
    none->processCalculations();
    EXPECT_TRUE(colouredAt(render(*none), QRect(0, 0, 8, int(none->height())), dark)) << "text at the left edge";
}

// A flag is the plain picture without a colour; with one, the picture takes
// the colour over its opaque pixels (the appointment flag at 90 %) and the
// mask shades it at 60 %.
TEST(PrintCanvasTitleLines, FlagTintAndMask)
{
    using WCLKEventFlagImages::Flag;
    // Far from the grey of the plain flag, so that 90 % and 100 % differ.
    const QColor colour(0, 30, 230);
    struct Case {
        Flag flag;
        qreal opacity;
    };
    for (const Case &c : {Case{Flag::Event, 1.0}, Case{Flag::Appointment, 0.9}}) {
        const bool appointment = c.flag == Flag::Appointment;
        SCOPED_TRACE(appointment ? "appointment" : "event");
        const QImage picture = WCLKEventFlagImages::plainImage(c.flag, 2);
        const QImage mask = WCLKEventFlagImages::maskImage(c.flag, 2);
        EXPECT_EQ(WCLKPrintCanvasEventTitleLine::flagImage(appointment, {}), picture) << "untinted, unmasked";
        const QImage tinted = WCLKPrintCanvasEventTitleLine::flagImage(appointment, colour);
        ASSERT_EQ(tinted.deviceIndependentSize(), QSizeF(12, 10));
        ASSERT_EQ(picture.deviceIndependentSize(), QSizeF(10, 8));
        const qreal ratio = tinted.devicePixelRatio();
        // A pixel of the picture at (x, y) lies at (x + 1, y + 1) in the tinted flag.
        const auto at = [ratio](const QImage &image, qreal x, qreal y) {
            return QColor::fromRgba(qUnpremultiply(image.pixel(int(x * ratio), int(y * ratio))));
        };
        qreal strongestMask = 0;
        for (const QPointF &p : {QPointF(5, 2), QPointF(5, 4), QPointF(5, 6)}) {
            SCOPED_TRACE(p.y());
            const QColor grey = at(picture, p.x(), p.y());
            ASSERT_EQ(grey.alpha(), 255);
            const QColor shade = at(mask, p.x(), p.y());
            const qreal cover = 0.6 * shade.alphaF();
            strongestMask = std::max(strongestMask, cover);
            const auto expected = [&](int tint, int under, int shadeChannel) {
                return (c.opacity * tint + (1 - c.opacity) * under) * (1 - cover) + shadeChannel * cover;
            };
            const QColor got = at(tinted, p.x() + 1, p.y() + 1);
            EXPECT_NEAR(got.red(), expected(colour.red(), grey.red(), shade.red()), 4);
            EXPECT_NEAR(got.green(), expected(colour.green(), grey.green(), shade.green()), 4);
            EXPECT_NEAR(got.blue(), expected(colour.blue(), grey.blue(), shade.blue()), 4);
        }
        EXPECT_GT(strongestMask, 0.2) << "the mask shades the flag somewhere";
        // Outside the picture's pixels nothing is tinted.
        EXPECT_EQ(at(tinted, 0.25, 0.25).alpha(), 0);
    }
}

// Whatever the font size, the flag's lower edge lies 3 points above the
// line's foot, the text begins 16 points in and the top rule runs across
// the whole width, the flag's column included.
TEST(PrintCanvasTitleLines, FlagPlacementAndRules)
{
    const QColor ink(0, 0, 200);
    struct Case {
        int pixelSize;
        bool coloured;
    };
    for (const Case &c : {Case{9, true}, Case{22, true}, Case{22, false}}) {
        SCOPED_TRACE(c.pixelSize);
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(c.pixelSize);
        auto line = WCLKPrintCanvasEventTitleLine::textLineWithString("Agenda", font, ink,
                                                                      c.coloured ? QColor(220, 0, 0) : QColor(), 0, false);
        line->setWidth(160);
        line->processCalculations();
        line->setHeight(std::ceil(line->height()));
        line->setDrawTopLine(true);
        const int h = int(line->height());
        QImage image(160, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            line->drawCanvasAtPoint(painter, QPointF(0, 0));
        }
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(QColor(image.pixel(x, 0)), ink) << "top rule at " << x;
        // The lowest row of the flag's column that is not white.
        int lowest = -1;
        for (int y = 1; y < h; ++y)
            for (int x = 0; x < 12; ++x)
                if (QColor(image.pixel(x, y)) != QColor(Qt::white))
                    lowest = y;
        // The tinted flag has a clear point of border round its picture.
        EXPECT_EQ(lowest, c.coloured ? h - 5 : h - 4);
        bool inkBeforeText = false;
        for (int y = 1; y < h; ++y)
            for (int x = 12; x < 16; ++x)
                inkBeforeText |= QColor(image.pixel(x, y)) != QColor(Qt::white);
        EXPECT_FALSE(inkBeforeText);
    }
}

namespace {

// The rows and columns of a picture that hold ink, drawn on white at (0, 0).
QRect inkOf(const QImage &image, const QRect &area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)) != QColor(Qt::white))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QImage renderedLine(const WEKPrintCanvasTextLine &line, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    line.drawCanvasAtPoint(painter, QPointF(0, 0));
    return image;
}

} // namespace

// A priority line: the stars' picture with its lower edge 1 point above the
// line's foot whatever the font size, the text in the 20 points after it and
// short of the right edge by 2; without a picture the text spans the whole
// line. The bottom rule runs across the whole width, the picture's column
// included.
TEST(PrintCanvasTitleLines, PriorityPictureTextAndBottomRule)
{
    const QColor ink(0, 0, 200);
    constexpr int width = 200;
    QImage picture(18, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.drawImage(QPointF(0, 0), WCLKPrintCanvasTaskPriorityLine::priorityImage(3));
    }
    const QRect pictureInk = inkOf(picture, picture.rect());
    ASSERT_FALSE(pictureInk.isEmpty());

    struct Case {
        int pixelSize;
        qint64 stars;
        quint64 alignment; // 0 left, 1 right
    };
    for (const Case &c : {Case{9, 3, 0}, Case{24, 3, 0}, Case{12, 3, 1}, Case{12, 0, 0}, Case{12, 0, 1}, Case{12, 7, 0}}) {
        SCOPED_TRACE(testing::Message() << c.pixelSize << " px, " << c.stars << " stars, alignment " << c.alignment);
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(c.pixelSize);
        auto line = WCLKPrintCanvasTaskPriorityLine::textLineWithString("Low", font, ink, {}, c.alignment, c.stars);
        line->setWidth(width);
        line->processCalculations();
        line->setHeight(std::ceil(line->height()));
        line->setDrawBottomLine(true);
        const int h = int(line->height());
        const QImage image = renderedLine(*line, width, h);
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(QColor(image.pixel(x, h - 1)), ink) << "bottom rule at " << x;
        const QRect above(0, 0, width, h - 1);
        const bool pictured = !WCLKPrintCanvasTaskPriorityLine::priorityImage(c.stars).isNull();
        const QRect text = inkOf(image, QRect(pictured ? 18 : 0, 0, pictured ? width - 18 : width, h - 1));
        ASSERT_FALSE(text.isEmpty());
        if (pictured) {
            // The picture's ink where a picture standing 1 point above the foot puts it.
            EXPECT_EQ(inkOf(image, QRect(0, 0, 18, h - 1)), pictureInk.translated(0, h - 1 - 10));
            if (c.alignment == 0) {
                EXPECT_GE(text.left(), 20);
                EXPECT_LT(text.left(), 24);
            } else {
                EXPECT_LE(text.right(), width - 3);
                EXPECT_GT(text.right(), width - 8);
            }
        } else if (c.alignment == 0) {
            EXPECT_LT(text.left(), 3) << "text from the line's left edge";
        } else {
            EXPECT_GT(text.right(), width - 5) << "text to the line's right edge";
        }
        EXPECT_TRUE(inkOf(image, above).contains(text));
    }
}

// A title whose words fit the line's whole width but not the width left of
// the flag wraps, and the line is tall enough for both rows, so the second
// is printed. The same for a priority line beside its picture.
TEST(PrintCanvasTitleLines, TextWrappedBesideThePictureFitsTheLine)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(12);
    const QString text = QStringLiteral("Quarterly budget review");
    const QFontMetricsF metrics(font);
    // Wide enough for the words on one row across the whole line, too narrow
    // for them once the picture's indent is taken off.
    const int width = int(std::ceil(metrics.horizontalAdvance(text))) + 10;
    const qreal oneRow = metrics.height();

    std::vector<std::shared_ptr<WEKPrintCanvasTextLine>> lines;
    lines.push_back(WCLKPrintCanvasEventTitleLine::textLineWithString(text, font, Qt::black, QColor(220, 0, 0), 0, true));
    lines.push_back(WCLKPrintCanvasEventTitleLine::textLineWithString(text, font, Qt::black, QColor(), 0, false));
    lines.push_back(WCLKPrintCanvasTaskPriorityLine::textLineWithString(text, font, Qt::black, {}, 0, 4));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        WEKPrintCanvasTextLine &line = *lines[i];
        line.setWidth(width);
        line.processCalculations();
        EXPECT_GT(line.height(), 1.5 * oneRow) << "two rows beside the picture";
        // The text is drawn within the line, so the second row shows only
        // when the line was measured for it.
        const int h = int(std::ceil(line.height()));
        const int secondRow = int(std::ceil(oneRow));
        const QImage image = renderedLine(line, width, h + 40);
        EXPECT_FALSE(inkOf(image, QRect(20, secondRow, width - 20, h - secondRow)).isEmpty()) << "the second row";
    }
}
