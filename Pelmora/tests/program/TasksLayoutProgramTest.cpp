// The task and event lists' layout across starts: the height of the tabs
// pane under the list is kept at a quit and laid out again at the next start.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

class TasksLayoutAcrossStarts : public ProgramFixture
{
protected:
    // The height of the pane of the Links, File Attachments and Invitations
    // tabs under the list shown (0 while it is closed).
    int tabsPaneHeight()
    {
        const QJsonArray panes = widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABRecordTabsPane"));
        return panes.isEmpty() ? 0 : panes.first().toObject().value(QLatin1String("rect")).toArray().at(3).toInt();
    }
    void startOn(const QString &module)
    {
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(module);
        sync();
    }
};

TEST_F(TasksLayoutAcrossStarts, TheTabsPaneOpensAsHighAsItWasLeftClosedWhenItWasAndWithinTheWindow)
{
    const struct
    {
        const char *name;
        double stored;
        int shown; // -1: the default height
    } cases[] = {
        {"as left", 210, 210},
        {"closed", 0, 0},
        {"taller than the window allows", 5000, -1},
    };
    skipAssistant();
    for (const auto &[module, heightKey] :
         {std::pair{QStringLiteral("Tasks"), QStringLiteral("3_TaskMiddleSplitViewPosition")},
          std::pair{QStringLiteral("Events"), QStringLiteral("3_EventMiddleSplitViewPosition")}}) {
        SCOPED_TRACE(module.toStdString());
        ASSERT_NO_FATAL_FAILURE(startOn(module));
        const int built = tabsPaneHeight();
        EXPECT_GT(built, 0);
        ASSERT_EQ(quit(), 0);
        EXPECT_EQ(storedDefault(heightKey).toInt(), built);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            setStoredDefault(heightKey, c.stored);
            ASSERT_NO_FATAL_FAILURE(startOn(module));
            const int expected = c.shown < 0 ? 150 : c.shown;
            EXPECT_EVENTUALLY_EQ(tabsPaneHeight(), expected);
            ASSERT_EQ(quit(), 0);
            EXPECT_EQ(storedDefault(heightKey).toInt(), expected);
        }
    }
}

} // namespace
} // namespace programtest
