// The tasks panel under the event inspector: made on first request and
// given the period the source list shows (all in the All mode), following
// the list's changes, shown and hidden by the "Related Tasks" button, with
// its height kept across launches.

#include "EventsModulePaneFixture.h"

#include "WABEventLocalFilterController.h"
#include "WABEventTaskPanelSplit.h"
#include "WABRelatedTasksPanel.h"

#include "WABMetalOnOffButton.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Stands for the tasks module's panel: records what the pane asks.
class FakeTaskPanel : public QObject, public WABRelatedTasksPanel
{
    Q_OBJECT
    Q_INTERFACES(WABRelatedTasksPanel)

public:
    void prepareFetchPredicate(bool allMode, const QDateTime &start, const QDateTime &end) override
    {
        fetches << Fetch{allMode, start, end};
    }
    void setEnabled(bool on) override { enabled = on; }
    QWidget *taskForEventView() override
    {
        if (!view) {
            view = new QLabel(QStringLiteral("Tasks"));
            view->setMinimumHeight(20);
            grip = new QWidget(view);
            grip->setGeometry(0, 0, 16, 16);
        }
        return view;
    }
    // The grip of the panel's header.
    QWidget *taskForEventHandlerView() override
    {
        taskForEventView();
        return grip;
    }

    struct Fetch
    {
        bool allMode;
        QDateTime start;
        QDateTime end;
    };
    QList<Fetch> fetches;
    bool enabled = false;
    QPointer<QLabel> view;
    QPointer<QWidget> grip;
};

class EventsModuleTaskPanel : public EventsModulePane
{
protected:
    void SetUp() override
    {
        clearKeys();
        EventsModulePane::SetUp();
        pane->setTaskForEventProvider([this] { return &fake; });
    }
    void TearDown() override
    {
        EventsModulePane::TearDown();
        clearKeys();
    }
    static void clearKeys()
    {
        for (const QString &key : {WABEventTaskPanelSplit::hideKey, WABEventTaskPanelSplit::positionKey})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }

    // The pane's split, in a window 900 by 700 on screen.
    WABEventTaskPanelSplit *shownSplit()
    {
        WABEventTaskPanelSplit *split = pane->taskPanelSplit();
        if (!split)
            return nullptr;
        split->window()->resize(900, 700);
        split->window()->show();
        settle();
        return split;
    }
    static void doubleClickDivider(WABEventTaskPanelSplit *split)
    {
        QSplitterHandle *divider = split->handle(1);
        ASSERT_NE(divider, nullptr);
        const QPoint middle = divider->rect().center();
        QMouseEvent click(QEvent::MouseButtonDblClick, middle, divider->mapToGlobal(middle), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(divider, &click);
        settle();
    }

    FakeTaskPanel fake;
};

TEST_F(EventsModuleTaskPanel, ThePanelFollowsTheShownPeriod)
{
    EXPECT_TRUE(fake.fetches.isEmpty()) << "no panel before it is asked for";
    pane->localFilterController()->calendarView()->setActivateMode(kWTKEnhancedCalendarAllMode);
    ASSERT_EQ(pane->taskForEventController(), &fake);
    ASSERT_EQ(fake.fetches.size(), 1);
    EXPECT_TRUE(fake.fetches.last().allMode);
    EXPECT_TRUE(fake.enabled);

    pane->localFilterController()->calendarView()->setActivateMode(kWTKEnhancedCalendarMonthMode);
    const std::optional<WABDateBounds> month = pane->localFilterController()->filteredDatesBounds();
    ASSERT_TRUE(month.has_value());
    settle();
    // A burst of list changes makes one new fetch on the next pass.
    pane->scheduleTaskPanelFetch();
    pane->scheduleTaskPanelFetch();
    const qsizetype before = fake.fetches.size();
    settle();
    ASSERT_EQ(fake.fetches.size(), before + 1);
    EXPECT_FALSE(fake.fetches.last().allMode);
    EXPECT_EQ(fake.fetches.last().start, month->first);
    EXPECT_EQ(fake.fetches.last().end, month->second);
}

TEST_F(EventsModuleTaskPanel, RelatedTasksButtonShowsAndHidesThePanel)
{
    WABEventTaskPanelSplit *split = shownSplit();
    ASSERT_NE(split, nullptr);
    WABMetalOnOffButton *button = split->relatedTasksButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(split->isPanelShown());

    platform::UserDefaults::standardUserDefaults().setDouble(90, WABEventTaskPanelSplit::positionKey);
    button->click();
    EXPECT_TRUE(split->isPanelShown());
    EXPECT_TRUE(button->state());
    EXPECT_TRUE(fake.enabled);
    EXPECT_EQ(split->panelHeight(), 150) << "shown again at least 150 high";

    const int room = split->sizes().value(0) + split->sizes().value(1);
    split->setSizes({room - 300, 300});
    button->click();
    EXPECT_FALSE(split->isPanelShown());
    EXPECT_FALSE(button->state());
    EXPECT_FALSE(fake.enabled) << "a hidden panel fetches nothing";
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().doubleForKey(WABEventTaskPanelSplit::positionKey), 300);

    button->click();
    EXPECT_EQ(split->panelHeight(), 300);
    split->savePanel();
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().doubleForKey(WABEventTaskPanelSplit::positionKey), 300);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-details-with-tasks-panel"), galleryGrab(*split)));
}

// The panel's header grip drags the divider within its bounds, and a double
// click on the divider hides the panel as the button does.
TEST_F(EventsModuleTaskPanel, TheHeaderGripDragsTheDividerAndADoubleClickHidesThePanel)
{
    WABEventTaskPanelSplit *split = shownSplit();
    ASSERT_NE(split, nullptr);
    platform::UserDefaults::standardUserDefaults().setDouble(200, WABEventTaskPanelSplit::positionKey);
    split->relatedTasksButton()->click();
    ASSERT_EQ(split->panelHeight(), 200);
    ASSERT_TRUE(fake.grip);
    // The pointer's screen position from the press on: the grip moves
    // with the divider under it.
    QPointF pressed;
    const auto send = [&](QEvent::Type type, int dy, Qt::MouseButtons buttons) {
        if (type == QEvent::MouseButtonPress)
            pressed = fake.grip->mapToGlobal(QPointF(8, 8));
        const QPointF global = pressed + QPointF(0, dy);
        QMouseEvent event(type, fake.grip->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(fake.grip, &event);
    };
    const int room = split->sizes().value(0) + split->sizes().value(1);
    const struct {
        int dy;
        int height;
    } drags[] = {
        {-50, 250},  // up: a taller panel
        {30, 170},   // down
        {-2000, room - WABEventTaskPanelSplit::minimumDetailsHeight}, // the inspector keeps 230
    };
    for (const auto &drag : drags) {
        SCOPED_TRACE(drag.dy);
        const int before = split->panelHeight();
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
        send(QEvent::MouseMove, drag.dy / 2, Qt::LeftButton);
        send(QEvent::MouseMove, drag.dy, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, drag.dy, Qt::NoButton);
        EXPECT_EQ(split->panelHeight(), drag.height) << "from " << before;
        // Back to 200 for the next drag.
        split->setSizes({room - 200, 200});
    }

    doubleClickDivider(split);
    EXPECT_FALSE(split->isPanelShown());
    EXPECT_FALSE(split->relatedTasksButton()->state());
    EXPECT_FALSE(fake.enabled);
}

// A double click on the divider shows the panel at the length the divider
// remembers: 200 after a launch with the panel hidden, else the height it
// was hidden at; the stored height is the button's alone.
TEST_F(EventsModuleTaskPanel, ADoubleClickShowsThePanelAtTheRememberedLength)
{
    WABEventTaskPanelSplit *split = shownSplit();
    ASSERT_NE(split, nullptr);
    auto &stored = platform::UserDefaults::standardUserDefaults();
    stored.setDouble(0, WABEventTaskPanelSplit::positionKey);
    split->restorePanel(split->window()->height());
    ASSERT_FALSE(split->isPanelShown());
    const auto doubleClick = [split] { doubleClickDivider(split); };

    doubleClick();
    EXPECT_TRUE(split->isPanelShown());
    EXPECT_EQ(split->panelHeight(), WABEventTaskPanelSplit::defaultHeight);
    EXPECT_TRUE(split->relatedTasksButton()->state());
    EXPECT_TRUE(fake.enabled);

    const int room = split->sizes().value(0) + split->sizes().value(1);
    split->setSizes({room - 260, 260});
    doubleClick();
    EXPECT_FALSE(split->isPanelShown());
    EXPECT_FALSE(split->relatedTasksButton()->state());
    EXPECT_FALSE(fake.enabled);
    doubleClick();
    EXPECT_EQ(split->panelHeight(), 260);
    EXPECT_EQ(stored.doubleForKey(WABEventTaskPanelSplit::positionKey), 0) << "a double click stores nothing";

    // The button hides it at its height and shows it again at that height,
    // and a double click then remembers what the button gave.
    split->setSizes({room - 280, 280});
    split->relatedTasksButton()->click();
    EXPECT_EQ(stored.doubleForKey(WABEventTaskPanelSplit::positionKey), 280);
    stored.setDouble(100, WABEventTaskPanelSplit::positionKey);
    split->relatedTasksButton()->click();
    EXPECT_EQ(split->panelHeight(), WABEventTaskPanelSplit::minimumShownHeight);
    EXPECT_EQ(split->rememberedLength(), WABEventTaskPanelSplit::minimumShownHeight);
}

TEST_F(EventsModuleTaskPanel, StoredHeightAtLaunch)
{
    const struct
    {
        double stored;
        int window;
        int height;
    } cases[] = {{0, 900, 0}, {300, 900, 300}, {850, 900, 200}, {800, 900, 200}, {799, 900, 799}};
    for (const auto &c : cases)
        EXPECT_EQ(WABEventTaskPanelSplit::restoredHeight(c.stored, c.window), c.height) << c.stored;
    for (const auto &[stored, shown] : {std::pair{0.0, 150}, std::pair{90.0, 150}, std::pair{260.0, 260}})
        EXPECT_EQ(WABEventTaskPanelSplit::shownHeight(stored), shown);

    // A stored height that leaves no room for the details is replaced, and
    // the log says so; one that fits is taken quietly.
    for (const auto &[stored, logged] : {std::pair{850.0, true}, std::pair{300.0, false}}) {
        platform::UserDefaults::standardUserDefaults().setDouble(stored, WABEventTaskPanelSplit::positionKey);
        QWidget shownBar;
        WABEventTaskPanelSplit restored(new QWidget, &shownBar, [this] { return &fake; });
        LogCapture log;
        restored.restorePanel(900);
        EXPECT_EQ(log.contains(QStringLiteral("*** WABEventLocalDetailsViewController : splitter position value was "
                                              "ugly, so its has been reseted ***")),
                  logged)
            << stored;
        EXPECT_EQ(log.contains(QStringLiteral("--> tabsHeight 850.000000 800.000000")), logged) << stored;
    }

    // "3.2_HideThisView" leaves the button out.
    platform::UserDefaults::standardUserDefaults().setBool(true, WABEventTaskPanelSplit::hideKey);
    QWidget bar;
    WABEventTaskPanelSplit hidden(new QWidget, &bar, [this] { return &fake; });
    EXPECT_EQ(hidden.relatedTasksButton(), nullptr);
}

} // namespace

#include "EventsModuleTaskPanelTest.moc"
