#include "BrowserModules.h"

#include "WABBrowserAppearance.h"
#include "WABEventBorderView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventDetailsViewController.h"
#include "WABTaskImages.h"

#include "WCLKDetailsView.h"
#include "WCLKEventCalendarAllDaysView.h"
#include "WCLKEventCalendarDaysView.h"
#include "WCLKEventCalendarHeaderView.h"
#include "WTKDetailsView.h"
#include "WTKScrollView.h"
#include "WTKSplitView.h"
#include "WTKTableView.h"

#include "platform/testmain/GalleryHelper.h"

#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

// The appearance preferences reach the browsers by class name and operation
// name, so each operation is called here the way the program calls it: an
// operation the browser did not answer would do nothing at all.

namespace {

bool send(QObject *receiver, const char *operation, const QColor &color)
{
    return QMetaObject::invokeMethod(receiver, operation, Qt::DirectConnection, Q_ARG(QColor, color));
}

bool send(QObject *receiver, const char *operation, const QString &text)
{
    return QMetaObject::invokeMethod(receiver, operation, Qt::DirectConnection, Q_ARG(QString, text));
}

class BrowserAppearanceTest : public ::testing::Test
{
protected:
    BrowserDefaults defaults{true};
    BrowserStores stores;
};

// An event module with its details pane and the size keys of a module.
class EventModuleWithDetails : public EventModule
{
public:
    explicit EventModuleWithDetails(WBRKEventManager *store)
        : EventModule(store)
        , details(std::make_unique<WABEventDetailsViewController>())
    {
        setDetailsViewController(details.get(), details->eventView());
    }
    // The pane sits in the main view: it goes first, with its controller.
    ~EventModuleWithDetails() override
    {
        details.reset();
        destroyInterface();
    }

    std::unique_ptr<WABEventDetailsViewController> details;

protected:
    QString showDetailsViewKey() const override { return QStringLiteral("3.2_TestShowDetailsView"); }
    QString detailSizeIndexKey() const override { return QStringLiteral("3.6_TestDetailSizeIndex"); }
};

} // namespace

TEST_F(BrowserAppearanceTest, ListRowsAndTintFollowThePreferences)
{
    TaskModule tasks(stores.tasks.get());
    EventModule events(stores.events.get());
    struct Case {
        const char *code;
        int points;
        int rowHeight;
    };
    // No setting is the small size the preferences show first.
    const Case cases[] = {{"0", 11, 18}, {"1", 13, 20}, {"2", 15, 24}, {"", 11, 18}, {"large", 15, 24}};
    for (WABCalendarBrowser *browser : std::initializer_list<WABCalendarBrowser *>{&tasks, &events}) {
        auto *table = qobject_cast<WTKTableView *>(browser->tableView());
        ASSERT_NE(table, nullptr);
        for (const Case &c : cases) {
            ASSERT_TRUE(send(browser, "setRowSizeForTableView", QString::fromLatin1(c.code)));
            EXPECT_EQ(table->font().pixelSize(), c.points) << c.code;
            EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), c.rowHeight) << c.code;
        }
        ASSERT_TRUE(send(browser, "setColorForTableView", QColor(250, 240, 200)));
        EXPECT_TRUE(table->usesAlternatingRowBackgroundColors());
        EXPECT_EQ(table->bgAlternateColor(), QColor(250, 240, 200));
        ASSERT_TRUE(send(browser, "setColorForTableView", QColor()));
        EXPECT_FALSE(table->usesAlternatingRowBackgroundColors());
    }
}

TEST_F(BrowserAppearanceTest, TodayIsHighlightedInEveryCalendarOrLeftPlain)
{
    EventModule events(stores.events.get());
    const QColor chosen(120, 200, 90);
    const QColor plainGrid(0xE9, 0xEF, 0xF7);
    ASSERT_TRUE(send(&events, "setColorForToday", chosen));
    EXPECT_EQ(events.monthCalendarView()->highlightedColor(), chosen);
    for (WABEventCalendarDailyView *daily : {events.weekCalendarView(), events.dayCalendarView()}) {
        EXPECT_EQ(daily->headerView()->highlightedColor(), chosen);
        EXPECT_EQ(daily->allDaysView()->highlightedColor(), chosen);
        EXPECT_EQ(daily->daysView()->highlightedColor(), chosen);
    }
    // Without a colour the month and the headers draw no highlight; the
    // strips and grids keep a light blue for today.
    ASSERT_TRUE(send(&events, "setColorForToday", QColor()));
    EXPECT_FALSE(events.monthCalendarView()->highlightedColor().isValid());
    for (WABEventCalendarDailyView *daily : {events.weekCalendarView(), events.dayCalendarView()}) {
        EXPECT_FALSE(daily->headerView()->highlightedColor().isValid());
        EXPECT_EQ(daily->allDaysView()->highlightedColor(), plainGrid);
        EXPECT_EQ(daily->daysView()->highlightedColor(), plainGrid);
    }
}

TEST_F(BrowserAppearanceTest, DetailsPaneTakesItsBackgroundAndWidth)
{
    auto &userDefaults = platform::UserDefaults::standardUserDefaults();
    userDefaults.setInteger(2, QStringLiteral("3.6_TestDetailSizeIndex"));
    EventModuleWithDetails events(stores.events.get());
    WTKSplitView *split = events.mainView();
    split->resize(1000, 600);
    split->setSizes({720, 280});
    WCLKDetailsView *inspector = events.details->eventDetailsView();

    ASSERT_TRUE(send(&events, "setColorForDetailView", QColor(255, 250, 230)));
    EXPECT_EQ(inspector->detailsView()->backgroundColor(), QColor(255, 250, 230));
    EXPECT_EQ(inspector->scrollView()->viewport()->palette().color(QPalette::Window), QColor(255, 250, 230));
    ASSERT_TRUE(send(&events, "setColorForDetailView", QColor()));
    EXPECT_EQ(inspector->detailsView()->backgroundColor(), QColor(Qt::white));

    // 280 + 50 x 2; a collapsed pane comes back at that width and the
    // module's show key says so.
    ASSERT_TRUE(QMetaObject::invokeMethod(&events, "updateDetailsViewWidth", Qt::DirectConnection));
    EXPECT_EQ(split->sizes().value(1), 380);
    split->setSizes({1000, 0});
    userDefaults.setBool(false, QStringLiteral("3.2_TestShowDetailsView"));
    userDefaults.setInteger(7, QStringLiteral("3.6_TestDetailSizeIndex"));
    ASSERT_TRUE(QMetaObject::invokeMethod(&events, "updateDetailsViewWidth", Qt::DirectConnection));
    EXPECT_EQ(split->sizes().value(1), 280);
    EXPECT_TRUE(userDefaults.boolForKey(QStringLiteral("3.2_TestShowDetailsView")));
    userDefaults.removeObjectForKey(QStringLiteral("3.6_TestDetailSizeIndex"));
    userDefaults.removeObjectForKey(QStringLiteral("3.2_TestShowDetailsView"));
}

// The main window asks the module shown, by name, which view follows the
// pointer: the details pane's inspector, none without a pane.
TEST_F(BrowserAppearanceTest, TheDetailsInspectorIsTheViewThatFollowsThePointer)
{
    const auto tracking = [](QObject *browser) {
        QObject *view = nullptr;
        EXPECT_TRUE(QMetaObject::invokeMethod(browser, "trackingDetailsView", Qt::DirectConnection,
                                              Q_RETURN_ARG(QObject *, view)));
        return view;
    };
    EventModuleWithDetails events(stores.events.get());
    EXPECT_EQ(tracking(&events), events.details->eventDetailsView());
    EventModule bare(stores.events.get());
    EXPECT_EQ(tracking(&bare), nullptr);
}

// The appearance reaches the module at start, before any record is shown:
// the inspector made for the first one still takes the background.
TEST_F(BrowserAppearanceTest, ABackgroundSentBeforeAnyRecordIsShownReachesTheInspector)
{
    EventModuleWithDetails events(stores.events.get());
    ASSERT_TRUE(send(&events, "setColorForDetailView", QColor(230, 240, 255)));
    WCLKDetailsView *inspector = events.details->eventDetailsView();
    EXPECT_EQ(inspector->detailsView()->backgroundColor(), QColor(230, 240, 255));
    EXPECT_EQ(inspector->scrollView()->viewport()->palette().color(QPalette::Window), QColor(230, 240, 255));
}

TEST_F(BrowserAppearanceTest, APluginBrowserMadeLaterGetsWhatCameBefore)
{
    WABBrowserAppearance appearance;
    appearance.setColorForTableView(nullptr, QColor(10, 20, 30));
    appearance.setRowSizeForTableView(nullptr, QStringLiteral("0"));
    appearance.setColorForToday(nullptr, QColor(1, 2, 3));
    EventModule events(stores.events.get());
    appearance.applyTo(&events);
    auto *table = qobject_cast<WTKTableView *>(events.tableView());
    EXPECT_EQ(table->bgAlternateColor(), QColor(10, 20, 30));
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(events.monthCalendarView()->highlightedColor(), QColor(1, 2, 3));
    // Later values go straight to the browser.
    appearance.setRowSizeForTableView(&events, QStringLiteral("1"));
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 20);
}

// The shared pictures of the lists: every name a list cell uses gives a
// 16-point picture, the alarm that can no longer ring is greyed, and an
// unknown name gives none.
TEST(TaskImages, EveryListPictureIsDrawn)
{
    const char *names[] = {"alarmImage",     "alarmOffImage",     "hasNoteImage",     "HasNote.tiff",
                           "Alert.tiff",     "recurrenceFlag",    "recurDetachedFlag", "recurrenceSource",
                           "TaskNoType",     "InvitTaskFlag",     "TypePhoneCall",    "TypeSms",
                           "TypeMeeting",    "TypeDocParcel",     "TypeNoneStar"};
    QList<QImage> sheet;
    for (const char *name : names) {
        const QImage image = WABTaskImages::imageForName(QString::fromLatin1(name));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_LE(image.width(), 18) << name;
        sheet << image.scaled(32, 32);
    }
    EXPECT_TRUE(WABTaskImages::imageForName(QStringLiteral("NoSuchPicture")).isNull());
    EXPECT_EQ(&WABTaskImages::alarmImage(), &WABTaskImages::alarmImage()) << "made once";
    const QColor ringing = WABTaskImages::alarmImage().pixelColor(8, 8);
    const QColor silent = WABTaskImages::alarmOffImage().pixelColor(8, 8);
    EXPECT_GT(ringing.saturation(), 100);
    EXPECT_LT(silent.saturation(), 20);
    // The three recurrence marks tell their cases apart.
    const QImage occurrence = WABTaskImages::imageForName(QStringLiteral("recurrenceFlag"));
    EXPECT_NE(occurrence, WABTaskImages::imageForName(QStringLiteral("recurDetachedFlag")));
    EXPECT_NE(occurrence, WABTaskImages::imageForName(QStringLiteral("recurrenceSource")));
    EXPECT_EQ(WABTaskImages::imageForName(QStringLiteral("HasNote.tiff")), WABTaskImages::hasNoteImage());
    saveGalleryImage(QStringLiteral("task-list-pictures"), galleryRow(sheet));
}

// The event border view centres its first subview vertically, keeping its
// x, as it is resized.
TEST(EventBorderView, CentresItsFirstSubview)
{
    const struct
    {
        int own, sub, y;
    } cases[] = {{40, 20, 10}, {41, 20, 10}, {20, 20, 0}, {17, 20, -2}};
    for (const auto &c : cases)
        EXPECT_EQ(WABEventBorderView::centredY(c.own, c.sub), c.y) << c.own << " " << c.sub;
    WABEventBorderView view;
    view.resize(200, 40);
    auto *first = new QWidget(&view);
    first->setGeometry(12, 0, 50, 20);
    auto *second = new QWidget(&view);
    second->setGeometry(80, 3, 50, 10);
    view.show();
    view.centreFirstSubview();
    EXPECT_EQ(first->pos(), QPoint(12, 10));
    view.resize(200, 61);
    EXPECT_EQ(first->pos(), QPoint(12, 20));
    EXPECT_EQ(second->pos(), QPoint(80, 3)) << "only the first subview moves";
}
