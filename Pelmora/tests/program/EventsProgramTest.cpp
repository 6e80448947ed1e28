// The events module in the assembled program: commands of the Edit menu on
// the event list; the events and tasks lists reloaded fully.

#include "ProgramFixture.h"

#include <QDate>

#include <algorithm>

namespace programtest {
namespace {

using EventsProgram = ProgramFixture;

TEST_F(EventsProgram, CopyingAnEventAfterAnotherWasCutKeepsTheProgramRunning)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    newEvent(QStringLiteral("First"));
    newEvent(QStringLiteral("Second"));
    dismissWindows();
    ASSERT_EQ(rows({.window = QStringLiteral("WABMainWindow")}).size(), 2);
    selectRow(0);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Cut")));
    sync(300);
    EXPECT_EQ(rows({.window = QStringLiteral("WABMainWindow")}).size(), 1);
    const QString cut = state().value(QLatin1String("clipboard")).toString();
    EXPECT_FALSE(cut.isEmpty());
    selectRow(0);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    sync(300);
    ASSERT_TRUE(isRunning()) << programOutput().toStdString();
    const QString copied = state().value(QLatin1String("clipboard")).toString();
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_NE(copied, cut);
}

bool someRowShows(const QStringList &rows, const QString &text)
{
    return std::any_of(rows.begin(), rows.end(), [&text](const QString &row) { return row.contains(text); });
}

// A new first day of the week reloads the events and the tasks fully: what
// another program wrote to their stores meanwhile shows, though nothing in
// this program saved it.
TEST_F(EventsProgram, AFullReloadShowsWhatAnotherProgramWroteToTheStores)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:t-1\r\nSUMMARY:Book the tickets\r\nEND:VTODO\r\n"
                                  "BEGIN:VEVENT\r\nUID:e-1\r\nDTSTART:%1T090000\r\nDTEND:%1T093000\r\n"
                                  "SUMMARY:Dentist visit\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(day));
    struct Case
    {
        QString module, store, before, after;
    };
    const Case cases[] = {
        {QStringLiteral("Events"), QStringLiteral("/Events.coredata"), QStringLiteral("Dentist visit"),
         QStringLiteral("Dentist moved")},
        {QStringLiteral("Tasks"), QStringLiteral("/Tasks.coredata"), QStringLiteral("Book the tickets"),
         QStringLiteral("Book the train")},
    };
    for (const Case &c : cases) {
        chooseModule(c.module);
        sync(300);
        ASSERT_TRUE(someRowShows(rows(), c.before)) << c.module.toStdString();
        writeStore(dataFolder() + c.store, QStringLiteral("UPDATE t_CalendarElement SET a_summary = ? WHERE a_summary = ?"),
                   {c.after, c.before});
    }

    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    click({.window = QStringLiteral("Pelmora Preferences"), .cls = QStringLiteral("WPKIconbarPrefItem"),
           .text = QStringLiteral("Dates")});
    focus({.window = QStringLiteral("Dates Preferences"), .name = QStringLiteral("firstDayPopUpButton")});
    type(QStringLiteral("T"));
    click({.window = QStringLiteral("Dates Preferences"), .text = QStringLiteral("Apply")});
    dismissWindows();

    for (const Case &c : cases) {
        chooseModule(c.module);
        sync(300);
        const QStringList shown = rows();
        EXPECT_TRUE(someRowShows(shown, c.after)) << c.module.toStdString() << ": " << shown.join(u'|').toStdString();
        EXPECT_FALSE(someRowShows(shown, c.before)) << c.module.toStdString();
    }
}

} // namespace
} // namespace programtest
