// Files attached to tasks, events and contacts in the assembled program:
// kept in the attachment file of the data folder, under the record's kind,
// and listed again after a restart.

#include "ProgramFixture.h"

#include "WFKDateFormatter.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>

namespace programtest {
namespace {

const QString kMain = QStringLiteral("WABMainWindow");

class AttachmentsProgram : public StartedProgramFixture
{
protected:
    QStringList attachmentRows()
    {
        return rows({.window = kMain, .cls = QStringLiteral("WABFileAttachmentOutlineView")});
    }

    // Shows the attachments tab (the second of three lower tabs) of a record
    // of the tasks or events module.
    void showAttachmentsOf(const QString &module, const QString &record)
    {
        chooseModule(module);
        ASSERT_TRUE(select(record, {.window = kMain}));
        sync();
        showLowerTab(1, 3);
    }

    // Chooses an item of the attachments' add button.
    void chooseAddItem(const QString &item)
    {
        click({.window = kMain, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Add File Attachment")});
        choosePopupItem(item);
    }

    // Which of these items of a pull-down are enabled, in the menu's order
    // (the menu opened and closed again).
    QStringList enabledItems(const Locator &button, const QStringList &texts)
    {
        click(button);
        sync();
        QStringList enabled;
        for (const QJsonValue &item : popupItems())
            if (texts.contains(item.toObject().value(QLatin1String("text")).toString())
                && item.toObject().value(QLatin1String("enabled")).toBool())
                enabled << item.toObject().value(QLatin1String("text")).toString();
        key(QStringLiteral("Escape"));
        sync();
        return enabled;
    }

    QByteArray attachmentFile() const
    {
        QFile file(dataFolder() + QStringLiteral("/AttachedPathes.plist"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(AttachmentsProgram, AFileAttachedToATaskAnEventOrAContactIsKeptAcrossARestart)
{
    makeSampleRecords({QStringLiteral("Ada")}, 1);
    const struct
    {
        const char *module;
        const char *record;
        int tab;
        int tabs;
        const char *addItem; // of the add button's menu, as each module words it
        const char *table;   // of the attachment file
    } cases[] = {{"Tasks", "Sample task 1", 1, 3, "Add a File", "TasksAttachments"},
                 {"Events", "Sample event 1", 1, 3, "Add an File", "EventsAttachments"},
                 {"Contacts", "Ada", 3, 5, "Add an File", "ContactsAttachments"}};
    const auto showAttachments = [&](const auto &c) {
        chooseModule(QLatin1String(c.module));
        ASSERT_TRUE(select(QLatin1String(c.record), {.window = kMain}));
        sync();
        showLowerTab(c.tab, c.tabs);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        const QString path = writeHomeFile(QLatin1String(c.module) + QStringLiteral(" brief.txt"), "the brief\n");
        ASSERT_NO_FATAL_FAILURE(showAttachments(c));
        chooseAddItem(QLatin1String(c.addItem));
        chooseFile(path);
        sync();
        EXPECT_TRUE(attachmentRows().join(QLatin1Char('|')).contains(QLatin1String(c.module) + QStringLiteral(" brief.txt")))
            << attachmentRows().join(QLatin1Char('|')).toStdString();
        const QByteArray stored = attachmentFile();
        EXPECT_TRUE(stored.contains(c.table)) << stored.constData();
        EXPECT_TRUE(stored.contains(path.toUtf8())) << stored.constData();
    }

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        ASSERT_NO_FATAL_FAILURE(showAttachments(c));
        EXPECT_TRUE(attachmentRows().join(QLatin1Char('|')).contains(QLatin1String(c.module) + QStringLiteral(" brief.txt")))
            << attachmentRows().join(QLatin1Char('|')).toStdString();
    }
}

// An occurrence of a series chosen in the events list shows the series'
// attachments: a file attached there belongs to the series, so the other
// days list it and it is still there after a restart, when the occurrences
// are made anew. The occurrence has no links of its own, and two events
// chosen together list no attachments.
TEST_F(AttachmentsProgram, AnOccurrenceShowsTheAttachmentsOfItsSeriesAndTwoEventsShowNone)
{
    makeSampleRecords({}, 1);
    // From yesterday on, so that today and tomorrow are occurrences whatever
    // the hour the test runs at.
    const QString start = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:series-1\r\nDTSTART:%1T100000\r\nDTEND:%1T110000\r\n"
                                  "RRULE:FREQ=DAILY;COUNT=5\r\nSUMMARY:Daily review\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(start));
    const QString series = QStringLiteral("Daily review");
    const QString path = writeHomeFile(QStringLiteral("review notes.txt"), "the notes\n");
    const auto attachmentsOnDay = [&](const QString &page) {
        chooseModule(QStringLiteral("Events"));
        ASSERT_TRUE(menu(QStringLiteral("View > Day")));
        sync();
        if (!page.isEmpty()) {
            ASSERT_TRUE(menu(page));
            sync();
        }
        ASSERT_NO_FATAL_FAILURE(showAttachmentsOf(QStringLiteral("Events"), series));
    };
    const auto listsNotes = [&] { return attachmentRows().join(u'|').contains(QLatin1String("review notes.txt")); };

    ASSERT_NO_FATAL_FAILURE(attachmentsOnDay(QStringLiteral("View > Next Day")));
    chooseAddItem(QStringLiteral("Add an File"));
    chooseFile(path);
    sync();
    EXPECT_TRUE(listsNotes()) << attachmentRows().join(u'|').toStdString();
    showLowerTab(0, 3);
    EXPECT_TRUE(waitUntil([&] { return linksMessage() == QLatin1String("No Linkable Event Selected"); }))
        << linksMessage().toStdString();

    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "as attached");
        if (restarted)
            ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
        for (const QString &page : {QString(), QStringLiteral("View > Next Day")}) {
            SCOPED_TRACE(page.isEmpty() ? "today" : "tomorrow");
            ASSERT_NO_FATAL_FAILURE(attachmentsOnDay(page));
            EXPECT_TRUE(listsNotes()) << attachmentRows().join(u'|').toStdString();
        }
    }

    // The series and another event chosen together: nothing listed.
    ASSERT_TRUE(menu(QStringLiteral("View > All")));
    sync();
    const Locator events{.window = kMain, .cls = QStringLiteral("WABEventTableView")};
    ASSERT_TRUE(select(series, events));
    sync();
    ASSERT_TRUE(waitUntil(listsNotes)) << attachmentRows().join(u'|').toStdString();
    const QStringList listed = rows(events);
    const auto other = std::find_if(listed.begin(), listed.end(),
                                    [](const QString &row) { return row.contains(QLatin1String("Sample event 1")); });
    ASSERT_NE(other, listed.end()) << listed.join(u'|').toStdString();
    ASSERT_TRUE(selectRow(int(other - listed.begin()), QStringLiteral("ctrl"), events));
    sync();
    ASSERT_EQ(selectedRows(events).size(), 2);
    EXPECT_TRUE(waitUntil([&] { return !listsNotes(); })) << attachmentRows().join(u'|').toStdString();
}

// The add-files panel of a task's attachments takes a folder as it takes a
// file: the folder named in it is attached, not opened.
TEST_F(AttachmentsProgram, TheAddFilePanelAttachesAFolder)
{
    makeSampleRecords({}, 1);
    ASSERT_TRUE(QDir(home()).mkpath(QStringLiteral("Minutes")));
    const QString inside = writeHomeFile(QStringLiteral("Minutes/Tuesday.txt"), "the minutes\n");
    const QString folder = QFileInfo(inside).absolutePath();
    ASSERT_NO_FATAL_FAILURE(showAttachmentsOf(QStringLiteral("Tasks"), QStringLiteral("Sample task 1")));
    chooseAddItem(QStringLiteral("Add a File"));
    chooseFile(folder);
    sync();
    EXPECT_EVENTUALLY(attachmentRows().join(QLatin1Char('|')).contains(QStringLiteral("Minutes")));
    EXPECT_FALSE(attachmentRows().join(QLatin1Char('|')).contains(QStringLiteral("Tuesday.txt")));
    EXPECT_TRUE(attachmentFile().contains(folder.toUtf8())) << attachmentFile().constData();
}

// The add-URL sheet of a task's attachments: its address field is the
// toolkit's action text field, with the visit button at its left, and OK
// attaches the typed address with "http://" put before a bare one.
TEST_F(AttachmentsProgram, TheAddressSheetAttachesTheTypedAddress)
{
    makeSampleRecords({}, 1);
    ASSERT_NO_FATAL_FAILURE(showAttachmentsOf(QStringLiteral("Tasks"), QStringLiteral("Sample task 1")));
    chooseAddItem(QStringLiteral("Add an URL"));
    sync();
    const Locator field{.window = QStringLiteral("Add an URL"), .name = QStringLiteral("addURLSheetTextField")};
    ASSERT_EQ(value(field).value(QLatin1String("class")).toString(), QStringLiteral("WTKCompletionTextField"))
        << QJsonDocument(value(field)).toJson().constData();
    type(QStringLiteral("www.example.org"), field);
    click({.window = QStringLiteral("Add an URL"), .text = QStringLiteral("OK")});
    sync();
    EXPECT_EVENTUALLY(attachmentRows().join(QLatin1Char('|')).contains(QStringLiteral("example.org")));
    EXPECT_EVENTUALLY(attachmentFile().contains("http://www.example.org"));
}

// The actions of a task's attachments act on the attachment of the selected
// row: a file that exists is revealed and mailed; the group row and web
// addresses offer none of them. The kind filter lists files or addresses only and is kept.
TEST_F(AttachmentsProgram, TheTaskAttachmentActionsFollowTheSelectedRowAndTheFilter)
{
    makeSampleRecords({}, 1);
    const QString letter = writeHomeFile(QStringLiteral("Letter.doc"), "a letter\n");
    const QString scan = writeHomeFile(QStringLiteral("Scan.pdf"), "%PDF-1.4\n");
    ASSERT_NO_FATAL_FAILURE(showAttachmentsOf(QStringLiteral("Tasks"), QStringLiteral("Sample task 1")));
    for (const QString &path : {letter, scan}) {
        chooseAddItem(QStringLiteral("Add a File"));
        chooseFile(path);
        sync();
    }
    chooseAddItem(QStringLiteral("Add an URL"));
    sync();
    // The sheet names the task it attaches to.
    EXPECT_TRUE(textsFromTop(QStringLiteral("Add an URL"), QStringLiteral("QLabel"))
                    .contains(QStringLiteral("Attach URL to: Sample task 1")))
        << textsFromTop(QStringLiteral("Add an URL"), QStringLiteral("QLabel")).join(u'|').toStdString();
    const Locator field{.window = QStringLiteral("Add an URL"), .name = QStringLiteral("addURLSheetTextField")};
    type(QStringLiteral("www.example.org"), field);
    click({.window = QStringLiteral("Add an URL"), .text = QStringLiteral("OK")});
    sync();
    ASSERT_TRUE(waitUntil([&] { return attachmentRows().size() == 4; })) << attachmentRows().join(u'|').toStdString();

    const Locator outline{.window = kMain, .cls = QStringLiteral("WABFileAttachmentOutlineView")};
    const Locator actions{.window = kMain, .cls = QStringLiteral("WTKPopUpButton"),
                          .text = QStringLiteral("Actions on Attached Files")};
    const QStringList acting{QStringLiteral("Reveal in Finder"), QStringLiteral("Send Attachment by Email"),
                             QStringLiteral("Send Attachment by Fax")};
    const auto rowOf = [&](const QString &part) {
        const QStringList shown = attachmentRows();
        for (int row = 0; row < shown.size(); ++row)
            if (shown[row].contains(part))
                return row;
        return -1;
    };
    const struct
    {
        const char *row; // a part of its title; empty: the group row
        QStringList enabled;
    } cases[] = {{"Letter.doc", {acting[0], acting[1]}},
                 // Faxing also needs a fax program, which this system has not.
                 {"Scan.pdf", {acting[0], acting[1]}},
                 {"example.org", {}},
                 {"", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const int row = *c.row ? rowOf(QLatin1String(c.row)) : 0;
        ASSERT_GE(row, 0) << attachmentRows().join(u'|').toStdString();
        ASSERT_TRUE(selectRow(row, {}, outline));
        EXPECT_EQ(enabledItems(actions, acting), c.enabled);
    }

    // Files only, then addresses only: the filter is kept across a restart.
    ASSERT_NO_FATAL_FAILURE(chooseFilterSegment(QStringLiteral("Files")));
    EXPECT_EVENTUALLY(rowOf(QStringLiteral("example.org")) < 0 && rowOf(QStringLiteral("Scan.pdf")) > 0)
        << attachmentRows().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseFilterSegment(QStringLiteral("Urls")));
    EXPECT_EVENTUALLY(rowOf(QStringLiteral("example.org")) > 0 && rowOf(QStringLiteral("Letter.doc")) < 0)
        << attachmentRows().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    ASSERT_NO_FATAL_FAILURE(showAttachmentsOf(QStringLiteral("Tasks"), QStringLiteral("Sample task 1")));
    EXPECT_EVENTUALLY(rowOf(QStringLiteral("example.org")) > 0 && rowOf(QStringLiteral("Letter.doc")) < 0)
        << attachmentRows().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseFilterSegment(QStringLiteral("All")));
    EXPECT_EVENTUALLY(attachmentRows().size() == 4) << attachmentRows().join(u'|').toStdString();
}

// An RTF letter attached to a task previews its first page, not its icon;
// one too large to be read for a preview shows its icon.
TEST_F(AttachmentsProgram, AnRtfAttachmentPreviewsItsFirstPageUpToItsSizeLimit)
{
    makeSampleRecords({}, 1);
    const QByteArray letter = "{\\rtf1\\ansi{\\fonttbl\\f0 Times;}\\f0\\fs24 Dear \\b Ada\\b0 ,\\par "
                              "the minutes of Tuesday are attached.\\par}";
    QByteArray large = "{\\rtf1\\ansi Dear Ada,\\par ";
    large += QByteArray(1000000 - large.size() - 1, ' ') + '}';
    const struct
    {
        QString name;
        QByteArray bytes;
        bool rendered;
    } cases[] = {
        {QStringLiteral("Letter.rtf"), letter, true},
        {QStringLiteral("Minutes of the year.rtf"), large, false},
    };
    ASSERT_NO_FATAL_FAILURE(showAttachmentsOf(QStringLiteral("Tasks"), QStringLiteral("Sample task 1")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = writeHomeFile(c.name, c.bytes);
        chooseAddItem(QStringLiteral("Add a File"));
        chooseFile(path);
        sync();
        ASSERT_TRUE(select(c.name, {.window = kMain, .cls = QStringLiteral("WABFileAttachmentOutlineView")}))
            << attachmentRows().join(QLatin1Char('|')).toStdString();
        const Locator preview{.window = kMain, .cls = QStringLiteral("WTKFilePreview")};
        const QJsonArray page{480, 640};
        EXPECT_TRUE(waitUntil(
            [&] {
                const QJsonValue size = value(preview).value(QStringLiteral("imageSize"));
                return c.rendered ? size == page : size.isArray() && size != page;
            },
            10000))
            << QJsonDocument(value(preview)).toJson().constData();
        if (c.rendered)
            screenshot(galleryDirectory() + QStringLiteral("/program/attachment-preview-rtf.png"), kMain);
    }
}

// A "message:" link kept among a task's attachments is an address, not a
// missing file: no red and no "Missed". The dates under a preview are in the
// time zone the user chose for the program, not the machine's.
TEST_F(AttachmentsProgram, AMessageLinkIsNotMissedAndPreviewDatesFollowTheChosenZone)
{
    makeSampleRecords({}, 1);
    const QString stand = writeHomeFile(QStringLiteral("stand-in.txt"), "x\n");
    QByteArray large(1000000, 'x');
    const QString notes = writeHomeFile(QStringLiteral("Year notes.txt"), large);
    const QDateTime modified(QDate(2026, 3, 4), QTime(10, 30), Qt::UTC);
    {
        QFile out(notes);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        ASSERT_TRUE(out.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    const auto showTaskAttachments = [&] { showAttachmentsOf(QStringLiteral("Tasks"), QStringLiteral("Sample task 1")); };
    ASSERT_NO_FATAL_FAILURE(showTaskAttachments());
    for (const QString &path : {stand, notes}) {
        chooseAddItem(QStringLiteral("Add a File"));
        chooseFile(path);
        sync();
    }
    ASSERT_EQ(quit(), 0);
    // The stand-in becomes a link to a mail message.
    const QString link = QStringLiteral("message:%3C1@example.org%3E");
    QByteArray stored = attachmentFile();
    ASSERT_TRUE(stored.contains(stand.toUtf8())) << stored.constData();
    stored.replace(stand.toUtf8(), link.toUtf8());
    writeHomeFile(QStringLiteral(".local/share/Pelmora/AttachedPathes.plist"), stored);
    setEnvironment(QStringLiteral("TZ"), QStringLiteral("UTC"));
    setStoredDefault(QStringLiteral("35_LocalTimeZoneData"), QStringLiteral("Asia/Tokyo"));
    setStoredDefault(QStringLiteral("AskWhenSystemAndDefaultTimeZoneAreDifferents"), false);
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(showTaskAttachments());

    const Locator outline{.window = kMain, .cls = QStringLiteral("WABFileAttachmentOutlineView")};
    ASSERT_TRUE(attachmentRows().contains(link)) << attachmentRows().join(u'|').toStdString();
    const QStringList colours = rowColors(link, outline);
    EXPECT_FALSE(std::any_of(colours.begin(), colours.end(), [](const QString &name) {
        const int hue = QColor(name).hsvHue();
        return hue >= 0 && (hue < 15 || hue >= 345);
    })) << colours.join(u'|').toStdString();

    ASSERT_TRUE(select(QStringLiteral("Year notes.txt"), outline));
    WFKDateFormatter *formatter = WFKDateFormatter::shortTimeAndShortDateFormatter();
    const QTimeZone was = formatter->timeZone();
    formatter->setTimeZone(QTimeZone("Asia/Tokyo"));
    const QString expected = QStringLiteral("Modified: ") + inProgramLocale(formatter, modified);
    formatter->setTimeZone(was);
    EXPECT_EVENTUALLY(text({.window = kMain, .cls = QStringLiteral("WTKFilePreview")}) == expected)
        << text({.window = kMain, .cls = QStringLiteral("WTKFilePreview")}).toStdString() << " / " << expected.toStdString();
}

// The divider between an event's attachments and their preview holds its
// place under a double click: neither side folds away.
TEST_F(AttachmentsProgram, ADoubleClickOnTheDividerOfAnEventsAttachmentsFoldsNothing)
{
    makeSampleRecords({}, 1);
    ASSERT_NO_FATAL_FAILURE(showAttachmentsOf(QStringLiteral("Events"), QStringLiteral("Sample event 1")));
    const Locator outline{.window = kMain, .cls = QStringLiteral("WABFileAttachmentOutlineView")};
    const Locator preview{.window = kMain, .cls = QStringLiteral("WTKFilePreview")};
    const QJsonArray listBefore = value(outline).value(QStringLiteral("rect")).toArray();
    ASSERT_GT(listBefore.at(2).toInt(), 0) << QJsonDocument(value(outline)).toJson().constData();
    ASSERT_TRUE(value(preview).value(QStringLiteral("enabled")).toBool()) << "an event is shown";
    doubleClick({.window = kMain, .name = QStringLiteral("WABEventAttachmentDivider")});
    sync();
    EXPECT_EQ(value(outline).value(QStringLiteral("rect")).toArray(), listBefore);
    EXPECT_GT(value(preview).value(QStringLiteral("shown")).toArray().at(0).toInt(), 0);
}

// A double click on the preview of a contact's attachments shows the
// selected attachment in the preview panel and another closes it; with no
// row selected it opens nothing, nor does a right-button double click.
TEST_F(AttachmentsProgram, ADoubleClickOnAContactsAttachmentPreviewShowsTheSelectedOne)
{
    makeSampleRecords({QStringLiteral("Ada")}, 0);
    const QString path = writeHomeFile(QStringLiteral("agenda.txt"), "the agenda\n");
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Ada"), {.window = kMain}));
    sync();
    showLowerTab(3, 5);
    chooseAddItem(QStringLiteral("Add an File"));
    chooseFile(path);
    sync();
    const Locator outline{.window = kMain, .cls = QStringLiteral("WABFileAttachmentOutlineView")};
    const Locator preview{.window = kMain, .cls = QStringLiteral("WTKFilePreview")};
    ASSERT_TRUE(attachmentRows().join(QLatin1Char('|')).contains(QStringLiteral("agenda.txt")))
        << attachmentRows().join(QLatin1Char('|')).toStdString();
    const auto panelShown = [&] { return windowTitles().contains(QStringLiteral("agenda.txt")); };

    ASSERT_TRUE(selectedRows(outline).isEmpty());
    doubleClick(preview, QPoint(10, 10));
    sync();
    EXPECT_FALSE(panelShown()) << windowTitles().join(QLatin1Char('|')).toStdString();

    ASSERT_TRUE(select(QStringLiteral("agenda.txt"), outline));
    sync();
    doubleClick(preview, QPoint(10, 10), QStringLiteral("right"));
    sync();
    EXPECT_FALSE(panelShown()) << windowTitles().join(QLatin1Char('|')).toStdString();
    doubleClick(preview, QPoint(10, 10));
    EXPECT_EVENTUALLY(panelShown()) << windowTitles().join(QLatin1Char('|')).toStdString();
    doubleClick(preview, QPoint(10, 10));
    EXPECT_EVENTUALLY(!panelShown()) << windowTitles().join(QLatin1Char('|')).toStdString();
}

// The add pull-down of a contact's attachments offers its two ways to add
// only while a contact is shown: with none chosen both are off, as every
// action is.
TEST_F(AttachmentsProgram, TheAddMenuOfTheContactsAttachmentsWaitsForAContact)
{
    makeSampleRecords({QStringLiteral("Ada")}, 0);
    chooseModule(QStringLiteral("Contacts"));
    const Locator list{.window = kMain, .cls = QStringLiteral("WABContactTableView")};
    ASSERT_TRUE(select(QStringLiteral("Ada"), {.window = kMain}));
    sync();
    showLowerTab(3, 5);
    const Locator add{.window = kMain, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Add File Attachment")};
    const Locator actions{.window = kMain, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions on Attached Files")};
    const QStringList ways{QStringLiteral("Add an File"), QStringLiteral("Add an URL")};
    EXPECT_EQ(enabledItems(add, ways), ways);

    const QList<int> chosen = selectedRows(list);
    ASSERT_EQ(chosen.size(), 1);
    ASSERT_TRUE(selectRow(chosen.first(), QStringLiteral("ctrl"), list));
    sync();
    ASSERT_TRUE(selectedRows(list).isEmpty());
    EXPECT_EQ(enabledItems(add, ways), QStringList());
    EXPECT_EQ(enabledItems(actions, {QStringLiteral("Reveal in Finder"), QStringLiteral("Send Attachment by Email"),
                                     QStringLiteral("Send Attachment by Fax"), QStringLiteral("Add as Resource to Project")}),
              QStringList());
    EXPECT_FALSE(value({.window = kMain, .cls = QStringLiteral("WTKFilePreview")}).value(QLatin1String("enabled")).toBool());
}

// "Send Attachment by Email" of a contact's attachments opens a message with
// the file attached, to the contact's primary address when it has one and to
// nobody when it has none.
TEST_F(AttachmentsProgram, SendingAContactsAttachmentByEmailAddressesItToTheContact)
{
    showImportedCards(QStringLiteral("two.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Somerville;Mary;;;\r\nFN:Mary Somerville\r\n"
                      "EMAIL;TYPE=WORK:mary@example.org\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Babbage;Charles;;;\r\nFN:Charles Babbage\r\nEND:VCARD\r\n");
    const QString editor = QStringLiteral("com.norvale.WMEKEmailEdition");
    const Locator outline{.window = kMain, .cls = QStringLiteral("WABFileAttachmentOutlineView")};
    const struct
    {
        const char *contact;
        const char *file;
        const char *recipient; // empty: none
    } cases[] = {{"Mary Somerville", "orbits.txt", "mary@example.org"}, {"Charles Babbage", "engine.txt", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.contact);
        const QString path = writeHomeFile(QLatin1String(c.file), "the notes\n");
        chooseModule(QStringLiteral("Contacts"));
        ASSERT_TRUE(select(QLatin1String(c.contact), {.window = kMain}));
        sync();
        showLowerTab(3, 5);
        chooseAddItem(QStringLiteral("Add an File"));
        chooseFile(path);
        sync();
        ASSERT_TRUE(select(QLatin1String(c.file), outline)) << attachmentRows().join(u'|').toStdString();
        sync();
        click({.window = kMain, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions on Attached Files")});
        choosePopupItem(QStringLiteral("Send Attachment by Email"));
        ASSERT_TRUE(waitUntil([&] { return windowTitles().contains(QStringLiteral("(No Subject)")); }))
            << windowTitles().join(u'|').toStdString();
        // The message's recipients, and its files in the drawer it opens with.
        const QString recipients = rows({.window = editor, .cls = QStringLiteral("QListView")}).join(u'|');
        if (*c.recipient)
            EXPECT_TRUE(recipients.contains(QLatin1String(c.recipient))) << recipients.toStdString();
        else
            EXPECT_FALSE(recipients.contains(u'@')) << recipients.toStdString();
        const QStringList files = rows({.window = editor, .name = QStringLiteral("attachmentOutlineView")});
        EXPECT_EQ(files.mid(1), QStringList{QLatin1String(c.file)}) << files.join(u'|').toStdString();
        closeWindow(editor);
        sync();
        ASSERT_FALSE(windowTitles().contains(QStringLiteral("(No Subject)"))) << windowTitles().join(u'|').toStdString();
    }
}

} // namespace
} // namespace programtest
