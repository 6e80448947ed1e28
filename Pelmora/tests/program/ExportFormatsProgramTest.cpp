// The export commands of the task and event modules in the assembled
// program: the format chosen in the save panel's pop-up decides what the
// written file holds.

#include "ProgramFixture.h"

#include <QJsonObject>
#include <QFile>
#include <QRegularExpression>

namespace programtest {
namespace {

class ExportFormatsProgram : public StartedProgramFixture
{
protected:
    // Runs an export command, moves the save panel's format pop-up with the
    // key (none keeps iCalendar), saves as the file in the home folder and
    // answers what was written.
    QByteArray exportThrough(const QString &command, const char *formatKey, const char *fileName)
    {
        QByteArray written;
        [&] {
            ASSERT_TRUE(menu(command));
            sync();
            if (formatKey) {
                focus({.name = QStringLiteral("formatPopUpButton")});
                key(QLatin1String(formatKey));
            }
            const QString path = home() + QLatin1Char('/') + QLatin1String(fileName);
            chooseFile(path);
            sync();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            written = file.readAll();
        }();
        return written;
    }

    bool sheetShown()
    {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WABExportPanel"))
                return true;
        return false;
    }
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
        const QByteArray written = exportThrough(QLatin1String(c.command), c.key, c.file);
        ASSERT_FALSE(HasFatalFailure());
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

// What an event export writes ahead of its records: the calendar's own
// properties in their order, the category lines being none; the text
// formats a header of the columns' names, one cell per column as in the
// rows.
TEST_F(ExportFormatsProgram, AnEventExportBeginsWithTheCalendarHeadOrTheColumnNames)
{
    makeSampleRecords({}, 1);
    chooseModule(QStringLiteral("Events"));
    const struct
    {
        const char *key; // moves the pop-up from iCalendar to the format; none keeps it
        const char *file;
        QStringList head; // the first lines, in order
    } cases[] = {
        {nullptr, "head.ics",
         {QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
          QStringLiteral("PRODID:-//Norvale //Pelmora 3.0//EN"), QStringLiteral("CALSCALE:GREGORIAN"),
          QStringLiteral("X-WR-CALNAME;VALUE=TEXT:Pelmora"),
          QStringLiteral("X-WR-CALDESC;VALUE=TEXT:Pelmora Events iCalendar file."),
          QStringLiteral("METHOD:PUBLISH")}},
        {"Down", "head.tsv",
         {QStringLiteral("Title\tURL\tLocation\tStatus\tType\tStart Date\tEnd Date\tNotes")}},
        {"End", "head.csv", {QStringLiteral("Title,URL,Location,Status,Type,Start Date,End Date,Notes")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray written = exportThrough(QStringLiteral("File > Export > All Event(s)..."), c.key, c.file);
        ASSERT_FALSE(HasFatalFailure());
        const QStringList lines = QString::fromUtf8(written).split(QStringLiteral("\r\n"));
        ASSERT_GT(lines.size(), c.head.size());
        EXPECT_EQ(lines.mid(0, c.head.size()), c.head);
        if (!c.key) {
            EXPECT_TRUE(lines.at(c.head.size()).startsWith(QStringLiteral("LAST-MODIFIED:")))
                << lines.at(c.head.size()).toStdString();
            continue;
        }
        const QString separator = QLatin1String(c.key) == QLatin1String("Down") ? QStringLiteral("\t")
                                                                                : QStringLiteral(",");
        // The separators that part cells: those outside quoted cells.
        const auto cells = [&separator](const QString &line) {
            qsizetype count = 1;
            bool quoted = false;
            for (const QChar ch : line) {
                if (ch == QLatin1Char('"'))
                    quoted = !quoted;
                else if (!quoted && ch == separator.front())
                    ++count;
            }
            return count;
        };
        ASSERT_TRUE(lines.at(1).startsWith(QStringLiteral("Sample event 1"))) << lines.at(1).toStdString();
        EXPECT_EQ(cells(lines.at(1)), cells(c.head.first())) << lines.at(1).toStdString();
        EXPECT_TRUE(alerts().isEmpty());
    }
}

// A task calendar names itself as the task store's: its description is the
// tasks' own, its properties come in their order and its one task follows
// them, today's LAST-MODIFIED closing the head.
TEST_F(ExportFormatsProgram, ATaskExportBeginsWithTheTaskCalendarHead)
{
    makeSampleRecords({}, 1);
    chooseModule(QStringLiteral("Tasks"));
    const QByteArray written = exportThrough(QStringLiteral("File > Export > All Task(s)..."), nullptr, "tasks.ics");
    ASSERT_FALSE(HasFatalFailure());
    const QStringList lines = QString::fromUtf8(written).split(QStringLiteral("\r\n"));
    const QStringList head = {QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                              QStringLiteral("PRODID:-//Norvale //Pelmora 3.0//EN"),
                              QStringLiteral("CALSCALE:GREGORIAN"), QStringLiteral("X-WR-CALNAME;VALUE=TEXT:Pelmora"),
                              QStringLiteral("X-WR-CALDESC;VALUE=TEXT:Pelmora Tasks iCalendar file."),
                              QStringLiteral("METHOD:PUBLISH")};
    ASSERT_GT(lines.size(), head.size() + 2) << written.constData();
    EXPECT_EQ(lines.mid(0, head.size()), head);
    EXPECT_TRUE(lines.at(head.size()).contains(QRegularExpression(QStringLiteral("^LAST-MODIFIED:\\d{8}T000000Z$"))))
        << lines.at(head.size()).toStdString();
    EXPECT_EQ(lines.at(head.size() + 1), QStringLiteral("BEGIN:VTODO"));
    EXPECT_EQ(written.count("BEGIN:VTODO"), 1) << written.constData();
    EXPECT_TRUE(alerts().isEmpty());
}

// The sheet opens in the home folder with the kind's name and the calendar
// extension; accepted as it opens it saves a calendar, and after a text
// format is chosen the name and the file take that format's extension, also
// when a file of the kind's name in another format is there already.
TEST_F(ExportFormatsProgram, TheSheetSavesTheKindsNameInTheHomeFolder)
{
    makeSampleRecords({}, 1);
    const struct
    {
        const char *module;
        const char *command;
        const char *formatKey; // moves the pop-up from iCalendar; none keeps it
        const char *file; // in the home folder
        const char *holds;
    } cases[] = {
        {"Tasks", "File > Export > All Task(s)...", "Down", "Tasks.txt", "\t"},
        {"Tasks", "File > Export > All Task(s)...", nullptr, "Tasks.ics", "BEGIN:VTODO"},
        {"Events", "File > Export > All Event(s)...", nullptr, "Events.ics", "BEGIN:VEVENT"},
        {"Events", "File > Export > All Event(s)...", "End", "Events.csv", ","},
    };
    const Locator name{.name = QStringLiteral("fileNameEdit")};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        chooseModule(QLatin1String(c.module));
        ASSERT_TRUE(menu(QLatin1String(c.command)));
        ASSERT_TRUE(waitUntil([&] { return sheetShown(); }));
        EXPECT_EQ(text(name), QString::fromLatin1(c.file).section(QLatin1Char('.'), 0, 0) + QStringLiteral(".ics"));
        if (c.formatKey) {
            focus({.name = QStringLiteral("formatPopUpButton")});
            key(QLatin1String(c.formatKey));
            sync();
            EXPECT_EQ(text(name), QLatin1String(c.file));
        }
        focus(name);
        key(QStringLiteral("Return"), name);
        ASSERT_TRUE(waitUntil([&] { return !sheetShown(); })) << alerts().join(u'|').toStdString();
        QFile file(home() + QLatin1Char('/') + QLatin1String(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << alerts().join(u'|').toStdString();
        const QByteArray written = file.readAll();
        EXPECT_TRUE(written.contains(c.holds)) << written.constData();
        EXPECT_EQ(written.contains("BEGIN:VCALENDAR"), c.formatKey == nullptr) << written.constData();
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
