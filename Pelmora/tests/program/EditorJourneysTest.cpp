// Records made in the program's editors keep what was typed: new tasks'
// windows filled with real key events and saved with their pencil button,
// read back from the program's store.

#include "ProgramFixture.h"

namespace programtest {
namespace {

using EditorJourneys = ProgramFixture;

TEST_F(EditorJourneys, NewTasksKeepTheTitlesTypedInTheirWindows)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Tasks"));
    Locator list;
    list.window = QStringLiteral("Pelmora - ");
    list.cls = QStringLiteral("QTableView");
    Locator title;
    title.window = QStringLiteral("WTKIconWindow");
    title.cls = QStringLiteral("WTKARTextField");
    Locator pencil = title;
    pencil.cls = QStringLiteral("WABMetalOnOffButton");
    const QStringList typed{QStringLiteral("Send quarterly report"), QStringLiteral("Call plumber")};
    for (const QString &text : typed) {
        SCOPED_TRACE(text.toStdString());
        focus(list);
        key(QStringLiteral("Ctrl+T"), list);
        sync();
        focus(title);
        type(text, title);
        click(pencil);
        sync();
        EXPECT_TRUE(windowTitles().contains(text)) << windowTitles().join(u'|').toStdString();
        closeWindow(text);
        sync();
    }
    // The values of the tasks store's records.
    QStringList stored;
    for (const QVariantList &row : storeRows(Store::Tasks, QStringLiteral("SELECT * FROM t_CalendarElement")))
        for (const QVariant &cell : row)
            stored << cell.toString();
    for (const QString &text : typed)
        EXPECT_TRUE(stored.contains(text)) << text.toStdString();
}

// A new event's or task's window opens in edition with its title field
// taking the keys: what is typed at once, before any click, becomes the
// stored record's title.
TEST_F(EditorJourneys, ANewWindowTakesTheTitleTypedAtOnce)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString window = QStringLiteral("WTKIconWindow");
    struct Case
    {
        QString module, command;
        Store store;
        QString title;
        Locator finish;
    };
    const QList<Case> cases{
        {QStringLiteral("Events"), QStringLiteral("File > New > New Event"), Store::Events,
         QStringLiteral("Board meeting"), {.window = window, .text = QStringLiteral("Done")}},
        {QStringLiteral("Tasks"), QStringLiteral("File > New > New Task"), Store::Tasks,
         QStringLiteral("Renew the lease"), {.window = window, .cls = QStringLiteral("WABMetalOnOffButton")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        chooseModule(c.module);
        ASSERT_TRUE(menu(c.command));
        sync();
        type(c.title);
        click(c.finish);
        sync();
        EXPECT_TRUE(windowTitles().contains(c.title)) << windowTitles().join(u'|').toStdString();
        dismissWindows();
        const QList<QVariantList> stored =
            storeRows(c.store, QStringLiteral("SELECT a_summary FROM t_CalendarElement WHERE a_summary = ?"),
                  {c.title});
        EXPECT_EQ(stored.size(), 1);
    }
}

// A task's title is completed from the offered titles while it is typed, the
// typed letters keeping their case, and a title saved in a task's window is
// offered in the next one.
TEST_F(EditorJourneys, TitlesAreCompletedFromTheOfferedAndTheSavedOnes)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Tasks"));
    const Locator list{.window = QStringLiteral("Pelmora - "), .cls = QStringLiteral("QTableView")};
    const Locator title{.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTextField")};
    Locator pencil = title;
    pencil.cls = QStringLiteral("WABMetalOnOffButton");
    const auto newTask = [&] {
        focus(list);
        key(QStringLiteral("Ctrl+T"), list);
        sync();
        focus(title);
    };

    newTask();
    type(QStringLiteral("weekly r"), title);
    EXPECT_EQ(text(title), QStringLiteral("weekly review")) << "a title the program offers from the start";
    key(QStringLiteral("Ctrl+A"), title);
    type(QStringLiteral("Sharpen the mower"), title);
    EXPECT_EQ(text(title), QStringLiteral("Sharpen the mower"));
    click(pencil);
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Sharpen the mower"))) << windowTitles().join(u'|').toStdString();
    closeWindow(QStringLiteral("Sharpen the mower"));
    sync();

    newTask();
    type(QStringLiteral("sharp"), title);
    EXPECT_EQ(text(title), QStringLiteral("sharpen the mower")) << "the title saved before";
}

} // namespace
} // namespace programtest
