// The shared pane views in the assembled program: the grey filter bar above
// the attachment lists of tasks, events and contacts, and the tile views
// that show one of two views (the filter list or the pending invitations of
// the tasks and events panes, the day view or the list of the month view's
// day window), the other parked just outside.

#include "ProgramFixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

const QString kMain = QStringLiteral("WABMainWindow");

class SharedPaneViewsProgram : public StartedProgramFixture
{
protected:
    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        resizeMain(1440, 860);
    }

    void resizeMain(int width, int height)
    {
        call(QStringLiteral("resize"), {{QLatin1String("window"), kMain},
                                        {QLatin1String("width"), width},
                                        {QLatin1String("height"), height}});
        sync();
    }

    // The frame of the one widget of that class (and name) in the window.
    QRect frameOf(const QString &window, const QString &cls, const QString &name = {})
    {
        QRect found;
        for (const QJsonValue &widget : widgets(window, cls)) {
            const QJsonObject w = widget.toObject();
            if (name.isEmpty() || w.value(QLatin1String("name")).toString() == name)
                found = rectOf(w);
        }
        return found;
    }

};

// Each attachment pane's filter bar is drawn in the bar grey (white 0.647)
// right of its segments, across its height, in the active window.
TEST_F(SharedPaneViewsProgram, TheAttachmentPanesDrawTheirFilterBarGrey)
{
    makeSampleRecords({QStringLiteral("Ada")}, 1);
    const struct
    {
        const char *module, *record;
        int tab, tabs;
    } panes[] = {{"Tasks", "Sample task 1", 1, 3}, {"Events", "Sample event 1", 1, 3}, {"Contacts", "Ada", 3, 5}};
    for (const auto &p : panes) {
        SCOPED_TRACE(p.module);
        chooseModule(QLatin1String(p.module));
        ASSERT_TRUE(select(QLatin1String(p.record), {.window = kMain}));
        showLowerTab(p.tab, p.tabs);
        // The contacts' lower pane opens at its least height: pulled up.
        if (QLatin1String(p.module) == QLatin1String("Contacts"))
            drag({.window = kMain, .name = QStringLiteral("qt_splithandle_WABContactRelatedTabs")}, QPoint(300, 5),
                 QPoint(300, -270));
        sync();
        const QRect bar = frameOf(kMain, QStringLiteral("WABMetalBorderFilterView"));
        ASSERT_EQ(bar.height(), 20);
        const QString path = home() + QStringLiteral("/bar.png");
        screenshot(path, kMain);
        const QImage shot(path);
        ASSERT_FALSE(shot.isNull());
        const QRect window = frameOf(kMain, QStringLiteral("WABMainWindow"));
        // The picture is the window's; the frames are in the window too.
        const QPoint origin = QPoint(0, 0) - window.topLeft();
        const QColor grey(165, 165, 165);
        for (const int y : {bar.top() + 3, bar.center().y(), bar.bottom() - 1}) {
            const QPoint at = origin + QPoint(bar.left() + 300, y);
            EXPECT_EQ(shot.pixelColor(at), grey) << "at " << y - bar.top() << " in the bar";
        }
        // Not above it.
        EXPECT_NE(shot.pixelColor(origin + QPoint(bar.left() + 300, bar.top() - 4)), grey);
    }
}

// The tasks and events panes: the invitations segment shows the pending
// invitations over the whole tile and parks the filter list to its left,
// also after the window is resized; the filters segment brings the list
// back and parks the invitations to its right.
TEST_F(SharedPaneViewsProgram, TheFilterPanesSwitchBetweenFiltersAndInvitations)
{
    const struct
    {
        const char *module, *list, *invitations, *filtersTip, *invitationsTip;
    } panes[] = {{"Tasks", "TASK_CRIT_TITLE", "WABTaskPendingInvitations", "Display Task Filters",
                  "Display Task Invitations you have not replied to"},
                 {"Events", "EVENT_CRIT_TITLE", "WABPendingInvitationsView", "Display Event Filters",
                  "Display Event Invitations you have not replied to"}};
    for (const auto &p : panes) {
        SCOPED_TRACE(p.module);
        resizeMain(1440, 860);
        chooseModule(QLatin1String(p.module));
        const auto frames = [&] {
            return std::tuple{frameOf(kMain, QStringLiteral("WABTileView")),
                              frameOf(kMain, QStringLiteral("WTKTableView"), QLatin1String(p.list)),
                              frameOf(kMain, QLatin1String(p.invitations))};
        };
        // The list fills its group view, the tile's first, but for the
        // group view's bottom line.
        const auto listIn = [](const QRect &tile) { return tile.adjusted(0, 0, 0, -1); };
        click({.window = kMain, .cls = QStringLiteral("QToolButton"), .text = QLatin1String(p.invitationsTip)});
        auto [tile, list, invitations] = frames();
        ASSERT_FALSE(tile.isEmpty());
        EXPECT_EQ(invitations, tile);
        EXPECT_EQ(list, listIn(tile.translated(-tile.width(), 0)));

        resizeMain(1300, 700);
        std::tie(tile, list, invitations) = frames();
        EXPECT_EQ(invitations, tile) << "the second view still fills the resized tile";
        EXPECT_EQ(list, listIn(tile.translated(-tile.width(), 0)));

        click({.window = kMain, .cls = QStringLiteral("QToolButton"), .text = QLatin1String(p.filtersTip)});
        std::tie(tile, list, invitations) = frames();
        EXPECT_EQ(list, listIn(tile));
        EXPECT_EQ(invitations, tile.translated(tile.width(), 0));
    }
}

// The day window of the events' month view shows the day's hours first;
// its button shows the day's events as a list in their place and back.
TEST_F(SharedPaneViewsProgram, TheMonthViewsDayWindowSwitchesBetweenHoursAndList)
{
    makeSampleRecords({}, 1);
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > Month")));
    sync();
    if (widgets(kMain, QStringLiteral("WABEventCalendarMonthlyView")).isEmpty())
        ASSERT_TRUE(menu(QStringLiteral("Events > Show as Calendar View")));
    sync();
    // Space opens the window of the selected day: today, which has the event.
    key(QStringLiteral("Space"), {.window = kMain, .cls = QStringLiteral("WABEventCalendarMonthlyView")});
    sync();
    const QString popup = QStringLiteral("WCLKFadeWindow");
    const QRect tile = frameOf(popup, QStringLiteral("WABTileView"));
    ASSERT_FALSE(tile.isEmpty()) << "no day window";
    EXPECT_EQ(frameOf(popup, QStringLiteral("WABEventCalendarDailyView")), tile);
    EXPECT_EQ(frameOf(popup, QStringLiteral("WABEventTableView")), tile.translated(tile.width(), 0));

    click({.window = popup, .cls = QStringLiteral("WTKHUDButton"), .text = QStringLiteral("Show As List")});
    sync();
    EXPECT_EQ(frameOf(popup, QStringLiteral("WABEventTableView")), tile);
    EXPECT_EQ(frameOf(popup, QStringLiteral("WABEventCalendarDailyView")), tile.translated(-tile.width(), 0));
    EXPECT_TRUE(rows({.window = popup, .cls = QStringLiteral("WABEventTableView")})
                    .join(QLatin1Char('|'))
                    .contains(QLatin1String("Sample event 1")));

    click({.window = popup, .cls = QStringLiteral("WTKHUDButton"), .text = QStringLiteral("Show As Day View")});
    sync();
    EXPECT_EQ(frameOf(popup, QStringLiteral("WABEventCalendarDailyView")), tile);
}

} // namespace
} // namespace programtest
