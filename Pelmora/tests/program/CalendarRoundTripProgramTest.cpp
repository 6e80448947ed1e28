// A calendar file of the kinds other programs write, through the program:
// imported from the File menu, exported with File > Export, and the export
// imported into a second program and exported again. What the file holds
// (moved and all-day instances, alarms, attendees, zones, periods) is
// written back as series with their real overrides, and the second export
// says the same as the first.

#include "ProgramFixture.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace programtest {
namespace {

class CalendarRoundTrip : public StartedProgramFixture
{
protected:
    QByteArray exportAllEvents(const QString &path)
    {
        return exportAll(QStringLiteral("Events"), QStringLiteral("File > Export > All Event(s)..."), path);
    }

    QByteArray exportAll(const QString &module, const QString &command, const QString &path)
    {
        chooseModule(module);
        EXPECT_TRUE(menu(command));
        sync();
        chooseFile(path);
        sync();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // The events of an exported file by title, each as its sorted lines. The
    // ids a store gives (UID, X-UID) and the stamp of the export are left
    // out; an override names its series by the series' title instead of
    // its UID ("SERIES:…"), so a lost link shows.
    static QMap<QString, QStringList> eventsByTitle(const QByteArray &exported)
    {
        return recordsByTitle(exported, QStringLiteral("VEVENT"));
    }

    // The same for the records of one component kind (VEVENT, VTODO).
    static QMap<QString, QStringList> recordsByTitle(const QByteArray &exported, const QString &kind)
    {
        QMap<QString, QStringList> events;
        QMap<QString, QString> seriesTitleOfUid;
        QList<std::pair<QString, QStringList>> blocks; // UID, lines
        const QString text = QString::fromUtf8(exported).replace(QLatin1String("\r\n "), QString());
        const QRegularExpression vevent(QStringLiteral("BEGIN:%1\\r\\n(.*?)END:%1").arg(kind),
                                        QRegularExpression::DotMatchesEverythingOption);
        for (auto match = vevent.globalMatch(text); match.hasNext();) {
            const QStringList lines = match.next().captured(1).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            QString uid, title;
            bool override = false;
            QStringList kept;
            for (const QString &line : lines) {
                if (line.startsWith(QLatin1String("UID:")))
                    uid = line.mid(4);
                else if (line.startsWith(QLatin1String("X-UID:")) || line.startsWith(QLatin1String("DTSTAMP")))
                    continue;
                else
                    kept << line;
                if (line.startsWith(QLatin1String("SUMMARY:")))
                    title = line.mid(8);
                if (line.startsWith(QLatin1String("RECURRENCE-ID")))
                    override = true;
            }
            if (!override)
                seriesTitleOfUid.insert(uid, title);
            else
                kept << QStringLiteral("SERIES:") + uid;
            blocks.append({title, kept});
        }
        for (auto &[title, lines] : blocks) {
            for (QString &line : lines)
                if (line.startsWith(QLatin1String("SERIES:")))
                    line = QStringLiteral("SERIES:") + seriesTitleOfUid.value(line.mid(7), QStringLiteral("(none)"));
            lines.sort();
            EXPECT_FALSE(events.contains(title)) << "one record titled " << title.toStdString();
            events.insert(title, lines);
        }
        return events;
    }
};

TEST_F(CalendarRoundTrip, WhatAFileHoldsComesBackFromTheExportAndASecondImport)
{
    QByteArray text =
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Elsewhere//EN\n"
        // A moved instance listed before its series; one whose series is not in the file.
        "BEGIN:VEVENT\nUID:o-1\nDTSTAMP:20261201T000000Z\nRECURRENCE-ID:20270112T090000Z\nSUMMARY:Standup moved\n"
        "DTSTART:20270112T110000Z\nDTEND:20270112T113000Z\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:o-1\nDTSTAMP:20261201T000000Z\nSUMMARY:Standup\nDTSTART:20270105T090000Z\n"
        "DTEND:20270105T093000Z\nRRULE:FREQ=WEEKLY;COUNT=4\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:o-2\nDTSTAMP:20261201T000000Z\nRECURRENCE-ID:20270113T090000Z\nSUMMARY:Orphan\n"
        "DTSTART:20270113T100000Z\nDTEND:20270113T110000Z\nEND:VEVENT\n"
        // Reminders at the start and before the end.
        "BEGIN:VEVENT\nUID:a-1\nDTSTAMP:20261201T000000Z\nSUMMARY:Alarmed\nDTSTART:20270106T090000Z\n"
        "DTEND:20270106T100000Z\nBEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:at\nTRIGGER:PT0S\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:end\nTRIGGER;RELATED=END:-PT15M\nEND:VALARM\nEND:VEVENT\n"
        // An all-day series with a moved day; a timed series with an instance made all-day.
        "BEGIN:VEVENT\nUID:d-1\nDTSTAMP:20261201T000000Z\nSUMMARY:Bins\nDTSTART;VALUE=DATE:20270104\n"
        "DTEND;VALUE=DATE:20270105\nRRULE:FREQ=WEEKLY;COUNT=3\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:d-1\nDTSTAMP:20261201T000000Z\nRECURRENCE-ID;VALUE=DATE:20270111\nSUMMARY:Bins late\n"
        "DTSTART;VALUE=DATE:20270112\nDTEND;VALUE=DATE:20270113\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:d-2\nDTSTAMP:20261201T000000Z\nSUMMARY:Gym\nDTSTART:20270104T180000Z\n"
        "DTEND:20270104T190000Z\nRRULE:FREQ=WEEKLY;COUNT=3\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:d-2\nDTSTAMP:20261201T000000Z\nRECURRENCE-ID:20270111T180000Z\nSUMMARY:Gym all day\n"
        "DTSTART;VALUE=DATE:20270111\nDTEND;VALUE=DATE:20270112\nEND:VEVENT\n"
        // A weekly meeting with two attendees, and an override that repeats its rule.
        "BEGIN:VEVENT\nUID:m-1\nDTSTAMP:20261201T000000Z\nSUMMARY:Review\nDTSTART:20270107T140000Z\n"
        "DTEND:20270107T150000Z\nRRULE:FREQ=WEEKLY;COUNT=3\n"
        "ATTENDEE;CN=Bob:mailto:bob@example.org\nATTENDEE;CN=Cy:mailto:cy@example.org\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:m-1\nDTSTAMP:20261201T000000Z\nRECURRENCE-ID:20270114T140000Z\nSUMMARY:Review long\n"
        "RRULE:FREQ=WEEKLY;COUNT=3\nDTSTART:20270114T140000Z\nDTEND:20270114T170000Z\nEND:VEVENT\n"
        // A zone named by its IANA name, without a definition in the file.
        "BEGIN:VEVENT\nUID:z-1\nDTSTAMP:20261201T000000Z\nSUMMARY:Berlin call\n"
        "DTSTART;TZID=Europe/Berlin:20270108T100000\nDTEND;TZID=Europe/Berlin:20270108T110000\nEND:VEVENT\n"
        // Two versions of one event: the higher sequence, listed first, wins.
        "BEGIN:VEVENT\nUID:v-1\nDTSTAMP:20261201T000000Z\nSEQUENCE:2\nSUMMARY:Version two\n"
        "DTSTART:20270109T100000Z\nDTEND:20270109T110000Z\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:v-1\nDTSTAMP:20261201T000000Z\nSEQUENCE:1\nSUMMARY:Version one\n"
        "DTSTART:20270109T100000Z\nDTEND:20270109T110000Z\nEND:VEVENT\n"
        // An instance moved onto the day of the next one.
        "BEGIN:VEVENT\nUID:n-1\nDTSTAMP:20261201T000000Z\nSUMMARY:Daily\nDTSTART:20270118T080000Z\n"
        "DTEND:20270118T083000Z\nRRULE:FREQ=DAILY;COUNT=4\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:n-1\nDTSTAMP:20261201T000000Z\nRECURRENCE-ID:20270119T080000Z\nSUMMARY:Daily moved\n"
        "DTSTART:20270120T150000Z\nDTEND:20270120T153000Z\nEND:VEVENT\n"
        // An extra date given as a period.
        "BEGIN:VEVENT\nUID:p-1\nDTSTAMP:20261201T000000Z\nSUMMARY:Periods\nDTSTART:20270121T100000Z\n"
        "DTEND:20270121T110000Z\nRDATE;VALUE=PERIOD:20270122T100000Z/PT3H\nEND:VEVENT\n"
        // A rule without end that repeats every second, from long ago.
        "BEGIN:VEVENT\nUID:s-1\nDTSTAMP:20261201T000000Z\nSUMMARY:Ticker\nDTSTART:20000101T000000Z\n"
        "DTEND:20000101T000000Z\nRRULE:FREQ=SECONDLY\nEND:VEVENT\n"
        "END:VCALENDAR\n";
    importCalendarFile(writeHomeFile(QStringLiteral("elsewhere.ics"), text.replace("\n", "\r\n")));
    const QString firstPath = home() + QStringLiteral("/first.ics");
    const QByteArray first = exportAllEvents(firstPath);
    const QMap<QString, QStringList> events = eventsByTitle(first);

    // A series and its real overrides, each once: no generated instance is
    // written as an override of its own, and the older version is gone.
    EXPECT_EQ(events.keys(), (QStringList{"Alarmed", "Berlin call", "Bins", "Bins late", "Daily", "Daily moved", "Gym",
                                          "Gym all day", "Orphan", "Periods", "Review", "Review long", "Standup",
                                          "Standup moved", "Ticker", "Version two"}))
        << first.constData();
    const struct
    {
        const char *title;
        QStringList lines; // lines the event holds
    } expected[] = {
        {"Standup moved", {"RECURRENCE-ID:20270112T090000Z", "DTSTART:20270112T110000Z", "SERIES:Standup"}},
        {"Orphan", {"DTSTART:20270113T100000Z"}},
        {"Alarmed", {"TRIGGER:PT0S", "TRIGGER;RELATED=END:-PT15M"}},
        {"Bins late", {"RECURRENCE-ID;VALUE=DATE:20270111", "DTSTART;VALUE=DATE:20270112", "SERIES:Bins"}},
        {"Gym all day", {"RECURRENCE-ID:20270111T180000Z", "DTSTART;VALUE=DATE:20270111", "SERIES:Gym"}},
        {"Review",
         {"RRULE:FREQ=WEEKLY;COUNT=3", "ATTENDEE;CN=Bob;RSVP=FALSE:mailto:bob@example.org",
          "ATTENDEE;CN=Cy;RSVP=FALSE:mailto:cy@example.org"}},
        {"Review long", {"RECURRENCE-ID:20270114T140000Z", "DTEND:20270114T170000Z", "SERIES:Review"}},
        {"Berlin call", {"DTSTART;TZID=Europe/Berlin:20270108T100000"}},
        {"Daily moved", {"RECURRENCE-ID:20270119T080000Z", "DTSTART:20270120T150000Z", "SERIES:Daily"}},
        {"Periods", {"RDATE;VALUE=PERIOD:20270122T100000Z/PT3H"}},
        {"Ticker", {"RRULE:FREQ=SECONDLY"}},
    };
    for (const auto &event : expected)
        for (const QString &line : event.lines)
            EXPECT_TRUE(events.value(QLatin1String(event.title)).contains(line))
                << event.title << " holds " << line.toStdString() << "\n"
                << events.value(QLatin1String(event.title)).join(u'\n').toStdString();
    EXPECT_EQ(events.value(QStringLiteral("Orphan")).filter(QStringLiteral("RECURRENCE-ID")), QStringList())
        << "an override without its series is a single event";
    // The zone used goes out with its definition.
    EXPECT_TRUE(first.contains("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n")) << first.constData();

    // The export, imported from the File menu of a second program and
    // exported again, says the same.
    useInstance(addInstance());
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    importCalendarFile(firstPath);
    const QByteArray second = exportAllEvents(home() + QStringLiteral("/second.ics"));
    EXPECT_EQ(eventsByTitle(second), events) << second.constData();
    EXPECT_TRUE(isRunning());
}

// Tasks in the form this program writes, imported from the File menu and
// exported with File > Export > All Task(s)...: each property comes back as
// it was read (priority, status, share done, days, privacy, exact type and
// its family, the rule and its exception, alarm, attendee), a
// completion date without status reads as completed, and a second program
// fed the export writes the same again.
TEST_F(CalendarRoundTrip, TasksComeBackFromTheExportAsTheyWereRead)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Elsewhere//EN\n"
                      "BEGIN:VTODO\nUID:t-parent\nDTSTAMP:20261201T080000Z\nSUMMARY:Parent\nEND:VTODO\n"
                      "BEGIN:VTODO\nUID:t-report\nDTSTAMP:20261201T080000Z\nSUMMARY:Report\nPRIORITY:3\n"
                      "STATUS:IN-PROCESS\nPERCENT-COMPLETE:40\nDTSTART;VALUE=DATE:20270105\n"
                      "DUE;VALUE=DATE:20270108\nX-PRIVATE:1\nX-TYPE2:_<?!Fax1!?>_\nX-TYPE:_<?!Fax!?>_\n"
                      "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Report\nTRIGGER:-PT30M\nEND:VALARM\n"
                      "ATTENDEE;CN=Bob:mailto:bob@example.org\nRELATED-TO:t-parent\nEND:VTODO\n"
                      "BEGIN:VTODO\nUID:t-done\nDTSTAMP:20261201T080000Z\nSUMMARY:Done\n"
                      "COMPLETED;VALUE=DATE:20261130\nEND:VTODO\n"
                      "BEGIN:VTODO\nUID:t-weekly\nDTSTAMP:20261201T080000Z\nSUMMARY:Weekly\nPRIORITY:9\n"
                      "DTSTART;VALUE=DATE:20270104\nDUE;VALUE=DATE:20270104\nRRULE:FREQ=WEEKLY;COUNT=3\n"
                      "EXDATE;VALUE=DATE:20270111\nEND:VTODO\n"
                      "END:VCALENDAR\n";
    importCalendarFile(writeHomeFile(QStringLiteral("tasks.ics"), text.replace("\n", "\r\n")));
    const QString firstPath = home() + QStringLiteral("/first-tasks.ics");
    const QByteArray first
        = exportAll(QStringLiteral("Tasks"), QStringLiteral("File > Export > All Task(s)..."), firstPath);
    // The tasks as stored: the instances a rule makes, which the whole-list
    // export writes as well, are left out.
    const auto storedTasks = [](const QByteArray &exported) {
        static const QRegularExpression vtodo(QStringLiteral("BEGIN:VTODO\r\n.*?END:VTODO\r\n"),
                                              QRegularExpression::DotMatchesEverythingOption);
        QString kept;
        for (auto match = vtodo.globalMatch(QString::fromUtf8(exported)); match.hasNext();) {
            const QString block = match.next().captured();
            if (!block.contains(QLatin1String("\r\nRECURRENCE-ID")))
                kept += block;
        }
        return recordsByTitle(kept.toUtf8(), QStringLiteral("VTODO"));
    };
    const QMap<QString, QStringList> tasks = storedTasks(first);
    EXPECT_EQ(tasks.keys(), (QStringList{"Done", "Parent", "Report", "Weekly"})) << first.constData();
    const struct
    {
        const char *title;
        QStringList lines; // lines the task holds
    } expected[] = {
        {"Report",
         {"PRIORITY:3", "STATUS:IN-PROCESS", "PERCENT-COMPLETE:40", "DTSTART;VALUE=DATE:20270105",
          "DUE;VALUE=DATE:20270108", "X-PRIVATE:1", "X-TYPE2:_<?!Fax1!?>_", "X-TYPE:_<?!Fax!?>_",
          "TRIGGER:-PT30M", "ACTION:DISPLAY"}},
        {"Done", {"STATUS:COMPLETED", "COMPLETED;VALUE=DATE:20261130", "PRIORITY:0"}},
        {"Weekly", {"PRIORITY:9", "RRULE:FREQ=WEEKLY;COUNT=3", "EXDATE;VALUE=DATE:20270111"}},
    };
    for (const auto &task : expected)
        for (const QString &line : task.lines)
            EXPECT_TRUE(tasks.value(QLatin1String(task.title)).contains(line))
                << task.title << " holds " << line.toStdString() << "\n"
                << tasks.value(QLatin1String(task.title)).join(u'\n').toStdString();
    EXPECT_FALSE(tasks.value(QStringLiteral("Report")).filter(QStringLiteral("mailto:bob@example.org")).isEmpty())
        << tasks.value(QStringLiteral("Report")).join(u'\n').toStdString();
    // A task that is not an invitation names no organizer and no X-UID.
    for (const QStringList &lines : tasks) {
        EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^(ORGANIZER|X-UID|X-INVIT)"))).isEmpty())
            << lines.join(u'\n').toStdString();
    }

    useInstance(addInstance());
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    importCalendarFile(firstPath);
    const QByteArray second = exportAll(QStringLiteral("Tasks"), QStringLiteral("File > Export > All Task(s)..."),
                                        home() + QStringLiteral("/second-tasks.ics"));
    EXPECT_EQ(storedTasks(second), tasks) << second.constData();
    EXPECT_TRUE(isRunning());
}

// One byte that is not UTF-8 (a Latin-1 "é" in one line) leaves the rest of
// the file as written: the accents of the other lines stay themselves.
TEST_F(CalendarRoundTrip, AStrayByteLeavesTheRestOfTheFileAsWritten)
{
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                            "BEGIN:VEVENT\r\nUID:u-1\r\nDTSTAMP:20261201T000000Z\r\nSUMMARY:Caf\xc3\xa9 M\xc3\xbcller\r\n"
                            "DTSTART:20270105T090000Z\r\nDTEND:20270105T100000Z\r\nEND:VEVENT\r\n"
                            "BEGIN:VEVENT\r\nUID:u-2\r\nDTSTAMP:20261201T000000Z\r\nSUMMARY:Cr\xe9pes\r\n"
                            "DTSTART:20270106T090000Z\r\nDTEND:20270106T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    importCalendarFile(writeHomeFile(QStringLiteral("stray.ics"), text));
    const QList<QVariantList> titles = storeRows(Store::Events, QStringLiteral("SELECT a_summary FROM t_CalendarElement ORDER BY a_dtstart"));
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0][0].toString(), QStringLiteral("Caf\u00e9 M\u00fcller"));
    // The stray byte's line is read as an older Mac program wrote it.
    EXPECT_TRUE(titles[1][0].toString().startsWith(QLatin1String("Cr"))) << titles[1][0].toString().toStdString();
    EXPECT_TRUE(isRunning());
}

} // namespace
} // namespace programtest
