// A task's window in the assembled program keeps what is typed in each of
// its rows.

#include "ProgramFixture.h"

namespace programtest {
namespace {

using TaskWindowProgram = StartedProgramFixture;

// "% Done" typed in a new task's window is stored with the task and shown
// by the list after the edit ends.
TEST_F(TaskWindowProgram, ThePercentDoneTypedIsKept)
{
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Task")));
    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Write the minutes"));
    key(QStringLiteral("Return"));
    click({.window = window, .cls = QStringLiteral("WTKARPercentTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("40"));
    key(QStringLiteral("Tab"));
    click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
    sync();
    closeWindow(QStringLiteral("Write the minutes"));
    if (!alerts().isEmpty())
        answer(QStringLiteral("Save"));
    sync();
    const QList<QVariantList> stored =
        query(dataFolder() + QStringLiteral("/Tasks.coredata"),
              QStringLiteral("SELECT a_percentComplete FROM t_CalendarElement WHERE a_summary = ?"),
              {QStringLiteral("Write the minutes")});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value(0).toInt(), 40);
}

} // namespace
} // namespace programtest
