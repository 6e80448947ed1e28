// The tasks module in the assembled program: its add button opens a new
// task's window, and nothing is stored before the window is done.

#include "ProgramFixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

class TasksProgram : public StartedProgramFixture
{
protected:
    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        chooseModule(QStringLiteral("Tasks"));
        sync(300);
    }

    int storedTasks(const QString &summary)
    {
        return query(dataFolder() + QStringLiteral("/Tasks.coredata"),
                     QStringLiteral("SELECT COUNT(*) FROM t_CalendarElement WHERE a_summary = ?"), {summary})
            .value(0)
            .value(0)
            .toInt();
    }
};

TEST_F(TasksProgram, TheAddButtonOpensANewTaskWindowThatStoresOnlyWhenDone)
{
    const Locator add{.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Add Task")};
    EXPECT_FALSE(value(add).value(QLatin1String("disabled")).toBool()) << "the add button is enabled";
    const int windowsBefore = windowTitles().size();
    click(add);
    sync(500);
    ASSERT_GT(windowTitles().size(), windowsBefore) << windowTitles().join(u'|').toStdString();

    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Water the plants"));
    key(QStringLiteral("Return"));
    EXPECT_EQ(storedTasks(QStringLiteral("Water the plants")), 0) << "nothing stored before the window is done";
    click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
    sync(500);
    closeWindow(QStringLiteral("Water the plants"));
    if (!alerts().isEmpty())
        answer(QStringLiteral("Save"));
    sync(300);
    EXPECT_EQ(storedTasks(QStringLiteral("Water the plants")), 1);
}

} // namespace
} // namespace programtest
