// The events module in the assembled program: commands of the Edit menu on
// the event list.

#include "ProgramFixture.h"

namespace programtest {
namespace {

using EventsProgram = ProgramFixture;

TEST_F(EventsProgram, CopyingAnEventAfterAnotherWasCutKeepsTheProgramRunning)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    newEvent(QStringLiteral("First"));
    newEvent(QStringLiteral("Second"));
    dismissWindows();
    ASSERT_EQ(rows({.window = QStringLiteral("WABMainWindow")}).size(), 2);
    selectRow(0);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Cut")));
    sync(300);
    EXPECT_EQ(rows({.window = QStringLiteral("WABMainWindow")}).size(), 1);
    const QString cut = state().value(QLatin1String("clipboard")).toString();
    EXPECT_FALSE(cut.isEmpty());
    selectRow(0);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    sync(300);
    ASSERT_TRUE(isRunning()) << programOutput().toStdString();
    const QString copied = state().value(QLatin1String("clipboard")).toString();
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_NE(copied, cut);
}

} // namespace
} // namespace programtest
