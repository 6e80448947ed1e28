// The events list's label and project menus, drops on the list (contacts,
// communications, messages, calendar files) and the quick look's hour grid.

#include "EventsModulePaneFixture.h"
#include "ProjectMenuStore.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABEventListDrop.h"
#include "WABEventListMenus.h"
#include "WABEventLocalFilterController.h"
#include "WABEventLocalQuickController.h"
#include "WABEventWindowController.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"
#include "WABRecordMenus.h"
#include "WBRKEventSmartGroup.h"
#include "WCLKCalendarDrag.h"
#include "WCLKEventCalendarDailyView.h"
#include "WCMKLinkDrop.h"
#include "WCMKRecordManager.h"
#include "WABEventCalendarDailyView.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKPopUpButton.h"
#include "WTKTableView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/testmain/FileDrop.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

namespace {

using WABEventListDrop::Operation;
using WABEventListDrop::Position;

// Stands for the invitation receiver: records the files it is given.
class FakeCalendarController : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool checkCalendarWithFilenames(const QStringList &paths)
    {
        given << paths;
        return true;
    }
    QList<QStringList> given;
};

// Stands for the subscription store plug-in.
class DroppingSubscription : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
public:
    QString name;
};

class FakeSubscribeModel : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *subscribeObjectForUniqueId(const QString &id)
    {
        asked << id;
        return id == QLatin1String("holidays.ics") ? &holidays : nullptr;
    }
    DroppingSubscription holidays;
    QStringList asked;
};

std::unique_ptr<QMimeData> listUnder(const char *type, const QStringList &values)
{
    WCLKCalendarDrag::registerTypes();
    WCMKLinkDrop::registerTypes();
    auto data = std::make_unique<QMimeData>();
    data->setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(type)),
                  QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
    return data;
}

std::unique_ptr<QMimeData> files(const QStringList &paths)
{
    return fileDrop(paths);
}

std::unique_ptr<QMimeData> message(const QByteArray &messageId)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("message/rfc822"), "From: Ann <ann@example.org>\r\nSubject: Lunch\r\nMessage-ID: <"
                                                        + messageId + ">\r\n\r\nHello\r\n");
    return data;
}

class EventsModuleListMenusDrops : public EventsModulePane
{
protected:
    void SetUp() override
    {
        EventsModulePane::SetUp();
        listEveryEvent();
    }
    void selectEvents(const QList<WBRKEvent *> &events)
    {
        pane->fetch();
        QVariantList selected;
        for (WBRKEvent *event : events)
            selected << QVariant::fromValue<QObject *>(event);
        pane->setSelectedObjects(selected);
    }
    QAction *labelItem(const QString &categoryId) const
    {
        for (QAction *item : pane->categoryEventMenu()->actions())
            if (item->data().toString() == categoryId)
                return item;
        return nullptr;
    }
    void TearDown() override
    {
        if (pane && pane->statusSegmentControl())
            pane->statusSegmentControl()->setSelectedSegment(0);
        EventsModulePane::TearDown();
    }
};

// The label menu offers the event categories only, ticks those of the one
// selected event (its source's for an occurrence), refuses a subscribed
// event, and a choice labels the selection (an occurrence's source).
TEST_F(EventsModuleListMenusDrops, TheLabelMenuTicksAndLabelsTheSelectedEvents)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *work = categories->createCategoryWithName(QStringLiteral("Work"), QColor(Qt::blue),
                                                           WABCategory::eventCategoryType);
    WABCategory *errands = categories->createCategoryWithName(QStringLiteral("Errands only"), QColor(Qt::green),
                                                              WABCategory::taskCategoryType);
    categories->save();
    WBRKEvent *meeting = add(QStringLiteral("Meeting"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    meeting->setCategoryIds({work->uniqueId()});
    meeting->setPrimaryCategoryId(work->uniqueId());
    WBRKEvent *series = addSeries(QStringLiteral("Standup"));
    WBRKEvent *subscribed = add(QStringLiteral("Holiday"), QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    subscribe(subscribed);
    ASSERT_TRUE(store()->saveToArchive());

    ASSERT_NE(pane->actionsMenu(), nullptr);
    ASSERT_NE(pane->categoryEventMenu(), nullptr);
    EXPECT_EQ(pane->categoryEventMenu()->menuAction()->objectName(), QStringLiteral("categoryEventMenu"));

    selectEvents({meeting});
    pane->categoryMenuNeedsUpdate();
    ASSERT_NE(labelItem(work->uniqueId()), nullptr);
    EXPECT_EQ(labelItem(errands->uniqueId()), nullptr) << "task categories are not offered";
    EXPECT_TRUE(labelItem(work->uniqueId())->isChecked());
    EXPECT_TRUE(labelItem(work->uniqueId())->isEnabled());
    const QList<QAction *> items = pane->categoryEventMenu()->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.at(items.size() - 2)->text(), QStringLiteral("Edit Categories..."));
    EXPECT_EQ(items.last()->text(), QStringLiteral("Show/Hide Category Inspector"));

    selectEvents({subscribed});
    pane->categoryMenuNeedsUpdate();
    EXPECT_FALSE(labelItem(work->uniqueId())->isEnabled()) << "a subscribed event is read-only";

    WBRKEvent *lunch = add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    selectEvents({lunch});
    pane->categoryMenuNeedsUpdate();
    ASSERT_TRUE(labelItem(work->uniqueId())->isEnabled());
    EXPECT_FALSE(labelItem(work->uniqueId())->isChecked());
    labelItem(work->uniqueId())->trigger();
    EXPECT_EQ(lunch->primaryCategoryId(), work->uniqueId());
    EXPECT_TRUE(lunch->categoryIds().contains(work->uniqueId()));
    EXPECT_FALSE(store()->managedObjectContext()->hasChanges()) << "saved";

    // An occurrence stands for its source; a subscribed event is left alone.
    WBRKEvent *occurrence = occurrenceOn(series, 3);
    ASSERT_NE(occurrence, nullptr);
    EXPECT_EQ(WABEventListMenus::markWithCategory({occurrence, subscribed}, work->uniqueId()),
              QList<WBRKEvent *>{series});
    EXPECT_EQ(series->primaryCategoryId(), work->uniqueId());
    EXPECT_NE(subscribed->primaryCategoryId(), work->uniqueId());

    // A detached occurrence keeps its categories on its source too: the
    // label chosen for it is the whole series' label.
    WABCategory *travel = categories->createCategoryWithName(QStringLiteral("Travel"), QColor(Qt::red),
                                                             WABCategory::eventCategoryType);
    categories->save();
    WBRKEvent *detached = store()->detachFromSource(occurrenceOn(series, 4));
    ASSERT_NE(detached, nullptr);
    ASSERT_TRUE(detached->isIcsDetached());
    EXPECT_EQ(WABEventListMenus::markWithCategory({detached}, travel->uniqueId()), QList<WBRKEvent *>{detached});
    EXPECT_EQ(detached->primaryCategoryId(), travel->uniqueId());
    EXPECT_EQ(series->primaryCategoryId(), travel->uniqueId());
    ASSERT_NE(occurrenceOn(series, 3), nullptr);
    EXPECT_EQ(occurrenceOn(series, 3)->primaryCategoryId(), travel->uniqueId());
}

// One selected event, several, none: the table of the label rules.
TEST(EventsModuleListMenuRules, LabelAndProjectItemStates)
{
    using WABEventListMenus::Selected;
    const Selected plain{false, false, {QStringLiteral("work")}};
    const Selected edited{false, true, {QStringLiteral("work")}};
    const Selected subscribed{true, false, {}};
    struct Case
    {
        const char *name;
        QList<Selected> selection;
        bool enabled;
        bool checked;
        bool projects;
    };
    const Case cases[] = {
        {"nothing selected", {}, false, false, false},
        {"one labelled event", {plain}, true, true, true},
        {"one event quick edited", {edited}, false, true, true},
        {"one subscribed event", {subscribed}, false, false, false},
        {"several: never ticked", {plain, plain}, true, false, true},
        {"several, one quick edited", {edited, plain}, false, false, true},
        {"several, the last subscribed", {plain, subscribed}, false, false, false},
        {"several, the first subscribed", {subscribed, plain}, true, false, false},
    };
    for (const Case &c : cases) {
        const WABEventListMenus::ItemState state = WABEventListMenus::labelItem(c.selection, QStringLiteral("work"));
        EXPECT_EQ(state.enabled, c.enabled) << c.name;
        EXPECT_EQ(state.checked, c.checked) << c.name;
        EXPECT_EQ(WABEventListMenus::projectItemsEnabled(c.selection), c.projects) << c.name;
    }
}

// The project menu offers active projects only (not archived, not in the
// trash; the tasks list keeps its rule), in progress only with Option; a
// chosen step files the selected events, a generated occurrence as its
// source.
TEST_F(EventsModuleListMenusDrops, TheProjectMenuOffersActiveProjectsAndFilesTheSelection)
{
    ProjectMenuStore projects;
    ASSERT_TRUE(projects.isOpen());
    WABProjectManagedObjectContext *context = projects.context();
    const auto project = [&](const QString &summary, int box, int status) {
        return projects.project(summary, box, status);
    };
    WABProject *garden = project(QStringLiteral("garden"), 0, 8);
    WABProjectStep *dig = projects.step(garden, QStringLiteral("Dig"));
    WABProject *attic = project(QStringLiteral("Attic"), 0, 1);
    WABProject *archived = project(QStringLiteral("Archived"), 1, 8);
    WABProject *trashed = project(QStringLiteral("Trashed"), -1, 8);
    ASSERT_TRUE(projects.manager()->saveToArchive());

    using WABRecordMenus::Boxes;
    const QList<WABProject *> all{garden, attic, archived, trashed};
    EXPECT_EQ(WABRecordMenus::projectsForMenu(all, false, Boxes::ActiveOnly), (QList<WABProject *>{attic, garden}));
    EXPECT_EQ(WABRecordMenus::projectsForMenu(all, true, Boxes::ActiveOnly), QList<WABProject *>{garden});
    EXPECT_EQ(WABRecordMenus::projectsForMenu(all, false, Boxes::NotArchived),
              (QList<WABProject *>{attic, garden, trashed}));
    for (bool option : {false, true})
        EXPECT_EQ(WABRecordMenus::projectsForMenu(all, option, Boxes::All),
                  (QList<WABProject *>{archived, attic, garden, trashed}))
            << option;

    WBRKEvent *series = addSeries(QStringLiteral("Watering"));
    ASSERT_TRUE(store()->saveToArchive());
    selectEvents({});
    pane->projectMenuNeedsUpdate();
    QStringList titles;
    for (QAction *item : pane->projectMenu()->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Attic"), QStringLiteral("garden")}));
    QAction *gardenItem = pane->projectMenu()->actions().last();
    ASSERT_NE(gardenItem->menu(), nullptr);
    QAction *digItem = gardenItem->menu()->actions().last();
    EXPECT_FALSE(digItem->isEnabled()) << "nothing selected";

    WBRKEvent *planting = add(QStringLiteral("Planting"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    selectEvents({planting});
    pane->projectMenuNeedsUpdate();
    digItem = pane->projectMenu()->actions().last()->menu()->actions().last();
    ASSERT_TRUE(digItem->isEnabled());
    digItem->trigger();
    QList<platform::ManagedObject *> held = dig->resourcesForKey(QStringLiteral("events"));
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first()->valueForKey(QStringLiteral("uniqueId")), QVariant(planting->uniqueId()));
    EXPECT_FALSE(context->hasChanges()) << "saved";

    // A generated occurrence is filed as its source.
    ASSERT_TRUE(WABEventListMenus::addToProject({occurrenceOn(series, 3)}, dig, nullptr));
    QStringList filed;
    for (platform::ManagedObject *resource : dig->resourcesForKey(QStringLiteral("events")))
        filed << resource->valueForKey(QStringLiteral("uniqueId")).toString();
    filed.sort();
    EXPECT_EQ(filed, (QStringList{planting->uniqueId(), series->uniqueId()}));
    EXPECT_FALSE(context->hasChanges()) << "saved";
}

// What a drag over the list may do, first match wins.
TEST(EventsModuleListDropRules, WhatADragOverTheListMayDo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString eml = folder.filePath(QStringLiteral("lunch.eml"));
    QFile file(eml);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Message-ID: <lunch@example.org>\r\nFrom: ann@example.org\r\n\r\nHi\r\n");
    file.close();

    const auto withEvents = [] {
        auto data = listUnder(WCLKCalendarDrag::kPeopleUidsType, {QStringLiteral("p1")});
        data->setData(platform::mimeTypeForPasteboardType(QStringLiteral("WABUIDEvent")), "WABEventLocalController");
        return data;
    };
    const auto peerEvents = [] {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("WABRDVUIDEvent"), "uid-1");
        return data;
    };
    const auto contactsWithFile = [] {
        auto data = listUnder(WCLKCalendarDrag::kPeopleUidsType, {QStringLiteral("p1")});
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/card.vcf"))});
        return data;
    };
    const auto contactsWithCalendar = [] {
        auto data = listUnder(WCLKCalendarDrag::kPeopleUidsType, {QStringLiteral("p1")});
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/invite.ics"))});
        return data;
    };
    const auto contactListIds = [] {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("application/x-ABPeopleUIDsPboardType"),
                      "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>p1</string></array></plist>");
        return data;
    };
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<QMimeData>()> data;
        Position position;
        Operation expected;
    };
    const Case cases[] = {
        {"our own rows, even with contacts", withEvents, Position::BetweenRows, Operation::None},
        {"a peer's events", peerEvents, Position::OnRow, Operation::None},
        {"tasks", [] { return listUnder(WCLKCalendarDrag::kUidTaskType, {QStringLiteral("t")}); },
         Position::BetweenRows, Operation::None},
        {"communications", [] { return listUnder(WCLKCalendarDrag::kUriComType, {QStringLiteral("x-coredata://a/Call/p1")}); },
         Position::OnRow, Operation::CopyOnList},
        {"a message file", [&] { return files({eml}); }, Position::OnRow, Operation::CopyOnList},
        {"message data", [] { return message("m1@example.org"); }, Position::OnRow, Operation::CopyOnList},
        {"an iCalendar file between rows", [] { return files({QStringLiteral("/tmp/a.ics")}); },
         Position::BetweenRows, Operation::Copy},
        {"a vCalendar file, any case", [] { return files({QStringLiteral("/tmp/a.VCS")}); }, Position::BetweenRows,
         Operation::Copy},
        {"an iCalendar file onto a row", [] { return files({QStringLiteral("/tmp/a.ics")}); }, Position::OnRow,
         Operation::None},
        {"another file", [] { return files({QStringLiteral("/tmp/a.txt")}); }, Position::BetweenRows, Operation::None},
        {"contacts", [] { return listUnder(WCLKCalendarDrag::kPeopleUidsType, {QStringLiteral("p1")}); },
         Position::OnRow, Operation::CopyOnList},
        {"contacts with their card files", contactsWithFile, Position::BetweenRows, Operation::CopyOnList},
        {"contacts with an iCalendar file onto a row", contactsWithCalendar, Position::OnRow, Operation::CopyOnList},
        {"contacts with an iCalendar file between rows", contactsWithCalendar, Position::BetweenRows, Operation::Copy},
        {"the contacts list's ids", contactListIds, Position::OnRow, Operation::CopyOnList},
        {"text", [] { auto d = std::make_unique<QMimeData>(); d->setText(QStringLiteral("x")); return d; },
         Position::OnRow, Operation::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABEventListDrop::validate(c.data().get(), c.position), c.expected) << c.name;
    const auto dropped = WCMKLinkDrop::mailMessages(files({eml}).get());
    ASSERT_TRUE(dropped);
    ASSERT_EQ(dropped->size(), 1);
    EXPECT_EQ(dropped->first().persistentId, QStringLiteral("lunch@example.org")) << "known by its Message-ID";
    EXPECT_EQ(dropped->first().sender, QStringLiteral("ann@example.org"));
}

// Contacts dropped on the list open a new, changed event window with the
// pane's store and delegate and the status of the status segment.
TEST_F(EventsModuleListMenusDrops, ContactsDroppedOpenANewEventWindow)
{
    QList<QVariantMap> opened;
    pane->setNewEventWindowOpener([&](const QVariantMap &options) { opened << options; });
    pane->statusSegmentControl()->setSelectedSegment(3);
    auto data = listUnder(WCLKCalendarDrag::kPeopleUidsType, {QStringLiteral("nobody-known")});
    ASSERT_TRUE(pane->acceptListDrop(data.get(), Position::OnRow));
    ASSERT_EQ(opened.size(), 1);
    const QVariantMap &options = opened.first();
    EXPECT_TRUE(options.value(kWABEventWindowControllerIsEditionMode).toBool());
    EXPECT_TRUE(options.value(kWABEventWindowControllerWindowIsDirty).toBool());
    EXPECT_EQ(options.value(kWABEventWindowControllerEventManager).value<QObject *>(), store());
    EXPECT_EQ(options.value(kWABEventWindowControllerDocumentDelegate).value<QObject *>(), pane->documentDelegate());
    EXPECT_EQ(options.value(kWABEventWindowControllerSetStatus).toInt(), 10030);
    EXPECT_TRUE(options.value(kWABEventWindowControllerSetAttendees).toList().isEmpty()) << "unknown ids are skipped";
    EXPECT_FALSE(options.contains(kWABEventWindowControllerLinkedObjects));
    EXPECT_FALSE(options.contains(kWABEventWindowControllerSetProjectsSteps));

    pane->statusSegmentControl()->setSelectedSegment(0);
    ASSERT_TRUE(pane->acceptListDrop(data.get(), Position::BetweenRows));
    EXPECT_FALSE(opened.last().contains(kWABEventWindowControllerSetStatus)) << "segment 0 keeps the template's";

    // Our own rows and events of the calendars are refused.
    auto ours = listUnder(WCLKCalendarDrag::kUriEventType, {QStringLiteral("x-coredata://a/Event/p1")});
    EXPECT_FALSE(pane->acceptListDrop(ours.get(), Position::OnRow));
    EXPECT_EQ(opened.size(), 2);
}

// A calendar file dropped between rows goes to the import, once; onto a
// row it is refused. A message the communication center does not hold
// still opens the window, after one sheet.
TEST_F(EventsModuleListMenusDrops, CalendarFilesAreImportedAndUnknownMessagesReported)
{
    FakeCalendarController receiver;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCalendarController"), [&] { return &receiver; });
    auto ics = files({QStringLiteral("/tmp/a.ics"), QStringLiteral("/tmp/b.txt")});
    EXPECT_FALSE(pane->acceptListDrop(ics.get(), Position::OnRow));
    EXPECT_TRUE(receiver.given.isEmpty());
    EXPECT_TRUE(pane->acceptListDrop(ics.get(), Position::BetweenRows));
    EXPECT_EQ(receiver.given, QList<QStringList>{QStringList{QStringLiteral("/tmp/a.ics")}});
    // The calendars hand the calendar files dropped on them to the pane,
    // which gives them to the receiver the same way: the month view and the
    // hour grid and all-day strip (their two delegate interfaces).
    receiver.given.clear();
    const QStringList dropped{QStringLiteral("/tmp/c.ics"), QStringLiteral("/tmp/d.vcs")};
    static_cast<WCLKMonthViewDelegate *>(pane.get())->shouldImportIcsFiles(dropped);
    static_cast<WCLKCalendarViewDelegate *>(pane.get())->shouldImportIcsFiles(dropped);
    EXPECT_EQ(receiver.given, (QList<QStringList>{dropped, dropped}));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABCalendarController"));

    QTemporaryDir comFolder;
    ASSERT_TRUE(comFolder.isValid());
    WCMKRecordManager::setSharedInstance(std::make_unique<WCMKRecordManager>(comFolder.filePath("Communications")));
    QList<QVariantMap> opened;
    pane->setNewEventWindowOpener([&](const QVariantMap &options) { opened << options; });
    alerts.clear();
    EXPECT_TRUE(pane->acceptListDrop(message("unknown@example.org").get(), Position::OnRow));
    settle();
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Some messages can't be linked!")});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().value(kWABEventWindowControllerLinkedObjects).toList().isEmpty());
    WCMKRecordManager::setSharedInstance(nullptr);
}

// The quick look's day view opens with the middle of its hour grid in the
// middle of what it shows.
TEST(EventsModuleQuickLookGrid, TheOffsetCentresTheGrid)
{
    struct Case
    {
        int grid;
        int viewport;
        int offset;
    };
    for (const Case &c : {Case{1440, 400, 520}, Case{1440, 1440, 0}, Case{1440, 2000, 0}, Case{1440, 401, 519}})
        EXPECT_EQ(WCLKEventCalendarDailyView::centredGridOffset(c.grid, c.viewport), c.offset)
            << c.grid << " in " << c.viewport;
}

TEST_F(EventsModuleListMenusDrops, TheQuickLookOpensWithItsHourGridCentred)
{
    add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    add(QStringLiteral("Review"), QDateTime(QDate(2026, 3, 2), QTime(15, 30)), 90);
    ASSERT_TRUE(store()->saveToArchive());
    QWidget host;
    host.resize(600, 400);
    host.show();
    WABEventLocalQuickController *quick = pane->showQuickLook(&host, QPoint(100, 100), QDate(2026, 3, 2));
    ASSERT_NE(quick, nullptr);
    settle();
    WABEventCalendarDailyView *day = quick->quickDayCalendarView();
    ASSERT_NE(day, nullptr);
    const QScrollArea *scroll = day->scrollView();
    const int viewport = scroll->viewport()->height();
    ASSERT_GT(viewport, 0);
    ASSERT_LT(viewport, 1440);
    const int centre = scroll->verticalScrollBar()->value() + viewport / 2;
    EXPECT_NEAR(centre, 720, 2) << "noon in the middle";
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-quick-look-centred"), day->grab().toImage()));
    quick->closeActivated();
    settle();
}

// The list's actions menu, opened on a labelled event, for the eye.
TEST_F(EventsModuleListMenusDrops, RendersTheLabelMenu)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    WABCategory *home = categories->createCategoryWithName(QStringLiteral("Home"), QColor(Qt::red),
                                                           WABCategory::eventCategoryType);
    categories->save();
    WBRKEvent *event = add(QStringLiteral("Dentist"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    event->setCategoryIds({home->uniqueId()});
    event->setPrimaryCategoryId(home->uniqueId());
    ASSERT_TRUE(store()->saveToArchive());
    selectEvents({event});
    QMenu *menu = pane->categoryEventMenu();
    pane->categoryMenuNeedsUpdate();
    menu->popup(QPoint(0, 0));
    settle();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-list-label-menu"), menu->grab().toImage()));
    menu->hide();
    QMenu *actions = pane->actionsMenu();
    Q_EMIT actions->aboutToShow();
    actions->popup(QPoint(0, 0));
    settle();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-list-actions-menu"), actions->grab().toImage()));
    actions->hide();
}

// Subscription rows are named by the subscription store plug-in, asked by
// class name with the address's last component; without it they have no
// name.
TEST_F(EventsModuleListMenusDrops, SubscriptionRowsAreNamedByTheSubscriptionPlugIn)
{
    auto &userDefaults = platform::UserDefaults::standardUserDefaults();
    userDefaults.setBool(true, WABEventLocalFilterController::showSubscribeKey);
    WBRKEvent *holiday = add(QStringLiteral("Holiday"), QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    subscribe(holiday);
    auto *info = qobject_cast<WBRKSubscribeInfo *>(holiday->subscribeInfo());
    ASSERT_NE(info, nullptr);
    const QString url = QStringLiteral("https://example.org/calendars/holidays.ics");
    info->setUrl(url);
    ASSERT_TRUE(store()->saveToArchive());

    const auto rowName = [&]() -> std::optional<QString> {
        pane->fetch();
        pane->localFilterController()->scheduleRefresh();
        settle();
        const auto rows = pane->localFilterController()->sectionRows(WABTaskSourceRows::Subscriptions);
        if (!rows.contains(url))
            return std::nullopt;
        return rows.value(url)->name();
    };
    EXPECT_EQ(rowName(), std::optional<QString>(QString())) << "no plug-in: a row without a name";

    FakeSubscribeModel subscriptions;
    subscriptions.holidays.name = QStringLiteral("Public holidays");
    platform::ClassRegistry::registerClass(QStringLiteral("WABSubscribeModel"), [&] { return &subscriptions; });
    EXPECT_EQ(rowName(), std::optional<QString>(QStringLiteral("Public holidays")));
    EXPECT_TRUE(subscriptions.asked.contains(QStringLiteral("holidays.ics")));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABSubscribeModel"));
    userDefaults.removeObjectForKey(WABEventLocalFilterController::showSubscribeKey);
}

} // namespace

#include "EventsModuleListMenusDropsTest.moc"

// Typing into the list sorted by title finds an event by the title its cell
// shows (its leading spaces too), searching up from a selected row that
// orders after it.
TEST_F(EventsModuleListMenusDrops, TypeSelectReadsTheTitlesTheCellsShow)
{
    const QDateTime start(QDate(2026, 3, 4), QTime(9, 0));
    WBRKEvent *board = add(QStringLiteral("  Board meeting"), start);
    add(QStringLiteral("Lunch"), start.addDays(1));
    WBRKEvent *zoo = add(QStringLiteral("Zoo visit"), start.addDays(2));
    ASSERT_TRUE(store()->saveToArchive());
    auto *table = qobject_cast<WTKTableView *>(pane->tableView());
    ASSERT_NE(table, nullptr);
    pane->arrayController()->setSortDescriptors({platform::SortDescriptor(QStringLiteral("summary"))});
    pane->fetch();
    settle();
    const QList<WBRKEvent *> rows = pane->arrangedEvents();
    ASSERT_EQ(rows.size(), 3);
    pane->setSelectedObjects({QVariant::fromValue<QObject *>(zoo)});
    EXPECT_EQ(pane->tableViewNextTypeSelectMatch(table, QStringLiteral("  bo")), int(rows.indexOf(board)));
    EXPECT_EQ(pane->tableViewNextTypeSelectMatch(table, QStringLiteral("bo")), -1);
    EXPECT_EQ(pane->tableViewNextTypeSelectMatch(table, QStringLiteral("Zo")), int(rows.indexOf(zoo)));
    EXPECT_EQ(pane->tableViewNextTypeSelectMatch(table, QStringLiteral("x")), -1);
}
