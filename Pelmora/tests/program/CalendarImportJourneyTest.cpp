// Calendar files through the running program: File > Import Calendar…
// answered in the events module with the calendar files' open panel, and
// an .ics handed over on the command line asked about, with what it holds,
// before anything is imported, then counted.

#include "ProgramFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace programtest {
namespace {

using CalendarImportJourney = ProgramFixture;

// Two events today and a task, as another calendar publishes them.
QString writeCalendar(const QString &folder, const QString &name)
{
    QDir().mkpath(folder);
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                              "BEGIN:VTODO\r\nUID:t-1\r\nSUMMARY:Book the tickets\r\nEND:VTODO\r\n"
                              "BEGIN:VEVENT\r\nUID:e-1\r\nDTSTART:%1T090000\r\nDTEND:%1T093000\r\n"
                              "SUMMARY:Dentist visit\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:e-2\r\nDTSTART:%1T140000\r\nDTEND:%1T150000\r\n"
                              "SUMMARY:Budget review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                   .arg(day)
                   .toUtf8());
    return path;
}

TEST_F(CalendarImportJourney, ImportCalendarOpensTheCalendarFilesPanelInTheEventsModule)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menuEnabled(QStringLiteral("File > Import Calendar…")));
    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync(300);
    bool panel = false;
    for (const QJsonValue &window : windows())
        panel = panel || window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WABCalendarOpenPanel");
    EXPECT_TRUE(panel);
    answer(QStringLiteral("Cancel"));
}

TEST_F(CalendarImportJourney, AnOpenedCalendarAsksFirstWithWhatItHolds)
{
    skipAssistant();
    const QString path = writeCalendar(home(), QStringLiteral("handed.ics"));
    ASSERT_TRUE(start({path}));
    QString asked;
    for (int wait = 0; wait < 20 && !asked.contains(QLatin1String("handed.ics")); ++wait) {
        sync(200);
        asked = alerts().join(QLatin1Char('\n'));
    }
    EXPECT_TRUE(asked.contains(QLatin1String("Import the calendar file \"handed.ics\"?"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QLatin1String("2 events and 1 task"))) << asked.toStdString();
    answer(QStringLiteral("Import"));
    QString report;
    for (int wait = 0; wait < 20 && !report.contains(QLatin1String("Imported")); ++wait) {
        sync(200);
        report = alerts().join(QLatin1Char('\n'));
    }
    EXPECT_TRUE(report.contains(QLatin1String("Imported: 2 events and 1 task."))) << report.toStdString()
                                                                                 << windowTitles().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace programtest
