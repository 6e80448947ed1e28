// The details pane beside the event list, in the assembled program: the
// status of one occurrence of a weekly event asks first, the category
// pop-up lists the categories, a pop-up opens from its title, and the
// invitation banner of an event with attendees sends the invitation with an
// event template, there and in the event's own window; an event's times
// read the same in the list and the pane; the invitation of a moved
// instance carries its series, and names the preferred address of the
// user's own card as its organizer.

#include "ProgramFixture.h"

#include "platform/testmain/GalleryHelper.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace programtest {
namespace {

constexpr int confirmedStatus = 10030;

class EventDetailsProgram : public ProgramFixture
{
protected:
    // A weekly event that began a week ago at 10:00, and two single ones
    // today, one of them with an attendee, imported through File > Import Calendar….
    void importWeeklyEvent()
    {
        const QDate weekAgo = QDate::currentDate().addDays(-7);
        const QString day = weekAgo.toString(QStringLiteral("yyyyMMdd"));
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                      "BEGIN:VEVENT\r\nUID:w-1\r\nDTSTART:%1T100000\r\nDTEND:%1T110000\r\n"
                                      "RRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:Weekly review\r\nEND:VEVENT\r\n"
                                      "BEGIN:VEVENT\r\nUID:s-1\r\nDTSTART:%2T140000\r\nDTEND:%2T150000\r\n"
                                      "SUMMARY:Budget review\r\nEND:VEVENT\r\n"
                                      "BEGIN:VEVENT\r\nUID:m-1\r\nDTSTART:%2T160000\r\nDTEND:%2T170000\r\n"
                                      "SUMMARY:Planning meeting\r\n"
                                      "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;CN=Ada Lovelace:"
                                      "mailto:ada@example.org\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                                  .arg(day, today));
    }

    // The program started on the imported events, the week's list shown
    // and one of today's events selected.
    void startWithTodaysEventSelected(const QString &title)
    {
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        ASSERT_NO_FATAL_FAILURE(importWeeklyEvent());
        ASSERT_NO_FATAL_FAILURE(showTheWeek());
        ASSERT_TRUE(selectRow(rowToday(title)));
        sync();
    }

    // The week's list, in a window wide enough for the details pane's
    // pop-ups.
    void showTheWeek()
    {
        call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                        {QLatin1String("width"), 1400},
                                        {QLatin1String("height"), 900}});
        ASSERT_TRUE(menu(QStringLiteral("View > Week")));
        sync();
    }

    // The program started on a received invitation, "Budget review" today
    // at 14:00 from Bob Stone, selected in the week's list.
    void startOnTodaysInvitation()
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        const QString path = writeInvitationFile(
            QStringLiteral("invitation.ics"),
            QStringLiteral("BEGIN:VEVENT\r\nUID:invitation-1\r\nDTSTAMP:20261201T080000Z\r\n"
                           "DTSTART:%1T140000\r\nDTEND:%1T150000\r\nSUMMARY:Budget review\r\n")
                    .arg(today)
                + invitationPeople() + QStringLiteral("END:VEVENT\r\n"));
        ASSERT_NO_FATAL_FAILURE(startOnCalendarFile(path));
        chooseModule(QStringLiteral("Events"));
        ASSERT_NO_FATAL_FAILURE(showTheWeek());
        ASSERT_TRUE(selectRow(rowToday(QStringLiteral("Budget review"))));
        sync();
    }

    // The list row of today's event of that title.
    int rowToday(const QString &summary)
    {
        const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
        for (int row = 0; row < listed.size(); ++row) {
            const QStringList cells = listed.at(row).split(QLatin1Char('\t'));
            if (cells.contains(summary) && listed.at(row).contains(QLatin1String("Today")))
                return row;
        }
        return -1;
    }

    // The stored rows of the event: status and whether each is a detached
    // occurrence.
    QList<QVariantList> stored(const QString &summary)
    {
        return storeRows(Store::Events, QStringLiteral("SELECT a_status, a_isIcsDetached FROM t_CalendarElement WHERE a_summary = ? "
                                    "ORDER BY a_isIcsDetached"),
                     {summary});
    }

    // The texts of the labels a window shows (hidden banners show none).
    QStringList shownLabels(const QString &window = QStringLiteral("WABMainWindow"))
    {
        return texts(window, QStringLiteral("QLabel"));
    }

    QStringList texts(const QString &window, const QString &cls = {})
    {
        QJsonObject arguments{{QLatin1String("window"), window}};
        if (!cls.isEmpty())
            arguments.insert(QLatin1String("class"), cls);
        QStringList shown;
        const QJsonArray widgets = call(QStringLiteral("widgets"), arguments).value(QLatin1String("widgets")).toArray();
        for (const QJsonValue &widget : widgets)
            for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
                shown << text.toString();
        return shown;
    }

    // The "Send Invitation" button of the banner `window` shows offers the
    // event invitation templates (not the task ones); the one chosen opens
    // the invitation's message, which waits for the user to send it.
    void sendInvitationWithAnEventTemplate(const QString &window, const QString &summary)
    {
        ASSERT_TRUE(shownLabels(window).contains(QStringLiteral("The attendees are not invited yet.")))
            << shownLabels(window).join(u'|').toStdString();
        const int windowsBefore = windowTitles().size();
        click({.window = window, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Send Invitation")});
        sync();
        QStringList templates;
        for (const QJsonValue &item : popupItems())
            templates << item.toObject().value(QLatin1String("text")).toString();
        ASSERT_TRUE(templates.contains(QStringLiteral("Event Invitation"))) << templates.join(u'|').toStdString();
        EXPECT_FALSE(templates.contains(QStringLiteral("Task Invitation")));
        choosePopupItem(QStringLiteral("Event Invitation"));
        waitUntil([&] { return windowTitles().size() > windowsBefore; });
        ASSERT_GT(windowTitles().size(), windowsBefore) << windowTitles().join(u'|').toStdString();
        // The event template's subject, filled with this event.
        const QStringList message = texts(QStringLiteral("com.norvale.WMEKEmailEdition"));
        EXPECT_TRUE(message.contains(QStringLiteral("Invitation: ") + summary)) << message.join(u'|').toStdString();
    }

    // The text of the one invitation file handed to a message (in the
    // program's private temporary folder), its folded lines joined.
    void readInvitationFile(QString &text)
    {
        QStringList files;
        QDirIterator found(home() + QStringLiteral("/run"), {QStringLiteral("Event-*.ics")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (found.hasNext())
            files << found.next();
        ASSERT_EQ(files.size(), 1) << files.join(u'|').toStdString();
        QFile file(files.first());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n "), QString());
    }

    // The fields of the details pane's Start row once it shows the event of
    // that title, left to right (day, month, year, hour, minute, AM/PM).
    QStringList startRowFields(const QString &title)
    {
        const auto firstText = [](const QJsonObject &widget) {
            return widget.value(QLatin1String("texts")).toArray().first().toString();
        };
        // The pane fills once the selection reaches it: waited for, not assumed.
        QJsonArray widgets;
        int startRowY = -1;
        const bool filled = eventually([&] {
            widgets = call(QStringLiteral("widgets"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")}})
                          .value(QLatin1String("widgets"))
                          .toArray();
            bool titled = false;
            startRowY = -1;
            for (const QJsonValue &widget : widgets) {
                const QString cls = widget[QLatin1String("class")].toString();
                titled = titled || (cls == QLatin1String("WTKARTitleTextField") && firstText(widget.toObject()) == title);
                if ((cls == QLatin1String("QLabel") || cls == QLatin1String("WTKRowLabel"))
                    && firstText(widget.toObject()) == QLatin1String("Start"))
                    startRowY = widget[QLatin1String("rect")][1].toInt();
            }
            return titled && startRowY >= 0;
        });
        EXPECT_TRUE(filled) << "the details pane does not show " << title.toStdString() << " with a Start row";
        QMap<int, QString> fields;
        for (const QJsonValue &widget : widgets) {
            const QString cls = widget[QLatin1String("class")].toString();
            const QJsonArray rect = widget[QLatin1String("rect")].toArray();
            if ((cls == QLatin1String("WTKARUnitTextField") || cls == QLatin1String("WTKARAMPMTextField"))
                && std::abs(rect.at(1).toInt() - startRowY) <= 4)
                fields.insert(rect.at(0).toInt(), firstText(widget.toObject()));
        }
        return fields.values();
    }

    // Opens a pop-up of the details pane by the label of its row: a click on
    // its title, at the left of the row (the rest of the row is blank).
    QStringList openPopUp(const QString &label)
    {
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKDetailsPopUpButton"),
               .label = label},
              QPoint(12, 8));
        sync();
        QStringList items;
        for (const QJsonValue &item : popupItems())
            items << item.toObject().value(QLatin1String("text")).toString();
        return items;
    }
};

TEST_F(EventDetailsProgram, StatusOfOneOccurrenceAsksAndCancelOrOnlyThisEventDecide)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importWeeklyEvent());
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    const int row = rowToday(QStringLiteral("Weekly review"));
    ASSERT_GE(row, 0) << rows().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(selectRow(row));
    sync();

    // Cancel: nothing stored changes, and the series keeps its status.
    EXPECT_TRUE(openPopUp(QStringLiteral("Status")).contains(QStringLiteral("Confirmed")));
    choosePopupItem(QStringLiteral("Confirmed"));
    sync();
    ASSERT_EQ(alerts().size(), 1);
    ASSERT_TRUE(alerts().first().startsWith(QLatin1String("Changing a recurring event"))) << alerts().first().toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    QList<QVariantList> events = stored(QStringLiteral("Weekly review"));
    ASSERT_EQ(events.size(), 1) << "no occurrence was detached";
    EXPECT_NE(events.first().value(0).toInt(), confirmedStatus);

    // Only this event: the occurrence is stored on its own, confirmed; the
    // series is not.
    ASSERT_TRUE(selectRow(rowToday(QStringLiteral("Weekly review"))));
    sync();
    openPopUp(QStringLiteral("Status"));
    choosePopupItem(QStringLiteral("Confirmed"));
    sync();
    ASSERT_EQ(alerts().size(), 1);
    ASSERT_TRUE(alerts().first().startsWith(QLatin1String("Changing a recurring event"))) << alerts().first().toStdString();
    answer(QStringLiteral("Only this event"));
    sync();
    events = stored(QStringLiteral("Weekly review"));
    ASSERT_EQ(events.size(), 2);
    EXPECT_NE(events.at(0).value(0).toInt(), confirmedStatus) << "the source";
    EXPECT_EQ(events.at(1).value(0).toInt(), confirmedStatus) << "the detached occurrence";
    EXPECT_EQ(events.at(1).value(1).toInt(), 1);
    EXPECT_TRUE(isRunning());
}

// An event's times read the same in the list and in the details pane, away
// from UTC: a floating time (no zone in the file) is the wall-clock time the
// file holds on every clock, and a time of the event's own zone is what that
// zone's clock shows, not the local clock.
TEST_F(EventDetailsProgram, AnEventsTimesReadTheSameInTheListAndTheDetailsPane)
{
    const QByteArray zone("Europe/Berlin");
    setEnvironment(QStringLiteral("TZ"), QString::fromLatin1(zone));
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString day = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(zone)).date().toString(QStringLiteral("yyyyMMdd"));
    const struct
    {
        const char *title;
        const char *zoneParameter; // of DTSTART and DTEND
    } cases[] = {{"Floating standup", ""}, {"New York standup", ";TZID=America/New_York"}};
    QString events;
    for (const auto &c : cases)
        events += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTART%2:%3T100000\r\nDTEND%2:%3T103000\r\n"
                                 "SUMMARY:%1\r\nEND:VEVENT\r\n")
                      .arg(QLatin1String(c.title), QLatin1String(c.zoneParameter), day);
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n") + events
                   + QStringLiteral("END:VCALENDAR\r\n"));
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    for (const auto &c : cases) {
        const QString title = QLatin1String(c.title);
        SCOPED_TRACE(c.title);
        const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [&title](const QString &row) { return row.split(u'\t').contains(title); });
        ASSERT_NE(found, listed.end()) << listed.join(u'|').toStdString();
        const QStringList cells = found->split(QLatin1Char('\t'));
        const qsizetype at = cells.indexOf(title);
        ASSERT_LT(at + 2, cells.size()) << found->toStdString();
        EXPECT_TRUE(cells.at(at + 1).startsWith(QLatin1String("Today 10:00"))) << found->toStdString();
        EXPECT_TRUE(cells.at(at + 2).startsWith(QLatin1String("Today 10:30"))) << found->toStdString();

        ASSERT_TRUE(selectRow(int(found - listed.begin())));
        sync();
        const QStringList shown = startRowFields(title);
        ASSERT_GE(shown.size(), 3) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown.mid(shown.size() - 3), (QStringList{QStringLiteral("10"), QStringLiteral("00"), QStringLiteral("AM")}))
            << shown.join(u'|').toStdString();
    }
}

// The Start row's time stands on the line of its date: the hour, minute and
// AM/PM fields share the day, month and year fields' top and bottom, all
// within the row (none reaches below it and is cut off).
TEST_F(EventDetailsProgram, TheStartRowsTimeStandsOnTheLineOfItsDate)
{
    ASSERT_NO_FATAL_FAILURE(startWithTodaysEventSelected(QStringLiteral("Budget review")));
    const QString window = QStringLiteral("WABMainWindow");
    ASSERT_EQ(startRowFields(QStringLiteral("Budget review")).size(), 6);
    QRect row;
    QList<QRect> fields;
    for (const QJsonValue &widget : widgets(window, QStringLiteral("WTKLabelDateTimeRowView"))) {
        const QRect rect = rectOf(widget.toObject());
        if (row.isNull() || rect.y() < row.y())
            row = rect; // Start comes before End
    }
    ASSERT_FALSE(row.isNull());
    for (const QJsonValue &widget : widgets(window)) {
        const QString cls = widget[QLatin1String("class")].toString();
        const QRect rect = rectOf(widget.toObject());
        if ((cls == QLatin1String("WTKARUnitTextField") || cls == QLatin1String("WTKARAMPMTextField"))
            && rect.intersects(row))
            fields << rect;
    }
    ASSERT_EQ(fields.size(), 6) << "day, month, year, hour, minute and AM/PM";
    for (const QRect &field : std::as_const(fields)) {
        EXPECT_EQ(field.top(), fields.first().top());
        EXPECT_EQ(field.bottom(), fields.first().bottom());
        EXPECT_TRUE(row.contains(field)) << field.y() << "+" << field.height() << " in " << row.y() << "+" << row.height();
    }
    screenshot(galleryDirectory() + QStringLiteral("/program/event-details-start-row.png"), window);
}

TEST_F(EventDetailsProgram, CategoryPopUpListsTheEventCategoriesAndMarksTheChosenOne)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importWeeklyEvent());
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    const int row = rowToday(QStringLiteral("Budget review"));
    ASSERT_GE(row, 0) << rows().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(selectRow(row));
    sync();
    // The categories panel, open on the list's selection.
    ASSERT_TRUE(menu(QStringLiteral("Window > Categories")));
    sync();
    const Locator panel{.window = QStringLiteral("Categories"), .cls = QStringLiteral("QTableWidget")};

    const QStringList items = openPopUp(QStringLiteral("Category"));
    const QList<QVariantList> names = storeRows(Store::Categories, QStringLiteral("SELECT a_name FROM t_Category WHERE a_types & 16 "
                                                           "AND a_name IS NOT NULL AND a_name <> ''"));
    ASSERT_FALSE(names.isEmpty());
    for (const QVariantList &name : names)
        EXPECT_TRUE(items.contains(name.value(0).toString()))
            << name.value(0).toString().toStdString() << " not in " << items.join(QLatin1Char('|')).toStdString();
    // A category chosen there becomes the event's.
    QString chosen;
    for (const QVariantList &name : names)
        if (name.value(0).toString() != QLatin1String("No Category"))
            chosen = name.value(0).toString();
    ASSERT_FALSE(chosen.isEmpty());
    choosePopupItem(chosen);
    sync();
    const QList<QVariantList> categories = storeRows(Store::Events, QStringLiteral("SELECT a_primaryCategoryId FROM t_CalendarElement WHERE a_summary = ?"),
        {QStringLiteral("Budget review")});
    ASSERT_EQ(categories.size(), 1);
    EXPECT_FALSE(categories.first().value(0).toString().isEmpty());
    EXPECT_NE(categories.first().value(0).toString(), QStringLiteral("0"));
    // The categories panel follows at once.
    EXPECT_TRUE(eventually([&] { return categoriesPanelTicks(chosen); })) << checkedRows(panel).join(u'|').toStdString();
    // A second one chosen there joins the first, as the Events menu's
    // labelling does: the pop-up ticks both, the second as the primary one.
    QString second;
    for (const QVariantList &name : names)
        if (name.value(0).toString() != QLatin1String("No Category") && name.value(0).toString() != chosen
            && second.isEmpty())
            second = name.value(0).toString();
    ASSERT_FALSE(second.isEmpty());
    openPopUp(QStringLiteral("Category"));
    choosePopupItem(second);
    sync();
    openPopUp(QStringLiteral("Category"));
    QStringList ticked;
    for (const QJsonValue &item : popupItems())
        if (item[QLatin1String("checked")].toBool())
            ticked << item[QLatin1String("text")].toString();
    dismissWindows();
    ticked.sort();
    QStringList both{chosen, second};
    both.sort();
    EXPECT_EQ(ticked, both);
}

// An event's category colours its box in the week view, the colour the
// sources list shows beside that category; an event without a category has
// no colour of its own.
TEST_F(EventDetailsProgram, AnEventsCategoryColoursItsBox)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importWeeklyEvent());
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    ASSERT_TRUE(selectRow(rowToday(QStringLiteral("Budget review"))));
    sync();
    ASSERT_TRUE(openPopUp(QStringLiteral("Category")).contains(QStringLiteral("Work")));
    choosePopupItem(QStringLiteral("Work"));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Events > Show as Calendar View")));
    sync();
    QString budget, planning;
    bool planningDrawn = false;
    for (const DrawnShape &shape : drawnShapes({.window = QStringLiteral("WABMainWindow"),
                                                .cls = QStringLiteral("WCLKEventCalendarDaysView")})) {
        if (shape.title == QLatin1String("Budget review"))
            budget = shape.color;
        if (shape.title == QLatin1String("Planning meeting")) {
            planning = shape.color;
            planningDrawn = true;
        }
    }
    ASSERT_TRUE(planningDrawn);
    EXPECT_TRUE(planning.isEmpty()) << planning.toStdString();
    ASSERT_FALSE(budget.isEmpty());
    const QStringList shown = rowColors(QStringLiteral("Work"), {.window = QStringLiteral("WABMainWindow"),
                                                                 .name = QStringLiteral("EVENT_CRIT_TITLE")});
    // As drawn there, smoothed at its edges: near the colour itself.
    const QColor own = QColor::fromString(budget);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&own](const QString &name) {
        const QColor drawn = QColor::fromString(name);
        return std::abs(drawn.red() - own.red()) + std::abs(drawn.green() - own.green())
                   + std::abs(drawn.blue() - own.blue())
               < 60;
    })) << budget.toStdString() << " not in " << shown.join(u' ').toStdString();
}

// A quick edit of the event shows the type pop-up, each type with its
// picture.
TEST_F(EventDetailsProgram, AQuickEditShowsTheTypePopUpWithTheTypesPictures)
{
    ASSERT_NO_FATAL_FAILURE(startWithTodaysEventSelected(QStringLiteral("Budget review")));
    const Locator typePopUp{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKDetailsPopUpButton"),
                            .label = QStringLiteral("Type")};
    const Locator quickEdit{.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")};
    click(quickEdit);
    sync();
    // The pop-up opens from its title.
    click(typePopUp, QPoint(8, 8));
    sync();
    const QJsonArray items = popupItems(true);
    int pictured = 0;
    for (const QJsonValue &item : items)
        pictured += item.toObject().value(QLatin1String("icon")).toBool();
    EXPECT_GT(pictured, 3) << QJsonDocument(items).toJson().toStdString();
    dismissWindows();
}

// A pop-up of the details pane opens from its title; a click in the room of
// the value column beside its short title goes to the row and opens nothing.
TEST_F(EventDetailsProgram, APopUpOpensFromItsTitleNotFromTheRoomBesideIt)
{
    ASSERT_NO_FATAL_FAILURE(startWithTodaysEventSelected(QStringLiteral("Budget review")));
    for (const QString &label : {QStringLiteral("Status"), QStringLiteral("Category")}) {
        const Locator popUp{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKDetailsPopUpButton"),
                            .label = label};
        const QJsonArray rect = value(popUp).value(QLatin1String("rect")).toArray();
        const int width = rect.at(2).toInt();
        const int height = rect.at(3).toInt();
        ASSERT_GT(width, 120) << label.toStdString();
        for (const auto &[x, opens] : {std::pair{8, true}, {width - 4, false}}) {
            SCOPED_TRACE(testing::Message() << label.toStdString() << " at " << x << " of " << width);
            click(popUp, QPoint(x, height / 2));
            sync();
            EXPECT_EQ(!popupItems(true).isEmpty(), opens);
            dismissWindows();
        }
    }
}

TEST_F(EventDetailsProgram, TheInvitationBannerShowsForAnEventWithAttendeesAndSendsWithAnEventTemplate)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importWeeklyEvent());
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    const QString notInvited = QStringLiteral("The attendees are not invited yet.");

    // Nobody to invite: no banner.
    ASSERT_TRUE(selectRow(rowToday(QStringLiteral("Budget review"))));
    sync();
    EXPECT_FALSE(shownLabels().contains(notInvited)) << shownLabels().join(u'|').toStdString();

    // An attendee not invited yet: the banner, whose button offers the
    // event invitation templates.
    ASSERT_TRUE(selectRow(rowToday(QStringLiteral("Planning meeting"))));
    sync();
    ASSERT_NO_FATAL_FAILURE(
        sendInvitationWithAnEventTemplate(QStringLiteral("WABMainWindow"), QStringLiteral("Planning meeting")));
    EXPECT_TRUE(isRunning());
}

TEST_F(EventDetailsProgram, AnEventsOwnWindowShowsTheInvitationBannerAndSendsWithAnEventTemplate)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importWeeklyEvent());
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    const QString notInvited = QStringLiteral("The attendees are not invited yet.");
    const auto open = [this](const QString &summary) {
        const int row = rowToday(summary);
        ASSERT_GE(row, 0) << rows().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(rightClickRow(row));
        choosePopupItem(QStringLiteral("Open in Separate Window"));
        sync();
        ASSERT_TRUE(windowTitles().contains(summary)) << windowTitles().join(u'|').toStdString();
    };

    // Nobody to invite: no banner.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Budget review")));
    EXPECT_FALSE(shownLabels(QStringLiteral("Budget review")).contains(notInvited));
    closeWindow(QStringLiteral("Budget review"));
    sync();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Planning meeting")));
    ASSERT_NO_FATAL_FAILURE(
        sendInvitationWithAnEventTemplate(QStringLiteral("Planning meeting"), QStringLiteral("Planning meeting")));
    EXPECT_TRUE(isRunning());
}

// Quick Edit of an occurrence asks first; an edit left unchanged stores
// nothing, so the occurrence stays in its series, and one that changes the
// occurrence detaches it.
TEST_F(EventDetailsProgram, AQuickEditOfAnOccurrenceAsksAndDetachesItOnlyWhenChanged)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(importWeeklyEvent());
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    const QString summary = QStringLiteral("Weekly review");
    const auto selectToday = [&] {
        const int row = rowToday(summary);
        ASSERT_GE(row, 0) << rows().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(selectRow(row));
        sync();
    };
    const auto pressQuickEdit = [this] {
        click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
        sync();
    };
    const auto editing = [this] { return shownLabels().contains(QStringLiteral("Quick Edit")); };
    const auto askAndAnswer = [&](const QString &button) {
        pressQuickEdit();
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_TRUE(alerts().first().startsWith(QLatin1String("Editing a recurring event"))) << alerts().first().toStdString();
        answer(button);
        sync();
    };

    ASSERT_NO_FATAL_FAILURE(selectToday());
    ASSERT_NO_FATAL_FAILURE(askAndAnswer(QStringLiteral("Cancel")));
    EXPECT_FALSE(editing());
    EXPECT_EQ(stored(summary).size(), 1);

    // Entered and left again with no change: nothing stored changes.
    ASSERT_NO_FATAL_FAILURE(askAndAnswer(QStringLiteral("Only this occurence")));
    EXPECT_TRUE(editing()) << shownLabels().join(u'|').toStdString();
    pressQuickEdit();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_FALSE(editing());
    EXPECT_EQ(stored(summary).size(), 1) << "no occurrence was detached";

    // A change: the occurrence is stored on its own with it.
    ASSERT_NO_FATAL_FAILURE(selectToday());
    ASSERT_NO_FATAL_FAILURE(askAndAnswer(QStringLiteral("Only this occurence")));
    openPopUp(QStringLiteral("Status"));
    choosePopupItem(QStringLiteral("Confirmed"));
    sync();
    pressQuickEdit();
    const QList<QVariantList> events = stored(summary);
    ASSERT_EQ(events.size(), 2);
    EXPECT_NE(events.at(0).value(0).toInt(), confirmedStatus) << "the source";
    EXPECT_EQ(events.at(1).value(0).toInt(), confirmedStatus) << "the detached occurrence";
    EXPECT_EQ(events.at(1).value(1).toInt(), 1);
}

// Quick Edit of the source of a series warns first; Cancel leaves it alone
// and OK edits a copy, which stores nothing when left unchanged.
TEST_F(EventDetailsProgram, AQuickEditOfASourceOfOccurrencesWarnsFirst)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:d-1\r\nDTSTART:%1T090000\r\nDTEND:%1T093000\r\n"
                                  "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Daily sync\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(today));
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    const QString summary = QStringLiteral("Daily sync");
    const QString before = storeRows(Store::Events, QStringLiteral("SELECT a_dtstamp, a_dtend FROM t_CalendarElement WHERE a_summary = ?"),
                                     {summary})
                               .value(0)
                               .value(1)
                               .toString();
    // The All page lists the series itself, not its occurrences.
    ASSERT_TRUE(menu(QStringLiteral("View > All")));
    sync();
    ASSERT_TRUE(select(summary, {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")}));
    sync();
    const auto editing = [this] { return shownLabels().contains(QStringLiteral("Quick Edit")); };
    for (const QString &button : {QStringLiteral("Cancel"), QStringLiteral("OK")}) {
        SCOPED_TRACE(button.toStdString());
        click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
        sync();
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_TRUE(alerts().first().startsWith(QLatin1String("Changing an event \"source\" of occurrences")))
            << alerts().first().toStdString();
        answer(button);
        sync();
        EXPECT_EQ(editing(), button == QLatin1String("OK"));
    }
    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
    sync();
    EXPECT_FALSE(editing());
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    const QList<QVariantList> after = storeRows(Store::Events, QStringLiteral("SELECT a_dtstamp, a_dtend FROM t_CalendarElement WHERE a_summary = ?"),
                                                {summary});
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.first().value(1).toString(), before);
}

// Quick Edit of an event its own window is editing is refused: that window
// comes forward instead.
TEST_F(EventDetailsProgram, AQuickEditOfAnEventItsWindowEditsBringsThatWindowForward)
{
    ASSERT_NO_FATAL_FAILURE(startWithTodaysEventSelected(QStringLiteral("Budget review")));
    const QString summary = QStringLiteral("Budget review");
    ASSERT_TRUE(rightClickRow(rowToday(summary)));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    ASSERT_TRUE(windowTitles().contains(summary)) << windowTitles().join(u'|').toStdString();
    click({.window = summary, .text = QStringLiteral("Edit")});
    sync();
    focus({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")});
    sync();
    const auto active = [this] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("active")).toBool())
                return window.toObject().value(QLatin1String("title")).toString();
        return QString();
    };
    ASSERT_NE(active(), summary);
    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
    sync();
    waitUntil([&] { return active() == summary; });
    EXPECT_EQ(active(), summary);
    EXPECT_FALSE(shownLabels().contains(QStringLiteral("Quick Edit")));
    dismissWindows();
}

// An event quick edited in the details pane is not deleted under the edit:
// Edit > Delete tells so and keeps it, and deletes it once the edit ended.
TEST_F(EventDetailsProgram, AnEventBeingQuickEditedIsNotDeleted)
{
    ASSERT_NO_FATAL_FAILURE(startWithTodaysEventSelected(QStringLiteral("Budget review")));
    const QString summary = QStringLiteral("Budget review");
    const auto storedRows = [&] { return stored(summary).size(); };
    const auto editing = [this] { return shownLabels().contains(QStringLiteral("Quick Edit")); };
    ASSERT_EQ(storedRows(), 1);
    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
    sync();
    ASSERT_TRUE(editing());
    focus({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABEventTableView")});
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().first(),
              QStringLiteral("Edited Event\nYou cannot delete the currently edited event \"Budget review\"."));
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_EQ(storedRows(), 1);
    EXPECT_TRUE(editing());

    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
    sync();
    ASSERT_FALSE(editing());
    ASSERT_TRUE(selectRow(rowToday(summary)));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    waitUntil([&] { return storedRows() == 0; });
    EXPECT_EQ(storedRows(), 0);
}

// The tasks panel under the details pane: a click on its Title header sorts
// the tasks by title, ignoring case, and a second one turns the order round;
// the action button at the end of a task's title opens that task in its
// own window.
TEST_F(EventDetailsProgram, TheTasksPanelSortsByTitleAndItsTitleButtonOpensTheTask)
{
    skipAssistant();
    // The panel shown, 200 points high.
    setStoredDefault(QStringLiteral("3.2_TaskForEventShowViewPosition"), 200);
    ASSERT_TRUE(startAndDismissQuestions());
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-1\r\nSUMMARY:Water the plants\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:t-2\r\nSUMMARY:buy seeds\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n"));
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    const Locator panel{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("taskForEventTableView")};
    const QString task = QStringLiteral("Water the plants");
    const QString seeds = QStringLiteral("buy seeds");
    const auto titles = [&] {
        QStringList listed;
        for (const QString &cells : rows(panel))
            for (const QString &name : {task, seeds})
                if (cells.split(u'\t').contains(name))
                    listed << name;
        return listed;
    };
    ASSERT_TRUE(eventually([&] { return titles().size() == 2; })) << rows(panel).join(u'|').toStdString();
    const QList<TableColumn> columns = tableColumns(panel);
    const auto title = std::find_if(columns.begin(), columns.end(),
                                    [](const TableColumn &column) { return column.title == QLatin1String("Title"); });
    ASSERT_NE(title, columns.end());

    const Locator header{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("taskForEventTableHeader")};
    click(header, QPoint(title->left + 10, 8));
    sync();
    EXPECT_EQ(titles(), (QStringList{seeds, task}));
    click(header, QPoint(title->left + 10, 8));
    sync();
    EXPECT_EQ(titles(), (QStringList{task, seeds}));

    const QStringList shown = rows(panel);
    const auto listed = std::find_if(shown.begin(), shown.end(),
                                     [&](const QString &cells) { return cells.split(u'\t').contains(task); });
    ASSERT_NE(listed, shown.end()) << shown.join(u'|').toStdString();
    const QRect row = rowRect(panel, *listed);
    ASSERT_TRUE(row.isValid());
    // Elsewhere in the title: no window.
    click(panel, QPoint(title->left + 10, row.center().y()));
    sync();
    EXPECT_FALSE(windowTitles().contains(task)) << windowTitles().join(u'|').toStdString();
    click(panel, QPoint(title->left + title->width - 8, row.center().y()));
    sync();
    EXPECT_TRUE(eventually([&] { return windowTitles().contains(task); })) << windowTitles().join(u'|').toStdString();
}


// The invitation sent from a moved instance of a weekly meeting carries the
// whole series: the weekly event first (its rule, no RECURRENCE-ID), then the
// moved instance, as the invitation file handed to the message shows.
TEST_F(EventDetailsProgram, AnInvitationSentFromAMovedInstanceCarriesItsSeries)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString weekAgo = QDate::currentDate().addDays(-7).toString(QStringLiteral("yyyyMMdd"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString ada = QStringLiteral("ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;CN=Ada Lovelace:"
                                       "mailto:ada@example.org\r\n");
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:t-1\r\nDTSTART:%1T090000\r\nDTEND:%1T093000\r\n"
                                  "RRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:Team sync\r\n%3END:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:t-1\r\nRECURRENCE-ID:%2T090000\r\n"
                                  "DTSTART:%2T120000\r\nDTEND:%2T123000\r\nSUMMARY:Team sync moved\r\n%3"
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(weekAgo, today, ada));
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    ASSERT_TRUE(selectRow(rowToday(QStringLiteral("Team sync moved")))) << rows().join(u'|').toStdString();
    sync();
    ASSERT_NO_FATAL_FAILURE(
        sendInvitationWithAnEventTemplate(QStringLiteral("WABMainWindow"), QStringLiteral("Team sync moved")));

    QString text;
    ASSERT_NO_FATAL_FAILURE(readInvitationFile(text));
    ASSERT_TRUE(text.contains(QStringLiteral("METHOD:REQUEST"))) << text.toStdString();
    const qsizetype series = text.indexOf(QStringLiteral("SUMMARY:Team sync\r\n"));
    const qsizetype moved = text.indexOf(QStringLiteral("SUMMARY:Team sync moved"));
    ASSERT_GE(series, 0) << text.toStdString();
    ASSERT_GT(moved, series) << text.toStdString();
    const QString first = text.mid(0, text.indexOf(QStringLiteral("END:VEVENT")));
    EXPECT_TRUE(first.contains(QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=4"))) << text.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("RECURRENCE-ID"))) << text.toStdString();
    EXPECT_TRUE(isRunning());
}


// An invitation from the address of one of the user's cards names that
// card as its organizer in the details pane, not the name the invitation
// carries.
// In read mode a roll-over row of the details lights up while the pointer
// is over its label or its value, not over the bare strip between them, and
// goes out when the pointer leaves its controls.
TEST_F(EventDetailsProgram, ARollOverRowLightsUpUnderItsControlsOnly)
{
    // An invitation, whose organizer the details show on a roll-over row.
    skipAssistant();
    ASSERT_NO_FATAL_FAILURE(startOnTodaysInvitation());
    const Locator organizer{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKRolloverLabelRowView")};
    const QJsonObject row = value(organizer);
    ASSERT_FALSE(row.isEmpty());
    const int middle = row.value(QLatin1String("rect")).toArray().at(3).toInt() / 2;
    const auto lit = [&] { return value(organizer).value(QLatin1String("drawBackground")).toBool(); };
    ASSERT_FALSE(lit());
    // The value button begins past the 90-point label column and its gap of 5.
    hover(organizer, QPoint(100, middle));
    EXPECT_EVENTUALLY(lit());
    hover(organizer, QPoint(92, middle));
    EXPECT_EVENTUALLY(!lit());
    hover(organizer, QPoint(60, middle));
    EXPECT_EVENTUALLY(lit());
}

// In read mode the details' labels are drawn in the platform's gray (half
// white): the plain "Start" label and the roll-over organizer label beside
// it alike, not a lighter grey of their own.
TEST_F(EventDetailsProgram, ReadModeLabelsAreDrawnInTheNamedGray)
{
    skipAssistant();
    ASSERT_NO_FATAL_FAILURE(startOnTodaysInvitation());
    const QString window = QStringLiteral("WABMainWindow");
    QRect start, organizer;
    const bool shown = eventually([&] {
        for (const QJsonValue &widget : widgets(window)) {
            const QJsonObject w = widget.toObject();
            const QString cls = w.value(QLatin1String("class")).toString();
            const QString text = w.value(QLatin1String("texts")).toArray().at(0).toString();
            if (cls == QLatin1String("WTKRowLabel") && text == QLatin1String("Start"))
                start = rectOf(w);
            else if (cls == QLatin1String("WTKRolloverLabelButton") && organizer.isEmpty() && !rectOf(w).isEmpty())
                organizer = rectOf(w);
        }
        return !start.isEmpty() && !organizer.isEmpty();
    });
    ASSERT_TRUE(shown) << "no Start label or roll-over label in the details";
    const QString path = galleryDirectory() + QStringLiteral("/program/event-details-read-mode-labels.png");
    screenshot(path, window);
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    for (const auto &[name, rect] : {std::pair{"Start", start}, std::pair{"organizer", organizer}}) {
        SCOPED_TRACE(name);
        const QColor ink = darkestPixel(picture, rect);
        EXPECT_NEAR(ink.red(), 128, 10) << ink.name().toStdString();
        EXPECT_NEAR(ink.blue(), ink.red(), 2) << "a neutral grey: " << ink.name().toStdString();
    }
}

TEST_F(EventDetailsProgram, AnInvitationFromAContactsAddressNamesThatContactAsItsOrganizer)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    showImportedCards(QStringLiteral("robert.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Stone;Robert;;;\r\nFN:Robert Stone\r\n"
                      "EMAIL;TYPE=INTERNET:bob@example.org\r\nEND:VCARD\r\n");
    ASSERT_EQ(quit(), 0);
    ASSERT_NO_FATAL_FAILURE(startOnTodaysInvitation());
    const QStringList shown = texts(QStringLiteral("WABMainWindow"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Robert Stone"))) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("no organizer"))) << shown.join(u'|').toStdString();
}

// The organizer of the user's invitations is the preferred address of
// their own card, though another address comes first on it.
TEST_F(EventDetailsProgram, AnInvitationNamesThePreferredAddressOfTheOwnCardAsOrganizer)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("me.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Myself;Mona;;;\r\nFN:Mona Myself\r\n"
                                 "EMAIL;TYPE=INTERNET,WORK:work@example.org\r\n"
                                 "EMAIL;TYPE=INTERNET,HOME,pref:home@example.org\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_TRUE(makeMyCard(QStringLiteral("Mona")));

    ASSERT_NO_FATAL_FAILURE(importWeeklyEvent());
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    ASSERT_TRUE(selectRow(rowToday(QStringLiteral("Planning meeting"))));
    sync();
    ASSERT_NO_FATAL_FAILURE(
        sendInvitationWithAnEventTemplate(QStringLiteral("WABMainWindow"), QStringLiteral("Planning meeting")));

    QString text;
    ASSERT_NO_FATAL_FAILURE(readInvitationFile(text));
    const QRegularExpressionMatch organizer =
        QRegularExpression(QStringLiteral("^ORGANIZER[^\r\n]*"), QRegularExpression::MultilineOption).match(text);
    ASSERT_TRUE(organizer.hasMatch()) << text.toStdString();
    EXPECT_TRUE(organizer.captured().endsWith(QStringLiteral(":mailto:home@example.org"))) << text.toStdString();
    EXPECT_TRUE(organizer.captured().contains(QStringLiteral("ROLE=CHAIR"))) << text.toStdString();
}

// The URL of an event is typed in the edit form of a quick edit and stored
// when the edit ends.
TEST_F(EventDetailsProgram, AQuickEditStoresTheURLTypedInItsForm)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:u-1\r\nDTSTART:%1T140000\r\nDTEND:%1T150000\r\n"
                                  "SUMMARY:Budget review\r\nURL:https://example.org/agenda\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(today));
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    ASSERT_TRUE(selectRow(rowToday(QStringLiteral("Budget review"))));
    sync();

    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
    sync();
    ASSERT_TRUE(shownLabels().contains(QStringLiteral("Quick Edit")));
    const Locator url{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKARTextField"),
                      .label = QStringLiteral("URL")};
    focus(url);
    key(QStringLiteral("Ctrl+A"), url);
    type(QStringLiteral("https://example.org/minutes"), url);
    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
    sync();
    EXPECT_FALSE(shownLabels().contains(QStringLiteral("Quick Edit")));
    const QList<QVariantList> urls = storeRows(
        Store::Events, QStringLiteral("SELECT a_url FROM t_CalendarElement WHERE a_summary = ?"),
        {QStringLiteral("Budget review")});
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls.first().value(0).toString(), QStringLiteral("https://example.org/minutes"));
}

// The marker of an occurrence's Source row opens the series' own window.
TEST_F(EventDetailsProgram, TheSourceRowsMarkerOfAnOccurrenceOpensItsSeries)
{
    ASSERT_NO_FATAL_FAILURE(startWithTodaysEventSelected(QStringLiteral("Weekly review")));
    ASSERT_FALSE(windowTitles().contains(QStringLiteral("Weekly review")));
    // The row's marker: the "Open" arrow on the line of the "Source" label.
    int sourceY = -1;
    for (const QJsonValue &label : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("QLabel")))
        if (label[QLatin1String("texts")].toArray().contains(QJsonValue(QStringLiteral("Source"))))
            sourceY = label[QLatin1String("rect")][1].toInt() + label[QLatin1String("rect")][3].toInt() / 2;
    ASSERT_GE(sourceY, 0) << "no Source row";
    int marker = -1;
    int index = 0;
    for (const QJsonValue &button : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WTKRollOverButton"))) {
        if (!button[QLatin1String("texts")].toArray().contains(QJsonValue(QStringLiteral("Open"))))
            continue;
        const QJsonArray rect = button[QLatin1String("rect")].toArray();
        if (rect.at(1).toInt() <= sourceY && sourceY <= rect.at(1).toInt() + rect.at(3).toInt())
            marker = index;
        ++index;
    }
    ASSERT_GE(marker, 0) << QJsonDocument(widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WTKRollOverButton"))).toJson().toStdString();
    click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKRollOverButton"),
           .text = QStringLiteral("Open"), .index = marker});
    sync();
    EXPECT_TRUE(eventually([&] { return windowTitles().contains(QStringLiteral("Weekly review")); }))
        << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
}

// A quick edit's Type pop-up shows the type of the event edited.
TEST_F(EventDetailsProgram, AQuickEditsTypePopUpShowsTheEventsType)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:f-1\r\nDTSTART:%1T140000\r\nDTEND:%1T150000\r\n"
                                  "SUMMARY:Budget review\r\nX-TYPE:_<?!Fax!?>_\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(today));
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    ASSERT_TRUE(selectRow(rowToday(QStringLiteral("Budget review"))));
    sync();
    // Twice: the second edit starts from the state the first one left.
    for (int edit = 0; edit < 2; ++edit) {
        click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
        sync();
        ASSERT_TRUE(shownLabels().contains(QStringLiteral("Quick Edit")));
        const QJsonObject typePopUp = value({.window = QStringLiteral("WABMainWindow"),
                                             .cls = QStringLiteral("WTKDetailsPopUpButton"),
                                             .label = QStringLiteral("Type")});
        const QStringList shown = [&] {
            QStringList texts;
            for (const QJsonValue &text : typePopUp.value(QLatin1String("texts")).toArray())
                texts << text.toString();
            return texts;
        }();
        EXPECT_TRUE(shown.contains(QStringLiteral("Fax"))) << edit << ": " << QJsonDocument(typePopUp).toJson().toStdString();
        click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
        sync();
    }
}

// The "Related Tasks" button keeps its distance from the right end of the
// details pane's bottom bar as the window widens or narrows.
TEST_F(EventDetailsProgram, TheRelatedTasksButtonFollowsTheBarsRightEnd)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    ASSERT_NO_FATAL_FAILURE(showTheWeek());
    const auto rectOf = [this](const QString &cls, const QString &text) {
        for (const QJsonValue &widget : widgets(QStringLiteral("WABMainWindow"), cls)) {
            const QJsonObject object = widget.toObject();
            if (!text.isEmpty() && !object.value(QLatin1String("texts")).toArray().contains(QJsonValue(text)))
                continue;
            const QJsonArray r = object.value(QLatin1String("rect")).toArray();
            return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        }
        return QRect();
    };
    for (const int width : {1400, 1100}) {
        call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                        {QLatin1String("width"), width},
                                        {QLatin1String("height"), 900}});
        sync();
        const QRect pane = rectOf(QStringLiteral("WABEventTaskPanelSplit"), {});
        const QRect button = rectOf(QStringLiteral("WABMetalOnOffButton"), QStringLiteral("Related Tasks"));
        ASSERT_TRUE(pane.isValid() && button.isValid())
            << QJsonDocument(widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABMetalOnOffButton"))).toJson().toStdString();
        // The pane is 279 wide, its bar 2 in from its left, the button 230
        // into the bar.
        EXPECT_EQ(pane.right() + 1 - button.left(), 279 - (2 + 230)) << width;
    }
}

// Showing or hiding the tasks panel with the "Related Tasks" button brings
// the details rows back to the first one.
TEST_F(EventDetailsProgram, ShowingOrHidingTheTasksPanelScrollsTheRowsToTheTop)
{
    ASSERT_NO_FATAL_FAILURE(startWithTodaysEventSelected(QStringLiteral("Planning meeting")));
    // A low window: the rows do not fit the pane.
    call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                    {QLatin1String("width"), 1400},
                                    {QLatin1String("height"), 380}});
    sync();
    const Locator button{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABMetalOnOffButton"),
                         .text = QStringLiteral("Related Tasks")};
    const auto panelShown = [this] {
        for (const QJsonValue &widget : widgets(QStringLiteral("WABMainWindow")))
            if (widget[QLatin1String("name")].toString() == QLatin1String("taskForEventTableView"))
                return true;
        return false;
    };
    click(button);
    sync();
    ASSERT_TRUE(eventually(panelShown)) << "the panel shows";
    // The vertical scroll bar of the rows: the one inside the inspector's
    // scroll view.
    const auto rowsScrollBar = [this]() -> std::optional<Locator> {
        QRect pane;
        for (const QJsonValue &widget : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WTKScrollView"))) {
            const QJsonArray r = widget[QLatin1String("rect")].toArray();
            pane = QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        }
        int index = 0;
        for (const QJsonValue &widget : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("QScrollBar"))) {
            const QJsonArray r = widget[QLatin1String("rect")].toArray();
            const QRect bar(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
            if (pane.contains(bar.center()) && bar.height() > bar.width())
                return Locator{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QScrollBar"),
                               .index = index};
            ++index;
        }
        return std::nullopt;
    };
    for (const char *step : {"hidden", "shown again"}) {
        SCOPED_TRACE(step);
        const std::optional<Locator> bar = rowsScrollBar();
        ASSERT_TRUE(bar.has_value()) << "the rows fit";
        const QJsonObject before = value(*bar);
        const int width = before[QLatin1String("rect")][2].toInt();
        const int height = before[QLatin1String("rect")][3].toInt();
        // A click low in the trough pages down.
        click(*bar, QPoint(width / 2, height - 4));
        sync();
        ASSERT_GT(value(*bar)[QLatin1String("value")].toInt(), 0) << "scrolled down: " << QJsonDocument(before).toJson(QJsonDocument::Compact).toStdString();
        const bool wasShown = panelShown();
        click(button);
        sync();
        EXPECT_NE(panelShown(), wasShown);
        const std::optional<Locator> after = rowsScrollBar();
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(value(*after)[QLatin1String("value")].toInt(), 0);
    }
}

} // namespace
} // namespace programtest
