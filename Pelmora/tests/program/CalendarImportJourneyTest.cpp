// Calendar files through the running program: File > Import Calendar… with
// the file chosen in its open panel, an .ics handed over on the command
// line (asked about first), the events listed at once and kept after a
// quit and a new start.

#include "ProgramFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>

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

bool anyRowHas(const QStringList &rows, const QString &text)
{
    return std::any_of(rows.begin(), rows.end(), [&text](const QString &row) { return row.contains(text); });
}

TEST_F(CalendarImportJourney, ImportCalendarFromTheFileMenuListsTheEventsAtOnceAndKeepsThem)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    const QString path = writeCalendar(home() + QStringLiteral("/Desktop"), QStringLiteral("elsewhere.ics"));
    ASSERT_FALSE(path.isEmpty());

    ASSERT_TRUE(menuEnabled(QStringLiteral("File > Import Calendar…")));
    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync(100);
    chooseFile(path);
    sync(600);
    const QString shown = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QLatin1String("2 events and 1 task"))) << shown.toStdString();
    answer(QStringLiteral("OK"));
    sync();

    const QStringList listed = rows();
    EXPECT_TRUE(anyRowHas(listed, QStringLiteral("Dentist visit"))) << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(anyRowHas(listed, QStringLiteral("Budget review")));
    chooseModule(QStringLiteral("Tasks"));
    EXPECT_TRUE(anyRowHas(rows(), QStringLiteral("Book the tickets")));

    EXPECT_EQ(quit(), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(anyRowHas(rows(), QStringLiteral("Dentist visit"))) << "kept";
}

TEST_F(CalendarImportJourney, AnOpenedCalendarAsksFirstAndAFileThatIsNoCalendarSaysSo)
{
    skipAssistant();
    const QString path = writeCalendar(home(), QStringLiteral("handed.ics"));
    const QString junk = home() + QStringLiteral("/junk.ics");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\r\nFN:Ann Lee\r\n");
    file.close();
    ASSERT_TRUE(startAndDismissQuestions({path}));
    QString asked;
    for (int wait = 0; wait < 20 && !asked.contains(QLatin1String("handed.ics")); ++wait) {
        sync(200);
        asked = alerts().join(QLatin1Char('\n'));
    }
    EXPECT_TRUE(asked.contains(QLatin1String("handed.ics"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QLatin1String("2 events and 1 task")));
    answer(QStringLiteral("Import"));
    sync(600);
    answer(QStringLiteral("OK"));
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(anyRowHas(rows(), QStringLiteral("Dentist visit")));

    ASSERT_TRUE(menu(QStringLiteral("File > Import Calendar…")));
    sync(100);
    chooseFile(junk);
    sync(600);
    const QString refused = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(refused.contains(QLatin1String("Nothing was imported"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QLatin1String("junk.ics")));
}

} // namespace
} // namespace programtest
