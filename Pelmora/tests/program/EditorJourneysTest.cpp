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
        sync(300);
        focus(title);
        type(text, title);
        click(pencil);
        sync(300);
        EXPECT_TRUE(windowTitles().contains(text)) << windowTitles().join(u'|').toStdString();
        closeWindow(text);
        sync(300);
    }
    // The values of the tasks store's records.
    QStringList stored;
    for (const QVariantList &row : query(dataFolder() + QStringLiteral("/Tasks.coredata"),
                                         QStringLiteral("SELECT * FROM t_CalendarElement")))
        for (const QVariant &cell : row)
            stored << cell.toString();
    for (const QString &text : typed)
        EXPECT_TRUE(stored.contains(text)) << text.toStdString();
}

} // namespace
} // namespace programtest
