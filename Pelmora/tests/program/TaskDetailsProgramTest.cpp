// The details pane beside the task list, in the assembled program: what it
// shows for one task or several; the warning when a quick edit leaves a
// repeating task without dates; and the invitation of a task's attendees
// prepared from its banner; the location shown on the contacts map.

#include "MapServer.h"
#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace programtest {
namespace {

class TaskDetailsProgram : public ProgramFixture
{
protected:
    // Starts the program again with its maps asking the server, on Tasks.
    void restartOnTasksWithMaps(MapServer &server)
    {
        ASSERT_FALSE(server.base().isEmpty()) << server.errors().toStdString();
        ASSERT_EQ(quit(), 0);
        setStoredDefault(server.geocoderKey(), server.base());
        setStoredDefault(server.tilesKey(), server.tiles());
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(QStringLiteral("Tasks"));
    }

    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                      "BEGIN:VTODO\r\nUID:d-1\r\nSUMMARY:Water the garden\r\nDTSTART:%1T080000Z\r\n"
                                      "DUE:%1T090000Z\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nEND:VTODO\r\n"
                                      "BEGIN:VTODO\r\nUID:d-2\r\nSUMMARY:Plan the offsite\r\nDUE:%1T170000Z\r\n"
                                      "LOCATION:1 Quai Fleuri Annecy\r\n"
                                      "ORGANIZER:mailto:me@example.org\r\n"
                                      "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;CN=Ada Lovelace:"
                                      "mailto:ada@example.org\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                           .arg(day));
        showTasks();
    }

    // Clicks the marker of the location row of a window: the round button
    // on the line of the location shown.
    void clickLocationMarker(const QString &window, const QString &location = QStringLiteral("1 Quai Fleuri Annecy"))
    {
        const auto rectOf = [](const QJsonValue &widget) {
            const QJsonArray r = widget.toObject().value(QLatin1String("rect")).toArray();
            return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        };
        int line = -1;
        for (const QJsonValue &widget :
             call(QStringLiteral("widgets"), {{QLatin1String("window"), window}}).value(QLatin1String("widgets")).toArray())
            if (widget.toObject().value(QLatin1String("texts")).toArray().contains(location))
                line = rectOf(widget).center().y();
        ASSERT_GE(line, 0) << "the location is shown in " << window.toStdString();
        int marker = -1;
        const QJsonArray buttons = call(QStringLiteral("widgets"), {{QLatin1String("window"), window},
                                                                    {QLatin1String("class"), QStringLiteral("WTKRollOverButton")}})
                                       .value(QLatin1String("widgets"))
                                       .toArray();
        for (int i = 0; i < buttons.size(); ++i)
            if (std::abs(rectOf(buttons.at(i)).center().y() - line) < 6)
                marker = i;
        ASSERT_GE(marker, 0) << "a marker on the location's line of " << window.toStdString();
        click({.window = window, .cls = QStringLiteral("WTKRollOverButton"), .index = marker});
        sync();
    }

    QStringList shownTexts(const QString &window, const QString &cls = {})
    {
        QJsonObject arguments{{QLatin1String("window"), window}};
        if (!cls.isEmpty())
            arguments.insert(QLatin1String("class"), cls);
        QStringList shown;
        for (const QJsonValue &widget : call(QStringLiteral("widgets"), arguments).value(QLatin1String("widgets")).toArray())
            for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
                shown << text.toString();
        return shown;
    }

    QList<QVariantList> stored(const QString &summary, const QString &columns)
    {
        return storeRows(Store::Tasks, QStringLiteral("SELECT %1 FROM t_CalendarElement WHERE a_summary = ? AND a_isRecurrence = 0")
                         .arg(columns),
                     {summary});
    }

    // The texts the main window shows once a task due in ten days with
    // these VALARMs is imported and selected.
    QString alarmTextsOfAnImportedTask(const QString &summary, const QString &valarms)
    {
        const QString due = QDate::currentDate().addDays(10).toString(QStringLiteral("yyyyMMdd"));
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                      "BEGIN:VTODO\r\nUID:alarmed\r\nSUMMARY:%1\r\nDUE;VALUE=DATE:%2\r\n")
                           .arg(summary, due)
                       + valarms + QStringLiteral("END:VTODO\r\nEND:VCALENDAR\r\n"));
        showTasks();
        EXPECT_TRUE(selectTask(summary)) << rows(taskList()).join(u'|').toStdString();
        return shownTexts(main).join(u'|');
    }

    const QString main = QStringLiteral("WABMainWindow");
    // Starts a quick edition of the selected task, and ends it again.
    const Locator quickEdit{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Task")};
};

TEST_F(TaskDetailsProgram, ThePaneShowsTheSelectedTaskOrThatSeveralAreSelected)
{
    ASSERT_TRUE(selectTask(QStringLiteral("Plan the offsite"))) << rows(taskList()).join(u'|').toStdString();
    QStringList shown = shownTexts(main);
    EXPECT_TRUE(shown.contains(QStringLiteral("Plan the offsite"))) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Multiple Tasks Selected")));
    ASSERT_TRUE(selectTask(QStringLiteral("Water the garden"), QStringLiteral("ctrl")));
    shown = shownTexts(main);
    EXPECT_TRUE(shown.contains(QStringLiteral("Multiple Tasks Selected"))) << shown.join(u'|').toStdString();
}

TEST_F(TaskDetailsProgram, AQuickEditThatClearsBothDatesOfARepeatingTaskWarns)
{
    ASSERT_TRUE(selectTask(QStringLiteral("Water the garden"))) << rows(taskList()).join(u'|').toStdString();
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Task")});
    sync();
    ASSERT_TRUE(alerts().join(u'\n').contains(QLatin1String("source of occurrences"))) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("OK"));
    sync();
    // The start's and the due date's boxes, switched off in turn.
    click({.window = main, .cls = QStringLiteral("WTKCheckBoxDateButton"), .index = 0});
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << "the due date is still there: " << alerts().join(u'|').toStdString();
    click({.window = main, .cls = QStringLiteral("WTKCheckBoxDateButton"), .index = 1});
    sync();
    const QString alert = alerts().join(u'\n');
    EXPECT_TRUE(alert.contains(QLatin1String("Problem with start and due dates"))) << alert.toStdString();
    EXPECT_TRUE(alert.contains(QLatin1String("The recurrence rule will not be applied."))) << alert.toStdString();
    // Continue keeps the task as it is left; Back would put the box back.
    if (!alerts().isEmpty())
        answer(QStringLiteral("Continue"));
}

// A URL typed in the edit form of a quick edit is stored with the task.
TEST_F(TaskDetailsProgram, AQuickEditStoresTheURLTypedInItsForm)
{
    ASSERT_TRUE(selectTask(QStringLiteral("Plan the offsite"))) << rows(taskList()).join(u'|').toStdString();
    click(quickEdit);
    sync();
    ASSERT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    const Locator url{.window = main, .cls = QStringLiteral("WTKARTextField"), .label = QStringLiteral("URL")};
    focus(url);
    type(QStringLiteral("https://example.org/offsite"), url);
    click(quickEdit);
    sync();
    const QList<QVariantList> urls = stored(QStringLiteral("Plan the offsite"), QStringLiteral("a_url"));
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls.first().value(0).toString(), QStringLiteral("https://example.org/offsite"));
}

// The field a quick edit is typing into keeps its focus frame while another
// window is in front; only the shadow under the frame goes.
TEST_F(TaskDetailsProgram, TheEditedFieldKeepsItsFrameWhileAnotherWindowIsInFront)
{
    ASSERT_TRUE(selectTask(QStringLiteral("Plan the offsite"))) << rows(taskList()).join(u'|').toStdString();
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Task")});
    sync();
    const Locator url{.window = main, .cls = QStringLiteral("WTKARTextField"), .label = QStringLiteral("URL")};
    focus(url);
    type(QStringLiteral("https://example.org"), url);
    sync();
    const QJsonObject focused = state().value(QLatin1String("focus")).toObject();
    ASSERT_EQ(focused.value(QLatin1String("class")).toString(), QStringLiteral("WTKARTextField"))
        << QJsonDocument(focused).toJson().toStdString();
    const QJsonArray field = focused.value(QLatin1String("rect")).toArray();
    // The frame's left edge, one point left of the field; the shadow under
    // its bottom edge.
    const QPoint edge(field.at(0).toInt() - 1, field.at(1).toInt() + field.at(3).toInt() / 2);
    const QPoint underFrame(field.at(0).toInt() + field.at(2).toInt() / 2,
                            field.at(1).toInt() + field.at(3).toInt() + 4);
    QDir().mkpath(galleryDirectory() + QStringLiteral("/program"));
    const QString front = galleryDirectory() + QStringLiteral("/program/task-quick-edit-focus-frame.png");
    const QString behind = galleryDirectory() + QStringLiteral("/program/task-quick-edit-focus-frame-behind.png");
    screenshot(front, main);

    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Template")));
    ASSERT_TRUE(eventually([&] {
        for (const QJsonValue &window : state().value(QLatin1String("windows")).toArray()) {
            if (window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WABMainWindow"))
                return !window.toObject().value(QLatin1String("active")).toBool();
        }
        return false;
    }));
    sync();
    screenshot(behind, main);

    const QImage inFront(front);
    const QImage inBack(behind);
    ASSERT_FALSE(inFront.isNull());
    ASSERT_FALSE(inBack.isNull());
    const QColor frameColor = inFront.pixelColor(edge);
    EXPECT_LT(frameColor.lightness(), 220) << frameColor.name().toStdString();
    EXPECT_EQ(inBack.pixelColor(edge), frameColor) << inBack.pixelColor(edge).name().toStdString();
    EXPECT_LT(inFront.pixelColor(underFrame).lightness(), inBack.pixelColor(underFrame).lightness());
}

TEST_F(TaskDetailsProgram, TheBannerOffersTaskTemplatesAndTheInvitationStaysDueUntilItsMessageIsSent)
{
    ASSERT_TRUE(selectTask(QStringLiteral("Plan the offsite"))) << rows(taskList()).join(u'|').toStdString();
    ASSERT_TRUE(shownTexts(main, QStringLiteral("QLabel")).contains(QStringLiteral("The attendees are not invited yet.")))
        << shownTexts(main, QStringLiteral("QLabel")).join(u'|').toStdString();
    const int windowsBefore = windowTitles().size();
    click({.window = main, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Send Invitation")});
    sync();
    QStringList templates;
    for (const QJsonValue &item : popupItems())
        templates << item.toObject().value(QLatin1String("text")).toString();
    ASSERT_TRUE(templates.contains(QStringLiteral("Task Invitation"))) << templates.join(u'|').toStdString();
    EXPECT_FALSE(templates.contains(QStringLiteral("Event Invitation")));
    choosePopupItem(QStringLiteral("Task Invitation"));
    waitUntil([&] { return windowTitles().size() > windowsBefore; });
    ASSERT_GT(windowTitles().size(), windowsBefore) << windowTitles().join(u'|').toStdString();
    const QStringList message = shownTexts(QStringLiteral("com.norvale.WMEKEmailEdition"));
    EXPECT_TRUE(std::any_of(message.begin(), message.end(),
                            [](const QString &text) { return text.contains(QLatin1String("Plan the offsite")); }))
        << message.join(u'|').toStdString();
    // The attendee was asked for an answer; the invitation stays due while
    // its message waits unsent.
    EXPECT_EQ(storeRows(Store::Tasks, QStringLiteral("SELECT a.a_partStatus FROM t_Attendee a JOIN t_CalendarElement t ON a.r_todo = t.pk "
                                   "WHERE t.a_summary = ?"),
                    {QStringLiteral("Plan the offsite")})
                  .value(0)
                  .value(0)
                  .toInt(),
              20018);
    EXPECT_EQ(stored(QStringLiteral("Plan the offsite"), QStringLiteral("a_sendInvitation")).value(0).value(0).toInt(), 1);
    EXPECT_TRUE(shownTexts(main, QStringLiteral("QLabel")).contains(QStringLiteral("The attendees are not invited yet.")));
}

// The marker of the location row shows the place in the Maps tab of the
// contacts module: the geocoder is asked for it.
TEST_F(TaskDetailsProgram, TheLocationMarkerShowsThePlaceOnTheContactsMap)
{
    MapServer server(QStringLiteral("45.899"), QStringLiteral("6.129"));
    ASSERT_NO_FATAL_FAILURE(restartOnTasksWithMaps(server));
    ASSERT_TRUE(selectTask(QStringLiteral("Plan the offsite"))) << rows(taskList()).join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(clickLocationMarker(main));
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Pelmora - Contact Manager"))) << windowTitles().join(u'|').toStdString();
    const QByteArray said = server.waitForRequests({QStringLiteral("/maps/geo")}, [this] { sync(); });
    ASSERT_TRUE(said.contains("/maps/geo")) << said.toStdString();
    EXPECT_TRUE(said.contains("Quai")) << said.toStdString();
}


// The task's own window offers the same marker: the map of the contacts
// module shows the task's place.
TEST_F(TaskDetailsProgram, TheLocationMarkerOfTheTasksWindowShowsThePlaceOnTheContactsMap)
{
    MapServer server(QStringLiteral("45.899"), QStringLiteral("6.129"));
    ASSERT_NO_FATAL_FAILURE(restartOnTasksWithMaps(server));
    ASSERT_TRUE(rightClickRow(taskRow(QStringLiteral("Plan the offsite")), taskList()))
        << rows(taskList()).join(u'|').toStdString();
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Plan the offsite"))) << windowTitles().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(clickLocationMarker(QStringLiteral("Plan the offsite")));
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Pelmora - Contact Manager"))) << windowTitles().join(u'|').toStdString();
    const QByteArray said = server.waitForRequests({QStringLiteral("/maps/geo")}, [this] { sync(); });
    EXPECT_TRUE(said.contains("/maps/geo") && said.contains("Quai")) << said.toStdString();
}

// An event's location row carries the same marker, in the events module's
// details pane and in the event's own window: each time the main window
// turns to the contacts module and its map is asked for the event's place
// (two events, two places: the map asks once for a place it has found).
TEST_F(TaskDetailsProgram, TheLocationMarkerOfAnEventShowsThePlaceOnTheContactsMap)
{
    MapServer server(QStringLiteral("45.899"), QStringLiteral("6.129"));
    ASSERT_NO_FATAL_FAILURE(restartOnTasksWithMaps(server));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:e-1\r\nDTSTART:%1T140000\r\nDTEND:%1T150000\r\n"
                                  "SUMMARY:Lakeside lunch\r\nLOCATION:1 Quai Fleuri Annecy\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:e-2\r\nDTSTART:%1T160000\r\nDTEND:%1T170000\r\n"
                                  "SUMMARY:Harbour walk\r\nLOCATION:2 Rue Royale Annecy\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(today));
    call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                    {QLatin1String("width"), 1400},
                                    {QLatin1String("height"), 900}});
    int row = -1;
    const auto showTheEvent = [this, &row](const QString &summary) {
        chooseModule(QStringLiteral("Events"));
        ASSERT_TRUE(menu(QStringLiteral("View > Week")));
        sync();
        const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [&](const QString &line) { return line.contains(summary); });
        ASSERT_NE(found, listed.end()) << listed.join(u'|').toStdString();
        row = int(found - listed.begin());
        ASSERT_TRUE(selectRow(row));
        sync();
    };

    ASSERT_NO_FATAL_FAILURE(showTheEvent(QStringLiteral("Lakeside lunch")));
    ASSERT_NO_FATAL_FAILURE(clickLocationMarker(main));
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Pelmora - Contact Manager"))) << windowTitles().join(u'|').toStdString();
    QByteArray said = server.waitForRequests({QStringLiteral("/maps/geo")}, [this] { sync(); });
    EXPECT_TRUE(said.contains("/maps/geo") && said.contains("Quai")) << said.toStdString();

    ASSERT_NO_FATAL_FAILURE(showTheEvent(QStringLiteral("Harbour walk")));
    ASSERT_TRUE(rightClickRow(row));
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Harbour walk"))) << windowTitles().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(clickLocationMarker(QStringLiteral("Harbour walk"), QStringLiteral("2 Rue Royale Annecy")));
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Pelmora - Contact Manager"))) << windowTitles().join(u'|').toStdString();
    said = server.waitForRequests({QStringLiteral("Royale")}, [this] { sync(); });
    EXPECT_TRUE(said.contains("/maps/geo?q=2%20Rue%20Royale")) << said.toStdString();
}

// The pane writes a task's coded values as words: its type with the
// user's own name before the type's, a "None" type by the user's name
// alone, and its repeat rule as a sentence.
TEST_F(TaskDetailsProgram, ThePaneNamesTheTypeAndTheRepeatRule)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-1\r\nSUMMARY:Board meeting\r\nX-TYPE2:_<?!Meeting!?>_Board review\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:t-2\r\nSUMMARY:Flagged one\r\nX-TYPE2:_<?!None2!?>_Urgent\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:t-3\r\nSUMMARY:Plain fax\r\nX-TYPE2:_<?!Fax1!?>_\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n"));
    showTasks();
    const struct {
        const char *task, *shown;
    } cases[] = {
        {"Board meeting", "Board review (Meeting)"},
        {"Flagged one", "Urgent"},
        {"Plain fax", "Fax invoice"},
        {"Water the garden", "Every week\nEnd after 3 time(s)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.task);
        ASSERT_TRUE(selectTask(QString::fromUtf8(c.task))) << rows(taskList()).join(u'|').toStdString();
        const QStringList shown = shownTexts(main);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.shown))) << shown.join(u'|').toStdString();
    }
}

// The type pop-up of a task's quick edition: the seven fixed types first,
// the custom types after them, the add command last; a task whose custom
// type is no longer defined starts on the first type; the type chosen is
// the task's once the edition ends.
TEST_F(TaskDetailsProgram, TheQuickEditTypePopUpListsTheTypesAndSetsTheTasksType)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-gone\r\nSUMMARY:Board meeting\r\n"
                                  "X-TYPE2:_<?!Meeting!?>_Board review\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
    showTasks();
    ASSERT_TRUE(selectTask(QStringLiteral("Board meeting"))) << rows(taskList()).join(u'|').toStdString();
    click(quickEdit);
    sync();
    ASSERT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    const Locator typePopUp{.window = main, .cls = QStringLiteral("WTKDetailsPopUpButton"),
                            .label = QStringLiteral("Type")};
    EXPECT_EQ(text(typePopUp), QStringLiteral("No type")) << "a custom type that is gone shows the first type";

    click(typePopUp, QPoint(8, 8));
    sync();
    QStringList titles;
    QList<bool> pictured;
    for (const QJsonValue &item : popupItems()) {
        titles << item.toObject().value(QLatin1String("text")).toString();
        pictured << item.toObject().value(QLatin1String("icon")).toBool();
    }
    ASSERT_GT(titles.size(), 8) << titles.join(u'|').toStdString();
    EXPECT_EQ(titles.mid(0, 7), (QStringList{QStringLiteral("No type"), QStringLiteral("Phone call"), QStringLiteral("Chat"),
                                             QStringLiteral("Fax"), QStringLiteral("Document"), QStringLiteral("SMS"),
                                             QStringLiteral("Meeting")}))
        << titles.join(u'|').toStdString();
    EXPECT_EQ(titles.last(), QStringLiteral("Add Custom Type..."));
    EXPECT_FALSE(pictured.last()) << "the add command has no picture";
    // The installed custom types sit between the fixed types and the command.
    const QStringList custom = titles.mid(7, titles.size() - 8);
    for (const QString &label : {QStringLiteral("Expo"), QStringLiteral("Follow Up")})
        EXPECT_TRUE(custom.contains(label)) << label.toStdString() << " not in " << custom.join(u'|').toStdString();
    EXPECT_FALSE(pictured.mid(0, titles.size() - 1).contains(false)) << "every type shows its picture";

    choosePopupItem(QStringLiteral("Fax"));
    sync();
    EXPECT_EQ(text(typePopUp), QStringLiteral("Fax"));
    click(quickEdit);
    sync();
    const QList<QVariantList> types = stored(QStringLiteral("Board meeting"), QStringLiteral("a_type"));
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types.first().value(0).toString(), QStringLiteral("_<?!Fax!?>_"));
}

// The status pop-up of a task's own window, outside editing, changes the
// task at once: the status chosen is stored, with its completion date.
// Completed, it offers the follow-up, on as a fresh home has it.
TEST_F(TaskDetailsProgram, TheStatusChosenInATasksWindowIsStored)
{
    const QString title = QStringLiteral("Plan the offsite");
    ASSERT_TRUE(rightClickRow(taskRow(title), taskList())) << rows(taskList()).join(u'|').toStdString();
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    ASSERT_TRUE(windowTitles().contains(title)) << windowTitles().join(u'|').toStdString();
    const auto chooseStatus = [&](const QString &status) {
        click({.window = title, .cls = QStringLiteral("WTKDetailsPopUpButton"), .label = QStringLiteral("Status")},
              QPoint(12, 8));
        sync();
        choosePopupItem(status);
        sync();
    };
    ASSERT_NO_FATAL_FAILURE(chooseStatus(QStringLiteral("Completed")));
    // A fresh home offers the follow-up of a completed task; Continue makes none.
    waitUntil([&] { return alerts().join(u'|').contains(QLatin1String("Follow Up Task")); });
    answer(QStringLiteral("Continue"));
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_EVENTUALLY_EQ(stored(title, QStringLiteral("a_status")).value(0).value(0).toInt(), 10031);
    EXPECT_FALSE(stored(title, QStringLiteral("a_completedDate")).value(0).value(0).isNull());
    ASSERT_NO_FATAL_FAILURE(chooseStatus(QStringLiteral("In Process")));
    EXPECT_EVENTUALLY_EQ(stored(title, QStringLiteral("a_status")).value(0).value(0).toInt(), 10034);
    EXPECT_TRUE(stored(title, QStringLiteral("a_completedDate")).value(0).value(0).isNull());

    // The Actions pane shows the offer on, as it asks.
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Actions")));
    const Locator box{.window = QStringLiteral("Preferences"), .cls = QStringLiteral("QCheckBox"),
                      .text = QStringLiteral("Offer to record the communication when a task is completed")};
    EXPECT_TRUE(value(box).value(QLatin1String("checked")).toBool());
}

// The pane's alarm rows name the offset each alarm fires at: a trigger in
// weeks as its days, one of seconds with no count of its own.
TEST_F(TaskDetailsProgram, TheAlarmRowsNameTheirOffsetsInDays)
{
    const QString shown = alarmTextsOfAnImportedTask(
        QStringLiteral("Renew the passport"),
        QStringLiteral("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Passport\r\nTRIGGER:-P1W\r\nEND:VALARM\r\n"
                       "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Passport\r\nTRIGGER:-P1DT2H30S\r\nEND:VALARM\r\n"));
    EXPECT_TRUE(shown.contains(QLatin1String("7 day(s) before"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("1 day(s), 2 hour(s) before"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1String("week(s)"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1String("second(s)"))) << shown.toStdString();
}

// An imported alarm whose action cannot be honoured (a procedure with
// nothing to open) is left out; the others are kept.
TEST_F(TaskDetailsProgram, AnImportedAlarmWithNothingToOpenIsLeftOut)
{
    const QString shown = alarmTextsOfAnImportedTask(
        QStringLiteral("Pay the rent"),
        QStringLiteral("BEGIN:VALARM\r\nACTION:PROCEDURE\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n"
                       "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Rent\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"));
    EXPECT_TRUE(shown.contains(QLatin1String("5 minute(s) before"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1String("10 minute(s) before"))) << shown.toStdString();
}

} // namespace
} // namespace programtest
