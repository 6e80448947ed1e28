// Menu commands reach the list a module shows while nothing of the main
// window has the focus: after a record's own window closed, after an
// import, after a module switch. Each module's list is checked the same
// way: the menu offers Print, Copy and Delete for the selected record, Copy
// puts it on the clipboard and Delete removes it from the store.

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
    bool deletedToTrash = false; // Delete moves it to the module's trash
    bool copiesAndDeletes = true; // its list has Copy and Delete (else Print alone)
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
        sync(300);
    }
    void importCards(const QString &name)
    {
        const QStringList parts = name.split(QLatin1Char(' '));
        showImportedCards(QStringLiteral("cards.vcf"),
                          QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%1;%2;;;\r\nFN:%3\r\nEND:VCARD\r\n")
                              .arg(parts.last(), parts.first(), name)
                              .toUtf8());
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

    // The menu offers the list's commands for the selected record, and they
    // act on it: a print window, its text on the clipboard, then the record
    // gone.
    void expectCommandsReachTheList(const ModuleRecord &record)
    {
        const QString title = QLatin1String(record.title);
        EXPECT_TRUE(menuEnabled(QStringLiteral("File > Print...")));
        if (record.copiesAndDeletes)
            for (const char *command : {"Edit > Copy", "Edit > Delete"})
                EXPECT_TRUE(menuEnabled(QLatin1String(command))) << command;
        const qsizetype shown = windowTitles().size();
        ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
        sync(800);
        EXPECT_GT(windowTitles().size(), shown) << "a print window";
        dismissWindows();
        if (!record.copiesAndDeletes)
            return;
        ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
        sync(300);
        EXPECT_TRUE(clipboardText().contains(title)) << clipboardText().toStdString();
        ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
        sync(500);
        EXPECT_LT(rowOf(record), 0) << "the list shows it no more";
        if (!record.deletedToTrash)
            EXPECT_FALSE(storesHold(title));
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
        sync(500);
        QStringList opened = windowTitles();
        for (const QString &shown : before)
            opened.removeOne(shown);
        ASSERT_EQ(opened.size(), 1) << windowTitles().join(u'|').toStdString();
        closeWindow(opened.first());
        sync(300);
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

TEST_F(UnfocusedWindowCommands, AfterAnImport)
{
    const ModuleRecord &cards = records().front();
    importCards(QLatin1String(cards.title));
    expectCommandsReachTheList(cards);
}

} // namespace
} // namespace programtest
