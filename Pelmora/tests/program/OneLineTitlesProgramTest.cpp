// Titles of several lines (as calendar files bring them) show on one line
// in the lists of the task and event modules.

#include "ProgramFixture.h"

namespace programtest {
namespace {

class OneLineTitlesProgram : public StartedProgramFixture
{
};

TEST_F(OneLineTitlesProgram, ListsShowATitleOfSeveralLinesOnOneLine)
{
    const QDate today = QDate::currentDate();
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tests//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:one-line-event\r\nDTSTAMP:%1T080000Z\r\n"
                                  "DTSTART:%1T100000Z\r\nDTEND:%1T110000Z\r\nSUMMARY:Board\\nmeeting\r\nEND:VEVENT\r\n"
                                  "BEGIN:VTODO\r\nUID:one-line-task\r\nDTSTAMP:%1T080000Z\r\n"
                                  "SUMMARY:Call\\nthe printer\r\nEND:VTODO\r\n"
                                  // A title ending in a line feed ends in a space, in either list.
                                  "BEGIN:VEVENT\r\nUID:trailing-event\r\nDTSTAMP:%1T080000Z\r\n"
                                  "DTSTART:%1T120000Z\r\nDTEND:%1T130000Z\r\nSUMMARY:Lunch\\n\r\nEND:VEVENT\r\n"
                                  "BEGIN:VTODO\r\nUID:trailing-task\r\nDTSTAMP:%1T080000Z\r\n"
                                  "SUMMARY:Post\\n\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(day));
    const struct
    {
        const char *module;
        const char *shown;
    } cases[] = {{"Events", "Board meeting"},
                 {"Tasks", "Call the printer"},
                 {"Events", "Lunch "},
                 {"Tasks", "Post "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        chooseModule(QLatin1String(c.module));
        sync();
        const QStringList shown = rows({.window = QStringLiteral("WABMainWindow")});
        bool found = false;
        for (const QString &row : shown)
            found = found || row.split(QLatin1Char('\t')).contains(QLatin1String(c.shown));
        EXPECT_TRUE(found) << shown.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
} // namespace programtest
