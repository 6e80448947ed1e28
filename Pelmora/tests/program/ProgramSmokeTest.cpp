// The assembled program starts, shows its main window with its menus, quits
// and switches modules from its View menu.

#include "ProgramFixture.h"

namespace programtest {
namespace {

using ProgramStart = ProgramFixture;

TEST_F(ProgramStart, ShowsItsWindowMenusAndModules)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QStringList titles = windowTitles();
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_TRUE(titles.join(QLatin1Char('\n')).contains(QLatin1String("Pelmora"))) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(menus().isEmpty());
    for (const QString &module : {QStringLiteral("Events"), QStringLiteral("Contacts")})
        chooseModule(module);
    // Every file of the plug-in folder is a plug-in that loads.
    const QByteArray output = programOutput();
    EXPECT_FALSE(output.contains("failed loading")) << output.toStdString();
}

} // namespace
} // namespace programtest
