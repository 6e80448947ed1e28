// Menu commands reach the list a module shows while nothing of the main
// window has the focus: after a record's own window closed, after an
// import's report closed, after a module switch. Each module's list is
// checked the same way: the menu offers Print, Copy and Delete for the
// selected record, Print opens the print window, Copy puts the record on the
// clipboard and Delete removes it; then, nothing selected, Copy and Delete
// are off.

#include "ProgramFixture.h"

#include <functional>

namespace programtest {
namespace {

const QString mainWindow = QStringLiteral("WABMainWindow");

class UnfocusedWindowCommands;

// A module and a record of it, made as a person makes one.
struct ModuleRecord
{
    const char *module; // its View menu item
    const char *list;   // the class of its list
    const char *title;  // what its row and its copy show
    std::function<void(UnfocusedWindowCommands &, const QString &)> make;
    bool deletedToTrash = false;  // Delete moves it to the module's trash
    bool copies = true;          // its list has Copy (the communications' has none)
};

class UnfocusedWindowCommands : public StartedProgramFixture
{
public:
    void makeTask(const QString &title)
    {
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Task")));
        const QString window = QStringLiteral("WTKIconWindow");
        click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
        type(title);
        key(QStringLiteral("Return"));
        click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
        closeWindow(title);
        if (!alerts().isEmpty())
            answer(QStringLiteral("Save"));
        sync();
    }
    void importCards(const QString &name)
    {
        const QStringList parts = name.split(QLatin1Char(' '));
        showImportedCards(QStringLiteral("cards.vcf"),
                          QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%1;%2;;;\r\nFN:%3\r\nEND:VCARD\r\n")
                              .arg(parts.last(), parts.first(), name)
                              .toUtf8());
    }
    void importEvent(const QString &title)
    {
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nBEGIN:VEVENT\r\n"
                                      "UID:unfocused-1\r\nDTSTART:%1T100000\r\nDTEND:%1T110000\r\nSUMMARY:%2\r\n"
                                      "END:VEVENT\r\nEND:VCALENDAR\r\n")
                           .arg(day, title));
    }
    // File > Import Tasks… with a calendar file; its report answered.
    void importTask(const QString &title)
    {
        const QString path = writeHomeFile(
            QStringLiteral("chores.ics"),
            QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\nBEGIN:VTODO\r\n"
                           "UID:unfocused-2\r\nSUMMARY:%1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                .arg(title)
                .toUtf8());
        chooseModule(QStringLiteral("Tasks"));
        ASSERT_TRUE(menu(QStringLiteral("File > Import Tasks...")));
        sync();
        click({.window = QStringLiteral("Import Tasks and Events"), .text = QStringLiteral("Calendar files (.ics, .vcs)")});
        answer(QStringLiteral("OK"));
        chooseFile(path);
        sync();
        for (int round = 0; round < 3 && !alerts().isEmpty(); ++round)
            answer(QStringLiteral("OK"));
        sync();
    }

    static const std::vector<ModuleRecord> &records()
    {
        static const std::vector<ModuleRecord> all{
            {"Contacts", "WABContactTableView", "Nora Quill",
             [](UnfocusedWindowCommands &t, const QString &title) { t.importCards(title); }},
            {"Tasks", "WABTaskTableView", "Water the plants",
             [](UnfocusedWindowCommands &t, const QString &title) { t.makeTask(title); }},
            {"Events", "WABEventTableView", "Dentist appointment",
             [](UnfocusedWindowCommands &t, const QString &title) { t.newEvent(title); }},
            {"Communications", "WABComTableView", "Call about the invoice",
             [](UnfocusedWindowCommands &t, const QString &title) {
                 t.logCommunication(QStringLiteral("File > New > New Chat"), title);
             },
             false, false},
            {"Projects", "WABProjectTableView", "Kitchen renovation",
             [](UnfocusedWindowCommands &t, const QString &title) { t.makeProject(title); }, true},
        };
        return all;
    }

protected:
    QString clipboardText() { return state().value(QLatin1String("clipboardText")).toString(); }

    static Locator listOf(const ModuleRecord &record)
    {
        return {.window = mainWindow, .cls = QLatin1String(record.list)};
    }

    // The record made in its module, the module shown.
    void makeAndShow(const ModuleRecord &record)
    {
        chooseModule(QLatin1String(record.module));
        ASSERT_NO_FATAL_FAILURE(record.make(*this, QLatin1String(record.title)));
        chooseModule(QLatin1String(record.module));
    }

    int rowOf(const ModuleRecord &record)
    {
        const QString title = QLatin1String(record.title);
        const QStringList shown = rows(listOf(record));
        for (int row = 0; row < shown.size(); ++row)
            if (shown.at(row).split(QLatin1Char('\t')).contains(title))
                return row;
        return -1;
    }

    // Nothing of the main window has the focus (what the situations under
    // test leave): the commands can only reach the list through the window.
    void expectNothingFocused()
    {
        const QJsonObject focus = state().value(QLatin1String("focus")).toObject();
        EXPECT_NE(focus.value(QLatin1String("class")).toString(), QLatin1String("QLineEdit"))
            << "the search field took the focus";
    }

    // The menu offers the list's commands for the selected record, and they
    // act on it: a print window, its text on the clipboard, then the record
    // gone; with nothing selected after that, Copy and Delete are off.
    void expectCommandsReachTheList(const ModuleRecord &record)
    {
        const QString title = QLatin1String(record.title);
        EXPECT_TRUE(menuEnabled(QStringLiteral("File > Print..."))) << "File > Print";
        if (record.copies)
            EXPECT_TRUE(menuEnabled(QStringLiteral("Edit > Copy"))) << "Edit > Copy";
        EXPECT_TRUE(menuEnabled(QStringLiteral("Edit > Delete"))) << "Edit > Delete";
        const qsizetype shown = windowTitles().size();
        ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
        sync();
        EXPECT_GT(windowTitles().size(), shown) << "a print window";
        dismissWindows();
        if (record.copies) {
            ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
            sync();
            EXPECT_TRUE(clipboardText().contains(title)) << clipboardText().toStdString();
        }
        ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
        sync();
        // A delete may ask first.
        for (int round = 0; round < 2 && !alerts().isEmpty(); ++round)
            answer(QStringLiteral("Delete"));
        sync();
        EXPECT_TRUE(eventually([&] { return rowOf(record) < 0; })) << "the list shows it no more";
        if (!record.deletedToTrash)
            EXPECT_FALSE(storesHold(title));
        // Nothing selected now.
        EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Copy"))) << "Copy with nothing selected";
        EXPECT_FALSE(menuEnabled(QStringLiteral("Edit > Delete"))) << "Delete with nothing selected";
    }
};

TEST_F(UnfocusedWindowCommands, AfterTheRecordsOwnWindowClosed)
{
    for (const ModuleRecord &record : records()) {
        const QString title = QLatin1String(record.title);
        SCOPED_TRACE(record.module);
        ASSERT_NO_FATAL_FAILURE(makeAndShow(record));
        const int row = rowOf(record);
        ASSERT_GE(row, 0) << rows(listOf(record)).join(u'|').toStdString();
        ASSERT_TRUE(select(title, listOf(record)));
        const QStringList before = windowTitles();
        ASSERT_TRUE(rightClickRow(row, listOf(record)));
        choosePopupItem(QStringLiteral("Open in Separate Window"));
        sync();
        QStringList opened = windowTitles();
        for (const QString &shown : before)
            opened.removeOne(shown);
        ASSERT_EQ(opened.size(), 1) << windowTitles().join(u'|').toStdString();
        closeWindow(opened.first());
        sync();
        expectNothingFocused();
        expectCommandsReachTheList(record);
    }
}

TEST_F(UnfocusedWindowCommands, AfterAModuleSwitch)
{
    for (const ModuleRecord &record : records()) {
        const QString title = QLatin1String(record.title);
        SCOPED_TRACE(record.module);
        ASSERT_NO_FATAL_FAILURE(makeAndShow(record));
        ASSERT_TRUE(select(title, listOf(record)));
        const QString other = QLatin1String(record.module) == QLatin1String("Tasks") ? QStringLiteral("Events")
                                                                                     : QStringLiteral("Tasks");
        chooseModule(other);
        chooseModule(QLatin1String(record.module));
        expectCommandsReachTheList(record);
    }
}

// An import of contacts shows the imported cards selected once its report
// is answered; an import of tasks or events leaves the record selected
// before it selected.
TEST_F(UnfocusedWindowCommands, AfterAnImportsReportClosed)
{
    const struct
    {
        ModuleRecord record;
        std::function<void(UnfocusedWindowCommands &, const QString &)> import;
        bool selectsImported;
    } imports[] = {
        {records().at(0), [](UnfocusedWindowCommands &t, const QString &title) { t.importCards(title); }, true},
        {records().at(1), [](UnfocusedWindowCommands &t, const QString &) { t.importTask(QStringLiteral("Sweep the yard")); },
         false},
        {records().at(2), [](UnfocusedWindowCommands &t, const QString &) { t.importEvent(QStringLiteral("Team lunch")); },
         false},
    };
    for (const auto &[record, import, selectsImported] : imports) {
        SCOPED_TRACE(record.module);
        if (!selectsImported) {
            ASSERT_NO_FATAL_FAILURE(makeAndShow(record));
            ASSERT_TRUE(select(QLatin1String(record.title), listOf(record)));
        }
        ASSERT_NO_FATAL_FAILURE(import(*this, QLatin1String(record.title)));
        chooseModule(QLatin1String(record.module));
        ASSERT_GE(rowOf(record), 0) << rows(listOf(record)).join(u'|').toStdString();
        expectCommandsReachTheList(record);
    }
}

} // namespace
} // namespace programtest
