// The export commands of the task and event modules in the assembled
// program: the format chosen in the save panel's pop-up decides what the
// written file holds.

#include "ProgramFixture.h"

#include <QFile>
#include <QRegularExpression>

namespace programtest {
namespace {

class ExportFormatsProgram : public StartedProgramFixture
{
};

TEST_F(ExportFormatsProgram, TheFormatChosenInTheSavePanelIsTheFormatWritten)
{
    makeSampleRecords({}, 1);
    struct Case
    {
        const char *module;
        const char *command;
        const char *title;
        const char *key; // moves the pop-up from iCalendar to the format; none keeps it
        const char *file;
        const char *holds; // a text that only that format writes
    };
    const Case cases[] = {
        {"Tasks", "File > Export > All Task(s)...", "Sample task 1", nullptr, "tasks.ics", "BEGIN:VTODO"},
        {"Tasks", "File > Export > All Task(s)...", "Sample task 1", "End", "tasks.csv", ","},
        {"Events", "File > Export > All Event(s)...", "Sample event 1", nullptr, "events.ics", "BEGIN:VEVENT"},
        {"Events", "File > Export > All Event(s)...", "Sample event 1", "Down", "events.tsv", "\t"},
        {"Events", "File > Export > All Event(s)...", "Sample event 1", "End", "events.csv", ","},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        chooseModule(QLatin1String(c.module));
        ASSERT_TRUE(menu(QLatin1String(c.command)));
        sync();
        if (c.key) {
            focus({.name = QStringLiteral("formatPopUpButton")});
            key(QLatin1String(c.key));
        }
        const QString path = home() + QLatin1Char('/') + QLatin1String(c.file);
        chooseFile(path);
        sync();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        EXPECT_TRUE(written.contains(c.title)) << written.constData();
        EXPECT_TRUE(written.contains(c.holds)) << written.constData();
        // A text export is no calendar file.
        EXPECT_EQ(written.contains("BEGIN:VCALENDAR"), c.key == nullptr) << written.constData();
        if (!c.key) {
            // The calendar says when it was made: today, as a UTC date-time, after its METHOD.
            const QString head = QString::fromUtf8(written.left(written.indexOf(c.holds)));
            EXPECT_TRUE(head.contains(QRegularExpression(QStringLiteral("\r\nMETHOD:PUBLISH\r\n(.*\r\n)?"
                                                                        "LAST-MODIFIED:\\d{8}T000000Z\r\n"),
                                                         QRegularExpression::DotMatchesEverythingOption)))
                << head.toStdString();
        }
        EXPECT_TRUE(alerts().isEmpty());
    }
}

// A name typed with the calendar extension follows the format chosen after
// it: the file written is named after what it holds.
TEST_F(ExportFormatsProgram, ANameTypedWithAnExtensionFollowsTheFormat)
{
    makeSampleRecords({}, 1);
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("File > Export > All Event(s)...")));
    sync();
    const Locator name{.name = QStringLiteral("fileNameEdit")};
    focus(name);
    key(QStringLiteral("Ctrl+A"), name);
    type(QStringLiteral("mine.ics"), name);
    sync();
    ASSERT_EQ(text(name), QStringLiteral("mine.ics"));
    focus({.name = QStringLiteral("formatPopUpButton")});
    key(QStringLiteral("End"));
    sync();
    EXPECT_EQ(text(name), QStringLiteral("mine.csv"));
    focus(name);
    key(QStringLiteral("Return"), name);
    sync();
    QFile file(home() + QStringLiteral("/mine.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("Sample event 1")) << written.constData();
    EXPECT_FALSE(written.contains("BEGIN:VCALENDAR")) << written.constData();
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/mine.ics")));
}

// An export to a file that cannot be made (its name leads into a folder
// that is not there) tells the user which file was not saved, in every
// format; nothing is written.
TEST_F(ExportFormatsProgram, AnExportThatCannotBeWrittenSaysWhichFile)
{
    makeSampleRecords({}, 1);
    const struct
    {
        const char *key; // the format: none keeps iCalendar
        const char *file;
    } cases[] = {{nullptr, "tasks.ics"}, {"Down", "tasks.txt"}, {"End", "tasks.csv"}};
    chooseModule(QStringLiteral("Tasks"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QLatin1String(c.file);
        const QString missing = home() + QStringLiteral("/gone/") + name;
        ASSERT_TRUE(QFile::link(missing, home() + QLatin1Char('/') + name));
        ASSERT_TRUE(menu(QStringLiteral("File > Export > All Task(s)...")));
        sync();
        if (c.key) {
            focus({.name = QStringLiteral("formatPopUpButton")});
            key(QLatin1String(c.key));
        }
        chooseFile(home() + QLatin1Char('/') + name);
        sync();
        const QStringList shown = alerts();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(QStringLiteral("\u201c%1\u201d could not be saved").arg(name)))
            << shown.first().toStdString();
        EXPECT_FALSE(QFile::exists(missing));
        answer(QStringLiteral("OK"));
    }
}
} // namespace
} // namespace programtest
