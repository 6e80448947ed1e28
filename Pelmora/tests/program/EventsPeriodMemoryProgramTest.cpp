// The events module's navigation calendar in the assembled program: the
// date moved to in one period mode is where the other modes open.

#include "ProgramFixture.h"

#include <QDate>

namespace programtest {
namespace {

class EventsPeriodMemory : public ProgramFixture
{
};

// Six weeks on in the Week mode, the Month mode opens on that month (its
// list holds the event there), not on the month the program started in.
TEST_F(EventsPeriodMemory, TheMonthModeOpensWhereTheWeekModeWasMoved)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QDate ahead = QDate::currentDate().addDays(42);
    const QString day = ahead.toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:ahead-1\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                                  "SUMMARY:Six weeks on\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(day));
    chooseModule(QStringLiteral("Events"));
    const Locator list{.window = QStringLiteral("WABMainWindow")};
    ASSERT_TRUE(menu(QStringLiteral("View > Month")));
    sync();
    // Six weeks on lies past the start month's whole grid.
    ASSERT_FALSE(rows(list).join(u'|').contains(QStringLiteral("Six weeks on")));

    ASSERT_TRUE(menu(QStringLiteral("View > Week")));
    sync();
    for (int week = 0; week < 6; ++week) {
        ASSERT_TRUE(menu(QStringLiteral("View > Next Week")));
        sync();
    }
    const QStringList weekRows = rows(list);
    ASSERT_TRUE(weekRows.join(u'|').contains(QStringLiteral("Six weeks on"))) << weekRows.join(u'|').toStdString();

    ASSERT_TRUE(menu(QStringLiteral("View > Month")));
    sync();
    const QStringList monthRows = rows(list);
    EXPECT_TRUE(monthRows.join(u'|').contains(QStringLiteral("Six weeks on"))) << monthRows.join(u'|').toStdString();
}

} // namespace
} // namespace programtest
