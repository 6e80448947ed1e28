// File > Import Tasks… in the assembled program: a calendar file of either
// kind (iCalendar, vCalendar) chosen in the open panel brings its tasks into
// the tasks module and its store.

#include "ProgramFixture.h"

#include <algorithm>

namespace programtest {
namespace {

class ImportFileKinds : public StartedProgramFixture
{
};

TEST_F(ImportFileKinds, ACalendarFileOfEitherKindBringsItsTasks)
{
    struct CalendarFile
    {
        QString name;
        QByteArray text;
        QString task;
    };
    const QList<CalendarFile> files{
        {QStringLiteral("chores.ics"),
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTODO\r\nUID:ics-task-1\r\n"
         "DTSTAMP:20261201T090000Z\r\nSUMMARY:Paint the fence\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
         QStringLiteral("Paint the fence")},
        {QStringLiteral("errands.vcs"),
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nUID:vcs-task-1\r\nSUMMARY:Post the parcel\r\n"
         "DUE:20261220T120000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
         QStringLiteral("Post the parcel")},
    };
    chooseModule(QStringLiteral("Tasks"));
    for (const CalendarFile &file : files) {
        const QString path = writeHomeFile(file.name, file.text);
        ASSERT_TRUE(menu(QStringLiteral("File > Import Tasks...")));
        sync(300);
        click({.window = QStringLiteral("Import Tasks and Events"), .text = QStringLiteral("Calendar files (.ics, .vcs)")});
        answer(QStringLiteral("OK"));
        chooseFile(path);
        sync(800);
        // The import's report, when it gives one.
        for (int round = 0; round < 3 && !alerts().isEmpty(); ++round)
            answer(QStringLiteral("OK"));
        const bool stored = eventually([&] {
            return !query(dataFolder() + QStringLiteral("/Tasks.coredata"),
                          QStringLiteral("SELECT 1 FROM t_CalendarElement WHERE a_summary = ?"), {file.task})
                        .isEmpty();
        });
        EXPECT_TRUE(stored) << file.name.toStdString() << ": " << windowTitles().join(u'|').toStdString();
        const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const QString &row) { return row.contains(file.task); }))
            << file.name.toStdString() << ": " << listed.join(u'|').toStdString();
        dismissWindows();
    }
}

} // namespace
} // namespace programtest
