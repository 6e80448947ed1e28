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
        chooseModule(QStringLiteral("Events"));
        EXPECT_TRUE(menu(QStringLiteral("File > Export > All Event(s)...")));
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
        QMap<QString, QStringList> events;
        QMap<QString, QString> seriesTitleOfUid;
        QList<std::pair<QString, QStringList>> blocks; // UID, lines
        const QString text = QString::fromUtf8(exported).replace(QLatin1String("\r\n "), QString());
        static const QRegularExpression vevent(QStringLiteral("BEGIN:VEVENT\\r\\n(.*?)END:VEVENT"),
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
            EXPECT_FALSE(events.contains(title)) << "one event titled " << title.toStdString();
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
