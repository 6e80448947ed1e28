// The contacts module's two dividers across starts: the left column beside
// the list and the sources above the group outline come back as the last
// quit left them, and a sources height the window cannot hold is replaced.

#include "ProgramFixture.h"

#include <QJsonArray>

namespace programtest {
namespace {

class ContactsModuleLayoutProgram : public ProgramFixture
{
protected:
    static int at(const QJsonObject &widget, int index)
    {
        return widget.value(QLatin1String("rect")).toArray().at(index).toInt();
    }
    // The width of the left column (sources and group outline).
    int leftColumn() { return at(value(column), 2); }
    // The height of the sources view: from the column's top to its divider.
    int sourcesHeight() { return at(value(divider), 1) - at(value(column), 1); }
    int windowHeight() { return at(value({.window = main, .cls = QStringLiteral("QMainWindow")}), 3); }

    const QString main = QStringLiteral("WABMainWindow");
    const Locator column{.window = main, .name = QStringLiteral("WABContactHorizontalSplitView")};
    const Locator divider{.window = main, .name = QStringLiteral("qt_splithandle_WABContactGroupTabView")};
    const QString leftKey = QStringLiteral("WABContactVerticalSplitPosition");
    const QString sourcesKey = QStringLiteral("WABContactHorizSplitPosition");
};

TEST_F(ContactsModuleLayoutProgram, TheDividersComeBackAsStoredAndAnUglySourcesHeightBecomes200)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    const int window = windowHeight();
    ASSERT_GT(window, 400);
    ASSERT_EQ(quit(), 0);
    const QByteArray ugly = "*** WABContactController : splitter position value was ugly, so its has been reseted ***";
    qsizetype logLines = programOutput().count(ugly);

    // Stored as a quit stores them; the left column is taken as stored,
    // even outside the limits a drag keeps to.
    struct Case
    {
        double left;
        double sources;
        int shownSources;
        bool logged;
    };
    const Case cases[] = {
        {230, 140, 140, false},
        {300, 160, 160, false},
        {190, 5, 200, true},
        {190, double(window), 200, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << ", sources " << c.sources);
        setStoredDefault(leftKey, c.left);
        setStoredDefault(sourcesKey, c.sources);
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(QStringLiteral("Contacts"));
        EXPECT_TRUE(eventually([&] { return leftColumn() == int(c.left) && sourcesHeight() == c.shownSources; }))
            << leftColumn() << " wide, sources " << sourcesHeight() << " high";
        logLines += c.logged ? 1 : 0;
        EXPECT_EQ(programOutput().count(ugly), logLines);
        ASSERT_EQ(quit(), 0);
        EXPECT_EQ(storedDefault(leftKey).toInt(), int(c.left));
        EXPECT_EQ(storedDefault(sourcesKey).toInt(), c.shownSources);
    }
}

} // namespace
} // namespace programtest
