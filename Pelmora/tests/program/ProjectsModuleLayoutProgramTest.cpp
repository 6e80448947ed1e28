// The projects module's dividers across starts: the left column, the
// sources above the filter column and the steps view below the list come
// back as the last quit left them; values the window cannot hold are
// replaced and the replacement is logged.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include <QJsonArray>
#include <QRect>

namespace programtest {
namespace {

class ProjectsModuleLayoutProgram : public ProgramFixture
{
protected:
    // The sources pane, the first subview of the left column: its width is
    // the column's, its height the sources' height.
    QRect sources()
    {
        for (const QJsonValue &widget : widgets(main, QStringLiteral("WABPluginView")))
            if (const QRect rect = rectOf(widget.toObject()); rect.width() > 0)
                return rect;
        return {};
    }
    // The bar under the list draws its background exactly while the steps
    // view shows.
    bool stepsViewShown() { return value(bar).value(QLatin1String("drawBackground")).toBool(); }

    const QString main = QStringLiteral("WABMainWindow");
    const Locator bar{.window = main, .name = QStringLiteral("projectButtonBar")};
    const QString leftKey = QStringLiteral("3.2_ProjectVerticalSplitPosition");
    const QString sourcesKey = QStringLiteral("3.2_ProjectHorizSplitViewPosition");
    const QString stepsKey = QStringLiteral("3_ProjectMiddleSplitViewPosition");
};

TEST_F(ProjectsModuleLayoutProgram, TheDividersComeBackAsStoredAndUglyValuesAreReplaced)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Projects"));
    const int window = rectOf(value({.window = main, .cls = QStringLiteral("QMainWindow")})).height();
    ASSERT_GT(window, 500);
    ASSERT_EQ(quit(), 0);
    const QByteArray uglySources = "*** Project splitter filter position was ugly, value has been reseted ***";
    const QByteArray uglySteps =
        "*** WABProjectLocalController : splitter position value was ugly, so its has been reseted ***";
    qsizetype sourcesLines = programOutput().count(uglySources);
    qsizetype stepsLines = programOutput().count(uglySteps);

    // Stored as a quit stores them. The left column is held between 200 (for
    // anything under 80) and 250; a steps view under 260 high was hidden.
    struct Case
    {
        double left;
        int shownLeft;
        double sources;
        int shownSources;
        double steps;
        bool stepsShown;
        int storedSteps; // -1: below 260
    };
    const Case cases[] = {
        {180, 180, 150, 150, 320, true, 320},
        {60, 200, 0, 200, 120, false, -1},
        {300, 250, -20, 200, 290, true, 290},
        {0, 200, double(window), 200, double(window), true, 270},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << ", sources " << c.sources << ", steps " << c.steps);
        setStoredDefault(leftKey, c.left);
        setStoredDefault(sourcesKey, c.sources);
        setStoredDefault(stepsKey, c.steps);
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(QStringLiteral("Projects"));
        EXPECT_TRUE(eventually([&] { return sources().size() == QSize(c.shownLeft, c.shownSources); }))
            << sources().width() << " wide, sources " << sources().height() << " high";
        EXPECT_EVENTUALLY(stepsViewShown() == c.stepsShown);
        sourcesLines += c.shownSources != int(c.sources) ? 1 : 0;
        stepsLines += c.stepsShown && c.storedSteps != int(c.steps) ? 1 : 0;
        EXPECT_EQ(programOutput().count(uglySources), sourcesLines);
        EXPECT_EQ(programOutput().count(uglySteps), stepsLines);
        ASSERT_EQ(quit(), 0);
        EXPECT_EQ(storedDefault(leftKey).toInt(), c.shownLeft);
        EXPECT_EQ(storedDefault(sourcesKey).toInt(), c.shownSources);
        if (c.storedSteps < 0)
            EXPECT_LT(storedDefault(stepsKey).toDouble(), 260);
        else
            EXPECT_NEAR(storedDefault(stepsKey).toDouble(), c.storedSteps, 1);
    }

    // Without a stored sources height the sources keep the height they are
    // built with (142), and nothing is logged.
    removeStoredDefault(sourcesKey);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Projects"));
    EXPECT_EVENTUALLY(sources().height() == 142);
    EXPECT_EQ(programOutput().count(uglySources), sourcesLines);
    ASSERT_EQ(quit(), 0);
}

} // namespace
} // namespace programtest
