#include "CalendarViewsFixture.h"
#include "PixelRows.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKCategoryController.h"
#include "WCLKDayGridLayout.h"
#include "WCLKDrawingStyle.h"
#include "WCLKEventIcons.h"
#include "WCLKRecurrenceOrInvitationImage.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Painting.h"

#include <QPainter>

#include <vector>

namespace {

using namespace WBRKEventCalendarExtensions;

struct Piece
{
    qint64 column, start, end, startMode, endMode;
    bool operator==(const Piece &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Piece &p)
{
    return out << "{col " << p.column << " [" << p.start << ", " << p.end << ") modes " << p.startMode << "/"
               << p.endMode << "}";
}

// The item nodes of every column, in lane then chain order.
std::vector<Piece> piecesOf(const WCLKHourGridColumns &columns)
{
    std::vector<Piece> pieces;
    for (const auto &roots : columns) {
        for (const auto &head : roots) {
            for (const WCLKEventCalendarNode *node = head.get(); node; node = node->next()) {
                if (node->hasItem())
                    pieces.push_back({node->column(), node->startNode(), node->endNode(), node->startDrawMode(),
                                      node->endDrawMode()});
            }
        }
    }
    return pieces;
}

WCLKDayColumns week(QDate first, int n = 7)
{
    WCLKDayColumns days;
    days.setNumberOfDays(n);
    for (int i = 0; i < n; ++i) {
        const QDate d = first.addDays(i);
        days.setDayAsInt(d.year() * 10000 + d.month() * 100 + d.day(), i);
    }
    return days;
}

class DayGridLayoutTest : public CalendarViewsFixture
{
protected:
    const QDate monday{2026, 12, 7};
    QDate day(int i) const { return monday.addDays(i); }
    std::vector<Piece> layout(const QList<WBRKEvent *> &events, WCLKHourGridPass pass = WCLKHourGridPass::Full)
    {
        QList<WCLKEventSpan> spans;
        for (WBRKEvent *event : events)
            spans.append(WCLKEventSpan::of(event));
        return piecesOf(WCLKLayoutHourGrid(spans, week(monday), pass));
    }
};

class FixedCategories : public WCLKCategoryController
{
public:
    QColor colorForCategoryId(const QString &id) const override
    {
        return id == QLatin1String("work") ? QColor(0, 0, 255) : QColor();
    }
};

} // namespace

TEST_F(DayGridLayoutTest, PiecesOfTimedEvents)
{
    struct Case
    {
        const char *name;
        QDateTime start, end;
        std::vector<Piece> full, endTime;
    };
    const std::vector<Case> cases = {
        {"cross midnight", paris(day(1), 23), paris(day(2), 2),
         {{1, 1380, 1440, 0, 1}, {2, 0, 120, 1, 2}}, {{1, 1380, 1440, 0, 1}, {2, 0, 120, 1, 2}}},
        {"over the whole week", paris(day(-3), 9), paris(day(9), 9),
         {{0, 0, 1440, 1, 1}, {1, 0, 1440, 1, 1}, {2, 0, 1440, 1, 1}, {3, 0, 1440, 1, 1},
          {4, 0, 1440, 1, 1}, {5, 0, 1440, 1, 1}, {6, 0, 1440, 1, 1}}, {}},
        {"five minutes", paris(day(3), 10), paris(day(3), 10, 5), {{3, 600, 615, 0, 2}}, {{3, 600, 605, 0, 2}}},
        // A timed event ending at midnight does not cover the next day.
        {"ends at midnight", paris(day(4), 22), paris(day(5), 0), {{4, 1320, 1440, 0, 2}}, {{4, 1320, 1440, 0, 2}}},
        {"ends at midnight after the week", paris(day(6), 22), paris(day(7), 0), {{6, 1320, 1440, 0, 2}}, {}},
        {"wholly before the week", paris(day(-2), 9), paris(day(-2), 10), {}, {}},
        {"wholly after the week", paris(day(8), 9), paris(day(8), 10), {}, {}},
        {"from before the week", paris(day(-1), 20), paris(day(0), 8), {{0, 0, 480, 1, 2}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WBRKEvent *event = timed(QString::fromLatin1(c.name), c.start, c.end);
        EXPECT_EQ(layout({event}), c.full);
        if (!c.endTime.empty() || c.full.empty()) {
            EXPECT_EQ(layout({event}, WCLKHourGridPass::EndTime), c.endTime.empty() ? c.full : c.endTime);
        }
    }
}

TEST_F(DayGridLayoutTest, FloatingAndAllDayEvents)
{
    WBRKEvent *wallClock = floating(QStringLiteral("standup"), day(2), 9, 30);
    WBRKEvent *later = floating(QStringLiteral("later"), day(12), 9, 30);
    WBRKEvent *holiday = allDay(QStringLiteral("holiday"), day(1), day(2));
    EXPECT_EQ(layout({wallClock, later, holiday}), (std::vector<Piece>{{2, 540, 570, 0, 2}}));

    // Floating events keep their wall-clock day and time in every zone;
    // all-day events their stored day; a timed event just after midnight
    // moves with the zone.
    WBRKEvent *early = timed(QStringLiteral("early"), paris(day(2), 0, 30), paris(day(2), 1, 30));
    const int tuesday = 20261209;
    for (const char *zone : {"Europe/Paris", "America/New_York"}) {
        SCOPED_TRACE(zone);
        WFKCalendar::setDefaultTimeZone(QTimeZone(zone));
        EXPECT_EQ(dtstartAsInt(*wallClock), tuesday);
        EXPECT_EQ(dtstartHourMinuteAsInt(*wallClock), 540);
        EXPECT_EQ(dtstartAsInt(*holiday), 20261208);
        EXPECT_EQ(dtendAsInt(*holiday), tuesday);
        EXPECT_EQ(dtstartAsInt(*early), QByteArray(zone) == "Europe/Paris" ? tuesday : 20261208);
    }
    WFKCalendar::setDefaultTimeZone(QTimeZone("Europe/Paris"));
}

// The one-pass reading answers what the four day functions answer one by one.
TEST_F(DayGridLayoutTest, EventDaysAgreeWithTheDayFunctions)
{
    const QList<WBRKEvent *> events = {
        timed(QStringLiteral("plain"), paris(day(2), 9), paris(day(2), 10)),
        timed(QStringLiteral("to midnight"), paris(day(2), 22), paris(day(3), 0)),
        timed(QStringLiteral("early"), paris(day(2), 0, 30), paris(day(2), 1, 30)),
        timed(QStringLiteral("three days"), paris(day(1), 18), paris(day(4), 7)),
        timed(QStringLiteral("no end"), paris(day(2), 9), QDateTime()),
        floating(QStringLiteral("standup"), day(2), 9, 30),
        allDay(QStringLiteral("holiday"), day(1), day(3)),
        // Before 1970 (instants below zero) and across a summer-time change.
        timed(QStringLiteral("old"), paris(QDate(1969, 12, 31), 23, 10), paris(QDate(1966, 1, 1), 0, 5).addYears(4)),
        timed(QStringLiteral("clocks change"), paris(QDate(2026, 3, 28), 23), paris(QDate(2026, 3, 29), 4, 30)),
        // Read one after the other, each side of a change: a zone's offset
        // kept from the instant before must not answer for these.
        timed(QStringLiteral("after the spring change"), paris(QDate(2026, 3, 29), 3, 30), paris(QDate(2026, 3, 29), 5)),
        timed(QStringLiteral("before the spring change"), paris(QDate(2026, 3, 29), 0, 30), paris(QDate(2026, 3, 29), 1, 59)),
        timed(QStringLiteral("after the autumn change"), paris(QDate(2026, 10, 25), 3), paris(QDate(2026, 10, 25), 23, 30)),
        timed(QStringLiteral("before the autumn change"), paris(QDate(2026, 10, 24), 23, 30), paris(QDate(2026, 10, 25), 1)),
        // Days named across month, leap-day, century and millennium ends.
        timed(QStringLiteral("leap day"), paris(QDate(2024, 2, 28), 23), paris(QDate(2024, 3, 1), 1)),
        timed(QStringLiteral("no leap day"), paris(QDate(2100, 2, 28), 23), paris(QDate(2100, 3, 1), 1)),
        timed(QStringLiteral("millennium"), paris(QDate(1999, 12, 31), 23), paris(QDate(2000, 2, 29), 1)),
        timed(QStringLiteral("long ago"), paris(QDate(1582, 10, 15), 12), paris(QDate(1600, 12, 31), 23)),
    };
    for (const char *zone : {"Europe/Paris", "America/New_York", "Asia/Tokyo"}) {
        WFKCalendar::setDefaultTimeZone(QTimeZone(zone));
        for (WBRKEvent *event : events) {
            SCOPED_TRACE(std::string(zone) + " " + event->summary().toStdString());
            const EventDays days = eventDays(*event, WFKCalendar::defaultTimeZone());
            EXPECT_EQ(days.startDay, dtstartAsInt(*event));
            EXPECT_EQ(days.endDay, dtendAsInt(*event));
            EXPECT_EQ(days.endMinutes, dtendHourMinuteAsInt(*event));
            EXPECT_EQ(days.durationDays, durationAsInt(*event));
        }
    }
    WFKCalendar::setDefaultTimeZone(QTimeZone("Europe/Paris"));
}

TEST_F(DayGridLayoutTest, LaneWidening)
{
    // Lane 0 holds a (9:00-11:00), e (11:40, laid out 15 minutes) and d
    // (13:00-14:00), lane 1 b (9:30-11:30) and lane 2 c (10:30-12:00): a overlaps lane 1 and stays
    // C/3, e overlaps only c of lane 2 and is C/2, d overlaps nothing and is
    // C wide; b overlaps c; c is in the last lane.
    const QList<WBRKEvent *> events = {
        timed("a", paris(day(0), 9), paris(day(0), 11)),
        timed("b", paris(day(0), 9, 30), paris(day(0), 11, 30)),
        timed("c", paris(day(0), 10, 30), paris(day(0), 12)),
        timed("d", paris(day(0), 13), paris(day(0), 14)),
        timed("e", paris(day(0), 11, 40), paris(day(0), 11, 45)),
    };
    QList<WCLKEventSpan> spans;
    for (WBRKEvent *event : events)
        spans.append(WCLKEventSpan::of(event));
    for (bool widen : {true, false}) {
        SCOPED_TRACE(widen ? "widened" : "as placed");
        WCLKHourGridColumns columns = WCLKLayoutHourGrid(spans, week(monday), WCLKHourGridPass::Full);
        ASSERT_EQ(columns[0].size(), 3u);
        if (widen)
            WCLKAdjustXSizeFactorForNodes(columns);
        QMap<QString, qint64> factors;
        for (const auto &head : columns[0]) {
            for (const WCLKEventCalendarNode *node = head.get(); node; node = node->next()) {
                if (node->hasItem())
                    factors[node->eventData()->summary()] = node->xsizefactor();
                if (widen) {
                    EXPECT_EQ(node->xfactor(), 3);
                }
            }
        }
        if (widen)
            EXPECT_EQ(factors, (QMap<QString, qint64>{{"a", 3}, {"b", 3}, {"c", 3}, {"d", 1}, {"e", 2}}));
        else
            EXPECT_EQ(factors, (QMap<QString, qint64>{{"a", 3}, {"b", 3}, {"c", 3}, {"d", 3}, {"e", 3}}));
    }
}

TEST_F(DayGridLayoutTest, AllDayBars)
{
    struct Case
    {
        const char *name;
        QDate first, last;
        qint64 start, end, startMode, endMode;
        // After an end changed: a bar of one day's length starting in the
        // last column has its end closed.
        qint64 endModeAfterEndChange;
    };
    const Case cases[] = {
        {"first day", day(0), day(0), 0, 1, 0, 2, 2},
        {"from before", day(-3), day(1), 0, 2, 1, 2, 2},
        {"past the end", day(5), day(9), 5, 7, 0, 1, 1},
        {"reversed", day(3), day(2), 2, 4, 0, 2, 2},
        {"one day long from the last column", day(6), day(7), 6, 7, 0, 1, 2},
        {"two days long from the last column", day(6), day(8), 6, 7, 0, 1, 1},
        {"across every shown day", day(-2), day(9), 0, 7, 1, 1, 1},
    };
    for (const Case &c : cases) {
        for (const WCLKHourGridPass pass : {WCLKHourGridPass::Full, WCLKHourGridPass::EndTime}) {
            SCOPED_TRACE(std::string(c.name) + (pass == WCLKHourGridPass::Full ? ", full" : ", end changed"));
            const auto roots =
                WCLKLayoutAllDayStrip({WCLKEventSpan::of(allDay(c.name, c.first, c.last))}, week(monday), pass);
            ASSERT_EQ(roots.size(), 1u);
            const WCLKEventAllDayNode *bar = roots[0].get();
            while (bar && !bar->hasItem())
                bar = bar->next();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->startNode(), c.start);
            EXPECT_EQ(bar->endNode(), c.end);
            EXPECT_EQ(bar->startDrawMode(), c.startMode);
            EXPECT_EQ(bar->endDrawMode(), pass == WCLKHourGridPass::Full ? c.endMode : c.endModeAfterEndChange);
        }
    }
    // Three mutually overlapping bars take three lanes; bars wholly outside none.
    QList<WCLKEventSpan> three;
    for (int i = 0; i < 3; ++i)
        three.append(WCLKEventSpan::of(allDay(QString::number(i), day(1), day(3))));
    three.append(WCLKEventSpan::of(allDay("outside", day(8), day(9))));
    EXPECT_EQ(WCLKLayoutAllDayStrip(three, week(monday), WCLKHourGridPass::Full).size(), 3u);
}

TEST_F(DayGridLayoutTest, ColoursAndStrikes)
{
    WBRKEvent *event = timed("coloured", paris(day(0), 9), paris(day(0), 10));
    const WCLKDrawContext screen, paper{nullptr, false, true};
    FixedCategories categories;
    const WCLKDrawContext withController{&categories, false, false};
    struct Case
    {
        const char *categoryId;
        const WCLKDrawContext *context;
        QColor expected;
    };
    const Case cases[] = {
        {"cat#FF0000", &screen, QColor(255, 0, 0)},
        {"cat#nothex", &screen, QColor(Qt::black)},
        {"cat#nothex", &paper, platform::namedGray()},
        {"work", &withController, QColor(0, 0, 255)},
        {"cat#FF0000", &withController, QColor(Qt::black)}, // the controller's "no colour" stands
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.categoryId);
        event->setValueForKey(QString::fromLatin1(c.categoryId), QStringLiteral("primaryCategoryId"));
        EXPECT_EQ(eventColor(*event, *c.context), c.expected);
    }
    EXPECT_FALSE(WCLKDrawingStyle::isLightColor(QColor(Qt::black)));
    EXPECT_TRUE(WCLKDrawingStyle::isLightColor(QColor(255, 255, 200)));
    EXPECT_EQ(WCLKDrawingStyle::textColor(QColor(0, 0, 128), true), QColor(Qt::white));
    EXPECT_EQ(WCLKDrawingStyle::textColor(QColor(255, 255, 200), false), QColor(Qt::black));
    EXPECT_FALSE(WCLKDrawingStyle::iconTint(QColor(0, 0, 128), true).isValid());

    auto &defaults = platform::UserDefaults::standardUserDefaults();
    WBRKEvent *ended = timed("ended", QDateTime::currentDateTime().addSecs(-3600),
                             QDateTime::currentDateTime().addSecs(-60));
    WBRKEvent *cancelled = timed("cancelled", QDateTime::currentDateTime().addDays(1),
                                 QDateTime::currentDateTime().addDays(1).addSecs(3600));
    cancelled->setStatus(WCLKEventStatus::Cancelled);
    EXPECT_FALSE(isStruck(*ended));
    EXPECT_FALSE(isStruck(*cancelled));
    defaults.setBool(true, QStringLiteral("EventStripped"));
    defaults.setBool(true, QStringLiteral("3.8_EventCancelledStriked"));
    EXPECT_TRUE(isStruck(*ended));
    EXPECT_TRUE(isStruck(*cancelled));
    defaults.removeObjectForKey(QStringLiteral("EventStripped"));
    defaults.removeObjectForKey(QStringLiteral("3.8_EventCancelledStriked"));
}

TEST_F(DayGridLayoutTest, TitlesAndTimeTexts)
{
    WBRKEvent *event = timed("Lunch", paris(day(0), 12), paris(day(0), 13));
    event->setLocation(QStringLiteral("Canteen"));
    EXPECT_EQ(titleWithLocation(*event), QStringLiteral("Lunch - Canteen"));
    event->setSummary(QString());
    EXPECT_EQ(titleWithLocation(*event, true), QStringLiteral(" - Canteen"));
    EXPECT_EQ(baseTitle(*event), QStringLiteral("No Title"));
    EXPECT_EQ(adjustTextRectFromRect(QRectF(10, 20, 100, 60)), QRectF(16, 36, 88, 35));

    WBRKEvent *wallClock = floating(QStringLiteral("standup"), day(2), 9, 30);
    const QString nine = WCLKDrawingStyle::shortTimeText(QTime(9, 0));
    for (const char *zone : {"Europe/Paris", "Asia/Tokyo"}) {
        WFKCalendar::setDefaultTimeZone(QTimeZone(zone));
        EXPECT_TRUE(timeText(*wallClock).endsWith(nine)) << zone;
    }
    WFKCalendar::setDefaultTimeZone(QTimeZone("Europe/Paris"));
}

TEST(EventIconsTest, TintCacheIsBounded)
{
    for (int i = 0; i < 300; ++i)
        WCLKEventIcons::tinted(QStringLiteral("eventWithAttendees"), QColor::fromRgb(i, 0, 0));
    EXPECT_LE(WCLKEventIcons::tintCacheSize(), WCLKEventIcons::tintCacheCapacity());
    const QImage red = WCLKEventIcons::tinted(QStringLiteral("eventWithAlarm"), Qt::red);
    ASSERT_FALSE(red.isNull());
    bool sawRed = false;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x)
            sawRed |= red.pixelColor(x, y).alpha() == 255 && red.pixelColor(x, y).red() == 255;
    EXPECT_TRUE(sawRed);
}

TEST_F(DayGridLayoutTest, RecurrenceOrInvitationImage)
{
    WBRKEvent *event = timed("e", paris(day(0), 9), paris(day(0), 10));
    WCLKRecurrenceOrInvitationImage image(event);
    QStringList announced;
    QObject::connect(&image, &WCLKRecurrenceOrInvitationImage::valueChanged,
                     [&](const QString &key) { announced << key; });
    EXPECT_FALSE(image.valueForKey("recurrenceOrInvitationImage").isValid());
    event->setIsRecurrence(true);
    EXPECT_EQ(image.valueForKey("recurrenceOrInvitationImageName").toString(), QStringLiteral("DetailsRecurFlag"));
    EXPECT_TRUE(announced.contains("recurrenceOrInvitationImage"));
    event->setIsIcsDetached(true);
    EXPECT_EQ(image.valueForKey("recurrenceOrInvitationImageName").toString(), QStringLiteral("DetailsRecurDetachedFlag"));
    event->setIsInvitation(true);
    EXPECT_EQ(image.valueForKey("recurrenceOrInvitationImageName").toString(), QStringLiteral("InvitEventFlag"));
    EXPECT_FALSE(image.valueForKey("recurrenceOrInvitationImage").value<QImage>().isNull());
    announced.clear();
    event->setSummary("renamed");
    EXPECT_TRUE(announced.isEmpty());
}

TEST_F(DayGridLayoutTest, FloatingMarkIsTheLibrarysText)
{
    WBRKEvent *wallClock = floating(QStringLiteral("standup"), day(2), 9, 30);
    EXPECT_TRUE(titleWithFloatingMark(*wallClock, "standup").endsWith("standup"));
    EXPECT_FALSE(titleWithFloatingMark(*wallClock, "standup").startsWith("DISC"));
}

// Where the icon at the right of a piece stands: 15 points down a full box
// (its foot there), centred by its foot in a bar's 18 points (a status icon
// in 16), and in a one-line box the bar's row laid 11 points down, standing
// on its foot.
TEST_F(DayGridLayoutTest, IconsStandWhereEachKindOfPiecePutsThem)
{
    WBRKEvent *event = timed("", paris(day(0), 9), paris(day(0), 10));
    WBRKEvent *allDayEvent = allDay("", day(0), day(0));
    const QRectF box(20, 20, 200, 60), oneLine(20, 20, 200, 18), bar(20, 20, 200, 18);
    enum Kind { FullBox, OneLineBox, Bar };
    const struct {
        const char *what;
        Kind kind;
        bool status;
        int iconTop; // relative to the piece's top
    } cases[] = {
        {"full box, note", FullBox, false, 15 - 10},
        {"full box, status", FullBox, true, 15 - 10},
        {"bar, note", Bar, false, 18 - 4 - 10},
        {"bar, status", Bar, true, 18 - 3 - 10},
        {"one-line box, note", OneLineBox, false, 11 + 4 - 10},
        {"one-line box, status", OneLineBox, true, 11 + 3 - 10},
    };
    const WCLKDrawContext screen;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WBRKEvent *drawn = c.kind == Bar ? allDayEvent : event;
        const QRectF piece = c.kind == FullBox ? box : c.kind == OneLineBox ? oneLine : bar;
        const auto render = [&] {
            QImage image(260, 120, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            if (c.kind == Bar)
                drawAllDayInView(*drawn, p, screen, piece, WCLKDrawMode::ClosedStart, WCLKDrawMode::ClosedEnd, false,
                                 true);
            else
                drawInView(*drawn, p, screen, piece, WCLKDrawMode::ClosedStart, WCLKDrawMode::ClosedEnd, false, true);
            return image;
        };
        drawn->setNote(QString());
        drawn->setStatus(QVariant());
        const QImage plain = render();
        const QString iconName = c.status ? QStringLiteral("eventTentative") : QStringLiteral("eventWithNotes");
        if (c.status)
            drawn->setStatus(WCLKEventStatus::Tentative);
        else
            drawn->setNote(QStringLiteral("a note"));
        const QImage withIcon = render();
        const QImage icon = WCLKEventIcons::image(iconName);
        ASSERT_EQ(icon.height(), 10);
        // The icon's columns: 6 points in from the right edge.
        const int right = int(piece.x() + piece.width() - 6);
        const auto [first, last] = differingRows(plain, withIcon, right - icon.width(), right);
        ASSERT_GE(first, 0) << "no icon drawn";
        EXPECT_EQ(first, int(piece.y()) + c.iconTop + firstInkedRow(icon));
        EXPECT_LT(last, int(piece.y()) + c.iconTop + icon.height());
    }
}

// An event's length in days counts the whole days elapsed, not the midnights
// crossed: late evening to early morning is no day.
TEST_F(DayGridLayoutTest, DurationCountsWholeDaysElapsed)
{
    const struct {
        const char *what;
        QDateTime start, end;
        int days;
    } cases[] = {
        {"over midnight", paris(day(0), 23), paris(day(1), 1), 0},
        {"two days to the minute", paris(day(0), 9), paris(day(2), 9), 2},
        {"a minute short of two days", paris(day(0), 9), paris(day(2), 8, 59), 1},
        {"one day", paris(day(0), 0), paris(day(1), 0), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WBRKEvent *event = timed(QString::fromLatin1(c.what), c.start, c.end);
        EXPECT_EQ(durationAsInt(*event), c.days);
        EXPECT_EQ(eventDays(*event, WFKCalendar::defaultTimeZone()).durationDays, c.days);
    }
}
