// The events module's two dividers: the left column follows the regular
// or the small calendar as its divider is dragged, the sources outline
// keeps its limits, and the sources height comes back as the last quit left
// it, a height the column cannot hold being replaced.

#include "ProgramFixture.h"

#include <QJsonArray>

namespace programtest {
namespace {

class EventsModuleLayoutProgram : public ProgramFixture
{
protected:
    int leftColumn() { return rectOf(value(outline)).width(); }
    // The sources pane (the outline with its heading and buttons): from the
    // column's top to its divider.
    int sourcesHeight() { return rectOf(value(sourcesDivider)).top() - rectOf(value(column)).top(); }
    int columnHeight() { return rectOf(value(column)).height(); }
    bool offers(const QString &size)
    {
        return !value({.window = main, .cls = QStringLiteral("QToolButton"), .text = size}).isEmpty();
    }
    // Drags a divider by `by` from the middle of its length.
    void dragDivider(const Locator &divider, QPoint by)
    {
        const QRect handle = rectOf(value(divider));
        const QPoint middle(handle.width() / 2, handle.height() / 2);
        drag(divider, middle, middle + by);
        sync();
    }

    const QString main = QStringLiteral("WABMainWindow");
    const Locator outline{.window = main, .name = QStringLiteral("eventPluginOutlineView")};
    const Locator column{.window = main, .name = QStringLiteral("eventHorizSplitView")};
    const Locator columnDivider{.window = main, .name = QStringLiteral("qt_splithandle_eventMainTabView")};
    const Locator sourcesDivider{.window = main, .name = QStringLiteral("qt_splithandle_eventFilterTabView")};
    const QString sourcesKey = QStringLiteral("3.0_EventHorizSplitViewPosition");
    const QString small = QStringLiteral("Display small calendar");
    const QString normal = QStringLiteral("Display normal calendar");
};

// Left of 248 the small calendar shows at once and the column stops at 206;
// right of 248 the regular calendar comes back and the column stops at 248.
// The sources outline keeps 90 points, and leaves the filters 290.
TEST_F(EventsModuleLayoutProgram, DraggingTheDividersSwitchesTheCalendarAndKeepsTheLimits)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    // Nothing stored: the regular calendar, the sources as built.
    ASSERT_EQ(leftColumn(), 248);
    ASSERT_TRUE(offers(small));
    EXPECT_EQ(sourcesHeight(), 142);

    dragDivider(columnDivider, QPoint(-20, 0));
    EXPECT_GT(leftColumn(), 206);
    EXPECT_LT(leftColumn(), 248);
    EXPECT_TRUE(offers(normal)) << "the small calendar shows";
    dragDivider(columnDivider, QPoint(-60, 0));
    EXPECT_EQ(leftColumn(), 206);
    dragDivider(columnDivider, QPoint(100, 0));
    EXPECT_EQ(leftColumn(), 248);
    EXPECT_TRUE(offers(small)) << "the regular calendar shows";
    // One long move left from the regular calendar: the small one, and the
    // column no narrower than it.
    dragDivider(columnDivider, QPoint(-100, 0));
    EXPECT_EQ(leftColumn(), 206);
    EXPECT_TRUE(offers(normal)) << "the small calendar shows";

    const int height = columnHeight();
    ASSERT_GT(height, 400);
    dragDivider(sourcesDivider, QPoint(0, 2 * height));
    EXPECT_EQ(sourcesHeight(), height - 290);
    dragDivider(sourcesDivider, QPoint(0, -2 * height));
    EXPECT_EQ(sourcesHeight(), 90);
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(sourcesKey).toInt(), 90);
}

// Stored as a quit stores it, the sources height comes back; one of 0 or
// less, or of 528 or more, is logged and replaced by 200.
TEST_F(EventsModuleLayoutProgram, TheSourcesHeightComesBackAsStoredAndAnUglyOneBecomes200)
{
    skipAssistant();
    const QByteArray ugly = "*** Event splitter filter position was ugly, value has been reseted ***";
    qsizetype logLines = 0;
    struct Case
    {
        double stored;
        int shown;
        bool logged;
    };
    const Case cases[] = {{140, 140, false}, {0, 200, true}, {600, 200, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        setStoredDefault(sourcesKey, c.stored);
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(QStringLiteral("Events"));
        EXPECT_TRUE(eventually([&] { return sourcesHeight() == c.shown; })) << sourcesHeight() << " high";
        logLines += c.logged ? 1 : 0;
        EXPECT_EQ(programOutput().count(ugly), logLines);
        ASSERT_EQ(quit(), 0);
        EXPECT_EQ(storedDefault(sourcesKey).toInt(), c.shown);
    }
}

} // namespace
} // namespace programtest
