// The events module's calendars in the assembled program: events made,
// moved, stretched, opened and copied with the mouse in the week, day and
// month views, their stored dates read back from the events store; the
// add button opening a new event's window on the period shown; an event
// mailed from its menu.

#include "ProgramFixture.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRect>

namespace programtest {
namespace {

class EventsCalendarJourney : public StartedProgramFixture
{
protected:
    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        chooseModule(QStringLiteral("Events"));
    }

    // The period mode, then the calendar of that mode (the list shows
    // first for a mode never shown as a calendar).
    void showCalendar(const QString &mode, const QString &part)
    {
        ASSERT_TRUE(menu(QStringLiteral("View > ") + mode));
        sync(300);
        if (!isShown(part))
            ASSERT_TRUE(menu(QStringLiteral("Events > Show Events As")));
        sync(300);
        ASSERT_TRUE(isShown(part)) << part.toStdString();
    }

    bool isShown(const QString &cls)
    {
        return !call(QStringLiteral("widgets"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                                  {QLatin1String("class"), cls}})
                    .value(QLatin1String("widgets"))
                    .toArray()
                    .isEmpty();
    }

    QRect rectOf(const QString &cls)
    {
        const QJsonArray r = value({.window = QStringLiteral("WABMainWindow"), .cls = cls})
                                 .value(QLatin1String("rect"))
                                 .toArray();
        return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
    }

    // The middle of a day column of the week or day view's part (its own
    // coordinates): columns right of the 45-point ruler, less the scroller.
    static int columnX(const QRect &part, int columns, int column, int scroller)
    {
        const int width = (part.width() - 45 - scroller) / columns;
        const int origin = part.width() - scroller - columns * width;
        return origin + column * width + width / 2;
    }

    // The minute at the top of the hour grid's visible part.
    int firstVisibleMinute() { return rectOf(QStringLiteral("QScrollArea")).y() - rectOf(grid).y(); }

    // The stored start and end of an event, in seconds, and whether it is all-day.
    struct Stored
    {
        qint64 start = 0, end = 0;
        bool allDay = false;
        bool operator==(const Stored &) const = default;
    };
    Stored stored(const QString &summary)
    {
        const QList<QVariantList> rows = query(dataFolder() + QStringLiteral("/Events.coredata"),
                                               QStringLiteral("SELECT a_dtstart, a_dtend, a_allDay FROM "
                                                              "t_CalendarElement WHERE a_summary = ?"),
                                               {summary});
        EXPECT_EQ(rows.size(), 1) << summary.toStdString();
        if (rows.size() != 1)
            return {};
        return {rows[0][0].toLongLong() / unit, rows[0][1].toLongLong() / unit, rows[0][2].toBool()};
    }

    int storedCount()
    {
        return query(dataFolder() + QStringLiteral("/Events.coredata"),
                     QStringLiteral("SELECT COUNT(*) FROM t_CalendarElement"))
            .value(0)
            .value(0)
            .toInt();
    }

    // Whether the pop-up menu shown has an enabled item of that text.
    bool popupItemEnabled(const QString &text)
    {
        for (const QJsonValue &item : popupItems())
            if (item.toObject().value(QLatin1String("text")).toString() == text)
                return item.toObject().value(QLatin1String("enabled")).toBool();
        return false;
    }

    // Types a title into the in-place editor a new event opens with.
    void title(const QString &text)
    {
        key(QStringLiteral("Ctrl+A"));
        type(text);
        key(QStringLiteral("Return"));
        sync(500);
    }

    static constexpr qint64 day = 24 * 3600;
    static constexpr qint64 unit = 1000; // milliseconds stored
    const QString grid = QStringLiteral("WCLKEventCalendarDaysView");
    const QString strip = QStringLiteral("WCLKEventCalendarAllDaysView");
};

TEST_F(EventsCalendarJourney, TheWeekViewMovesAndStretchesEventsWithTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    // The grid opens on the working day, not at midnight.
    const int top = firstVisibleMinute();
    EXPECT_GT(top, 6 * 60);
    EXPECT_LT(top, 11 * 60);
    const QRect days = rectOf(grid);
    const QRect band = rectOf(strip);
    const int scroller = band.width() - days.width();
    const auto gridX = [&](int column) { return columnX(days, 7, column, 0); };
    const auto stripX = [&](int column) { return columnX(band, 7, column, scroller); };

    // A timed event drawn on Wednesday from 11:00 to 12:00, an all-day one
    // made by a double click on Tuesday's band.
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(gridX(2), 11 * 60 + 1),
         QPoint(gridX(2), 12 * 60 + 1));
    title(QStringLiteral("Review"));
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(stripX(1), 12));
    title(QStringLiteral("Offsite"));
    const Stored review = stored(QStringLiteral("Review"));
    const Stored offsite = stored(QStringLiteral("Offsite"));
    EXPECT_EQ(review.end - review.start, 3600);
    EXPECT_TRUE(offsite.allDay);

    // The timed event's body to Friday at the same hour, its bottom edge
    // an hour lower; the bar to Thursday.
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(gridX(2), 11 * 60 + 30),
         QPoint(gridX(4), 11 * 60 + 30));
    sync(300);
    EXPECT_EQ(stored(QStringLiteral("Review")), (Stored{review.start + 2 * day, review.end + 2 * day, false}));
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(gridX(4), 12 * 60 - 2),
         QPoint(gridX(4), 13 * 60 - 2));
    sync(300);
    EXPECT_EQ(stored(QStringLiteral("Review")), (Stored{review.start + 2 * day, review.end + 2 * day + 3600, false}));
    drag({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(stripX(1), 12), QPoint(stripX(3), 12));
    sync(300);
    EXPECT_EQ(stored(QStringLiteral("Offsite")), (Stored{offsite.start + 2 * day, offsite.end + 2 * day, true}));
    // The bar's right end, not selected, stretches it over Friday.
    click({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(stripX(6), 12));
    const int barEnd = columnX(band, 7, 4, scroller) - (stripX(1) - stripX(0)) / 2 - 2;
    drag({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(barEnd, 12), QPoint(stripX(4), 12));
    sync(300);
    EXPECT_EQ(stored(QStringLiteral("Offsite")), (Stored{offsite.start + 2 * day, offsite.end + 3 * day, true}));

    // A right click on the timed event offers Copy; the copy is on the clipboard.
    const QString before = state().value(QLatin1String("clipboard")).toString();
    rightClick({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(gridX(4), 11 * 60 + 30));
    EXPECT_TRUE(popupItemEnabled(QStringLiteral("Copy"))) << QJsonDocument(popupItems()).toJson().toStdString();
    choosePopupItem(QStringLiteral("Copy"));
    const QString copied = state().value(QLatin1String("clipboard")).toString();
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_NE(copied, before);
}

TEST_F(EventsCalendarJourney, TheAllDayStripMakesNoEventOnItsRulerAndTakesClicksOnItsBottomBand)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect band = rectOf(strip);
    const int scroller = band.width() - rectOf(grid).width();
    // The labels left of the first day make nothing.
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = strip}, QPoint(20, 12));
    key(QStringLiteral("Escape"));
    sync(300);
    EXPECT_EQ(storedCount(), 0);
    // The last points above the strip's lower border still make a day's event.
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = strip},
                QPoint(columnX(band, 7, 2, scroller), band.height() - 2));
    title(QStringLiteral("Holiday"));
    EXPECT_TRUE(stored(QStringLiteral("Holiday")).allDay);
}

TEST_F(EventsCalendarJourney, TheDayViewMovesAnEventAndItsEndToOtherHours)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    const QRect days = rectOf(grid);
    const int x = columnX(days, 1, 0, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 1), QPoint(x, 12 * 60 + 1));
    title(QStringLiteral("Call"));
    const Stored call = stored(QStringLiteral("Call"));
    EXPECT_EQ(call.end - call.start, 3600);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30), QPoint(x, 13 * 60 + 30));
    sync(300);
    EXPECT_EQ(stored(QStringLiteral("Call")), (Stored{call.start + 7200, call.end + 7200, false}));
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 14 * 60 - 2), QPoint(x, 14 * 60 + 28));
    sync(300);
    EXPECT_EQ(stored(QStringLiteral("Call")), (Stored{call.start + 7200, call.end + 7200 + 1800, false}));
}

TEST_F(EventsCalendarJourney, MailEventInAnEventsMenuOpensAMessageWithTheEvent)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    const int x = columnX(rectOf(grid), 1, 0, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 1), QPoint(x, 12 * 60 + 1));
    title(QStringLiteral("Dentist"));
    const int windowsBefore = windowTitles().size();
    rightClick({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    ASSERT_TRUE(popupItemEnabled(QStringLiteral("Mail Event"))) << QJsonDocument(popupItems()).toJson().toStdString();
    choosePopupItem(QStringLiteral("Mail Event"));
    sync(1000);
    // A message window, titled with the event, waits for the user to send it.
    ASSERT_GT(windowTitles().size(), windowsBefore) << windowTitles().join(u'|').toStdString();
    bool titled = false;
    const QJsonArray widgets = call(QStringLiteral("widgets"), {{QLatin1String("window"), QStringLiteral("com.norvale.WMEKEmailEdition")}})
                                   .value(QLatin1String("widgets"))
                                   .toArray();
    for (const QJsonValue &widget : widgets)
        for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
            titled = titled || text.toString() == QLatin1String("Dentist");
    EXPECT_TRUE(titled) << "the message's subject is the event's title";
}

TEST_F(EventsCalendarJourney, TheMonthViewMovesAnEventToAnotherDay)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    const QRect month = rectOf(QStringLiteral("WABEventCalendarMonthlyView"));
    // The first week's row: a 44-point header, then the day numbers' band
    // and the first line of each cell.
    const int cell = month.width() / 7;
    const auto cellX = [cell](int column) { return column * cell + cell / 2; };
    const int firstLine = 44 + 17 + 7;
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventCalendarMonthlyView")},
                QPoint(cellX(1), firstLine + 30));
    title(QStringLiteral("Planning"));
    const Stored planning = stored(QStringLiteral("Planning"));
    EXPECT_EQ(planning.end - planning.start, 3600);
    // Released after the move began and before the drag left the view.
    drag({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventCalendarMonthlyView")},
         QPoint(cellX(1), firstLine), QPoint(cellX(3), firstLine), {},
         {QPoint(cellX(1) + 6, firstLine), QPoint(cellX(1) + 12, firstLine)});
    sync(300);
    EXPECT_EQ(stored(QStringLiteral("Planning")), (Stored{planning.start + 2 * day, planning.end + 2 * day, false}));
}

// With the hour grid as the focus, the menus reach the events pane: the
// export of the selected event names events and writes the one chosen in
// the grid, the navigation's next month moves the calendar beside it, and
// Delete removes the event.
TEST_F(EventsCalendarJourney, TheMenusReachThePaneFromTheHourGrid)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect days = rectOf(grid);
    const int x = columnX(days, 7, 3, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 1), QPoint(x, 12 * 60 + 1));
    title(QStringLiteral("Interview"));
    click({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    sync(300);

    ASSERT_TRUE(menu(QStringLiteral("File > Export > Selected Event(s)...")));
    sync(300);
    const QString path = home() + QStringLiteral("/interview.ics");
    chooseFile(path);
    sync(300);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("SUMMARY:Interview"));

    const Locator shownMonth{.window = QStringLiteral("WABMainWindow"),
                             .cls = QStringLiteral("WTKEnhancedCalendarActionTextField")};
    const QString before = text(shownMonth);
    click({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    ASSERT_TRUE(menu(QStringLiteral("View > Next Month")));
    sync(300);
    EXPECT_NE(text(shownMonth), before);
    ASSERT_TRUE(menu(QStringLiteral("View > Previous Month")));
    sync(300);
    EXPECT_EQ(text(shownMonth), before);

    click({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    sync(300);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync(300);
    if (!alerts().isEmpty())
        answer(QStringLiteral("Delete"));
    sync(300);
    EXPECT_EQ(storedCount(), 0) << alerts().join(u'|').toStdString();
}

// The month view's Previous, Today and Next move the month shown, as the
// navigation calendar beside it shows.
TEST_F(EventsCalendarJourney, TheMonthViewsButtonsMoveTheMonthShown)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Month"), QStringLiteral("WABEventCalendarMonthlyView")));
    const Locator shownMonth{.window = QStringLiteral("WABMainWindow"),
                             .cls = QStringLiteral("WTKEnhancedCalendarActionTextField")};
    const auto monthName = [](int fromNow) {
        return QLocale::c().toString(QDate::currentDate().addMonths(fromNow), QStringLiteral("MMM yyyy"));
    };
    ASSERT_EQ(text(shownMonth), monthName(0));
    const struct
    {
        const char *button;
        int fromNow;
    } presses[] = {{"\u25B6", 1}, {"\u25B6", 2}, {"\u25C0", 1}, {"Today", 0}};
    for (const auto &press : presses) {
        SCOPED_TRACE(press.button);
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QToolButton"),
               .text = QString::fromUtf8(press.button)});
        sync(300);
        EXPECT_EQ(text(shownMonth), monthName(press.fromNow));
    }
}

TEST_F(EventsCalendarJourney, ADoubleClickOpensTheEventsWindowWhenFullEditionIsChosen)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Week"), grid));
    const QRect days = rectOf(grid);
    const int x = columnX(days, 7, 3, 0);
    drag({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 1), QPoint(x, 12 * 60 + 1));
    title(QStringLiteral("Interview"));
    // By default a double click types the title in place.
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Interview")));
    key(QStringLiteral("Escape"));
    // The Actions preferences: a double click opens the full edition.
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    click({.window = QStringLiteral("Pelmora Preferences"), .cls = QStringLiteral("WPKIconbarPrefItem"),
           .text = QStringLiteral("Actions")});
    focus({.window = QStringLiteral("Actions Preferences"), .cls = QStringLiteral("QComboBox"),
           .label = QStringLiteral("Double-clicking an event")});
    type(QStringLiteral("F"));
    click({.window = QStringLiteral("Actions Preferences"), .text = QStringLiteral("Apply")});
    dismissWindows();
    doubleClick({.window = QStringLiteral("WABMainWindow"), .cls = grid}, QPoint(x, 11 * 60 + 30));
    sync(500);
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Interview"))) << windowTitles().join(u'|').toStdString();
}

TEST_F(EventsCalendarJourney, TheAddButtonOpensANewEventOnTheDayShown)
{
    ASSERT_NO_FATAL_FAILURE(showCalendar(QStringLiteral("Day"), grid));
    // The day view's Next button: tomorrow.
    click({.window = QStringLiteral("WABMainWindow"), .text = QString(QChar(0x25B6))});
    sync(300);
    const int before = storedCount();
    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Add Event")});
    sync(500);
    ASSERT_TRUE(windowTitles().size() > 1) << windowTitles().join(u'|').toStdString();
    // Nothing is stored before the window is done.
    EXPECT_EQ(storedCount(), before);
    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Dentist"));
    key(QStringLiteral("Return"));
    click({.window = window, .text = QStringLiteral("Done")});
    sync(500);
    const Stored dentist = stored(QStringLiteral("Dentist"));
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(dentist.start).date(), QDate::currentDate().addDays(1));
}

} // namespace
} // namespace programtest
