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

// The title of a new task or event is completed from the offered titles
// while it is typed, the typed letters keeping their case, and a title saved
// in one window is offered in the next.
TEST_F(EditorJourneys, TitlesAreCompletedFromTheOfferedAndTheSavedOnes)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString window = QStringLiteral("WTKIconWindow");
    const Locator title{.window = window, .cls = QStringLiteral("WTKARTextField")};
    struct Case
    {
        QString module, command;
        Locator finish;
        QString typed, offered, saved, again, savedOffered;
    };
    const QList<Case> cases{
        {QStringLiteral("Tasks"), QStringLiteral("File > New > New Task"),
         {.window = window, .cls = QStringLiteral("WABMetalOnOffButton")}, QStringLiteral("weekly r"),
         QStringLiteral("weekly review"), QStringLiteral("Sharpen the mower"), QStringLiteral("sharp"),
         QStringLiteral("sharpen the mower")},
        {QStringLiteral("Events"), QStringLiteral("File > New > New Event"),
         {.window = window, .text = QStringLiteral("Done")}, QStringLiteral("lun"), QStringLiteral("lunch"),
         QStringLiteral("Harbour walk"), QStringLiteral("HARB"), QStringLiteral("HARBour walk")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        chooseModule(c.module);
        ASSERT_TRUE(menu(c.command));
        sync();
        type(c.typed);
        EXPECT_EQ(text(title), c.offered) << "a title the program offers from the start";
        key(QStringLiteral("Ctrl+A"), title);
        type(c.saved, title);
        EXPECT_EQ(text(title), c.saved);
        click(c.finish);
        sync();
        ASSERT_TRUE(windowTitles().contains(c.saved)) << windowTitles().join(u'|').toStdString();
        dismissWindows();

        ASSERT_TRUE(menu(c.command));
        sync();
        type(c.again);
        EXPECT_EQ(text(title), c.savedOffered) << "the title saved before";
        click(c.finish);
        sync();
        dismissWindows();
    }
}

// The half of the day is typed as its letter in an event's window: p gives
// the afternoon, and any other letter the morning, which is what is stored.
TEST_F(EditorJourneys, TheHalfOfTheDayIsTypedAsItsLetter)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    sync();
    const QString window = QStringLiteral("WTKIconWindow");
    type(QStringLiteral("Half typed"));
    click({.window = window, .cls = QStringLiteral("WTKARUnitTextField"), .index = 3});
    type(QStringLiteral("10"));
    const Locator half{.window = window, .cls = QStringLiteral("WTKARAMPMTextField")};
    const std::pair<QString, QString> typing[] = {{"p", "PM"}, {"x", "AM"}, {"P", "PM"}, {"7", "AM"}};
    for (const auto &[typed, shown] : typing) {
        click(half);
        type(typed);
        EXPECT_EQ(text(half), shown) << typed.toStdString();
    }
    click({.window = window, .text = QStringLiteral("Done")});
    sync();
    chooseModule(QStringLiteral("Events"));
    QString listed;
    for (const QString &row : rows({.window = QStringLiteral("WABMainWindow")}))
        if (row.split(QLatin1Char('\t')).contains(QStringLiteral("Half typed")))
            listed = QString(row).replace(QChar(0x202F), QLatin1Char(' '));
    EXPECT_TRUE(listed.contains(QLatin1String("10:00 AM"))) << listed.toStdString();
}

} // namespace
} // namespace programtest
