// Imports from the File menu in the assembled program, one file of each
// kind: what the file holds arrives in its module.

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

// File > Import Contacts… with a text file of either separator: the columns
// given their properties in the sheet make the contacts of its lines.
TEST_F(ImportFileKinds, ASeparatedTextFileOfEitherKindBringsItsContacts)
{
    struct TextFile
    {
        QString kind;
        QString name;
        QByteArray text;
        QString contact;
    };
    const QList<TextFile> files{
        {QStringLiteral("A comma-separated text file"), QStringLiteral("people.csv"), "Ada,Lovelace\r\n",
         QStringLiteral("Ada Lovelace")},
        {QStringLiteral("A tab-separated text file"), QStringLiteral("people.txt"), "Grace\tHopper\r\n",
         QStringLiteral("Grace Hopper")},
    };
    chooseModule(QStringLiteral("Contacts"));
    const QString sheet = QStringLiteral("Import Contacts");
    for (const TextFile &file : files) {
        importContacts(file.kind, writeHomeFile(file.name, file.text));
        sync(300);
        for (const QString &property : {QStringLiteral("First Name"), QStringLiteral("Last Name")}) {
            const Locator column{.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Do not import")};
            focus(column);
            type(property, column);
            sync(200);
        }
        click({.window = sheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Import")});
        sync(800);
        for (int round = 0; round < 3 && !alerts().isEmpty(); ++round)
            answer(QStringLiteral("OK"));
        dismissWindows();
        const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const QString &row) { return row.contains(file.contact); }))
            << file.kind.toStdString() << ": " << listed.join(u'|').toStdString();
    }
}

} // namespace
} // namespace programtest
