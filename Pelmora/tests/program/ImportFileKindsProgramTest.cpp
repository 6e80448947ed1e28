// Imports from the File menu in the assembled program, one file of each
// kind: what the file holds arrives in its module.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

// A file of one kind of an import, and a record it holds.
struct ImportedFile
{
    QString kind; // the choice of the import's first sheet
    QString name;
    QByteArray text;
    QString record; // shown in the module's list once imported
    QString sheet;  // the sheet of a text file's columns, if one follows
};

class ImportFileKinds : public StartedProgramFixture
{
protected:
    // The sheet of a text file's columns imported as it is proposed, and the
    // import's report answered.
    void endImport(const ImportedFile &file)
    {
        sync();
        if (!file.sheet.isEmpty())
            click({.window = file.sheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Import")});
        sync();
        for (int round = 0; round < 3 && !alerts().isEmpty(); ++round)
            answer(QStringLiteral("OK"));
        dismissWindows();
    }

    // A comma-separated file of those bytes imported from the contacts
    // module: the contacts sheet shows it. Answers the sheet's title.
    QString showContactsSheet(const QString &fileName, const QByteArray &bytes)
    {
        chooseModule(QStringLiteral("Contacts"));
        importContacts(QStringLiteral("A comma-separated text file"), writeHomeFile(fileName, bytes));
        sync();
        return QStringLiteral("Import Contacts");
    }

    // The sheet's columns given these properties, first column first: each
    // goes to the first column not imported yet.
    void mapColumns(const QString &sheet, const QStringList &properties)
    {
        for (const QString &property : properties) {
            const Locator column{.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Do not import")};
            focus(column);
            type(property, column);
            sync();
        }
    }

    // The properties the property pop-ups of a sheet show, in column order.
    QStringList propertiesShown(const QString &sheet)
    {
        QStringList shown;
        const qsizetype popUps = widgets(sheet, QStringLiteral("QComboBox")).size();
        for (int index = 0; index < popUps; ++index) {
            const QJsonObject popUp = value({.window = sheet, .cls = QStringLiteral("QComboBox"), .index = index});
            if (popUp.value(QLatin1String("items")).toArray().contains(QStringLiteral("Do not import")))
                shown << popUp.value(QLatin1String("current")).toString();
        }
        return shown;
    }

    // File > Import Tasks... from the Events tab: a comma-separated file
    // read as events.
    void importEventsFile(const QString &path)
    {
        chooseModule(QStringLiteral("Events"));
        ASSERT_TRUE(menu(QStringLiteral("File > Import Tasks...")));
        sync();
        click({.window = QStringLiteral("Import Tasks and Events"), .text = QStringLiteral("A comma-separated text file")});
        answer(QStringLiteral("OK"));
        sync();
        const Locator type{.window = QStringLiteral("WABEncodingAndCharacterAndTypeOpenPanel"),
                           .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Tasks")};
        focus(type);
        this->type(QStringLiteral("Events"), type);
        chooseFile(path);
    }

    bool listShows(const QString &title)
    {
        const QStringList listed = rows({.window = QStringLiteral("WABMainWindow")});
        return std::any_of(listed.begin(), listed.end(), [&](const QString &row) { return row.contains(title); });
    }
};

// File > Import Tasks…: calendar files of both kinds, and text files of both
// separators whose first column the sheet gives to the task's title.
TEST_F(ImportFileKinds, EachKindOfFileBringsItsTasks)
{
    const QString calendar = QStringLiteral("Calendar files (.ics, .vcs)");
    const QString sheet = QStringLiteral("Import Tasks");
    const QList<ImportedFile> files{
        {calendar, QStringLiteral("chores.ics"),
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTODO\r\nUID:ics-task-1\r\n"
         "DTSTAMP:20261201T090000Z\r\nSUMMARY:Paint the fence\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
         QStringLiteral("Paint the fence"), {}},
        {calendar, QStringLiteral("errands.vcs"),
         "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nUID:vcs-task-1\r\nSUMMARY:Post the parcel\r\n"
         "DUE:20261220T120000Z\r\nDALARM:20261220T100000Z;PT5M;2;Post it\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
         QStringLiteral("Post the parcel"), {}},
        {QStringLiteral("A comma-separated text file"), QStringLiteral("tasks.csv"), "Mend the gate,Garden\r\n",
         QStringLiteral("Mend the gate"), sheet},
        {QStringLiteral("A tab-separated text file"), QStringLiteral("tasks.txt"), "Sort the mail\tHome\r\n",
         QStringLiteral("Sort the mail"), sheet},
    };
    chooseModule(QStringLiteral("Tasks"));
    for (const ImportedFile &file : files) {
        const QString path = writeHomeFile(file.name, file.text);
        ASSERT_TRUE(menu(QStringLiteral("File > Import Tasks...")));
        sync();
        click({.window = QStringLiteral("Import Tasks and Events"), .text = file.kind});
        answer(QStringLiteral("OK"));
        chooseFile(path);
        if (!file.sheet.isEmpty()) {
            sync();
            EXPECT_FALSE(value({.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Task Title")}).isEmpty())
                << file.name.toStdString();
            // The preview is the task inspector, showing the first line's task by its title.
            const QJsonObject title = value({.window = sheet, .cls = QStringLiteral("QLineEdit"), .text = file.record});
            EXPECT_TRUE(title.value(QLatin1String("ok")).toBool())
                << file.name.toStdString() << ": " << title.value(QLatin1String("error")).toString().toStdString();
        }
        endImport(file);
        const bool stored = eventually([&] {
            return !storeRows(Store::Tasks, QStringLiteral("SELECT 1 FROM t_CalendarElement WHERE a_summary = ?"), {file.record})
                        .isEmpty();
        });
        EXPECT_TRUE(stored) << file.name.toStdString();
        EXPECT_TRUE(listShows(file.record)) << file.name.toStdString();
        // A vCalendar file is converted without writing beside the user's file.
        EXPECT_EQ(QDir(home()).entryList({QStringLiteral("*.converted")}, QDir::Files), QStringList());
    }
    // The vCalendar alarm line arrives as the task's alarm, at its time.
    EXPECT_EQ(storeRows(Store::Tasks, QStringLiteral("SELECT a.a_mode, a.a_triggerDateTime FROM t_Alarm a "
                                                     "JOIN t_CalendarElement t ON a.r_todo = t.pk WHERE t.a_summary = ?"),
                        {QStringLiteral("Post the parcel")}),
              (QList<QVariantList>{{10002 /* display */,
                                    QDateTime(QDate(2026, 12, 20), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch()}}));

    // An invitation (METHOD:REQUEST) is answered by opening it, not imported
    // as a task.
    const QString invitation = writeHomeFile(
        QStringLiteral("invited.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nMETHOD:REQUEST\r\nBEGIN:VTODO\r\n"
        "UID:invited-task\r\nDTSTAMP:20261201T090000Z\r\nSUMMARY:Review the minutes\r\n"
        "ORGANIZER:mailto:chair@example.org\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    ASSERT_TRUE(menu(QStringLiteral("File > Import Tasks...")));
    sync();
    click({.window = QStringLiteral("Import Tasks and Events"), .text = files.first().kind});
    answer(QStringLiteral("OK"));
    chooseFile(invitation);
    endImport({});
    EXPECT_EQ(storedTaskCount(QStringLiteral("Review the minutes")), 0);
}

// File > Import Tasks… with a comma-separated file: the seventh column is the
// type, kept as the file writes it, a type token and any other text alike; a
// line without that column keeps the type of a new task.
TEST_F(ImportFileKinds, ATaskFileKeepsItsTypeColumnAsWritten)
{
    const QString sheet = QStringLiteral("Import Tasks");
    const QString path = writeHomeFile(QStringLiteral("typed.csv"), "Call the plumber,2,,,,,_<?!PhoneCall!?>_\r\n"
                                                                      "Answer Ada,1,,,,,Email\r\n"
                                                                      "Weed the beds,0,,,,, Gardening \r\n"
                                                                      "Sweep the yard\r\n");
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_TRUE(menu(QStringLiteral("File > Import Tasks...")));
    sync();
    click({.window = QStringLiteral("Import Tasks and Events"), .text = QStringLiteral("A comma-separated text file")});
    answer(QStringLiteral("OK"));
    chooseFile(path);
    endImport({QStringLiteral("A comma-separated text file"), QStringLiteral("typed.csv"), {}, {}, sheet});
    const struct
    {
        const char *summary;
        QString type;
    } cases[] = {
        {"Call the plumber", QStringLiteral("_<?!PhoneCall!?>_")},
        {"Answer Ada", QStringLiteral("Email")},
        {"Weed the beds", QStringLiteral(" Gardening ")},
        {"Sweep the yard", QStringLiteral("_<?!None!?>_")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.summary);
        const QString summary = QString::fromUtf8(c.summary);
        EXPECT_EVENTUALLY_EQ(
            storeRows(Store::Tasks, QStringLiteral("SELECT a_type FROM t_CalendarElement WHERE a_summary = ?"), {summary})
                .value(0)
                .value(0)
                .toString(),
            c.type);
    }
}

// File > Import Contacts… with a text file of either separator: the columns
// given their properties in the sheet make the contacts of its lines.
TEST_F(ImportFileKinds, ASeparatedTextFileOfEitherKindBringsItsContacts)
{
    const QString sheet = QStringLiteral("Import Contacts");
    const QList<ImportedFile> files{
        {QStringLiteral("A comma-separated text file"), QStringLiteral("people.csv"), "Ada,Lovelace\r\n",
         QStringLiteral("Ada Lovelace"), sheet},
        {QStringLiteral("A tab-separated text file"), QStringLiteral("people.txt"), "Grace\tHopper\r\n",
         QStringLiteral("Grace Hopper"), sheet},
    };
    chooseModule(QStringLiteral("Contacts"));
    for (const ImportedFile &file : files) {
        importContacts(file.kind, writeHomeFile(file.name, file.text));
        sync();
        mapColumns(sheet, {QStringLiteral("First Name"), QStringLiteral("Last Name")});
        endImport(file);
        EXPECT_TRUE(listShows(file.record)) << file.kind.toStdString();
    }
}

// The contacts sheet steps through the lines of a file: the line of column
// titles is left out with the sheet's check box (each line has its own),
// and only the contacts of the other lines arrive, with every mapped
// property, listed together under Last Import. The final line end makes no
// empty contact.
TEST_F(ImportFileKinds, TheContactsSheetLeavesOutTheLinesTheUserExcludes)
{
    const QString sheet = QStringLiteral("Import Contacts");
    chooseModule(QStringLiteral("Contacts"));
    importContacts(QStringLiteral("A comma-separated text file"),
                   writeHomeFile(QStringLiteral("club.csv"), "First,Last,Email\r\n"
                                                             "Ada,Lovelace,ada@engines.example\r\n"
                                                             "Grace,Hopper,grace@navy.example\r\n"));
    sync();
    // Three lines: nothing follows the final line end.
    QStringList labels;
    for (const QJsonValue &label : widgets(sheet, QStringLiteral("QLabel")))
        for (const QJsonValue &text : label.toObject().value(QLatin1String("texts")).toArray())
            labels << text.toString();
    EXPECT_TRUE(labels.contains(QStringLiteral("of 3"))) << labels.join(QLatin1Char('|')).toStdString();
    mapColumns(sheet, {QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Email")});
    const Locator exclude{.window = sheet, .name = QStringLiteral("csvStatusButton")};
    const Locator line{.window = sheet, .name = QStringLiteral("indexStepper")};
    click(exclude, QPoint(8, 10));
    focus(line);
    key(QStringLiteral("Ctrl+A"), line);
    type(QStringLiteral("3"), line);
    key(QStringLiteral("Tab"), line);
    sync();
    EXPECT_FALSE(value(exclude).value(QLatin1String("checked")).toBool()) << "each line has its own box";
    // Back on the first line its box is still ticked.
    focus(line);
    key(QStringLiteral("Ctrl+A"), line);
    type(QStringLiteral("1"), line);
    key(QStringLiteral("Tab"), line);
    sync();
    EXPECT_TRUE(value(exclude).value(QLatin1String("checked")).toBool());
    endImport({{}, {}, {}, {}, sheet});

    const Locator outline{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABGroupOutlineView")};
    ASSERT_TRUE(select(QStringLiteral("Last Import"), outline));
    sync();
    QStringList imported = rows({.window = QStringLiteral("WABMainWindow")});
    for (QString &row : imported)
        row = row.simplified();
    EXPECT_EQ(imported.size(), 2) << imported.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(listShows(QStringLiteral("Ada Lovelace")) && listShows(QStringLiteral("Grace Hopper")))
        << imported.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(listShows(QStringLiteral("First Last"))) << imported.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(storesHold(QStringLiteral("ada@engines.example")));
    EXPECT_TRUE(storesHold(QStringLiteral("grace@navy.example")));
}

// A first line that names the fields, as other address books export them,
// is a line like any other: the sheet opens on it with every column at "Do
// not import" and the line not left out; the user maps the columns and
// leaves the line out, and only the contact of the next line arrives.
TEST_F(ImportFileKinds, AFirstLineOfTitlesIsALineLikeAnyOther)
{
    const QString sheet = QStringLiteral("Import Contacts");
    chooseModule(QStringLiteral("Contacts"));
    const Locator exclude{.window = sheet, .name = QStringLiteral("csvStatusButton")};
    const Locator outline{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABGroupOutlineView")};

    importContacts(QStringLiteral("A comma-separated text file"),
                   writeHomeFile(QStringLiteral("outlook.csv"),
                                 "First Name,Last Name,E-mail Address,Business Phone,Company,Job Title,Categories\r\n"
                                 "Ada,Lovelace,ada@engines.example,555-0101,Analytical Engines,Programmer,VIP\r\n"));
    sync();
    EXPECT_FALSE(value(exclude).value(QLatin1String("checked")).toBool()) << "no line is taken for titles";
    screenshot(galleryDirectory() + QStringLiteral("/program/import-contacts-first-line.png"), sheet);
    const QStringList mapped = propertiesShown(sheet);
    EXPECT_EQ(mapped, QStringList(7, QStringLiteral("Do not import"))) << mapped.join(QLatin1Char('|')).toStdString();

    mapColumns(sheet, {QStringLiteral("First Name"), QStringLiteral("Last Name"), QStringLiteral("Email")});
    click(exclude, QPoint(8, 10));
    sync();
    EXPECT_TRUE(value(exclude).value(QLatin1String("checked")).toBool());
    endImport({{}, {}, {}, {}, sheet});
    EXPECT_TRUE(select(QStringLiteral("Last Import"), outline));
    sync();
    QStringList names = rows({.window = QStringLiteral("WABMainWindow")});
    for (QString &row : names)
        row = row.simplified();
    const std::string listed = names.join(QLatin1Char('|')).toStdString();
    EXPECT_NE(listed.find("Ada Lovelace"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("First Name"), std::string::npos) << listed;
    EXPECT_TRUE(storesHold(QStringLiteral("ada@engines.example")));
}

// A column given the custom field whose field is never named keeps its
// values: the contact has them under the placeholder text, not nothing.
TEST_F(ImportFileKinds, AnUnnamedCustomFieldColumnKeepsItsValues)
{
    const QString sheet = showContactsSheet(QStringLiteral("badges.csv"), "Ada,Lovelace,A-113\r\n");
    mapColumns(sheet, {QStringLiteral("First Name"), QStringLiteral("Last Name")});
    const Locator third{.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Do not import")};
    focus(third);
    key(QStringLiteral("End"), third); // the custom field, last of the properties
    sync();
    ASSERT_FALSE(
        value({.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Select or create a custom field")})
            .isEmpty());
    endImport({{}, {}, {}, {}, sheet});
    ASSERT_TRUE(storesHold(QStringLiteral("Lovelace")));
    EXPECT_TRUE(storesHold(QStringLiteral("A-113")));
}

// Typing in an open property pop-up picks the property of that title, not
// the first whose title begins with what was typed.
TEST_F(ImportFileKinds, TypingInAnOpenPropertyPopUpPicksThePropertyOfThatTitle)
{
    const QString sheet = showContactsSheet(QStringLiteral("phones.csv"), "Ada,555-0101\r\n");
    const Locator second{.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Do not import"),
                         .index = 1};
    focus(second);
    key(QStringLiteral("Alt+Down"));
    sync();
    type(QStringLiteral("Phone"));
    key(QStringLiteral("Return"));
    sync();
    const QStringList current = propertiesShown(sheet);
    EXPECT_TRUE(current.contains(QStringLiteral("Phone"))) << current.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(current.contains(QStringLiteral("Phonetic First Name"))) << current.join(QLatin1Char('|')).toStdString();
    dismissWindows();
}

// A tab-separated file that holds nothing is refused with the file named in
// the alert, and "Choose Another..." opens the panel of the comma-separated
// kind (the one that asks for a separator), whose file is then imported.
TEST_F(ImportFileKinds, AnUnreadableFileOffersAnotherOfTheCommaSeparatedKind)
{
    chooseModule(QStringLiteral("Contacts"));
    const QString empty = writeHomeFile(QStringLiteral("nothing.txt"), QByteArray());
    importContacts(QStringLiteral("A tab-separated text file"), empty);
    sync();
    const QString shown = alerts().join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(QLatin1String("Cannot read data from file"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(empty)) << shown.toStdString();
    answer(QStringLiteral("Choose Another..."));
    sync();
    bool separatorAsked = false;
    for (const QJsonValue &window : windows())
        separatorAsked = separatorAsked
            || window.toObject().value(QLatin1String("class")).toString() == QLatin1String("WABEncodingAndCharacterOpenPanel");
    ASSERT_TRUE(separatorAsked) << windowTitles().join(QLatin1Char('|')).toStdString();
    chooseFile(writeHomeFile(QStringLiteral("one.csv"), "Hedy,Lamarr\r\n"));
    sync();
    mapColumns(QStringLiteral("Import Contacts"), {QStringLiteral("First Name"), QStringLiteral("Last Name")});
    endImport({{}, {}, {}, {}, QStringLiteral("Import Contacts")});
    EXPECT_TRUE(listShows(QStringLiteral("Hedy Lamarr")));
}

// Calendar files imported with "Assign category:" ticked in the open panel:
// the task and the events of the file all carry the category chosen there.
TEST_F(ImportFileKinds, CalendarFilesTakeTheCategoryChosenInTheOpenPanel)
{
    const QString path = writeHomeFile(
        QStringLiteral("club.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
        "BEGIN:VTODO\r\nUID:club-task\r\nSUMMARY:Print the club newsletter\r\nEND:VTODO\r\n"
        "BEGIN:VEVENT\r\nUID:club-event\r\nDTSTART:20261210T180000Z\r\nDTEND:20261210T200000Z\r\n"
        "SUMMARY:Club evening\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_TRUE(menu(QStringLiteral("File > Import Tasks...")));
    sync();
    click({.window = QStringLiteral("Import Tasks and Events"), .text = QStringLiteral("Calendar files (.ics, .vcs)")});
    answer(QStringLiteral("OK"));
    sync();
    const QString panel = QStringLiteral("WABCalendarOpenPanel");
    // No desktop folder in this home: the panel opens in the home folder.
    ASSERT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Desktop")));
    EXPECT_EQ(text({.window = panel, .name = QStringLiteral("lookInCombo")}), home());
    click({.window = panel, .cls = QStringLiteral("QCheckBox"), .text = QStringLiteral("Assign category:")}, QPoint(8, 10));
    sync();
    QString chosen;
    for (const QJsonValue &box : widgets(panel, QStringLiteral("QComboBox"))) {
        const QJsonObject combo = box.toObject();
        if (combo.value(QLatin1String("name")).toString() == QLatin1String("categoryPopUpButton"))
            chosen = combo.value(QLatin1String("texts")).toArray().at(0).toString();
    }
    ASSERT_FALSE(chosen.isEmpty());
    // Each category of the pop-up shows its picture.
    const QJsonArray pictures
        = value({.window = panel, .name = QStringLiteral("categoryPopUpButton")}).value(QLatin1String("itemPictures")).toArray();
    EXPECT_FALSE(pictures.isEmpty());
    for (const QJsonValue &picture : pictures)
        EXPECT_FALSE(picture.toString().isEmpty());
    chooseFile(path);
    endImport({});

    const QString uid = storeRows(Store::Categories, QStringLiteral("SELECT a_uniqueId FROM t_Category WHERE a_name = ?"), {chosen})
                            .value(0)
                            .value(0)
                            .toString();
    ASSERT_FALSE(uid.isEmpty()) << chosen.toStdString();
    const struct
    {
        Store store;
        const char *join; // category to record
        const char *title;
    } imported[] = {{Store::Tasks, "j_Category_todos", "Print the club newsletter"},
                    {Store::Events, "j_Category_events", "Club evening"}};
    for (const auto &record : imported) {
        SCOPED_TRACE(record.title);
        const QList<QVariantList> carried =
            storeRows(record.store,
                  QStringLiteral("SELECT c.a_uniqueId FROM t_CalendarElement e JOIN %1 j ON j.dst = e.pk "
                                 "JOIN t_Category c ON c.pk = j.src WHERE e.a_summary = ?")
                      .arg(QLatin1String(record.join)),
                  {QLatin1String(record.title)});
        ASSERT_EQ(carried.size(), 1);
        EXPECT_EQ(carried.first().value(0).toString(), uid);
    }
}

// File > Import Tasks… with "Events" chosen in the open panel: the event
// sheet gives the first three columns to the title, start and end, and
// each line becomes an event at the date and time its fields show.
TEST_F(ImportFileKinds, ASeparatedTextFileOfEventsBringsItsEventsAtTheirTimes)
{
    const QString path = writeHomeFile(QStringLiteral("events.csv"),
                                       "Team lunch,12/31/26 12:30,12/31/26 13:30\r\n"
                                       "Board meeting,11/02/26 09:00,11/02/26 10:15\r\n");
    ASSERT_NO_FATAL_FAILURE(importEventsFile(path));
    sync();
    // The first columns go to the title, start and end, named as the
    // calendar names them.
    EXPECT_EQ(propertiesShown(QStringLiteral("Import Events")),
              (QStringList{"Title", "Start Date", "End Date"}));
    endImport({{}, {}, {}, {}, QStringLiteral("Import Events")});

    struct Expected
    {
        QString title;
        QDateTime start, end;
    };
    const QList<Expected> expected{
        {QStringLiteral("Team lunch"), QDateTime(QDate(2026, 12, 31), QTime(12, 30)),
         QDateTime(QDate(2026, 12, 31), QTime(13, 30))},
        {QStringLiteral("Board meeting"), QDateTime(QDate(2026, 11, 2), QTime(9, 0)),
         QDateTime(QDate(2026, 11, 2), QTime(10, 15))},
    };
    for (const Expected &event : expected) {
        SCOPED_TRACE(event.title.toStdString());
        QList<QVariantList> found;
        ASSERT_TRUE(eventually([&] {
            found = storeRows(Store::Events, QStringLiteral("SELECT a_dtstart, a_dtend FROM t_CalendarElement WHERE a_summary = ?"),
                          {event.title});
            return !found.isEmpty();
        }));
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().value(0).toLongLong(), event.start.toMSecsSinceEpoch());
        EXPECT_EQ(found.first().value(1).toLongLong(), event.end.toMSecsSinceEpoch());
    }
}

// An events file that holds no field is refused in the events' own words
// and the sheet of its columns never opens.
TEST_F(ImportFileKinds, AnEventsFileWithNoFieldIsRefusedWithItsName)
{
    const QString empty = writeHomeFile(QStringLiteral("no-events.csv"), QByteArray());
    ASSERT_NO_FATAL_FAILURE(importEventsFile(empty));
    EXPECT_EVENTUALLY(!alerts().isEmpty());
    const QString shown = alerts().join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(QLatin1String("Cannot read data from file"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Pelmora cannot read data from \"%1\". Please check your file or choose "
                                              "another file to read.")
                                   .arg(empty)))
        << shown.toStdString();
    answer(QStringLiteral("Close"));
    sync();
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("Import Events"))) << windowTitles().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace programtest
