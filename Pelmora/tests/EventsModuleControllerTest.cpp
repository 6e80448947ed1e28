// The events module as the main window gets it: the module controller, the
// sources outline and the events pane over the shared model, drawn.

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABContactSourcesOutlineView.h"
#include "WABEventController.h"
#include "WABEventCreation.h"
#include "WABEventDeletion.h"
#include "WABEventLocalController.h"
#include "WABEventLocalFilterController.h"
#include "WABEventLocalModel.h"
#include "WABEventModuleRegistration.h"
#include "WABEventPluginController.h"
#include "WABEventWindowController.h"
#include "WABSourceListDelegate.h"
#include "WABTaskPluginOutlineViewDelegate.h"

#include "WABEventCalendarDailyView.h"
#include "WABEventCalendarMonthlyView.h"
#include "WABEventDetailsViewController.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEventSmartGroup.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WBRKEvent.h"
#include "WBRKEventGroup.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WFKNode.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKTriangleButtonCell.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "CalendarModuleTestSupport.h"

using calendarmoduletest::pixelsNear;
using calendarmoduletest::settle;

// The whole module through its shared instances, as the program starts it.
TEST(EventsModuleController, StartsShowsTheLocalEventsInListAndMonth)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setDouble(230, WABEventController::calendarWidthKey);
    defaults.setBool(true, QStringLiteral("ShowItems"));
    defaults.setInteger(1, QStringLiteral("EventPeriodeIndex")); // month
    WABEventModule::registerClasses();
    ASSERT_TRUE(platform::ClassRegistry::isRegistered(QStringLiteral("WABEventController")));

    WABEventLocalModel *model = WABEventLocalModel::sharedInstance();
    WBRKEventManager *store = model->eventManager();
    ASSERT_NE(store, nullptr);
    const QDateTime today(QDate::currentDate(), QTime(10, 0));
    const auto add = [&](const QString &summary, int status, const QDateTime &start) {
        auto *event = store->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        store->managedObjectContext()->assignObjectToPersistentStore(event, store->primaryStore());
        event->setSummary(summary);
        event->setStatus(status);
        event->setDtstart(start);
        event->setDtend(start.addSecs(5400));
        return event;
    };
    WBRKEvent *lunch = add(QStringLiteral("Team lunch"), WBRKStatusConfirmed, today);
    WBRKEvent *dentist = add(QStringLiteral("Dentist"), WBRKStatusTentative, today.addSecs(3 * 3600));
    // A category of events and two attendees: one in the address book, one not.
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Outings"), QColor(30, 160, 60),
                                                           WABCategory::eventCategoryType);
    categories->save();
    lunch->setCategoryIds({work->uniqueId()});
    lunch->setPrimaryCategoryId(work->uniqueId());
    WCKPersonPtr grace = WCKPerson::personFromDictionary({{platform::kABFirstNameProperty, QStringLiteral("Grace")},
                                                          {platform::kABLastNameProperty, QStringLiteral("Hopper")}});
    ASSERT_TRUE(WCKAddressBook::sharedAddressBook()->addRecord(grace));
    const auto attend = [&](WBRKEvent *event, const QString &uid) {
        auto *attendee = store->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        store->managedObjectContext()->assignObjectToPersistentStore(attendee, store->primaryStore());
        attendee->setUniqueId(uid);
        attendee->setEvent(event);
    };
    attend(lunch, grace->uniqueId());
    attend(dentist, QStringLiteral("nobody-known"));
    add(QStringLiteral("Old meeting"), WBRKStatusCancelled, today.addDays(-400));
    model->saveDataSource();

    WABEventController *module = WABEventController::sharedInstance();
    QWidget *view = module->eventMainView();
    ASSERT_NE(view, nullptr);
    view->resize(1000, 600);
    module->setStartDelayScale(0.001);
    module->applicationIsStarting();
    settle();

    // One source, "Local Events", selected, not indented, with its count.
    WABEventPluginController *outline = WABEventPluginController::sharedInstance();
    ASSERT_EQ(outline->treeDelegate()->pluginsArray().size(), 1);
    EXPECT_EQ(outline->indentation(), 0);
    ASSERT_NE(outline->selectedNode(), nullptr);
    const QVariantMap node = outline->selectedNode()->nodeData().toMap();
    EXPECT_EQ(node.value(QStringLiteral("Number")).toString(), QStringLiteral("3"));
    EXPECT_EQ(node.value(QStringLiteral("Name")).toString(), QStringLiteral("Local Events"));
    WABEventLocalController *pane = WABEventLocalController::sharedInstance();
    EXPECT_EQ(module->activeSubController(), pane);
    EXPECT_EQ(module->mainTabView()->currentWidget(), pane->mainView());
    EXPECT_EQ(module->filterTabView()->currentWidget(), pane->filterView());

    // Stored width 230: the small calendar, the button offering the normal one.
    EXPECT_EQ(module->leftColumnWidth(), 230);
    EXPECT_EQ(outline->resizeButton()->property("calendarSize").toInt(), 1);
    module->switchCalendarControlSize();
    EXPECT_EQ(module->leftColumnWidth(), 248);

    view->show();
    settle();
    // The month shows this month's two events, not last year's.
    QStringList shown;
    for (WBRKEvent *event : pane->arrangedEvents())
        shown << event->summary();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Dentist", "Team lunch"}));

    // The store's smart filters are rows of the source list.
    QStringList rows;
    for (WBRKEventGroup *row : pane->localFilterController()->sourceRows())
        rows << row->name();
    EXPECT_TRUE(rows.contains(QStringLiteral("Modified in last 10 days"))) << rows.join(u',').toStdString();
    // The sections of the events shown: their category and their attendees.
    QStringList categoryRows;
    for (WBRKEventSmartGroup *row : pane->localFilterController()->sectionRows(WABTaskSourceRows::Categories))
        categoryRows << row->name();
    EXPECT_TRUE(categoryRows.contains(QStringLiteral("Outings"))) << categoryRows.join(u',').toStdString();
    QStringList contactRows;
    for (WBRKEventSmartGroup *row : pane->localFilterController()->sectionRows(WABTaskSourceRows::Contacts))
        contactRows << row->name();
    EXPECT_TRUE(contactRows.contains(QStringLiteral("Unknown person"))) << contactRows.join(u',').toStdString();
    EXPECT_TRUE(contactRows.filter(QStringLiteral("Grace")).size() == 1) << contactRows.join(u',').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("Outings"))) << rows.join(u',').toStdString();

    // The search narrows the list; the count line follows.
    pane->search(QStringLiteral("  team    lunch "));
    ASSERT_EQ(pane->arrangedEvents().size(), 1);
    EXPECT_EQ(pane->arrangedEvents().first()->summary(), QStringLiteral("Team lunch"));
    EXPECT_EQ(pane->lastResearch(), QStringLiteral("team lunch"));
    pane->search(QString());
    pane->applyStatusFilter(2);
    ASSERT_EQ(pane->arrangedEvents().size(), 1);
    EXPECT_EQ(pane->arrangedEvents().first()->summary(), QStringLiteral("Dentist"));
    pane->applyStatusFilter(0);
    EXPECT_EQ(pane->arrangedEvents().size(), 2);

    // The selected event shows in the details pane.
    EXPECT_EQ(pane->detailsController()->currentPage(), QStringLiteral("none"));
    pane->setSelectedObjects({QVariant::fromValue<QObject *>(pane->arrangedEvents().first())});
    settle();
    EXPECT_EQ(pane->detailsController()->currentPage(), QStringLiteral("details"));
    EXPECT_EQ(pane->detailsController()->owner(), pane->arrangedEvents().first());

    const QImage outlineImage = outline->pluginView()->grab().toImage();
    saveGalleryImage(QStringLiteral("events-sources-outline"), outlineImage);
    EXPECT_GT(pixelsNear(outlineImage, QColor(205, 60, 50), 90), 4); // the calendar leaf's band
    saveGalleryImage(QStringLiteral("events-source-list"), pane->filterView()->grab().toImage());
    const QImage moduleImage = view->grab().toImage();
    saveGalleryImage(QStringLiteral("events-module-list"), moduleImage);
    // The column's divider in the main window's style: a thin dark line that
    // leaves the foot of the window free.
    const int dividerX = int(std::lround(module->leftColumnWidth() * moduleImage.devicePixelRatio()));
    EXPECT_LT(qGray(moduleImage.pixel(dividerX, moduleImage.height() / 2)), 110);
    EXPECT_GT(qGray(moduleImage.pixel(dividerX, moduleImage.height() - 4)), 200);
    EXPECT_GT(qGray(moduleImage.pixel(dividerX + 2, moduleImage.height() / 2)), 200);

    pane->calendarButtonActivated();
    pane->displayMonthActivated();
    settle();
    const QImage month = pane->monthCalendarView()->grab().toImage();
    saveGalleryImage(QStringLiteral("events-month"), month);
    saveGalleryImage(QStringLiteral("events-module-month"), view->grab().toImage());
    EXPECT_FALSE(month.isNull());

    // The add button opens a new event's window in edition with the status
    // segment's status; nothing is stored before the window is saved.
    const QString counted = outline->selectedNode()->nodeData().toMap().value(QStringLiteral("Number")).toString();
    QVariantMap opened;
    pane->setNewEventWindowOpener([&opened](const QVariantMap &options) { opened = options; });
    pane->statusSegmentControl()->setSelectedSegment(3);
    pane->addEventButtonActivated(nullptr);
    EXPECT_TRUE(opened.value(kWABEventWindowControllerIsEditionMode).toBool());
    EXPECT_EQ(opened.value(kWABEventWindowControllerSetStatus).toInt(), int(WBRKStatusConfirmed));
    EXPECT_EQ(opened.value(kWABEventWindowControllerDocumentDelegate).value<QObject *>(), pane->documentDelegate());
    settle();
    EXPECT_EQ(outline->selectedNode()->nodeData().toMap().value(QStringLiteral("Number")).toString(), counted);
    pane->setNewEventWindowOpener({});

    // A click without a drag in the week view makes a quarter of an hour.
    pane->statusSegmentControl()->setSelectedSegment(0);
    pane->displayWeekActivated();
    settle();
    pane->createNewEvent(false, 2, 600, 2, 600, {}, {}, {});
    ASSERT_EQ(pane->selectedEvents().size(), 1);
    WBRKEvent *quarter = pane->selectedEvents().first();
    EXPECT_EQ(quarter->dtstart().toLocalTime().time(), QTime(10, 0));
    EXPECT_EQ(quarter->dtstart().secsTo(quarter->dtend()), 15 * 60);
    EXPECT_EQ(quarter->status().toInt(), int(WBRKStatusNone));
    saveGalleryImage(QStringLiteral("events-week"), pane->weekCalendarView()->grab().toImage());

    module->applicationIsTerminating();
    EXPECT_EQ(defaults.doubleForKey(WABEventController::calendarWidthKey), 248);
    view->hide();
    WABEventModule::unregisterClasses();
}

// Started while another module shows (its fetches held), the list leaves
// the count on the source's row for its first showing: releasing the
// fetches counts the store and tells the outline.
TEST(EventsModuleHeldStart, TheSourceRowIsCountedWhenTheListIsFirstShown)
{
    // The events model is a process-wide instance: a first start over a
    // fresh store is only seen where no earlier test made it (ctest runs
    // each suite in a process of its own).
    if (WABEventLocalModel::madeInstance())
        GTEST_SKIP() << "the events model was made by an earlier test in this process";
    WABEventModule::registerClasses();
    WABEventLocalModel *model = WABEventLocalModel::sharedInstance();
    WBRKEventManager *store = model->eventManager();
    ASSERT_NE(store, nullptr);
    for (const char *summary : {"Harbour visit", "Dry dock"}) {
        auto *event = store->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        store->managedObjectContext()->assignObjectToPersistentStore(event, store->primaryStore());
        event->setSummary(QLatin1String(summary));
        const QDateTime start(QDate::currentDate(), QTime(9, 0));
        event->setDtstart(start);
        event->setDtend(start.addSecs(3600));
    }
    model->saveDataSource();
    const auto number = [model] {
        return model->pluginEventNode()->nodeData().toMap().value(QStringLiteral("Number")).toString();
    };
    ASSERT_EQ(number(), QStringLiteral("2"));
    // What the start would correct if it counted.
    model->pluginEventNode()->mutableDataMap()->insert(QStringLiteral("Number"), QStringLiteral("stale"));
    int told = 0;
    QObject::connect(model, &WABEventLocalModel::pluginEventNodeChanged, model, [&told] { ++told; });

    WABEventController *module = WABEventController::sharedInstance();
    module->setStartDelayScale(0.001);
    WABEventLocalController *pane = WABEventLocalController::sharedInstance();
    pane->holdFetches();
    module->applicationIsStarting();
    settle();
    EXPECT_EQ(number(), QStringLiteral("stale"));
    EXPECT_EQ(told, 0);

    pane->releaseFetches();
    EXPECT_EQ(number(), QStringLiteral("2"));
    EXPECT_EQ(told, 1);
    // Released once: a second release counts nothing again.
    pane->releaseFetches();
    EXPECT_EQ(told, 1);
}

namespace {

// Stands for the peers' calendars: it notes the module-switch calls it gets.
class EventsModuleSwitchRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
    Q_INVOKABLE void willEscapeMainController() { calls << QStringLiteral("willEscape"); }
    Q_INVOKABLE void willBecomeMainController() { calls << QStringLiteral("willBecome"); }
    Q_INVOKABLE void didBecomeMainController() { calls << QStringLiteral("didBecome"); }
};

} // namespace

// The main window's module switch reaches the peers' calendars through the
// events module, in the order the window sends it.
TEST(EventsModuleSwitch, ThePeersCalendarsHearTheModuleSwitch)
{
    EventsModuleSwitchRecorder peers;
    platform::ClassRegistry::registerClass(QStringLiteral("WABHalvernController"), [&peers] { return &peers; });
    WABEventController module;
    module.willEscapeMainController();
    module.willBecomeMainController();
    module.didBecomeMainController();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABHalvernController"));
    EXPECT_EQ(peers.calls, (QStringList{QStringLiteral("willEscape"), QStringLiteral("willBecome"),
                                        QStringLiteral("didBecome")}));
}

namespace {

// Stands for a source started and stopped by name (the peers' calendars or
// a plug-in from outside): it writes the calls it gets in a shared log.
class EventsModuleStartRecorder : public QObject
{
    Q_OBJECT
public:
    EventsModuleStartRecorder(QString name, QStringList *log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    Q_INVOKABLE void applicationIsStarting() { *m_log << m_name + QStringLiteral(" starts"); }
    Q_INVOKABLE void applicationIsTerminating() { *m_log << m_name + QStringLiteral(" stops"); }

private:
    QString m_name;
    QStringList *m_log;
};

} // namespace

// The sources found by name start ten seconds after the module, the peers'
// calendars first and the three plug-ins from outside after them; at quit
// they stop in the module's own order.
TEST(EventsModuleSources, TheSourcesFoundByNameStartLateAndStopInOrder)
{
    const QStringList names{QStringLiteral("WABHalvernController"), QStringLiteral("WABBirthdaySubscribeController"),
                            QStringLiteral("WABEventSubscribeController"), QStringLiteral("WABTrashEventController"),
                            QStringLiteral("WABEventForContactController")};
    QObject *previousTab = platform::ClassRegistry::sharedInstance(names.last());
    QStringList log;
    std::vector<std::unique_ptr<EventsModuleStartRecorder>> recorders;
    for (const QString &name : names) {
        recorders.push_back(std::make_unique<EventsModuleStartRecorder>(name, &log));
        EventsModuleStartRecorder *recorder = recorders.back().get();
        platform::ClassRegistry::registerClass(name, [recorder] { return recorder; });
    }
    const auto restore = qScopeGuard([&] {
        for (const QString &name : names)
            platform::ClassRegistry::unregisterClass(name);
        if (previousTab)
            platform::ClassRegistry::registerClass(names.last(), [previousTab] { return previousTab; });
    });

    WABEventController module;
    // A tenth of the delays: the sources start a second after the services.
    module.setStartDelayScale(0.1);
    QElapsedTimer clock;
    clock.start();
    module.startServices();
    EXPECT_TRUE(log.isEmpty()) << log.join(u',').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.size() == 4; }, 10000)) << log.join(u',').toStdString();
    // Timers may fire a little early, never much.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(log, (QStringList{QStringLiteral("WABHalvernController starts"),
                                QStringLiteral("WABBirthdaySubscribeController starts"),
                                QStringLiteral("WABEventSubscribeController starts"),
                                QStringLiteral("WABTrashEventController starts")}));

    log.clear();
    module.applicationIsTerminating();
    EXPECT_EQ(log, (QStringList{QStringLiteral("WABEventForContactController stops"),
                                QStringLiteral("WABEventSubscribeController stops"),
                                QStringLiteral("WABBirthdaySubscribeController stops"),
                                QStringLiteral("WABTrashEventController stops"),
                                QStringLiteral("WABHalvernController stops")}));
}

namespace {

// A source of the outline beside the local events: its node (offline) and
// its controller, which notes the reconnections asked of it and has a menu.
class EventsOutlineFakeSource : public QObject
{
    Q_OBJECT
public:
    WFKNodePtr node = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), QStringLiteral("Old peer")},
                                                            {QStringLiteral("Status"), 1},
                                                            {QStringLiteral("Controller"),
                                                             QStringLiteral("EventsOutlineFakeSource")}});
    QMenu menu;
    int reconnections = 0;
    Q_INVOKABLE WFKNodePtr pluginEventNode() { return node; }
    Q_INVOKABLE void pluginEventNodeSelectionDidChange(const WFKNodePtr &) { ++reconnections; }
    Q_INVOKABLE QMenu *pluginMenu() { return &menu; }
};

} // namespace

// An offline source's row: its mark selects the row, then asks the source to
// connect again; its context menu is the source's; a loading source's row
// draws the progress arc where the offline mark was.
TEST(EventsModuleOutline, TheOfflineMarkSelectsThenReconnectsAndTheRowHasItsSourcesMenu)
{
    WABEventModule::registerClasses();
    EventsOutlineFakeSource source;
    for (const QString &name : {QStringLiteral("WABTrashEventController"), QStringLiteral("EventsOutlineFakeSource")})
        platform::ClassRegistry::registerClass(name, [&source] { return &source; });
    WABEventPluginController *outline = WABEventPluginController::sharedInstance();
    QWidget *box = outline->pluginView();
    box->resize(248, 200);
    box->show();
    outline->reloadPluginData();
    QTreeView *view = outline->outlineView();
    const QModelIndex local = view->model()->index(0, 0);
    const QModelIndex peer = view->model()->index(1, 0);
    ASSERT_TRUE(peer.isValid());
    view->setCurrentIndex(local);
    settle();
    const QRect row = view->visualRect(peer);

    // The mark on an unselected row selects it (the source hears of the
    // selection once); on the selected row it asks the source to connect
    // again, where a click on the row's text asks nothing.
    const QPoint mark = WABSourceListDelegate::actionRect(row).center();
    const QPoint text = row.center() - QPoint(row.width() / 4, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, mark);
    EXPECT_EQ(outline->selectedNode(), source.node);
    EXPECT_EQ(source.reconnections, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, text);
    EXPECT_EQ(source.reconnections, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, mark);
    EXPECT_EQ(source.reconnections, 2);
    EXPECT_EQ(outline->selectedNode(), source.node);

    EXPECT_EQ(outline->menuForRow(peer), &source.menu);
    EXPECT_EQ(outline->menuForRow(local), nullptr);
    EXPECT_EQ(outline->menuForRow(QModelIndex()), nullptr);

    // Drawn: the red offline mark, then, while it loads, the arc instead.
    const auto markPixel = [&] {
        const QImage image = view->viewport()->grab().toImage();
        return image.pixelColor(WABSourceListDelegate::actionRect(view->visualRect(peer)).center());
    };
    view->setCurrentIndex(local);
    settle();
    const QColor offline = markPixel();
    EXPECT_GT(offline.red(), 180);
    EXPECT_LT(offline.green(), 100);
    outline->startProgressAnimationForNode(source.node);
    EXPECT_TRUE(source.node->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());
    settle();
    EXPECT_GT(markPixel().green(), 150);
    outline->stopProgressAnimationForNode(source.node);
    EXPECT_FALSE(source.node->nodeData().toMap().value(QStringLiteral("ProgressIndicator")).toBool());

    box->hide();
    for (const QString &name : {QStringLiteral("WABTrashEventController"), QStringLiteral("EventsOutlineFakeSource")})
        platform::ClassRegistry::unregisterClass(name);
    outline->reloadPluginData();
    WABEventModule::unregisterClasses();
}

namespace {

// The sharing plug-in's node: a group holding one peer's calendar.
class EventsOutlinePeersGroup : public QObject
{
    Q_OBJECT
public:
    EventsOutlinePeersGroup()
    {
        group->appendChild(WFKNode::treeNodeWithData(QVariantMap{
            {QStringLiteral("Name"), QStringLiteral("Ada's Events")},
            {QStringLiteral("Controller"), QStringLiteral("WABHalvernController")}}));
    }
    WFKNodePtr group = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("Name"), QStringLiteral("Shared Events")},
                                                             {QStringLiteral("Controller"),
                                                              QStringLiteral("WABHalvernController")}});
    Q_INVOKABLE WFKNodePtr pluginEventNode() { return group; }
};

// Pixels of the triangle's square that are not what the toolkit's
// triangle cell of that theme and state draws on the row's background.
int pixelsUnlikeTheCell(const WABContactSourcesOutlineView &outline, const QModelIndex &index, qint64 theme, bool open)
{
    const QImage shown = outline.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRectF frame = outline.disclosureTriangleRectAt(index);
    const QRect square = frame.toAlignedRect();
    QImage expected(shown.size(), QImage::Format_ARGB32);
    expected.fill(shown.pixelColor(square.left() - 3, square.center().y()));
    {
        WTKTriangleButtonCell cell;
        cell.setAllowsMixedState(true);
        cell.setTheme(theme);
        cell.setState(open ? WTKOnState : WTKOffState);
        QPainter painter(&expected);
        cell.drawInterior(painter, frame);
    }
    int differing = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
            const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24;
        }
    return differing;
}

} // namespace

// The peers' group opens and closes under the toolkit's triangle, in its
// plain theme, the one the row shows whether open or closed; a click on
// the triangle opens the group.
TEST(EventsModuleOutline, ThePeersGroupOpensWithTheToolkitsPlainTriangle)
{
    WABEventModule::registerClasses();
    EventsOutlinePeersGroup peers;
    platform::ClassRegistry::registerClass(QStringLiteral("WABHalvernController"), [&peers] { return &peers; });
    WABEventPluginController *sources = WABEventPluginController::sharedInstance();
    QWidget *box = sources->pluginView();
    box->resize(248, 200);
    box->show();
    sources->reloadPluginData();
    auto *outline = qobject_cast<WABContactSourcesOutlineView *>(sources->outlineView());
    ASSERT_NE(outline, nullptr) << "the outline draws its triangles with the toolkit's cells";
    EXPECT_EQ(outline->outlineCell()->triangleState()->theme(), 0);
    EXPECT_EQ(outline->trackingOutlineCell()->triangleState()->theme(), 0);
    EXPECT_EQ(sources->indentation(), 16);
    const QModelIndex group = sources->treeDelegate()->indexForNode(peers.group.get());
    ASSERT_TRUE(group.isValid());

    outline->collapse(group);
    settle();
    EXPECT_EQ(pixelsUnlikeTheCell(*outline, group, 0, false), 0);
    EXPECT_GT(pixelsUnlikeTheCell(*outline, group, 0, true), 4) << "open and closed differ";
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                      outline->disclosureTriangleRectAt(group).center().toPoint());
    settle();
    EXPECT_TRUE(outline->isExpanded(group));
    EXPECT_EQ(pixelsUnlikeTheCell(*outline, group, 0, true), 0);
    saveGalleryImage(QStringLiteral("events-sources-peers"), box->grab().toImage());

    box->hide();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABHalvernController"));
    sources->reloadPluginData();
    WABEventModule::unregisterClasses();
}

namespace {

// Stands for a source of the events module that fills the tabs (a
// subscription from outside, or the peers' calendars below): it notes the
// commands it gets. It keeps no last search and takes no search.
class EventsShownSource : public QObject
{
    Q_OBJECT
public:
    QStringList heard;
    QWidget *filter = new QWidget; // the module's tab views take them
    QWidget *main = new QWidget;
    Q_INVOKABLE QWidget *filterView() { return filter; }
    Q_INVOKABLE QWidget *mainView() { return main; }
    Q_INVOKABLE QString searchTextFieldPlaceHolderString() const { return QStringLiteral("Subscriptions"); }
    Q_INVOKABLE bool isSearchable() const { return false; }
    Q_INVOKABLE void searchActivated(QObject *) { heard << QStringLiteral("searchActivated"); }
    Q_INVOKABLE void exportAll(QObject *) { heard << QStringLiteral("exportAll"); }
    Q_INVOKABLE void export_(QObject *) { heard << QStringLiteral("export"); }
};

// The peers' calendars: searchable, with a last search.
class EventsShownPeers : public EventsShownSource
{
    Q_OBJECT
public:
    Q_INVOKABLE QString searchTextFieldPlaceHolderString() const { return QStringLiteral("Search peers"); }
    Q_INVOKABLE bool isSearchable() const { return true; }
    Q_INVOKABLE QString lastResearch() const { return QStringLiteral("ann"); }
};

// The shell's search field, found by the shell's class name.
class EventsShownShell : public QObject
{
    Q_OBJECT
public:
    QLineEdit field;
    Q_INVOKABLE QLineEdit *searchTextField() { return &field; }
};

} // namespace

// The events pane's occurrence question remembers its ticked answer in the
// pane's "do not ask" pair, as the task pane does.
TEST(EventsModuleController, TheOccurrenceAnswerIsThePanesDoNotAskPair)
{
    WABEventModule::registerClasses();
    WABEventLocalController *pane = WABEventLocalController::sharedInstance();
    const bool doNotAsk = pane->doNotAskWhenDeletingOccurence();
    const int value = pane->doNotAskWhenDeletingOccurenceAlertValue();
    const auto restore = qScopeGuard([&] {
        pane->setDoNotAskWhenDeletingOccurence(doNotAsk);
        pane->setDoNotAskWhenDeletingOccurenceAlertValue(value);
    });
    pane->setDoNotAskWhenDeletingOccurenceAlertValue(WABEventDeletion::CancelOccurrence);
    pane->setDoNotAskWhenDeletingOccurence(false);
    EXPECT_FALSE(pane->deletion().remembersOccurrenceAnswer());
    pane->setDoNotAskWhenDeletingOccurence(true);
    EXPECT_TRUE(pane->deletion().remembersOccurrenceAnswer());
}

// The source shown in the tabs takes the search and the exports, not the
// local events pane, and gives the shell's search field its placeholder,
// its state and its last search when it keeps one.
TEST(EventsModuleShown, TheShownSourceTakesTheSearchFieldAndTheExports)
{
    const platform::ClassRegistry::Registrations saved = platform::ClassRegistry::registrations();
    WABEventModule::registerClasses();
    EventsShownShell shell;
    platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [&shell] { return &shell; });
    WABEventController *module = WABEventController::sharedInstance();
    module->eventMainView();
    WABEventLocalController *pane = WABEventLocalController::sharedInstance();
    const auto restore = qScopeGuard([&] {
        module->displayWithController(pane);
        platform::ClassRegistry::setRegistrations(saved);
    });
    EventsShownPeers peers;
    EventsShownSource subscriptions;

    struct Case
    {
        EventsShownSource *source;
        QString placeholder;
        bool enabled;
        QString text;
    };
    const Case cases[] = {
        {&peers, QStringLiteral("Search peers"), true, QStringLiteral("ann")},
        // No last search of its own: the field keeps what it shows.
        {&subscriptions, QStringLiteral("Subscriptions"), false, QStringLiteral("typed before")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.placeholder.toStdString());
        shell.field.setText(QStringLiteral("typed before"));
        module->displayWithController(c.source);
        EXPECT_EQ(module->filterTabView()->currentWidget(), c.source->filter);
        EXPECT_EQ(module->mainTabView()->currentWidget(), c.source->main);
        EXPECT_EQ(shell.field.placeholderText(), c.placeholder);
        EXPECT_EQ(shell.field.isEnabled(), c.enabled);
        EXPECT_EQ(shell.field.text(), c.text);
        EXPECT_FALSE(module->horizSplitView()->isLocked());

        QObject menu;
        module->searchActivated(&menu);
        module->export_(&menu);
        module->exportAll(&menu);
        EXPECT_EQ(c.source->heard, (QStringList{QStringLiteral("searchActivated"), QStringLiteral("export"),
                                                 QStringLiteral("exportAll")}));
    }
    // Shown again, each source finds its own tab, not a second one.
    const int tabs = module->mainTabView()->count();
    module->displayWithController(&peers);
    EXPECT_EQ(module->mainTabView()->count(), tabs);
    EXPECT_EQ(module->mainTabView()->currentWidget(), peers.main);
    EXPECT_EQ(shell.field.placeholderText(), QStringLiteral("Search peers"));
}

#include "EventsModuleControllerTest.moc"
